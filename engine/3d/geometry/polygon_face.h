// PolygonFace (script class "PolygonFace"): a flat face made from a 2D
// outline. The outline's filled area, cut into triangles and strips in the
// outline's plane (z = 0), is kept as the face's polygon stream until the
// outline, its text or its environment changes; the face draws it with its
// material, picks it, measures heights on it and converts it into a face
// set.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/scene/geometry_3d.h"

class Outline;

// The 3D tag of a polygon face: a plain geometry holder with the
// polygon-face bit.
constexpr uint32_t kTag3DPolygonFace = 0x40000;

class PolygonFace : public Geometry3D {
 public:
  PolygonFace(unsigned long classId, const char* name, NamedObject* parent);
  // A face of the registered class "PolygonFace".
  PolygonFace(const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  // Hands the text to the outline; a change it takes drops the stream.
  bool SetText(const char* text, unsigned char update) override;
  bool EnvironmentChanged(unsigned short code) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;
  void ResetImage() override { ClearComponent(); }

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DGeometryHolder | kTag3DPolygonFace; }
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  // The height of the face below the point (x and z in the face's own
  // space): true when the face lies below it.
  bool GetHeight(XYZ point, float& height) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // A generated face set of the stream under `owner`, bent by the modifier.
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool detail) override;
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;

  // Drops the render list and the stream.
  void ClearComponent();
  // The tessellation of the outline, made on the first request and again
  // after the outline changed shape; empty without an outline.
  const std::vector<float>& Stream();
  Outline* FaceOutline() const;

  // Script fields, both referenced.
  NamedObject* outline = nullptr;
  NamedObject* decal = nullptr;

 private:
  // The normal the face shows: +z with "Clockwise", else -z.
  XYZ FaceNormal() const;
  void PickDetail(XY point, XYZ& hit, XYZ& normal, XY& texcoord, const Matrix4* placement);

  std::vector<float> stream_;
  // The outline's shape generation the stream was cut from.
  uint64_t streamGeneration_ = 0;
};

PolygonFace* AsPolygonFace(TreeNode* node);

// The height of the polygon at (x, z): its points seen from above (z, x)
// are hit-tested with the application's hit settings; false without a hit.
bool PolygonHeight(float x, float z, const std::vector<XYZ>& polygon, float& height);
// The y of the polygon's plane at (x, z); 100000 without points.
float PolygonPlaneHeight(float x, float z, const std::vector<XYZ>& polygon);

// "PolygonFace" (on "Geometry"), "PolyFaceText" and "OutlineText3D" (on
// "Group3D").
void InitializePolygonFaceClasses();
