// An item dragged out of a thumbnail frame onto no window stays on the
// desktop in a dropped-item window, which another thumbnail frame takes as
// it takes a file icon.
#include "engine/files/dropped_item_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_frame.h"
#include "engine/os/display.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/platform/win_object.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "tests/files/thumb_test_support.h"
#include "tests/os/x11_test_lock.h"
#include "tests/platform/stub_event.h"
#include "tests/support/compile_body.h"

namespace {

namespace fs = std::filesystem;
using thumb_testing::ThumbTest;
using thumb_testing::WritePicture;
using testing_support::StubEvent;

// The picture exists in from_ alone, so a file found in to_ must have come through a drop. The X11
// fixture further down builds on this one and runs this SetUp after opening a display.
class DroppedItemWindowTest : public ThumbTest {
 protected:
  void SetUp() override {
    from_ = folder / "from";
    to_ = folder / "to";
    fs::create_directories(from_);
    fs::create_directories(to_);
    ASSERT_TRUE(WritePicture(from_ + "/f.jpg", 90, 60, RGBA{9, 99, 9, 255}));
    main_ = dynamic_cast<DrawingComposite*>(context.GetObjectClass("Composite")->NewObject("main", nullptr));
    ASSERT_NE(main_, nullptr);
    // main_ becomes the application's model before anything is dropped, because DropOnDesktop
    // looks for the new window in main_->floatingWindows.
    context.appModel = main_;
    source_ = Frame(from_, "source");
    target_ = Frame(to_, "target");
    // This needs the listing to be done by the time Frame returns: the cell is looked up by its
    // file name directly after SetFilePath.
    cell_ = ImageThumbOf(source_->MyChild("f.jpg"));
    ASSERT_NE(cell_, nullptr);
  }
  void TearDown() override {
    // The context lets go of main_ before it is freed, so appModel does not point at a dead
    // composite. The two frames were made under main_ and are not freed separately here.
    context.appModel = nullptr;
    TreeNode::Free(main_);
  }
  ThumbFrame* Frame(const std::string& path, const char* name) {
    ThumbFrame* frame = ThumbFrameOf(context.GetObjectClass("ThumbFrame")->NewObject(name, main_));
    EXPECT_NE(frame, nullptr);
    frame->style = kThumbViewNoThumbing;
    // The frame's filter is a heap string: the old one is released before a NewString copy
    // replaces it. Filter and style are both set before SetFilePath, so the listing already runs
    // under them.
    MemFree(frame->filter);
    frame->filter = NewString("jpg");
    frame->SetFilePath(path.c_str(), false, true);
    return frame;
  }
  // Goes through the registered hook instead of building the window directly, so a files module
  // that registered none fails here. The last floating window is taken for the new one. Without a
  // hook the answer is null, and the tests assert on the result before using it.
  DroppedItemWindow* DropOnDesktop(NamedObject* item, float x, float y) {
    const DesktopDropHook drop = RegisteredDesktopDropHook();
    EXPECT_NE(drop, nullptr) << "the files module shows items dropped on the desktop";
    if (!drop) return nullptr;
    drop(item, x, y);
    return DroppedItemWindowOf(main_->floatingWindows.Size() ? main_->floatingWindows.Last() : nullptr);
  }

  // Compares addresses and does not read through the pointer, so it may be asked about a window
  // that has already been deleted.
  bool Shown(DroppedItemWindow* window) {
    for (DrawingComposite* floating = main_->floatingWindows.First(); floating;
         floating = main_->floatingWindows.Next())
      if (floating == window) return true;
    return false;
  }
  // Press and release go straight to WhenEvent at one point, so no display is needed. The tests
  // run the deletion queue between a click and Shown, since a closed window leaves the list by
  // then at the latest.
  void Click(DroppedItemWindow* window, XY at) {
    StubEvent press(kEventButtonPress, at), release(kEventButtonRelease, at);
    window->WhenEvent(nullptr, kEventButtonPress, &press);
    window->WhenEvent(nullptr, kEventButtonRelease, &release);
  }

