// A window of the window system (or, without a display, a picture with an
// event queue). Its owner draws into a Surface and presents it; the window
// reports input and window-system changes as os::Events to its handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/os/event.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"
#include "engine/os/types.h"

namespace os {

class Cursor;
class Window;

enum class WindowKind : uint8_t {
  kTopLevel,  // a window of its own on the screen
  kChild,     // inside its parent, clipped to it, moving with it
};

struct WindowParams {
  WindowKind kind = WindowKind::kTopLevel;
  IRect rect;                   // parent pixels for children, screen pixels otherwise
  Window* parent = nullptr;  // required for children
  Window* owner = nullptr;   // top-level windows: kept above their owner
  std::string title;            // UTF-8
  bool caption = true;          // top-level: decorated by the window manager
  bool minimize_box = true;     // top-level with caption: the manager offers minimising
  bool resizable = true;        // top-level with caption: the manager offers resizing
  bool no_activate = false;     // top-level: never takes the focus (menus, hints, overlays)
  bool tool_window = false;     // top-level: a utility window, left out of task lists
  bool save_under = false;      // the server keeps what the window covers while it shows
  bool opengl = false;          // will carry an OpenGL window context
  bool full_screen = false;     // top-level: covers the screen, above panels, undecorated
};

class Window {
 public:
  using Handler = std::function<void(const Event&)>;

  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowId Id() const { return id_; }
  WindowKind Kind() const { return kind_; }
  // Receives every event of this window that the loop dispatches.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  const Handler& GetHandler() const { return handler_; }

  // Shown with activation takes the focus as a newly shown window does.
  virtual void Show(bool activate) = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  // Destroys the window and its child windows (each gets kDestroy); later
  // calls on a destroyed window do nothing.
  virtual void Destroy() = 0;
  virtual bool IsDestroyed() const = 0;

  // The rectangle in parent pixels (children) or screen pixels; the client
  // area is the whole window (frames are the window manager's).
  virtual IRect Geometry() const = 0;
  virtual void SetGeometry(const IRect& rect) = 0;
  virtual IPoint ScreenOrigin() const = 0;
  virtual void Raise() = 0;
  virtual void Lower() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual WindowState State() const = 0;

  virtual void SetTitle(const std::string& utf8) = 0;
  // The visible part of the window, in window pixels; null: all of it.
  virtual void SetShape(const Region* shape) = 0;
  virtual void SetMinimumSize(int width, int height) = 0;
  // Null shows the arrow. The cursor may be deleted while shown.
  virtual void SetCursor(const Cursor* cursor) = 0;

  virtual void Focus() = 0;
  virtual bool HasFocus() const = 0;
  // Pointer capture: every pointer event goes to this window until released.
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual bool HasCapture() const = 0;
  // A pop-up's input grab: every key, and every pointer event that falls
  // outside the application's windows, goes to this window until it is
  // released or the window goes. A window not yet on the screen takes the
  // grab as soon as it is.
  virtual void GrabInput() = 0;
  virtual void ReleaseInput() = 0;
  virtual bool HasInputGrab() const = 0;
  // Asks for one kLeave when the pointer next leaves the window (at once
  // when it is outside already).
  virtual void TrackLeave() = 0;

  // A child window moves to another parent; null makes it top-level.
  virtual void SetParent(Window* parent) = 0;
  // The owner of a top-level window (kept above it); null: none.
  virtual void SetOwner(Window* owner) = 0;

  // Marks a rectangle (null: all) for the next kPaint, which the loop makes
  // when nothing else is waiting; Update makes and dispatches it now.
  virtual void Invalidate(const IRect* rect) = 0;
  virtual void Update() = 0;
  // Moves the pixels of the scroll rectangle, limited to the clip rectangle,
  // by (dx, dy) and answers the region that the move uncovered.
  virtual Region Scroll(int dx, int dy, const IRect& scroll, const IRect& clip) = 0;
  // Copies the surface's pixels at window positions onto the window, only
  // within the region when given; the surface may be larger or smaller.
  virtual void Present(const Surface& surface, const Region* region) = 0;

  // Files dropped on a window that accepts them arrive as kDropFiles.
  virtual void AcceptDrops(bool accept) = 0;

  // The native handles for an OpenGL window context: the X display and
  // window, or nothing without a display.
  struct Native {
    void* display = nullptr;
    unsigned long window = 0;
  };
  virtual Native NativeHandles() const = 0;

 protected:
  Window(WindowId id, WindowKind kind) : id_(id), kind_(kind) {}

 private:
  WindowId id_;
  WindowKind kind_;
  Handler handler_;
};

}  // namespace os
