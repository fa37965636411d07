// The device's handles, pens, brushes, points and lines.
#include "engine/platform/draw/win_draw_device.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/draw/win_draw_device_internal.h"

using draw_internal::ColorOrDefault;
using draw_internal::PenStyleOf;

// Draws points, lines, polylines and point streams on the canvas in dc_, which belongs to this
// device's own bitmap or is borrowed. Logical coordinates pass through the transform and the
// DrawGC's pixel conversion, while the operations named for pixels go straight to the canvas. A
// composite operation sets pen, brush and paint mode through the device's own setters under a
// ForwardSuppressor, draws, and lets the suppressor end before it forwards itself to the attached
// device. Without a canvas a call still records its colours and travels down the chain. Changes of
// canvas or attachment call NoteDrawingChange, which ends the shortcut that single points take.
WinDrawDevice::WinDrawDevice() = default;

WinDrawDevice::~WinDrawDevice() {
  ClearTransformMatrix();
  // The attached device goes with this one; its handles were given back by
  // ReleaseDrawDevice before, as this device's were.
  attached_.reset();
}

uint32_t WinDrawDevice::RasterOpCode(int kind) {
  switch (kind) {
    case 1:
      return 0x8800C6;  // SRCAND
    case 2:
      return 0xEE0086;  // SRCPAINT
    case 3:
      return 0x660046;  // SRCINVERT
    case 4:
      return 0x550009;  // DSTINVERT
    default:
      return 0xCC0020;  // SRCCOPY
  }
}

int WinDrawDevice::PenWidthPixels(float width) {
  // Zero stays zero here, but SetPen later turns a width of 0 into 1. A thin positive width that
  // converts to 0 pixels is raised to 1, so it does not vanish.
  if (width <= 0) return 0;
  return int(std::max(1L, CurrentDrawGC().PixelX(width * GetScaleFactor())));
}

// ---- Handles ---------------------------------------------------------------

void WinDrawDevice::CreateDeviceBitmap(int width, int height) {
  // This writes through dc_, so it has to run while the old canvas still exists.
  RestoreInitialObjects();
  // The canvas was built on the bitmap and must not outlive it, so it is destroyed before the
  // bitmap is replaced.
  ownCanvas_.reset();
  // Zero or negative sizes become 1, so a request for 0 x 20 gives a surface of 1 x 20.
  bitmap_ = os::Surface::Create(std::max(width, 1), std::max(height, 1));
  bitmap_->Fill(os::Color32::FromRGB(255, 255, 255));
  ownCanvas_ = std::make_unique<os::Canvas>(*bitmap_);
  dc_ = ownCanvas_.get();
  lender_ = nullptr;
  NoteDrawingChange();
}

void WinDrawDevice::BorrowCanvas(os::Canvas* canvas, WinDrawDevice* lender) {
  // The canvas being left gets its own pen and brush back before dc_ moves on; afterwards there
  // would be no way to reach it.
  RestoreInitialObjects();
  ownCanvas_.reset();
  bitmap_.reset();
  // Kept as a bare pointer without ownership: the canvas must outlive its use here. Null is
  // accepted and leaves a device that draws nothing itself but still forwards.
  dc_ = canvas;
  lender_ = lender;
  NoteDrawingChange();
}

void WinDrawDevice::AttachDevice(std::unique_ptr<DrawDeviceInterface> device) {
  // A device that already holds this one on its chain would make the chain
  // a ring: it is refused, and stays with whoever owns it.
  if (device && (device->ChainHolds(this) || ChainHolds(device.get()))) {
    (void)device.release();
    return;
  }
  // The device attached before is destroyed by this assignment, and a null argument simply
  // detaches it.
  attached_ = std::move(device);
  NoteDrawingChange();
}

// A memory context: a one-pixel bitmap until the creator gives it a real one
// (CreateDeviceBitmap); the window only decides compatibility, which a
// true-colour surface always has.
void WinDrawDevice::CreateDrawDevice(os::Window* /*window*/) { CreateDeviceBitmap(1, 1); }

