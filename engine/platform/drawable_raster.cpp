// Raster images of drawables: the object drawn through its ordinary drawing
// into an off-screen device of the graphics context, moved for the time of
// the drawing so that its box starts at the device origin.
#include <cstring>
#include <optional>

#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/pixels/image_rotation.h"
#include "engine/pixels/two_background_alpha.h"
#include "engine/platform/app_unit_scalar.h"
#include "engine/platform/draw/buffer_blend.h"
#include "engine/platform/draw/color.h"
#include "engine/os/gl_context.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/image_from_device.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawable_capture.h"
#include "engine/platform/drawing_flag.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"

namespace {

// The largest side of a capture in pixels, as for windows: a size in the
// wrong unit must not ask for gigabytes of pixels.
constexpr long kMaxCaptureSide = 8192;

constexpr unsigned long kKindObjectGroup = 39;
constexpr uint32_t kBlackWord = AllocColor(0, 0, 0);
constexpr uint32_t kWhiteWord = AllocColor(255, 255, 255);
// The edge blend's key colour for RGBA pictures, whose edges come from
// their alpha rather than from a key.
constexpr RGB kNoKey{1, 2, 3};
// The checkerboard behind a transparent object captured without a
// background: grey squares on a lighter grey, 8 units a cell.
constexpr uint32_t kCheckerBase = AllocColor(210, 210, 210);
constexpr uint32_t kCheckerSquare = AllocColor(192, 192, 192);
constexpr float kCheckerCell = 8;
// A stored coordinate that nothing has set.
constexpr float kUnsetCoordinate = 100000.0f;

float ScaleUnit() { return GetScreenMetrics().pixelUnit[0]; }

// Only a 3D world view blurs the edges of its captures.
int CaptureBlur(NamedDrawingObject* object) {
  return object->ObjTag2() == kKindWorldView ? object->CaptureBlurLevel() : 0;
}

XY Minus(XY a, XY b) { return XY{a.x - b.x, a.y - b.y}; }

// The window whose drawing the capture brackets: the object's own, or the
// main window for the operations that fall back to it.
WinObject* DrawingWindow(NamedDrawingObject* object, bool orMainWindow) {
  if (WinObject* own = object->GetOSWindow()) return own;
  return orMainWindow && g_platformContext ? g_platformContext->mainWindow : nullptr;
}

// For the time of a drawing under a matrix pushed on the device, the
// objects take that matrix as theirs, for their clips and places too, as in
// a window's drawing.
class DeviceMatrixScope {
 public:
  explicit DeviceMatrixScope(bool on) : on_(on) {
    if (on_) HoldDrawingFlag();
  }
  ~DeviceMatrixScope() {
    if (on_) ReleaseDrawingFlag();
  }
  DeviceMatrixScope(const DeviceMatrixScope&) = delete;
  DeviceMatrixScope& operator=(const DeviceMatrixScope&) = delete;

 private:
  bool on_;
};

// StartDraw and EndDraw of the window around a capture.
class WindowDrawBracket {
 public:
  explicit WindowDrawBracket(WinObject* window) : window_(window) {
    if (window_) window_->StartDraw();
  }
  ~WindowDrawBracket() {
    if (window_) window_->EndDraw();
  }
  WindowDrawBracket(const WindowDrawBracket&) = delete;
  WindowDrawBracket& operator=(const WindowDrawBracket&) = delete;

