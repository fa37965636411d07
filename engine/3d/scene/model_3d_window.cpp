// The size of a World3D and its client window: the size rules, a new size
// stored in the unit kind of the old one, the display rule for windows as
// large as the display, and the accelerated child window that the world
// opens over its rectangle, places, shapes with its view clip, draws its
// frames in and closes.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/3d/scene/model_3d.h"
#include "engine/app/app_context.h"
#include "engine/app/library/launch_builtins.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/os/region.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/script_context.h"

namespace {

constexpr float kRelativeScale = 10000.0f;
// Object flags: the children are being configured, and were.
constexpr unsigned long kObjConfiguringChildren = 0x400;
constexpr unsigned long kObjChildrenConfigured = 0x800;
// An object flag: the object is not erased.
constexpr unsigned long kObjNotErased = 0x1000000;
// The flags of a client window: a child window that draws with a rendering
// context of its own.
constexpr unsigned long kClientWindowStyle = kWinStyleOwnDevice | kWinStyleChild;
// The environment change of a new display: windows and device handles go.
constexpr unsigned short kEnvironmentDisplayChanged = 4;
// A client window whose size differs from the world's by less than this
// (logical units) keeps its size.
constexpr float kSideChange = 0.001f;
constexpr float kDefaultSide = 2.0f;
// The object tag bit of drawable objects.
constexpr unsigned long kDrawableTagBit = 0x1000;

bool IsUnusableSide(float v) {
  return v == kGeoUnset || v <= 0 || (v >= kGeoRelativeStart && v <= kGeoRelativeZero) ||
         (v > kGeoPixelBandStart && v <= kGeoPixelZero);
}

// The length of one screen pixel in logical units (the context's scale).
float PixelWidth() {
  const DrawGC& gc = CurrentDrawGC();
  const float pitch = gc.logicalPitchX * gc.displayScaleX;
  return pitch > 0 ? 1.0f / pitch : 1.0f;
}

float PixelHeight() {
  const DrawGC& gc = CurrentDrawGC();
  const float pitch = gc.logicalPitchY * gc.displayScaleY;
  return pitch > 0 ? 1.0f / pitch : 1.0f;
}

// The display's size in pixels.
int DisplayPixelsWide() {
  if (g_platformContext && g_platformContext->displayMetrics.screenWidth > 0)
    return g_platformContext->displayMetrics.screenWidth;
  return GetScreenMetrics().screenWidth;
}

int DisplayPixelsHigh() {
  if (g_platformContext && g_platformContext->displayMetrics.screenHeight > 0)
    return g_platformContext->displayMetrics.screenHeight;
  return GetScreenMetrics().screenHeight;
}

// The OpenGL driver's name as the context recorded it, probed once.
std::string RendererName() {
  if (!g_appContext) return {};
  if (!g_appContext->librarySystem.rendererName) launch_builtins::Probe3D(*g_appContext);
  return g_appContext->librarySystem.rendererName.value_or(std::string());
}

bool SameSize(const WH& a, const WH& b, float tolerance) {
  return std::fabs(a.w - b.w) < tolerance && std::fabs(a.h - b.h) < tolerance;
}

}  // namespace

// ---- Sizes

WH Model3D::DefaChildrenSize() {
  WH size{width, height};
  const WH view = ViewSize();
  if (IsUnusableSide(size.w)) size.w = IsUnusableSide(view.w) ? kDefaultSide : view.w;
  if (IsUnusableSide(size.h)) size.h = IsUnusableSide(view.h) ? kDefaultSide : view.h;
  return size;
}

void Model3D::DefaSizeSettings() { sizeSetting = DefaChildrenSize(); }

WH Model3D::MySize() {
  WH size = sizeSetting;
  const DrawGC& gc = CurrentDrawGC();
  if (size.w < kGeoUnset && size.h < kGeoUnset && gc.PixelX(size.w) == DisplayPixelsWide() &&
      gc.PixelY(size.h) + 1 == DisplayPixelsHigh())
    size.h += PixelHeight();
  return size;
}

