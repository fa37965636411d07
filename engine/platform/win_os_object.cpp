#include "engine/platform/win_os_object.h"

#include <algorithm>

#include "engine/core/memory.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/brush.h"
#include "engine/os/canvas.h"
#include "engine/os/display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/window_event_proc.h"

bool g_windowGeometryChanged = false;

namespace {

constexpr float kUnsetPosition = 100000.0f;

}  // namespace

// ---- Style and size ------------------------------------------------------------------------

os::WindowParams WindowParamsOfStyle(unsigned long style) {
  os::WindowParams params;
  const bool caption = style & kWinStyleHasCaption;
  params.caption = caption || (style & (kWinStyleHasBorder | kWinStyleHasThickBorder | kWinStyleOverlapped));
  params.minimize_box = (caption || (style & kWinStyleOverlapped)) && !(style & kWinStyleNoMinimize);
  params.resizable = style & (kWinStyleHasThickBorder | kWinStyleOverlapped);
  params.no_activate = style & kWinStyleNoActivate;
  params.tool_window = style & kWinStyleToolWindow;
  return params;
}

std::optional<int> WindowSidePixels(float size, bool horizontal) {
  if (IsUnusableWindowSize(size)) return std::nullopt;
  const DrawGC* gc = g_currentDrawGC;
  const long pixels = gc ? (horizontal ? gc->PixelX(size) : gc->PixelY(size)) : long(size);
  return int(std::clamp(pixels, 1l, 32767l));
}

WinDrawGC* CurrentWinDrawGC() { return dynamic_cast<WinDrawGC*>(g_currentDrawGC); }

WinDrawDevice* BackBuffer() {
  WinDrawGC* gc = CurrentWinDrawGC();
  return gc ? gc->BackBuffer() : nullptr;
}

WinOSObject* CreateDesktopTop() {
  auto* desktop = new WinOSObject("winDesktop");
  desktop->desktop_ = true;
  const os::Display* display = g_platformContext ? g_platformContext->display : nullptr;
  const DrawGC& gc = CurrentDrawGC();
  const int w = display ? display->ScreenWidth() : GetScreenMetrics().screenWidth;
  const int h = display ? display->ScreenHeight() : GetScreenMetrics().screenHeight;
  desktop->PositionConfigure(0, 0, 1);
  desktop->width = float(w) / (gc.logicalPitchX * gc.displayScaleX);
  desktop->height = float(h) / (gc.logicalPitchY * gc.displayScaleY);
  return desktop;
}

// ---- The object --------------------------------------------------------------------------

WinOSObject::WinOSObject(const char* name, NamedDrawingObject* parentObject)
    : WinObject(ClassIdByName("WinOSObject"), name, parentObject) {}

WinOSObject::WinOSObject(const char* name) : WinObject(ClassIdByName("WinOSObject"), name) {}

WinOSObject::~WinOSObject() { Close(); }

void WinOSObject::Clearance() {
  Close();
  WinObject::Clearance();
}

bool WinOSObject::DoubleBuffered() const {
  return !(style & (kWinStyleSingleBuffer | kWinStyleOwnDeviceOnly | kWinStyleOwnDevice));
}

std::string WinOSObject::ShownTitle() {
  if (title && title[0] != '@') return title;
  const char* text = title ? title + 1 : (IsAnonymous() ? "" : Name());
  FontNode* font = nullptr;
  const char* shown = g_platformContext ? g_platformContext->NationTranslation(this, text, font) : text;
  return shown ? shown : "";
}

