/*
 * Builds the corners and edges of ridge frames and the tabs of tab bars from one-pixel lines and
 * filled rectangles, with offsets counted in PixelLength(1) steps from the piece's top left. The
 * edge functions all go through DrawRidgeArm and the tag functions through PaintTag; the corners
 * are spelled out point by point, as lit and dark lines meet differently in each. Later strokes
 * cover earlier ones, so the order of the calls decides the colour where lines meet.
 */
#include "engine/ui/controls/paint/frame_pieces.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// A one-pixel polyline through points relative to `at`.
void PieceLine(XY at, std::initializer_list<XY> points, uint32_t colour) {
  // Room for six points; further ones are dropped silently. The longest list here has five, so a
  // longer shape needs the array and the limit raised together.
  XY line[6];
  int n = 0;
  for (const XY& p : points)
    if (n < 6) line[n++] = p;
  DrawPolylineOnDevice(at.x, at.y, line, n, PixelLength(1), colour);
}

void PieceRect(XY at, float x, float y, float w, float h, uint32_t fill) {
  FillCurrentDeviceRect(at.x + x, at.y + y, w, h, fill);
}

// The corner's arms fill: a line through the middle row at 4 pixels, the
// two arm bodies above that, nothing at 3.
enum class CornerFill { kNone, kLine, kBodies };

// A fill of 0 leaves the body unpainted. The line case is an exact float comparison: it holds for
// a thickness taken from PixelLength(4) itself, while one a rounding step larger gets the bodies.
CornerFill CornerFillFor(float d, uint32_t fill) {
  if (!fill || d < PixelLength(4)) return CornerFill::kNone;
  return d == PixelLength(4) ? CornerFill::kLine : CornerFill::kBodies;
}

// Three pixels just hold the white, dark grey and black lines side by side.
float CornerThickness(float thickness) { return std::max(thickness, PixelLength(3)); }

// ---- Edges -------------------------------------------------------------------

// An arm along x (horizontal) or along y, in the top edge's terms: `along`
// runs the arm's length, `across` its thickness.
struct RidgeArm {
  XY at;
  bool vertical;
  // Swapping the coordinates lets one set of numbers serve both directions: along 5, across 2 is
  // (5, 2) from `at` in a horizontal arm and (2, 5) in a vertical one.
  XY Point(float along, float across) const {
    return vertical ? XY{at.x + across, at.y + along} : XY{at.x + along, at.y + across};
  }
  void Line(float from, float to, float across, uint32_t colour) const {
    const XY a = Point(from, across);
    const XY b = Point(to, across);
    DrawPixelLineOnDevice(a.x, a.y, b.x, b.y, colour);
  }
  void Body(float from, float length, float across, float thickness, uint32_t fill) const {
    const XY a = Point(from, across);
    if (vertical)
      FillCurrentDeviceRect(a.x, a.y, thickness, length, fill);
    else
      FillCurrentDeviceRect(a.x, a.y, length, thickness, fill);
  }
};

// The white side of the top and left arms faces out of the frame, that of
// the bottom and right arms into it. At a joined end the lines on the
// inner side stop where the corner's inner lines begin; the lines on the
// outer side run on into the corner's.
void DrawRidgeArm(const RidgeArm& arm, float length, float thickness, uint32_t fill, bool startJoined, bool endJoined,
             bool outsideLit) {
  const float p = PixelLength(1);
  const float t = std::max(thickness, PixelLength(3));
  if (length < PixelLength(3)) return;
  const float end = length - p;
  arm.Line(0, end, 0, PaintWhite());
  // For a top arm 20 pixels long and 6 thick, joined at both ends, the grey line runs from 4 to 15
  // and the black one from 5 to 14. The top corners turn their inner lines at the same distances,
  // so the two must change together.
  arm.Line(startJoined && outsideLit ? t - 2 * p : 0, endJoined && outsideLit ? length - t + p : end, t - 2 * p,
           PaintDimGrey());
  arm.Line(startJoined && outsideLit ? t - p : 0, endJoined && outsideLit ? length - t : end, t - p, PaintBlack());
  if (!fill || t < PixelLength(4)) return;
  if (t == PixelLength(4)) {
    arm.Line(startJoined ? p : 0, endJoined ? length - 2 * p : end, p, fill);
    return;
  }
  // A joined end gives up one pixel to the corner's outer line. In the same example the body
  // starts at along 1, across 1 and is 18 long and 3 thick, between the white and grey lines.
  const float from = startJoined ? p : 0;
  const float shorter = (startJoined ? p : 0) + (endJoined ? p : 0);
  arm.Body(from, length - shorter, p, t - 3 * p, fill);
}