WH Model3D::ClientWindowSize(WH size) {
  const DrawGC& gc = CurrentDrawGC();
  const long wide = DisplayPixelsWide();
  const long high = DisplayPixelsHigh();
  if (RendererName().starts_with("3Dfx")) {
    if (gc.PixelX(size.w) >= wide) size.w = float(wide) * PixelWidth();
    if (gc.PixelY(size.h) >= high) size.h = float(high - 1) * PixelHeight();
  } else if (gc.PixelX(size.w) == wide && gc.PixelY(size.h) == high) {
    size.h -= PixelHeight();
  }
  return size;
}

bool Model3D::SizeConfigure(float w, float h, unsigned char force) {
  const DrawGC& gc = CurrentDrawGC();
  NamedDrawingObject* encloser = DrawableOf(Encloser());
  const WH client = encloser ? encloser->ClientSize() : WH{kDefaultSide, kDefaultSide};
  auto stored = [&gc](float old, float length, float extent, long displayPixels, float displayCode, bool horizontal) {
    if (old >= kGeoRelativeStart && extent > 0) return length / extent * kRelativeScale + kGeoRelativeZero;
    const long pixels = horizontal ? gc.PixelX(length) : gc.PixelY(length);
    if (old == displayCode && pixels == displayPixels) return displayCode;
    if (old >= kGeoPixelBandStart && old < kGeoRelativeStart)
      return length * (horizontal ? gc.logicalPitchX : gc.logicalPitchY) + kGeoPixelZero;
    return length;
  };
  const WH setting{stored(sizeSetting.w, w, client.w, DisplayPixelsWide(), kGeoScreenWidth, true),
                   stored(sizeSetting.h, h, client.h, DisplayPixelsHigh(), kGeoScreenHeight, false)};
  if (setting == sizeSetting) return false;
  sizeSetting = setting;
  if (setting.w == 0 || force) width = setting.w;
  if (setting.h == 0 || force) height = setting.h;
  if (clientWindow) {
    const WH shown = ClientWindowSize(Size());
    clientWindow->Resize(shown.w, shown.h);
    ResetClientRegion();
  }
  SetViewer(nullptr, 0, 1);
  if (Realized()) V3dClearTexture(shadowTexture);
  FreeDepthMatrices();
  CallHandler("OnSizeChanged", nullptr);
  return true;
}

bool Model3D::ConfigureChildren(void* unused) {
  const bool configured = NamedDrawingObject::ConfigureChildren(unused);
  flags |= kObjConfiguringChildren;
  DefaSizeSettings();
  flags &= ~kObjConfiguringChildren;
  flags |= kObjChildrenConfigured;
  if (!orthogonal) {
    WH size{width, height};
    SetViewer(&size, 0, 0);
    if (viewNear > 0 && viewNear < 0.1f) viewNear = 0.1f;
    if (viewFar > 0 && viewFar < viewNear) viewFar = viewNear + 100;
  }
  return configured;
}

// ---- Client window

bool Model3D::DrawsInClientWindow() {
  const os::Display* display = g_platformContext ? g_platformContext->display : nullptr;
  return (style & kView3DUse3DAcc) && display && !display->IsHeadless();
}

WinObject* Model3D::Window() { return clientWindow; }

void Model3D::CreateClientWin() {
  if (clientWindow || (state & kDrawStateTempDevice) || !DrawsInClientWindow()) return;
  const XY at = ActualDrawPosition();
  const WH size = Size();
  // The window of the window system that shows the world: a composite
  // opened in a window of its own holds the world without being a window.
  WinObject* osWindow = GetOSWindow();
  if (!osWindow || size.w <= 0 || size.h <= 0) return;
  const WH shown = ClientWindowSize(size);
  clientWindow = new WinOSObject(nullptr, osWindow);
  clientWindow->style = kClientWindowStyle;
  clientWindow->SetBackgroundColor(AllocColor(bkgColor.red, bkgColor.green, bkgColor.blue));
  clientWindow->SetOwner(this);
  clientWindow->AddRefObject(this);
  clientWindow->PositionConfigure(at.x, at.y, 1);
  clientWindow->SetSize(shown.w, shown.h);
  clientWindow->RealizeWindow();
  ResetClientRegion();
  fullClear = 1;
}

