/*
 * Gives a window object a real window of the window system and keeps the two in step.
 * RealizeWindow turns style, size and position into window parameters, creates the window and
 * routes its events through WYMWindowEventProc; WhenEvent then handles them or passes them to the
 * owner. Painting runs between StartDraw and EndDraw, which connect the current drawing context to
 * an OpenGL context, the back buffer or the window itself. Sizes are held in logical units and
 * converted to pixels at the window. Without a window, the moving, sizing and pointer methods fall
 * back to WinObject.
 */
#include "engine/platform/win_os_object.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/brush.h"
#include "engine/os/canvas.h"
#include "engine/os/display.h"
#include "engine/os/raster_op.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/device_copy.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawing_flag.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/window_event_proc.h"

// One flag for all windows. Creating, closing, moving or resizing a window sets it, Paint reads
// it, and UnrealizeWindow puts back the value it had before.
bool g_windowGeometryChanged = false;

namespace {

// A coordinate with this value counts as not set: RealizeWindow puts the window at pixel 0 on that
// axis, and the other axis keeps its own value.
constexpr float kUnsetPosition = 100000.0f;

}  // namespace

// ---- Style and size ------------------------------------------------------------------------

os::WindowParams WindowParamsOfStyle(unsigned long style) {
  os::WindowParams params;
  // A caption, either border style or the overlapped style each give a caption. The minimize box
  // needs a caption or the overlapped style and yields to the no-minimize style; a thin border
  // alone gives a caption but neither a minimize box nor resizing.
  const bool caption = style & kWinStyleHasCaption;
  params.caption = caption || (style & (kWinStyleHasBorder | kWinStyleHasThickBorder | kWinStyleOverlapped));
  params.minimize_box = (caption || (style & kWinStyleOverlapped)) && !(style & kWinStyleNoMinimize);
  params.resizable = style & (kWinStyleHasThickBorder | kWinStyleOverlapped);
  params.no_activate = style & kWinStyleNoActivate;
  params.tool_window = style & kWinStyleToolWindow;
  params.save_under = style & kWinStyleSaveUnder;
  params.opengl = style & kWinStyleOwnDevice;
  return params;
}

void AdjustWindowSize(unsigned long /*style*/, WH& size) {
  size.w = std::min(size.w, DisplayWidth());
  size.h = std::min(size.h, DisplayHeight());
}

// Empty for an unusable size, so that each caller picks its own substitute: RealizeWindow takes
// the default size, ResetBoundary the present pixels. Otherwise the result lies in 1 to 32767.
// Without a drawing context the size counts as pixels, so 0.5 gives 1 and 50000 gives 32767.
std::optional<int> WindowSidePixels(float size, bool horizontal) {
  if (IsUnusableWindowSize(size)) return std::nullopt;
  const DrawGC* gc = g_currentDrawGC;
  const long pixels = gc ? (horizontal ? gc->PixelX(size) : gc->PixelY(size)) : long(size);
  return int(std::clamp(pixels, 1l, 32767l));
}

// Null when there is no current drawing context and also when it is of another kind, so callers
// test the result before they draw.
WinDrawGC* CurrentWinDrawGC() { return dynamic_cast<WinDrawGC*>(g_currentDrawGC); }

WinDrawDevice* BackBuffer() {
  WinDrawGC* gc = CurrentWinDrawGC();
  return gc ? gc->BackBuffer() : nullptr;
}

// Needs a live window, whose geometry it reads without a test. The result can be null, in which
// case StartDraw draws on the window directly.
WinDrawDevice* WinOSObject::BackBufferOfWindow(WinDrawGC& gc) {
  const os::IRect r = window_->Geometry();
  return gc.BackBufferFor(r.Width(), r.Height());
}

// Makes an object as large as the screen that gets no window: desktop_ makes RealizeWindow return
// at once. The screen's pixels are divided by pitch times scale, so 1920 pixels at pitch 2 and
// scale 1.5 become a width of 640.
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

namespace {

// Every window object that exists, so that the windows of the window system
// can all be closed before the display goes (main thread only).
std::set<WinOSObject*>& LiveWindowObjects() {
  static std::set<WinOSObject*> live;
  return live;
}

}  // namespace

