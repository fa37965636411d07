/*
 * Drives a page control built from script text and checks which page it ends on. The fixture
 * writes three page files to a temporary folder, compiles a drawable and a control that refers to
 * it, and initializes the control by hand. The tests then move it through direct calls, typed
 * keys, timer events, script methods and keys sent to the container, and read the result from
 * current_page. Pages count from 1, and 0 stands for none shown.
 */
#include "engine/platform/page_control.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/script/types/key_code.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace testing_support;

// Three page files in a folder of their own and a control stepping through
// them in the drawable "box".
class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class has to be set up before a script that names PageControl is compiled.
    InitializePageControlClass();
    for (const char* page : {"p1.yobj", "p2.yobj", "p3.yobj"}) std::ofstream(folder / page) << "object a {}\n";
  }
  // Answers null when the script doesn't compile or "pc" is no PageControl, so callers check
  // before use. The extra members are pasted into the control's body and need their own
  // semicolons.
  PageControl* Make(const std::string& members) {
    const std::string body = "object box: Drawable {}\n object pc: PageControl { container = box; page_folder = \"" +
                             folder.Path() + "\"; " + members + " }";
    if (host.Compile(body) != 0) return nullptr;
    auto* control = dynamic_cast<PageControl*>(NamedObjectOf(host.Root()->MyChild("pc")));
    // As the loader does once the objects are made.
    if (control) control->Initialize();
    return control;
  }
  TempFolder folder;
  DrawableScriptHost host;
};

TEST_F(PageControlTest, LoopWrapsAroundBothEnds) {
  PageControl* pc = Make("pages = 3; style = (Loop);");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->container, host.Drawable("box"));
  pc->ShowPage(3);
  EXPECT_EQ(pc->current_page, 3);
  pc->NextPage();
  EXPECT_EQ(pc->current_page, 1);
  pc->PreviousPage();
  EXPECT_EQ(pc->current_page, 3);
}

TEST_F(PageControlTest, WithoutLoopTheEndsStay) {
  PageControl* pc = Make("pages = 3;");
  ASSERT_NE(pc, nullptr);
  pc->ShowPage(3);
  pc->NextPage();
  EXPECT_EQ(pc->current_page, 3);
  pc->ShowPage(1);
  pc->PreviousPage();
  EXPECT_EQ(pc->current_page, 1);
}

TEST_F(PageControlTest, PingPongTurnsAtBothEnds) {
  PageControl* pc = Make("pages = 3; style = (PingPong);");
  ASSERT_NE(pc, nullptr);
  pc->ShowPage(3);
  std::vector<int> shown;
  for (int step = 0; step < 4; ++step) {
    // The timer event is sent directly, without waiting for a clock. From page 3 the steps turn
    // back to 2 and 1, then forward again, with neither end shown twice.
    pc->WhenTimerEvent(kPageTimerStep, nullptr);
    shown.push_back(pc->current_page);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 1, 2, 3}));
}

TEST_F(PageControlTest, TypedDigitsAndEnterGoToTheClampedPage) {
  PageControl* pc = Make("pages = 3;");
  ASSERT_NE(pc, nullptr);
  pc->ShowPage(1);
  EXPECT_FALSE(pc->HandleKey('1', "1"));
  EXPECT_FALSE(pc->HandleKey('2', "2"));
  // Each digit moves the earlier ones up a place: 1 * 10 + 2 = 12. Enter limits that to the last
  // page, 3, and sets the number back to -1, which means nothing typed.
  EXPECT_EQ(pc->typed_number, 12);
  pc->HandleKey(kKeyEnter, nullptr);
  EXPECT_EQ(pc->current_page, 3);
  EXPECT_EQ(pc->typed_number, -1);
  // Enter without digits goes to the next page.
  pc->ShowPage(1);
  pc->HandleKey(kKeyEnter, nullptr);
  EXPECT_EQ(pc->current_page, 2);
}

TEST_F(PageControlTest, NavigationKeysAndScriptMethods) {
  PageControl* pc = Make("pages = 3;");
  ASSERT_NE(pc, nullptr);
  struct Step {
    unsigned key;
    int page;
  };
  // Each step starts on the page the one before it left, so the order of the table matters.
  for (const Step& step : {Step{kKeyEnd, 3}, Step{kKeyLeft, 2}, Step{kKeyHome, 1}, Step{kKeyPgDn, 2}, Step{kKeyPgUp, 1},
                           Step{kKeyRight, 2}}) {
    pc->HandleKey(step.key, nullptr);
    EXPECT_EQ(pc->current_page, step.page) << step.key;
  }
  // From page 2 the first Next reaches 3, the second stays there because Loop is not set, and Back
  // returns to 2.
  ASSERT_EQ(host.Compile("func run(): Int { pc.Next(); pc.Next(); pc.Back(); return 1; }"), 0);
  ASSERT_EQ(host.RunInt(), 1);
  EXPECT_EQ(pc->current_page, 2);
}

TEST_F(PageControlTest, TheContainerHandsItsKeysToTheControl) {
  PageControl* pc = Make("pages = 3;");
  ASSERT_NE(pc, nullptr);
  host.Drawable("box")->WhenKey(kKeyEnd, nullptr);
  EXPECT_EQ(pc->current_page, 3);
}

TEST_F(PageControlTest, APageOutsideTheListShowsNothing) {
  PageControl* pc = Make("pages = 5;");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->PagePath(2), folder.Path() + "/p2.yobj");
  // The control claims five pages but the folder holds three, so page 4 has no path, and showing
  // it leaves current_page at 0.
  EXPECT_FALSE(pc->PagePath(4));
  pc->ShowPage(4);
  EXPECT_EQ(pc->current_page, 0);
}

TEST_F(PageControlTest, ADeletedPageNumberIsForgotten) {
  ASSERT_EQ(host.Compile("object num: Drawable {}"), 0);
  PageControl* pc = Make("pages = 3; page_number = num;");
  ASSERT_NE(pc, nullptr);
  ASSERT_EQ(pc->page_number, host.Drawable("num"));
  // Deleting the drawable has to clear the control's pointer to it; ShowPage below would otherwise
  // work on a freed object.
  host.Root()->DeleteChild(host.Drawable("num"), 0, 1);
  EXPECT_EQ(pc->page_number, nullptr);
  pc->ShowPage(2);
  EXPECT_EQ(pc->current_page, 2);
}

}  // namespace
