/*
 * Paints button faces on the current paint device from a box, an edge colour, a face colour and
 * flags. Rectangles, circles and capsules lay down their bevels stroke by stroke, while the
 * triangles and the rhombus describe themselves in a PolygonLook that PaintPolygonButton draws.
 * Later strokes cover earlier ones, so the order of the calls is part of the look. A face colour
 * of zero means no fill.
 */
#include "engine/ui/controls/paint/button_paint.h"

#include <utility>

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// A box one pixel or less in either direction has no room for an outline and is not painted.
bool ButtonTooSmall(WH size) { return size.w <= PixelLength(1) || size.h <= PixelLength(1); }

bool ButtonFlatLook(WH size, unsigned flags) {
  return (flags & kPaintFlat) || size.w <= PixelLength(8) || size.h <= PixelLength(8);
}

// The three colours of the rectangle's bevel, chosen by the face's
// brightness.
struct RectPalette {
  uint32_t darkest, shadow, light;
};

RectPalette RectPaletteFor(uint32_t face, unsigned flags) {
  // Darker faces get darker bevels. A brightness of 180 gives black, dim grey and light grey; 120
  // turns the shadow black as well; 220 moves to dim grey, grey 168 and white.
  const int brightness = ColourBrightness(face);
  RectPalette p{};
  if (brightness <= 200) {
    p.darkest = PaintBlack();
    p.shadow = brightness >= 140 ? PaintDimGrey() : PaintBlack();
    p.light = PaintLightGrey();
  } else {
    p.darkest = PaintDimGrey();
    p.shadow = PaintGrey(168);
    p.light = PaintWhite();
  }
  // Applied last, so that the disabled greys replace whatever the brightness chose. The light
  // shade stays as it was.
  if (flags & kPaintDisabled) {
    p.shadow = PaintGrey(168);
    p.darkest = PaintGrey(148);
  }
  return p;
}

void PaintFlatRect(float x, float y, float w, float h, uint32_t edge, uint32_t face) {
  const float p = PixelLength(1);
  // The fill stays one pixel inside the box, and the frame is drawn even when there is no face.
  if (face) FillCurrentDeviceRect(x + p, y + p, w - 2 * p, h - 2 * p, face);
  DrawDeviceRectFrame(x, y, w - p, h - p, edge);
}

void BevelLine(float x1, float y1, float x2, float y2, uint32_t colour) { DrawPixelLineOnDevice(x1, y1, x2, y2, colour); }

// Angles are in degrees and run counter-clockwise from the right: 0 to 180 is the upper half, 90
// to 270 the left half, and 45 to 225 the half facing up and left.
void BevelArc(float x, float y, float w, float h, uint32_t colour, int start, int sweep) {
  DrawPenArcOnDevice(x, y, w, h, PixelLength(1), colour, start, sweep);
}

void BevelDisc(float x, float y, float w, float h, uint32_t colour, int start, int sweep) {
  FillColorPieOnDevice(x, y, w, h, colour, start, sweep);
}

// A pie in the current pen and brush.
void BevelPie(float x, float y, float w, float h, int start, int sweep) { FillPieOnDevice(x, y, w, h, start, sweep); }

void BrushRect(float x, float y, float w, float h) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->FillRect(x, y, w, h);
}

// ---- Polygon buttons ----------------------------------------------------------

// A segment between two points of the box, drawn in the first or the second
// colour.
struct BevelSegment {
  XY from, to;
  bool second;
};

// Geometry of one polygon button: flat is the outline that fills the box, bevelled the one drawn
// inside the bevel lines. Only the first `corners` points and the first `segmentCount` segments
// are read, so both counts must match the tables.
struct PolygonLook {
  XY flat[4];
  XY bevelled[4];
  int corners;
  BevelSegment segments[8];
  int segmentCount;
};