void WinDrawDevice::ReleaseDrawDevice(os::Window* /*window*/) {
  // A borrowed canvas lives on after this device lets go of it, so its pen and brush go back while
  // dc_ still points to it.
  RestoreInitialObjects();
  // The rendering context draws into the bitmap: it goes first.
  SetGLContext(GLContextRecordPtr(nullptr, nullptr));
  glContextDeferred_ = false;
  ownCanvas_.reset();
  bitmap_.reset();
  dc_ = nullptr;
  lender_ = nullptr;
  mask_.reset();
  // The attached device is owned by this one alone: forgetting it would
  // lose it, so it goes.
  attached_.reset();
  currentColor_ = 0;
  backgroundColor_ = 0;
  NoteDrawingChange();
}

void WinDrawDevice::ClearDrawDevice() {
  RestoreInitialObjects();
  // A borrowed canvas is forgotten. Handles are owned by one device at a
  // time (the graphics context moves them out before clearing), so what is
  // still here belongs to nobody else and is freed rather than lost.
  SetGLContext(GLContextRecordPtr(nullptr, nullptr));
  glContextDeferred_ = false;
  dc_ = nullptr;
  lender_ = nullptr;
  ownCanvas_.reset();
  bitmap_.reset();
  mask_.reset();
  initialPen_.reset();
  initialBrush_.reset();
  currentColor_ = 0;
  backgroundColor_ = 0;
  attached_.reset();
  NoteDrawingChange();
}

// There is nothing to prepare on this device; the call matters to the attached one.
void WinDrawDevice::BeginDraw2D() {
  Forward([](auto& next) { next.BeginDraw2D(); });
}

void WinDrawDevice::EndDraw2D() {
  Forward([](auto& next) { next.EndDraw2D(); });
}

// True colour only: there is no palette to realise.
void WinDrawDevice::RealizePalette() {
  Forward([&](auto& next) { next.RealizePalette(); });
}

// ---- Pens and brushes ------------------------------------------------------

// A drawing walk selects the same colour object after object: an equal pen
// or brush stays as it is.
void WinDrawDevice::SelectPen(const os::Pen& pen) {
  if (!dc_ || dc_->GetPen() == pen) return;
  // Saved at the first change alone. If the canvas held A and then gets B and C, A is still what
  // RestoreInitialObjects gives back; saving each time would return B instead.
  if (!initialPen_) initialPen_ = dc_->GetPen();
  dc_->SetPen(pen);
}

void WinDrawDevice::SelectBrush(const os::Brush& brush) {
  if (!dc_ || dc_->GetBrush() == brush) return;
  if (!initialBrush_) initialBrush_ = dc_->GetBrush();
  dc_->SetBrush(brush);
}

// Has to run before dc_ is changed or its canvas destroyed. The saved values are dropped even when
// there is no canvas, so that they are never put into the next one, which saves its own at its
// first change.
void WinDrawDevice::RestoreInitialObjects() {
  if (dc_ && initialPen_) dc_->SetPen(*initialPen_);
  if (dc_ && initialBrush_) dc_->SetBrush(*initialBrush_);
  initialPen_.reset();
  initialBrush_.reset();
}

void WinDrawDevice::SetBackgroundColor(uint32_t colour) { backgroundColor_ = colour; }

void WinDrawDevice::SetPaintMode(int mode) {
  // kPaintLeave keeps the canvas's present mode, yet the call is still forwarded.
  if (mode != kPaintLeave && dc_) dc_->SetRop2(draw_internal::Rop2OfPaintMode(mode));
  Forward([&](auto& next) { next.SetPaintMode(mode); });
}