WinOSObject::WinOSObject(const char* name, NamedDrawingObject* parentObject)
    : WinObject(ClassIdByName("WinOSObject"), name, parentObject) {
  LiveWindowObjects().insert(this);
}

WinOSObject::WinOSObject(const char* name) : WinObject(ClassIdByName("WinOSObject"), name) {
  LiveWindowObjects().insert(this);
}

WinOSObject::~WinOSObject() {
  Close();
  // Close returns early without a window, yet StartDraw counts and holds the drawing flag even
  // then, so the depth is reset here as well.
  ResetDrawDepth();
  LiveWindowObjects().erase(this);
}

// Returns how many windows of the window system went, not how many objects. An object that was
// realized again after its window was destroyed holds a dead and a live window and counts twice.
int WinOSObject::CloseEveryWindow() {
  int closed = 0;
  // Closing tells nobody (the handler goes first), so the set stays as it is.
  for (WinOSObject* object : std::vector<WinOSObject*>(LiveWindowObjects().begin(), LiveWindowObjects().end())) {
    // A window that the window system destroyed (with its parent, say) is
    // kept dead until its object goes, which may be after the display: no
    // handler of it runs any more, so it goes now.
    if (object->destroyedWindow_) {
      object->destroyedWindow_.reset();
      ++closed;
    }
    if (!object->window_) continue;
    object->Close();
    ++closed;
  }
  return closed;
}

void WinOSObject::Clearance() {
  // The picture of the screen under the window outlives Close, so it is given up here separately.
  ClearSaveBitsUnder();
  Close();
  WinObject::Clearance();
}

bool WinOSObject::DoubleBuffered() const {
  return !(style & (kWinStyleSingleBuffer | kWinStyleOwnDeviceOnly | kWinStyleOwnDevice));
}

bool WinOSObject::DrawsWithGL() const {
  return (style & kWinStyleOwnDevice) && window_ && window_->NativeHandles().display;
}

// Lends the window's OpenGL record to the drawing context; glRecord_ is empty until EndDraw takes
// it back. The record is made on first use. One without a rendering context is kept, so later
// drawings don't try to create it again, and false makes StartDraw use another connection.
bool WinOSObject::ConnectGL() {
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!gc || !DrawsWithGL()) return false;
  if (!glRecord_) {
    glRecord_ = GLContextRecordPtr(new GLContextRecord(os::GLContext::CreateForWindow(*window_)),
                                   [](GLContextRecord* record) { delete record; });
  }
  if (!glRecord_->HasRenderingContext()) return false;
  gc->ConnectGLWindow(window_.get(), std::move(glRecord_), glCaps_);
  return true;
}

// A title is shown as it stands unless it begins with '@', which marks text to translate: "@Open"
// looks up "Open". Without a title the object's name is looked up, or empty text for an anonymous
// object. Without a platform context the text stays untranslated.
std::string WinOSObject::ShownTitle() {
  if (title && title[0] != '@') return title;
  const char* text = title ? title + 1 : (IsAnonymous() ? "" : Name());
  FontNode* font = nullptr;
  const char* shown = g_platformContext ? g_platformContext->NationTranslation(this, text, font) : text;
  return shown ? shown : "";
}