void PaintPolygonButton(const PolygonLook& look, bool flat, uint32_t edge, uint32_t face, unsigned flags,
                        uint32_t second) {
  const XY* polygon = flat ? look.flat : look.bevelled;
  if (face) FillPolygonOnDevice(0, 0, polygon, look.corners, face);
  // The outline has no test for a zero edge, unlike the fill above it.
  DrawPolygonOutlineOnDevice(0, 0, polygon, look.corners, PixelLength(1), edge);
  if (flat) return;
  uint32_t first = PaintWhite();
  // The disabled grey is set before the swap, so a button both disabled and pressed has grey 168
  // on its lit sides and white on the others.
  if (flags & kPaintDisabled) second = PaintGrey(168);
  if (flags & kPaintPressed) std::swap(first, second);
  for (int i = 0; i < look.segmentCount; ++i) {
    const BevelSegment& s = look.segments[i];
    BevelLine(s.from.x, s.from.y, s.to.x, s.to.y, s.second ? second : first);
  }
}

// The box's edges and centre.
struct ButtonBox {
  // r and b lie just past the box, so the last pixel column is at r - p. A box at 10 with width 20
  // has r = 30, cx = 20 and its last column at 29.
  explicit ButtonBox(XY at, WH size)
      : x(at.x), y(at.y), r(at.x + size.w), b(at.y + size.h), cx(at.x + size.w / 2), cy(at.y + size.h / 2), p(PixelLength(1)) {}
  float x, y, r, b, cx, cy, p;
};

}  // namespace

void PaintButtonRect(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  // The flat look returns before the disabled handling below, so a flat disabled rectangle keeps
  // the caller's edge colour.
  if (ButtonFlatLook(size, flags)) {
    PaintFlatRect(at.x, at.y, size.w, size.h, edge, face);
    return;
  }
  // Position and size are snapped so that the one-pixel bevel lines and the fill share the same
  // pixel grid.
  const float x = SnapToPixelsX(at.x);
  const float y = SnapToPixelsY(at.y);
  const float w = SnapToPixelsX(size.w);
  const float h = SnapToPixelsY(size.h);
  const float p = PixelLength(1);
  // The fill runs to the right and bottom limits of the box. The bevel lines drawn afterwards
  // cover its last two columns and rows, so it has to come first.
  if (face) FillCurrentDeviceRect(x + 2 * p, y + 2 * p, w - 2 * p, h - 2 * p, face);
  const RectPalette palette = RectPaletteFor(face, flags);
  if (flags & kPaintDisabled) edge = PaintSilver();
  const uint32_t white = PaintWhite();
  const uint32_t lightGrey = PaintLightGrey();
  // The bevelled look never draws the edge colour itself. Edge only picks the shades: one that
  // equals it gives way to its neighbour in the palette. With a face brightness of 180 and a dim
  // grey edge, the inner dark shade changes from dim grey to black.
  const uint32_t lightOuter = SamePaintColour(edge, white) ? palette.light : white;
  const uint32_t lightInner = SamePaintColour(edge, lightGrey) ? white : palette.light;
  const uint32_t darkOuter = SamePaintColour(edge, palette.darkest) ? palette.shadow : palette.darkest;
  const uint32_t darkInner = SamePaintColour(edge, palette.shadow) ? palette.darkest : palette.shadow;
  const bool pressed = flags & kPaintPressed;
  // Pressing trades the light pair for the dark pair. c1 and c2 serve the top and left sides, c3
  // and c4 the bottom and right.
  const uint32_t c1 = pressed ? darkOuter : lightOuter;
  const uint32_t c2 = pressed ? darkInner : lightInner;
  const uint32_t c3 = pressed ? lightOuter : darkOuter;
  const uint32_t c4 = pressed ? lightInner : darkInner;
  const float r = x + w;
  const float b = y + h;
  // c1 and c3 colour just the outermost top and bottom lines; the outer left and right lines take
  // the inner shades c2 and c4.
  BevelLine(x, y, r - p, y, c1);
  BevelLine(x, y, x, b - p, c2);
  BevelLine(x + p, y + p, r - 2 * p, y + p, c2);
  BevelLine(x + p, y + p, x + p, b - 2 * p, c2);
  BevelLine(x, b - p, r - p, b - p, c3);
  BevelLine(x + p, b - 2 * p, r - 2 * p, b - 2 * p, c4);
  BevelLine(r - p, y, r - p, b - p, c4);
  BevelLine(r - 2 * p, y + p, r - 2 * p, b - 2 * p, c4);
}

