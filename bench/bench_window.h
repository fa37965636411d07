#pragma once
// The engine's side of the drawing benchmarks: a popup window on the
// headless display, 96 dots per inch, drawn through a graphics context of
// its own, and the top-level drawable it shows.

#include <cstdint>

#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"

namespace bench {

constexpr float kPitch = 96;

// Pixels in the engine's unit of length (inches).
inline float Px(float pixels) { return pixels / kPitch; }

// The top-level drawable a window shows: opaque, of a fixed size.
class ScreenDrawable : public NamedDrawingObject {
 public:
  ScreenDrawable(WinObject* shownIn, const char* name, WH size)
      : NamedDrawingObject(0, name, nullptr), window(shownIn), size_(size) {}
  unsigned long ObjTag() override { return kTagDrawable | kTagTopLevelWindow; }
  WinObject* Window() override { return window; }
  bool HasWindow() override { return true; }
  bool HasOSWindow() override { return true; }
  WH MySize() override { return size_; }
  bool IsTransparent() override { return false; }
  WinObject* window;

 private:
  WH size_;
};

class EngineWindow {
 public:
  EngineWindow(const char* name, int width, int height, uint32_t background) {
    context_.display = &display_;
    gc_.logicalPitchX = kPitch;
    gc_.logicalPitchY = kPitch;
    SetCurrentDrawGC(&gc_);
    window_ = new WinOSObject(name);
    window_->PositionConfigure(0, 0, 1);
    window_->width = Px(float(width));
    window_->height = Px(float(height));
    window_->style = kWinStylePopup;
    window_->background = background;
  }
  // The drawable shown goes before the window.
  ~EngineWindow() {
    TreeNode::Free(window_);
    gc_.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }
  EngineWindow(const EngineWindow&) = delete;
  EngineWindow& operator=(const EngineWindow&) = delete;

  WinOSObject* Window() const { return window_; }
  // Opens the window showing `shown`, its top-level drawable.
  void Show(NamedDrawingObject* shown) {
    window_->owner = shown;
    window_->RealizeWindow();
  }

 private:
  PlatformContext context_;
  os::HeadlessDisplay display_;
  WinDrawGC gc_;
  WinOSObject* window_ = nullptr;
};

}  // namespace bench
