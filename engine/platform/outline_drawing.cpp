// Outline drawing on the current device: the feedback lines of a drag, the
// path road, the segment-by-segment pen and the general case with its
// OpenGL pens and blended fills.
#include "engine/platform/outline_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/os/canvas.h"
#include "engine/os/display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/pen_shading.h"
#include "engine/platform/draw/thick_stroke.h"
#include "engine/platform/draw/v3d_outline_pens.h"
#include "engine/platform/draw/win_draw_device_internal.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_group.h"

namespace {

// A general-road pen strictly wider than this many device pixels is drawn as a polygon between its
// side points; at exactly five it is still an OpenGL line.
constexpr float kThickPenPixels = 5.0f;
// Hatch lines of blended fills lie this many logical units apart.
constexpr float kHatchSpacing = 0.05f;

bool IsOpaque(RGBA c) { return c.alpha == 255; }
uint32_t ColorWordOf(RGBA c) { return AllocColor(c.red, c.green, c.blue); }

// The drawn part of a stream: the stream itself when it is whole, else a
// copy of the points from ⌊start·n⌋ to ⌊end·n⌋; none when that is empty.
struct DrawnPoints {
  // Points either into the caller's stream or into `copy`, and null means there is nothing to
  // draw. In the first case the caller's stream has to outlive this object.
  const GeoStream* points = nullptr;
  OwnedGeoStream copy;
};

// The fractions count points, not length along the curve, and the end index is exclusive. With 10
// points, 0.25 to 0.75 gives indices 2 and 7, so points 2 to 6 are drawn. A start at or past the
// end gives an empty result, which the callers skip.
DrawnPoints CutDrawnPoints(const GeoStream* points, int dimension, float start, float end) {
  const int n = PointCount(points, dimension);
  const auto index = [n](float f) { return f <= 0 ? 0 : f >= 1 ? n : int(f * float(n)); };
  const int first = index(start);
  const int last = index(end);
  if (first >= last) return {};
  if (first == 0 && last == n) return {points, nullptr};
  OwnedGeoStream copy(NewGeoStream((last - first) * dimension));
  // A failed allocation looks the same as an empty part: nothing is drawn.
  if (!copy) return {};
  std::copy(points->Elements() + first * dimension, points->Elements() + last * dimension, copy->Elements());
  DrawnPoints out;
  // The address has to be read before the move, which leaves the local `copy` empty.
  out.points = copy.get();
  out.copy = std::move(copy);
  return out;
}

XY PointAt(const GeoStream* points, int dimension, int i) {
  return XY{(*points)[i * dimension], (*points)[i * dimension + 1]};
}

// A logical point of the outline (at (x, y), scaled) in device pixels,
// through the device's transform and space modifiers, unrounded.
XY DevicePixel(const DrawDeviceInterface& device, XY origin, WH scale, XY p) {
  // The outline's own scale and origin come first, then the device transform, then the pixel
  // pitch. With origin 1, scale 2 and p.x 3 the logical x is 7; under an identity transform, a
  // pitch of 100 and a display scale of 1.5, that is pixel 1050.
  const XY logical = device.TransformPoint(XY{origin.x + scale.w * p.x, origin.y + scale.h * p.y});
  const DrawGC& gc = CurrentDrawGC();
  return XY{logical.x * gc.logicalPitchX * gc.displayScaleX, logical.y * gc.logicalPitchY * gc.displayScaleY};
}

// The points of the stream in device pixels, in place of what `out` held.
void DevicePixels(const DrawDeviceInterface& device, XY origin, WH scale, const GeoStream* points, int dimension,
                  std::vector<XY>& out) {
  out.resize(size_t(PointCount(points, dimension)));
  for (size_t i = 0; i < out.size(); ++i) out[i] = DevicePixel(device, origin, scale, PointAt(points, dimension, int(i)));
}

// Working storage of the pens, kept from one drawing to the next: outlines
// are drawn again on every frame. What a very large outline grew is given
// back when its drawing ends.
struct PenScratch {
  std::vector<XY> left;
  std::vector<XY> right;
  std::vector<float> widths;
  StrokePieces pieces;
};

// Lends the thread's one PenScratch to a pen. Two uses alive at once on a thread would share the
// same vectors, so a pen must not start another while it holds one; DrawOutlineInAlpha recurses
// into its children before it takes its own.
class ScratchUse {
 public:
  ScratchUse() : scratch_(Storage()) {}
  ~ScratchUse() {
    constexpr size_t kKept = size_t(1) << 16;
    if (scratch_.left.capacity() > kKept) scratch_.left = {};
    if (scratch_.right.capacity() > kKept) scratch_.right = {};
    if (scratch_.widths.capacity() > kKept) scratch_.widths = {};
    if (scratch_.pieces.vertices.capacity() > kKept) scratch_.pieces = {};
  }
  ScratchUse(const ScratchUse&) = delete;
  ScratchUse& operator=(const ScratchUse&) = delete;
  PenScratch* operator->() { return &scratch_; }