void WinDrawDevice::SetPen(int style, int width, uint32_t colour) {
  // Remembered even without a canvas, because the DrawPoint and DrawPoints overloads without a
  // colour read it. The word is stored as given; ColorOrDefault is applied just for the canvas
  // pen.
  currentColor_ = colour;
  // 254 is another word for solid. Turning it into 0 here keeps the background mode untouched
  // below and hands the attached device the plain value.
  if (style == 254) style = 0;
  if (dc_) {
    // With a transparent background the gaps of a dashed or dotted line leave the picture beneath
    // visible. The mode stays set after this call.
    if (style != 0) dc_->SetBackgroundMode(os::BackgroundMode::Transparent);
    os::Pen pen;
    pen.style = PenStyleOf(style);
    pen.width = width <= 0 ? 1 : width;
    pen.color = ToColor32(ColorOrDefault(colour));
    SelectPen(pen);
  }
  Forward([&](auto& next) { next.SetPen(style, width, colour); });
}

// Stroke styles belong to the vector-graphics layer, which reads its style
// into SetPen(style, width, colour) until it has its own pens.
void WinDrawDevice::SetPen(const StrokeAndFillStyle* style) {
  Forward([&](auto& next) { next.SetPen(style); });
}

// Leaves currentColor_ alone, so a later DrawPoint without a colour still uses the one set before.
void WinDrawDevice::SetStylePenAndBrush(const StrokeAndFillStyle& style, float penWidth) {
  if (dc_) {
    const os::Pen pen = GeometricPenOf(style, PenWidthPixels(penWidth));
    if (pen.style != os::PenStyle::Solid) dc_->SetBackgroundMode(os::BackgroundMode::Transparent);
    SelectPen(pen);
    const os::Brush brush = FillBrushOf(style);
    if (brush.style == os::BrushStyle::Hatched) dc_->SetBackgroundMode(os::BackgroundMode::Transparent);
    // Pattern cells take the fill colour where their bits are set.
    if (brush.style == os::BrushStyle::Pattern) dc_->SetTextColor(brush.color);
    SelectBrush(brush);
  }
  Forward([&](auto& next) { next.SetStylePenAndBrush(style, penWidth); });
}

void WinDrawDevice::SetBrush(int kind, const uint8_t* pattern, uint32_t colour) {
  // Resolved before it is stored, unlike in SetPen, so currentColor_ and the attached device both
  // receive the resolved colour.
  colour = ColorOrDefault(colour);
  currentColor_ = colour;
  // A pattern brush without rows falls back to solid, which also keeps the copy below from reading
  // through null.
  if (kind == kBrushPattern && !pattern) kind = 0;
  if (dc_) {
    const os::Color32 c = ToColor32(colour);
    os::Brush brush = os::Brush::Solid(c);
    if (kind >= 1 && kind <= 6) {
      // Hatch kinds count from 1 and HatchStyle from 0, so kind 3 becomes style 2.
      brush = os::Brush::Hatched(os::HatchStyle(kind - 1), c);
    } else if (kind == kBrushPattern) {
      std::array<uint8_t, 8> rows{};
      // The caller must supply at least 8 bytes, one for each row of the cell.
      std::copy(pattern, pattern + 8, rows.begin());
      brush = os::Brush::Pattern(rows);
    }
    if (kind != 0) dc_->SetBackgroundMode(os::BackgroundMode::Transparent);
    SelectBrush(brush);
  }
  Forward([&](auto& next) { next.SetBrush(kind, pattern, colour); });
}

// Touches no canvas state: the two colours are remembered and passed on. The foreground also
// becomes the colour of points drawn without one.
void WinDrawDevice::SetPixmapBrush(uint32_t foreground, uint32_t background) {
  currentColor_ = foreground;
  backgroundColor_ = background;
  Forward([&](auto& next) { next.SetPixmapBrush(foreground, background); });
}

// ---- Points ----------------------------------------------------------------

os::Color32 WinDrawDevice::PixelUnder(os::IPoint p) const { return dc_ ? dc_->GetPixel(p.x, p.y) : os::Color32{}; }

