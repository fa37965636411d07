/*
 * Draws shapes, quads, bars, marks and text decorations as fills and pen lines on the current
 * device. PaintShape settles the edge colour, then passes the work to the plain fill, the flat
 * outline or the button painters' bevels; both flat painters take their polygon corners from
 * ShapePolygon. The quad painters start from the corner with the smallest x + y, so their input
 * may begin at any corner of the ring. Raised and sunken bars share PaintBar and differ in the
 * colours they hand it. Nothing is remembered between calls, and later strokes cover earlier ones,
 * so the order of drawing matters.
 */
#include "engine/ui/controls/paint/shape_paint.h"

#include <cmath>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// Relies on the four triangles and the rhombus having consecutive values, 5 to 9. The flat
// painters draw nothing for a kind that is neither rectangle, round nor in this range.
bool IsPolygonShape(unsigned short shape) { return shape >= kShapeTriangleLeft && shape <= kShapeRhombus; }

// The corners of the flat polygon shapes on their box.
int ShapePolygon(unsigned short shape, const XY& at, const WH& size, XY (&points)[4]) {
  // The far corners are pulled in by one pixel so that an outline through them stays inside the
  // box: a box at 0 that is 10 pixels wide has its right corner at pixel 9. The centre still uses
  // the full size, here pixel 5.
  const float p = PixelLength(1);
  const float x = at.x, y = at.y, r = at.x + size.w - p, b = at.y + size.h - p;
  const float cx = at.x + size.w / 2, cy = at.y + size.h / 2;
  switch (shape) {
    case kShapeTriangleLeft:
      points[0] = {x, cy}, points[1] = {r, y}, points[2] = {r, b};
      return 3;
    case kShapeTriangleRight:
      points[0] = {x, y}, points[1] = {r, cy}, points[2] = {x, b};
      return 3;
    case kShapeTriangleUp:
      points[0] = {cx, y}, points[1] = {r, b}, points[2] = {x, b};
      return 3;
    case kShapeTriangleDown:
      points[0] = {x, y}, points[1] = {r, y}, points[2] = {cx, b};
      return 3;
    // Any other kind would also come out as a rhombus, so callers test IsPolygonShape first. This
    // case fills the fourth point, which the triangles leave unset.
    default:
      points[0] = {cx, y}, points[1] = {r, cy}, points[2] = {cx, b}, points[3] = {x, cy};
      return 4;
  }
}

void PaintBevelledShape(unsigned short shape, const XY& at, const WH& size, uint32_t edge, uint32_t fill,
                        unsigned flags) {
  switch (shape) {
    case kShapeRect:
      return PaintButtonRect(at, size, edge, fill, flags);
    case kShapeRound:
      return PaintButtonCircle(at, size, edge, fill, flags);
    case kShapeTriangleLeft:
      return PaintButtonTriLeft(at, size, edge, fill, flags);
    case kShapeTriangleRight:
      return PaintButtonTriRight(at, size, edge, fill, flags);
    case kShapeTriangleUp:
      return PaintButtonTriUp(at, size, edge, fill, flags);
    case kShapeTriangleDown:
      return PaintButtonTriDown(at, size, edge, fill, flags);
    case kShapeRhombus:
      return PaintButtonRombus(at, size, edge, fill, flags);
    default:
      return;
  }
}

// Index of the corner with the smallest x + y; a tie keeps the earlier one. From the result, + 2
// modulo 4 is the opposite corner, and + 1 and + 3 are the neighbours.
int QuadStartCorner(const XY points[4]) {
  int start = 0;
  for (int i = 1; i < 4; ++i)
    if (points[i].x + points[i].y < points[start].x + points[start].y) start = i;
  return start;
}

// Goes to device pixels, steps there and comes back, so the result lies on a whole pixel. The
// signed cast lets pixel 0 with a step of -1 become -1.
float QuadPixelStepX(float v, int step) { return GEO_SCALAR_X(int32_t(CurrentDrawGC().PixelX(v)) + step); }
float QuadPixelStepY(float v, int step) { return GEO_SCALAR_Y(int32_t(CurrentDrawGC().PixelY(v)) + step); }