// ---- Tags --------------------------------------------------------------------

// The tab in the top tag's terms: u along the closed side, v from the
// closed side towards the open one.
struct TagFrame {
  XY at;
  float depth;  // b: the open side's v
  bool turned;  // u runs down, v across (left and right tags)
  bool flipped;  // v runs from the far side (bottom and right tags)
  // Mirroring acts on v before the turn, so the two flags combine freely. With depth 19, v = 0
  // lands on 19 in a flipped tag, which puts the closed side at the bottom or right.
  XY Point(float u, float v) const {
    const float d = flipped ? depth - v : v;
    return turned ? XY{at.x + d, at.y + u} : XY{at.x + u, at.y + d};
  }
  void Line(float u1, float v1, float u2, float v2, uint32_t colour) const {
    const XY a = Point(u1, v1);
    const XY b = Point(u2, v2);
    DrawPixelLineOnDevice(a.x, a.y, b.x, b.y, colour);
  }
  void Dot(float u, float v, uint32_t colour) const {
    const XY a = Point(u, v);
    if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawPoint(a.x, a.y, colour);
  }
  // In a flipped tag a larger v lies nearer `at`, so b can be above or left of a; the minimum and
  // absolute values keep the rectangle's size from turning negative.
  void Fill(float u, float v, float du, float dv, uint32_t colour) const {
    const XY a = Point(u, v);
    const XY b = Point(u + du, v + dv);
    FillCurrentDeviceRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), colour);
  }
};

void PaintTag(const TagFrame& tag, float length, uint32_t face, unsigned flags) {
  const float p = PixelLength(1);
  const float r = length - p;
  const float b = tag.depth;
  const bool disabled = flags & kPaintDisabled;
  const uint32_t white = PaintWhite();
  const uint32_t lightGrey = PaintLightGrey();
  // A line in the face's own colour would vanish, so a clashing colour is swapped for its
  // neighbour: a white face gets light grey as its brightest line, a black one dark grey as its
  // outermost.
  const uint32_t light = SamePaintColour(face, white) ? lightGrey : white;
  const uint32_t dark = disabled ? PaintGrey(168) : PaintDimGrey();
  const uint32_t darkest = disabled ? PaintGrey(148) : PaintBlack();
  const uint32_t soft = SamePaintColour(face, lightGrey) ? white : lightGrey;
  const uint32_t inner = SamePaintColour(face, dark) ? darkest : dark;
  const uint32_t outer = SamePaintColour(face, darkest) ? dark : darkest;
  // The closed side faces up or left in the top and left tags, down or
  // right in the bottom and right tags.
  const bool closedLit = !tag.flipped;
  // The face goes first because it reaches under later strokes, such as the column at r - p. In a
  // top tag of 50 by 20 pixels it covers 47 by 18 from (2, 2).
  if (face) tag.Fill(2 * p, 2 * p, r - 2 * p, b - p, face);
  tag.Line(p, b - p, p, 2 * p, soft);
  tag.Line(3 * p, p, r - p, p, closedLit ? soft : inner);
  tag.Line(0, b, 0, 3 * p, soft);
  tag.Dot(0, b, soft);
  tag.Dot(2 * p, 2 * p, soft);
  tag.Dot(r - 2 * p, 2 * p, closedLit ? soft : inner);
  // The closed side stops short of both ends; the dots at (2, 1) and (1, 2) step down to the side
  // line that starts at 3, which bevels the corner.
  tag.Line(3 * p, 0, r - 3 * p, 0, closedLit ? light : outer);
  tag.Dot(2 * p, p, closedLit ? light : outer);
  tag.Dot(p, 2 * p, closedLit ? light : outer);
  // This side is dark in all four tags: flipping does not touch u, so it is the right side of a
  // top or bottom tag and the lower side of a left or right one.
  tag.Line(r - p, 2 * p, r - p, b, inner);
  tag.Dot(r, b, inner);
  tag.Line(r, 4 * p, r, b, outer);
}

}  // namespace