int WinDrawDevice::PointSize() const {
  const Matrix3* m = GetTransformMatrix();
  if (!m || !TransformEnabled()) return 1;
  // The smaller of the two diagonal scales, rounded: 2.6 and 4 give 3, 1.4 and 4 give 1. A scale
  // below 0.5 gives 0, which PlotPoint treats like 1, a single pixel.
  return int(std::min(std::fabs((*m)[0][0]), std::fabs((*m)[1][1])) + 0.5f);
}

// Needs a canvas, which the callers check. For a size above 1 they must also have selected the
// null pen and, when no modifiers are active, the brush, since the rectangle is drawn with
// whatever is selected.
inline void WinDrawDevice::PlotPoint(const DrawGC& gc, XY p, uint32_t colour, int size) {
  const XY t = TransformPoint(p);
  const os::IPoint px{int(gc.PixelX(t.x)), int(gc.PixelY(t.y))};
  if (size <= 1 && !HasColorModifiers()) {
    // The plain point, the one drawn most.
    dc_->SetPixel(px.x, px.y, ToColor32(colour));
    return;
  }
  // The modifiers receive the transformed position and the pixel already there, so the pixel is
  // read before anything is drawn over it.
  if (HasColorModifiers()) colour = ModifyColor(colour, t, PixelUnder(px));
  if (size > 1) {
    // Modified colours can differ from point to point, so the brush is chosen here for each one;
    // otherwise the caller has selected it once for all points.
    if (HasColorModifiers()) SetBrush(0, nullptr, colour);
    // Subtracting the halves this way keeps the span exactly `size` for odd sizes too: size 3 at
    // pixel 10 runs from 9 to 12, size 4 from 8 to 12.
    dc_->Rectangle(os::IRect{px.x - size / 2, px.y - size / 2, px.x + size - size / 2, px.y + size - size / 2});
    return;
  }
  // The canvas keeps the pixel inside the surface it draws on.
  dc_->SetPixel(px.x, px.y, ToColor32(colour));
}

void WinDrawDevice::DrawPoint(float x, float y) { DrawPoint(x, y, currentColor_); }

void WinDrawDevice::DrawPoint(float x, float y, uint32_t colour) {
  // The point most drawn: nothing between the logical unit and the pixel,
  // nothing to forward. Whether that holds was decided when the path was
  // set up; every call pays only for the check that nothing changed since.
  if (direct_.setUpAt == DrawingChanges()) {
    // Runs of points in one colour convert it once; a new colour replaces the cached pair.
    if (colour != direct_.colour) {
      direct_.colour = colour;
      direct_.pixel = ToColor32(colour);
    }
    // x × pitch × 1, as DrawGC::PixelX computes it.
    dc_->StorePixel(int(RoundPixel(x * direct_.pitchX)), int(RoundPixel(y * direct_.pitchY)), direct_.pixel);
    return;
  }
  DrawPointThroughPipeline(x, y, colour);
}

void WinDrawDevice::DrawPointThroughPipeline(float x, float y, uint32_t colour) {
  const DrawGC& current = CurrentDrawGC();
  // Each condition removes a step that the direct path skips: nothing to forward, no matrix or
  // modifiers, and no display scale to multiply by. The current point is still drawn below; the
  // next one takes the shortcut if nothing has changed.
  if (dc_ && !attached_ && PlainPoints() && current.displayScaleX == 1.0f && current.displayScaleY == 1.0f) {
    direct_.setUpAt = DrawingChanges();
    direct_.pitchX = current.logicalPitchX;
    direct_.pitchY = current.logicalPitchY;
  }
  if (dc_ && PlainPoints()) {
    dc_->SetPixel(int(current.PixelX(x)), int(current.PixelY(y)), ToColor32(colour));
  } else if (dc_) {
    const int size = PointSize();
    if (size > 1) {
      ForwardSuppressor quiet(*this);
      // The null pen keeps an outline from being added to the square. Passing currentColor_ back
      // in means that SetPen leaves it unchanged.
      SetPen(kPenNull, 1, currentColor_);
      if (!HasColorModifiers()) SetBrush(0, nullptr, colour);
    }
    PlotPoint(current, XY{x, y}, colour, size);
  }
  Forward([&](auto& next) { next.DrawPoint(x, y, colour); });
}