 private:
  static PenScratch& Storage() {
    // The contents survive from the previous pen, so a user has to resize or clear a vector before
    // reading it.
    thread_local PenScratch scratch;
    return scratch;
  }
  PenScratch& scratch_;
};

// The device's picture and the OpenGL context that draws on it for the
// time of one pen. A 2D device makes that context at its first pen (a
// window's connection uses its back buffer's).
class DeviceGL {
 public:
  // Any early return leaves `gl_` null, so Ready() is false and the destructor ends nothing. `gl_`
  // is set only after BeginDraw3D, which keeps the begin and end calls paired.
  explicit DeviceGL(DrawDeviceInterface& device) {
    os::Canvas* canvas = device.GetDrawDevice();
    DrawDeviceInterface* gl = canvas ? device.PictureGLDevice() : nullptr;
    if (!gl || !gl->GLContext() || !gl->GLContext()->Context()) return;
    const os::IRect bounds = canvas->Target().Bounds();
    area_.bufferHeight = bounds.Height();
    area_.viewport = bounds;
    // Only the bounding box of the clip goes into the viewport, one row taller at the top and
    // bottom: rows 10 to 20 become 9 to 21, then are cut back to the canvas.
    if (const std::optional<os::Region> clip = device.GetClipRegion()) {
      const os::IRect box = clip->Box();
      area_.viewport = os::Intersect(os::IRect{box.left, box.top - 1, box.right, box.bottom + 1}, bounds);
    }
    if (area_.viewport.IsEmpty()) return;
    // The canvas may have drawn anywhere since OpenGL last had the picture,
    // and the whole picture comes back once the pen is drawn: all of it goes
    // up first, or OpenGL's old picture would come back over what the canvas
    // drew since (an erased stroke drawn again over its old self, a
    // background lost).
    gl->GLContext()->Context()->MarkCpuDirty(bounds);
    gl->BeginDraw3D();
    gl_ = gl;
  }
  ~DeviceGL() {
    if (gl_) gl_->EndDraw3D();
  }
  DeviceGL(const DeviceGL&) = delete;
  DeviceGL& operator=(const DeviceGL&) = delete;

  bool Ready() const { return gl_ != nullptr; }
  const V3dPenArea& Area() const { return area_; }

