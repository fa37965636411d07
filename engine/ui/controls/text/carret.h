// `VCarret` (script class "Caret"): the insertion point of text inputs. A
// small drawable, child of its input, drawn by inverting the screen as a
// vertical beam, a filled block or a horizontal bar, so that drawing it a
// second time restores what lay under it. It blinks with the drawable's
// blinking; like other transformable drawables it can be turned, sheared
// and scaled.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geo_types.h"
#include "engine/platform/named_drawing_object.h"

// The value of `shape`: "Beam", "Block", and a bar that has no script name.
enum CarretShape : unsigned short { kCarretBeam = 0, kCarretBlock = 1, kCarretBar = 2 };

// The engine paint modes the caret draws with: inverting, then copying.
constexpr int kPaintInvert = 10;
constexpr int kPaintCopyPen = 3;

class VCarret : public NamedDrawingObject {
 public:
  VCarret(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "Caret".
  VCarret(const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;

  // ---- Size: the configured size is kept in the geometric-scalar coding;
  // the natural size is the untransformed one.
  WH MySize() override;
  WH GetSize() override { return WH{width, height}; }
  void SetSize(float w, float h) override {
    width = w;
    height = h;
  }
  bool SizeConfigure(float w, float h, unsigned char store) override;
  void DefaSizeSettings() override;
  // Never narrower than 2 pixels.
  WH Size() override;
  void BoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) override;
  using NamedDrawingObject::GetThisClipRegion;
  bool GetThisClipRegion(const XY& position, const WH& size, bool margin, os::Region& out) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;

  // ---- Colour
  RGBA GetRGBA() override;
  void SetFillColor(const RGBA& colour, bool changeAlpha) override { SetTextColor(colour, changeAlpha); }
  virtual void SetTextColor(const RGBA& colour, bool changeAlpha);

  // ---- Transformation
  void SetRotation(const XYZ& centre, double angle) override;
  void SetAngle(double angle) override;
  double GetAngle() override { return angle; }
  void SetShear(const XY& value) override;
  XY GetShear() override { return shear; }
  void GetCenterPosition(XYZ& c) override { c = XYZ{centre.x, centre.y, 0}; }
  void SetCenterPosition(const XYZ& c) override { centre = XY{c.x, c.y}; }
  void SetOriginalCenter(const XY& /*unused*/) override;
  XY GetOriginalCenter() override { return initialCentre; }
  XY GetScale() override { return scale; }
  unsigned long GetRenderCap() override { return 63; }
  Matrix3* GetSelfTransformMatrix() override;
  void SetTransformMatrix(const XY& position) override;
  void ClearTransformMatrix() override;
  // Back to no turn, no shear and scale 1.
  virtual void ClearTransform();

  // ---- Drawing
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;

  // The attributes and the state, in the order of the class's fields.
  float width = -1.0f;
  float height = -1.0f;
  WH naturalSize{0, 0};
  XY shear{0, 0};
  XY scale{1, 1};
  double angle = 0;
  XY centre{0, 0};
  XY initialCentre{0, 0};
  uint32_t color;
  unsigned short shape = kCarretBeam;

 private:
  struct OwnMatrix {
    Matrix3 m;
  };
  void DropMatrix() { matrix_.reset(); }
  // A configured side decoded against the parent's client side.
  float DecodedSide(float value, bool horizontal);

  std::unique_ptr<OwnMatrix> matrix_;
};

// Whether a stored width or height can be taken as it is: not unset, above
// 0, not a relative value below 0 %, not a pixel count of 0 or less.
bool UsableSizeSide(float v);

// The caret a node is, or null.
VCarret* CarretOf(TreeNode* node);

// Registers "CaretShape" and "Caret"; once.
void InitializeCaretClasses();