  std::string from_, to_, text_;
  DrawingComposite* main_ = nullptr;
  ThumbFrame* source_ = nullptr;
  ThumbFrame* target_ = nullptr;
  ImageThumb* cell_ = nullptr;
};

TEST_F(DroppedItemWindowTest, ACellDroppedOnTheDesktopStaysInAWindowOfItsSizeThatKeepsItsPathWhenTheCellGoes) {
  DroppedItemWindow* window = DropOnDesktop(cell_, 30, 40);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ObjTag2(), 58u);
  EXPECT_EQ(window->Path(), from_ + "/f.jpg");
  EXPECT_EQ(window->Item(), cell_);
  EXPECT_EQ(window->win_width, cell_->MySize().w);
  EXPECT_EQ(window->win_height, cell_->MySize().h);
  // The cell goes; the window keeps the path it stands for.
  source_->DeleteChild(cell_, 1, 0);
  // The queue is run before the checks so that a deferred deletion is finished. Item() must then
  // be null, not a pointer to the dead cell, while the path survives because the window does not
  // read it from the cell.
  context.DeleteObjectInQueue();
  EXPECT_EQ(window->Item(), nullptr);
  EXPECT_EQ(window->Path(), from_ + "/f.jpg");
}

TEST_F(DroppedItemWindowTest, AThumbnailFrameTakesTheDroppedItemWindowAsItTakesAFile) {
  DroppedItemWindow* window = DropOnDesktop(cell_, 0, 0);
  ASSERT_NE(window, nullptr);
  // The last argument separates a query (1) from a real drop (0). The answer is 1 for taken and -1
  // for refused; here the refusal comes from drag_style, which is set two lines on.
  EXPECT_EQ(target_->TakeDroppedItem(window, nullptr, 0, 0, 0), -1) << "a frame without a drag style takes nothing";
  EXPECT_TRUE(target_->Cells().empty());
  target_->drag_style = kFrameDragAcceptDropped;
  EXPECT_EQ(target_->TakeDroppedItem(window, nullptr, 0, 0, 1), 1) << "the query";
  EXPECT_TRUE(target_->Cells().empty()) << "a query changes nothing";
  EXPECT_EQ(target_->TakeDroppedItem(window, nullptr, 0, 0, 0), 1);
  ASSERT_EQ(target_->Cells().size(), 1u);
  EXPECT_STREQ(target_->Cells()[0]->Name(), "f.jpg");
  EXPECT_TRUE(fs::exists(to_ + "/f.jpg"));
  EXPECT_TRUE(fs::exists(from_ + "/f.jpg")) << "copied, not moved, without Shift";
}

TEST_F(DroppedItemWindowTest, ADoubleClickOpensTheFileAndTheCloseButtonClosesTheWindow) {
  // The handler is compiled into main_ before the double click, so the file the window reports can
  // be read back from the script field "opened". A result of 0 means the body compiled.
  ASSERT_EQ(CompileBodyInto(main_,
                            "opened : String = \"\";\n"
                            "func OnFileActivate(file : String, hint : String) { opened = file; }\n",
                            text_),
            0);
  DroppedItemWindow* window = DropOnDesktop(cell_, 0, 0);
  ASSERT_NE(window, nullptr);
  // Points are fractions of the window, so they hold for whatever size the cell gave it. In a
  // window of 100 by 80 this one is (10, 72), at the lower left, while the close click below lands
  // at (99, 0.8), in the upper right corner.
  const XY inside{window->win_width * 0.1f, window->win_height * 0.9f};
  StubEvent twice(kEventDoubleClick, inside);
  window->WhenEvent(nullptr, kEventDoubleClick, &twice);
  TaggedValue opened;
  ASSERT_TRUE(main_->GetAttributeValue("opened", opened));
  EXPECT_STREQ(opened.value.s, (from_ + "/f.jpg").c_str());
  // The text is compared first, because opened.value.s is not to be used after Clearance.
  opened.Clearance();
  Click(window, inside);
  // Running the queue here as well makes a window closed by mistake disappear before the check,
  // instead of still waiting for its deletion.
  context.DeleteObjectInQueue();
  EXPECT_TRUE(Shown(window)) << "a click beside the close button leaves the window";
  Click(window, XY{window->win_width * 0.99f, window->win_height * 0.01f});
  context.DeleteObjectInQueue();
  EXPECT_FALSE(Shown(window));
}

TEST_F(DroppedItemWindowTest, AWindowOfAnItemWithoutAPathClosesWhenTheItemGoes) {
  // A plain Frame stands for no file, so its window has no path to keep once the shape is gone.
  NamedObject* shape = context.GetObjectClass("Frame")->NewObject("shape", main_);
  ASSERT_NE(shape, nullptr);
  DroppedItemWindow* window = DropOnDesktop(shape, 0, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Path().empty());
  main_->DeleteChild(shape, 1, 0);
  // The queue runs twice: once for the shape, and once more for the window, whose closing may be
  // queued only while the shape is being deleted.
  context.DeleteObjectInQueue();
  context.DeleteObjectInQueue();
  EXPECT_FALSE(Shown(window));
}

