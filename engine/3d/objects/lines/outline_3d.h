// Outline3D (script class "Outline3D"): a 2D or 3D outline shown as a line
// in space. Without a material it is drawn as OpenGL lines `thick` pixels
// wide (a pixel code such as 120003 is 3 pixels; widths stay within 1 ...
// 1000), whose width and colour may change along the line and of which only
// the points from `draw_start` to `draw_end` are drawn. With a material each
// stroke of the outline becomes a ribbon: a band `thick` world units wide
// that faces the camera, built once as a private two-row surface shape and
// drawn with the material. It is the base of the other line objects.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/3d/scene/geometry_3d.h"
#include "engine/script/types/evolvement.h"

class Outline;
class Shape3D;

// The 3D tag bit of line objects.
constexpr uint32_t kTag3DLine = 0x200000;
// The width range of drawn lines, in pixels.
constexpr float kOutline3DMinWidth = 1.0f;
constexpr float kOutline3DMaxWidth = 1000.0f;

// A length as whole pixels of the current drawing context: a pixel code
// (110000 up to 200000) is its count of pixels, any other value a length
// in logical units; the result is clamped to [low, high].
float LineWidthInPixels(float length, float low, float high);

// The turn that carries the world's viewing direction (its camera's, else
// its own eye and centre) onto the z axis; false for none.
bool CameraTurn(Model3D* world, Matrix4& turn);

class Outline3D : public Geometry3D {
 public:
  Outline3D(unsigned long classId, const char* name, NamedObject* parent);
  // A line of the registered class "Outline3D".
  Outline3D(const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  // Answers for `thick_evolve`: at its default it is not written.
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& answer) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // A `thick` of 0 or less is refused.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;
  void ResetImage() override { ClearComponent(); }

  // ---- Colours (the material's when the line has its own)
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  void SetFillColor(const RGBA& colour, bool changeAlpha) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DGeometryHolder | kTag3DLine; }
  void GetCenter(XYZ& centre) override;
  void SetCenter(XYZ centre) override { centreCache_ = centre; }
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  void SetTrack(XYZ& track) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // The own material, else that of an enclosing line, else that of the
  // nearest enclosing modified copy.
  NamedObject* GetMaterial() override;
  bool IsTransparentMaterial() override { return false; }
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool detail) override;
  void RotateSimple(double turn, XYZ about, XYZ point, bool keepPivot) override;
  void Rotate(XYZ from, XYZ to, unsigned long mode, XYZ centre, bool keepPivot) override;
  using Object3D::Rotate;
  void Flip(unsigned short axis, float position) override;
  void ClearTexCoord() override;

  // Lets the modifier change the outline (it may replace it).
  void Modify(Modifier* modifier);
  // Drops the boxes, the ribbons, the render list and the texture
  // coordinates; the ribbons are built again at the next drawing.
  void ClearComponent();
  void OutlineChanged() override { ClearComponent(); }
  using NamedDrawingObject::GetOutline;
  Outline* GetOutline() override;
  // The ribbons built so far, in stroke order.
  const std::vector<Shape3D*>& Ribbons() const { return ribbons_; }

  // Script fields.
  NamedObject* outline = nullptr;  // referenced
  RGBA color{255, 255, 0, 255};
  float thick = 0;
  FloatEvolvement thick_evolve;
  ColorEvolvement color_evolve;
  float draw_start = 0;
  float draw_end = 1.0f;

  // The colour drawn: `color`, scaled by SetRGBAIntensity.
  RGBA currentColour{255, 255, 0, 255};

 private:
  void DrawOutlineLines(Outline& shape);
  void BuildOutlineRibbons(Model3D* world, Outline& shape);
  void BuildRibbon(const Matrix4& turn, bool turned, Outline& stroke);
  void FreeRibbons();

  XYZ centreCache_{100000.0f, 100000.0f, 100000.0f};
  std::vector<Shape3D*> ribbons_;  // detached, owned
  // The outline's shape generation the ribbons were built from.
  uint64_t ribbonsGeneration_ = 0;
};

Outline3D* AsOutline3D(TreeNode* node);

// Registers "Outline3D" (on "Geometry").
void RegisterOutline3DClass();
// Registers the line classes in order: "Outline3D", the set "Ray3DStyle"
// and "Ray", the set "LightningStyle" and "Lightning", then "Site3D".
void InitializeLightningClasses();
