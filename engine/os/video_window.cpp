/*
 * Shows video frames in a child window and repaints them on request. The last frame is kept in
 * frame_, and a copy stretched to the window in shown_ when the sizes differ. ShowFrame, Place and
 * paint events all end in Present, which builds shown_ when it is absent, so whatever changes the
 * frame or the size must reset shown_ first.
 */
#include "engine/os/video_window.h"

#include <cstring>
#include <utility>

#include "engine/os/canvas.h"
#include "engine/os/raster_op.h"

namespace os {
namespace {

bool IsBgrx32(const VideoSurface& frame) {
  // The last row needs no padding: 2 × 2 pixels with a pitch of 12 need 12 + 8 = 20 bytes.
  return frame.bitCount == 32 && frame.redMask == 0xFF0000 && frame.greenMask == 0xFF00 && frame.blueMask == 0xFF &&
         frame.width > 0 && frame.height > 0 && frame.pitch >= frame.width * 4 &&
         frame.pixels.size() >= size_t(frame.pitch) * size_t(frame.height - 1) + size_t(frame.width) * 4;
}

}  // namespace

std::unique_ptr<VideoWindow> VideoWindow::Create(Display& display, Window& parent, const IRect& rect) {
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.parent = &parent;
  params.rect = rect;
  params.title = "video";
  std::unique_ptr<Window> window = display.CreateWindow(params);
  if (!window) return nullptr;
  std::unique_ptr<VideoWindow> made(new VideoWindow(std::move(window)));
  // Shown before a frame exists; Present does nothing until ShowFrame has stored one.
  made->window_->Show(false);
  return made;
}

VideoWindow::VideoWindow(std::unique_ptr<Window> window) : window_(std::move(window)) {
  // The window system asks for the picture again whenever it was lost
  // (first shown, uncovered).
  window_->SetHandler([this](const Event& event) {
    if (event.kind == EventKind::kPaint) Present();
  });
}

VideoWindow::~VideoWindow() {
  // The handler captures this, so it is detached before the window is destroyed.
  window_->SetHandler(nullptr);
  window_->Destroy();
}

void VideoWindow::Place(const IRect& rect) {
  // An unchanged place keeps the stretched copy.
  if (rect == window_->Geometry()) return;
  window_->SetGeometry(rect);
  shown_.reset();
  Present();
}

void VideoWindow::Show() {
  if (!window_->IsVisible()) window_->Show(false);
}

void VideoWindow::Hide() { window_->Hide(); }

bool VideoWindow::ShowFrame(const VideoSurface& frame) {
  if (!IsBgrx32(frame)) return false;
  // The buffer is reused while the frame size stays the same.
  if (!frame_ || frame_->Width() != frame.width || frame_->Height() != frame.height) {
    frame_ = Surface::Create(frame.width, frame.height);
    if (!frame_) return false;
  }
  // Copied by rows, since the pitch may exceed the width; the caller's frame is not needed
  // afterwards.
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(frame_->Row(y), frame.pixels.data() + size_t(y) * size_t(frame.pitch), size_t(frame.width) * 4);
  shown_.reset();
  Present();
  return true;
}

void VideoWindow::Present() {
  if (!frame_ || window_->IsDestroyed()) return;
  const IRect area = window_->Geometry();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  if (area.Width() == frame_->Width() && area.Height() == frame_->Height()) {
    window_->Present(*frame_, nullptr);
    return;
  }
  // Stretched once per frame and size; further paint events reuse the copy.
  if (!shown_) {
    shown_ = Surface::Create(area.Width(), area.Height());
    if (!shown_) return;
    Canvas(*shown_).StretchBlt(0, 0, area.Width(), area.Height(), frame_.get(), 0, 0, frame_->Width(),
                               frame_->Height(), rop3::kSrcCopy);
  }
  window_->Present(*shown_, nullptr);
}

}  // namespace os
