// Files dropped from other programs reach the registered object under the
// pointer through its window object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/os/event.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/event_delivery.h"
#include "engine/platform/win_os_object.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

// A 20 x 20 target shown in the test's window that records the files it is
// offered.
class FileTarget : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  // With the left edges set in the fixture, x runs from 0 to 20 for the left target and from 50 to
  // 70 for the right one, so a drop at 55 can hit just the right one.
  WH MySize() override { return WH{20, 20}; }
  WinObject* GetViewPort() override { return shownIn; }
  // The file names come from the window's iterator, which ends with null. They are copied into
  // strings because the window gives them up once the drop is over.
  bool OnDragDropFiles(XY) override {
    for (const char* file = shownIn->GetFirstDragDropFile(); file; file = shownIn->GetNextDragDropFile())
      files.emplace_back(file);
    return true;
  }
  WinObject* shownIn = nullptr;
  std::vector<std::string> files;
};

class DropTargetsTest : public DrawableTest {
 protected:
  DropTargetsTest() {
    // A pitch of 1 makes one logical unit one pixel, so drop positions and object coordinates can
    // be compared as written.
    gc.logicalPitchX = gc.logicalPitchY = 1;
    SetCurrentDrawGC(&gc);
    context.display = &display;
    owner = Make("owner", nullptr);
    window = new WinOSObject("main");
    window->owner = owner;
    window->width = window->height = 100;
    // Needs the display set above, and has to precede any Drop, which reads the id of the realized
    // window.
    window->RealizeWindow();
    for (FileTarget** target : {&left, &right}) {
      *target = new FileTarget(drawableClass->ClassID(), target == &left ? "left" : "right", owner);
      (*target)->shownIn = window;
      (*target)->y = 0;
    }
    left->x = 0;
    right->x = 50;
  }
  ~DropTargetsTest() override {
    TreeNode::Free(window);
    TreeNode::Free(owner);
    gc.DeleteBackBuffer();
    // The context is a member of this fixture, so the global pointer to it must be cleared before
    // it is destroyed.
    SetCurrentDrawGC(nullptr);
  }
  void Drop(int x, int y, std::vector<std::string> files) {
    os::Event e;
    e.kind = os::EventKind::kDropFiles;
    e.window = window->WindowID()->Id();
    e.position = os::IPoint{x, y};
    e.files = std::move(files);
    // Handed over directly, so no event loop has to run and the effects can be checked as soon as
    // Drop returns.
    DeliverOsEvent(window, window->WindowID(), e);
  }

  os::HeadlessDisplay display;
  WinDrawGC gc;
  RecordingDrawable* owner = nullptr;
  WinOSObject* window = nullptr;
  FileTarget* left = nullptr;
  FileTarget* right = nullptr;
};

TEST_F(DropTargetsTest, TheRegisteredObjectUnderThePointerGetsTheFiles) {
  owner->RegisterDragDrop(left);
  owner->RegisterDragDrop(right);
  Drop(55, 5, {"/tmp/a b.txt", "/tmp/c"});
  EXPECT_TRUE(left->files.empty());
  EXPECT_EQ(right->files, (std::vector<std::string>{"/tmp/a b.txt", "/tmp/c"}));
  // The files belong to that one drop.
  EXPECT_EQ(window->GetFirstDragDropFile(), nullptr);
}

TEST_F(DropTargetsTest, UnregisteredAndDeletedObjectsGetNothing) {
  owner->RegisterDragDrop(left);
  owner->RegisterDragDrop(right);
  owner->UnRegisterDragDrop(left);
  Drop(5, 5, {"/tmp/a"});
  EXPECT_TRUE(left->files.empty());
  owner->DeleteChild(right, 0, 1);
  right = nullptr;
  // Lands where the deleted target stood. An entry left in the registry would lead to a freed
  // object here.
  Drop(55, 5, {"/tmp/b"});
  EXPECT_TRUE(context.drag.fileDropTargets.empty());
}

}  // namespace
