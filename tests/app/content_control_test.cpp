/*
 * Drives a compiled ContentControl with faked link notifications from its container and checks its
 * history and its two buttons. Followed links enter the history, while going back, forward, home
 * or reloading leaves its length alone. The fixture compiles the script and calls Initialize
 * before a test uses the control.
 */
#include "engine/app/content_control.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/compile_body.h"
#include "tests/support/temp_folder.h"

namespace {

// The script names the container and both buttons as siblings of the control, so the tests fetch
// them from the root by name. Freeing the root in TearDown also frees the control and the box,
// which are plain pointers here.
class ContentControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.workingPath = folder.Path();
    ASSERT_EQ(CompileBodyInto(root,
                              "object box: Drawable {}\n object back: Drawable {}\n object forth: Drawable {}\n"
                              "object cc: ContentControl { container = box; back_button = back; forw_button = forth; }",
                              text),
              0);
    control = dynamic_cast<ContentControl*>(NamedObjectOf(root->MyChild("cc")));
    ASSERT_NE(control, nullptr);
    control->Initialize();
    box = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(root->MyChild("box")));
  }
  void TearDown() override { TreeNode::Free(root); }

  // Sends what the container reports once a linked page is loaded. The cast is there because
  // ActionNotify takes its data without const.
  void FollowLink(const char* path) { control->ActionNotify(box, kActionHyperLinkLoaded, const_cast<char*>(path)); }
  // The memo is borrowed and must be handed back with the control that gave it. A missing memo
  // counts as -1, which keeps it apart from an empty history of 0.
  int HistoryCount() {
    VHistoryMemo* memo = control->HistoryMemo();
    const int count = memo ? memo->NumberOfItems() : -1;
    ReleaseHistoryMemo(memo, control);
    return count;
  }
  // A button that no longer exists answers false, the same as an enabled one.
  bool Disabled(const char* name) {
    auto* button = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(root->MyChild(name)));
    return button && (button->state & kDrawStateDisabled);
  }

  TempFolder folder;
  AppContext context;
  NamedObject* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  std::string text;
  ContentControl* control = nullptr;
  NamedDrawingObject* box = nullptr;
};

TEST_F(ContentControlTest, TheContainerFindsItsControlAmongItsReferrers) {
  EXPECT_EQ(control->container, box);
  EXPECT_EQ(GetReferredObject(box, kKindContentControl), control);
  EXPECT_EQ(control->ActionNotify(nullptr, 1, nullptr), 1);
}

TEST_F(ContentControlTest, BackAndForwardWalkTheFollowedLinksWithoutAddingEntries) {
  FollowLink("first.yobj");
  FollowLink("second.yobj");
  EXPECT_EQ(HistoryCount(), 2);
  EXPECT_FALSE(Disabled("back"));
  EXPECT_TRUE(Disabled("forth"));
  // With two entries the position starts on the second. One step back reaches the first, where
  // only forward remains, and one step forward returns to the end, where only back remains.
  control->GoBack();
  EXPECT_TRUE(Disabled("back"));
  EXPECT_FALSE(Disabled("forth"));
  control->GoForward();
  EXPECT_FALSE(Disabled("back"));
  EXPECT_TRUE(Disabled("forth"));
  control->GoHome();
  control->Reload();
  EXPECT_EQ(HistoryCount(), 2);
}

TEST_F(ContentControlTest, ItsOwnLoadsAreNotRecorded) {
  // The flag marks a load the control started itself. The same notification that adds an entry
  // elsewhere in these tests adds none while it is set.
  control->navigating = true;
  FollowLink("inside.yobj");
  control->navigating = false;
  EXPECT_EQ(HistoryCount(), 0);
}

TEST_F(ContentControlTest, ADeletedButtonIsForgotten) {
  // Deleting the button must clear the control's pointer to it, because the link followed next
  // updates the history with only the forward button left.
  root->DeleteChild(NamedObjectOf(root->MyChild("back")), 0, 1);
  EXPECT_EQ(control->back_button, nullptr);
  FollowLink("first.yobj");
  EXPECT_EQ(HistoryCount(), 1);
}

}  // namespace