 private:
  WinObject* window_;
};

// Everything a capture changes on the object, given back when it ends
// whatever way it ends: the stored position (also the wrapper's that holds
// it), the rendering state bits, the temporary-device flag, the transform
// and whether the object counts as drawn on screen.
class CaptureScope {
 public:
  explicit CaptureScope(NamedDrawingObject* object)
      : object_(object), x_(object->x), y_(object->y), drawn_(object->state & kDrawStateDrawn) {
    holder_ = DrawableOf(object->parent);
    if (holder_ && !(holder_->ObjTag() & kTagPositionHolder)) holder_ = nullptr;
    if (holder_) {
      holderX_ = holder_->x;
      holderY_ = holder_->y;
    }
  }
  ~CaptureScope() {
    object_->SetUseTempDCFlag(0);
    object_->state &= ~(kDrawStateCapturing | kDrawStateCapturingChildren | kDrawStateDrawn);
    object_->state |= drawn_;
    if (angle_) object_->SetAngle(*angle_);
    if (scale_) object_->SetScale(*scale_);
    if (shear_) object_->SetShear(*shear_);
    object_->x = x_;
    object_->y = y_;
    if (holder_) {
      holder_->x = holderX_;
      holder_->y = holderY_;
    }
    object_->ResetChildTransformMatrix();
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

  // Angle 0, scale (1, 1) and no shear until the scope ends.
  void NeutraliseTransform() {
    if (const double angle = object_->GetAngle(); angle != 0) {
      angle_ = angle;
      object_->SetAngle(0);
    }
    if (const XY scale = object_->GetScale(); scale != unitPoint) {
      scale_ = scale;
      object_->SetScale(unitPoint);
    }
    if (const XY shear = object_->GetShear(); shear != zeroPoint) {
      shear_ = shear;
      object_->SetShear(zeroPoint);
    }
  }

 private:
  NamedDrawingObject* object_;
  float x_;
  float y_;
  unsigned long drawn_;
  NamedDrawingObject* holder_ = nullptr;
  float holderX_ = 0;
  float holderY_ = 0;
  std::optional<double> angle_;
  std::optional<XY> scale_;
  std::optional<XY> shear_;
  GeometryCacheSuspension suspension_;
};

// Whether a device of that logical size stays within the capture cap.
bool WithinCaptureCap(const DrawGC& gc, const WH& size) {
  return gc.PixelX(size.w) <= kMaxCaptureSide && gc.PixelY(size.h) <= kMaxCaptureSide;
}

// Opens the off-screen device; false (and nothing open) when it cannot be
// made.
bool BeginCapture(WinDrawGC* gc, NamedDrawingObject* object, const WH& size, DrawDeviceContext* reuse) {
  if (!gc || !gc->Device() || !WithinCaptureCap(*gc, size)) return false;
  return gc->BeginBuffer(size.w, size.h, object->Need3DDrawDevice(), reuse);
}

// Covers the device with a 2-unit margin.
void FillCapture(const WH& size, uint32_t colour) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return;
  const float margin = 2 * ScaleUnit();
  device->FillRect(0, 0, size.w + margin, size.h + margin, colour);
}

// The pixels laid under an object's drawing (its background colour, or
// what lies under it) are drawn by the CPU into a device whose picture its
// rendering context may hold: the context gives the picture back first and
// takes the laid pixels along when GL draws next.
class LaidUnder {
 public:
  LaidUnder() {
    DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
    GLContextRecord* record = device ? device->GLContext() : nullptr;
    gl_ = record ? record->Context() : nullptr;
    if (gl_) gl_->AcquireForCPU();
  }
  ~LaidUnder() {
    if (gl_) gl_->MarkCpuDirty(os::IRect{0, 0, 1 << 20, 1 << 20});
  }
  LaidUnder(const LaidUnder&) = delete;
  LaidUnder& operator=(const LaidUnder&) = delete;

 private:
  os::GLContext* gl_ = nullptr;
};

// One drawing of the object into the open device at `at` with the size
// `extent`, with the state bits set for its time.
void DrawCapture(NamedDrawingObject* object, XY at, WH extent, unsigned long stateBits) {
  object->state |= stateBits;
  object->SetUseTempDCFlag(1);
  object->ResetChildTransformMatrix();
  object->Draw(at, extent, nullptr);
  object->SetUseTempDCFlag(0);
  object->state &= ~stateBits;
  object->ResetChildTransformMatrix();
}

// Fills the open device with the checkerboard that shows a transparent
// object's clear parts: every other cell of an 8-unit grid, rows starting
// alternately at 0 and 8 units; each square overlaps its cell by one unit.
void FillCheckerboard(const WH& size) {
  FillCapture(size, kCheckerBase);
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return;
  const float u = ScaleUnit();
  const float cell = kCheckerCell * u;
  device->SetPaintMode(kPaintCopy);
  device->SetPen(kPenNull, 0, 0);
  device->SetBrush(0, nullptr, kCheckerSquare);
  for (int row = 0; float(row) * cell < size.h; ++row) {
    for (int column = row % 2; float(column) * cell < size.w; column += 2)
      device->FillRect(float(column) * cell, float(row) * cell, cell + u, cell + u);
  }
}

// The colour reference of the open device's top-left pixel.
uint32_t DevicePixelAtOrigin(WinDrawGC& gc) {
  const os::Surface* bitmap = gc.Device() ? gc.Device()->DeviceBitmap() : nullptr;
  if (!bitmap) return 0;
  const os::Color32 c = bitmap->GetPixel(0, 0);
  return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
}

// A stored coordinate as a logical length: scale-unit codes resolved, any
// other code counts as 0.
float ResolvedCoordinate(float value) { return ResolveAppUnitScalar(value) ? 0 : value; }

// The picture of a closed capture device; null without one.
ImagePtr ImageOfCapture(std::unique_ptr<DrawDeviceContext> dc) {
  return ImagePtr(dc ? CreateImage(dc.get()) : nullptr);
}

// The size a picture of the object is drawn with.
WH DrawingSize(NamedDrawingObject* object) {
  return (object->ObjTag() & kTagVectorObject) ? object->OutlineBoundSize(nullptr) : object->SizeBeforeTransform();
}

// The current device's 24-bit picture and its size.
std::vector<uint8_t> ReadPass(int& w, int& h) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  return device ? device->GetRGBPixels(w, h, false, false) : std::vector<uint8_t>{};
}

