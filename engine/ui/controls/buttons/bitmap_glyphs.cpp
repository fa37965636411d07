/*
 * Paints the small pictures on buttons, all from lines, rectangles, triangles and fills on the
 * current paint device. DrawBitmapGlyph picks a painter by kind and hands it the box, the colour
 * and the disabled state. Disabled window buttons and arrows look engraved through a white copy
 * and a dim grey one, one pixel apart, while colour models turn into a silver box. Positions and
 * sizes are engine lengths, so PixelLength converts wherever a pixel is meant.
 */
#include "engine/ui/controls/buttons/bitmap_glyphs.h"

#include <initializer_list>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/icon_paint.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

// Arrows smaller than this (in engine lengths) keep a narrower inset.
constexpr float kSmallArrow = 0.06f;

// Taken off at both ends: a side of 0.08 loses 0.02 twice and keeps half, a side of 0.04 loses
// 0.005 twice and keeps three quarters, so small arrows stay readable.
float ArrowInset(float side) { return side < kSmallArrow ? side / 8 : side / 4; }

void GlyphLine(float x1, float y1, float x2, float y2, int pixels, uint32_t colour) {
  DrawPenLineOnDevice(x1, y1, x2, y2, PixelLength(pixels), colour);
}

// The window-button glyphs in a colour, `width` pixels wide, moved by
// `shift` (the engraved copy).
void DrawGlyphCross(XY a, WH s, float shift, int width, uint32_t colour) {
  // The far ends stop one pixel short so that the strokes end inside the box.
  const float p = PixelLength(1);
  const float x = a.x + shift, y = a.y + shift;
  GlyphLine(x, y, x + s.w - p, y + s.h - p, width, colour);
  GlyphLine(x + s.w - p, y, x, y + s.h - p, width, colour);
}

void DrawGlyphMinimize(XY a, WH s, float shift, uint32_t colour) {
  const float y = a.y + s.h - PixelLength(2) + shift;
  GlyphLine(a.x + PixelLength(1), y, a.x + s.w - PixelLength(2), y, 2, colour);
}

void GlyphRectOutline(float x, float y, float w, float h, uint32_t colour) { DrawDeviceRectFrame(x, y, w, h, colour); }

// A window outline with a two-pixel line just under its top edge as the title bar.
void DrawGlyphMaximize(XY a, WH s, float shift, uint32_t colour) {
  const float x = a.x + shift, y = a.y + shift;
  GlyphRectOutline(x, y, s.w, s.h, colour);
  GlyphLine(x + PixelLength(1), y + PixelLength(1), x + s.w - PixelLength(2), y + PixelLength(1), 2, colour);
}

// Two outlines of three quarters of the box, offset against each other by a quarter. In a 16 x 16
// box both are 12 x 12, one at 4, 0 and the other at 0, 4. Neither is filled, so each shows
// through the other.
void DrawGlyphRestore(XY a, WH s, float shift, uint32_t colour) {
  const float x = a.x + shift, y = a.y + shift;
  GlyphRectOutline(x + s.w / 4, y, 3 * s.w / 4, 3 * s.h / 4, colour);
  GlyphRectOutline(x, y + s.h / 4, 3 * s.w / 4, 3 * s.h / 4, colour);
}

using GlyphPainter = void (*)(XY, WH, uint32_t, uint32_t, unsigned);

// The inset applies only along the axis the arrow points in; across it the triangle fills the box.
// `vertical` must therefore agree with the painter passed in.
void DrawGlyphArrow(GlyphPainter painter, bool vertical, XY a, WH s, uint32_t colour, bool disabled) {
  XY at = a;
  WH size = s;
  if (vertical) {
    const float i = ArrowInset(s.h);
    at.y += i;
    size.h -= 2 * i;
  } else {
    const float i = ArrowInset(s.w);
    at.x += i;
    size.w -= 2 * i;
  }
  if (!disabled) return painter(at, size, colour, colour, kPaintFlat);
  const uint32_t white = PaintWhite();
  const uint32_t dim = PaintDimGrey();
  painter(at, size, white, white, kPaintFlat);
  const float p = PixelLength(1);
  // Here the white copy stays in place and the dim one moves one pixel to the upper left. It is
  // painted second so that it lies on top.
  painter(XY{at.x - p, at.y - p}, size, dim, dim, kPaintFlat);
}