void PaintButtonCircle(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  const float x = at.x, y = at.y, w = size.w, h = size.h, p = PixelLength(1);
  // As with the rectangle, the flat circle returns before the disabled colours are set and uses
  // the caller's edge.
  if (ButtonFlatLook(size, flags)) {
    if (face) BevelDisc(x + p, y + p, w - p, h - p, face, 0, 360);
    BevelArc(x, y, w, h, edge, 0, 360);
    return;
  }
  uint32_t dark = PaintDimGrey();
  uint32_t darkest = PaintBlack();
  if (flags & kPaintDisabled) {
    dark = PaintGrey(168);
    darkest = PaintGrey(148);
    edge = PaintSilver();
  }
  if (!(flags & kPaintPressed)) {
    // White and light grey rings cover the half from 45 to 225 degrees, and the dark rings the
    // opposite half.
    BevelArc(x, y, w, h, PaintWhite(), 45, 180);
    BevelArc(x + p, y + p, w - 2 * p, h - 2 * p, PaintLightGrey(), 45, 180);
    BevelArc(x, y, w, h, darkest, 225, 180);
    BevelArc(x + p, y + p, w - 2 * p, h - 2 * p, dark, 225, 180);
    if (face) {
      // The dark half disc lies two pixels down and to the right of the face disc, which then
      // covers most of it. At width 20 they span 3 to 19 and 1 to 17, leaving a dark crescent at
      // the lower right.
      BevelDisc(x + 3 * p, y + 3 * p, w - 4 * p, h - 4 * p, darkest, 225, 180);
      BevelDisc(x + p, y + p, w - 4 * p, h - 4 * p, face, 0, 360);
    }
    if (edge) BevelArc(x + p, y + p, w - 3 * p, h - 3 * p, edge, 0, 360);
    // A short highlight from 105 to 180 degrees, on the upper left of the face. It is drawn last,
    // or the face would hide it.
    BevelArc(x + 3 * p, y + 3 * p, w - 6 * p, h - 6 * p, PaintWhite(), 105, 75);
    return;
  }
  BevelArc(x, y, w, h, dark, 45, 180);
  BevelArc(x + p, y + p, w - 2 * p, h - 2 * p, darkest, 45, 180);
  BevelArc(x, y, w, h, PaintWhite(), 225, 180);
  BevelArc(x + p, y + p, w - 2 * p, h - 2 * p, PaintLightGrey(), 225, 180);
  // The pressed face sits two pixels inside on both sides, 2 to 18 at width 20, and has neither
  // the crescent nor the highlight.
  if (face) BevelDisc(x + 2 * p, y + 2 * p, w - 4 * p, h - 4 * p, face, 0, 360);
  if (edge) BevelArc(x + 2 * p, y + 2 * p, w - 4 * p, h - 4 * p, edge, 0, 360);
}

void PaintButtonOval(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  // The sides are compared exactly, so the slightest difference selects a capsule instead of the
  // circle.
  if (size.w > size.h)
    PaintButtonOvalH(at, size, edge, face, flags);
  else if (size.w < size.h)
    PaintButtonOvalV(at, size, edge, face, flags);
  else
    PaintButtonCircle(at, size, edge, face, flags);
}