// Where and how large one RGBA capture draws.
struct CapturePlan {
  WH device;  // the off-screen device's size
  XY at;      // the drawing origin
  WH extent;  // the drawing size
};

// Prepares the object for one of the RGBA capture variants; the scope
// undoes what this changes.
CapturePlan PlanRGBACapture(NamedDrawingObject* object, bool keepTransform, CaptureScope& scope) {
  if (!keepTransform) {
    scope.NeutraliseTransform();
    object->PositionConfigure(0, 0, 1);
    const WH size = object->SizeBeforeTransform();
    return CapturePlan{size, zeroPoint, DrawingSize(object)};
  }
  if (InClassNamed(object, "Flow") || InClassNamed(object, "HyperTextFrame")) {
    const XY d = Minus(object->ActualDrawPositionBeforeTransform(), object->ActualDrawPosition());
    const WH size = object->Size();
    object->PositionConfigure(d.x, d.y, 1);
    return CapturePlan{size, d, DrawingSize(object)};
  }
  if (object->ObjTag2() == kKindObjectGroup) {
    XYWH r;
    object->SelfBoundRect(r);
    object->PositionConfigure(-r.x, -r.y, 1);
    return CapturePlan{WH{r.w, r.h}, zeroPoint, WH{r.w, r.h}};
  }
  // The transformed box's corner o relative to the untransformed one: the
  // object stands at -o so that its transformed box starts at the origin.
  object->PositionConfigure(0, 0, 1);
  object->ClearTransformMatrix();
  const WH s = object->SizeBeforeTransform();
  XY corner = zeroPoint;
  WH size = s;
  if (Matrix3* own = object->GetSelfTransformMatrix()) {
    XY first;
    TransformBox(*own, corner, first, size);
  }
  const XY at{-corner.x, -corner.y};
  object->PositionConfigure(at.x, at.y, 1);
  object->ClearTransformMatrix();
  return CapturePlan{size, at, DrawingSize(object)};
}

}  // namespace

std::unique_ptr<DrawDeviceContext> NamedDrawingObject::GetObjectRasterImage(XY& pos, WH& size, unsigned long background,
                                                                            const XY* source,
                                                                            DrawDeviceContext* reuse) {
  size = Size();
  pos = ActualDrawPosition();
  WindowDrawBracket bracket(DrawingWindow(this, true));
  WinDrawGC* gc = CurrentWinDrawGC();
  CaptureScope scope(this);
  if (!BeginCapture(gc, this, size, reuse)) return nullptr;
  ClearDeviceHandle();
  if (PictureShowsUnder()) {
    LaidUnder laid;
    if (background) {
      FillCapture(size, uint32_t(background));
    } else {
      const XY from = source ? *source : pos;
      gc->CopyFromOuter(XYWH{from.x, from.y, size.w, size.h});
    }
  }
  const XY d = Minus(ActualDrawPositionBeforeTransform(), pos);
  PositionConfigure(d.x, d.y, 1);
  DrawCapture(this, d, DrawingSize(this), kDrawStateCapturing);
  ClearDeviceHandle();
  return gc->EndBufferToContext();
}

std::unique_ptr<DrawDeviceContext> NamedDrawingObject::GetChildrenRasterImage(XY& pos, WH& size,
                                                                              DrawDeviceContext* reuse) {
  NamedDrawingObject* first = DrawableOf(firstChild);
  WinObject* window = DrawingWindow(this, false);
  if (!first || !window || !first->GetOSWindow()) return nullptr;
  WindowDrawBracket bracket(window);
  WinDrawGC* gc = CurrentWinDrawGC();
  CaptureScope scope(this);
  if (!BeginCapture(gc, this, size, reuse)) return nullptr;
  ClearDeviceHandle();
  if (IsTransparent()) gc->CopyFromOuter(XYWH{pos.x, pos.y, size.w, size.h});
  state |= kDrawStateCapturing | kDrawStateCapturingChildren;
  SetUseTempDCFlag(1);
  ResetChildTransformMatrix();
  RequestRedisplay(window, 0);
  ClearDeviceHandle();
  return gc->EndBufferToContext();
}

