// The device's rectangles, polygons, arcs, circles and ellipses.
#include <algorithm>
#include <cmath>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_device_internal.h"

namespace {

// Degrees to radians as the engine has always converted them.
constexpr double kDegreeToRadian = 0.017452922222222222;

// The point at angle a (degrees, reduced below 360 when above it) on the
// circle of radius max(w, h) / 2 around the box's centre.
XY AnglePoint(float x, float y, float w, float h, int a) {
  // The end angle of a full circle arrives here as 0 + 23040 - 1 = 23039 and becomes 359. Negative
  // angles and 360 itself pass unchanged, which sine and cosine allow.
  if (a > 360) a %= 360;
  const float cx = x + w / 2;
  const float cy = y + h / 2;
  // For a box that is not square the point lies on this circle, not on the ellipse: w = 10 and h =
  // 4 give radius 5 around (x + 5, y + 2).
  const float r = std::max(w, h) / 2;
  // The sine is subtracted because y grows downwards, so angles run counterclockwise on the
  // screen: in the box 0, 0, 10, 10 the angle 90 gives (5, 0), the top.
  return XY{float(cx + r * std::cos(a * kDegreeToRadian)), float(cy - r * std::sin(a * kDegreeToRadian))};
}

// The corners are taken in the order given and are not sorted.
os::IRect Box(os::IPoint a, os::IPoint b) { return os::IRect{a.x, a.y, b.x, b.y}; }

}  // namespace

// Prepares a fill without an outline of its own. Callers hold a ForwardSuppressor around it, and
// the pen and brush stay selected after the shape is drawn.
void WinDrawDevice::ColorPenAndBrush(uint32_t colour) {
  SetPen(kPenNull, 1, colour);
  SetBrush(0, nullptr, colour);
}

// ---- Rectangles and polygons -------------------------------------------------

void WinDrawDevice::DrawRectFrame(float x, float y, float w, float h) {
  if (dc_) {
    // The far sides move in by one pixel so that the line itself lies inside w and h: a frame 10
    // pixels wide from 0 has its corners at 0 and 9. The first corner is repeated because a
    // polyline does not close itself.
    const float p = draw_internal::OnePixelLength();
    const os::IPoint corners[5] = {PipelinePixel(XY{x, y}), PipelinePixel(XY{x + w - p, y}),
                                   PipelinePixel(XY{x + w - p, y + h - p}), PipelinePixel(XY{x, y + h - p}),
                                   PipelinePixel(XY{x, y})};
    dc_->Polyline(corners, 5);
  }
  // This stands outside the test of dc_, so the next device gets the call even when this one has
  // no context to draw on.
  Forward([&](auto& next) { next.DrawRectFrame(x, y, w, h); });
}

void WinDrawDevice::DrawRectFrame(float x, float y, float w, float h, uint32_t colour, float penWidth) {
  if (dc_) {
    // The inner calls would otherwise be forwarded too, and the next device would draw the frame
    // twice. The suppressor ends with this block, before the complete call is forwarded below.
    ForwardSuppressor quiet(*this);
    SetPen(0, PenWidthPixels(penWidth), colour);
    DrawRectFrame(x, y, w, h);
  }
  Forward([&](auto& next) { next.DrawRectFrame(x, y, w, h, colour, penWidth); });
}

void WinDrawDevice::XorDrawRectFrame(float x, float y, float w, float h, uint32_t colour, int width) {
  // There is no Forward here because the longer overload does it. A second one would draw the
  // frame twice in XOR mode, and the two would cancel out.
  XorDrawRectFrame(x, y, w, h, colour, 0, width);
}

void WinDrawDevice::XorDrawRectFrame(float x, float y, float w, float h, uint32_t colour, int style, int width) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(style, width, colour);
    // The mode must be set before the frame is drawn. Afterwards it goes to kPaintCopy, whatever
    // mode was in force before the call.
    SetPaintMode(kPaintXor);
    DrawRectFrame(x, y, w, h);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorDrawRectFrame(x, y, w, h, colour, style, width); });
}