void WinOSObject::RealizeWindow() {
  if (window_ || desktop_ || !g_platformContext || !g_platformContext->display) return;
  os::Display& display = *g_platformContext->display;
  os::WindowParams params = WindowParamsOfStyle(style);
  os::Window* parentWindow = nullptr;
  for (NamedNode* p = Parent(); p && !parentWindow; p = p->Parent()) {
    if (auto* osParent = dynamic_cast<WinOSObject*>(p)) parentWindow = osParent->WindowID();
  }
  if ((style & kWinStyleChild) && !(style & kWinStylePopup) && parentWindow) {
    params.kind = os::WindowKind::kChild;
    params.parent = parentWindow;
  }
  XY at = ActualDrawPosition();
  int w = WindowSidePixels(width, true).value_or(kDefaultWindowWidth);
  int h = WindowSidePixels(height, false).value_or(kDefaultWindowHeight);
  int x = at.x == kUnsetPosition ? 0 : int(g_currentDrawGC ? g_currentDrawGC->PixelX(at.x) : long(at.x));
  int y = at.y == kUnsetPosition ? 0 : int(g_currentDrawGC ? g_currentDrawGC->PixelY(at.y) : long(at.y));
  if (style & kWinStyleFullScreen) {
    x = y = 0;
    w = display.ScreenWidth();
    h = display.ScreenHeight();
  }
  params.rect = os::IRect{x, y, x + w, y + h};
  params.title = display.GetCodePage().ToUtf8(ShownTitle());
  window_ = display.CreateWindow(params);
  if (!window_) return;
  BindWindowObject(window_.get(), this);
  os::Window* raw = window_.get();
  window_->SetHandler([this, raw](const os::Event& e) {
    if (e.kind == os::EventKind::kPaint) updateRegion_ = e.damage;
    WYMWindowEventProc(raw, e);
  });
  g_windowGeometryChanged = true;
  if (WinDrawGC* gc = CurrentWinDrawGC(); gc && DoubleBuffered()) gc->CreateBackBuffer(window_.get(), style);
  if (style & kWinStyleIconized) window_->Minimize();
  window_->Show(!(style & kWinStyleKeepZOrder) && !(style & kWinStyleNoActivate));
}

void WinOSObject::UnrealizeWindow() {
  if (!window_) return;
  const bool changed = g_windowGeometryChanged;
  Close();
  g_windowGeometryChanged = changed;
}

void WinOSObject::Close() {
  if (!window_) return;
  std::unique_ptr<os::Window> closing = std::move(window_);
  BindWindowObject(closing.get(), nullptr);
  if (WinDrawGC* gc = CurrentWinDrawGC()) gc->ReleaseDrawable(closing.get());
  closing->SetHandler(nullptr);
  closing->Destroy();
  drawDepth_ = 0;
  connection_ = Connection::kNone;
  g_windowGeometryChanged = true;
}

void WinOSObject::SetTitle(const char* text) {
  WinObject::SetTitle(text);
  if (window_ && (style & kWinStyleHasCaption) && g_platformContext && g_platformContext->display) {
    window_->SetTitle(g_platformContext->display->GetCodePage().ToUtf8(ShownTitle()));
  }
}

void WinOSObject::ResetBoundary(float px, float py, float w, float h, unsigned char redraw) {
  if (!window_) {
    WinObject::ResetBoundary(px, py, w, h, redraw);
    return;
  }
  g_windowGeometryChanged = true;
  const long x = g_currentDrawGC ? g_currentDrawGC->PixelX(px) : long(px);
  const long y = g_currentDrawGC ? g_currentDrawGC->PixelY(py) : long(py);
  const int pw = WindowSidePixels(w, true).value_or(window_->Geometry().Width());
  const int ph = WindowSidePixels(h, false).value_or(window_->Geometry().Height());
  window_->SetGeometry(os::IRect{int(x), int(y), int(x) + pw, int(y) + ph});
  width = w;
  height = h;
  PositionConfigure(px, py, 1);
}

void WinOSObject::Minimize() {
  if (window_) window_->Minimize();
}

void WinOSObject::Restore() {
  if (window_) window_->Restore();
}

bool WinOSObject::IsMinimized() { return window_ && window_->State() == os::WindowState::kMinimized; }

// ---- Events ------------------------------------------------------------------------------