 private:
  DrawDeviceInterface* gl_ = nullptr;
  V3dPenArea area_{};
};

// Records the stream as the device's current path; painting is left to the stroke or fill call
// that follows.
void TracePath(DrawDeviceInterface& device, float x, float y, const GeoStream* points, int dimension, WH scale) {
  device.BeginPath();
  device.DrawStream(x, y, points, dimension, scale.w, scale.h, 0);
  device.EndPath(0);
}

void RunPathSteps(DrawDeviceInterface& device, OutlinePathSteps steps, const StrokeAndFillStyle& style, float width,
                  float x, float y, const GeoStream* points, int dimension, WH scale) {
  // Pen and brush are chosen before the path is traced, and the same order is kept in
  // DrawXorMembers.
  device.SetStylePenAndBrush(style, width);
  TracePath(device, x, y, points, dimension, scale);
  switch (steps) {
    case OutlinePathSteps::kStrokeAndFill:
      device.StrokeAndFillPath(&style, 0);
      return;
    // The first painting call uses up the path, so it is traced again for the second. Filling last
    // covers the inner half of the stroke, which is centred on the path, and leaves the outer half
    // showing.
    case OutlinePathSteps::kStrokeThenFill:
      device.StrokePath(&style, 0);
      TracePath(device, x, y, points, dimension, scale);
      device.FillPath(&style, 0);
      return;
    case OutlinePathSteps::kFillThenStroke:
      device.FillPath(&style, 0);
      TracePath(device, x, y, points, dimension, scale);
      device.StrokePath(&style, 0);
      return;
    case OutlinePathSteps::kFill:
      device.FillPath(&style, 0);
      return;
    case OutlinePathSteps::kStroke:
      device.StrokePath(&style, 0);
      return;
  }
}

// The pen of the path road's lit or calligraphic styles: one device line a
// segment, in its shade and width.
void DrawVariableWidthPen(DrawDeviceInterface& device, const StrokeAndFillStyle& style, float width, float x, float y,
                          const GeoStream* points, int dimension, WH scale) {
  if (style.penColor.alpha == 0 || style.penWidth <= 0) return;
  const PenShadeStyle lighting = PenShadeStyleOf(style);
  const int n = PointCount(points, dimension);
  // Segment i joins points i - 1 and i, so a part cut down to a single point draws nothing.
  for (int i = 1; i < n; ++i) {
    const XY a = PointAt(points, dimension, i - 1), b = PointAt(points, dimension, i);
    // Shade and calligraphic width are taken from the scaled segment, so an uneven scale changes
    // the direction they see.
    const XY pa{x + scale.w * a.x, y + scale.h * a.y}, pb{x + scale.w * b.x, y + scale.h * b.y};
    RGBA colour = style.penColor;
    if (style.lightStrength > 0) colour = ShadeSegment(lighting, pa, pb, nullptr);
    const float segmentWidth =
        style.calligraphyStretch > 0 ? CalligraphicWidth(style, width, pb.x - pa.x, pb.y - pa.y) : width;
    // The colour word carries no alpha. That loses nothing here, because ChooseOutlineRoad sends a
    // visible pen this way only when it is fully opaque.
    device.DrawLine(pa.x, pa.y, pb.x, pb.y, segmentWidth, ColorWordOf(colour));
  }
}

// The blended fill of the style over `area`: one pixel for a solid fill,
// else the hatch or cell laid out from the area's top left.
std::unique_ptr<os::Surface> FillPicture(const StrokeAndFillStyle& style, const os::IRect& area) {
  const RGBA c = style.fillColor;
  const os::Color32 paint{c.blue, c.green, c.red, c.alpha};
  // One pixel is enough for a solid colour, since BlendInsidePath stretches the picture over the
  // whole box.
  if (style.fillStyle == kSolidFill) {
    std::unique_ptr<os::Surface> one = os::Surface::Create(1, 1);
    if (one) one->SetPixel(0, 0, paint);
    return one;
  }
  std::unique_ptr<os::Surface> picture = os::Surface::Create(area.Width(), area.Height());
  if (!picture) return nullptr;
  const int spacing = int(CurrentDrawGC().PixelX(kHatchSpacing));
  // Pixels between the hatch lines stay fully transparent, so what lies beneath shows through them
  // unchanged.
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x)
      picture->SetPixel(x, y, FillPatternCovers(style, x, y, spacing) ? paint : os::Color32{0, 0, 0, 0});
  }
  return picture;
}

// Blends the fill over the inside (even-odd) of the path that `trace`
// records, within the canvas.
template <class Trace>
void BlendInsidePath(DrawDeviceInterface& device, const StrokeAndFillStyle& style, Trace&& trace) {
  os::Canvas* canvas = device.GetDrawDevice();
  if (style.fillColor.alpha == 0 || !canvas) return;
  // `trace` has to leave one finished path on the device, which PathToRegion then turns into the
  // region to fill. It is not called at all for an invisible fill or without a canvas.
  trace();
  std::optional<os::Region> inside = device.PathToRegion();
  if (!inside || inside->IsEmpty()) return;
  // Cutting the box to the canvas keeps the fill picture no larger than the visible target,
  // however far the shape reaches outside.
  const os::IRect box = os::Intersect(inside->Box(), canvas->Target().Bounds());
  if (box.IsEmpty()) return;
  const std::unique_ptr<os::Surface> picture = FillPicture(style, box);
  // AlphaBlend paints a plain rectangle; the pushed clip region gives it the outline's shape. The
  // clip is popped only if the push succeeded, so the device's clip stack stays balanced.
  if (picture && device.PushClipRegion(*inside)) {
    canvas->AlphaBlend(box, *picture, picture->Bounds());
    device.PopClipRegion();
  }
}