void WinDrawDevice::FillRect(float x, float y, float w, float h) {
  if (dc_) {
    // A matrix can turn the rectangle, so all its corners are transformed and filled as a polygon.
    // Without one the sides stay parallel to the axes and a plain rectangle will do.
    if (GetTransformMatrix() && TransformEnabled()) {
      const float p = draw_internal::OnePixelLength();
      const os::IPoint corners[5] = {PipelinePixel(XY{x, y}), PipelinePixel(XY{x + w - p, y}),
                                     PipelinePixel(XY{x + w - p, y + h - p}), PipelinePixel(XY{x, y + h - p}),
                                     PipelinePixel(XY{x, y})};
      dc_->Polygon(corners, 5);
    } else {
      // Only the top-left corner is bent by the space modifiers; the size
      // stays.
      const XY origin = TransformPoint(XY{x, y});
      // The far edges are converted as whole positions, not as start plus converted size, so that
      // adjoining rectangles meet. A start at 0.6 and a width of 1.6 pixels end at int(2.2) = 2,
      // where the neighbour starts; converting them apart would give 0 + 1 = 1 and leave a gap.
      const DrawGC& gc = CurrentDrawGC();
      dc_->Rectangle(os::IRect{int(gc.PixelX(origin.x)), int(gc.PixelY(origin.y)), int(gc.PixelX(origin.x + w)),
                               int(gc.PixelY(origin.y + h))});
    }
  }
  Forward([&](auto& next) { next.FillRect(x, y, w, h); });
}

void WinDrawDevice::FillRect(float x, float y, float w, float h, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    ColorPenAndBrush(colour);
    // The overload without a colour is used because it fills with the pen and brush just selected.
    FillRect(x, y, w, h);
  }
  Forward([&](auto& next) { next.FillRect(x, y, w, h, colour); });
}

void WinDrawDevice::XorFillRect(float x, float y, float w, float h, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    ColorPenAndBrush(colour);
    SetPaintMode(kPaintXor);
    FillRect(x, y, w, h);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorFillRect(x, y, w, h, colour); });
}

void WinDrawDevice::EraseRect(float x, float y, float w, float h) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    // The colour is this device's own background. The call is forwarded as an erase without a
    // colour, so the next device's EraseRect settles its own.
    FillRect(x, y, w, h, backgroundColor_);
  }
  Forward([&](auto& next) { next.EraseRect(x, y, w, h); });
}

void WinDrawDevice::MergeEraseRect(float x, float y, float w, float h) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetBrush(0, nullptr, backgroundColor_);
    SetPaintMode(kPaintMerge);
    // This has to be the overload without a colour: the other one would select its own pen and
    // brush in place of the brush set above.
    FillRect(x, y, w, h);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.MergeEraseRect(x, y, w, h); });
}

void WinDrawDevice::DrawPolygonFrame(float x, float y, const XY* points, int n) {
  if (dc_ && points && n > 0) {
    // Null points or a count of zero or less draw nothing here, though the call is still forwarded
    // as it came. The number of points drawn is that of the returned list, which need not be n.
    const auto& pixels = PipelinePixels(x, y, points, n, true);
    dc_->Polyline(pixels.data(), pixels.size());
  }
  Forward([&](auto& next) { next.DrawPolygonFrame(x, y, points, n); });
}

void WinDrawDevice::DrawPolygonFrame(float x, float y, const XY* points, int n, float penWidth, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(0, PenWidthPixels(penWidth), colour);
    DrawPolygonFrame(x, y, points, n);
  }
  Forward([&](auto& next) { next.DrawPolygonFrame(x, y, points, n, penWidth, colour); });
}

void WinDrawDevice::FillPolygon(float x, float y, const XY* points, int n) {
  if (dc_ && points && n > 0) {
    // The last argument is false here and true for the frame; otherwise outline and fill take
    // their pixels the same way.
    const auto& pixels = PipelinePixels(x, y, points, n, false);
    dc_->Polygon(pixels.data(), pixels.size());
  }
  Forward([&](auto& next) { next.FillPolygon(x, y, points, n); });
}

void WinDrawDevice::FillPolygon(float x, float y, const XY* points, int n, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    ColorPenAndBrush(colour);
    FillPolygon(x, y, points, n);
  }
  Forward([&](auto& next) { next.FillPolygon(x, y, points, n, colour); });
}

// ---- Arcs, circles and ellipses ----------------------------------------------

os::IRect WinDrawDevice::ArcBox(float x, float y, float w, float h) {
  // Outline and pie share this box, so they cover the same pixels. Just two corners are
  // transformed, which means the box stays parallel to the axes even when the matrix turns.
  const float p = draw_internal::OnePixelLength();
  return Box(PipelinePixel(XY{x, y}), PipelinePixel(XY{x + w - p, y + h - p}));
}