// Does nothing when the window exists, for the desktop object, or without a display. If the window
// system refuses the window, window_ stays null and the object goes on as one without a window.
void WinOSObject::RealizeWindow() {
  if (window_ || desktop_ || !g_platformContext || !g_platformContext->display) return;
  os::Display& display = *g_platformContext->display;
  os::WindowParams params = WindowParamsOfStyle(style);
  os::Window* parentWindow = nullptr;
  os::Window* outermostWindow = nullptr;
  // The walk goes from the nearest parent outwards. The first window found becomes the parent of a
  // child window, the last one the owner of a pop-up. Parents without a window are passed over.
  for (NamedNode* p = Parent(); p; p = p->Parent()) {
    auto* osParent = dynamic_cast<WinOSObject*>(p);
    if (!osParent || !osParent->WindowID()) continue;
    if (!parentWindow) parentWindow = osParent->WindowID();
    outermostWindow = osParent->WindowID();
  }
  // The pop-up style wins over the child style. A child style with no parent window to be found
  // takes neither branch and keeps the default kind.
  if ((style & kWinStyleChild) && !(style & kWinStylePopup) && parentWindow) {
    params.kind = os::WindowKind::kChild;
    params.parent = parentWindow;
  } else if (style & kWinStylePopup) {
    // A pop-up of a window is owned by it: the window manager keeps it
    // above its owner, a full-screen owner too.
    params.owner = outermostWindow ? outermostWindow : HolderWindow();
  }
  XY at = ActualDrawPosition();
  int w = WindowSidePixels(width, true).value_or(kDefaultWindowWidth);
  int h = WindowSidePixels(height, false).value_or(kDefaultWindowHeight);
  int x = at.x == kUnsetPosition ? 0 : int(g_currentDrawGC ? g_currentDrawGC->PixelX(at.x) : long(at.x));
  int y = at.y == kUnsetPosition ? 0 : int(g_currentDrawGC ? g_currentDrawGC->PixelY(at.y) : long(at.y));
  const bool fullScreenApplication = IsFullScreenApplicationWindow();
  if ((style & kWinStyleFullScreen) || fullScreenApplication) {
    x = y = 0;
    w = display.ScreenWidth();
    h = display.ScreenHeight();
    // A child window gets the size of the screen too, but only a top-level one is created as full
    // screen.
    params.full_screen = params.kind == os::WindowKind::kTopLevel;
  }
  params.rect = os::IRect{x, y, x + w, y + h};
  params.title = display.GetCodePage().ToUtf8(ShownTitle());
  // What the screen shows there before the window covers it.
  if (WinDrawGC* gc = CurrentWinDrawGC(); gc && KeepsUnderImage()) gc->SaveScreenArea(nullptr, x, y, w, h, underImage_);
  window_ = display.CreateWindow(params);
  if (!window_) return;
  // Binding and handler come before Show, so that events caused by showing the window already find
  // their object.
  BindWindowObject(window_.get(), this);
  if (fullScreenApplication) {
    if (!hiddenCursor_) hiddenCursor_ = display.CreateCursor(os::StockCursor::kHidden);
    if (hiddenCursor_) window_->SetCursor(hiddenCursor_.get());
  }
  os::Window* raw = window_.get();
  // The damage is stored before the event is passed on, because Paint reads updateRegion_ and is
  // not given the event. The handler captures this object, so it has to be removed before the
  // object goes; Close does that.
  window_->SetHandler([this, raw](const os::Event& e) {
    if (e.kind == os::EventKind::kPaint) updateRegion_ = e.damage;
    WYMWindowEventProc(raw, e);
  });
  g_windowGeometryChanged = true;
  if (WinDrawGC* gc = CurrentWinDrawGC(); gc && DoubleBuffered()) gc->CreateBackBuffer(window_.get(), style);
  if (owner && HasFileDropTargetIn(this)) window_->AcceptDrops(true);
  if (style & kWinStyleIconized) window_->Minimize();
  // Either the keep-order or the no-activate style turns the argument to false.
  window_->Show(!(style & kWinStyleKeepZOrder) && !(style & kWinStyleNoActivate));
}

// Looks for an owner window for a pop-up that has no parent window: from the owner's parent to its
// view holder and that holder's window. The test against this keeps a window from becoming its own
// owner.
os::Window* WinOSObject::HolderWindow() {
  NamedDrawingObject* above = owner ? DrawableOf(owner->parent) : nullptr;
  NamedDrawingObject* holder = above ? above->GetViewHolder() : nullptr;
  auto* holderWindow = dynamic_cast<WinOSObject*>(holder ? holder->Window() : nullptr);
  return holderWindow && holderWindow != this ? holderWindow->WindowID() : nullptr;
}

bool WinOSObject::IsFullScreenApplicationWindow() {
  PlatformContext* context = g_platformContext;
  if (!context || !owner || owner != context->appModel) return false;
  // An embedded application fills its host's window instead.
  if (context->appMode == 4 || context->appMode == 5) return false;
  return context->IsFullScreenApplication();
}

void WinOSObject::UnrealizeWindow() {
  if (!window_) return;
  // Close marks the geometry as changed for all windows. Unrealizing is not meant to count as such
  // a change, so the earlier value is put back.
  const bool changed = g_windowGeometryChanged;
  Close();
  g_windowGeometryChanged = changed;
}

