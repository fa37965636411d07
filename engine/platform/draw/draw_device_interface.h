// The abstract drawing device through which the engine draws: GDI-style 2D
// primitives, pens, brushes and paint modes, clipping, paths, copies
// between devices, pixel access and the OpenGL hooks of 3D drawing.
//
// Every device carries the state that drawing consults for each point:
// a stack of 2D transform matrices, a stack of space modifiers and one of
// colour modifiers, and an optional attached second device on which drawing
// is repeated. Operations marked "fwd" do their own work and then the same
// on the attached device; with one attached, they answer its result.
//
// Coordinates given as float are logical (inches); they run through the
// point pipeline: current matrix (when enabled), space modifiers from the
// most recent, then PixelX / PixelY of the current graphics context.
// Operations with Pixel in their names, the copies between devices and the
// raw Polyline take device pixels. Colours are colour words 0x02BBGGRR
// (AllocColor); 0 given to a pen, brush or text means the application's
// default foreground colour. Angles are whole degrees, counter-clockwise.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"
#include "engine/os/mask1.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"
#include "engine/os/types.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/render_list.h"

class FontNode;         // a font of the application (the font layer)
class GLContextRecord;  // the OpenGL rendering context of a device (the GL layer)
class ModifierBase;
class StrokeAndFillStyle;  // stroke and fill of vector shapes (the vector-graphics layer)

namespace os {
class Canvas;
class Window;
}  // namespace os

// The device's rendering context; the GL code that makes it gives the way
// to free it.
using GLContextRecordPtr = std::unique_ptr<GLContextRecord, void (*)(GLContextRecord*)>;

// A quadrilateral whose corner colours run smoothly across it: corners in
// order around it, as logical points.
struct ShadedQuad {
  XY corners[4];
  RGBA colours[4];
};

// A quadrilateral of a picture: the texture point of each corner ((0, 0)
// the picture's top left, (1, 1) its bottom right, repeated beyond) and
// corner colours that tint the picture across it.
struct TexturedQuad {
  XY corners[4];
  XY texels[4];
  RGBA colours[4];
};

class DrawDeviceInterface {
 public:
  DrawDeviceInterface() = default;
  DrawDeviceInterface(const DrawDeviceInterface&) = delete;
  DrawDeviceInterface& operator=(const DrawDeviceInterface&) = delete;
  virtual ~DrawDeviceInterface();

  // ---- Transform stack (each acts on the whole attached chain) ----------
  // The current matrix, null for identity.
  const Matrix3* GetTransformMatrix() const { return current_.get(); }
  // This device only: drawing applies the current matrix only while enabled.
  void EnableTransformMatrix() {
    transformEnabled_ = true;
    NoteStraight();
  }
  void DisableTransformMatrix() {
    transformEnabled_ = false;
    NoteStraight();
  }
  bool TransformEnabled() const { return transformEnabled_; }
  // Whether points reach the pixels unbent: no matrix in force and no
  // modifiers; kept up to date by every change of the stacks.
  bool Straight() const { return straight_; }
  // Saves the current matrix; the new one is a copy of m (null: identity).
  void PushTransformMatrix(const Matrix3* m);
  // Saves the current matrix; the new one is current × m.
  void MultiTransformMatrix(const Matrix3* m);
  // Back to the matrix saved by the matching push (none when the stack is
  // empty).
  void PopTransformMatrix();
  // Drops the matrices and both modifier stacks.
  void ClearTransformMatrix();
  // This device only: how far the current matrix stretches the unit y
  // vector; 1 without a matrix or while the transform is disabled.
  float GetScaleFactor();

