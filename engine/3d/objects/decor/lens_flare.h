// LensFlare (script class "LensFlare"): a glowing square plane with a
// crown of wedge-shaped rays, drawn blended and unlit. Every frame each ray
// takes a random tint, length, width, offset and angle within the spreads
// the script sets (from the engine's generator), so that the flare
// shimmers; with "Rotating" the crown turns by rotate_speed hundredths of a
// radian per drawn frame.
//
// LensFlareGroup (script class "LensFlareGroup"): a billboard that spreads
// its children (typically lens flares) along the line from start_pos to
// end_pos and turns each of them toward the viewer, as the ghost images of
// a lens flare.
//
// Main thread only; drawing needs the world's rendering context.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/3d/objects/decor/billboard.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/types/evolvement.h"

// The set "FlareStyle".
enum FlareStyleBit : uint32_t {
  kFlareRayOnTop = 0x1,
  kFlareNoWashOut = 0x2,
  kFlareRotating = 0x4,
};

// The most rays a flare draws and the most segments along a ray or a side
// of the central plane.
constexpr int32_t kMaxFlareRays = 4096;
constexpr int32_t kMaxFlareDetail = 1024;

// One drawn frame's turn of the crown: the phase moves back by
// rotate_speed hundredths of a radian and stays in [0, 2 pi).
double NextFlarePhase(double phase, float rotateSpeed);

class LensFlare : public Shape3D {
 public:
  LensFlare(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // flare_num from 0, flare_detail and detail_level from 1 (each within its
  // limit) and a size above 0; a refused value is logged and the old one
  // stays.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  // Drops a surface carried in from the content: the flare makes its own.
  // Declared sizes and counts outside their range are logged and replaced
  // by their initial values.
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void ClearDeviceHandle() override;

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing
  // The central plane and the rays, blended, unlit and (unless NoWashOut)
  // without depth test; nothing in the world's special passes.
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;

  // The central plane as the flare's surface (made when missing; an
  // existing one only has its points cleared).
  void MakeCentralPlane();
  // The strip of one ray: 2 rows (the two edges) of flare_detail + 1 points
  // (at least 2) from the start of the ray to its end along +x.
  void MakeRaySurface();
  Surface* RaySurface() const { return raySurface_; }
  double Phase() const { return phase_; }
  // The colour every point of the next ray takes: full intensity less a
  // random tint per component.
  RGBA RayColour() const;

  // Script fields.
  uint32_t flare_style = 0;  // FlareStyleBit
  NamedObject* flare_mat = nullptr;  // referenced
  float size = 10.0f;
  int32_t flare_num = 24;
  float flare_start = 0;
  float flare_length = 1.5f;
  float flare_width = 1.0f;
  int32_t flare_detail = 1;
  int32_t detail_level = 1;
  float rotate_speed = 1.0f;
  double start_angle = 0;
  float red_tint = 0;
  float green_tint = 0;
  float blue_tint = 0;
  float length_shift = 0;
  float width_shift = 0;
  float start_shift = 0;
  float space_shift = 0;
  FloatEvolvement length_evolve;

 private:
  // Whether the value fits the member's range; logs the refusal when not.
  bool FitsRange(void* member, std::optional<double> value);
  void DrawFlareRays(Model3D* world, ModifierStack3D* stack);
  // The placement of ray i: scaled about its start, shifted along itself
  // and turned to its angle.
  void RayMatrix(int i, Matrix4& m);
  void DropRaySurface();
  void DropRayParts();

  double phase_ = 0;
  Surface* raySurface_ = nullptr;  // built-in child, referenced
  OwnedBlock<XYMatrix> rayTexCoords_;
  OwnedBlock<ColorMatrix> rayColours_;
};

class LensFlareGroup : public BillBoard {
 public:
  LensFlareGroup(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // A change of the line or the spacing drops the cached box.
  void WhenAttributeChanged(void* member) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  // Each child not hidden at its place on the line, facing the viewer; a
  // hidden child keeps its place.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // Drawn without a visibility check.
  bool VisibilityCheck(Model3D* /*world*/) override { return true; }
  // The box from start_pos to end_pos widened by the first child's box;
  // cached.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;

  // Where the k-th of n children sits.
  XYZ ChildPosition(int k, int n);

  // Script fields.
  XYZ start_pos{0, 5, -5};
  XYZ end_pos{5, 0, 10};
  Velocity distribute;
};

// The set "FlareStyle" and the classes "LensFlare" (on "Shape3D") and
// "LensFlareGroup" (on "BillBoard").
void RegisterFlareStyle();
void RegisterLensFlareClass();
void RegisterLensFlareGroupClass();