void DrawTopLeftCorner(XY at, WH size, float thickness, uint32_t fill) {
  const float p = PixelLength(1), w = size.w, h = size.h, d = CornerThickness(thickness);
  if (w < PixelLength(3)) return;
  // At 20 by 20 pixels with d = 6 this runs (0, 19), (5, 19), (5, 5), (19, 5), (19, 0), closing
  // both arm ends and turning the inner elbow in one stroke.
  PieceLine(at, {{0, h - p}, {d - p, h - p}, {d - p, d - p}, {w - p, d - p}, {w - p, 0}}, PaintBlack());
  PieceLine(at, {{p, h - 2 * p}, {d - 2 * p, h - 2 * p}, {d - 2 * p, d - 2 * p}, {w - 2 * p, d - 2 * p}, {w - 2 * p, p}},
            PaintDimGrey());
  PieceLine(at, {{0, h - 2 * p}, {0, 0}, {w - 2 * p, 0}}, PaintWhite());
  switch (CornerFillFor(d, fill)) {
    case CornerFill::kLine:
      PieceLine(at, {{p, h - 2 * p}, {p, p}, {w - 2 * p, p}}, fill);
      break;
    case CornerFill::kBodies:
      PieceRect(at, p, p, d - 3 * p, h - 2 * p, fill);
      PieceRect(at, p, p, w - 2 * p, d - 3 * p, fill);
      break;
    case CornerFill::kNone:
      break;
  }
}

void DrawTopRightCorner(XY at, WH size, float thickness, uint32_t fill) {
  const float p = PixelLength(1), w = size.w, h = size.h, d = CornerThickness(thickness);
  if (w < PixelLength(3)) return;
  PieceLine(at, {{0, d - 2 * p}, {0, 0}, {w - p, 0}}, PaintWhite());
  // The right arm's inner side faces left and is lit, so the elbow has two colours. The black line
  // below is drawn later and takes the shared point, (14, 5) at 20 by 20 with d = 6.
  PieceLine(at, {{w - d, d - p}, {w - d, h - p}}, PaintWhite());
  PieceLine(at, {{0, d - p}, {w - d, d - p}}, PaintBlack());
  PieceLine(at, {{p, d - 2 * p}, {w - d + p, d - 2 * p}}, PaintDimGrey());
  PieceLine(at, {{w - p, 0}, {w - p, h - p}, {w - d, h - p}}, PaintBlack());
  PieceLine(at, {{w - 2 * p, p}, {w - 2 * p, h - 2 * p}, {w - d + p, h - 2 * p}}, PaintDimGrey());
  switch (CornerFillFor(d, fill)) {
    case CornerFill::kLine:
      PieceLine(at, {{p, p}, {w - 3 * p, p}, {w - 3 * p, h - 2 * p}}, fill);
      break;
    case CornerFill::kBodies:
      PieceRect(at, p, p, w - 3 * p, d - 3 * p, fill);
      PieceRect(at, w - d + p, p, d - 3 * p, h - 3 * p, fill);
      break;
    case CornerFill::kNone:
      break;
  }
}

