// `BitmapSpec`: a small named picture, either a rectangle of an
// `IconImage`'s picture or one of the built-in glyphs drawn in a colour.
// Pictures live in the icon library of the application's settings and are
// found by name; a disabled picture shows its "g_" sibling when it has one.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/named_drawing_object.h"

class IconImage;

// The tint colour that means no tint.
constexpr RGBA kNoTint{255, 255, 255, 255};

class BitmapSpec : public NamedDrawingObject {
 public:
  // Of the class "BitmapSpec": a rectangle of the parent when it is an
  // IconImage; one whose image lies in the icon library moves up into the
  // library itself.
  BitmapSpec(const char* name, NamedObject* parent);
  BitmapSpec(unsigned long classId, const char* name, NamedObject* parent);

  using NamedDrawingObject::DrawSelf;
  // Draws as not disabled.
  void DrawSelf(XY& at, WH& size) override;
  // The rectangle's size in pixels with an image, else 16 pixels square.
  WH MySize() override;
  // Without an image, the glyph of kind rect[0] in the colour rect[1].
  // With one and `disabled`, the "g_" sibling when there is one (unless
  // this is one); else the rectangle of the picture, tinted by `color`,
  // at `at` in `size`. Nothing without a picture or for an empty rectangle.
  virtual void DrawSelf(XY& at, WH& size, bool disabled);

  // x, y, w, h in pixels of the picture; for a glyph its kind and colour.
  int32_t rect[4] = {-1, -1, -1, -1};
  IconImage* image = nullptr;  // not owned
  RGBA color = kNoTint;
  // 1: the picture is drawn with its alternative drawing flag.
  int32_t drawMode = 0;

 private:
  bool DrawDisabledSibling(XY& at, WH& size);
  void DrawPicture(XY& at, WH& size);
};

// A built-in glyph picture of that kind and colour (an AllocColor word),
// a child of the icon library.
BitmapSpec* NewGlyphBitmap(const char* name, NamedObject* library, int kind, uint32_t colour);

// The picture of that name in the owner's icon library, else in the
// library's first IconImage; null when there is none.
BitmapSpec* FindBitmap(NamedObject* owner, const char* name);

// Draws the picture of that name of the owner's icon library; nothing when
// there is none.
void DrawIconBitmap(NamedObject* owner, const char* name, XY& at, WH& size, bool disabled);

// A length as device pixels of the current graphics context along x or y;
// a pixel-band scalar (110000 to 200000) counts its pixels first.
float GeoScalarToDeviceWidth(float v);
float GeoScalarToDeviceHeight(float v);