void DrawThinGLPen(DrawDeviceInterface& device, const StrokeAndFillStyle& style, float width, float x, float y,
                   const GeoStream* points, int dimension, WH scale) {
  if (style.penColor.alpha == 0 || width <= 0) return;
  ScratchUse scratch;
  std::vector<XY>& pixels = scratch->left;
  DevicePixels(device, XY{x, y}, scale, points, dimension, pixels);
  const DrawGC& gc = CurrentDrawGC();
  // A thin pen never falls below one pixel, and the calligraphic widths below keep the same floor.
  const float pixelWidth = std::max(1.0f, float(gc.PixelX(width)));
  std::vector<float>& segmentWidths = scratch->widths;
  // The list stays empty for a pen of even width, which then goes by `pixelWidth`. A calligraphic
  // pen gets one entry a segment, so 4 points give 3 widths.
  segmentWidths.clear();
  if (style.calligraphyStretch > 0) {
    for (int i = 1; i < PointCount(points, dimension); ++i) {
      const XY a = PointAt(points, dimension, i - 1), b = PointAt(points, dimension, i);
      // The OpenGL road measures its angles with y up.
      segmentWidths.push_back(std::max(1.0f, float(gc.PixelX(CalligraphicWidth(style, width, b.x - a.x, a.y - b.y)))));
    }
  }
  DeviceGL gl(device);
  if (!gl.Ready()) return;
  V3dDrawThinPen(gl.Area(), pixels, style, pixelWidth, segmentWidths);
}

float PixelLength() { return draw_internal::OnePixelLength(); }

}  // namespace

// The device can draw a solid line of any width, but a dash pattern only up to one pixel wide,
// without calligraphy and not custom; smoothing always rules it out. An opaque dashed pen with no
// fill therefore takes the path road at 1 pixel and the general road at 3.
OutlineRoad ChooseOutlineRoad(const StrokeAndFillStyle& style, long pixelWidth, bool penBehind) {
  const bool deviceDrawable =
      (style.lineStyle == kSolidLine ||
       (style.lineStyle != kCustomLine && pixelWidth <= 1 && style.calligraphyStretch == 0)) &&
      !style.Smoothed();
  if (!deviceDrawable) return OutlineRoad::kGeneral;
  if (style.calligraphyStretch <= 0 && style.lightStrength <= 0)
    return PlainPathSteps(style, penBehind) ? OutlineRoad::kPath : OutlineRoad::kGeneral;
  // Device lines and path fills cannot blend, so both alphas must be 0 or 255. A pen of no width
  // passes whatever its alpha because it is not drawn. An opaque lit pen over a fill of alpha 128
  // goes to the general road.
  const uint8_t pen = style.penColor.alpha, fill = style.fillColor.alpha;
  const bool penPlain = pen == 0 || pen == 255 || style.penWidth <= 0;
  return penPlain && (fill == 0 || fill == 255) ? OutlineRoad::kVariableWidthPen : OutlineRoad::kGeneral;
}

// The result is also empty when pen and fill are both fully transparent; the general road then
// ends without painting. ChooseOutlineRoad and DrawOutline both call this and must pass the same
// arguments.
std::optional<OutlinePathSteps> PlainPathSteps(const StrokeAndFillStyle& style, bool penBehind) {
  const bool pen = IsOpaque(style.penColor) && style.penWidth > 0;
  if (IsOpaque(style.fillColor)) {
    if (pen) {
      // A pen behind the fill is tested first, so it wins over the fill-then-stroke order of a
      // custom fill.
      if (penBehind) return OutlinePathSteps::kStrokeThenFill;
      if (style.fillStyle == kCustomFill) return OutlinePathSteps::kFillThenStroke;
      return OutlinePathSteps::kStrokeAndFill;
    }
    if (style.penColor.alpha == 0 || style.penWidth <= 0) return OutlinePathSteps::kFill;
    return std::nullopt;
  }
  if (style.fillColor.alpha == 0 && pen) return OutlinePathSteps::kStroke;
  return std::nullopt;
}

