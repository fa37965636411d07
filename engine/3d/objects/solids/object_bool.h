// ObjectBool (script class "ObjectBool"): shows the union, intersection or
// difference of its two sources, `source` and `source1`, as one face set it
// builds from them (engine/geometry/solid_boolean.h) and keeps as its cached
// copy until the operation or a source changes. Sources whose placed boxes
// lie apart, or a combination that keeps no face, show both sources
// instead, and the combination is tried again on every draw.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/geometry/bool_operator.h"

struct BoolSolid;

class ObjectBool : public GroupModified {
 public:
  ObjectBool(unsigned long classId, const char* name, NamedObject* parent);
  // A node of the registered class "ObjectBool".
  ObjectBool(const char* name, NamedObject* parent);

  // A new operation drops the result; a new crease angle only refreshes its
  // normals.
  void WhenAttributeChanged(void* member) override;
  using NamedDrawingObject::DrawSelf;
  // The result; both sources when there is none; nothing without both.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // The own material, else the first source's (its target material when it
  // is a modified copy), else the second's, else the world's.
  NamedObject* GetMaterial() override;
  // The result, combined when missing; null without both sources or when
  // the combination keeps nothing.
  Object3D* GetModified() override;
  using ObjectModified::GetModified;

  // Builds and stores the result when there is none.
  Object3D* Combine();

  double crease_angle = kFaceSetDefaultCrease;
  int16_t operation = kBoolAnd;  // BoolOperator

 private:
  // The faces of `node` (a face set, a surface shape, or the copy of a
  // modified copy node) as polygons of `solid`, placed by the node's own
  // matrix after `placement`; false when it gives none.
  static bool ConvertToPolygons(Object3D* node, BoolSolid& solid, const Matrix4* placement);
  static bool FaceSetToPolygons(FaceSet* faces, BoolSolid& solid, const Matrix4* placement);
  static bool ShapeToPolygons(Object3D* shape, BoolSolid& solid, const Matrix4* placement);
};

// The box of the node as placed in its parent: its box before transform
// under its own matrix.
XYZWHD GetPlacedBoundBox(Object3D* node);
// Boxes that touch overlap.
bool BoxesOverlap(const XYZWHD& a, const XYZWHD& b);

// The script class "ObjectBool" (on "GroupModified").
void InitializeObjectBoolClasses();