// Can be called repeatedly and in the middle of a drawing. The steps run from what depends on the
// window to the window itself: OpenGL context, binding, drawing connection, handler, then the
// window.
void WinOSObject::Close() {
  if (!window_) return;
  // The rendering context draws on the window: it goes first, also when
  // the window is closed while it draws and the context is lent out.
  if (connection_ == Connection::kGLWindow)
    if (WinDrawGC* gc = CurrentWinDrawGC()) gc->DisconnectGLWindow();
  glRecord_.reset();
  // window_ is empty from here on, so anything that the steps below call back into sees an object
  // without a window, and a nested Close returns at once.
  std::unique_ptr<os::Window> closing = std::move(window_);
  BindWindowObject(closing.get(), nullptr);
  if (WinDrawGC* gc = CurrentWinDrawGC()) gc->ReleaseDrawable(closing.get());
  // Without its handler the window reports nothing of its destruction, so kEventDestroy does not
  // run for a window closed here.
  closing->SetHandler(nullptr);
  closing->Destroy();
  // The EndDraw that still follows a drawing cut short by Close finds depth 0 and returns, so the
  // drawing flag is not released twice.
  ResetDrawDepth();
  connection_ = Connection::kNone;
  g_windowGeometryChanged = true;
}

void WinOSObject::SetTitle(const char* text) {
  WinObject::SetTitle(text);
  if (window_ && (style & kWinStyleHasCaption) && g_platformContext && g_platformContext->display) {
    window_->SetTitle(g_platformContext->display->GetCodePage().ToUtf8(ShownTitle()));
  }
}

void WinOSObject::SetWindowRegion(const os::Region* region) {
  if (window_) window_->SetShape(region);
}

// The one place through which Resize, Move and MoveRelative change a live window, so that pixels,
// logical size, cached geometry and position change together. A side whose size is unusable keeps
// the window's present pixels.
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
  const os::IRect moved{int(x), int(y), int(x) + pw, int(y) + ph};
  // Has to come before SetGeometry: it reads the old rectangle from the window and copies the
  // screen while the window still stands there.
  if (KeepsUnderImage()) RetakeUnderImage(moved);
  window_->SetGeometry(moved);
  width = w;
  height = h;
  InvalidateAllDrawableGeometry();
  PositionConfigure(px, py, 1);
}

void WinOSObject::Resize(float w, float h) {
  if (!window_) {
    WinObject::Resize(w, h);
    return;
  }
  XYWH now{};
  Rect(&now);
  // The window's own geometry fills in a side of 0 or less, so Resize(0, 50) changes the height
  // alone.
  ResetBoundary(now.x, now.y, w > 0 ? w : now.w, h > 0 ? h : now.h, 1);
}

void WinOSObject::Move(float px, float py) {
  if (!window_) {
    WinObject::Move(px, py);
    return;
  }
  XYWH now{};
  Rect(&now);
  ResetBoundary(px, py, now.w, now.h, 1);
}

void WinOSObject::MoveRelative(float dx, float dy) {
  if (!window_) {
    WinObject::MoveRelative(dx, dy);
    return;
  }
  XYWH now{};
  Rect(&now);
  ResetBoundary(now.x + dx, now.y + dy, now.w, now.h, 1);
}

void WinOSObject::Raise() {
  if (window_) window_->Raise();
  WinObject::Raise();
}

void WinOSObject::SetToForeground(unsigned char) {
  Raise();
  if (window_) window_->Focus();
}

void WinOSObject::Lower() {
  if (window_) window_->Lower();
  WinObject::Lower();
}

