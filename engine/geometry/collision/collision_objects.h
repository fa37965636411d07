// What the collision tests need of the objects they test: 3D objects with
// their surfaces, face sets and particle systems, and 2D drawables with their
// outlines. The classes of the 3D, vector-graphics and drawing layers
// implement these interfaces; the tests see nothing else of them.
#pragma once

#include <cstdint>

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

// ObjTag3D bits.
constexpr uint32_t kTag3DDrawn = 0x1;
constexpr uint32_t kTag3DClone = 0x10;
constexpr uint32_t kTag3DShape = 0x20;
constexpr uint32_t kTag3DModified = 0x40;
constexpr uint32_t kTag3DGroup = 0x100;
constexpr uint32_t kTag3DFaceSet = 0x800000;
constexpr uint32_t kTag3DParticles = 0x1000000 | 0x2000000;
constexpr uint32_t kTag3DGeoBox = 0x8000000;

// SurfaceType bits.
constexpr uint32_t kSurfaceSphere = 0x1;
constexpr uint32_t kSurfacePlane = 0x2;
constexpr uint32_t kSurfaceCone = 0x4;
constexpr uint32_t kSurfaceBox = 0x8;
constexpr uint32_t kSurfaceCylinder = 0x10;
constexpr uint32_t kSurfaceSweep = 0x20;
constexpr uint32_t kSurfaceBetween = 0x80;
constexpr uint32_t kSurfaceElevationGrid = 0x100;
constexpr uint32_t kSurfaceExtrusion = 0x200;

// IndexedType of face sets: the primitive kind in the low 16 bits, and the
// bit of the "GeoPlane".
constexpr uint32_t kIndexedKindMask = 0xFFFF;
constexpr uint32_t kIndexedGeoSphere = 16;
constexpr uint32_t kIndexedGeoPlane = 0x400;

// ObjTag bit of a 2D drawable.
constexpr unsigned long kTagDrawable2D = 0x1000;

class Shape3DInterface;
class FaceSetInterface;
class ParticleSystemInterface;

class Object3DInterface {
 public:
  virtual ~Object3DInterface() = default;
  virtual uint32_t ObjTag3D() = 0;
  // The "proxy" attribute: the object collision tests use instead, or null.
  virtual Object3DInterface* Proxy() = 0;
  // Origin and size of the bound box after the object's transform.
  virtual XYZWHD BoundBox() = 0;
  // The placement including the 3D parents; false when it is the identity.
  virtual bool GetGeometryMatrix(Matrix4& m) = 0;
  // The placement the object would have with its "center" at centre and its
  // orientation given by axis and angle; the object itself is left as it is.
  virtual bool GetPlacementAt(XYZ centre, XYZ axis, double angle, Matrix4& m) = 0;
  // Its own scale differs from (1, 1, 1).
  virtual bool IsScaled() = 0;
  // The parent while it is a 3D object, else null.
  virtual Object3DInterface* Parent3D() = 0;
  // A clone's source object.
  virtual Object3DInterface* CloneSource() = 0;
  // A modified object's cached copy: GetModified makes it on first use,
  // ModifiedCopy only reads it.
  virtual Object3DInterface* GetModified() = 0;
  virtual Object3DInterface* ModifiedCopy() = 0;
  // A group's 3D children in child order: the one after `after`, the first
  // for null; null at the end.
  virtual Object3DInterface* NextChild3D(Object3DInterface* after) = 0;
  // The kind's own face, null when the object is not of that kind.
  virtual Shape3DInterface* AsShape3DInterface() = 0;
  virtual FaceSetInterface* AsFaceSetInterface() = 0;
  virtual ParticleSystemInterface* AsParticleSystemInterface() = 0;
};

class SurfaceInterface {
 public:
  virtual ~SurfaceInterface() = default;
  virtual uint32_t SurfaceType() = 0;
  // The grid of draw points, owned by the surface; null when none.
  virtual const XYZMatrix* GetDrawPoints() = 0;
  virtual float Radius() = 0;     // a sphere's "r"
  virtual XYZ PlaneNormal() = 0;  // a plane's "normal"
  virtual XYZ BoxSize() = 0;      // a box's "size"
};

class Shape3DInterface {
 public:
  virtual ~Shape3DInterface() = default;
  // The "surface" attribute, or null.
  virtual SurfaceInterface* GetSurface() = 0;
  // The texture coordinate of each draw point, or null.
  virtual const XYMatrix* GetInternalTexCoord() = 0;
};

class FaceSetInterface {
 public:
  virtual ~FaceSetInterface() = default;
  virtual uint32_t IndexedType() = 0;
  // Streams owned by the face set; null when missing.
  virtual const XYZStream* GetPoints() = 0;
  virtual const XYZStream* GetFaceNormals() = 0;  // one per face
  // Point indices, a negative index ending each face.
  virtual const IntegerStream* FaceIndices() = 0;
  virtual XYZ SphereCenter() = 0;    // a "GeoSphere"'s "center"
  virtual float SphereRadius() = 0;  // a "GeoSphere"'s "r"
  virtual XYZ BoxSizes() = 0;        // a "GeoBox"'s three sizes
};

// The part of a live particle the collision tests read; the particle
// system's nodes carry it.
struct ParticleState {
  XYZ position;  // now
  XYZ previous;  // before the last step
  XYZ scale;
};

// How the world that holds an object is seen: its view matrix, the eye's z
// and the near distance (of the active camera when there is one).
struct ParticleWorldView {
  Matrix4 view;
  float eyeZ;
  float nearDistance;
};

class ParticleSystemInterface {
 public:
  virtual ~ParticleSystemInterface() = default;
  // The "particle" shape object when it is a 3D object, else null.
  virtual Object3DInterface* ParticleShape3D() = 0;
  virtual float ParticleSize() = 0;  // "size"
  // The live particles in list order: the one after `after`, the first for
  // null; null at the end.
  virtual const ParticleState* NextParticle(const ParticleState* after) = 0;
  // The view of the system's world; false when it is in none.
  virtual bool GetWorldView(ParticleWorldView& out) = 0;
};

class OutlineInterface {
 public:
  virtual ~OutlineInterface() = default;
  virtual XYWH BoundRect() = 0;
  // The drawn points, owned by the outline (DrawPointStep floats a point);
  // null when the outline has none.
  virtual const GeoStream* GetDrawPoints() = 0;
  virtual int DrawPointStep() = 0;
  // The hit word of a point (0, kHitInside, kHitEdge, kHitVertex) with the
  // current hit tolerance (GetHitSettings); the inside only with interior set.
  virtual uint32_t HitTest(float x, float y, uint32_t interior) = 0;
};

class Drawable2DInterface {
 public:
  virtual ~Drawable2DInterface() = default;
  virtual unsigned long ObjTag() = 0;
  // The drawable's own outline, or null.
  virtual OutlineInterface* GetOutline() = 0;
  virtual WH SizeBeforeTransform() = 0;
  // The scale between the drawable's size and its outline's own size.
  virtual WH OutlineBoundSize() = 0;
};
