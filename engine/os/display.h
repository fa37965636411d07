// The display: the screen, its windows, the pointer, the clipboard and the
// event loop. Two back ends stand behind it, chosen at start: X11 (real
// windows) and headless (windows are pictures with event queues; nothing is
// shown). One thread, the one that opened it, uses a display; other threads
// only post to its loop. Its windows, cursors and OpenGL window contexts go
// before it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/os/clipboard.h"
#include "engine/os/code_page.h"
#include "engine/os/cursor.h"
#include "engine/os/event.h"
#include "engine/os/event_loop.h"
#include "engine/os/mask1.h"
#include "engine/os/surface.h"
#include "engine/os/types.h"
#include "engine/os/window.h"
#include "engine/os/x_settings.h"

namespace os {

class Display : private EventLoop::Source {
 public:
  // X11 when DISPLAY is set and WYM_HEADLESS is not "1" and the server
  // answers; headless otherwise.
  static std::unique_ptr<Display> Open();
  static std::unique_ptr<Display> OpenHeadless();
  // Null when the X server cannot be reached (name null: DISPLAY).
  static std::unique_ptr<Display> OpenX11(const char* name);

  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  virtual bool IsHeadless() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Pixels per inch: WYM_DPI when set, else the X resource Xft.dpi, else 96.
  int Dpi() const { return dpi_; }
  // The longest time in milliseconds between the two presses of a double
  // click: the desktop's "Net/DoubleClickTime" setting, else 500.
  uint32_t DoubleClickTime() const { return double_click_ms_; }
  // Bits per pixel of the screen's pictures.
  virtual int Depth() const = 0;
  // The screen less panels and task bars.
  virtual IRect WorkArea() = 0;
  // The side of a cursor picture in pixels.
  virtual int CursorSize() const = 0;
  // Screen refreshes per second; 0 when the window system does not say.
  virtual int RefreshRate() { return 0; }
  // The icon theme the desktop's settings name ("Net/IconThemeName");
  // empty when none is named.
  virtual std::string IconThemeName() { return {}; }

  virtual std::unique_ptr<Window> CreateWindow(const WindowParams& params) = 0;
  // A window of the display, or null when there is none with this number.
  Window* FindWindow(WindowId id) const;
  // The window with the keyboard focus; null when none of ours has it.
  Window* FocusWindow() const;

  virtual IPoint PointerPosition() = 0;
  virtual void WarpPointer(IPoint screen) = 0;
  // Shift, Ctrl and Alt (InputFlags) as of the last input event.
  uint32_t Modifiers() const { return modifiers_; }

  // The screen's pixels in the rectangle (clipped to the screen); null when
  // nothing of it is on the screen.
  virtual std::unique_ptr<Surface> CaptureScreen(const IRect& rect) = 0;
  // The colour of the screen pixel under the pointer (the eyedropper);
  // none when the pointer is not on this screen.
  virtual std::optional<Color32> PixelUnderPointer() = 0;

  // ---- Drawing on the screen itself, over every window -------------------
  // Drag feedback and rubber bands draw across the whole screen, over the
  // windows of every client; what is drawn stays until the windows under it
  // are drawn again.
  // Puts the picture's pixels on the screen with its top-left corner at the
  // point; with a mask (of the picture's size) only where its bit is 1.
  // Parts off the screen are left out.
  virtual void PutOnScreen(IPoint at, const Surface& picture, const Mask1* mask) = 0;
  // Inverts the outline of the rectangle (right and bottom exclusive),
  // `width` pixels thick inside it, by exclusive-or with the colour's bytes:
  // every pixel of the outline once, so that drawing it twice restores the
  // screen.
  virtual void XorScreenFrame(const IRect& rect, Color32 colour, int width) = 0;

  virtual std::unique_ptr<Cursor> CreateCursor(StockCursor shape) = 0;
  // Null when the image has no usable frame.
  virtual std::unique_ptr<Cursor> CreateCursor(const CursorImage& image) = 0;

  virtual Clipboard& GetClipboard() = 0;
  EventLoop& Loop() { return loop_; }

  // The charset of the application's 8-bit text (Default: the system code
  // page); characters of key events and clipboard text are converted to and
  // from its code page.
  void SetCharset(Charset charset) { charset_ = charset; }
  const CodePage& GetCodePage() const { return CodePage::ForCharset(charset_); }