// Builds the new picture in the back buffer and then copies it to underImage_. What the back
// buffer held is overwritten, so the window has to be drawn again afterwards.
void WinOSObject::RetakeUnderImage(const os::IRect& moved) {
  WinDrawGC* gc = CurrentWinDrawGC();
  WinDrawDevice* backBuffer = gc ? gc->BackBufferFor(moved.Width(), moved.Height()) : nullptr;
  if (!backBuffer || !backBuffer->GetDrawDevice()) return;
  // The screen under the new rectangle, except where this window covers it
  // now: there the old picture of what lies under it counts.
  ScreenToBackBuffer(0, 0, moved.left, moved.top, moved.Width(), moved.Height());
  const os::IRect old = window_->Geometry();
  const os::IRect overlap = os::Intersect(old, moved);
  // Both offsets count from the corner of their own picture. Moving from left 100 to left 150 with
  // a width of 200 leaves an overlap from 150 to 300, which is copied from x 50 of the old picture
  // to x 0 of the new one.
  if (underImage_ && underImage_->DeviceBitmap() && !overlap.IsEmpty()) {
    backBuffer->GetDrawDevice()->BitBlt(overlap.left - moved.left, overlap.top - moved.top, overlap.Width(),
                                        overlap.Height(), underImage_->DeviceBitmap(), overlap.left - old.left,
                                        overlap.top - old.top, os::rop3::kSrcCopy);
  }
  if (!underImage_) underImage_ = std::make_unique<WinDrawDevice>();
  const os::Surface* kept = underImage_->DeviceBitmap();
  // A bitmap of another size is made only now, because the copy above still reads the old one.
  if (!kept || kept->Width() != moved.Width() || kept->Height() != moved.Height())
    underImage_->CreateDeviceBitmap(moved.Width(), moved.Height());
  if (os::Canvas* canvas = underImage_->GetDrawDevice()) {
    canvas->BitBlt(0, 0, moved.Width(), moved.Height(), backBuffer->DeviceBitmap(), 0, 0, os::rop3::kSrcCopy);
  }
}

void WinOSObject::Minimize() {
  if (window_) window_->Minimize();
}

void WinOSObject::Restore() {
  if (!window_) return;
  // Set by Maximize, which sizes the window itself without the window system's maximized state.
  // Such a window goes back to the stored rectangle; in other cases the window system restores it.
  if (maximizedRect_) {
    g_windowGeometryChanged = true;
    window_->SetGeometry(restoredRect_);
    width = LogicalX(restoredRect_.Width());
    height = LogicalY(restoredRect_.Height());
    InvalidateAllDrawableGeometry();
    maximizedRect_.reset();
    return;
  }
  window_->Restore();
}

bool WinOSObject::IsMinimized() { return window_ && window_->State() == os::WindowState::kMinimized; }

void WinOSObject::Maximize(unsigned char useWholeScreen) {
  if (!window_ || !g_platformContext || !g_platformContext->display) return;
  os::Display& display = *g_platformContext->display;
  const os::IRect area =
      useWholeScreen ? os::IRect{0, 0, display.ScreenWidth(), display.ScreenHeight()} : display.WorkArea();
  // Only the first of several calls stores the rectangle. Going from the work area to the whole
  // screen would otherwise make the maximized size the one to restore.
  if (!maximizedRect_) restoredRect_ = window_->Geometry();
  g_windowGeometryChanged = true;
  window_->SetGeometry(area);
  maximizedRect_ = area;
  width = LogicalX(area.Width());
  height = LogicalY(area.Height());
  InvalidateAllDrawableGeometry();
}

bool WinOSObject::IsMaximized() {
  if (!window_) return false;
  if (window_->State() == os::WindowState::kMaximized) return true;
  // Counts a window sized by Maximize only while it still has that rectangle; once moved or
  // resized it no longer does.
  return maximizedRect_ && window_->Geometry() == *maximizedRect_;
}

// False without a window, unlike in WinObject, where a window is normal at all times.
bool WinOSObject::IsNormal() { return window_ && !IsMinimized() && !IsMaximized(); }

// ---- Geometry ----------------------------------------------------------------------------

float WinOSObject::LogicalX(long pixels) {
  // Pixels divided by pitch times scale: 300 pixels at pitch 2 and scale 1.5 are 100 logical
  // units.
  const DrawGC& gc = CurrentDrawGC();
  return float(pixels) / (gc.logicalPitchX * gc.displayScaleX);
}

float WinOSObject::LogicalY(long pixels) {
  const DrawGC& gc = CurrentDrawGC();
  return float(pixels) / (gc.logicalPitchY * gc.displayScaleY);
}

void WinOSObject::Rect(XYWH* rect) {
  if (!rect) return;
  if (!window_) {
    WinObject::Rect(rect);
    return;
  }
  const os::IRect r = window_->Geometry();
  *rect = XYWH{LogicalX(r.left), LogicalY(r.top), LogicalX(r.Width()), LogicalY(r.Height())};
}