int QuadSign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The point one device pixel further along (dx, dy).
XY QuadOutward(XY p, int dx, int dy) { return XY{QuadPixelStepX(p.x, dx), QuadPixelStepY(p.y, dy)}; }

// One polyline with b in the middle, so the two sides meet at that corner without a gap.
void QuadSideLine(XY a, XY b, XY c, uint32_t colour) {
  const XY points[3] = {a, b, c};
  DrawPolylineOnDevice(0, 0, points, 3, PixelLength(1), colour);
}

// A line parallel to from-to, `offset` across it.
void BarParallelLine(XY from, XY to, bool acrossY, float offset, uint32_t colour) {
  // The shift is purely in x or in y, not along the normal. A line at 45 degrees shifted by 2
  // pixels is therefore only about 1.4 pixels away.
  const float dx = acrossY ? 0 : offset;
  const float dy = acrossY ? offset : 0;
  DrawPixelLineOnDevice(from.x + dx, from.y + dy, to.x + dx, to.y + dy, colour);
}

// An exact diagonal counts as vertical, so its parallel lines are shifted in x.
bool BarMostlyHorizontal(XY from, XY to) { return std::fabs(to.y - from.y) < std::fabs(to.x - from.x); }

// Colours ordered across the bar, from the side of smaller x or y to the side of larger; `inner`
// says whether the two inner lines are drawn at all.
struct BarLines {
  uint32_t outerBefore, innerBefore, innerAfter, outerAfter;
  bool inner;
};

void PaintBar(XY from, XY to, uint32_t fill, float width, const BarLines& lines) {
  const float p = PixelLength(1);
  // Three pixels leave room for two outer lines and a one-pixel fill. A width of 5 pixels gives
  // half = 2: the fill is 3 pixels wide, the outer lines lie at -2 and 2 and the inner ones at -1
  // and 1. The fill comes first because the inner lines run over its borders.
  if (width < PixelLength(3)) width = PixelLength(3);
  const float half = (width - p) / 2;
  const bool acrossY = BarMostlyHorizontal(from, to);
  if (fill) DrawPenLineOnDevice(from.x, from.y, to.x, to.y, width - 2 * p, fill);
  BarParallelLine(from, to, acrossY, -half, lines.outerBefore);
  if (lines.inner) {
    BarParallelLine(from, to, acrossY, -half + p, lines.innerBefore);
    BarParallelLine(from, to, acrossY, half - p, lines.innerAfter);
  }
  BarParallelLine(from, to, acrossY, half, lines.outerAfter);
}

void DecoLine(XY from, XY to, float width, uint32_t colour, bool wave) {
  if (wave)
    DrawWaveLineOnDevice(from.x, from.y, to.x, to.y, width, colour);
  else
    DrawPenLineOnDevice(from.x, from.y, to.x, to.y, width, colour);
}