// Points that only need turning into pixels: the conversion factors and the
// canvas are held in locals for the whole loop.
void WinDrawDevice::PlotPlainPoints(const DrawGC& gc, float x, float y, const XY* points, int n, os::Color32 c) {
  const float pitchX = gc.logicalPitchX;
  const float pitchY = gc.logicalPitchY;
  const float scaleX = gc.displayScaleX;
  const float scaleY = gc.displayScaleY;
  os::Canvas& canvas = *dc_;
  for (int i = 0; i < n; ++i) {
    // The offset is added before scaling and the result is rounded once: x 10 with a point at 2.5,
    // pitch 2 and scale 1 gives 12.5 x 2 = 25. Rounding the parts separately could shift a point
    // by a pixel.
    canvas.StorePixel(int(RoundPixel((x + points[i].x) * pitchX * scaleX)),
                      int(RoundPixel((y + points[i].y) * pitchY * scaleY)), c);
  }
}

void WinDrawDevice::DrawPoints(float x, float y, const XY* points, int n) {
  DrawPoints(x, y, points, n, currentColor_);
}

void WinDrawDevice::DrawPoints(float x, float y, const XY* points, int n, uint32_t colour) {
  if (dc_ && points && n > 0) {
    const int size = PointSize();
    if (size > 1) {
      ForwardSuppressor quiet(*this);
      SetPen(kPenNull, 1, currentColor_);
      if (!HasColorModifiers()) SetBrush(0, nullptr, colour);
    }
    const DrawGC& gc = CurrentDrawGC();
    // Decided once for the whole array, so the plain loop carries no test for matrix or modifiers
    // at each point.
    if (PlainPoints()) {
      PlotPlainPoints(gc, x, y, points, n, ToColor32(colour));
    } else {
      for (int i = 0; i < n; ++i) PlotPoint(gc, XY{x + points[i].x, y + points[i].y}, colour, size);
    }
  }
  Forward([&](auto& next) { next.DrawPoints(x, y, points, n, colour); });
}

// Draws a single pixel whatever the scale of the matrix, unlike DrawPoint, which grows with it.
void WinDrawDevice::BlendPoint(float x, float y, RGBA colour) {
  if (dc_) {
    const XY t = TransformPoint(XY{x, y});
    const DrawGC& gc = CurrentDrawGC();
    const os::IPoint px{int(gc.PixelX(t.x)), int(gc.PixelY(t.y))};
    if (HasColorModifiers()) colour = ModifyRGBA(colour, t);
    os::Color32 c = os::Color32::FromRGB(colour.red, colour.green, colour.blue);
    // An opaque colour replaces the pixel, so reading the old one is skipped.
    if (colour.alpha < 255) {
      const os::Color32 d = dc_->GetPixel(px.x, px.y);
      const int a = colour.alpha;
      // Weighted average in whole numbers, rounded down: alpha 128 with source 200 over 100 gives
      // (200 x 128 + 127 x 100) / 255 = 150. Alpha 0 gives the old value exactly, and the result
      // cannot leave 0 to 255.
      const auto blend = [a](int s, int t2) { return uint8_t((s * a + (255 - a) * t2) / 255); };
      c = os::Color32::FromRGB(blend(c.r, d.r), blend(c.g, d.g), blend(c.b, d.b));
    }
    dc_->SetPixel(px.x, px.y, c);
  }
  Forward([&](auto& next) { next.BlendPoint(x, y, colour); });
}

// ---- Lines -----------------------------------------------------------------