os::IPoint WinOSObject::AbsPosition() { return window_ ? window_->ScreenOrigin() : os::IPoint{0, 0}; }

XY WinOSObject::AbsolutePosition() {
  const os::IPoint p = AbsPosition();
  return XY{LogicalX(p.x), LogicalY(p.y)};
}

WH WinOSObject::ClientSize() { return WH{std::max(width, 0.0f), std::max(height, 0.0f)}; }

// Computes the extent the content would need with this rectangle and changes nothing in the
// window. Content of 200 by 100 with a rectangle at (150, 20) of 80 by 30 gives 230 by 100 and
// true. The extent is filled in even when the result is false.
bool WinOSObject::ExtendExtent(float px, float py, float w, float h, WH* extent) {
  if (!extent) return false;
  *extent = ContentSize();
  bool grew = false;
  if (px + w > extent->w) {
    extent->w = px + w;
    grew = true;
  }
  if (py + h > extent->h) {
    extent->h = py + h;
    grew = true;
  }
  return grew;
}

void WinOSObject::GetPointerPosition(float* px, float* py) {
  if (!window_ || !g_platformContext || !g_platformContext->display) {
    WinObject::GetPointerPosition(px, py);
    return;
  }
  // The difference is taken in screen pixels and scaled afterwards, so the result is relative to
  // the window's own origin and is negative to the left of it or above it.
  const os::IPoint pointer = g_platformContext->display->PointerPosition();
  const os::IPoint origin = window_->ScreenOrigin();
  if (px) *px = LogicalX(pointer.x - origin.x);
  if (py) *py = LogicalY(pointer.y - origin.y);
}

bool WinOSObject::AbsPointInView(XY point) {
  const XY origin = AbsolutePosition();
  const WH size = ClientSize();
  const float px = point.x - origin.x;
  const float py = point.y - origin.y;
  // Left and top edges are inside, right and bottom edges outside: with a width of 100, 99.5 is in
  // view and 100 is not.
  return px >= 0 && py >= 0 && px < size.w && py < size.h;
}

// ---- Scrolling ---------------------------------------------------------------------------

std::optional<os::Region> WinOSObject::Scroll(XY from, WH size, XY to, XY clipFrom, WH clipSize) {
  if (!window_) return std::nullopt;
  const DrawGC& gc = CurrentDrawGC();
  const float unit = GetScreenMetrics().pixelUnit[0];
  auto pixelRect = [&gc](float px, float py, float w, float h) {
    const int left = int(gc.PixelX(px));
    const int top = int(gc.PixelY(py));
    // Width and height are converted on their own, not as far edges, so the pixel size does not
    // depend on where the rectangle lies.
    return os::IRect{left, top, left + int(gc.PixelX(w)), top + int(gc.PixelY(h))};
  };
  const os::IRect scroll = pixelRect(from.x, from.y, size.w, size.h);
  const os::IRect clip = pixelRect(clipFrom.x, clipFrom.y, clipSize.w + unit, clipSize.h + unit);
  const os::Region uncovered =
      window_->Scroll(int(gc.PixelX(to.x - from.x)), int(gc.PixelY(to.y - from.y)), scroll, clip);
  state |= kWindowStateScrolled;
  if (uncovered.IsEmpty()) return os::Region();
  // The uncovered box and a pixel round it, so that drawing that reaches
  // half a pixel over the edge is redrawn too.
  os::IRect box = uncovered.Box();
  // The box {0, 10, 50, 60} becomes {0, 9, 51, 61}: left and top stop at the window's edge, right
  // and bottom are not limited.
  if (box.left > 0) --box.left;
  if (box.top > 0) --box.top;
  ++box.right;
  ++box.bottom;
  return os::Region(box);
}