void PaintButtonOvalH(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  const float x = at.x, y = at.y, w = size.w, h = size.h, p = PixelLength(1);
  // Called directly, this rejects a capsule taller than wide, for which the straight part k would
  // be negative.
  if (h <= p || w < h) return;
  // r is the radius of the end caps and k the length of the straight part between them. A box of
  // 40 by 16 gives r = 8 and k = 24: cap boxes at 0 to 16 and 24 to 40, with straight lines from 8
  // to 32.
  const float r = h / 2;
  const float k = w - h;
  const bool disabled = flags & kPaintDisabled;
  // Set before the flat branch, so a disabled capsule has a silver edge in the flat look too.
  if (disabled) edge = PaintSilver();
  if (ButtonFlatLook(size, flags)) {
    if (face) {
      // The two half discs face outwards, and the rectangle fills the straight part between their
      // centres.
      BevelDisc(x + p, y + p, h - p, h - p, face, 90, 180);
      BevelDisc(x + k - p, y + p, h - p, h - p, face, 270, 180);
      FillCurrentDeviceRect(x + r, y + p, k, h - p, face);
    }
    BevelArc(x, y, h, h, edge, 90, 180);
    BevelArc(x + k, y + p, h - p, h - p, edge, 270, 180);
    BevelLine(x + r, y, x + r + k, y, edge);
    BevelLine(x + r, y + h - p, x + r + k, y + h - p, edge);
    return;
  }
  const uint32_t faceEdge = PaintGrey(disabled ? 178 : 148);
  const uint32_t bottom = disabled ? PaintGrey(168) : PaintDimGrey();
  if (!(flags & kPaintPressed)) {
    BevelArc(x, y, h - p, h - p, PaintLightGrey(), 90, 180);
    BevelLine(x + r, y, x + r + k, y, PaintLightGrey());
    BevelArc(x + p, y + p, h - 2 * p, h - 2 * p, PaintSilver(), 90, 180);
    BevelLine(x + r, y + p, x + r + k, y + p, PaintSilver());
    if (face) {
      // The pies and BrushRect below take their colours from this pen and brush, so it must stay
      // ahead of them.
      SetPaintPenAndBrush(faceEdge, face);
      // The first pie lies further right and down than the one that later covers it. For 40 by 16
      // it reaches 38 and the later one 35, which leaves its outline as a rim inside the right
      // cap.
      BevelPie(x + k + 2 * p, y + 3 * p, h - 4 * p, h - 4 * p, 270, 180);
      BevelPie(x + p, y + p, h - 6 * p, h - 4 * p, 90, 180);
      BevelPie(x + k + p, y + 2 * p, h - 6 * p, h - 4 * p, 270, 180);
      // This joins the two halves. For 40 by 16 it spans 5 to 32, past the pie centres at 6 and
      // 30, so no gap shows between them.
      BrushRect(x + r - 3 * p, y + p, k + 3 * p, h - 3 * p);
      if (edge) {
        BevelArc(x + p, y + p, h - 4 * p, h - 4 * p, edge, 90, 180);
        BevelArc(x + k + p, y + p, h - 4 * p, h - 4 * p, edge, 270, 180);
        BevelLine(x + r - 2 * p, y + p, x + r + k, y + p, edge);
        BevelLine(x + r - 2 * p, y + h - 4 * p, x + r + k, y + h - 4 * p, edge);
      }
    }
    BevelArc(x + k, y, h - p, h - p, faceEdge, 270, 180);
    // The second arc, one pixel to the right, stops at 45 degrees. The last eighth up to 90
    // degrees faces upwards and is drawn in light grey by the next call.
    BevelArc(x + k + p, y, h - p, h - p, faceEdge, 270, 135);
    BevelArc(x + k + p, y, h - p, h - p, PaintLightGrey(), 45, 45);
    BevelLine(x + r, y + h - 2 * p, x + r + k, y + h - 2 * p, bottom);
    BevelArc(x + 4 * p, y + 4 * p, h - 8 * p, h - 8 * p, PaintLightGrey(), 100, 70);
    return;
  }
  BevelArc(x, y, h - p, h - p, faceEdge, 90, 180);
  BevelLine(x + r, y, x + r + k, y, faceEdge);
  BevelArc(x + p, y + p, h - 2 * p, h - 2 * p, bottom, 90, 180);
  BevelLine(x + r, y + p, x + r + k, y + p, bottom);
  if (face) {
    // In the pressed look the pies are outlined in the edge colour, where the raised look uses
    // faceEdge.
    SetPaintPenAndBrush(edge, face);
    BevelPie(x + 3 * p, y + 3 * p, h - 4 * p, h - 4 * p, 90, 180);
    BevelPie(x + k + 2 * p, y + 3 * p, h - 4 * p, h - 4 * p, 270, 180);
    BrushRect(x + r - p, y + 3 * p, k + 3 * p, h - 4 * p);
    // The edge is nested under the face, so a capsule without a face gets no edge ring either. The
    // circle tests the two separately.
    if (edge) {
      BevelArc(x + 2 * p, y + 2 * p, h - 4 * p, h - 4 * p, edge, 90, 180);
      BevelArc(x + k + 3 * p, y + 2 * p, h - 4 * p, h - 4 * p, edge, 270, 180);
      BevelLine(x + r, y + 2 * p, x + r + k, y + 2 * p, edge);
      BevelLine(x + r, y + h - 4 * p, x + r + k, y + h - 4 * p, edge);
    }
  }
  // The light lower and right rims come after the face so that the fill can't cover them.
  BevelArc(x + k, y, h - p, h - p, PaintLightGrey(), 270, 180);
  BevelLine(x + r + 2 * p, y + h - 3 * p, x + r + k - 4 * p, y + h - 3 * p, PaintLightGrey());
  BevelArc(x + k + p, y + p, h - 2 * p, h - 2 * p, PaintSilver(), 270, 180);
  BevelLine(x + r, y + h - 2 * p, x + r + k, y + h - 2 * p, PaintSilver());
}

