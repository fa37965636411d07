// The cells of an object browser: the selected one shows its file's object
// itself, loaded under the cell, placed in the image box and started; it
// goes when the cell is deselected and gives way to the thumbnail while the
// cell is dragged. Files from outside the application's folders, and a
// browser that shows pictures only, run nothing.
#include "engine/files/object_thumb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/files/files_module.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_spec.h"
#include "engine/files/thumb_viewer.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/value.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Selects cells in three browsers of one application and checks which of them load their file's
// object. A test goes from a browser's name to its frame and from there to a cell, selects through
// the frame, then asks the cell for its live object and whether that object is shown. The two
// answers differ during a drag, when the object stays loaded but hidden. Deselecting clears the
// live object at once, while its removal from the tree is only certain after the context's delete
// queue has run.
constexpr EngineModule kObjectThumbModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                     kTextModule,    kAnimationModule, kFilesModule};

// lit starts False and only the enter script sets it, so reading True proves that the script ran.
constexpr char kLampObject[] = "object lamp : Frame { width = 20p; height = 30p; lit : Bool = False; enter { lit = True; } };";
// Has no script; it gives the selection somewhere else to go.
constexpr char kCrateObject[] = "object crate : Frame { width = 10p; height = 10p; };";

class ObjectThumbTest : public testing_support::AppTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kObjectThumbModules); }
  void SetUp() override {
    AppTest::SetUp();
    Write("album/lamp.yobj", kLampObject);
    Write("album/crate.yobj", kCrateObject);
    // The same text as the lamp in the album, so only its place can explain why it is not loaded.
    std::ofstream(outside_ / "lamp.yobj") << kLampObject;
    // Each of the last two browsers differs from the first in one point that matters: pictures
    // adds ImageFileOnly over the same album, elsewhere keeps the style but lists the outside
    // folder. That folder's path is known only at run time and is therefore spliced into the text.
    const std::string browsers = std::string(R"(
object Shelf : Frame
{
  width = 900p;
  height = 700p;
  object objects : ObjectBrowser
  {
    width = 600p;
    height = 400p;
    style = (NoThumbing, NoHeadFrame, NoButtonFrame, NoInfoFrame);
    path = "album";
  };
  object pictures : ObjectBrowser
  {
    width = 600p;
    height = 200p;
    style = (NoThumbing, NoHeadFrame, NoButtonFrame, NoInfoFrame, ImageFileOnly);
    path = "album";
  };
  object elsewhere : ObjectBrowser
  {
    width = 600p;
    height = 200p;
    style = (NoThumbing, NoHeadFrame, NoButtonFrame, NoInfoFrame);
    path = ")") + outside_.Path() + R"(";
  };
};
)";
    // The files are written before the load, since the tests look up their cells with no further
    // listing.
    ASSERT_TRUE(Load(browsers.c_str()));
    shelf_ = NamedObjectOf(app->MyChild("Shelf"));
    ASSERT_NE(shelf_, nullptr);
  }
  // Null when the name leads to no thumb viewer. Cell accepts that null, so a test need only
  // assert the cell.
  ThumbFrame* Frame(const char* browser) {
    ThumbViewer* viewer = ThumbViewerOf(NamedObjectOf(shelf_->MyChild(browser)));
    return viewer ? viewer->MainFrame() : nullptr;
  }
  static ObjectThumb* Cell(ThumbFrame* frame, const char* name) {
    return frame ? dynamic_cast<ObjectThumb*>(NamedObjectOf(frame->MyChild(name))) : nullptr;
  }
  // False also covers a null object and a missing attribute, so only True says anything about the
  // script.
  static bool Lit(NamedObject* lamp) {
    TaggedValue value;
    if (!lamp || !lamp->GetAttributeValue("lit", value)) return false;
    const bool lit = value.value.w != 0;
    value.Clearance();
    return lit;
  }

  TempFolder outside_;
  // Belongs to the application's tree and is not freed here.
  NamedObject* shelf_ = nullptr;
};

