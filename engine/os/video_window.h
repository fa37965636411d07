// A child window that shows a video over a part of its parent window, each
// frame scaled to the window. Its pictures reach the window system the way
// every window's do: an X server that offers shared memory reads them out
// of a shared segment (XShmPutImage), a remote one gets them through the
// connection (XPutImage); the headless display keeps them in the window's
// picture. It belongs to the thread of the display.
#pragma once

#include <memory>

#include "engine/os/display.h"
#include "engine/os/media_decoder.h"
#include "engine/os/surface.h"
#include "engine/os/window.h"

namespace os {

class VideoWindow {
 public:
  // Shown at `rect` (parent pixels) over `parent`; null when the display
  // makes no window there.
  static std::unique_ptr<VideoWindow> Create(Display& display, Window& parent, const IRect& rect);
  // The window goes with it.
  ~VideoWindow();
  VideoWindow(const VideoWindow&) = delete;
  VideoWindow& operator=(const VideoWindow&) = delete;

  // Moves and sizes the window (parent pixels); the last frame is shown
  // again at the new size.
  void Place(const IRect& rect);
  void Show();
  void Hide();
  bool IsVisible() const { return window_->IsVisible(); }
  // Shows a frame of 32-bit pixels (blue, green, red, x bytes); false, and
  // the window keeps its picture, for any other frame.
  bool ShowFrame(const VideoSurface& frame);
  const Window& Native() const { return *window_; }

 private:
  explicit VideoWindow(std::unique_ptr<Window> window);
  // The last frame, scaled to the window, put on it.
  void Present();

  std::unique_ptr<Window> window_;
  std::unique_ptr<Surface> frame_;  // the last frame at its own size
  std::unique_ptr<Surface> shown_;  // the same at the window's size
};

}  // namespace os