void WinDrawDevice::DrawPixelSegments(const int* segments, int pass, int n, int width, uint32_t colour) {
  if (dc_ && segments && n > 0) {
    {
      ForwardSuppressor quiet(*this);
      SetPen(0, width, colour);
      // In XOR mode, drawing the same segments a second time takes them off the picture again.
      SetPaintMode(kPaintXor);
    }
    for (int i = 0; i < n; ++i) {
      // Each segment is four ints, start x and y and then end x and y, already in pixels. Segment
      // 2 starts at index 8, and the array must hold 4 x n values.
      const int* s = segments + 4 * i;
      dc_->MoveTo(s[0], s[1]);
      dc_->LineTo(s[2], s[3]);
    }
    // Lives to the end of this block and no further, so the return to copy mode stays on this
    // device while the Forward below still gets through. The mode becomes copy whatever it was
    // before.
    ForwardSuppressor quiet(*this);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.DrawPixelSegments(segments, pass, n, width, colour); });
}

void WinDrawDevice::DrawPixelPolyPolyline(const os::IPoint* points, const int* counts, int n, int width,
                                          uint32_t colour) {
  // `counts` holds n lengths and `points` the lines one after another: counts of 3 and 2 use five
  // points.
  if (dc_ && points && counts && n > 0) {
    {
      ForwardSuppressor quiet(*this);
      SetPen(0, width, colour);
    }
    dc_->PolyPolyline(points, counts, size_t(n));
  }
  Forward([&](auto& next) { next.DrawPixelPolyPolyline(points, counts, n, width, colour); });
}

void WinDrawDevice::DrawPixelLine(int x1, int y1, int x2, int y2, int width, uint32_t colour, int style) {
  if (dc_) {
    {
      ForwardSuppressor quiet(*this);
      SetPen(style, width, colour);
    }
    dc_->MoveTo(x1, y1);
    dc_->LineTo(x2, y2);
  }
  Forward([&](auto& next) { next.DrawPixelLine(x1, y1, x2, y2, width, colour, style); });
}

void WinDrawDevice::Polyline(const os::IPoint* points, int n) {
  // The points are already pixels and are drawn with the pen the canvas holds.
  if (dc_ && points && n > 0) dc_->Polyline(points, size_t(n));
  Forward([&](auto& next) { next.Polyline(points, n); });
}

void WinDrawDevice::DrawLine(float x1, float y1, float x2, float y2) {
  if (dc_) {
    // Both ends go through the transform and pixel conversion separately. The styled and XOR
    // overloads end here once they have selected their pen.
    const os::IPoint a = PipelinePixel(XY{x1, y1});
    const os::IPoint b = PipelinePixel(XY{x2, y2});
    dc_->MoveTo(a.x, a.y);
    dc_->LineTo(b.x, b.y);
  }
  Forward([&](auto& next) { next.DrawLine(x1, y1, x2, y2); });
}

void WinDrawDevice::DrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) {
  DrawStyledLine(x1, y1, x2, y2, penWidth, colour, 0);
  Forward([&](auto& next) { next.DrawLine(x1, y1, x2, y2, penWidth, colour); });
}

void WinDrawDevice::DrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour, int style) {
  DrawStyledLine(x1, y1, x2, y2, penWidth, colour, style);
  Forward([&](auto& next) { next.DrawLine(x1, y1, x2, y2, penWidth, colour, style); });
}

void WinDrawDevice::DrawStyledLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour, int style) {
  if (!dc_) return;
  // Covers the SetPen and DrawLine calls below, which would otherwise each reach the attached
  // device; the calling overload forwards the line once.
  ForwardSuppressor quiet(*this);
  if (HasColorModifiers()) {
    // One colour serves the whole line, taken at its middle: a line from (0, 0) to (10, 4) is
    // judged at (5, 2) after the transform. The change stays in this copy of `colour`, so the
    // caller forwards the original.
    const XY middle = TransformPoint(XY{(x1 + x2) / 2, (y1 + y2) / 2});
    const DrawGC& gc = CurrentDrawGC();
    colour = ModifyColor(colour, middle, PixelUnder(os::IPoint{int(gc.PixelX(middle.x)), int(gc.PixelY(middle.y))}));
  }
  SetPen(style, PenWidthPixels(penWidth), colour);
  DrawLine(x1, y1, x2, y2);
}