// Unlike Scroll, it invalidates the uncovered box itself and has the window updated before it
// returns. The result is -1 without a window, otherwise 0.
int WinOSObject::ScrollContents(XY from, WH size, XY to, float cx, float cy, float cw, float ch) {
  if (!window_) return -1;
  const DrawGC& gc = CurrentDrawGC();
  const os::IRect scroll{int(gc.PixelX(from.x)), int(gc.PixelY(from.y)), int(gc.PixelX(from.x + size.w)),
                         int(gc.PixelY(from.y + size.h))};
  const os::IRect clip{int(gc.PixelX(cx)), int(gc.PixelY(cy)), int(gc.PixelX(cx + cw)), int(gc.PixelY(cy + ch))};
  const os::Region uncovered =
      window_->Scroll(int(gc.PixelX(to.x - from.x)), int(gc.PixelY(to.y - from.y)), scroll, clip);
  if (!uncovered.IsEmpty()) {
    const os::IRect box = uncovered.Box();
    window_->Invalidate(&box);
  }
  window_->Update();
  return 0;
}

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
        // The window system has already changed the window, so only the logical size follows. It
        // is set before the owner hears of the event, which can then lay out with the new size.
        width = gc ? float(r.Width()) / (gc->logicalPitchX * gc->displayScaleX) : float(r.Width());
        height = gc ? float(r.Height()) / (gc->logicalPitchY * gc->displayScaleY) : float(r.Height());
        InvalidateAllDrawableGeometry();
      }
      break;
    case kEventDestroy: {
      // The owner is told first, while window_ is still in place; the drawing and OpenGL ties are
      // cut after that.
      if (owner) owner->WhenEvent(this, code, event);
      if (window_) {
        if (WinDrawGC* gc = CurrentWinDrawGC()) gc->ReleaseDrawable(window_.get());
        glRecord_.reset();
        BindWindowObject(window_.get(), nullptr);
        // The handler that is running now belongs to the window: the dead
        // window stays until the object goes.
        destroyedWindow_ = std::move(window_);
      }
      ResetDrawDepth();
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
      // Only an object without a parent is raised by a press; with a parent the event just goes to
      // the owner.
      if (window_ && !Parent()) window_->Raise();
      break;
    case kEventDropFiles:
      // Files that nobody takes at the drop point are left to the owner.
      if (event && OfferDroppedFiles(DropPoint(event))) return 1;
      break;
    default:
      break;
  }
  return owner ? owner->WhenEvent(this, code, event) : 0;
}

int WinOSObject::Paint() {
  if (!owner) return 0;
  // What OpenGL showed is gone: the owner draws its frame again.
  if (DrawsWithGL()) {
    updateRegion_.Clear();
    owner->Erase(nullptr, true, nullptr, nullptr);
    return 0;
  }
  StartDraw();
  WinDrawGC* gc = CurrentWinDrawGC();
  if (g_windowGeometryChanged && !updateRegion_.IsEmpty() && gc) {
    // A copy, because a paint event arriving during the drawing would replace updateRegion_ while
    // the clip is in use.
    const os::Region region = updateRegion_;
    gc->SetClip(&region);
    DrawBackground();
    owner->WhenEvent(this, kEventDisplay, nullptr);
    FlushWindow(&region);
    // The clip points to the local region, so it is taken off before that region goes.
    gc->SetClip(nullptr);
    g_windowGeometryChanged = false;
  } else {
    DrawBackground();
    owner->WhenEvent(this, kEventDisplay, nullptr);
    FlushWindow(nullptr);
  }
  updateRegion_.Clear();
  // Comes after the flush, which depends on the connection that EndDraw cuts.
  EndDraw();
  return 0;
}

// ---- Drawing -----------------------------------------------------------------------------

void WinOSObject::StartDraw() {
  // Calls nest, and only the outermost one connects. The drawing flag is held before the window is
  // tested, so that EndDraw can release it whether or not a connection came about.
  if (++drawDepth_ > 1) return;
  HoldDrawingFlag();
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!gc || !window_) return;
  if (ConnectGL()) {
    connection_ = Connection::kGLWindow;
  } else if (WinDrawDevice* back = DoubleBuffered() && BackBuffer() ? BackBufferOfWindow(*gc) : nullptr) {
    gc->ConnectDrawDevice(window_.get(), back);
    connection_ = Connection::kBackBuffer;
  } else {
    // Also a window that the back buffer cannot grow to while another
    // window draws on it: its own picture for this drawing.
    gc->ConnectDrawable(window_.get());
    connection_ = Connection::kWindow;
  }
  gc->SetBufferSize(width, height);
  if (gc->Device() && g_platformContext) gc->Device()->SetBackgroundColor(g_platformContext->defaultColors[0]);
}

