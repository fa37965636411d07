// WinOSObject: a window object that owns a window of the window system (or,
// without a display, a headless picture window). The window system's events
// reach it through WYMWindowEventProc; it paints through the graphics
// context into the shared back buffer and presents the buffer to the
// window, limited to the update region after a geometry change.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/os/region.h"
#include "engine/os/window.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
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
  kWinStyleSaveUnder = 1ul << 12,
  kWinStyleNoActivate = 1ul << 13,
  kWinStyleView2DOnly = 1ul << 14,
  kWinStyleOwnDeviceOnly = 1ul << 15,  // "SingleBuffer": draws into its own device
  kWinStyleWinWrapper = 1ul << 20,
  kWinStyleToolWindow = 1ul << 24,
  kWinStyleClientWindow = 1ul << 28,
  // Draws with a rendering context of its own: on a display with windows
  // of its own (X11) the window has an OpenGL visual and its drawing
  // brackets draw with OpenGL on it, FlushWindow swapping the buffers.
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

// A window object's state bit: its window scrolled since the last paint.
constexpr unsigned long kWindowStateScrolled = 0x10000;

// Grows a client size to the outer size of a window of this style. Frames
// and captions are the window manager's, drawn outside the window, so only
// the limit to the display remains.
void AdjustWindowSize(unsigned long style, WH& size);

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
  // Closes the window of every window object that still has one (with its
  // rendering context), and drops the dead windows kept after their
  // destruction, before the display goes; answers how many.
  static int CloseEveryWindow();
  os::Window* WindowID() override { return window_.get(); }
  bool IsRealized() override { return window_ != nullptr; }
  void SetTitle(const char* text) override;
  // The visible part of the window (window pixels); null: all of it.
  void SetWindowRegion(const os::Region* region);
  // The title the window shows: the title ("@X": the translation of X), or
  // the translated name without one.
  std::string ShownTitle();
  void ResetBoundary(float px, float py, float w, float h, unsigned char redraw) override;
  using NamedDrawingObject::Resize;
  // An open window moves and resizes on the screen; a closed one keeps the
  // values for its opening.
  void Resize(float w, float h) override;
  using NamedDrawingObject::Move;
  void Move(float px, float py) override;
  void MoveRelative(float dx, float dy) override;
  // Restacks the window on the screen as well as among its siblings.
  void Raise() override;
  // Raises the window and gives it the keyboard focus (under a window
  // manager: asks the manager to activate it).
  void SetToForeground(unsigned char update) override;
  void Lower() override;
  void Minimize() override;
  void Restore() override;
  // Fills the work area (the screen less panels), or with useWholeScreen
  // the whole screen.
  void Maximize(unsigned char useWholeScreen) override;
  bool IsMinimized() override;
  bool IsMaximized() override;
  bool IsNormal() override;

  // ---- Geometry in logical units
  // The window's rectangle relative to its parent window (the screen for
  // top-level windows).
  void Rect(XYWH* rect) override;
  // The window's top left on the screen: pixels, and logical units.
  os::IPoint AbsPosition() override;
  XY AbsolutePosition() override;
  // Frames are outside the window: the client area is the whole window.
  WH ClientSize() override;
  WH ViewSize() { return GetSize(); }
  WH ContentSize() { return GetSize(); }
  // Widens `extent` (starting at ContentSize) to hold the rectangle; true
  // when it grew.
  bool ExtendExtent(float px, float py, float w, float h, WH* extent);
  void GetPointerPosition(float* px, float* py) override;
  // Whether a point in absolute logical units lies in the client area
  // (left and top inside, right and bottom outside).
  bool AbsPointInView(XY point);

  // ---- Scrolling
  // Moves the pixels of (from, size) by to − from, clipped to (clipFrom,
  // clipSize) and one unit more, marks the window scrolled and answers the
  // uncovered area grown by a pixel (empty when nothing was uncovered);
  // nothing without a window.
  std::optional<os::Region> Scroll(XY from, WH size, XY to, XY clipFrom, WH clipSize);
  // The same with a clip rectangle in logical units, followed by an
  // update; -1 without a window, else 0.
  int ScrollContents(XY from, WH size, XY to, float cx, float cy, float cw, float ch);

  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  // ---- Drawing brackets (they nest; only the outermost pair connects)
  void StartDraw() override;
  void EndDraw() override;
  int DrawDepth() const { return drawDepth_; }
  // Copies the back buffer to the window, within the region when given.
  void FlushWindow(const os::Region* region) override;
  // Positions in the window are already those of its own drawing.
  void ActualPosition(XY*) override {}
  // Fills the window's area of the current device with its background: the
  // picture of the screen under a Transparent or WinWrapper window, else
  // the background colour.
  void DrawBackground();
  // The same for the part (x, y, w, h) of the window, in its lengths.
  void DrawBackground(float x, float y, float w, float h) override;
  using WinObject::DrawBackground;
  // The picture of the screen under a Transparent or WinWrapper window,
  // taken when it opened; null for other windows.
  WinDrawDevice* UnderImage() const { return underImage_.get(); }
  void ClearSaveBitsUnder();

  // ---- Files dropped from other programs (drop_targets.cpp)
  // The files of the drop being delivered, one by one.
  void SetDroppedFiles(std::vector<std::string> files);
  const char* GetFirstDragDropFile() override;
  const char* GetNextDragDropFile() override;
  // Offers the dropped files to the registered target under the point,
  // frontmost first; true when one took them.
  bool OfferDroppedFiles(XY point);
  // The point of a drop message, in logical units.
  static XY DropPoint(WinEventStruct* event);
  // Lets the window of the system take drops.
  void AcceptDrops();

  // The window of the composite that holds the owner of this window; null
  // without one.
  os::Window* HolderWindow();
  // The main window of a full-screen application: it covers the screen and
  // hides the cursor.
  bool IsFullScreenApplicationWindow();

 private:
  enum class Connection { kNone, kBackBuffer, kWindow, kGLWindow };

  void HandleOsEvent(const os::Event& e);
  int Paint();
  bool DoubleBuffered() const;
  // The window stops drawing at once (it closes or goes): its hold on the
  // context's drawing flag goes with its draw depth.
  void ResetDrawDepth();
  // An OwnDevice window on a display with windows of its own.
  bool DrawsWithGL() const;
  // Connects the window's own rendering context (made at the first
  // drawing); false when the window cannot carry one.
  bool ConnectGL();
  // The back buffer, grown to the window's size; null when it cannot grow.
  WinDrawDevice* BackBufferOfWindow(WinDrawGC& gc);
  // Takes the picture of the screen under the window again for its new
  // rectangle, before the window moves there.
  void RetakeUnderImage(const os::IRect& moved);
  bool KeepsUnderImage() const { return style & (kWinStyleTransparent | kWinStyleWinWrapper); }

  // Logical units of a pixel count, and the reverse.
  static float LogicalX(long pixels);
  static float LogicalY(long pixels);

  // The invisible cursor of a full-screen application's window; it
  // outlives the window that shows it.
  std::unique_ptr<os::Cursor> hiddenCursor_;
  std::unique_ptr<os::Window> window_;
  // The rendering context of a window that draws with OpenGL, between its
  // drawing brackets, and what its driver was found to offer.
  GLContextRecordPtr glRecord_{nullptr, nullptr};
  GLCapabilities glCaps_;
  std::vector<std::string> droppedFiles_;
  size_t droppedCursor_ = 0;
  std::unique_ptr<os::Window> destroyedWindow_;
  // The rectangle Maximize gave the window, and the one it had before.
  std::optional<os::IRect> maximizedRect_;
  std::unique_ptr<WinDrawDevice> underImage_;
  os::IRect restoredRect_;
  os::Region updateRegion_;
  bool desktop_ = false;
  int drawDepth_ = 0;
  Connection connection_ = Connection::kNone;
};
