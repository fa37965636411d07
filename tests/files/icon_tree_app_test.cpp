// Icon trees in an open window of a loaded application: script sorts a
// string branch byte-wise; the view's script handler hears the expansion
// codes of every kind; a branch opened by the pointer is scrolled into a
// short tree; an item's hint waits for the pointer on its text, and a
// press puts it away.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_module.h"
#include "engine/files/files_module.h"
#include "engine/files/icon.h"
#include "engine/files/string_icon.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/value.h"
#include "engine/text/text_module.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/stub_event.h"
#include "tests/support/file_text.h"
#include "tests/support/script_calls.h"

namespace {

using testing_support::RunScriptMethod;
using testing_support::StubEvent;

constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                     kTextModule,    kAnimationModule, kFilesModule};
constexpr int kHintSlot = 3;

class IconTreeApp : public testing_support::AppTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    AppTest::SetUp();
    const std::string text = ReadFileText(std::string(WYM_TEST_DATA) + "/../files/fixtures/icon_trees.yobj");
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(Load(text.c_str()));
    window_ = dynamic_cast<DrawingComposite*>(app->MyChild("IconTrees"));
    ASSERT_NE(window_, nullptr);
    window_->OpenWindow(nullptr, 1);
  }

  Frame* View(const char* name) { return FrameOf(window_->MyChild(name)); }
  Icon* Item(const char* view, const char* name) { return IconOf(View(view)->MyChild(name)); }
  std::string Heard() {
    TaggedValue value;
    EXPECT_TRUE(View("sorted")->GetAttributeValue("heard", value));
    std::string text = value.value.p ? static_cast<const char*>(value.value.p) : "";
    value.Clearance();
    return text;
  }
  static std::string TextOrder(Icon* icon) {
    std::string order;
    for (TreeNode* n : ChildrenOf(icon))
      if (Icon* child = IconOf(n)) order += std::string(child->text ? child->text : "-") + " ";
    return order;
  }
  static XY At(Icon* icon, float dx, float dy) {
    const XY origin = icon->DrawPositionBeforeTransform(nullptr);
    return XY{origin.x + Pixels(dx), origin.y + Pixels(dy)};
  }
  static XY OnText(Icon* icon) {
    const XY origin = icon->DrawPositionBeforeTransform(nullptr);
    const WH item = icon->ThisItemSize();
    return XY{origin.x + item.w * 3 / 4, origin.y + item.h / 2};
  }
  static void Send(Icon* icon, int code, XY at) {
    StubEvent event(code, at);
    icon->WhenEvent(nullptr, code, &event);
  }
  // A press and release on a top-level item's image, which toggles it.
  static void ClickImage(Icon* icon) {
    Send(icon, kEventButtonPress, At(icon, 3, 2));
    Send(icon, kEventButtonRelease, At(icon, 3, 2));
  }

  DrawingComposite* window_ = nullptr;
};

TEST_F(IconTreeApp, ScriptSortsABranchByteWiseAndDescendingStays) {
  Icon* fruit = Item("sorted", "fruit");
  ASSERT_NE(fruit, nullptr);
  ASSERT_FALSE(fruit->IsExpanded());
  ASSERT_TRUE(RunScriptMethod(View("sorted"), "SortUp"));
  EXPECT_TRUE(fruit->IsExpanded()) << "sorting opens the branch";
  EXPECT_EQ(TextOrder(fruit), "Banana apple cherry - ");
  EXPECT_TRUE(IconOf(fruit->MyChild("a"))->IsExpanded());
  ASSERT_TRUE(RunScriptMethod(View("sorted"), "SortDown"));
  EXPECT_EQ(TextOrder(fruit), "cherry apple Banana - ");
  ASSERT_TRUE(RunScriptMethod(View("sorted"), "SortUp"));
  EXPECT_EQ(TextOrder(fruit), "cherry apple Banana - ") << "a branch sorted down stays down";
  EXPECT_TRUE(fruit->IsExpanded());
  EXPECT_EQ(Heard(), "") << "sorting by script tells the view nothing";
}

// A branch whose hit codes carry a sub-area, which asks for expansion kind
// 2 (0x20) or 3 (0x08).
class AreaIcon : public StringIcon {
 public:
  AreaIcon(NamedObject* parent, unsigned long area) : StringIcon("area", parent), area_(area) {
    new StringIcon("inside", this);
  }
  float CheckHitState(float, float, unsigned long& code, NamedDrawingObject*& child, XY*, unsigned char) override {
    code = kIconHit | kIconHitCheckBox | area_;
    child = nullptr;
    return 0;
  }

 private:
  unsigned long area_;
};

