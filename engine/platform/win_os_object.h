// WinOSObject: a window object that owns a window of the window system (or,
// without a display, a headless picture window). The window system's events
// reach it through WYMWindowEventProc; it paints through the graphics
// context into the shared back buffer and presents the buffer to the
// window, limited to the update region after a geometry change.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/os/region.h"
#include "engine/os/window.h"
#include "engine/platform/win_object.h"

class WinDrawDevice;
class WinDrawGC;
class WinOSObject;

// Members of the style set WinStyle (bit numbers as scripts see them).
enum WinStyleBit : unsigned long {
  kWinStyleChild = 1ul << 0,
  kWinStyleOverlapped = 1ul << 1,
  kWinStylePopup = 1ul << 2,
  kWinStyleKeepZOrder = 1ul << 4,
  kWinStyleFullScreen = 1ul << 5,
  kWinStyleIconized = 1ul << 6,
  kWinStyleHasBorder = 1ul << 7,
  kWinStyleHasThickBorder = 1ul << 8,
  kWinStyleHasCaption = 1ul << 9,
  kWinStyleNoMinimize = 1ul << 10,
  kWinStyleTransparent = 1ul << 11,
  kWinStyleNoActivate = 1ul << 13,
  kWinStyleView2DOnly = 1ul << 14,
  kWinStyleOwnDeviceOnly = 1ul << 15,  // "SingleBuffer": draws into its own device
  kWinStyleToolWindow = 1ul << 24,
  kWinStyleClientWindow = 1ul << 28,
  kWinStyleOwnDevice = 1ul << 29,
};

// The window system's side of a window of this style: frame, caption and
// its functions, activation and task-list presence. Placement and title are
// the caller's.
os::WindowParams WindowParamsOfStyle(unsigned long style);

// Pixel side that the window system chooses when a window leaves it open.
constexpr int kDefaultWindowWidth = 640;
constexpr int kDefaultWindowHeight = 480;
// A logical window side in pixels; nothing when the size is one that lets
// the window system choose (unset, 0 or less, relative, scale-unit band).
std::optional<int> WindowSidePixels(float size, bool horizontal);

// Set by moves, resizes, realising and closing; the next paint then draws
// only through the update region and clears it.
extern bool g_windowGeometryChanged;

// The graphics context the windows draw through (the current one).
WinDrawGC* CurrentWinDrawGC();
// The back buffer of the current graphics context; null without one.
WinDrawDevice* BackBuffer();

// The window object "winDesktop" that stands for the whole screen: never
// realised, sized to the screen, top left at (0, 0). Copies to and from
// the screen go through it.
WinOSObject* CreateDesktopTop();

class WinOSObject : public WinObject {
  friend WinOSObject* CreateDesktopTop();

 public:
  WinOSObject(const char* name, NamedDrawingObject* parent);
  explicit WinOSObject(const char* name);
  ~WinOSObject() override;

  unsigned long ObjTag() override { return 0x19001; }
  // The object stands for the whole screen (CreateDesktopTop).
  bool IsDesktop() const { return desktop_; }
  void Clearance() override;
  bool IsVisible() override { return window_ && window_->IsVisible(); }

  // Opens the window on the display at the object's position and size.
  void RealizeWindow() override;
  void UnrealizeWindow() override;
  void Close() override;
  os::Window* WindowID() override { return window_.get(); }
  bool IsRealized() override { return window_ != nullptr; }
  void SetTitle(const char* text) override;
  // The title the window shows: the title ("@X": the translation of X), or
  // the translated name without one.
  std::string ShownTitle();
  void ResetBoundary(float px, float py, float w, float h, unsigned char redraw) override;
  void Minimize() override;
  void Restore() override;
  bool IsMinimized() override;

  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  // ---- Drawing brackets (they nest; only the outermost pair connects)
  void StartDraw();
  void EndDraw();
  int DrawDepth() const { return drawDepth_; }
  // Copies the back buffer to the window, within the region when given.
  void FlushWindow(const os::Region* region);
  // Fills the window's area of the current device with its background.
  void DrawBackground();

 private:
  enum class Connection { kNone, kBackBuffer, kWindow };

  void HandleOsEvent(const os::Event& e);
  int Paint();
  bool DoubleBuffered() const;

  std::unique_ptr<os::Window> window_;
  std::unique_ptr<os::Window> destroyedWindow_;
  os::Region updateRegion_;
  bool desktop_ = false;
  int drawDepth_ = 0;
  Connection connection_ = Connection::kNone;
};