void PaintButtonOvalV(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  const float x = at.x, y = at.y, w = size.w, h = size.h, p = PixelLength(1);
  // Strictly taller than wide: equal sides draw nothing here, whereas the horizontal painter
  // accepts them.
  if (w <= p || w >= h) return;
  // The horizontal layout turned upright. A box of 16 by 40 gives r = 8 and k = 24, with cap boxes
  // from 0 to 16 and 24 to 40 down the box and straight sides from 8 to 32.
  const float r = w / 2;
  const float k = h - w;
  const bool disabled = flags & kPaintDisabled;
  if (disabled) edge = PaintSilver();
  if (ButtonFlatLook(size, flags)) {
    if (face) {
      BevelDisc(x + p, y + p, w - p, w - p, face, 0, 180);
      BevelDisc(x + p, y + k - p, w - p, w - p, face, 180, 180);
      FillCurrentDeviceRect(x + p, y + r, w - p, k, face);
    }
    BevelArc(x, y, w, w, edge, 0, 180);
    BevelArc(x + p, y + k, w - p, w - p, edge, 180, 180);
    BevelLine(x, y + r, x, y + r + k, edge);
    BevelLine(x + w - p, y + r, x + w - p, y + r + k, edge);
    return;
  }
  const uint32_t innerDark = PaintGrey(disabled ? 178 : 148);
  const uint32_t dark = disabled ? PaintGrey(168) : PaintDimGrey();
  if (!(flags & kPaintPressed)) {
    BevelArc(x, y, w - p, w - p, PaintWhite(), 0, 180);
    BevelLine(x, y + r, x, y + r + k, PaintWhite());
    BevelArc(x + p, y + p, w - 2 * p, w - 2 * p, PaintLightGrey(), 0, 180);
    BevelLine(x + p, y + r, x + p, y + r + k, PaintLightGrey());
    if (face) {
      // The brush is the dark shade here and not the face, because only the pie below uses it; the
      // face is filled by calls that carry their own colour.
      SetPaintPenAndBrush(edge, dark);
      // For 16 by 40 this dark half reaches down to 38, and the face half drawn over it ends at
      // 35, so a dark crescent remains along the bottom.
      BevelPie(x + 2 * p, y + k + 2 * p, w - 2 * p, w - 4 * p, 180, 180);
      BevelDisc(x + 2 * p, y + p, w - 4 * p, w - 6 * p, face, 0, 180);
      BevelDisc(x + 2 * p, y + k + p, w - 4 * p, w - 6 * p, face, 180, 180);
      // Spans 5 to 31 in the same example, past the half disc centres at 6 and 30, which closes
      // the face between the caps.
      FillCurrentDeviceRect(x + 2 * p, y + r - 3 * p, w - 4 * p, k + 2 * p, face);
      if (edge) {
        BevelArc(x + p, y + p, w - 4 * p, w - 6 * p, edge, 0, 180);
        BevelArc(x + p, y + k + p, w - 4 * p, w - 6 * p, edge, 180, 180);
        BevelLine(x + p, y + r, x + p, y + r + k, edge);
        BevelLine(x + w - 5 * p, y + r, x + w - 5 * p, y + r + k, edge);
      }
    }
    BevelArc(x, y + k, w - p, w - p, dark, 180, 180);
    BevelLine(x + w - 2 * p, y + r, x + w - 2 * p, y + r + k, dark);
    // Shifted one pixel right of the arc before it, so the two greys lie side by side around the
    // lower cap and continue in the two right-hand lines.
    BevelArc(x + p, y + k, w - p, w - p, innerDark, 180, 180);
    BevelLine(x + w - 3 * p, y + r, x + w - 3 * p, y + r + k, innerDark);
    BevelArc(x + 4 * p, y + 4 * p, w - 8 * p, w - 8 * p, PaintWhite(), 100, 70);
    return;
  }
  BevelArc(x, y, w - p, w - p, innerDark, 0, 180);
  BevelLine(x, y + r, x, y + r + k, innerDark);
  BevelArc(x + p, y + p, w - 2 * p, w - 2 * p, dark, 0, 180);
  BevelLine(x + p, y + r, x + p, y + r + k, dark);
  if (face) {
    // The pressed face is inset three pixels at the sides, 3 to 13 for a width of 16, to clear the
    // two dark lines on the left.
    BevelDisc(x + 3 * p, y + 3 * p, w - 6 * p, w - 6 * p, face, 0, 180);
    BevelDisc(x + 3 * p, y + k + 2 * p, w - 6 * p, w - 6 * p, face, 180, 180);
    FillCurrentDeviceRect(x + 3 * p, y + r - p, w - 6 * p, k + 2 * p, face);
    if (edge) {
      BevelArc(x + 2 * p, y + 2 * p, w - 6 * p, w - 6 * p, edge, 0, 180);
      BevelArc(x + 2 * p, y + k + 3 * p, w - 6 * p, w - 6 * p, edge, 180, 180);
      BevelLine(x + 2 * p, y + r, x + 2 * p, y + r + k, edge);
      BevelLine(x + w - 4 * p, y + r, x + w - 4 * p, y + r + k, edge);
    }
  }
  // The lower cap and right side turn light when pressed, drawn after the face to stay on top of
  // it.
  BevelArc(x, y + k, w - p, w - p, PaintWhite(), 180, 180);
  BevelLine(x + w - 2 * p, y + r, x + w - 2 * p, y + r + k, PaintWhite());
  BevelArc(x + p, y + k + p, w - 2 * p, w - 2 * p, PaintSilver(), 180, 180);
  BevelLine(x + w - 3 * p, y + r, x + w - 3 * p, y + r + k, PaintSilver());
}

