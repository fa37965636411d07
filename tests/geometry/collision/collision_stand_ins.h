// Small stand-ins for the objects the geometry layer's collision tests are
// run against, which cannot link the 3D and drawing layers above them. The
// 3D scene's own nodes, shapes, surfaces and face sets are tested in
// tests/3d/collision_3d_test.cpp; the stand-ins also cover the kinds that
// have no class yet: clones, modified copies, particle systems and the
// "GeoSphere", "GeoPlane" and "GeoBox" face sets.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"
#include "tests/geometry/geometry_test_support.h"

namespace collision_test {

using geometry_test_support::Owned;

// Takes ownership of the raw stream. It must have room for all the values, since the index isn't
// checked against its length.
template <class Stream>
Owned<Stream> Filled(Stream* s, std::initializer_list<typename Stream::ElementType> values) {
  int i = 0;
  for (const auto& v : values) (*s)[i++] = v;
  return Owned<Stream>(s);
}

inline Owned<XYZStream> Points(std::initializer_list<XYZ> points) {
  return Filled(NewXYZStream(int(points.size())), points);
}

inline Owned<IntegerStream> Indices(std::initializer_list<int32_t> indices) {
  return Filled(NewIntegerStream(int(indices.size())), indices);
}

// A grid of rows × columns points, each made by point(row, column).
template <class PointOf>
Owned<XYZMatrix> Grid(int rows, int columns, PointOf point) {
  // One block holds the header and, behind it, room for all the points.
  auto* grid = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + sizeof(XYZ) * size_t(rows * columns)));
  *grid = XYZMatrix{0, 0, {0, 0}, rows, columns};
  // Points are stored row by row: in a 2 × 2 grid, row 1, column 0 has index 2.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid->Points()[r * columns + c] = point(r, c);
  return Owned<XYZMatrix>(grid);
}

// A surface whose answers are plain fields that a test sets beforehand. Nothing keeps the fields
// in step with each other, so a test that changes the normal of a plane must also replace its draw
// points. The default is a sphere of radius 1 without draw points.
class StandInSurface : public SurfaceInterface {
 public:
  uint32_t type = kSurfaceSphere;
  float radius = 1;
  XYZ normal{0, 0, 1};
  XYZ size{1, 1, 1};
  Owned<XYZMatrix> drawPoints;

  uint32_t SurfaceType() override { return type; }
  // The surface keeps ownership; the result is null until a grid is set.
  const XYZMatrix* GetDrawPoints() override { return drawPoints.get(); }
  float Radius() override { return radius; }
  XYZ PlaneNormal() override { return normal; }
  XYZ BoxSize() override { return size; }

  // A plane of x_size × y_size about the origin in z = 0, as a 2 × 2 grid.
  static StandInSurface Plane(float xSize, float ySize) {
    StandInSurface s;
    s.type = kSurfacePlane;
    // The corners lie half a size from the origin: a 10 × 10 plane runs from (-5, -5, 0) to (5, 5,
    // 0). The default normal +z already fits it.
    s.drawPoints = Grid(2, 2, [&](int r, int c) { return XYZ{(c - 0.5f) * xSize, (r - 0.5f) * ySize, 0}; });
    return s;
  }
};