XY DecoMiddle(XY a, XY b) { return XY{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

void PaintShape(unsigned short shape, unsigned short style, const XY& at, const WH& size, uint32_t fill,
                uint32_t edge) {
  if (style == kBorderNone) return PaintShapeFill(shape, at, size, fill);
  const bool outlined = style == kBorderSimple || style == kBorderPlain;
  if (!edge) {
    // Without fill and edge there is nothing to derive a colour from, and the call paints nothing.
    if (!fill) return PaintShapeFill(shape, at, size, 0);
    // The edge contrasts with the fill. Pure green weighs 0.5 * 255 = 127.5 and gets a black edge;
    // pure red weighs 0.3 * 255 = 76.5 and gets a white one. Bevels take silver whatever the fill.
    if (outlined)
      edge = ColourBrightness(fill) >= 127 ? PaintBlack() : PaintWhite();
    else
      edge = PaintSilver();
  }
  if (outlined) return PaintShapeOutlined(shape, at, size, fill, edge);
  PaintBevelledShape(shape, at, size, edge, fill, style == kBorderExtrude ? 0u : unsigned(kPaintPressed));
}

void PaintShapeOutlined(unsigned short shape, const XY& at, const WH& size, uint32_t fill, uint32_t edge) {
  if (shape == kShapeRect) {
    // In each branch the fill goes down before the edge, which would otherwise be covered.
    if (fill) FillCurrentDeviceRect(at.x, at.y, size.w, size.h, fill);
    DrawDeviceRectFrame(at.x, at.y, size.w, size.h, edge);
  } else if (shape == kShapeRound) {
    if (fill) FillColorPieOnDevice(at.x, at.y, size.w, size.h, fill, 0, 360);
    DrawPenArcOnDevice(at.x, at.y, size.w, size.h, PixelLength(1), edge, 0, 360);
  } else if (IsPolygonShape(shape)) {
    XY points[4];
    const int n = ShapePolygon(shape, at, size, points);
    if (fill) FillPolygonOnDevice(0, 0, points, n, fill);
    DrawPolygonOutlineOnDevice(0, 0, points, n, PixelLength(1), edge);
  }
}

void PaintShapeFill(unsigned short shape, const XY& at, const WH& size, uint32_t colour) {
  if (!colour) return;
  if (shape == kShapeRect) {
    FillCurrentDeviceRect(at.x, at.y, size.w, size.h, colour);
  } else if (shape == kShapeRound) {
    FillColorPieOnDevice(at.x, at.y, size.w, size.h, colour, 0, 360);
  } else if (IsPolygonShape(shape)) {
    XY points[4];
    const int n = ShapePolygon(shape, at, size, points);
    FillPolygonOnDevice(0, 0, points, n, colour);
    if (shape == kShapeRhombus) DrawPolygonOutlineOnDevice(0, 0, points, n, PixelLength(1), colour);
  }
}

void PaintQuad(const XY points[4], uint32_t colour) {
  if (!colour) return;
  // Only the first side is tested, and by exact equality, so the corners must form a rectangle:
  // one side along an axis then settles the others.
  const bool alongAxes = points[0].x == points[1].x || points[0].y == points[1].y;
  if (alongAxes) {
    const int start = QuadStartCorner(points);
    // For (10,0), (10,5), (0,5), (0,0) the sums are 10, 15, 5 and 0, so start is 3 and the
    // opposite corner is index 1. The size is 10 by 5, positive whichever way the ring runs.
    const XY s = points[start];
    const XY e = points[(start + 2) % 4];
    FillCurrentDeviceRect(s.x, s.y, e.x - s.x, e.y - s.y, colour);
  } else {
    FillPolygonOnDevice(0, 0, points, 4, colour);
  }
}

void PaintShadedQuad(const XY points[4], uint32_t fill, unsigned flags) {
  if (fill) PaintQuad(points, fill);
  const int start = QuadStartCorner(points);
  const XY s0 = points[start];
  const XY s1 = points[(start + 1) % 4];
  const XY s2 = points[(start + 2) % 4];
  const XY s3 = points[(start + 3) % 4];
  const bool pressed = flags & kPaintPressed;
  // a and b are the inner and outer colours of the two sides meeting at s0, c and d those of the
  // sides meeting at s2. Pressing swaps light and dark between the two pairs.
  const uint32_t a = pressed ? PaintDimGrey() : PaintWhite();
  const uint32_t b = pressed ? PaintBlack() : PaintLightGrey();
  const uint32_t c = pressed ? PaintWhite() : PaintDimGrey();
  const uint32_t d = pressed ? PaintLightGrey() : PaintBlack();
  const XY o0 = QuadOutward(s0, -1, -1);
  const XY o2 = QuadOutward(s2, 1, 1);
  // The side corners move away from each other. With s1 at (10,0) and s3 at (0,5) the steps are
  // (1,-1) and (-1,1), so the outer ring clears the inner by a pixel for either direction of the
  // ring.
  const XY o1 = QuadOutward(s1, QuadSign(s1.x - s3.x), QuadSign(s1.y - s3.y));
  const XY o3 = QuadOutward(s3, QuadSign(s3.x - s1.x), QuadSign(s3.y - s1.y));
  QuadSideLine(s3, s0, s1, a);
  QuadSideLine(o3, o0, o1, b);
  QuadSideLine(s1, s2, s3, c);
  QuadSideLine(o1, o2, o3, d);
}

// Light colours on the side of smaller x or y and dark ones opposite make the bar look raised.
void PaintShadedLine(XY from, XY to, uint32_t fill, float width) {
  PaintBar(from, to, fill, width, {PaintWhite(), PaintLightGrey(), PaintDimGrey(), PaintBlack(), width > PixelLength(4)});
}

// The reversed colour order makes the bar look sunken. At 4 pixels, the least width with inner
// lines, half is 1.5 and they lie at -0.5 and 0.5.
void PaintEmbossLine(XY from, XY to, uint32_t fill, float width) {
  PaintBar(from, to, fill, width, {PaintBlack(), PaintDimGrey(), PaintLightGrey(), PaintWhite(), width >= PixelLength(4)});
}

void EraseShadedLine(XY from, XY to, uint32_t colour) {
  const bool acrossY = BarMostlyHorizontal(from, to);
  // Offsets -1, 0 and 1 are the three pixel rows of a bar of minimum width. The axis test must
  // stay the one PaintBar uses, or the lines would miss the bar.
  for (int offset = -1; offset <= 1; ++offset) BarParallelLine(from, to, acrossY, float(offset) * PixelLength(1), colour);
}

void PaintCheck(const XY& at, const WH& size, uint32_t colour) {
  const float p = PixelLength(1);
  const float middle = at.y + size.h / 2;
  // The mark has a fixed pixel size, starts from the left of the box and is centred by height
  // alone. In a box at 0 that is 12 pixels high, its points are (3,5), (5,7) and (9,3).
  const XY mark[3] = {{at.x + 3 * p, middle - p}, {at.x + 5 * p, middle + p}, {at.x + 9 * p, middle - 3 * p}};
  if (SamePaintColour(colour, PaintSilver())) {
    // The white copy, one pixel right and down, goes first so that the grey mark leaves only its
    // rim visible.
    DrawPolylineOnDevice(p, p, mark, 3, 2 * p, PaintWhite());
    DrawPolylineOnDevice(0, 0, mark, 3, 2 * p, PaintDimGrey());
  } else {
    DrawPolylineOnDevice(0, 0, mark, 3, 2 * p, PaintBlack());
  }
}

void PaintConcaveDot(const XY& at, uint32_t colour) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return;
  struct DotPixels {
    uint32_t colour;
    int offsets[7][2];
  };
  const DotPixels dots[4] = {
      {PaintDimGrey(), {{0, 2}, {0, 3}, {0, 4}, {1, 1}, {2, 0}, {3, 0}, {4, 0}}},
      {PaintBlack(), {{0, 1}, {1, 0}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}}},
      {colour, {{2, 3}, {2, 4}, {2, 5}, {3, 2}, {3, 3}, {4, 2}, {5, 2}}},
      {PaintWhite(), {{3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}}},
  };
  // Offsets are pixel counts turned into lengths. The 28 points stay within a square of six by six
  // pixels and leave its four corners untouched.
  for (const DotPixels& dot : dots)
    for (const auto& o : dot.offsets) device->DrawPoint(at.x + GEO_SCALAR_X(o[0]), at.y + GEO_SCALAR_Y(o[1]), dot.colour);
}

void DrawTextDeco(unsigned long decoration, const XY quad[4], float width, uint32_t colour) {
  const bool wave = decoration & kDecoWave;
  // A box excludes the other lines, even when their bits are set; the wave bit still applies to
  // its sides.
  if (decoration & kDecoBox) {
    DecoLine(quad[0], quad[1], width, colour, wave);
    DecoLine(quad[0], quad[3], width, colour, wave);
    DecoLine(quad[3], quad[2], width, colour, wave);
    DecoLine(quad[1], quad[2], width, colour, wave);
    return;
  }
  if (decoration & kDecoUnderline) DecoLine(quad[3], quad[2], width, colour, wave);
  if (decoration & kDecoOverline) DecoLine(quad[0], quad[1], width, colour, wave);
  // Joins the middles of the left and right sides, so the line follows a rotated text. Corners at
  // (0,0) and (0,4) give a start at (0,2).
  if (decoration & kDecoLineThrough)
    DecoLine(DecoMiddle(quad[3], quad[0]), DecoMiddle(quad[2], quad[1]), width, colour, wave);
}