void WinDrawDevice::XorDrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) {
  // This overload takes a logical width and the one with a style takes pixels, though both are
  // floats. The conversion happens once here, and the other overload does the forwarding, so the
  // attached device receives the pixel width.
  XorDrawLine(x1, y1, x2, y2, float(PenWidthPixels(penWidth)), colour, 0);
}

void WinDrawDevice::XorDrawLine(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int style) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    // The fraction is cut off: 2.9 becomes 2, and 0.5 becomes 0, which SetPen raises to 1.
    SetPen(style, int(pixelWidth), colour);
    SetPaintMode(kPaintXor);
    DrawLine(x1, y1, x2, y2);
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorDrawLine(x1, y1, x2, y2, pixelWidth, colour, style); });
}

// The result refers to points_, which the next call and DrawStreamPixels both overwrite, so it
// must be used before either runs.
const std::vector<os::IPoint>& WinDrawDevice::PipelinePixels(float x, float y, const XY* points, int n, bool close) {
  points_.clear();
  for (int i = 0; i < n; ++i) points_.push_back(PipelinePixel(XY{x + points[i].x, y + points[i].y}));
  // Three points come back as four, the last equal to the first; an empty input stays empty.
  if (close && n > 0) points_.push_back(points_.front());
  return points_;
}

void WinDrawDevice::DrawPolyline(float x, float y, const XY* points, int n) {
  if (dc_ && points && n > 0) {
    const auto& pixels = PipelinePixels(x, y, points, n, false);
    dc_->Polyline(pixels.data(), pixels.size());
  }
  Forward([&](auto& next) { next.DrawPolyline(x, y, points, n); });
}

void WinDrawDevice::DrawPolyline(float x, float y, const XY* points, int n, float penWidth, uint32_t colour) {
  if (dc_ && points && n > 0) {
    ForwardSuppressor quiet(*this);
    if (HasColorModifiers()) {
      for (int i = 0; i + 1 < n; ++i) {
        // Modifiers work by position, so each segment is drawn and coloured by itself: four points
        // make three lines. The suppressor inside DrawLine puts back the value it found, so
        // forwarding stays off for the whole loop.
        DrawLine(x + points[i].x, y + points[i].y, x + points[i + 1].x, y + points[i + 1].y, penWidth, colour);
      }
    } else {
      SetPen(0, PenWidthPixels(penWidth), colour);
      DrawPolyline(x, y, points, n);
    }
  }
  Forward([&](auto& next) { next.DrawPolyline(x, y, points, n, penWidth, colour); });
}

void WinDrawDevice::DrawStreamPixels(float x, float y, const GeoStream* stream, int step, float scaleX, float scaleY) {
  // A step below 2 cannot hold both an x and a y; this also rules out dividing by zero below.
  if (!dc_ || !stream || step < 2) return;
  points_.clear();
  // `step` is the distance in values between points. Ten values with step 3 give three points,
  // read at 0, 3 and 6, and the leftover value is ignored.
  const int count = stream->count / step;
  for (int i = 0; i < count; ++i) {
    float px = (*stream)[i * step];
    float py = (*stream)[i * step + 1];
    // A scale of zero or less means unscaled. The offset is added after scaling and is not scaled
    // itself.
    if (scaleX > 0) px *= scaleX;
    if (scaleY > 0) py *= scaleY;
    points_.push_back(PipelinePixel(XY{px + x, py + y}));
  }
  dc_->Polyline(points_.data(), points_.size());
}