void PaintButtonTriUp(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  const ButtonBox o(at, size);
  const float x = o.x, y = o.y, r = o.r, b = o.b, cx = o.cx, p = o.p;
  // Both slopes count as lit and only the base is dark. For a 20 by 20 box at 0, the flat corners
  // are (10,0), (19,19) and (0,19), and the bevelled ones (10,2), (17,17) and (2,17).
  const PolygonLook look{
      {{cx, y}, {r - p, b - p}, {x, b - p}},
      {{cx, y + 2 * p}, {r - 3 * p, b - 3 * p}, {x + 2 * p, b - 3 * p}},
      3,
      {{{cx, y}, {r - p, b - p}, false},
       {{cx, y + p}, {r - 2 * p, b - 2 * p}, false},
       {{cx, y}, {x, b - p}, false},
       {{cx, y + p}, {x + p, b - 2 * p}, false},
       {{x, b - p}, {r - p, b - p}, true},
       {{x + p, b - 2 * p}, {r - 2 * p, b - 2 * p}, true}},
      6};
  PaintPolygonButton(look, ButtonFlatLook(size, flags), edge, face, flags, PaintDimGrey());
}

void PaintButtonTriDown(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  const ButtonBox o(at, size);
  const float x = o.x, y = o.y, r = o.r, b = o.b, cx = o.cx, p = o.p;
  // The top side is the lit one; both slopes face downwards and take the second colour.
  const PolygonLook look{
      {{x, y}, {r - p, y}, {cx, b - p}},
      {{x + 2 * p, y + 2 * p}, {r - 3 * p, y + 2 * p}, {cx, b - 3 * p}},
      3,
      {{{x, y}, {r - p, y}, false},
       {{x + p, y + p}, {r - 2 * p, y + p}, false},
       {{x, y}, {cx, b - p}, true},
       {{x + p, y + p}, {cx, b - 2 * p}, true},
       {{r - p, y}, {cx, b - p}, true},
       {{r - 2 * p, y + p}, {cx, b - 2 * p}, true}},
      6};
  PaintPolygonButton(look, ButtonFlatLook(size, flags), edge, face, flags, PaintDimGrey());
}