// Line style is tested before width: a dashed line goes to the OpenGL line pen however wide it is,
// and a solid watermark pen to the polygon pen however thin.
OutlinePen ChooseGeneralPen(const StrokeAndFillStyle& style, float width, float scaleFactor, float pixelLength) {
  if (style.lineStyle != kSolidLine) return OutlinePen::kThinGL;
  if (style.penStyle & kPenWatermark) return OutlinePen::kThickStroke;
  // The greatest width the calligraphic pen can reach, with the stretch in percent. A pen 3 pixels
  // wide with a stretch of 100 and a factor of 1 counts as 6 pixels and so is thick.
  const float stretched = (1 + style.calligraphyStretch * 0.01f) * scaleFactor * width;
  return stretched > kThickPenPixels * pixelLength ? OutlinePen::kThickStroke : OutlinePen::kThinGL;
}

// The pen is widest along the calligraphy angle and has its plain width at right angles to it,
// changing linearly between. For width 2 and stretch 50 that gives 3 along the angle, 2.5 at 45
// degrees and 2 across.
float CalligraphicWidth(const StrokeAndFillStyle& style, float width, float dx, float dy) {
  double a = double(AngleWithX(XY{dx, dy})) - style.calligraphyAngle;
  // One turn is added or taken off at most, so the difference has to lie between minus one turn
  // and two turns. The next steps fold it to a quarter turn, since a line drawn backwards has the
  // same width: 350 and 170 degrees both become 10.
  if (a < 0) a += kEngineTwoPi;
  if (a > kEngineTwoPi) a -= kEngineTwoPi;
  if (a > kEnginePi) a = kEngineTwoPi - a;
  const double across = a <= kEngineHalfPi ? a : kEnginePi - a;
  return float(width + width * style.calligraphyStretch * 0.01 * (kEngineHalfPi - across) * 2 / kEnginePi);
}

// ---- Outline ----------------------------------------------------------------------------------

void Outline::DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                       float end) {
  // The parameter `style` hides the member of the same name, hence `this->`. A hidden outline also
  // hides its children, as the return comes before the loop.
  if (this->style & kOutlineHidden) return;
  if (IsSingleStroke()) {
    DrawOutline(x, y, GetDrawPoints(), Dimension(), style, scale, flags, start, end);
    return;
  }
  // Each child applies the fractions to its own points: 0 to 0.5 draws the first half of every
  // child, not the first half of the children.
  for (Outline* child : OutlineChildren(this)) child->DrawSelf(x, y, style, scale, flags, start, end);
}