std::vector<uint8_t> NamedDrawingObject::GetRGBAPixels(int& w, int& h, double angle, bool adjust, bool& opaque,
                                                       const XY* source, bool noBackground) {
  opaque = true;
  w = h = 0;
  unsigned long colour = 0;
  if (!noBackground) {
    colour = GetBackgroundColor(1);
    if (!colour && g_platformContext) colour = g_platformContext->defaultColors[0];
  }
  XY pos;
  WH size;
  std::unique_ptr<DrawDeviceContext> dc = GetObjectRasterImage(pos, size, colour, source, nullptr);
  if (!dc || !dc->GetDrawDevice()) return {};
  std::vector<uint8_t> pixels = dc->GetDrawDevice()->GetRGBPixels(w, h, true, true);
  dc.reset();
  if (pixels.empty()) {
    w = h = 0;
    return {};
  }
  if (!adjust) return pixels;
  if (angle != 0) {
    int rw = 0;
    int rh = 0;
    std::vector<uint8_t> turned = RotateImage(angle, w, h, pixels, rw, rh);
    if (turned.empty()) {
      w = h = 0;
      return {};
    }
    pixels = std::move(turned);
    w = rw;
    h = rh;
  }
  int aw = w;
  int ah = h;
  if (ImageSizeAdjustment(w, h, pixels, aw, ah, 32, 0)) {
    w = aw;
    h = ah;
  }
  return pixels;
}

namespace {

// The object drawn on black and on white in the window's graphics context,
// combined into pixels with a real alpha.
std::vector<uint8_t> CaptureRGBAPixels(NamedDrawingObject* object, WinObject* window, int& w, int& h,
                                       AntialiasData& ad, bool keepTransform, bool antialias) {
  w = h = 0;
  if (!window) return {};
  WindowDrawBracket bracket(window);
  WinDrawGC* gc = CurrentWinDrawGC();
  CaptureScope scope(object);
  const CapturePlan plan = PlanRGBACapture(object, keepTransform, scope);
  if (!BeginCapture(gc, object, plan.device, nullptr)) return {};
  object->ClearDeviceHandle();
  std::vector<uint8_t> passes[2];
  const uint32_t backgrounds[2] = {kBlackWord, kWhiteWord};
  for (int pass = 0; pass < 2; ++pass) {
    FillCapture(plan.device, backgrounds[pass]);
    DrawCapture(object, plan.at, plan.extent, kDrawStateCapturing);
    passes[pass] = ReadPass(w, h);
  }
  object->ClearDeviceHandle();
  gc->EndBuffer();
  gc->ClearBuffer();
  std::vector<uint8_t> pixels = ExtractRGBAFromTwoBackgrounds(passes[1], passes[0], w, h, 255, 0, ad.colour);
  if (pixels.empty()) {
    w = h = 0;
    return {};
  }
  if (antialias) AntialiasingBlend(pixels.data(), w, h, 32, kNoKey, CaptureBlur(object));
  return pixels;
}

}  // namespace

std::vector<uint8_t> NamedDrawingObject::GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool keepTransform,
                                                             bool antialias) {
  return CaptureRGBAPixels(this, DrawingWindow(this, true), w, h, ad, keepTransform, antialias);
}

std::vector<uint8_t> UprightRGBAPixelsIn(NamedDrawingObject& object, WinObject* window, int& w, int& h) {
  AntialiasData ad;
  ad.colour = g_platformContext ? g_platformContext->defaultColors[0] : 0;
  return CaptureRGBAPixels(&object, window, w, h, ad, false, false);
}

bool DrawObjectIntoDevice(NamedDrawingObject& object, WinDrawDevice& device, const WH& size, XY at,
                          const Matrix3* matrix) {
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!gc) return false;
  os::Window* window = nullptr;
  WH previousSize{};
  std::unique_ptr<WinDrawDevice> saved = gc->SwitchDevice(&device, &size, &window, &previousSize);
  if (!saved) return false;
  DrawDeviceInterface* drawing = matrix ? CurrentDrawGC().GetDrawDevice() : nullptr;
  if (drawing) drawing->PushTransformMatrix(matrix);
  {
    DeviceMatrixScope matrixRules(drawing != nullptr);
    CaptureScope scope(&object);
    object.PositionConfigure(at.x, at.y, 1);
    const WH extent = object.SizeBeforeTransform();
    object.ClearDeviceHandle();
    DrawCapture(&object, at, extent, kDrawStateCapturing);
    object.ClearDeviceHandle();
  }
  if (drawing) drawing->PopTransformMatrix();
  gc->RestoreDevice(std::move(saved), window, &previousSize);
  return true;
}

