// The engine's 2D drawing device: it draws with an os::Canvas on a surface
// (its own bitmap, or a canvas it borrows), runs every logical point
// through the point pipeline of DrawDeviceInterface, and keeps the pen,
// brush and transparency mask it made. Pen, brush and text settings are
// canvas state: "selecting" one replaces the canvas's and the device
// remembers what the canvas held before, to give it back on release.
#pragma once

#include <memory>
#include <optional>

#include "engine/os/brush.h"
#include "engine/os/canvas.h"
#include "engine/os/gl_context.h"
#include "engine/os/pen.h"
#include "engine/platform/draw/draw_device_interface.h"

// Paint modes (SetPaintMode).
constexpr int kPaintCopy = 3;
constexpr int kPaintXor = 6;
constexpr int kPaintMerge = 1;
constexpr int kPaintLeave = 255;

// Pen styles: 1 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 invisible,
// 255 user dashes; every other value (0, 2, 254 ...) solid.
constexpr int kPenNull = 6;

// Brush kinds: 0 solid, 1 to 6 hatches, 255 an 8 x 8 pattern, others solid.
constexpr int kBrushPattern = 255;

class DrawGC;

class WinDrawDevice : public DrawDeviceInterface {
 public:
  WinDrawDevice();
  ~WinDrawDevice() override;

  // ---- Handles -----------------------------------------------------------
  // Gives the device a bitmap of its own of w x h pixels (white) and a
  // canvas on it; the previous bitmap goes.
  void CreateDeviceBitmap(int width, int height);
  // Draws on a canvas that someone else owns (a window's back buffer):
  // `lender`'s, when given, whose rendering context then draws on it too.
  void BorrowCanvas(os::Canvas* canvas, WinDrawDevice* lender = nullptr);
  // The bitmap of the device's own; null when it borrows a canvas.
  os::Surface* DeviceBitmap() { return bitmap_.get(); }
  uint32_t CurrentColor() const { return currentColor_; }
  uint32_t BackgroundColor() const { return backgroundColor_; }
  // The Windows ternary raster operation of a copy kind: 1 SRCAND,
  // 2 SRCPAINT, 3 SRCINVERT, 4 DSTINVERT, others SRCCOPY.
  static uint32_t RasterOpCode(int kind);
  // A logical pen width in pixels: 0 for w <= 0, else at least 1.
  int PenWidthPixels(float width);

  void AttachDevice(std::unique_ptr<DrawDeviceInterface> device) override;
  DrawDeviceInterface* GetAttachDevice() override { return attached_.get(); }
  void CreateDrawDevice(os::Window* window) override;
  void ReleaseDrawDevice(os::Window* window) override;
  void ClearDrawDevice() override;
  os::Canvas* GetDrawDevice() override { return dc_; }
  void BeginDraw2D() override;
  void EndDraw2D() override;
  void RealizePalette() override;
  std::vector<uint8_t> GetDeviceBits(int& x, int& y, int& width, int& height, int& alignment, int deviceWidth,
                                     int deviceHeight) override;

  void SetBackgroundColor(uint32_t colour) override;
  void SetPaintMode(int mode) override;
  void SetPen(const StrokeAndFillStyle* style) override;
  void SetStylePenAndBrush(const StrokeAndFillStyle& style, float penWidth) override;
  void SetPen(int style, int width, uint32_t colour) override;
  void SetBrush(int kind, const uint8_t* pattern, uint32_t colour) override;
  void SetTextPen(int mode, FontNode* font, uint32_t colour) override;
  void SetPixmapBrush(uint32_t foreground, uint32_t background) override;
  void SetTransparentColor(uint32_t colour, int width, int height) override;

  void DrawPoint(float x, float y) override;
  void DrawPoint(float x, float y, uint32_t colour) override;
  void BlendPoint(float x, float y, RGBA colour) override;
  void DrawPoints(float x, float y, const XY* points, int n) override;
  void DrawPoints(float x, float y, const XY* points, int n, uint32_t colour) override;