void PaintButtonTriLeft(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  const ButtonBox o(at, size);
  const float x = o.x, y = o.y, r = o.r, b = o.b, cy = o.cy, p = o.p;
  // Only the upper slope is lit. The lower slope and the upright right side are dark.
  const PolygonLook look{
      {{x, cy}, {r - p, y}, {r - p, b - p}},
      {{x + 2 * p, cy}, {r - 3 * p, y + 2 * p}, {r - 3 * p, b - 3 * p}},
      3,
      {{{x, cy}, {r - p, y}, false},
       {{x + p, cy}, {r - 2 * p, y + p}, false},
       {{x, cy}, {r - p, b - p}, true},
       {{x + p, cy}, {r - 2 * p, b - 2 * p}, true},
       {{r - p, y}, {r - p, b - p}, true},
       {{r - 2 * p, y + p}, {r - 2 * p, b - 2 * p}, true}},
      6};
  PaintPolygonButton(look, ButtonFlatLook(size, flags), edge, face, flags, PaintDimGrey());
}

void PaintButtonTriRight(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  const ButtonBox o(at, size);
  const float x = o.x, y = o.y, r = o.r, b = o.b, cy = o.cy, p = o.p;
  // The upper slope and the upright left side are lit, leaving the lower slope as the dark side.
  const PolygonLook look{
      {{x, y}, {r - p, cy}, {x, b - p}},
      {{x + 2 * p, y + 2 * p}, {r - 3 * p, cy}, {x + 2 * p, b - 3 * p}},
      3,
      {{{x, y}, {r - p, cy}, false},
       {{x + p, y + p}, {r - 2 * p, cy}, false},
       {{x, y}, {x, b - p}, false},
       {{x + p, y + p}, {x + p, b - 2 * p}, false},
       {{x, b - p}, {r - p, cy}, true},
       {{x + p, b - 2 * p}, {r - 2 * p, cy}, true}},
      6};
  PaintPolygonButton(look, ButtonFlatLook(size, flags), edge, face, flags, PaintDimGrey());
}

void PaintButtonRombus(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  if (ButtonTooSmall(size)) return;
  const ButtonBox o(at, size);
  const float x = o.x, y = o.y, r = o.r, b = o.b, cx = o.cx, cy = o.cy, p = o.p;
  // The four upper segments are lit and the four lower ones dark. Together they fill the segment
  // array of PolygonLook, so a shape with more would need a larger one.
  const PolygonLook look{
      {{cx, y}, {r - p, cy}, {cx, b - p}, {x, cy}},
      {{cx, y + 2 * p}, {r - 3 * p, cy}, {cx, b - 3 * p}, {x + 2 * p, cy}},
      4,
      {{{x, cy}, {cx, y}, false},
       {{x + p, cy}, {cx, y + p}, false},
       {{cx, y}, {r - p, cy}, false},
       {{cx, y + p}, {r - 2 * p, cy}, false},
       {{r - p, cy}, {cx, b - p}, true},
       {{r - 2 * p, cy}, {cx, b - 2 * p}, true},
       {{cx, b - p}, {x, cy}, true},
       {{cx, b - 2 * p}, {x + p, cy}, true}},
      8};
  const bool flat = size.w <= PixelLength(8) || size.h <= PixelLength(8);
  // The dark sides are black here, where the triangles pass dim grey; the disabled flag still
  // replaces either with grey 168.
  PaintPolygonButton(look, flat, edge, face, flags, PaintBlack());
}