int WinOSObject::WhenEvent(WinObject*, int code, WinEventStruct* event) {
  switch (code) {
    case kEventDisplay:
      return Paint();
    case kEventEraseBackground:
      return 1;
    case kEventMoved:
    case kEventResized:
      g_windowGeometryChanged = true;
      if (window_ && code == kEventResized) {
        const os::IRect r = window_->Geometry();
        const DrawGC* gc = g_currentDrawGC;
        width = gc ? float(r.Width()) / (gc->logicalPitchX * gc->displayScaleX) : float(r.Width());
        height = gc ? float(r.Height()) / (gc->logicalPitchY * gc->displayScaleY) : float(r.Height());
      }
      break;
    case kEventDestroy: {
      if (owner) owner->WhenEvent(this, code, event);
      if (window_) {
        if (WinDrawGC* gc = CurrentWinDrawGC()) gc->ReleaseDrawable(window_.get());
        BindWindowObject(window_.get(), nullptr);
        // The handler that is running now belongs to the window: the dead
        // window stays until the object goes.
        destroyedWindow_ = std::move(window_);
      }
      drawDepth_ = 0;
      connection_ = Connection::kNone;
      MarkDestroy();
      return 1;
    }
    case kEventActivate:
      if (style & kWinStyleNoActivate) return 3;
      if (owner) owner->WhenEvent(this, code, event);
      return 1;
    case kEventDeactivate:
      if (owner) owner->WhenEvent(this, code, event);
      return 1;
    case kEventMouseActivate:
      return (style & kWinStyleNoActivate) ? 3 : 1;
    case kEventQuit:
      if (g_platformContext) g_platformContext->quitRequested = true;
      break;
    case kEventButtonPress:
      if (window_ && !Parent()) window_->Raise();
      break;
    default:
      break;
  }
  return owner ? owner->WhenEvent(this, code, event) : 0;
}

int WinOSObject::Paint() {
  if (!owner) return 0;
  StartDraw();
  WinDrawGC* gc = CurrentWinDrawGC();
  if (g_windowGeometryChanged && !updateRegion_.IsEmpty() && gc) {
    const os::Region region = updateRegion_;
    gc->SetClip(&region);
    DrawBackground();
    owner->WhenEvent(this, kEventDisplay, nullptr);
    FlushWindow(&region);
    gc->SetClip(nullptr);
    g_windowGeometryChanged = false;
  } else {
    DrawBackground();
    owner->WhenEvent(this, kEventDisplay, nullptr);
    FlushWindow(nullptr);
  }
  updateRegion_.Clear();
  EndDraw();
  return 0;
}

// ---- Drawing -----------------------------------------------------------------------------

void WinOSObject::StartDraw() {
  if (++drawDepth_ > 1) return;
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!gc || !window_) return;
  if (DoubleBuffered() && BackBuffer()) {
    gc->ConnectDrawDevice(window_.get(), BackBuffer());
    connection_ = Connection::kBackBuffer;
  } else {
    gc->ConnectDrawable(window_.get());
    connection_ = Connection::kWindow;
  }
  gc->SetBufferSize(width, height);
}

void WinOSObject::EndDraw() {
  if (drawDepth_ == 0 || --drawDepth_ > 0) return;
  WinDrawGC* gc = CurrentWinDrawGC();
  if (gc && connection_ == Connection::kBackBuffer) gc->DisconnectDrawDevice();
  if (gc && connection_ == Connection::kWindow) gc->DisconnectDrawable();
  connection_ = Connection::kNone;
}

void WinOSObject::FlushWindow(const os::Region* region) {
  if (!window_ || !DoubleBuffered()) return;
  WinDrawDevice* backBuffer = BackBuffer();
  if (backBuffer && backBuffer->DeviceBitmap()) window_->Present(*backBuffer->DeviceBitmap(), region);
}

void WinOSObject::DrawBackground() {
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!window_ || !gc || !gc->Device() || (style & kWinStyleOwnDevice)) return;
  os::Canvas* canvas = gc->Device()->GetDrawDevice();
  if (!canvas) return;
  const os::IRect r = window_->Geometry();
  canvas->FillRegion(os::Region(os::IRect{0, 0, r.Width(), r.Height()}), os::Brush::Solid(ToColor32(background)));
}