void DrawBottomLeftCorner(XY at, WH size, float thickness, uint32_t fill) {
  const float p = PixelLength(1), w = size.w, h = size.h, d = CornerThickness(thickness);
  if (w < PixelLength(3)) return;
  PieceLine(at, {{0, h - 2 * p}, {0, 0}, {d - 2 * p, 0}}, PaintWhite());
  // The bottom arm's upper side is lit, the left arm's inner side dark. With h = 20 and d = 6 they
  // meet at (5, 14), where the later black line wins.
  PieceLine(at, {{d - p, h - d}, {w - 2 * p, h - d}}, PaintWhite());
  PieceLine(at, {{d - p, 0}, {d - p, h - d}}, PaintBlack());
  PieceLine(at, {{d - 2 * p, p}, {d - 2 * p, h - 2 * p}}, PaintDimGrey());
  PieceLine(at, {{0, h - p}, {w - p, h - p}, {w - p, h - d}}, PaintBlack());
  PieceLine(at, {{p, h - 2 * p}, {w - 2 * p, h - 2 * p}, {w - 2 * p, h - d + p}}, PaintDimGrey());
  switch (CornerFillFor(d, fill)) {
    case CornerFill::kLine:
      PieceLine(at, {{p, p}, {p, h - 3 * p}, {w - 2 * p, h - 3 * p}}, fill);
      break;
    case CornerFill::kBodies:
      PieceRect(at, p, p, d - 3 * p, h - 3 * p, fill);
      PieceRect(at, p, h - d + p, w - 3 * p, d - 3 * p, fill);
      break;
    case CornerFill::kNone:
      break;
  }
}

void DrawBottomRightCorner(XY at, WH size, float thickness, uint32_t fill) {
  const float p = PixelLength(1), w = size.w, h = size.h, d = CornerThickness(thickness);
  if (w < PixelLength(3)) return;
  // Both inner sides face up or left here, so a single white stroke covers the elbow and the two
  // arm ends.
  PieceLine(at, {{0, h - 2 * p}, {0, h - d}, {w - d, h - d}, {w - d, 0}, {w - 2 * p, 0}}, PaintWhite());
  PieceLine(at, {{p, h - 2 * p}, {w - 2 * p, h - 2 * p}, {w - 2 * p, p}}, PaintDimGrey());
  PieceLine(at, {{0, h - p}, {w - p, h - p}, {w - p, 0}}, PaintBlack());
  switch (CornerFillFor(d, fill)) {
    case CornerFill::kLine:
      PieceLine(at, {{p, h - 3 * p}, {w - 3 * p, h - 3 * p}, {w - 3 * p, p}}, fill);
      break;
    case CornerFill::kBodies:
      // The two bodies overlap in the elbow, so no gap is left where the arms meet.
      PieceRect(at, p, h - d + p, w - 3 * p, d - 3 * p, fill);
      PieceRect(at, w - d + p, p, d - 3 * p, h - 3 * p, fill);
      break;
    case CornerFill::kNone:
      break;
  }
}

// The width is the arm's length and the height its thickness; the left and right edges pass them
// the other way round. Any nonzero joined value counts as joined.
void DrawTopEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined) {
  DrawRidgeArm(RidgeArm{at, false}, size.w, size.h, fill, startJoined, endJoined, true);
}

void DrawBottomEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined) {
  DrawRidgeArm(RidgeArm{at, false}, size.w, size.h, fill, startJoined, endJoined, false);
}

void DrawLeftEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined) {
  DrawRidgeArm(RidgeArm{at, true}, size.h, size.w, fill, startJoined, endJoined, true);
}

void DrawRightEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined) {
  DrawRidgeArm(RidgeArm{at, true}, size.h, size.w, fill, startJoined, endJoined, false);
}

// The depth is the offset of the last pixel row, not the height: a tag 20 pixels high has its open
// side at 19.
void PaintTopTag(const XY& at, const WH& size, uint32_t, uint32_t face, unsigned flags) {
  PaintTag(TagFrame{at, size.h - PixelLength(1), false, false}, size.w, face, flags);
}

void PaintBottomTag(const XY& at, const WH& size, uint32_t, uint32_t face, unsigned flags) {
  PaintTag(TagFrame{at, size.h - PixelLength(1), false, true}, size.w, face, flags);
}

void PaintLeftTag(const XY& at, const WH& size, uint32_t, uint32_t face, unsigned flags) {
  PaintTag(TagFrame{at, size.w - PixelLength(1), true, false}, size.h, face, flags);
}

void PaintRightTag(const XY& at, const WH& size, uint32_t, uint32_t face, unsigned flags) {
  PaintTag(TagFrame{at, size.w - PixelLength(1), true, true}, size.h, face, flags);
}
