// Test support of top-level windows: a context on a display (headless, or
// the X server of DISPLAY) whose logical unit is the inch at 96 pixels, and
// composites and window objects that record what they are asked.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_os_object.h"
#include "tests/platform/drawable_fixture.h"

namespace testing_support {

// A composite whose handlers are a table, like RecordingDrawable's.
class RecordingComposite : public DrawingComposite {
 public:
  using DrawingComposite::DrawingComposite;
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue& result) override {
    auto found = handlers.find(handler);
    called.push_back(handler);
    if (found == handlers.end()) return false;
    result = TaggedValue(KernelTag(kKernelInt), Value{});
    result.value.u = found->second;
    return true;
  }
  unsigned long DialogStyle() override { return dialogStyle; }
  void WhenDestroy(WinObject* win) override {
    DrawingComposite::WhenDestroy(win);
    // The dialogue ends its owner's modal loop when its window goes.
    if (modalOwner && modalOwner->modalDialog == this) modalOwner->modalDialog = nullptr;
  }
  std::map<std::string, uint32_t> handlers;
  std::vector<std::string> called;
  unsigned long dialogStyle = 0;
  DrawingComposite* modalOwner = nullptr;
};

// A drawable of a fixed size in pixels, placed at a point in pixels.
class PixelBox : public RecordingDrawable {
 public:
  PixelBox(unsigned long classId, const char* name, NamedObject* parentObject, WH pixels, XY at)
      : RecordingDrawable(classId, name, parentObject), size_(WH{Px(pixels.w), Px(pixels.h)}) {
    x = Px(at.x);
    y = Px(at.y);
  }
  WH SizeBeforeTransform() override { return size_; }

 private:
  WH size_;
};

// A window drawn inside the main window that counts how often it was raised.
class RaisedWindow : public WinObject {
 public:
  using WinObject::WinObject;
  void Raise() override { ++raised; }
  int raised = 0;
};

class CompositeTest : public DrawableTest {
 protected:
  explicit CompositeTest(std::unique_ptr<os::Display> shown = nullptr)
      : display(shown ? std::move(shown) : os::Display::OpenHeadless()) {
    gc.logicalPitchX = gc.logicalPitchY = kPixelsPerInch;
    SetCurrentDrawGC(&gc);
    savedMetrics = GetScreenMetrics();
    UseScreen(display->ScreenWidth(), display->ScreenHeight());
    context.display = display.get();
  }
  ~CompositeTest() override {
    for (NamedObject* o : owned) TreeNode::Free(o);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
    SetScreenMetrics(savedMetrics);
  }
  static void UseScreen(int width, int height) {
    SetScreenMetrics(ScreenMetrics::FromDisplay(width, height, kPixelsPerInch, kPixelsPerInch));
  }
  RecordingComposite* Composite(const char* name, NamedObject* parentObject = nullptr) {
    auto* c = new RecordingComposite(compositeClass->ClassID(), name, parentObject);
    if (!parentObject) owned.push_back(c);
    return c;
  }

  std::unique_ptr<os::Display> display;
  WinDrawGC gc;
  ScreenMetrics savedMetrics;
  ObjClass* osClass = new ObjClass("WinOSObject", winObjectClass);
  std::vector<NamedObject*> owned;
};

}  // namespace testing_support
