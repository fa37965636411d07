// A text as vector outlines (script class "OutlineText"): one glyph child
// per character, made from the font's glyph outlines and laid side by side
// into the unit square, then placed by a start, a size, a shear and an
// angle. The glyphs are generated children: made on the first request for
// points, thrown away when the text, its font or its flips change, and
// made again on the next request. A text is always 2D.
#pragma once

#include <cstdint>

#include "engine/geometry/matrix.h"
#include "engine/platform/outline_group.h"

class FontNode;

class OutlineText : public OutlineGroup {
 public:
  OutlineText(const char* name, NamedObject* parent);

  void Clearance() override;
  unsigned long ObjTag() override { return kTextOutlineTag; }
  bool SetText(const char* text, unsigned char redraw) override;
  // Code 1 (the application's language was switched) drops the glyphs.
  bool EnvironmentChanged(unsigned short code) override;
  void WhenAttributeChanged(void* field) override;

  int CurveType() override { return kOutlineKindText; }
  bool IsSingleStroke() override { return false; }
  float CurveLength() override;
  using OutlineGroup::CurveLength;
  using Outline::BoundRect;
  XYWH BoundRect(int mode) override;
  void HitTest(float x, float y, unsigned long& status, unsigned long mode) override;
  float HitTest(float x, float y, unsigned long& status, Outline*& hit) override;
  using OutlineGroup::HitTest;
  bool EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) override;
  void ClearInternalPoints() override;

  // The placed points move by `m`, and `m` joins the placement: start,
  // size, shear and angle are rewritten to match.
  void Transform(const Matrix3& m) override;
  using OutlineGroup::Transform;
  // Move and scale the placement (start, and start and size).
  void Translate(float dx, float dy) override;
  void ScaleAtOrigon(float sx, float sy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  // Toggle the style bit and lay the glyphs out again.
  void HFlip(float axis) override;
  void VFlip(float axis) override;

  // The font the glyphs are taken from: the text's font attributes, else
  // the language's or the application's default font; null when none.
  FontNode* TextFont();

  XY start{0, 0};         // script "start"
  WH size{1, 1};          // script "size"
  XY shear{0, 0};         // script "shear"
  double angle = 0;       // script "angle", radians
  float spacing = 0;      // script "spacing": added after every glyph
  char* language = nullptr;  // script "language", owned
  char* fontName = nullptr;  // script "font_name", owned
  uint32_t fontStyle = 0;    // script "font_style"
  int32_t fontWeight = 0;    // script "font_weight"
  int32_t fontSize = 0;      // script "font_size"
  char* text = nullptr;      // script "text", owned
  uint16_t charSet = 0;      // script "char_set"

  static constexpr unsigned long kTextOutlineTag = 0x2000001;
  // The longest text laid out, in bytes.
  static constexpr size_t kMaxTextBytes = 1023;

 protected:
  OwnedGeoStream BuildInterPoints() override;

 private:
  // Builds the glyph children when there are none.
  void LayOutGlyphs();
  // Adds one glyph child for `code` at pen position x; false when the font
  // has no outline for it (nothing is added then).
  bool AddGlyph(uint32_t code, FontNode* font, float x, WH& cell);
  // Throws the glyphs away and drops the points.
  void DropGlyphs();
  // The placement: size, x shear, angle, y shear, then start; none when
  // every factor is neutral.
  const Matrix3* Placement();

  Matrix3 placement_{};
  bool placementMade_ = false;
};