void WinDrawDevice::DrawArc(float x, float y, float w, float h, int start, int sweep) {
  if (dc_) {
    const os::IRect box = ArcBox(x, y, w, h);
    // The last degree is start + sweep - 1: a sweep of 90 from 0 ends at 89, and one of 360 ends
    // at 359, which keeps the two end points of a full turn apart.
    dc_->Arc(box, PipelinePixel(AnglePoint(x, y, w, h, start)),
             PipelinePixel(AnglePoint(x, y, w, h, start + sweep - 1)));
  }
  Forward([&](auto& next) { next.DrawArc(x, y, w, h, start, sweep); });
}

void WinDrawDevice::DrawArc(float x, float y, float w, float h, float penWidth, uint32_t colour, int start, int sweep) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(0, PenWidthPixels(penWidth), colour);
    DrawArc(x, y, w, h, start, sweep);
  }
  Forward([&](auto& next) { next.DrawArc(x, y, w, h, penWidth, colour, start, sweep); });
}

void WinDrawDevice::FillPie(float x, float y, float w, float h, int start, int sweep) {
  if (dc_) {
    const os::IRect box = ArcBox(x, y, w, h);
    // As a pie, a full turn would end one degree short and have an edge running to the centre, so
    // it is drawn as an ellipse and start has no effect. The test is for exactly 360; other sweeps
    // go to Pie.
    if (sweep == 360) {
      dc_->Ellipse(box);
    } else {
      dc_->Pie(box, PipelinePixel(AnglePoint(x, y, w, h, start)),
               PipelinePixel(AnglePoint(x, y, w, h, start + sweep - 1)));
    }
  }
  Forward([&](auto& next) { next.FillPie(x, y, w, h, start, sweep); });
}

void WinDrawDevice::FillPie(float x, float y, float w, float h, uint32_t colour, int start, int sweep) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    ColorPenAndBrush(colour);
    FillPie(x, y, w, h, start, sweep);
  }
  Forward([&](auto& next) { next.FillPie(x, y, w, h, colour, start, sweep); });
}

void WinDrawDevice::XorDrawArc(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int start,
                               int sweep) {
  XorDrawArc(x1, y1, x2, y2, pixelWidth, colour, start, sweep, 0);
}

void WinDrawDevice::XorDrawArc(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int start,
                               int sweep, int style) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    // The width is already in pixels, so it is cut to an int (2.9 gives 2) and does not go through
    // PenWidthPixels.
    SetPen(style, int(pixelWidth), colour);
    SetPaintMode(kPaintXor);
    // The two corners may come in any order: (8, 6) and (2, 1) give the box at (2, 1) with width 6
    // and height 5.
    DrawArc(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1), start, sweep);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorDrawArc(x1, y1, x2, y2, pixelWidth, colour, start, sweep, style); });
}

// The half circle over the segment as its diameter.
void WinDrawDevice::DrawSemicircle(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    const float cx = (x1 + x2) / 2;
    const float cy = (y1 + y2) / 2;
    const float r = std::hypot(x2 - x1, y2 - y1) / 2;
    // Equal end points leave no diameter, and the division by r below would fail, so a single
    // point is drawn.
    if (r <= 0) {
      DrawPoint(cx, cy, colour);
    } else {
      // q is the cosine of the first end point's angle. Rounding can push it just past 1 or -1,
      // where acos gives NaN, hence the fixed angles at both ends.
      const float q = (x1 - cx) / r;
      const double angle = q >= 1 ? 0.0 : q <= -1 ? 3.1415926 : std::acos(q);
      int t = int(angle * 57.29577866666166 + 0.5);
      // acos covers just 0 to 180 degrees, so a first point below the centre takes the mirrored
      // angle. From (6, 8) to (0, 0) the centre is (3, 4) and r is 5; q = 0.6 gives 53, which
      // becomes 307. The arc then ends at 307 - 180 - 1 = 126, close to (0, 0).
      if (y1 > y2) t = 360 - t;
      DrawArc(cx - r, cy - r, 2 * r, 2 * r, penWidth, colour, t, -180);
    }
  }
  Forward([&](auto& next) { next.DrawSemicircle(x1, y1, x2, y2, penWidth, colour); });
}