TEST_F(IconTreeApp, TheViewsHandlerHearsTheExpansionCodesOfEveryKind) {
  Icon* fruit = Item("sorted", "fruit");
  ASSERT_NE(fruit, nullptr);
  ClickImage(fruit);
  ClickImage(fruit);
  EXPECT_EQ(Heard(), " 18 80 19");
  // A double click on the text opens and closes the branch too, and tells
  // of the double click after the layout.
  context.pickState = kIconHit | kIconHitText;
  Send(fruit, kEventDoubleClick, OnText(fruit));
  Send(fruit, kEventDoubleClick, OnText(fruit));
  std::string heard = " 18 80 19 16 18 80 19 16";
  EXPECT_EQ(Heard(), heard);
  // Kinds 2 and 3: expanded, about to collapse, collapsed.
  for (const auto& [area, codes] : {std::pair{kIconHitOtherArea, " 81 82 83"}, std::pair{kIconHitSubArea, " 84 85 86"}}) {
    auto* icon = new AreaIcon(View("sorted"), area);
    icon->Initialize();
    View("sorted")->ConfigureChildren(nullptr);
    Send(icon, kEventButtonPress, At(icon, 1, 1));
    EXPECT_TRUE(icon->IsExpanded());
    Send(icon, kEventButtonPress, At(icon, 1, 1));
    EXPECT_FALSE(icon->IsExpanded());
    heard += codes;
    EXPECT_EQ(Heard(), heard) << area;
    View("sorted")->DeleteChild(icon, 0, 1);
    heard += " 9";
  }
}

TEST_F(IconTreeApp, ABranchOpenedByThePointerIsScrolledIntoAShortTree) {
  Frame* tree = View("short");
  Icon* first = Item("short", "first");
  Icon* branch = Item("short", "long");
  ASSERT_NE(branch, nullptr);
  // The tree shows three and a half rows.
  const float row = first->ThisItemSize().h;
  const WH outer = tree->SizeBeforeTransform();
  tree->SizeConfigure(outer.w, outer.h - tree->ClientSize().h + 3.5f * row, 1);
  tree->ConfigureChildren(nullptr);
  const float clientTop = tree->DrawPositionBeforeTransform(nullptr).y + tree->ClientStartXY().y;
  const float clientHeight = tree->ClientSize().h;
  ASSERT_NEAR(clientHeight, 3.5f * row, Pixels(0.5f));
  // Opened, the branch is taller than the tree: its row comes to the top.
  ClickImage(branch);
  ASSERT_TRUE(branch->IsExpanded());
  ASSERT_GE(branch->MySize().h, clientHeight);
  EXPECT_GT(tree->start_xy.y, 0);
  EXPECT_NEAR(branch->DrawPositionBeforeTransform(nullptr).y, clientTop, Pixels(0.5f));
  // Closed and scrolled back, with two children: the opened branch fits
  // but reaches below the tree, and its bottom comes to the tree's bottom.
  ClickImage(branch);
  ASSERT_FALSE(branch->IsExpanded());
  tree->ResetStartXY(0, 0, false, true);
  for (const char* name : {"l3", "l4", "l5"}) branch->DeleteChild(NamedObjectOf(branch->MyChild(name)), 0, 1);
  tree->ConfigureChildren(nullptr);
  ClickImage(branch);
  ASSERT_TRUE(branch->IsExpanded());
  ASSERT_LT(branch->MySize().h, clientHeight);
  const float top = branch->DrawPositionBeforeTransform(nullptr).y;
  EXPECT_NEAR(top + branch->MySize().h, clientTop + clientHeight, Pixels(0.5f));
  EXPECT_GT(top, clientTop);
  EXPECT_GT(tree->start_xy.y, 0);
}

TEST_F(IconTreeApp, ATreeThatHeadsATablesRowsScrollsWithTheTable) {
  Frame* tree = View("headed");
  Frame* table = View("table");
  Icon* top = Item("headed", "top");
  ASSERT_NE(table, nullptr);
  ASSERT_NE(top, nullptr);
  ClickImage(top);
  ASSERT_TRUE(top->IsExpanded());
  ASSERT_GT(top->MySize().h, tree->ClientSize().h);
  EXPECT_GT(table->start_xy.y, 0);
  EXPECT_FLOAT_EQ(tree->start_xy.y, table->start_xy.y);
}

TEST_F(IconTreeApp, AHintWaitsForThePointerOnTheTextAndAPressPutsItAway) {
  Icon* wide = Item("hinted", "wide");
  ASSERT_NE(wide, nullptr);
  ASSERT_TRUE(wide->draw_style & kDrawStylePopHint);
  // Entering the item arms nothing; resting on its text does.
  Send(wide, kEventCursorEnter, At(wide, 1, 1));
  EXPECT_EQ(g_globalTimeOuts->ArmedDelay(kHintSlot), 0u);
  Send(wide, kEventPointerMove, At(wide, 20, 2));
  EXPECT_EQ(app->pendingHintTarget, wide);
  EXPECT_EQ(g_globalTimeOuts->ArmedDelay(kHintSlot), context.hintDelay);
  // A press cancels the waiting hint.
  Send(wide, kEventButtonPress, At(wide, 20, 2));
  Send(wide, kEventButtonRelease, At(wide, 20, 2));
  EXPECT_EQ(app->pendingHintTarget, nullptr);
  EXPECT_EQ(g_globalTimeOuts->ArmedDelay(kHintSlot), 0u);
  // Resting again, the hint shows the text the tree cuts off when the
  // time is up; the pointer past the item's end puts it away.
  Send(wide, kEventPointerMove, At(wide, 20, 2));
  g_globalTimeOuts->ExpireNow(kHintSlot);
  g_globalTimeOuts->DispatchGlobalTimeOut(kHintSlot);
  EXPECT_EQ(app->hintTarget, wide);
  EXPECT_STREQ(wide->GetInfoText(), "a text too wide for its tree");
  Send(wide, kEventPointerMove, At(wide, wide->ThisItemSize().w / Pixels(1) + 5, 2));
  EXPECT_EQ(app->hintTarget, nullptr);
}

}  // namespace