const uint8_t* NamedDrawingObject::GetOriginalRGBAPixels(int& w, int& h, bool keepTransform) {
  if (pixelCache) {
    w = int(pixelCacheWidth + 0.1f);
    h = int(pixelCacheHeight + 0.1f);
    return pixelCache;
  }
  AntialiasData ad;
  ad.colour = g_platformContext ? g_platformContext->defaultColors[0] : 0;
  std::vector<uint8_t> pixels = GetObjectRGBAPixels(w, h, ad, keepTransform, false);
  if (pixels.empty()) return nullptr;
  pixelCache = static_cast<unsigned char*>(MemAlloc(pixels.size()));
  std::memcpy(pixelCache, pixels.data(), pixels.size());
  pixelCacheWidth = float(w);
  pixelCacheHeight = float(h);
  return pixelCache;
}

ImageStruct* NamedDrawingObject::GetObjectImage(XY& pos, WH& size, unsigned long background, bool makeTransparent) {
  WinObject* window = DrawingWindow(this, false);
  if (!window) return nullptr;
  WindowDrawBracket bracket(window);
  WinDrawGC* gc = CurrentWinDrawGC();
  CaptureScope scope(this);
  pos = ActualDrawPosition();
  // The box is that of the object's own picture.
  state |= kDrawStateCapturing;
  XY corners[4];
  GetObjectVertex(this, corners);
  const XYWH r = GetRect(corners, 4);
  size = WH{r.w, r.h};
  if (!BeginCapture(gc, this, size, nullptr)) return nullptr;
  ClearDeviceHandle();
  // The colour the picture shows where the object leaves its box clear.
  uint32_t key = uint32_t(background);
  if (IsTransparent() && background) {
    FillCapture(size, key);
  } else if (IsTransparent()) {
    FillCheckerboard(size);
    key = DevicePixelAtOrigin(*gc);
  }
  // The object moves so that its box starts at the device origin.
  XY at = Minus(PositionBeforeTransform(), XY{r.x, r.y});
  if (x != kUnsetCoordinate && y != kUnsetCoordinate) {
    at = XY{ResolvedCoordinate(x) - r.x, ResolvedCoordinate(y) - r.y};
    PositionConfigure(at.x, at.y, 1);
  }
  DrawCapture(this, at, SizeBeforeTransform(), kDrawStateCapturing);
  ClearDeviceHandle();
  ImagePtr image = ImageOfCapture(gc->EndBufferToContext());
  if (image && makeTransparent && (key & kColorMarkerMask)) image->SetTransparentColor(key, 0, 0, true);
  return image.release();
}

ImageStruct* NamedDrawingObject::GetObjectThumbImage(XY& pos, WH& size, unsigned long background,
                                                     bool makeTransparent) {
  return GetObjectImage(pos, size, background, makeTransparent);
}

ImageStruct* NamedDrawingObject::GetChildrenImage(XY& pos, WH& size, unsigned long background, bool makeTransparent) {
  WinObject* window = DrawingWindow(this, false);
  if (!window) return nullptr;
  size = ChildrenSize(false);
  pos = ChildStartXY();
  WindowDrawBracket bracket(window);
  WinDrawGC* gc = CurrentWinDrawGC();
  CaptureScope scope(this);
  if (!BeginCapture(gc, this, size, nullptr)) return nullptr;
  ClearDeviceHandle();
  const bool transparent = IsTransparent();
  if (transparent && background) {
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(0, 0, size.w, size.h, uint32_t(background));
  }
  state |= kDrawStateCapturing | kDrawStateCapturingChildren;
  SetUseTempDCFlag(1);
  ResetChildTransformMatrix();
  XY origin = zeroPoint;
  DrawChildren(origin, size, nullptr);
  ClearDeviceHandle();
  ImagePtr image = ImageOfCapture(gc->EndBufferToContext());
  // The background becomes clear: as the transparent colour with its mask,
  // or for a transparent object as a colour key that also clears the alpha.
  if (image && background && (makeTransparent || transparent))
    image->SetTransparentColor(uint32_t(background), 0, 0, true);
  return image.release();
}