void WinDrawDevice::DrawStream(float x, float y, const GeoStream* stream, int step, float scaleX, float scaleY,
                               int pass) {
  DrawStreamPixels(x, y, stream, step, scaleX, scaleY);
  Forward([&](auto& next) { next.DrawStream(x, y, stream, step, scaleX, scaleY, pass); });
}

void WinDrawDevice::DrawStream(float x, float y, const GeoStream* stream, int step, float penWidth, uint32_t colour,
                               float scaleX, float scaleY) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    // The width here is logical and needs converting, whereas the XorDrawStream overloads take
    // pixels and hand them to SetPen directly.
    SetPen(0, PenWidthPixels(penWidth), colour);
    DrawStreamPixels(x, y, stream, step, scaleX, scaleY);
  }
  Forward([&](auto& next) { next.DrawStream(x, y, stream, step, penWidth, colour, scaleX, scaleY); });
}

void WinDrawDevice::XorDrawStream(float x, float y, const GeoStream* stream, int step, uint32_t colour, float scaleX,
                                  float scaleY, int width) {
  XorDrawStream(x, y, stream, step, colour, scaleX, scaleY, 0, width);
}

void WinDrawDevice::XorDrawStream(float x, float y, const GeoStream* stream, int step, uint32_t colour, float scaleX,
                                  float scaleY, int style, int width) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(style, width, colour);
    SetPaintMode(kPaintXor);
    DrawStreamPixels(x, y, stream, step, scaleX, scaleY);
    // Must come before the suppressor ends, or the attached device would receive a mode change of
    // its own besides the whole operation.
    SetPaintMode(kPaintCopy);
  }
  Forward([&](auto& next) { next.XorDrawStream(x, y, stream, step, colour, scaleX, scaleY, style, width); });
}

void WinDrawDevice::DrawZigzagLine(float x1, float y1, float x2, float y2, float w, uint32_t colour) {
  if (dc_) {
    const XY a = TransformPoint(XY{x1, y1});
    const XY b = TransformPoint(XY{x2, y2});
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    // Coinciding ends draw nothing here, which also avoids dividing by zero below.
    if (length > 0) {
      ForwardSuppressor quiet(*this);
      const bool wasEnabled = TransformEnabled();
      // The ends were transformed above, so the matrix is switched off to keep DrawLine from
      // applying it a second time.
      DisableTransformMatrix();
      // The share of the line that one stroke covers, each being 4 x w long along it: w 2 on a
      // length of 64 gives 8 / 64 = 0.125, so eight strokes.
      const float g = 4 * w / length;
      const XY o{w * dy / length, w * dx / length};
      XY last = a;
      float fraction = 0;
      // The tests on g skip the loop when w is not positive or the line is shorter than 4 x w;
      // `last` is then still the start, and one straight line is drawn below.
      for (int k = 0; g > 0 && g <= 1 && fraction + g <= 1; ++k, fraction += g) {
        const XY p{a.x + fraction * dx, a.y + fraction * dy};
        const XY q{a.x + (fraction + g) * dx, a.y + (fraction + g) * dy};
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        // The next stroke starts at this q with the sign flipped, which is this same point, so the
        // strokes join without gaps.
        last = XY{q.x - sign * o.x, q.y - sign * o.y};
        DrawLine(p.x + sign * o.x, p.y + sign * o.y, last.x, last.y, w, colour);
      }
      // Closes the distance to the true end: with length 20 and w 2, g is 0.4, two strokes reach
      // 0.8, and this line covers the rest.
      if (!(last == b)) DrawLine(last.x, last.y, b.x, b.y, w, colour);
      // Switched back on only if it was on at the start, so a matrix the caller had disabled stays
      // disabled.
      if (wasEnabled) EnableTransformMatrix();
    }
  }
  Forward([&](auto& next) { next.DrawZigzagLine(x1, y1, x2, y2, w, colour); });
}