  // ---- Modifier stacks (each acts on the whole attached chain) ----------
  // Pushes m and gives it the reference rectangle of its drawable.
  void PushSpaceModifier(ModifierBase* m);
  // Pops down to `previous` (LastModifier read before the pushes); null
  // drops the whole stack.
  void PopSpaceModifier(ModifierBase* previous);
  ModifierBase* LastModifier() const { return spaceModifiers_.empty() ? nullptr : spaceModifiers_.back(); }
  void PushColorModifier(ModifierBase* m);
  void PopColorModifier(ModifierBase* previous);
  ModifierBase* LastColorModifier() const { return colorModifiers_.empty() ? nullptr : colorModifiers_.back(); }
  bool HasSpaceModifiers() const { return !spaceModifiers_.empty(); }
  bool HasColorModifiers() const { return !colorModifiers_.empty(); }

  // ---- The point pipeline -----------------------------------------------
  // A logical point through the matrix (when enabled) and the space
  // modifiers, still in logical units.
  XY TransformPoint(XY p) const {
    return (current_ && transformEnabled_) || !spaceModifiers_.empty() ? BendPoint(p) : p;
  }
  // The same, then into device pixels.
  os::IPoint PipelinePixel(XY p) const;
  // A colour word as drawn at logical point p (already transformed) through
  // the colour modifiers; `under` is the device pixel there, for blending.
  uint32_t ModifyColor(uint32_t colour, XY p, os::Color32 under) const;

  // The colour's channels through the colour modifiers at p, which they
  // receive as it is (not normalised).
  RGBA ModifyRGBA(RGBA colour, XY p) const;

  // Whether `device` lies on this device's attached chain (this included).
  bool ChainHolds(const DrawDeviceInterface* device);

  // ---- Capabilities found by the OpenGL probe ---------------------------
  uint32_t capabilityBits = 0;
  uint32_t quirkBits = 0;
  // The device's second capability word: the 3D settings that switch
  // features off (GLSettingBit).
  uint32_t settingBits = 0;
  int32_t textureUnits = 1;

  // ---- Virtual operations ------------------------------------------------
  virtual bool LockDC() { return true; }
  virtual bool Unlock() { return true; }
  // OpenGL (the GL layer fills these in for the concrete device).
  virtual bool Is3DAvailable() { return false; }
  virtual bool Enable3DDevice(int /*width*/, int /*height*/, os::Window* /*window*/) { return false; }
  virtual bool Disable3DDevice() { return false; }
  // Makes the rendering context that the device put off until its first use
  // of 3D; true when it made one now.
  virtual bool MakeDeferredGLContext() { return false; }
  // The device whose rendering context draws on this device's picture,
  // made at the first need (the OpenGL roads of 2D pens); null without one.
  virtual DrawDeviceInterface* PictureGLDevice() { return Is3DAvailable() ? this : nullptr; }
  virtual void BeginDraw2D() {}
  virtual void EndDraw2D() {}
  virtual void BeginDraw3D() {}
  virtual void EndDraw3D() {}
  virtual void EndDraw() {}
  virtual void ProbeGLCapabilities() {}
  virtual void SwapBuffers() {}

  // The attached second device (owned) and the handles.
  virtual void AttachDevice(std::unique_ptr<DrawDeviceInterface> /*device*/) {}
  virtual DrawDeviceInterface* GetAttachDevice() { return nullptr; }
  virtual void CreateDrawDevice(os::Window* /*window*/) {}
  virtual void ReleaseDrawDevice(os::Window* /*window*/) {}
  virtual void ClearDrawDevice() {}
  // The canvas drawn on (the device context); null while there is none.
  virtual os::Canvas* GetDrawDevice() { return nullptr; }
  virtual void RealizePalette() {}
  // Whole 24-bit bottom-up rows of the device covering the clipped
  // rectangle; x becomes 0, width the device width, alignment 4. Empty
  // when there is nothing to read.
  virtual std::vector<uint8_t> GetDeviceBits(int& /*x*/, int& /*y*/, int& /*width*/, int& /*height*/,
                                             int& /*alignment*/, int /*deviceWidth*/, int /*deviceHeight*/) {
    return {};
  }

