// Test support of the drawing walk and erasing: drawables that fill their
// rectangle and log what they draw, and a graphics context at 96 pixels per
// inch whose device draws into a bitmap of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/os/headless_display.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/win_os_object.h"
#include "tests/platform/drawable_fixture.h"

namespace testing_support {

// A graphics context at 96 pixels per inch drawing on a 200 x 150 bitmap.
class BitmapGc : public DrawGC {
 public:
  BitmapGc() {
    logicalPitchX = 96;
    logicalPitchY = 96;
    device.CreateDeviceBitmap(200, 150);
    SetCurrentDrawGC(this);
  }
  ~BitmapGc() override { SetCurrentDrawGC(nullptr); }
  DrawDeviceInterface* GetDrawDevice() override { return &device; }
  os::Color32 Pixel(int x, int y) { return device.DeviceBitmap()->GetPixel(x, y); }

  WinDrawDevice device;
};

// A drawable of its own size that fills its rectangle with its colour and
// logs its name and the position it was drawn at.
class FilledBox : public RecordingDrawable {
 public:
  FilledBox(unsigned long classId, const char* name, NamedObject* parentObject, unsigned long tag = 0)
      : RecordingDrawable(classId, name, parentObject, tag) {}

  WH MySize() override { return extent; }
  bool IsTransparent() override { return !opaque; }
  bool HitRegion(const os::Region& region, const XY* offset, const Matrix3* matrix) override {
    ++regionTests;
    return RecordingDrawable::HitRegion(region, offset, matrix);
  }
  void DrawSelf(XY& pos, WH& size) override {
    if (log) log->push_back(Label(this));
    drawnAt.push_back(pos);
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(pos.x, pos.y, size.w, size.h, colour);
  }
  using NamedDrawingObject::DrawSelf;

  // Places the box at (x, y) pixels with a size of w x h pixels.
  FilledBox* At(float px, float py, float w, float h) {
    x = Px(px);
    y = Px(py);
    extent = WH{Px(w), Px(h)};
    return this;
  }

  WH extent{0, 0};
  bool opaque = true;
  uint32_t colour = 0;
  std::vector<std::string>* log = nullptr;
  std::vector<XY> drawnAt;
  int regionTests = 0;  // region tests asked of the box
};

// A top-level window shown in the test window; it draws nothing itself.
class TestComposite : public FilledBox {
 public:
  TestComposite(unsigned long classId, WinObject* shownIn)
      : FilledBox(classId, "composite", nullptr, kTagTopLevelWindow), window(shownIn) {}
  WinObject* Window() override { return window; }
  bool HasWindow() override { return true; }
  bool HasOSWindow() override { return true; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY&, WH&) override {}
  WinObject* window;
};

// A window whose background painting is limited by the clip that erasing
// selects.
class TestWindow : public WinOSObject {
 public:
  using WinOSObject::WinOSObject;
  using WinObject::DrawBackground;
  void DrawBackground(float, float, float, float) override { WinOSObject::DrawBackground(); }
};

// Drawables in a realized headless window with a white background, shown
// by a composite of its size.
class WindowedDrawableTest : public DrawableTest {
 protected:
  // The window is w x h pixels at (50, 40), away from the screen's corner:
  // positions in the window are the window's own.
  void OpenWhiteWindow(int w, int h) {
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    SetCurrentDrawGC(&gc);
    context.display = &display;
    window = new TestWindow("main");
    window->PositionConfigure(Px(50), Px(40), 1);
    window->width = Px(w);
    window->height = Px(h);
    window->SetBackgroundColor(AllocColor(255, 255, 255));
    composite = new TestComposite(compositeClass->ClassID(), window);
    composite->At(0, 0, w, h);
    window->owner = composite;
    window->RealizeWindow();
  }

 public:
  // Open to the tables of changes that tests apply to the fixture.
  os::HeadlessDisplay display;
  WinDrawGC gc;
  ObjClass* osClass = new ObjClass("WinOSObject", winObjectClass);
  TestWindow* window = nullptr;
  TestComposite* composite = nullptr;
};

}  // namespace testing_support
