// Point sets (script class "PointSet") and what they share with line sets
// (line_set.h): indexed geometries that are not drawn as faces.
//
// A point set shows each point as a screen point of `size` pixels in the
// point's colour, or, with a `node`, as that geometry drawn at the point. It
// takes its points from a `source` geometry (a surface shape, a face set, a
// line set) or, on request, from a surface's drawn range, duplicates left
// out. A source that is the set itself or one of its descendants is
// refused; a source taken through the attribute is hidden.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/geometry/face_set.h"

class Surface;

// The IndexedType of point and line sets.
constexpr uint32_t kIndexedPointSet = 0x100000;
constexpr uint32_t kIndexedLineSet = 0x80000;

// An indexed geometry drawn at its points: the size in pixels, the node
// drawn at every point and the source of the points.
class PointGeometry : public IndexedGeometry {
 public:
  PointGeometry(unsigned long classId, const char* name, NamedObject* parent, float initialSize);

  // ---- Object model
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- Scene node
  bool IsAttribute(Object3D* object) override;
  // The points' box grown by the node's: its corner moves out by half the
  // node's extents, which it gains whole; cached while its width is above 0.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  // Mirrors the points on an axis (kAxisX, kAxisY, kAxisZ) about the pivot,
  // or about the middle of the box when the pivot is kUnsetValue (the
  // centre then stays); the node flips about its own middle, the other 3D
  // children about 0.
  void Flip(unsigned short axis, float pivot) override;

  // Takes the points (and lines) of the source object; false when refused.
  virtual bool TakeFromSource(NamedObject* from) = 0;

  float size;
  NamedObject* node = nullptr;    // a Geometry, referenced
  NamedObject* source = nullptr;  // a Geometry, referenced

 protected:
  void ResetBoxes();
  // Whether `from` may give this object its points: neither the object
  // itself nor below it.
  bool IsForeignSource(NamedObject* from);
  // The common part of a modified copy: points, colours, colour index,
  // placement and size; the node copied under the copy and owned by it.
  void CopyPointsInto(PointGeometry& copy);
  // Sets the points from a list and writes them back to the script field.
  void ReplacePoints(const std::vector<XYZ>& list);
  // The picking matrix: `matrix` × the geometry matrix, or either alone;
  // null for neither.
  Matrix4* PointPickMatrix(Matrix4* matrix, Matrix4& product);
  // The node, as a geometry, or null.
  Object3D* NodeObject();

 private:
  // Sets the source's Hidden bit.
  void HideSource();
};

class PointSet : public PointGeometry {
 public:
  PointSet(unsigned long classId, const char* name, NamedObject* parent);

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& position,
                               XYZ& normal, XY& texcoord, bool detail) override;
  uint32_t IndexedType() override { return kIndexedPointSet; }

  // The distinct points of the surface's drawn range; an empty range
  // changes nothing. Colours and colour index stay.
  void SetPointFromSurface(Surface* surface);
  // A surface shape gives its surface; a face set or a line set its points.
  bool TakePointsFromSource(NamedObject* from);
  bool TakeFromSource(NamedObject* from) override { return TakePointsFromSource(from); }
  // Each point as a sized screen point in its colour (alpha 0 draws none).
  void DrawSimplePoint(const XYZStream& drawn);
  // The node drawn at each point, coloured by the point when there are
  // colours.
  void DrawNode(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, const XYZStream& drawn);
};

// ---- Drawing and picking shared with line sets

// The points a draw uses: the own ones, or a copy the pass's modifiers bent
// (owned by the holder).
class DrawnPoints {
 public:
  DrawnPoints(XYZStream* own, ModifierStack3D* stack);
  const XYZStream* get() const { return modified_ ? modified_.get() : own_; }

 private:
  XYZStream* own_;
  OwnedBlock<XYZStream> modified_;
};

// Chooses the drawn side for the object's face style, the inverse way in a
// mirrored pass; false when the pass draws nothing of it.
bool ChoosePointDrawSide(Model3D* world, uint32_t faceStyle);

// The distinct points of a surface's drawn range, row by row and along each
// row, and for each grid position of the range the number of its (first
// equal) point. False for an empty range or a surface without a grid.
struct SurfaceRangePoints {
  std::vector<XYZ> points;
  std::vector<int32_t> numbers;  // rows x columns, row by row
  int32_t rows = 0;
  int32_t columns = 0;
};
bool CollectSurfaceRangePoints(Surface& surface, SurfaceRangePoints& out);

// The node picked at every point in turn, through a temporary copy placed
// at the point; true at the first hit.
bool PickNodeAtPoints(const XYZStream& points, Object3D& node, XY point, Matrix4* matrix);
// The 3D edge chain of index entries [first, end) mapped to points (with an
// index), or of points [first, end) (without one; an end of 0 or less
// means the last point), under the matrix: a hit nearer than the pick
// record's takes the record.
bool PickPointChain(const XYZStream& points, const IntegerStream* index, int32_t first, int32_t end, XY point,
                    Matrix4* matrix);
// Every polyline of the index (runs up to a negative entry, cut short at an
// entry that names no point) through PickPointChain; true on any hit.
bool PickIndexPolylines(const XYZStream& points, const IntegerStream& index, XY point, Matrix4* matrix);

// The script classes "PointSet" and "LineSet" (on "IndexedGeometry").
void RegisterPointSetClasses();
