// Ray (script class "Ray"): a bundle of straight rays from a source point,
// or from points along a source outline, to a destination point or points
// along a destination outline. Each ray fades from `start_color` to
// `end_color` and widens from `start_size` to `end_size`; only the part
// between the fractions `t1` and `t2` is drawn. Without a material the rays
// are lines cut into pieces of stepped width (with Neon a faint wide glow
// around a narrow bright core); with one, each ray is a flat band facing
// the camera.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/scene/geometry_3d.h"

class Outline;

// Bits of `ray_style` (the set "Ray3DStyle").
constexpr uint32_t kRayNeon = 0x2;

// One line of a drawn ray: from `from` in colour `fromColour` to `to` in
// `toColour`, `width` pixels wide.
struct RayPiece {
  XYZ from, to;
  RGBA fromColour, toColour;
  int width = 1;
};

// Cuts the ray start-end into |widthEnd − widthStart| pieces (at least
// one) whose widths and colours step from the start's to the end's. With
// Neon each piece is drawn twice: faint (alpha × 0.3) at its width, then,
// when its fifth is above 0, at full colour a fifth as wide. The pieces go
// to `out`, which is emptied first.
void CutRay(XYZ start, XYZ end, int widthStart, int widthEnd, RGBA colourStart, RGBA colourEnd, bool neon,
            std::vector<RayPiece>& out);

class Ray : public Geometry3D {
 public:
  Ray(unsigned long classId, const char* name, NamedObject* parent);
  // A ray of the registered class "Ray".
  Ray(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  // ---- Colours
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  void SetFillColor(const RGBA& colour, bool changeAlpha) override;

  // ---- Scene node
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  bool IsTransparentMaterial() override { return false; }
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool detail) override;
  void Flip(unsigned short axis, float position) override;

  // Lets the modifier change the outlines, or the points without them.
  void Modify(Modifier* modifier);
  // Drops the rays (and the render list and boxes); they are made again
  // when next needed.
  void ClearRayPoints();
  // Drops the outline samples, then the rays.
  void ClearRaySamples();
  // The rays, six floats each (start x, y, z, end x, y, z), made from the
  // samples when missing.
  const std::vector<float>& ComputeRayPoints();

  // Script fields.
  RGBA start_color{255, 255, 255, 255};
  RGBA end_color{255, 255, 255, 0};
  float start_size = 0;
  float end_size = 0;
  float t1 = 0;
  float t2 = 1.0f;
  XYZ source{0, 0, 0};
  XYZ dest{10, 10, 0};
  NamedObject* source_outline = nullptr;  // referenced
  NamedObject* dest_outline = nullptr;    // referenced
  int32_t ray_num = 0;
  uint32_t ray_style = 0;  // Ray3DStyle

  // The colours drawn: the fields, scaled by SetRGBAIntensity.
  RGBA currentStartColour{255, 255, 255, 255};
  RGBA currentEndColour{255, 255, 255, 0};

 private:
  Outline* SourceOutline() const;
  Outline* DestOutline() const;
  void MakeSamples();
  void DrawRayLines(const std::vector<float>& rays);
  void DrawRayBands(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, const std::vector<float>& rays);
  void FlipPoints(unsigned short axis, float middle);

  // Points taken from the outlines; empty until made.
  std::vector<XYZ> sourceSamples_;
  std::vector<XYZ> destSamples_;
  bool sourceSampled_ = false;
  bool destSampled_ = false;
  std::vector<float> rays_;
  bool raysMade_ = false;
  // The pieces of the last drawn ray, kept to reuse their room.
  std::vector<RayPiece> pieces_;
};

Ray* AsRay(TreeNode* node);

// The points of an outline for rays: `n` points spread evenly over its
// length (unset points at the end take its last point); with n = 0, its
// draw points less those within one pixel size of the last taken point and
// a last point that repeats the first.
std::vector<XYZ> SampleOutlinePoints(Outline& outline, int n);
std::vector<XYZ> SimplifyOutlinePoints(Outline& outline);

// Registers the set "Ray3DStyle" and the class "Ray" (on "Geometry").
void RegisterRayClasses();