void WinOSObject::EndDraw() {
  // Depth 0 means a call without its StartDraw, or one whose drawing Close or a destroy event has
  // already ended.
  if (drawDepth_ == 0 || --drawDepth_ > 0) return;
  ReleaseDrawingFlag();
  WinDrawGC* gc = CurrentWinDrawGC();
  if (gc && connection_ == Connection::kBackBuffer) gc->DisconnectDrawDevice();
  if (gc && connection_ == Connection::kWindow) gc->DisconnectDrawable();
  // Takes back the record lent by ConnectGL, so that the next drawing uses the same context.
  if (gc && connection_ == Connection::kGLWindow) glRecord_ = gc->DisconnectGLWindow();
  connection_ = Connection::kNone;
}

// The flag is held once however deep the calls nest, so depth 3 needs a single release too.
void WinOSObject::ResetDrawDepth() {
  if (drawDepth_ > 0) ReleaseDrawingFlag();
  drawDepth_ = 0;
}

void WinOSObject::FlushWindow(const os::Region* region) {
  if (connection_ == Connection::kGLWindow) {
    WinDrawGC* gc = CurrentWinDrawGC();
    // The record is lent out during the drawing, so it is read from the device and not from
    // glRecord_. Swapping shows the whole picture, and the region is not used.
    GLContextRecord* record = gc && gc->Device() ? gc->Device()->GLContext() : nullptr;
    if (record && record->Context()) record->Context()->SwapBuffers();
    return;
  }
  // A window connection shows its own picture when it ends.
  if (!window_ || !DoubleBuffered() || connection_ == Connection::kWindow) return;
  WinDrawDevice* backBuffer = BackBuffer();
  if (backBuffer && backBuffer->DeviceBitmap()) window_->Present(*backBuffer->DeviceBitmap(), region);
}

void WinOSObject::ClearSaveBitsUnder() {
  if (!underImage_) return;
  underImage_->ReleaseDrawDevice(nullptr);
  underImage_.reset();
}

void WinOSObject::DrawBackground(float x, float y, float w, float h) {
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!window_ || !gc || !gc->Device() || w <= 0 || h <= 0) return;
  os::Canvas* canvas = gc->Device()->GetDrawDevice();
  if (!canvas) return;
  const DrawGC& pixels = CurrentDrawGC();
  const int left = int(pixels.PixelX(x));
  const int top = int(pixels.PixelY(y));
  // The far edges are converted, not the size, so rectangles that share a logical edge share the
  // pixel edge too, with no gap between them.
  const int right = int(pixels.PixelX(x + w));
  const int bottom = int(pixels.PixelY(y + h));
  if (right <= left || bottom <= top) return;
  if (KeepsUnderImage() && underImage_ && underImage_->DeviceBitmap()) {
    // The kept picture has the window's own coordinates, so source and target positions are the
    // same. It takes precedence over the background colour.
    canvas->BitBlt(left, top, right - left, bottom - top, underImage_->DeviceBitmap(), left, top, os::rop3::kSrcCopy);
    return;
  }
  if (style & kWinStyleOwnDevice) return;
  canvas->FillRegion(os::Region(os::IRect{left, top, right, bottom}), os::Brush::Solid(ToColor32(background)));
}

void WinOSObject::DrawBackground() {
  WinDrawGC* gc = CurrentWinDrawGC();
  if (!window_ || !gc || !gc->Device()) return;
  os::Canvas* canvas = gc->Device()->GetDrawDevice();
  if (!canvas) return;
  // Measured in the window's pixels and not from width and height, so the background covers the
  // window even where the logical size does not convert to exactly the same pixels.
  const os::IRect r = window_->Geometry();
  if (KeepsUnderImage() && underImage_ && underImage_->DeviceBitmap()) {
    canvas->BitBlt(0, 0, r.Width(), r.Height(), underImage_->DeviceBitmap(), 0, 0, os::rop3::kSrcCopy);
    return;
  }
  if (style & kWinStyleOwnDevice) return;
  canvas->FillRegion(os::Region(os::IRect{0, 0, r.Width(), r.Height()}), os::Brush::Solid(ToColor32(background)));
}