// The window of the window system goes at once; the window object, which
// may be dispatching the event that closes it, is freed between two
// messages where the script context queues deletions.
void Model3D::CloseClientWin() {
  if (!clientWindow) return;
  ClearDeviceHandle();
  WinOSObject* closing = std::exchange(clientWindow, nullptr);
  closing->SubRefObject(this);
  closing->ClearOwner();
  closing->Close();
  if (g_scriptContext) {
    g_scriptContext->DeletionQueue.Queue(closing);
  } else {
    closing->Remove();
    TreeNode::Free(closing);
  }
}

void Model3D::ResetClientRegion() {
  if (!clientWindow) return;
  auto* clip = dynamic_cast<Outline*>(viewClip);
  std::optional<os::Region> area;
  if (clip && clientWindow->WindowID()) area = clip->GetClipRegion(0, 0, Size());
  clientWindow->SetWindowRegion(area ? &*area : nullptr);
}

// Without overwrite a place the script gave stays: the layout of the
// window around the world offers every child a place, and a world that took
// it would show at the window's corner (and its client window with it).
bool Model3D::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  if (moved && clientWindow) {
    NamedDrawingObject* holder = DrawableOf(parent);
    if (holder && (holder->ObjTag() & kDrawableTagBit)) {
      const XY at = ActualDrawPosition();
      clientWindow->Move(at.x, at.y);
    } else {
      clientWindow->Move(px, py);
    }
  }
  return moved;
}

void Model3D::ResetChildTransformMatrix() {
  ClearTransformMatrix();
  fullClear = 1;
  if (!clientWindow) return;
  const WH size = Size();
  if (size.w <= 0 || size.h <= 0) return;
  XYWH old{};
  clientWindow->Rect(&old);
  const WH shown = ClientWindowSize(size);
  const XY at = ActualDrawPosition();
  clientWindow->ResetBoundary(at.x, at.y, shown.w, shown.h, 1);
  ResetClientRegion();
  if (!SameSize(WH{old.w, old.h}, shown, kSideChange)) {
    DictionaryPtr args = NewHandlerArguments(this);
    AddPairArgument(args.get(), "size", "WH", shown.w, shown.h);
    CallHandler("OnChangeSize", std::move(args));
  }
  fullClear = 1;
}

void Model3D::Hide(unsigned char update) {
  NamedDrawingObject::Hide(update);
  CloseClientWin();
}

bool Model3D::EnvironmentChanged(unsigned short code) {
  if (code != kEnvironmentDisplayChanged) return NamedDrawingObject::EnvironmentChanged(code);
  CloseClientWin();
  picture_.reset();
  return false;
}

void Model3D::Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update) {
  if (flags & kObjNotErased) return;
  if (!clientWindow) {
    NamedDrawingObject::Erase(rect, keepSelf, limit, update);
    return;
  }
  WH size = Size();
  XYWH shown{};
  clientWindow->Rect(&shown);
  const WH wanted = ClientWindowSize(size);
  if (!SameSize(WH{shown.w, shown.h}, wanted, PixelWidth())) {
    const XY at = ActualDrawPosition();
    clientWindow->ResetBoundary(at.x, at.y, wanted.w, wanted.h, 1);
    ResetClientRegion();
    SetViewer(&size, 0, 0);
    fullClear = 1;
  }
  clientWindow->StartDraw();
  DrawClientWindowFrame(size);
  clientWindow->FlushWindow(nullptr);
  clientWindow->EndDraw();
}

void Model3D::DrawClientWindowFrame(WH& size) {
  XY origin{0, 0};
  clientFrame_ = true;
  DrawWorld(origin, size, nullptr);
  clientFrame_ = false;
}