void WinDrawDevice::DrawCircle(float x, float y, float r) {
  if (dc_) {
    // x and y are the top-left corner of the circle's box, not its centre. With a radius of 5
    // pixels the box runs from p.x to p.x + 9. Equal start and end points stand for the whole
    // outline.
    const os::IPoint p = PipelinePixel(XY{x, y});
    const DrawGC& gc = CurrentDrawGC();
    const os::IRect box{p.x, p.y, p.x + int(gc.PixelX(2 * r)) - 1, p.y + int(gc.PixelY(2 * r)) - 1};
    dc_->Arc(box, p, p);
  }
  Forward([&](auto& next) { next.DrawCircle(x, y, r); });
}

void WinDrawDevice::DrawCircle(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    // Here the two points are the ends of a diameter, unlike the overloads that take a corner and
    // a radius.
    const float cx = (x1 + x2) / 2;
    const float cy = (y1 + y2) / 2;
    const float r = std::hypot(x2 - x1, y2 - y1) / 2;
    if (r <= 0) {
      DrawPoint(cx, cy, colour);
    } else {
      // 23040 is 0 modulo 360: the arc runs from 0 to 359 degrees.
      DrawArc(cx - r, cy - r, 2 * r, 2 * r, penWidth, colour, 0, 23040);
    }
  }
  Forward([&](auto& next) { next.DrawCircle(x1, y1, x2, y2, penWidth, colour); });
}

void WinDrawDevice::DrawCircle(float x, float y, float r, float penWidth, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(0, PenWidthPixels(penWidth), colour);
    DrawCircle(x, y, r);
  }
  Forward([&](auto& next) { next.DrawCircle(x, y, r, penWidth, colour); });
}

void WinDrawDevice::XorDrawCircle(float x, float y, float r, uint32_t colour, int width) {
  // Style 0 is filled in, and the longer overload does both the drawing and the forwarding.
  XorDrawCircle(x, y, r, colour, 0, width);
}

void WinDrawDevice::XorDrawCircle(float x, float y, float r, uint32_t colour, int style, int width) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    LockDC();
    SetPen(style, width, colour);
    SetPaintMode(kPaintXor);
    DrawCircle(x, y, r);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorDrawCircle(x, y, r, colour, style, width); });
}

void WinDrawDevice::FillCircle(float x, float y, float r) {
  if (dc_) {
    const os::IPoint p = PipelinePixel(XY{x, y});
    const DrawGC& gc = CurrentDrawGC();
    // The box is worked out as in DrawCircle, so fill and outline match. A chord whose two ends
    // coincide takes in the whole circle.
    const os::IRect box{p.x, p.y, p.x + int(gc.PixelX(2 * r)) - 1, p.y + int(gc.PixelY(2 * r)) - 1};
    dc_->Chord(box, p, p);
  }
  Forward([&](auto& next) { next.FillCircle(x, y, r); });
}

void WinDrawDevice::FillCircle(float x, float y, float r, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    ColorPenAndBrush(colour);
    FillCircle(x, y, r);
  }
  Forward([&](auto& next) { next.FillCircle(x, y, r, colour); });
}

void WinDrawDevice::DrawEllipse(float x1, float y1, float x2, float y2) {
  if (dc_) {
    const os::IPoint a = PipelinePixel(XY{x1, y1});
    const os::IPoint b = PipelinePixel(XY{x2, y2});
    // The arc starts and ends at the middle of the right side, which gives the full ellipse. The
    // corners are used as they come, without the pixel that ArcBox takes off the far one.
    const os::IPoint start{b.x, (a.y + b.y) / 2};
    dc_->Arc(os::IRect{a.x, a.y, b.x, b.y}, start, start);
  }
  Forward([&](auto& next) { next.DrawEllipse(x1, y1, x2, y2); });
}

void WinDrawDevice::DrawEllipse(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(0, PenWidthPixels(penWidth), colour);
    DrawEllipse(x1, y1, x2, y2);
  }
  Forward([&](auto& next) { next.DrawEllipse(x1, y1, x2, y2, penWidth, colour); });
}

void WinDrawDevice::XorDrawEllipse(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour) {
  XorDrawEllipse(x1, y1, x2, y2, pixelWidth, colour, 0);
}

void WinDrawDevice::XorDrawEllipse(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour,
                                   int style) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    // As with the XOR arc, the width is in pixels and its fraction is dropped.
    SetPen(style, int(pixelWidth), colour);
    SetPaintMode(kPaintXor);
    DrawEllipse(x1, y1, x2, y2);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorDrawEllipse(x1, y1, x2, y2, pixelWidth, colour, style); });
}
