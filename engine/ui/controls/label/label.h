// Label: one line of text drawn as an object (script class "Label"), in a
// font and colour of its own, with optional decorations, a shortcut letter
// and a turn about a centre point. It takes its size from its text;
// resizing or scaling it changes its font size instead of stretching the
// glyphs. A frame animation reveals it character by character, and it can
// be drawn into an OpenGL texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/ui/controls/text/shortcut_text.h"
#include "engine/ui/controls/text/text_value.h"

// Bits of `style` (the set LabelStyle).
enum LabelStyleBit : uint32_t { kLabelNoTranslation = 0x1 };
// Bit of `deco` beside the TextDeco members: the label is highlighted.
constexpr uint32_t kLabelHighlighted = 0x100;

// Font sizes that stand for the base size (0), a smaller one (at or below
// -kLabelSizeMarker) and a larger one (at or above kLabelSizeMarker).
constexpr int32_t kLabelSizeMarker = 65535;
// The largest font size a label takes; the fonts are made no larger.
constexpr int32_t kLabelMaxFontSize = 4096;

// The longest text a label measures and draws, in bytes; the "(x)" of a
// missing shortcut letter comes on top.
constexpr size_t kLabelMeasureLength = 1019;
constexpr size_t kLabelDrawLength = 1020;

class Label : public NamedDrawingObject {
 public:
  Label(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "Label".
  Label(const char* name, NamedObject* parent);
  ~Label() override;

  // ---- Font and text
  // Resolves the font size (the markers against the base size) and answers
  // the unturned font.
  FontNode* GetLabelFont();
  // The resolved font size: a marker is read against the base size, which
  // the first resolution takes from the font size.
  int32_t ResolvedFontSize();
  // The text to show and its font turned by `turn`, at most maxLength
  // bytes; with a shortcut letter, where it stands (or the text with the
  // letter in parentheses). False when there is neither text nor name.
  bool DisplayText(FontNode*& font, std::string& out, size_t maxLength, double turn, ShortcutMark& mark);
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  bool SetText(const char* text, unsigned char redraw) override;
  const char* GetText() override { return text.string; }
  const char* IndexName() override;
  const char* GetInfoText() override;

  // ---- Size
  WH MySize() override;
  unsigned long SizeHint() override { return NamedDrawingObject::SizeHint() | 0x100; }
  // A requested size becomes the font size that fits it.
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  void SetSize(float w, float h) override { SizeConfigure(w, h, 1); }
  void SetScale(XY factors) override;
  void Strech(float sx, float sy) override;

  // ---- Drawing
  void DrawSelf(XY& pos, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  // `length` bytes of the text at (x, y) with the decorations in a box of
  // `size`.
  void DrawDecoString(float x, float y, const char* string, int length, FontNode* font, uint32_t colour,
                      const WH& size);
  // Underlines the shortcut letter where `mark` found it.
  void DrawShortcut(const XY& position, const WH& size, FontNode* font, const ShortcutMark& mark, uint32_t colour);
  // The label's pixels as a bound 2D texture of the current 3D device;
  // kept until the text changes. Null without a 3D device or pixels.
  V3DTexture* CreateTextureHandle();
  // A label's texture always modulates and has no mipmaps.
  V3DTexture* CreateTextureHandle(int /*mode*/, bool /*mipmap*/) override { return CreateTextureHandle(); }
  void ReleaseTexture() override;

  // ---- Outline
  // The glyph outline of the first character under `parent`, a unit of the
  // smaller side of `size` long, turned by the label's angle about its
  // centre and placed at `position` in that unit. Null without text or for
  // a side below 0.00001.
  Outline* GetOutline(Outline* parent, XY& position, WH& size) override;
  using NamedDrawingObject::GetOutline;

  // ---- Colours
  void SetTextColor(const RGBA& c);
  void SetFillColor(const RGBA& c, bool changeAlpha) override;
  void SetDecoColor(const RGBA& c);
  void SetTextDeco(uint32_t value);
  uint32_t GetTextDeco() const { return deco; }
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  unsigned long GetForegroundColor(unsigned char useDefault) override;
  void SetForegroundColor(uint32_t colour);

  // ---- Turning
  void SetRotation(const XYZ& centre, double turn) override;
  void SetAngle(double turn) override;
  double GetAngle() override { return angle; }
  Matrix3* GetSelfTransformMatrix() override;
  void SetTransformMatrix(const XY& origin) override;
  void ClearTransformMatrix() override;
  void GetCenterPosition(XYZ& centre) override { centre = XYZ{center.x, center.y, 0}; }
  void SetCenterPosition(const XYZ& centre) override { center = XY{centre.x, centre.y}; }
  XY GetOriginalCenter() override { return initial_center; }
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  unsigned long GetRenderCap() override { return kRenderCapDraw | kRenderCapWidth | kRenderCapRotate; }

  // ---- Object
  unsigned long ObjTag() override { return kTagDrawable | (1ul << 25); }
  unsigned long ObjTag2() override { return kKindLabel; }
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  bool EnvironmentChanged(unsigned short code) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

  // ---- Character reveal by frame animations
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  void KPAnimationReset() override;

  // The attributes, in the order of the script class's fields.
  uint32_t style = 0;
  Text text;
  uint32_t deco = 0;
  uint32_t current_color = 0;
  uint32_t deco_color = 0;
  uint32_t color = 0;
  double angle = 0;
  XY center{0, 0};
  XY initial_center{0, 0};
  int32_t base_font_size = -1;
  char shortcut = 0;
  char* info = nullptr;
  float spacing = 0;
  // Characters drawn; -1 all.
  int32_t visible_chars = -1;
  // Set once a frame animation showed no character.
  bool emptied = false;

 private:
  struct OwnMatrix {
    Matrix3 m;
  };
  // The label's colour: its current colour, else the style's text colour.
  uint32_t OwnColour();
  // The colour the text is drawn in: white when highlighted, grey when
  // disabled, else the label's colour. The shortcut underline always takes
  // the label's colour.
  uint32_t TextColour();
  // The colour the current colour follows: color, else the foreground.
  uint32_t ReferenceColour();
  // A font size out of range becomes the base size, with a logged error.
  void CheckFontSizeAttribute();
  // Font size and base take a size computed from a request.
  void TakeFontSize(double size);

  std::unique_ptr<OwnMatrix> rotation_matrix_;
  V3DTexture texture_;
};

// The label a node is, or null.
Label* LabelOf(TreeNode* node);
