#include "engine/platform/win_object.h"

#include "engine/core/memory.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"

namespace {

constexpr float kUnsetSize = 100000.0f;

// The application model, whose focus window (the window of the application
// that the pointer is in) receives the application's pointer and key
// events first.
DrawingComposite* ApplicationModel() {
  return g_platformContext ? dynamic_cast<DrawingComposite*>(g_platformContext->appModel) : nullptr;
}

}  // namespace

bool IsUnusableWindowSize(float size) {
  return size == kUnsetSize || size <= 0 || (size >= 200000.0f && size <= 600000.0f) ||
         (size > 110000.0f && size <= 120000.0f);
}

WinObject::WinObject(unsigned long classId, const char* name, NamedDrawingObject* parentObject)
    : NamedDrawingObject(classId, name, parentObject) {
  initWindow();
}

WinObject::WinObject(unsigned long classId, const char* name) : NamedDrawingObject(classId, name) { initWindow(); }

WinObject::WinObject(const char* name, NamedDrawingObject* parentObject)
    : NamedDrawingObject(ClassIdByName("WinObject"), name, parentObject) {
  initWindow();
}

void WinObject::initWindow() { draw_style |= kDrawStyleTopLevel; }

void WinObject::Clearance() {
  // The application's events no longer go to a window that is gone.
  if (DrawingComposite* model = ApplicationModel(); model && model->GetFocusWindow() == this)
    model->SetFocusWindow(nullptr);
  MemFree(title);
  title = nullptr;
  NamedDrawingObject::Clearance();
}

WinObject* WinObject::MainWindow() {
  WinObject* main = g_platformContext ? g_platformContext->mainWindow : nullptr;
  return main == this ? nullptr : main;
}

// ---- Size --------------------------------------------------------------------------------

void WinObject::Resize(float w, float h) {
  if (w <= 0 && h <= 0) return;
  if (w <= 0) w = width;
  if (h <= 0) h = height;
  SetGeometric(w, h);
  width = w;
  height = h;
  InvalidateAllDrawableGeometry();
}

bool WinObject::SizeConfigure(float w, float h, unsigned char force) {
  const float oldWidth = width;
  const float oldHeight = height;
  if (w != 0 && (force || IsUnusableWindowSize(width))) width = w;
  if (h != 0 && (force || IsUnusableWindowSize(height))) height = h;
  if (w == oldWidth && h == oldHeight) return false;
  Resize(width, height);
  return true;
}

void WinObject::DefaSizeSettings() {
  if (!IsUnusableWindowSize(width) && !IsUnusableWindowSize(height)) return;
  const WH defaultSize = DefaChildrenSize();
  if (IsUnusableWindowSize(width)) width = defaultSize.w;
  if (IsUnusableWindowSize(height)) height = defaultSize.h;
}

WH WinObject::DefaChildrenSize() {
  // Without children the window's own size; the layout of children gives
  // theirs.
  return GetSize();
}

void WinObject::MoveRelative(float dx, float dy) {
  const XY at = ActualDrawPosition();
  PositionConfigure(at.x + dx, at.y + dy, 1);
}

void WinObject::ResetBoundary(float px, float py, float w, float h, unsigned char) {
  Resize(w, h);
  PositionConfigure(px, py, 1);
}

void WinObject::Rect(XYWH* rect) {
  if (!rect) return;
  const XY at = ActualDrawPosition();
  const WH size = GetSize();
  *rect = XYWH{at.x, at.y, size.w, size.h};
}

// ---- Window ------------------------------------------------------------------------------

os::Window* WinObject::WindowID() {
  WinObject* main = MainWindow();
  return main ? main->WindowID() : nullptr;
}

void WinObject::SetTitle(const char* text) {
  MemFree(title);
  title = text ? NewString(text) : nullptr;
}

void WinObject::GetPointerPosition(float* px, float* py) {
  float mainX = 0;
  float mainY = 0;
  if (WinObject* main = MainWindow()) main->GetPointerPosition(&mainX, &mainY);
  const XY at = ActualDrawPosition();
  if (px) *px = mainX - at.x;
  if (py) *py = mainY - at.y;
}

int WinObject::WhenEvent(WinObject*, int code, WinEventStruct* event) {
  if (code == kEventButtonPress) Raise();
  if ((code == kEventDrag || code == kEventPointerMove) && event && g_platformContext) {
    // Left and top edges are inside, right and bottom edges outside.
    XYWH r{};
    Rect(&r);
    const XY p = event->Position();
    const bool inside = p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
    // The model's own window hands its events to the model: as its focus
    // window they would come back to it without end.
    DrawingComposite* model = ApplicationModel();
    if (model && model->window != this) model->SetFocusWindow(inside ? this : nullptr);
  }
  return owner ? owner->WhenEvent(this, code, event) : 0;
}