// One class plays each kind of 3D object: the tag bits decide which of the As...Interface methods
// return the object and which return null. The plain pointers to children, surface, proxy and the
// like aren't owned, so what they point to must outlive the object; the point, normal and index
// streams are owned.
class StandInObject : public Object3DInterface,
                      public Shape3DInterface,
                      public FaceSetInterface,
                      public ParticleSystemInterface {
 public:
  uint32_t tag = kTag3DDrawn;
  Object3DInterface* proxy = nullptr;
  XYZWHD boundBox = zeroBox3;
  std::optional<XYZ> centre;  // placement: a translation, after the turn below
  XYZ axis{0, 0, 1};
  double angle = 0;
  bool scaled = false;
  Object3DInterface* parent = nullptr;
  Object3DInterface* cloneSource = nullptr;
  Object3DInterface* modified = nullptr;
  // Set by the first GetModified call, so a test can see whether a modified copy was asked for.
  bool modifiedMade = false;
  std::vector<Object3DInterface*> children;
  SurfaceInterface* surface = nullptr;
  const XYMatrix* texture = nullptr;
  uint32_t indexedType = 0;
  Owned<XYZStream> points, faceNormals;
  Owned<IntegerStream> faceIndices;
  XYZ sphereCentre = zeroPoint3;
  float sphereRadius = 1;
  XYZ boxSizes{1, 1, 1};
  Object3DInterface* particleShape = nullptr;
  float particleSize = 1;
  std::vector<ParticleState> particles;
  std::optional<ParticleWorldView> world;
  int testedCount = 0;  // times the tests asked for the object's geometry

  uint32_t ObjTag3D() override { return tag; }
  Object3DInterface* Proxy() override { return proxy; }
  XYZWHD BoundBox() override { return boundBox; }
  // The count goes up even when there is no placement. In that case the result is false and m is
  // left as it was.
  bool GetGeometryMatrix(Matrix4& m) override {
    ++testedCount;
    if (!centre) return false;
    return GetPlacementAt(*centre, axis, angle, m);
  }
  // The parameters hide the fields of the same name, so the object can be placed at any point of a
  // step without changing its own pose.
  bool GetPlacementAt(XYZ c, XYZ axis, double angle, Matrix4& m) override {
    translation_3d(c.x, c.y, c.z, m);
    if (angle != 0) {
      Matrix4 turn;
      rotation_arbitrary(float(angle), axis, turn);
      // The turn is applied to a point first and the translation after it, so the object turns
      // about its own origin and not about the world's.
      array_multiplication_444(m, turn, m);
    }
    return true;
  }
  bool IsScaled() override { return scaled; }
  Object3DInterface* Parent3D() override { return parent; }
  Object3DInterface* CloneSource() override { return cloneSource; }
  // Marks the copy as made even if it is null; until then ModifiedCopy returns null.
  Object3DInterface* GetModified() override {
    modifiedMade = true;
    return modified;
  }
  Object3DInterface* ModifiedCopy() override { return modifiedMade ? modified : nullptr; }
  // Null asks for the first child; after the last child, or for an object that isn't a child, the
  // answer is null. The children must be distinct, because a repeated one is found at its first
  // place and the walk would never end.
  Object3DInterface* NextChild3D(Object3DInterface* after) override {
    if (!after) return children.empty() ? nullptr : children.front();
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < children.size(); ++i)
      if (children[i] == after) return children[i + 1];
    return nullptr;
  }
  Shape3DInterface* AsShape3DInterface() override { return tag & kTag3DShape ? this : nullptr; }
  FaceSetInterface* AsFaceSetInterface() override { return tag & kTag3DFaceSet ? this : nullptr; }
  ParticleSystemInterface* AsParticleSystemInterface() override { return tag & kTag3DParticles ? this : nullptr; }

  SurfaceInterface* GetSurface() override { return surface; }
  const XYMatrix* GetInternalTexCoord() override { return texture; }

  uint32_t IndexedType() override { return indexedType; }
  const XYZStream* GetPoints() override { return points.get(); }
  const XYZStream* GetFaceNormals() override { return faceNormals.get(); }
  const IntegerStream* FaceIndices() override { return faceIndices.get(); }
  XYZ SphereCenter() override { return sphereCentre; }
  float SphereRadius() override { return sphereRadius; }
  XYZ BoxSizes() override { return boxSizes; }

  Object3DInterface* ParticleShape3D() override { return particleShape; }
  float ParticleSize() override { return particleSize; }
  // Null asks for the first particle. Otherwise the index comes from the pointer's distance to the
  // start of the vector, so the pointer must lie in it and the vector must not be reallocated
  // during a walk. With three particles, the one at index 1 leads to index 2, and that one to
  // null.
  const ParticleState* NextParticle(const ParticleState* after) override {
    if (particles.empty()) return nullptr;
    if (!after) return &particles.front();
    size_t next = size_t(after - particles.data()) + 1;
    return next < particles.size() ? &particles[next] : nullptr;
  }
  // Without a world view, out is left untouched.
  bool GetWorldView(ParticleWorldView& out) override {
    if (world) out = *world;
    return world.has_value();
  }

  // Keeps a pointer to s, which must outlive the object. Without a position the object has no
  // geometry matrix.
  static StandInObject Shape(SurfaceInterface& s, std::optional<XYZ> at = std::nullopt) {
    StandInObject o;
    o.tag = kTag3DDrawn | kTag3DShape;
    o.surface = &s;
    o.centre = at;
    return o;
  }
};

// A polygon outline hit-tested like the engine's outlines.
class StandInOutline : public OutlineInterface {
 public:
  // Takes x and y in turn, hence the step of 2 in the methods below.
  explicit StandInOutline(std::initializer_list<float> xy) : points_(geometry_test_support::Stream(xy)) {}
  XYWH BoundRect() override { return GetRect(2, points_.get()); }
  const GeoStream* GetDrawPoints() override { return points_.get(); }
  int DrawPointStep() override { return 2; }
  uint32_t HitTest(float x, float y, uint32_t interior) override {
    uint32_t hit = 0;
    int index = 0;
    // The tolerance is read at each call, so changed hit settings also reach outlines that already
    // exist. The index the call fills in isn't needed here.
    CommonHitTest(points_.get(), x, y, hit, interior, GetHitSettings().hitTolerance, index);
    return hit;
  }

 private:
  geometry_test_support::OwnedGeoStream points_;
};

// A drawable made of settable fields. The outline isn't owned; when it is null, the size stands in
// for it as a rectangle.
class StandInDrawable : public Drawable2DInterface {
 public:
  unsigned long tag = kTagDrawable2D;
  OutlineInterface* outline = nullptr;
  WH size{0, 0};
  // Factor from the outline's coordinates to the drawable's: {2, 1} makes an outline 10 wide count
  // as 20.
  WH outlineScale{1, 1};

  unsigned long ObjTag() override { return tag; }
  OutlineInterface* GetOutline() override { return outline; }
  WH SizeBeforeTransform() override { return size; }
  WH OutlineBoundSize() override { return outlineScale; }
};

// A record for a mover of the given radius stepping from `from` to `to`.
inline CollisionStruct Step(XYZ from, XYZ to, float radius) {
  // The remaining fields keep the defaults of CollisionStruct; a test sets the normal, flags or
  // speed itself where it needs them.
  CollisionStruct record;
  record.from = from;
  record.to = to;
  record.radius = radius;
  return record;
}

}  // namespace collision_test