  // Pens, brushes and modes.
  virtual void SetBackgroundColor(uint32_t colour) = 0;
  virtual void SetPaintMode(int mode) = 0;
  virtual void SetPen(const StrokeAndFillStyle* style) = 0;
  // The geometric pen (penWidth logical units wide) and the fill brush of a
  // stroke-and-fill style, for the path operations that follow.
  virtual void SetStylePenAndBrush(const StrokeAndFillStyle& /*style*/, float /*penWidth*/) {}
  virtual void SetPen(int style, int width, uint32_t colour) = 0;
  virtual void SetBrush(int kind, const uint8_t* pattern, uint32_t colour) = 0;
  virtual void SetTextPen(int mode, FontNode* font, uint32_t colour) = 0;
  virtual void SetPixmapBrush(uint32_t foreground, uint32_t background) = 0;
  virtual void SetTransparentColor(uint32_t colour, int width, int height) = 0;

  // Points.
  virtual void DrawPoint(float x, float y) = 0;
  virtual void DrawPoint(float x, float y, uint32_t colour) = 0;
  virtual void BlendPoint(float x, float y, RGBA colour) = 0;
  virtual void DrawPoints(float x, float y, const XY* points, int n) = 0;
  virtual void DrawPoints(float x, float y, const XY* points, int n, uint32_t colour) = 0;

  // Lines in pixels.
  virtual void DrawPixelSegments(const int* segments, int pass, int n, int width, uint32_t colour) = 0;
  virtual void DrawPixelPolyPolyline(const os::IPoint* points, const int* counts, int n, int width,
                                     uint32_t colour) = 0;
  virtual void DrawPixelLine(int x1, int y1, int x2, int y2, int width, uint32_t colour, int style) = 0;
  virtual void Polyline(const os::IPoint* points, int n) = 0;