  void DrawPixelSegments(const int* segments, int pass, int n, int width, uint32_t colour) override;
  void DrawPixelPolyPolyline(const os::IPoint* points, const int* counts, int n, int width, uint32_t colour) override;
  void DrawPixelLine(int x1, int y1, int x2, int y2, int width, uint32_t colour, int style) override;
  void Polyline(const os::IPoint* points, int n) override;

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) override;
  void DrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour, int style) override;
  void DrawStream(float x, float y, const GeoStream* stream, int step, float scaleX, float scaleY, int pass) override;
  void DrawStream(float x, float y, const GeoStream* stream, int step, float penWidth, uint32_t colour, float scaleX,
                  float scaleY) override;
  void DrawPolyline(float x, float y, const XY* points, int n) override;
  void DrawPolyline(float x, float y, const XY* points, int n, float penWidth, uint32_t colour) override;
  void XorDrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) override;
  void XorDrawLine(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int style) override;
  void DrawZigzagLine(float x1, float y1, float x2, float y2, float width, uint32_t colour) override;
  void XorDrawStream(float x, float y, const GeoStream* stream, int step, uint32_t colour, float scaleX, float scaleY,
                     int width) override;
  void XorDrawStream(float x, float y, const GeoStream* stream, int step, uint32_t colour, float scaleX, float scaleY,
                     int style, int width) override;

  void DrawRectFrame(float x, float y, float w, float h) override;
  void DrawRectFrame(float x, float y, float w, float h, uint32_t colour, float penWidth) override;
  void XorDrawRectFrame(float x, float y, float w, float h, uint32_t colour, int width) override;
  void XorDrawRectFrame(float x, float y, float w, float h, uint32_t colour, int style, int width) override;
  void FillRect(float x, float y, float w, float h) override;
  void FillRect(float x, float y, float w, float h, uint32_t colour) override;
  void XorFillRect(float x, float y, float w, float h, uint32_t colour) override;
  void EraseRect(float x, float y, float w, float h) override;
  void MergeEraseRect(float x, float y, float w, float h) override;
  void DrawPolygonFrame(float x, float y, const XY* points, int n) override;
  void DrawPolygonFrame(float x, float y, const XY* points, int n, float penWidth, uint32_t colour) override;
  void FillPolygon(float x, float y, const XY* points, int n) override;
  void FillPolygon(float x, float y, const XY* points, int n, uint32_t colour) override;

  void DrawArc(float x, float y, float w, float h, int start, int sweep) override;
  void DrawArc(float x, float y, float w, float h, float penWidth, uint32_t colour, int start, int sweep) override;
  void FillPie(float x, float y, float w, float h, int start, int sweep) override;
  void FillPie(float x, float y, float w, float h, uint32_t colour, int start, int sweep) override;
  void XorDrawArc(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int start,
                  int sweep) override;
  void XorDrawArc(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int start, int sweep,
                  int style) override;
  void DrawSemicircle(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) override;
  void DrawCircle(float x, float y, float r) override;
  void DrawCircle(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) override;
  void DrawCircle(float x, float y, float r, float penWidth, uint32_t colour) override;
  void XorDrawCircle(float x, float y, float r, uint32_t colour, int width) override;
  void XorDrawCircle(float x, float y, float r, uint32_t colour, int style, int width) override;
  void FillCircle(float x, float y, float r) override;
  void FillCircle(float x, float y, float r, uint32_t colour) override;
  void DrawEllipse(float x1, float y1, float x2, float y2) override;
  void DrawEllipse(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) override;
  void XorDrawEllipse(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour) override;
  void XorDrawEllipse(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int style) override;

  WH TextInfo(const char* text, int length, FontNode* font) override;
  WH TextInfo(const char* text, int length) override;
  WH GetTextMatrix(FontNode* font) override;
  void DrawText(float x, float y, const char* text, int length) override;
  void DrawText(float x, float y, const char* text, int length, uint32_t colour) override;
  void DrawText(float x, float y, const char* text, uint32_t colour) override;
  void DrawCharText(float x, float y, const char* text, uint32_t colour) override;
  void DrawTextEx(float x, float y, const char* text, int length, FontNode* font, uint32_t colour,
                  float spacing) override;
  void DrawCharText(float x, float y, const char* text, FontNode* font, uint32_t colour) override;
  void DrawTextCaret(float x, float y) override;

  void FillRegion(const os::Region& region) override;
  void FillRegion(const os::Region& region, const StrokeAndFillStyle* style) override;
  void FillRegion(const os::Region& region, uint32_t colour) override;
  void* GetClipper() override;
  void SetClipRegion(const os::Region* region) override;
  int SelectClipRegion(const os::Region* region) override;
  std::optional<os::Region> GetClipRegion() override;
  bool PushClipRegion(os::Region& region) override;
  bool PushClipRect(const os::IRect& box) override;
  void PopClipRegion() override;
  bool ClipLiesWithin(const os::IRect& box) override;
  bool RectInRegion(const os::Region& region, XY position, WH size) override;
  bool PointInRegion(const os::Region& region, XY point) override;

  std::optional<os::Region> PathToRegion() override;
  void BeginPath() override;
  void EndPath(int pass) override;
  int AddPath(float x, float y, const XY* points, int pointCount, const uint8_t* kinds, int n) override;
  bool ClipPath(int mode, const os::Region* region) override;
  void FillPath(const StrokeAndFillStyle* style, int pass) override;
  void StrokePath(const StrokeAndFillStyle* style, int pass) override;
  void StrokeAndFillPath(const StrokeAndFillStyle* style, int pass) override;

  void DrawIcon(float x, float y, float w, float h, const os::Surface* icon) override;
  void DrawPixmap(float x, float y, float w, float h, const void* bits) override;
  void DrawPixmap(float x, float y, float w, float h, const void* bits, uint32_t foreground,
                  uint32_t background) override;
  std::vector<uint8_t> GetRGBPixels(int& width, int& height, bool withAlpha, bool withMask) override;
  void BitBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy, uint32_t rop) override;
  void CopyRect(int x1, int y1, int x2, int y2, DrawDeviceInterface* source, int sx1, int sy1, int sx2, int sy2,
                int kind, int pass) override;
  void StretchBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy, int sw, int sh,
                  uint32_t rop) override;
  void StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const os::Surface& image,
                     uint32_t rop) override;
  void MaskBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy, const os::Mask1* mask, int mx,
               int my, uint32_t rop) override;
  void AlphaBlendPixels(const os::IRect& target, const os::Surface& image, const os::IRect& source) override;
  bool FillShadedQuads(std::span<const ShadedQuad> quads) override;
  bool FillTexturedQuads(std::span<const TexturedQuad> quads, const os::Surface& texture, bool mirrored) override;
  void AlphaBlendQuadPixels(const os::IPoint (&corners)[3], const os::Surface& image,
                            const os::IRect& source) override;
  void DrawQuadPixels(const RGBA* pixels, const XY* p0, const XY* p1, const XY* p2, const XY* p3, int sx, int sy, int w,
                      int h, int rowLength, int rowCount, int pass) override;
  void DrawParallelogramPixels(const uint8_t* bgr, const XY* p0, const XY* p1, int pass, const XY* p2, int sx, int sy,
                               int w, int h, int imageWidth, int imageHeight, int pass2) override;

  // ---- OpenGL (win_draw_device_gl.cpp) ------------------------------------
  // A canvas and a rendering context (a deferred one is made first).
  bool Is3DAvailable() override;
  // The device makes its rendering context on its bitmap at its first use
  // of 3D (Is3DAvailable, BeginDraw3D, MakeDeferredGLContext), not now;
  // the handles carry the wish along and releasing them drops it.
  void DeferGLContext() { glContextDeferred_ = true; }
  bool MakeDeferredGLContext() override;
  // The lender's device for a borrowed canvas; a device with a bitmap of
  // its own makes its rendering context on it when it has none.
  DrawDeviceInterface* PictureGLDevice() override;
  // Gives the device a bitmap of width x height that keeps the picture it
  // had, and a rendering context on it; true when it has one.
  bool Enable3DDevice(int width, int height, os::Window* window) override;
  bool Disable3DDevice() override;
  // Between these two the device's rendering context is current (made and
  // probed when missing) and owns the picture; EndDraw3D gives the caller's
  // context back.
  void BeginDraw3D() override;
  void EndDraw3D() override;
  void ProbeGLCapabilities() override;
  // Makes the record's context current; none leaves no context current.
  bool MakeCurrent(GLContextRecord* record);

  // ---- OpenGL pixel images (win_draw_device_rgba.cpp) ----------------------
  void DrawRGBAPixels(const uint8_t* pixels, float x, float y, int skipX, int skipY, float width, float height,
                      int sourceWidth, int sourceHeight, int imageWidth, int imageHeight, uint32_t unused,
                      int blendMode) override;
  void DrawRGBPixels(const uint8_t* pixels, float x, float y, int skipX, int skipY, float width, float height,
                     int sourceWidth, int sourceHeight, int imageWidth, int imageHeight, uint32_t unused,
                     int blendMode) override;

  // ---- Lending handles (the graphics context, win_draw_device_gl.cpp) ----
  // Takes every handle of `source`: canvas, bitmaps, mask, the pen and brush
  // to give back, colours, attached device, rendering context, probe
  // results and transforms; `source` keeps none.
  void TakeHandles(WinDrawDevice& source);

 private:
  // While one lives, the device's operations do not forward: a composite
  // operation draws with its simpler ones on this device alone and is then
  // forwarded once as a whole.
  class ForwardSuppressor {
   public:
    explicit ForwardSuppressor(WinDrawDevice& device) : device_(device), was_(device.forwardSuppressed_) {
      device.forwardSuppressed_ = true;
    }
    ~ForwardSuppressor() { device_.forwardSuppressed_ = was_; }
    ForwardSuppressor(const ForwardSuppressor&) = delete;
    ForwardSuppressor& operator=(const ForwardSuppressor&) = delete;

   private:
    WinDrawDevice& device_;
    bool was_;
  };

  // The one way a call reaches the chain: `call` makes it on the attached
  // device (`call(next)`), unless a composite operation is under way, which
  // goes on once as a whole when it ends. Every operation draws here first
  // and then forwards itself through this.
  template <typename Call>
  void Forward(Call&& call) {
    if (!forwardSuppressed_ && attached_) call(*attached_);
  }
  // The offset points through the pipeline into the reused pixel array;
  // `close` repeats the first.
  const std::vector<os::IPoint>& PipelinePixels(float x, float y, const XY* points, int n, bool close);
  void DrawStyledLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour, int style);
  // The canvas pen or brush becomes `pen` / `brush`; the first time, what
  // the canvas held is kept to give back.
  void SelectPen(const os::Pen& pen);
  void SelectBrush(const os::Brush& brush);
  void RestoreInitialObjects();
  void ResetDefaultTextColors();
  // Text: the font node's font becomes the canvas font (kept when the font
  // layer has none for it); the font the canvas draws with.
  void SelectFont(FontNode* font);
  std::shared_ptr<os::Font> FontInUse() const;
  void DrawTextExHere(float x, float y, const char* text, int length, FontNode* font, uint32_t colour, float spacing);
  void DrawTextByCharacter(XY start, const char* text, int length, FontNode* font, uint32_t colour, float spacing,
                           float radians, float textLimit);
  os::Color32 PixelUnder(os::IPoint p) const;
  // The point colour: `colour` through the colour modifiers at p.
  uint32_t PointColor(uint32_t colour, XY transformed, os::IPoint pixel) const;
  // Inline: the point loops call it for every point.
  // Whether points need nothing but turning into pixels: no matrix, no
  // modifiers (a point is then one pixel).
  bool PlainPoints() const { return Straight(); }
  inline void PlotPoint(const DrawGC& gc, XY p, uint32_t colour, int size);
  // A point through the transform, the modifiers and pen sizes, forwarded
  // to the attached device; it sets the direct point path up when points
  // need nothing but turning into pixels.
  [[gnu::noinline]] void DrawPointThroughPipeline(float x, float y, uint32_t colour);
  void PlotPlainPoints(const DrawGC& gc, float x, float y, const XY* points, int n, os::Color32 c);
  int PointSize() const;
  // The pixel box of (x, y, w, h), the top-left through the pipeline and the
  // corner less one pixel.
  os::IRect ArcBox(float x, float y, float w, float h);
  void ColorPenAndBrush(uint32_t colour);
  void TextOutPixels(os::IPoint at, const char* text, int length);
  void DrawStreamPixels(float x, float y, const GeoStream* stream, int step, float scaleX, float scaleY);

  os::Canvas* dc_ = nullptr;
  // The device whose canvas dc_ is, when it was lent by one.
  WinDrawDevice* lender_ = nullptr;
  std::unique_ptr<os::Surface> bitmap_;
  std::unique_ptr<os::Canvas> ownCanvas_;
  std::optional<os::Mask1> mask_;
  std::optional<os::Pen> initialPen_;
  std::optional<os::Brush> initialBrush_;
  uint32_t currentColor_ = 0;
  uint32_t backgroundColor_ = 0;
  std::unique_ptr<DrawDeviceInterface> attached_;
  std::vector<os::IPoint> points_;  // reused by the polyline operations
  bool forwardSuppressed_ = false;
  // The context that was current when BeginDraw3D began.
  os::GLContext* savedGLContext_ = nullptr;
  bool glContextSaved_ = false;
  bool glContextDeferred_ = false;
  // What single points on the direct path need, fixed when it was set up
  // (a canvas, nothing attached, no matrix or modifiers, a display scale of
  // 1, so that a logical unit is the pitch in whole pixels) and kept while
  // g_drawingChanges stays at `setUpAt`; the last colour word and its pixel
  // are kept across set-ups.
  struct DirectPoints {
    uint64_t setUpAt = 0;
    float pitchX = 0;
    float pitchY = 0;
    uint32_t colour = 0;
    os::Color32 pixel = os::Color32::FromRGB(0, 0, 0);
  };
  DirectPoints direct_;
};