void Outline::DrawOutline(float x, float y, const GeoStream* points, int dimension, const StrokeAndFillStyle* style,
                          WH scale, unsigned long flags, float start, float end) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device || dimension < 2 || scale.w == 0 || scale.h == 0) return;
  const DrawnPoints drawn = CutDrawnPoints(points, dimension, start, end);
  if (!drawn.points) return;
  float width = style ? ModifyX(style->penWidth, scale.w, scale.w, 0) : 0;
  // Without a style, or for feedback with a pen of no width, the line becomes one pixel wide.
  // Otherwise a zero width stays zero, and the pens below decide what it means.
  if (!style || ((flags & (kOutlineXorFeedback | kOutlineCopyFeedback)) && width <= 0)) width = PixelLength();

  if (flags & (kOutlineXorFeedback | kOutlineCopyFeedback)) {
    const uint32_t feedback = GetDrawDefaults().dragFeedback;
    const auto xorLine = [&](int lineStyle) {
      device->XorDrawStream(x, y, drawn.points, dimension, feedback, scale.w, scale.h, lineStyle, 1);
    };
    // The dash flags are tested before the plain ones, so any of them gives an exclusive-or line
    // even when only copy feedback was asked for.
    if (flags & kOutlineDashDotFeedback) return xorLine(kDashDotLine);
    if (flags & kOutlineDashFeedback) return xorLine(kOnOffDashLine);
    if (flags & kOutlineDotFeedback) return xorLine(kDotLine);
    if (flags & kOutlineXorFeedback) return xorLine(kSolidLine);
    // Copy feedback takes the pen colour if it has any alpha, else the fill colour, else the
    // default foreground. With a transparent pen and a red fill the line is red.
    uint32_t colour = GetDrawDefaults().foreground;
    if (style && style->penColor.alpha) {
      colour = ColorWordOf(style->penColor);
    } else if (style && style->fillColor.alpha) {
      colour = ColorWordOf(style->fillColor);
    }
    device->DrawStream(x, y, drawn.points, dimension, width, colour, scale.w, scale.h);
    return;
  }
  if (!style) {
    device->DrawStream(x, y, drawn.points, dimension, width, GetDrawDefaults().foreground, scale.w, scale.h);
    return;
  }

  const bool penBehind = flags & kOutlinePenBehind;
  const long pixelWidth = CurrentDrawGC().PixelX(width);
  switch (ChooseOutlineRoad(*style, pixelWidth, penBehind)) {
    case OutlineRoad::kPath:
      // Dereferencing the optional is valid because ChooseOutlineRoad answers kPath only when
      // PlainPathSteps has a value for this same style and `penBehind`.
      RunPathSteps(*device, *PlainPathSteps(*style, penBehind), *style, width, x, y, drawn.points, dimension, scale);
      return;
    case OutlineRoad::kVariableWidthPen:
      if (penBehind) DrawVariableWidthPen(*device, *style, width, x, y, drawn.points, dimension, scale);
      if (IsOpaque(style->fillColor))
        RunPathSteps(*device, OutlinePathSteps::kFill, *style, width, x, y, drawn.points, dimension, scale);
      if (!penBehind) DrawVariableWidthPen(*device, *style, width, x, y, drawn.points, dimension, scale);
      return;
    case OutlineRoad::kGeneral:
      break;
  }

  const auto pen = [&] {
    const float factor = device->GetScaleFactor();
    // The polygon pen gets its width from the side points, which pass through the device transform
    // themselves. The line pen gets its width as a plain number, so the scale factor is multiplied
    // in by hand.
    if (ChooseGeneralPen(*style, width, factor, PixelLength()) == OutlinePen::kThickStroke) {
      // The side points have to exist before DrawOutlineInAlpha, which draws nothing without both.
      // It takes the original fractions, since it cuts the two sides itself and does not use
      // `drawn`.
      EnsureSidePoints(width, scale.w, style);
      DrawOutlineInAlpha(x, y, *style, scale, start, end);
    } else {
      DrawThinGLPen(*device, *style, factor * width, x, y, drawn.points, dimension, scale);
    }
  };
  if (penBehind) pen();
  if (IsOpaque(style->fillColor)) {
    RunPathSteps(*device, OutlinePathSteps::kFill, *style, width, x, y, drawn.points, dimension, scale);
  } else {
    BlendInsidePath(*device, *style, [&] { TracePath(*device, x, y, drawn.points, dimension, scale); });
  }
  if (!penBehind) pen();
}

void Outline::EnsureSidePoints(float width, float scaleX, const StrokeAndFillStyle* style) {
  // Width and style count only while a side is missing; sides already present are used as they are
  // until they are cleared.
  if (leftSidePoints_ && rightSidePoints_) return;
  if (width <= 0) width = 0.2f * PixelLength();
  if (!(std::fabs(scaleX) > 0)) return;
  PenShape pen;
  // The scale is divided out here because drawing multiplies it back in. A width of 6 at scale 2
  // gives a half width of 1.5, which is drawn as 3 on each side, or 6 in all.
  pen.halfWidth = width / (2 * std::fabs(scaleX));
  if (style) {
    pen.stretch = style->calligraphyStretch;
    pen.calligraphyAngle = style->calligraphyAngle;
  }
  MakeUniformOutlines(pen, true);
}