  // Lines.
  virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour, int style) = 0;
  virtual void DrawStream(float x, float y, const GeoStream* stream, int step, float scaleX, float scaleY,
                          int pass) = 0;
  virtual void DrawStream(float x, float y, const GeoStream* stream, int step, float penWidth, uint32_t colour,
                          float scaleX, float scaleY) = 0;
  virtual void DrawPolyline(float x, float y, const XY* points, int n) = 0;
  virtual void DrawPolyline(float x, float y, const XY* points, int n, float penWidth, uint32_t colour) = 0;
  virtual void XorDrawLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) = 0;
  virtual void XorDrawLine(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int style) = 0;
  virtual void DrawZigzagLine(float x1, float y1, float x2, float y2, float width, uint32_t colour) = 0;
  virtual void XorDrawStream(float x, float y, const GeoStream* stream, int step, uint32_t colour, float scaleX,
                             float scaleY, int width) = 0;
  virtual void XorDrawStream(float x, float y, const GeoStream* stream, int step, uint32_t colour, float scaleX,
                             float scaleY, int style, int width) = 0;

  // Rectangles and polygons.
  virtual void DrawRectFrame(float x, float y, float w, float h) = 0;
  virtual void DrawRectFrame(float x, float y, float w, float h, uint32_t colour, float penWidth) = 0;
  virtual void XorDrawRectFrame(float x, float y, float w, float h, uint32_t colour, int width) = 0;
  virtual void XorDrawRectFrame(float x, float y, float w, float h, uint32_t colour, int style, int width) = 0;
  virtual void FillRect(float x, float y, float w, float h) = 0;
  virtual void FillRect(float x, float y, float w, float h, uint32_t colour) = 0;
  virtual void XorFillRect(float x, float y, float w, float h, uint32_t colour) = 0;
  virtual void EraseRect(float x, float y, float w, float h) = 0;
  virtual void MergeEraseRect(float x, float y, float w, float h) = 0;
  virtual void DrawPolygonFrame(float x, float y, const XY* points, int n) = 0;
  virtual void DrawPolygonFrame(float x, float y, const XY* points, int n, float penWidth, uint32_t colour) = 0;
  virtual void FillPolygon(float x, float y, const XY* points, int n) = 0;
  virtual void FillPolygon(float x, float y, const XY* points, int n, uint32_t colour) = 0;

  // Arcs, circles and ellipses.
  virtual void DrawArc(float x, float y, float w, float h, int start, int sweep) = 0;
  virtual void DrawArc(float x, float y, float w, float h, float penWidth, uint32_t colour, int start, int sweep) = 0;
  virtual void FillPie(float x, float y, float w, float h, int start, int sweep) = 0;
  virtual void FillPie(float x, float y, float w, float h, uint32_t colour, int start, int sweep) = 0;
  virtual void XorDrawArc(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int start,
                          int sweep) = 0;
  virtual void XorDrawArc(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int start,
                          int sweep, int style) = 0;
  virtual void DrawSemicircle(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) = 0;
  virtual void DrawCircle(float x, float y, float r) = 0;
  virtual void DrawCircle(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) = 0;
  virtual void DrawCircle(float x, float y, float r, float penWidth, uint32_t colour) = 0;
  virtual void XorDrawCircle(float x, float y, float r, uint32_t colour, int width) = 0;
  virtual void XorDrawCircle(float x, float y, float r, uint32_t colour, int style, int width) = 0;
  virtual void FillCircle(float x, float y, float r) = 0;
  virtual void FillCircle(float x, float y, float r, uint32_t colour) = 0;
  virtual void DrawEllipse(float x1, float y1, float x2, float y2) = 0;
  virtual void DrawEllipse(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) = 0;
  virtual void XorDrawEllipse(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour) = 0;
  virtual void XorDrawEllipse(float x1, float y1, float x2, float y2, float pixelWidth, uint32_t colour, int style) = 0;

  // Text. A null font means the style font (the current style's, else the
  // application's default font).
  virtual WH TextInfo(const char* text, int length, FontNode* font) = 0;
  virtual WH TextInfo(const char* text, int length) = 0;
  virtual WH GetTextMatrix(FontNode* font) = 0;
  virtual void DrawText(float x, float y, const char* text, int length) = 0;
  virtual void DrawText(float x, float y, const char* text, int length, uint32_t colour) = 0;
  virtual void DrawText(float x, float y, const char* text, uint32_t colour) = 0;
  virtual void DrawCharText(float x, float y, const char* text, uint32_t colour) = 0;
  virtual void DrawTextEx(float x, float y, const char* text, int length, FontNode* font, uint32_t colour,
                          float spacing) = 0;
  virtual void DrawCharText(float x, float y, const char* text, FontNode* font, uint32_t colour) = 0;
  virtual void DrawTextCaret(float x, float y) = 0;

  // Regions and clipping (a null region: none).
  virtual void FillRegion(const os::Region& region) = 0;
  virtual void FillRegion(const os::Region& region, const StrokeAndFillStyle* style) = 0;
  virtual void FillRegion(const os::Region& region, uint32_t colour) = 0;
  virtual void* GetClipper() { return nullptr; }
  virtual void SetClipRegion(const os::Region* region) = 0;
  virtual int SelectClipRegion(const os::Region* /*region*/) { return 0; }
  // A copy of the clip region; none without one.
  virtual std::optional<os::Region> GetClipRegion() { return std::nullopt; }
  // Narrows the clip for a while, without copying the clip in force:
  // `region` is cut by it and selected, and PopClipRegion selects the clip
  // in force before again. False when the device keeps no clip of its own;
  // then nothing was done.
  virtual bool PushClipRegion(os::Region& /*region*/) { return false; }
  // The same for one pixel box (right and bottom outside), without making a
  // region while the clip in force is one box too.
  virtual bool PushClipRect(const os::IRect& /*box*/) { return false; }
  virtual void PopClipRegion() {}
  // Whether the clip in force lies inside the pixel box (right and bottom
  // outside), so that narrowing it to the box changes nothing.
  virtual bool ClipLiesWithin(const os::IRect& /*box*/) { return false; }
  virtual bool RectInRegion(const os::Region& /*region*/, XY /*position*/, WH /*size*/) { return false; }
  virtual bool PointInRegion(const os::Region& /*region*/, XY /*point*/) { return false; }

  // Paths.
  virtual std::optional<os::Region> PathToRegion() { return std::nullopt; }
  virtual void BeginPath() = 0;
  virtual void EndPath(int pass) = 0;
  // Kinds: 1 a line to one point, 2 a quadratic piece (control, end), 3 a
  // cubic piece (two controls, end); others take no point.
  virtual int AddPath(float x, float y, const XY* points, int pointCount, const uint8_t* kinds, int n) = 0;
  virtual bool ClipPath(int /*mode*/, const os::Region* /*region*/) { return false; }
  virtual void FillPath(const StrokeAndFillStyle* style, int pass) = 0;
  virtual void StrokePath(const StrokeAndFillStyle* style, int pass) = 0;
  virtual void StrokeAndFillPath(const StrokeAndFillStyle* style, int pass) = 0;

  // Pixels and copies.
  virtual void DrawIcon(float x, float y, float w, float h, const os::Surface* icon) = 0;
  virtual void DrawPixmap(float x, float y, float w, float h, const void* bits) = 0;
  virtual void DrawPixmap(float x, float y, float w, float h, const void* bits, uint32_t foreground,
                          uint32_t background) = 0;
  // The device's picture as 24-bit DIB rows, or as 32-bit rows (with the
  // mask: red first, alpha from the transparency mask). Empty without one.
  virtual std::vector<uint8_t> GetRGBPixels(int& /*width*/, int& /*height*/, bool /*withAlpha*/, bool /*withMask*/) {
    return {};
  }
  // rop is a Windows ternary raster-operation code (0xCC0020 copies).
  virtual void BitBlt(int /*x*/, int /*y*/, int /*w*/, int /*h*/, DrawDeviceInterface* /*source*/, int /*sx*/,
                      int /*sy*/, uint32_t /*rop*/) {}
  // Inclusive rectangles; stretched when the sizes differ.
  virtual void CopyRect(int x1, int y1, int x2, int y2, DrawDeviceInterface* source, int sx1, int sy1, int sx2, int sy2,
                        int kind, int pass) = 0;
  virtual void StretchBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy, int sw, int sh,
                          uint32_t rop) = 0;
  virtual void StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const os::Surface& image,
                             uint32_t rop) = 0;
  virtual void MaskBlt(int /*x*/, int /*y*/, int /*w*/, int /*h*/, DrawDeviceInterface* /*source*/, int /*sx*/,
                       int /*sy*/, const os::Mask1* /*mask*/, int /*mx*/, int /*my*/, uint32_t /*rop*/) {}
  // fwd. The `source` pixels of the image blended over the `target` pixels
  // (stretched when the sizes differ) through the clip: how pictures with a
  // mask (clear pixels of alpha 0) and pictures with alpha are copied.
  virtual void AlphaBlendPixels(const os::IRect& /*target*/, const os::Surface& /*image*/,
                                const os::IRect& /*source*/) {}
  // fwd. The same onto the parallelogram of the upper-left, upper-right and
  // lower-left corners (pixels): how a turned picture with alpha is blended
  // without a rendering context.
  virtual void AlphaBlendQuadPixels(const os::IPoint (& /*corners*/)[3], const os::Surface& /*image*/,
                                    const os::IRect& /*source*/) {}
  // Smoothly shaded quadrilaterals blended through the clip, the corners
  // through the point pipeline; false when nothing was painted.
  virtual bool FillShadedQuads(std::span<const ShadedQuad> /*quads*/) { return false; }
  // The picture mapped onto each quadrilateral and blended through the
  // clip, the corners through the point pipeline, repeated beyond 0 to 1
  // (every other copy mirrored when `mirrored`); false when nothing was
  // painted.
  virtual bool FillTexturedQuads(std::span<const TexturedQuad> /*quads*/, const os::Surface& /*texture*/,
                                 bool /*mirrored*/) {
    return false;
  }
  virtual void DrawQuadPixels(const RGBA* pixels, const XY* p0, const XY* p1, const XY* p2, const XY* p3, int sx,
                              int sy, int w, int h, int rowLength, int rowCount, int pass) = 0;
  virtual void DrawParallelogramPixels(const uint8_t* bgr, const XY* p0, const XY* p1, int pass, const XY* p2, int sx,
                                       int sy, int w, int h, int imageWidth, int imageHeight, int pass2) = 0;

  // ---- OpenGL pixel images (win_draw_device_rgba.cpp) ----------------------
  // Draw the sourceWidth x sourceHeight pixels at (skipX, skipY) of an
  // imageWidth x imageHeight image into the logical rectangle (x, y, width,
  // height) through the device's current rendering context: 32-bit RGBA
  // rows, or 24-bit BGR rows padded to four bytes, bottom row first. The
  // twelfth word is not used. Nothing is drawn without a rendering context.
  virtual void DrawRGBAPixels(const uint8_t* /*pixels*/, float /*x*/, float /*y*/, int /*skipX*/, int /*skipY*/,
                              float /*width*/, float /*height*/, int /*sourceWidth*/, int /*sourceHeight*/,
                              int /*imageWidth*/, int /*imageHeight*/, uint32_t /*unused*/, int /*blendMode*/) {}
  virtual void DrawRGBPixels(const uint8_t* /*pixels*/, float /*x*/, float /*y*/, int /*skipX*/, int /*skipY*/,
                             float /*width*/, float /*height*/, int /*sourceWidth*/, int /*sourceHeight*/,
                             int /*imageWidth*/, int /*imageHeight*/, uint32_t /*unused*/, int /*blendMode*/) {}
  // The pixels last loaded into the stencil buffer (V3dSetStencilBuffer);
  // only compared, never read.
  const void* stencilImage = nullptr;

  // The rendering context record (owned); null while the device has none.
  GLContextRecord* GLContext() const { return glContext_.get(); }
  void SetGLContext(GLContextRecordPtr record) { glContext_ = std::move(record); }
  GLContextRecordPtr TakeGLContext() { return std::move(glContext_); }
  // This device takes the current matrix, the transform stack and the
  // transform-enabled flag of `source`, which keeps no matrices and is
  // enabled again.
  void TakeTransforms(DrawDeviceInterface& source);

 private:
  XY BendPoint(XY p) const;
  void NoteStraight() {
    straight_ = !(current_ && transformEnabled_) && spaceModifiers_.empty() && colorModifiers_.empty();
    NoteDrawingChange();
  }
  // Calls f on this device and every device of the attached chain.
  template <class F>
  void ForChain(F&& f);

  std::unique_ptr<Matrix3[]> current_;
  std::vector<std::unique_ptr<Matrix3[]>> transformStack_;  // oldest first
  bool transformEnabled_ = true;
  std::vector<ModifierBase*> spaceModifiers_;  // most recent last
  std::vector<ModifierBase*> colorModifiers_;
  float scaleFactor_ = -1.0f;
  bool straight_ = true;
  GLContextRecordPtr glContext_{nullptr, nullptr};

  // ---- Render list (render_list.cpp) --------------------------------------
  // Declared after the rendering context so that the buffers go first.
 public:
  // Bit 0: this device records the V3d calls into its builder.
  static constexpr uint32_t kDeviceRenderList = 0x1;
  uint32_t deviceFlags = 0;
  // Both switch the context's recording flag and the device's bit.
  void EnableRenderList();
  void DisableRenderList();
  bool RecordsRenderList() const { return deviceFlags & kDeviceRenderList; }
  // The recorded buffers in a new list; null when no vertex buffer was made.
  std::unique_ptr<VDrawList> GetRenderList();
  // Draws one vertex buffer, through the index buffer when given. Flags 0x4
  // and 0x8 choose the faces that take vertex colours.
  void Render(V3dVertexBuffer* vertexBuffer, V3dIndexBuffer* indexBuffer, uint32_t flags);
  RenderListBuilder renderListBuilder;
  BufferRing<V3dVertexBuffer> vertexBufferRing;
  BufferRing<V3dIndexBuffer> indexBufferRing;
};
