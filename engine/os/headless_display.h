// The display without a window system: a 1024 × 768 screen at 96 dpi (or
// WYM_DPI) whose windows are pictures. Nothing is shown; tests and
// unattended runs inject input at screen positions and read the pixels back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/os/backend_window.h"
#include "engine/os/display.h"

namespace os {

class HeadlessWindow;

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay();
  ~HeadlessDisplay() override;

  bool IsHeadless() const override { return true; }
  int ScreenWidth() const override { return 1024; }
  int ScreenHeight() const override { return 768; }
  int Depth() const override { return 32; }
  IRect WorkArea() override { return IRect{0, 0, ScreenWidth(), ScreenHeight()}; }
  int CursorSize() const override { return 32; }
  int RefreshRate() override { return 60; }

  std::unique_ptr<Window> CreateWindow(const WindowParams& params) override;
  IPoint PointerPosition() override { return pointer_; }
  void WarpPointer(IPoint screen) override;
  std::unique_ptr<Surface> CaptureScreen(const IRect& rect) override;
  std::optional<Color32> PixelUnderPointer() override;
  void PutOnScreen(IPoint at, const Surface& picture, const Mask1* mask) override;
  void XorScreenFrame(const IRect& rect, Color32 colour, int width) override;
  std::unique_ptr<Cursor> CreateCursor(StockCursor shape) override;
  std::unique_ptr<Cursor> CreateCursor(const CursorImage& image) override;
  Clipboard& GetClipboard() override { return *clipboard_; }

  // Input as a user would give it, at screen positions: it reaches the
  // window under the pointer (or the one that holds the capture; keys the
  // focused one) through the loop, as the X back end would deliver it.
  void InjectMotion(IPoint screen);
  void InjectButton(IPoint screen, int button, bool press);
  // Positive: away from the user, or to the left sideways.
  void InjectWheel(IPoint screen, int notches, bool sideways = false);
  void InjectKey(uint32_t keysym, bool press);
  void InjectClose(const Window& window);
  void InjectDrop(IPoint screen, const std::vector<std::string>& files);

  // The window under a screen point, or null.
  HeadlessWindow* WindowAt(IPoint screen);

 private:
  friend class HeadlessWindow;
  int Fd() const override { return -1; }
  void ReadNative(bool /*readable*/) override {}

  HeadlessWindow* Headless(WindowId id) const;
  HeadlessWindow* TopLevelOf(HeadlessWindow* window) const;
  bool IsWithin(WindowId id, WindowId ancestor) const;
  void SetFocusTo(WindowId id);
  void RaiseTop(WindowId id);
  void LowerTop(WindowId id);
  void UpdatePointerWindow(uint32_t time_ms);
  // The pointer moves to a screen point; answers the window that its events
  // go to (the capture's, else the one under it), or null.
  HeadlessWindow* MovePointer(IPoint screen, uint32_t time_ms);
  Event PointerEvent(EventKind kind, HeadlessWindow* target, uint32_t time_ms) const;
  uint32_t HeldFlags() const;
  void CompositeInto(Surface& out, HeadlessWindow* window, IPoint origin, const IRect& clip) const;

  // What was drawn on the screen over the windows, pixel by pixel: the
  // pixels put there (where `covered`), then the exclusive-or of the frames
  // drawn over them. Made by the first drawing.
  struct ScreenInk {
    std::vector<uint32_t> put;
    std::vector<uint8_t> covered;
    std::vector<uint32_t> inverted;
  };
  ScreenInk& Ink();
  // The windows are drawn again under a screen rectangle: what was drawn
  // over them there goes.
  void EraseInk(const IRect& screen);
  // Lays the ink over a capture of the screen area.
  void ApplyInk(Surface& out, const IRect& area) const;
  std::unique_ptr<ScreenInk> ink_;

  std::unique_ptr<Clipboard> clipboard_;
  std::vector<WindowId> stacking_;  // top-level windows, bottom first
  IPoint pointer_;
  uint32_t buttons_ = 0;    // kHeld* flags
  uint32_t keys_held_ = 0;  // kMod* flags
  std::vector<uint32_t> pressed_keysyms_;
  bool implicit_capture_ = false;  // the capture a press makes until release
};

class HeadlessWindow final : public BackendWindow {
 public:
  HeadlessWindow(HeadlessDisplay& display, WindowId id, const WindowParams& params);
  ~HeadlessWindow() override;

  void Show(bool activate) override;
  void Hide() override;
  void Destroy() override;
  void SetGeometry(const IRect& rect) override;
  void Raise() override;
  void Lower() override;
  void Minimize() override;
  void Restore() override;
  void SetTitle(const std::string& utf8) override { title_ = utf8; }
  void SetShape(const Region* shape) override;
  void SetMinimumSize(int width, int height) override;
  void SetCursor(const Cursor* cursor) override;
  void Focus() override;
  bool HasFocus() const override;
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override;
  void GrabInput() override;
  void ReleaseInput() override;
  void SetParent(Window* parent) override;
  void SetOwner(Window* owner) override;
  void Update() override;
  Region Scroll(int dx, int dy, const IRect& scroll, const IRect& clip) override;
  void Present(const Surface& surface, const Region* region) override;
  void AcceptDrops(bool accept) override { accepts_drops_ = accept; }
  Native NativeHandles() const override { return {}; }

  // What the window shows, for tests and screen captures.
  const Surface& Contents() const { return *contents_; }
  const std::string& Title() const { return title_; }
  std::optional<StockCursor> StockCursorShown() const { return stock_cursor_; }
  WindowId OwnerId() const { return owner_; }
  bool ContainsPoint(IPoint local) const;

 private:
  friend class HeadlessDisplay;
  void ResizeContents(int width, int height);
  void MarkDestroyed() override;
  // With the test hook WYM_HEADLESS_SHOTS a top-level window leaves its
  // picture in that folder when it goes (README "Test hooks").
  void LeaveShot();
  // With the same hook a child window that goes leaves what it showed in
  // its parent's picture, as a screen keeps it until the parent paints
  // again: the shot of a window that closes after its children (as an
  // application's windows do at its end) shows them.
  void LeaveInParent();

  HeadlessDisplay& display_;
  WindowId owner_ = 0;
  std::unique_ptr<Surface> contents_;
  std::string title_;
  std::optional<Region> shape_;
  std::optional<StockCursor> stock_cursor_;
};

}  // namespace os
