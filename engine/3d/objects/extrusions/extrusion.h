// Extrusion (script class "Extrusion"): a solid made by sweeping a 2D cross
// section along a spine outline, with flat caps at both ends. The record
// computes the swept point grid; the extrusion turns it into hidden shapes
// of its own (one per pair of section stroke and spine stroke), draws and
// picks them and the caps, and converts the whole into one face set. The
// shapes are built on first need and dropped whenever the sweep changes.
// Extruded text and the charts build their pieces from extrusions.
//
// Main thread only; DrawSelf needs the world's rendering context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/geometry/extrusion_record.h"
#include "engine/3d/scene/geometry_3d.h"

class Decal;
class Outline;
class Shape3D;
struct ColorMatrix;
struct FaceRenderStruct;
class Material;

// The 3D tag bit by which extrusions are known.
constexpr uint32_t kTag3DExtrusion = 0x10000;
// The default crease angle of the generated shapes.
constexpr double kExtrusionCreaseAngle = 3.1415926;

class Extrusion : public Geometry3D {
 public:
  Extrusion(unsigned long classId, const char* name, NamedObject* parent);
  // An extrusion of the registered class "Extrusion".
  Extrusion(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  bool SetText(const char* text, unsigned char flag) override;
  bool EnvironmentChanged(unsigned short code) override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& isDefault) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void ResetImage() override { ClearComponent(); }
  // A spine step below 0 or beyond a grid's size is refused, logged.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DGeometryHolder | kTag3DExtrusion; }
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  // Resamples the spine from the track (its negation with ReverseTrack).
  void SetTrack(XYZ& track) override;
  bool IsAttribute(Object3D* object) override;
  bool GetHeight(XYZ point, float& height) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  bool IsTransparentMaterial() override;
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool flag) override;
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;
  void ClearTexCoord() override;
  void ClearDrawList() override;

  // ---- The extrusion's own operations
  // Makes the generated shapes and caps when there are none (and a cross
  // section and a spine).
  void BuildExtrusion();
  // Drops the generated shapes, the caps, the render list and the boxes.
  void ClearComponent();
  // The placement of the top or bottom cap: with an indent, a matrix made
  // in `made` (the answer points at it); else the record's section matrix
  // as it is, or null when the record has none.
  const Matrix4* GetCapMatrix(bool top, Matrix4& made);
  // The generated shapes, in build order.
  const std::vector<Shape3D*>& GeneratedShapes() const { return shapes_; }
  const std::vector<float>& TopCap() const { return top_cap; }
  const std::vector<float>& BottomCap() const { return bottom_cap; }

  // Script fields, in order.
  ExtrusionRecord record;
  ColorMatrix* colors = nullptr;  // owned by the field; lent to the shapes
  std::vector<float> top_cap;     // triangle strips of the first section
  std::vector<float> bottom_cap;  // of the last section; empty when both ends share the top's
  float top_indent = 0;
  float bottom_indent = 0;
  NamedObject* top_decal = nullptr;     // referenced
  NamedObject* bottom_decal = nullptr;  // referenced
  RGBA top_color{255, 255, 255, 0};
  RGBA bottom_color{255, 255, 255, 0};
  int32_t track_index = 0;
  double crease_angle = kExtrusionCreaseAngle;

 private:
  void BuildSectionShapes(Outline* section);
  void MakeSweepShapes(Outline* section, Outline* spine);
  void BuildMultiSectionShapes();
  // One shape under the extrusion from the record's grid, detached and
  // kept; none (logged) when the grid would be too large or there is
  // nothing to sweep.
  Shape3D* MakeSweepShape(bool inverseSide);
  void FreeShapes();
  void LogExtrusionFault(const std::string& what);
  // The outline a cap is cut from: the first or last section, else the
  // cross section.
  Outline* CapOutline(bool top);
  void DrawCaps(Model3D* world, DrawStyle drawStyle, uint32_t faceStyle, Material* material, ModifierStack3D* stack);
  // False when the side test refuses the cap, which ends cap drawing.
  bool DrawCap(bool top, Model3D* world, DrawStyle drawStyle, Material* material, FaceRenderStruct& render);
  // The frame of a cap's texture coordinates: a plane-wrapped texture of
  // several sections spans the extrusion's box, else the cap's outline.
  XYWH CapTextureRect(Outline* outline, Material* material);
  bool DrawPass(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, Material* material);
  bool HitTestCap(bool top, XY point, Matrix4* matrix);
  FaceSet* CapFaceSet(bool top);

  std::vector<Shape3D*> shapes_;  // detached, owned
  // Per shape: its surface is seen from the other side.
  std::vector<bool> inverseSides_;
  // A sweep was refused (and logged): not tried again until the sweep
  // changes.
  bool sweepRefused_ = false;
};

Extrusion* AsExtrusion(TreeNode* node);

// A straight spine from a to b along z (alongY: along y) made under the
// extrusion, referenced by it and initialised.
void MakeStraightSpine(Extrusion* extrusion, float a, float b, bool alongY);

// Registers "Extrusion" (on "Geometry").
void RegisterExtrusionClass();