void Outline::DrawOutlineInAlpha(float x, float y, const StrokeAndFillStyle& style, WH scale, float start, float end) {
  if (style.penColor.alpha == 0) return;
  if (!IsSingleStroke()) {
    for (Outline* child : OutlineChildren(this)) child->DrawOutlineInAlpha(x, y, style, scale, start, end);
    return;
  }
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device || !leftSidePoints_ || !rightSidePoints_) return;
  // Each side is cut by its own point count, so the two may hold different numbers of points. Side
  // points are two-dimensional whatever the outline's own dimension.
  const DrawnPoints left = CutDrawnPoints(leftSidePoints_.get(), 2, start, end);
  const DrawnPoints right = CutDrawnPoints(rightSidePoints_.get(), 2, start, end);
  if (!left.points || !right.points) return;
  ScratchUse scratch;
  DevicePixels(*device, XY{x, y}, scale, left.points, 2, scratch->left);
  DevicePixels(*device, XY{x, y}, scale, right.points, 2, scratch->right);

  ThickStrokeInput input{scratch->left, scratch->right, {}, {}, {}, {}};
  const GeoStream* inter = GetInterPoints();
  const int n = PointCount(inter, Dimension());
  if (n > 0) {
    input.pathStart = PointAt(inter, Dimension(), 0);
    input.pathEnd = PointAt(inter, Dimension(), n - 1);
    XYZ direction{};
    GetInternalDirection(0, direction);
    input.startDirection = XY{direction.x, direction.y};
    GetInternalDirection(n - 1, direction);
    input.endDirection = XY{direction.x, direction.y};
  }
  BuildThickStroke(style, input, scratch->pieces);
  // Leaving before DeviceGL is made spares an empty stroke the exchange of the picture with
  // OpenGL.
  if (scratch->pieces.pieces.empty()) return;
  DeviceGL gl(*device);
  if (!gl.Ready()) return;
  V3dDrawStrokePieces(gl.Area(), scratch->pieces, style.penStyle & kPenWatermark ? 4.0f : 1.0f, style.Smoothed());
}

// ---- OutlineGroup -----------------------------------------------------------------------------

void OutlineGroup::DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags,
                            float start, float end) {
  if (this->style & kOutlineHidden) return;
  const std::vector<Outline*> children = OutlineChildren(this);
  if (IsSingleStroke()) {
    // A group drawn as a single stroke has no separate drawing for its children, so a hidden first
    // child hides the whole stroke.
    if (!children.empty() && (children.front()->style & kOutlineHidden)) return;
    DrawOutline(x, y, GetDrawPoints(), Dimension(), style, scale, flags, start, end);
    return;
  }
  // Members are drawn one by one unless the group combines them into one region. Feedback and a
  // missing style always go this way, as DrawXorMembers reads the style unchecked.
  if (!(this->style & kOutlineXorRegion) || !style || (flags & (kOutlineXorFeedback | kOutlineCopyFeedback))) {
    for (Outline* child : children) child->DrawSelf(x, y, style, scale, flags, start, end);
    return;
  }
  DrawXorMembers(children, x, y, style, scale, flags, start, end);
}

// Fills all members as one path and strokes them singly. For two nested circles, a point in the
// ring is enclosed once and filled, while one in the inner circle is enclosed twice and left
// empty. `style` must not be null.
void DrawXorMembers(std::span<Outline* const> members, float x, float y, const StrokeAndFillStyle* style, WH scale,
                    unsigned long flags, float start, float end) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return;
  // The fill covers what an odd number of the members enclose.
  const auto traceChildren = [&] {
    device->BeginPath();
    for (Outline* child : members) {
      if (child->style & kOutlineHidden) continue;
      const DrawnPoints drawn = CutDrawnPoints(child->GetDrawPoints(), child->Dimension(), start, end);
      if (drawn.points) device->DrawStream(x, y, drawn.points, child->Dimension(), scale.w, scale.h, 0);
    }
    device->EndPath(0);
  };
  const auto fill = [&] {
    if (!IsOpaque(style->fillColor)) return BlendInsidePath(*device, *style, traceChildren);
    device->SetStylePenAndBrush(*style, 0);
    traceChildren();
    device->FillPath(style, 0);
  };
  const auto strokes = [&] {
    if (style->penColor.alpha == 0 || style->penWidth < 0) return;
    // The members draw themselves with a copy of the style whose fill is transparent. With the
    // real fill each would also paint its own inside and cover the holes left by the shared path.
    StrokeAndFillStyle penOnly = *style;
    penOnly.fillColor.alpha = 0;
    for (Outline* child : members) child->DrawSelf(x, y, &penOnly, scale, flags, start, end);
  };
  const bool penBehind = flags & kOutlinePenBehind;
  if (penBehind) strokes();
  fill();
  if (!penBehind) strokes();
}