// A stem in the middle with a foot at the bottom. The foot of a left tab runs to the right of the
// stem, that of a right tab to the left, and the others span the whole width.
void DrawGlyphTabMarker(int kind, XY a, WH s, uint32_t colour) {
  const float p = PixelLength(1);
  const float middle = a.x + s.w / 2;
  const float base = a.y + s.h - p;
  GlyphLine(middle, a.y, middle, base, 2, colour);
  if (kind == kGlyphTabLeft)
    GlyphLine(middle, base, a.x + s.w - p, base, 2, colour);
  else if (kind == kGlyphTabRight)
    GlyphLine(a.x, base, middle, base, 2, colour);
  else
    GlyphLine(a.x, base, a.x + s.w - p, base, 2, colour);
  // The decimal tab differs from the centred one only by this dot, one pixel long and three pixels
  // right of the stem.
  if (kind == kGlyphTabDecimal) {
    const float y = a.y + s.h - PixelLength(3);
    GlyphLine(middle + PixelLength(3), y, middle + PixelLength(4), y, 2, colour);
  }
}

// The window buttons: a white copy one pixel lower right, then dim grey.
template <class Draw>
void DrawGlyphEngraved(Draw draw, uint32_t colour, bool disabled) {
  // `draw` takes the shift and the colour, so one glyph routine serves both the plain and the
  // engraved look.
  if (!disabled) return draw(0.0f, colour);
  draw(PixelLength(1), PaintWhite());
  draw(0.0f, PaintDimGrey());
}

// ---- The colour-model pictures

constexpr RGBA kRed{255, 0, 0, 255}, kYellow{255, 255, 0, 255}, kGreen{0, 255, 0, 255}, kCyan{0, 255, 255, 255},
    kBlue{0, 0, 255, 255}, kMagenta{255, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Equal vertical bars of the colours.
void PaintBars(XY at, WH size, std::initializer_list<RGBA> colours) {
  // Divides by the number of colours, so the list must not be empty. Four colours in a width of 20
  // give bars of 5.
  const float bar = size.w / float(colours.size());
  float x = at.x;
  for (RGBA c : colours) {
    FillCurrentDeviceRect(x, at.y, bar, size.h, AllocColor(c.red, c.green, c.blue));
    x += bar;
  }
}

// A 3 x 3 grid of colours a uniform palette would hold.
void PaintColourGrid(XY at, WH size) {
  const WH cell{size.w / 3, size.h / 3};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // Red falls by row (255, 128, 1), green rises by column (0, 127, 254) and blue follows the
      // diagonal. Row 1, column 2 gives red 128, green 254 and blue 0, because (1 + 2) % 3 is 0.
      // The values stay within a byte.
      const uint8_t r = uint8_t(255 - 127 * row), g = uint8_t(127 * column), b = uint8_t(127 * ((row + column) % 3));
      FillCurrentDeviceRect(at.x + cell.w * float(column), at.y + cell.h * float(row), cell.w, cell.h,
                            AllocColor(r, g, b));
    }
}

void PaintColourModel(int kind, XY at, WH size) {
  switch (kind) {
    case kGlyphHueRun: {
      // Red stands at both ends because the hue circle closes on itself.
      const RGBA hues[] = {kRed, kYellow, kGreen, kCyan, kBlue, kMagenta, kRed};
      return DrawColorSpectrumBox(at, size, hues, {}, 1);
    }
    case kGlyphShadeSquare:
      return DrawShadedRect(at, size, kWhite, kRed, kBlack, kBlack);
    case kGlyphRGBBars:
      return PaintBars(at, size, {kRed, kGreen, kBlue});
    case kGlyphColourGrid:
      return PaintColourGrid(at, size);
    case kGlyphCornerBlend:
      return DrawShadedRect(at, size, kRed, kYellow, kBlue, kGreen);
    case kGlyphCMYKBars:
      return PaintBars(at, size, {kCyan, kMagenta, kYellow, kBlack});
    case kGlyphGreyRun:
      return DrawShadedRect(at, size, kBlack, kWhite, kBlack, kWhite);
    case kGlyphCMYBars:
      return PaintBars(at, size, {kCyan, kMagenta, kYellow});
    default:
      return;
  }
}