TEST_F(ObjectThumbTest, TheSelectedCellShowsItsObjectStartedInTheImageBoxUntilItIsDeselected) {
  ThumbFrame* frame = Frame("objects");
  ObjectThumb* lamp = Cell(frame, "lamp.yobj");
  ObjectThumb* crate = Cell(frame, "crate.yobj");
  ASSERT_TRUE(lamp && crate) << "an object browser's cells are object thumbs";
  // Scripts see another class name than the C++ one, so the cast in Cell, not the script class,
  // tells an object thumb from other cells.
  EXPECT_STREQ(lamp->MyClass()->Name(), "ImageThumb") << "to scripts";
  EXPECT_EQ(lamp->LiveObject(), nullptr) << "nothing is loaded before the selection";

  frame->SetFocusThumb("lamp.yobj", false, false);
  NamedDrawingObject* live = lamp->LiveObject();
  ASSERT_NE(live, nullptr);
  EXPECT_STREQ(live->Name(), "lamp");
  EXPECT_EQ(live->ParentObject(), lamp);
  EXPECT_TRUE(lamp->LiveObjectShown());
  EXPECT_TRUE(Lit(live)) << "its start-up script ran";
  const XY offset = lamp->BorderOffset();
  EXPECT_FLOAT_EQ(live->x, offset.x);
  EXPECT_FLOAT_EQ(live->y, offset.y);
  // The lamp declares 20 by 30 for itself; matching the image box shows that the cell resized it.
  EXPECT_FLOAT_EQ(live->Size().w, lamp->ImageBox().w) << "sized to the image box";
  EXPECT_FLOAT_EQ(live->Size().h, lamp->ImageBox().h);

  // Moving the focus deselects the lamp, so one call has to drop one object and load the other.
  frame->SetFocusThumb("crate.yobj", false, false);
  EXPECT_EQ(lamp->LiveObject(), nullptr) << "deselected, the object goes";
  EXPECT_FALSE(lamp->LiveObjectShown());
  ASSERT_NE(crate->LiveObject(), nullptr);
  // The dropped object may wait in the queue as a child of the cell, so the queue is run before
  // the child is looked up.
  context.DeleteObjectInQueue();
  EXPECT_EQ(lamp->MyChild("lamp"), nullptr);

  // The first lamp is gone by now. A new one starts with lit False, so True below means that its
  // script ran again.
  frame->SetFocusThumb("lamp.yobj", false, false);
  ASSERT_NE(lamp->LiveObject(), nullptr) << "selected again, loaded again";
  EXPECT_TRUE(Lit(lamp->LiveObject()));
}

TEST_F(ObjectThumbTest, ADragShowsTheThumbnailAndItsEndTheSameObjectAgain) {
  ThumbFrame* frame = Frame("objects");
  ObjectThumb* lamp = Cell(frame, "lamp.yobj");
  ASSERT_NE(lamp, nullptr);
  frame->SetFocusThumb("lamp.yobj", false, false);
  NamedDrawingObject* live = lamp->LiveObject();
  ASSERT_NE(live, nullptr);
  // Set before the feedback starts and cleared only after it has ended, so that both calls find
  // the lamp as the dragged cell.
  g_platformContext->draggedObject = lamp;
  frame->StartDragFeedback();
  EXPECT_FALSE(lamp->LiveObjectShown());
  EXPECT_TRUE(live->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(lamp->HasThumbnail());
  frame->EndDragFeedback();
  g_platformContext->draggedObject = nullptr;
  EXPECT_TRUE(lamp->LiveObjectShown());
  // The pointer is compared, not the name: a reloaded lamp would have the same name but would have
  // lost its state.
  EXPECT_EQ(lamp->LiveObject(), live) << "not loaded again";
  EXPECT_FALSE(live->draw_style & kDrawStyleHidden);
}

// Code of a browsed folder runs only when the folder is the application's
// own and the browser shows objects.
TEST_F(ObjectThumbTest, AFolderFromElsewhereAndAPicturesOnlyBrowserLoadNothing) {
  for (const char* browser : {"elsewhere", "pictures"}) {
    ThumbFrame* frame = Frame(browser);
    ObjectThumb* lamp = Cell(frame, "lamp.yobj");
    ASSERT_NE(lamp, nullptr) << browser;
    frame->SetFocusThumb("lamp.yobj", false, false);
    // Without this check a selection that failed would also pass the null checks that follow.
    EXPECT_TRUE(lamp->IsSelectedItem()) << browser;
    EXPECT_EQ(lamp->LiveObject(), nullptr) << browser;
    EXPECT_FALSE(lamp->LiveObjectShown()) << browser;
    // Looks in the tree too, which would reveal an object that was loaded under the cell but not
    // reported as live.
    EXPECT_EQ(lamp->MyChild("lamp"), nullptr) << browser;
  }
}

// A browser that showed pictures only and is switched to objects makes a
// cell's missing thumbnail when it is shown again.
TEST_F(ObjectThumbTest, ShowingTheThumbnailOfACellWithoutOneMakesItInAFreeGridCell) {
  ThumbFrame* frame = Frame("pictures");
  ObjectThumb* crate = Cell(frame, "crate.yobj");
  ASSERT_NE(crate, nullptr);
  ASSERT_FALSE(crate->HasThumbnail()) << "object files get none with ImageFileOnly";
  frame->style &= ~kThumbViewImageFileOnly;
  // The style was written directly to the field, so the frame has to be told which attribute
  // changed.
  frame->WhenAttributeChanged(&frame->style);
  // Cleared so that the flag found at the end can only have been set by ShowThumbnail.
  frame->State() &= ~uint32_t(kThumbGridChanged);
  crate->ShowThumbnail(false);
  EXPECT_TRUE(crate->HasThumbnail());
  ASSERT_NE(crate->Record(), nullptr);
  // Zero is a valid grid cell, so the test is for zero or more.
  EXPECT_GE(crate->Record()->cell, 0);
  EXPECT_TRUE(frame->State() & kThumbGridChanged);
}

}  // namespace