  // Sends what is buffered to the window system.
  virtual void Flush() {}

 protected:
  Display();

  // Window registry for the back ends.
  WindowId NewWindowId() { return next_window_id_++; }
  void Register(Window* window) { windows_[window->Id()] = window; }
  void Unregister(WindowId id);
  const std::map<WindowId, Window*>& Windows() const { return windows_; }

  // Damage waiting for a paint, in window pixels.
  void AddDamage(WindowId id, const IRect& rect);
  void DropDamage(WindowId id) { damage_.erase(id); }
  // Makes the window's paint now and hands it to its handler.
  void PaintNow(WindowId id);

  // Turns a press into a double click when it follows a press of the same
  // button on the same window within the double-click time and 4 pixels.
  EventKind PressKind(WindowId window, int button, IPoint screen, uint32_t time_ms);
  void SetModifiers(uint32_t flags) { modifiers_ = flags & (kModShift | kModControl | kModAlt); }

  // Leave tracking: TrackLeave arms it; the first leave after it disarms it.
  void ArmLeave(WindowId id) { leave_armed_[id] = true; }
  bool TakeLeave(WindowId id);

  // Hands an event to its window's handler at once; false when the window
  // is gone or has no handler.
  bool DeliverNow(const Event& e) { return Deliver(e); }
  // Events that the back end makes join the loop's queue.
  void Queue(Event e) { loop_.Queue(std::move(e)); }
  void Queue(EventKind kind, WindowId window, uint32_t time_ms = 0);
  // Files dropped at a screen point on a window that takes them.
  void QueueDrop(const Window& target, IPoint screen, std::vector<std::string> files, uint32_t time_ms);

  // The pointer capture moves to the window (0: nobody); the window that
  // held it hears kCaptureLost.
  void MoveCapture(WindowId id);

  void SetDpi(int dpi) { dpi_ = dpi; }
  void SetDoubleClickTime(uint32_t ms) { double_click_ms_ = ms; }
  static std::optional<int> DpiFromEnvironment();

  EventLoop loop_;
  // The window with the keyboard focus, the one holding the pointer capture
  // and the one under the pointer; 0: none.
  WindowId focus_ = 0;
  WindowId capture_ = 0;
  WindowId input_grab_ = 0;
  WindowId pointer_window_ = 0;

 private:
  // The part of a window that both back ends share keeps its own part of
  // the registry, the damage and the focus up to date.
  friend class BackendWindow;

  // EventLoop::Source (Fd and ReadNative come from the back ends).
  void FlushNative() override { Flush(); }
  bool HasPaint() const override { return !damage_.empty(); }
  bool TakePaint(const EventFilter& filter, Event& out) override;
  bool Deliver(const Event& e) override;

  std::map<WindowId, Window*> windows_;
  std::map<WindowId, Region> damage_;
  std::map<WindowId, bool> leave_armed_;
  WindowId next_window_id_ = 1;
  uint32_t modifiers_ = 0;
  int dpi_ = 96;
  uint32_t double_click_ms_ = kDefaultDoubleClickMs;
  Charset charset_ = Charset::Default;

  struct LastPress {
    WindowId window = 0;
    int button = 0;
    IPoint screen;
    uint32_t time_ms = 0;
    bool armed = false;
  } last_press_;
};

// Rectangle helpers shared by the back ends.
IRect Intersect(const IRect& a, const IRect& b);
// The area that scrolling moves pixels within and the part of it that the
// moved pixels cover (the rest is uncovered).
struct ScrollPlan {
  IRect area;
  IRect moved;  // destination of the moved pixels; source is moved - (dx, dy)
  Region uncovered;
};
ScrollPlan PlanScroll(int dx, int dy, const IRect& scroll, const IRect& clip, const IRect& bounds);
// The rectangles of a region (null: all) within the limit, for Present.
std::vector<IRect> PresentedParts(const Region* region, const IRect& limit);
// The outline of a rectangle, `width` pixels thick inside it, as rectangles
// that do not overlap (none for an empty rectangle or a width below 1; the
// whole rectangle when the width reaches its middle).
std::vector<IRect> FrameParts(const IRect& rect, int width);

}  // namespace os