// The frame is drawn last, in either state, so that the fill does not cover it.
void DrawColourModelGlyph(int kind, XY at, WH size, bool disabled) {
  if (disabled)
    FillCurrentDeviceRect(at.x, at.y, size.w, size.h, PaintSilver());
  else
    PaintColourModel(kind, at, size);
  DrawDeviceRectFrame(at.x, at.y, size.w, size.h, PaintDimGrey());
}

}  // namespace

// The colour models ignore `colour`, and the tab markers, folders, file, dot and object icons look
// the same when disabled. A kind without a painter draws nothing.
void DrawBitmapGlyph(int kind, uint32_t colour, XY at, WH size, bool disabled) {
  switch (kind) {
    case kGlyphClose:
      // Does not use DrawGlyphEngraved because the white copy here is one pixel wide and the cross
      // over it two.
      if (!disabled) return DrawGlyphCross(at, size, 0, 2, colour);
      DrawGlyphCross(at, size, PixelLength(1), 1, PaintWhite());
      return DrawGlyphCross(at, size, 0, 2, PaintDimGrey());
    case kGlyphMinimize:
      return DrawGlyphEngraved([&](float shift, uint32_t c) { DrawGlyphMinimize(at, size, shift, c); }, colour, disabled);
    case kGlyphMaximize:
      return DrawGlyphEngraved([&](float shift, uint32_t c) { DrawGlyphMaximize(at, size, shift, c); }, colour, disabled);
    case kGlyphRestore:
      return DrawGlyphEngraved([&](float shift, uint32_t c) { DrawGlyphRestore(at, size, shift, c); }, colour, disabled);
    case kGlyphUpArrow:
      return DrawGlyphArrow(PaintButtonTriUp, true, at, size, colour, disabled);
    case kGlyphLeftArrow:
      return DrawGlyphArrow(PaintButtonTriLeft, false, at, size, colour, disabled);
    case kGlyphRightArrow:
      return DrawGlyphArrow(PaintButtonTriRight, false, at, size, colour, disabled);
    case kGlyphDownArrow:
      return DrawGlyphArrow(PaintButtonTriDown, true, at, size, colour, disabled);
    case kGlyphCheck:
      return PaintCheck(at, size, disabled ? PaintSilver() : colour);
    case kGlyphDot:
      // Without a current device the dot is skipped. The radius comes from the width alone.
      if (DrawDeviceInterface* device = CurrentPaintDevice()) device->FillCircle(at.x, at.y, size.w / 2, colour);
      return;
    case kGlyphFolder:
    case kGlyphFolderOpen:
      return PaintFileFolder(at, size, colour, kind == kGlyphFolderOpen ? 1 : 0);
    case kGlyphFile:
      return PaintFileIcon(at, size, colour, 1);
    case kGlyphTabLeft:
    case kGlyphTabRight:
    case kGlyphTabCenter:
    case kGlyphTabDecimal:
      return DrawGlyphTabMarker(kind, at, size, colour);
    case kGlyphDropArrow: {
      // Corners at the lower left, upper right and lower right: the half of the box below its
      // rising diagonal.
      const XY triangle[3] = {{at.x, at.y + size.h}, {at.x + size.w, at.y}, {at.x + size.w, at.y + size.h}};
      return FillPolygonOnDevice(0, 0, triangle, 3, disabled ? PaintDimGrey() : colour);
    }
    case kGlyphHueRun:
    case kGlyphShadeSquare:
    case kGlyphRGBBars:
    case kGlyphColourGrid:
    case kGlyphCornerBlend:
    case kGlyphCMYKBars:
    case kGlyphGreyRun:
    case kGlyphCMYBars:
      return DrawColourModelGlyph(kind, at, size, disabled);
    default:
      // A range test, so it relies on the object and class kinds having consecutive values; all of
      // them share one picture.
      if (kind >= kGlyphObject && kind <= kGlyphClassOpen) PaintObjectIcon(at, size, colour, 0);
      return;
  }
}
