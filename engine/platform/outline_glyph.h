// One character of a font as vector outlines. The glyph's children are the
// contours the drawing layer reads from the font (one single-stroke, closed
// OutlineGroup each, generated and never saved); the glyph places them by
// the primitive's centre, scale, shear and angle and draws, measures and
// clips them as one outline whose contours combine by exclusive or, so
// that the holes of letters stay empty. Texts lay out a row of glyphs;
// "OutlineChar" gives scripts one character with its own font.
#pragma once

#include <cstdint>

#include "engine/platform/outline_primitive.h"

class FontNode;

class OutlineGlyph : public OutlinePrimitive {
 public:
  // A generated glyph of a text (class "OutlinePrimitive", built-in).
  OutlineGlyph(const char* name, NamedObject* parent);
  OutlineGlyph(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // The primitive's rule, then the contours combine by exclusive or.
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;

  int CurveType() override { return kOutlineKindGlyph; }
  bool IsSingleStroke() override { return false; }
  float CurveLength() override;
  using OutlinePrimitive::CurveLength;
  using Outline::BoundRect;
  // The contours' bounds united (made first); no contours: empty.
  XYWH BoundRect(int mode) override;
  // A group of the contours' lines under `parent`; null without contours.
  Outline* ToLine(NamedObject* parent) override;

  // The placement takes `m`; the side points and the length are dropped.
  void Transform(const Matrix3& m) override;
  using OutlinePrimitive::Transform;
  void TransformDrawPoints(const Matrix3& m) override;
  using OutlinePrimitive::TransformDrawPoints;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigon(float sx, float sy) override;
  // The contours mirror; a vertical flip mirrors only the placement.
  void HFlip(float axis) override;
  void ClearInternalPoints() override;
  // One area of the contours, each closed by itself (a hole stays a hole).
  void GetFillAreas(std::vector<FillArea>& out) override;

  std::optional<os::Region> GetClipRegion(float x, float y, const WH& scale) override;
  bool SetClip(float x, float y, const WH& scale, int mode) override;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;

  // The font of the glyph, resolved and kept on the first call: a text's
  // glyph takes "Arial".
  virtual FontNode* GetFont();
  // The number of inter points (made first) plus one.
  int GetPointCount();
  // Makes the contours of `code` in `font` (nothing when the glyph holds
  // them already); `size` receives the advance and the font height. A code
  // without an outline leaves the glyph without contours.
  void SetChar(uint32_t code, FontNode* font, bool vflip, WH& size);
  // Makes the contours of the character in the glyph's font when it has
  // none.
  void EnsureContours();

  uint32_t ch = 0;  // script "ch" of "OutlineChar"

 protected:
  OwnedGeoStream BuildInterPoints() override;
  // Keeps `font` (locked while kept); null lets it go.
  void HoldFont(FontNode* held);
  // Throws the contours away and drops the points.
  void DropContours();

  FontNode* font_ = nullptr;  // locked while held

 private:
  // Reads the contours of the character into the glyph.
  void MakeContours(uint32_t code, FontNode* from, bool vflip, WH& size);
};