// On the X server: the window is a window of its own at the drop point; a
// drag of it that ends on no window drops nothing.
class DroppedItemWindowX11 : public DroppedItemWindowTest {
 protected:
  // Turns a count of pixels into the engine's length unit, so Px(300) is 300 times the length of
  // one pixel and matches "300p" in a script.
  static float Px(int n) { return PixelLength(1) * float(n); }
  void SetUp() override {
    // The skip leaves SetUp before anything is made, so display_ stays null and TearDown can tell.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    lock_ = std::make_unique<os::X11TestLock>();
    display_ = os::Display::OpenX11(nullptr);
    ASSERT_NE(display_, nullptr);
    context.display = display_.get();
    DroppedItemWindowTest::SetUp();
    // With the main window 300 pixels square at the origin, the drop point (500, 400) used below
    // lies 200 pixels to its right and 100 below it.
    main_->win_x = main_->win_y = 0;
    main_->win_width = main_->win_height = Px(300);
    // An empty album on the right half of the window, as a script makes it.
    const std::string album = "object album : ThumbFrame { x = 150p; y = 0p; width = 150p; height = 300p;"
                              " style = (NoThumbing); filter = \"jpg\"; drag_style = (AcceptDropped); path = \"" +
                              to_ + "\"; };\n";
    ASSERT_EQ(CompileBodyInto(main_, album, text_), 0);
    album_ = ThumbFrameOf(main_->MyChild("album"));
    ASSERT_NE(album_, nullptr);
    // The album is compiled in first, so it is already a child of main_ when the composite is
    // initialized and its window opens.
    main_->Initialize();
    main_->OpenWindow("main", 0);
  }
  void TearDown() override {
    // Without a display the base SetUp did not run and there is nothing to undo. Otherwise the
    // objects go first, while context.display is still valid, and the display last.
    if (!display_) return;
    DroppedItemWindowTest::TearDown();
    context.display = nullptr;
    display_.reset();
  }
  // Declared before display_, so the lock is destroyed after it.
  std::unique_ptr<os::X11TestLock> lock_;
  std::unique_ptr<os::Display> display_;
  ThumbFrame* album_ = nullptr;
};

TEST_F(DroppedItemWindowX11, TheWindowOpensOfItsOwnAtTheDropPointAndADragOntoNoWindowDropsNothing) {
  ASSERT_NE(main_->Window(), nullptr);
  DroppedItemWindow* window = DropOnDesktop(cell_, Px(500), Px(400));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Window(), nullptr) << "a window of its own";
  XYWH rect{0, 0, 0, 0};
  window->Window()->Rect(&rect);
  EXPECT_GT(rect.x, Px(300)) << "beside the application's window, where it was dropped";
  // The point is 400 pixels beyond the right edge of the dropped-item window, which itself lies
  // right of the main window, so it meets neither.
  EXPECT_FALSE(window->DropOnWindowAt(XY{rect.x + rect.w + Px(400), rect.y})) << "no window there";
  EXPECT_TRUE(album_->Cells().empty());
}

// Dragged onto the application's window, the dropped-item window hands its
// item to the thumbnail frame under the point, an empty one of the size its
// script gave it, which takes it as a file.
TEST_F(DroppedItemWindowX11, TheWindowDroppedOnAFrameOfTheApplicationGivesItTheFile) {
  ThumbFrame* album = album_;
  ASSERT_NE(main_->Window(), nullptr);
  DroppedItemWindow* window = DropOnDesktop(cell_, Px(500), Px(400));
  ASSERT_NE(window, nullptr);
  XYWH mainRect{0, 0, 0, 0};
  main_->Window()->Rect(&mainRect);
  const XY client = main_->Window()->ClientStartXY();
  // Rect plus ClientStartXY gives the corner of the drawing area, and the pixel offsets count from
  // there. The album covers x 150 to 300 and y 0 to 300, so (220, 310) misses it by 10 pixels and
  // (220, 150) hits it. The miss comes first and must leave the window able to be dropped again.
  EXPECT_FALSE(window->DropOnWindowAt(XY{mainRect.x + client.x + Px(220), mainRect.y + client.y + Px(310)}))
      << "below the frame";
  EXPECT_TRUE(window->DropOnWindowAt(XY{mainRect.x + client.x + Px(220), mainRect.y + client.y + Px(150)}));
  ASSERT_EQ(album->Cells().size(), 1u);
  EXPECT_STREQ(album->Cells()[0]->Name(), "f.jpg");
  EXPECT_TRUE(fs::exists(to_ + "/f.jpg"));
  EXPECT_TRUE(fs::exists(from_ + "/f.jpg")) << "copied, not moved";
}

}  // namespace
