// Hyperlinks, actions, help pop-ups and hints of the application object, on
// a loaded application in the headless display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/types/value.h"
#include "tests/support/temp_folder.h"

namespace {

// The tree the tests rely on: main handles actions and info handles hyperlinks, each recording
// what it received in a text attribute. source and other have no handlers of their own, and
// outside is a sibling of main, so a climb from it never passes main.
constexpr const char* kApplication = R"(//by ULM3.00
object Demo
{
  object main : Drawable
  {
    heard : String = "none";
    func OnAction(action: String, link: String): Int { heard = action + ":" + link; return 1; }
    object info : Drawable
    {
      seen : String = "none";
      func OnHyperLink(action: String, link: String): Int { seen = link; return 1; }
    };
    object source : Drawable { };
    object other : Drawable { };
  };
  object outside : Drawable { };
};
)";

// A top-level window of a fixed size.
class SizedWindow : public DrawingComposite {
 public:
  // Passes no name, so the windows are told apart by their pointers alone.
  SizedWindow(NamedObject* parent, WH size) : DrawingComposite(0, nullptr, parent), size_(size) {}
  WH Size() override { return size_; }

 private:
  WH size_;
};

class AppModelLinksTest : public testing::Test {
 protected:
  // The environment is set before the application object and its display are made. A failed load
  // stops the set-up here, leaving main null.
  void SetUp() override {
    setenv("WYM_HEADLESS", "1", 1);
    setenv("WYM_WORKDIR", folder.Path().c_str(), 1);
    app = new AppModel("WYM");
    const std::string path = folder / "demo.yobj";
    std::ofstream(path) << kApplication;
    app->AppInitialize(path.c_str());
    app->OpenDisplay();
    ASSERT_TRUE(app->LoadApplication(path.c_str(), 4));
    main = Drawable(app, "main");
    ASSERT_NE(main, nullptr);
  }
  void TearDown() override { unsetenv("WYM_WORKDIR"); }

  static NamedDrawingObject* Drawable(NamedObject* parent, const char* name) {
    return DrawableOf(parent->MyChild(name));
  }
  static std::string Text(NamedObject* object, const char* attribute) {
    TaggedValue value;
    // The text is copied into a string before Clearance lets go of the value. A missing attribute
    // and a null one both read as (null). The cast is valid only for attributes that hold text.
    std::string text = object->GetAttributeValue(attribute, value) && value.value.p
                           ? static_cast<const char*>(value.value.p)
                           : std::string("(null)");
    value.Clearance();
    return text;
  }

  TempFolder folder;
  AppContext context;
  AppModel* app = nullptr;  // the context frees it
  NamedDrawingObject* main = nullptr;
};

TEST_F(AppModelLinksTest, AnActionLinkRaisesOnActionOnTheNearestHandler) {
  NamedDrawingObject* source = Drawable(main, "source");
  // The text after the exclamation mark is split at the space into action and link. source has no
  // handler, so the call climbs to main, yet the answer is the object the link started from.
  EXPECT_EQ(app->LoadHyperTarget("!play sound.wav", nullptr, source), source);
  EXPECT_EQ(Text(main, "heard"), "play:sound.wav");
  // Without a space the whole text is the action and the link is empty.
  EXPECT_EQ(app->LoadHyperTarget("!stop", nullptr, source), source);
  EXPECT_EQ(Text(main, "heard"), "stop:");
  EXPECT_EQ(app->LoadHyperTarget("!play x", nullptr, Drawable(app, "outside")), nullptr) << "none handles it";
  EXPECT_FALSE(context.StateFlags & kStateQuit);
}

TEST_F(AppModelLinksTest, TheQuitActionEndsTheApplication) {
  // Quit is taken by the application itself: the answer is null even though main, above source,
  // has a handler for actions.
  EXPECT_EQ(app->LoadHyperTarget("!quit", nullptr, Drawable(main, "source")), nullptr);
  EXPECT_TRUE(context.StateFlags & kStateQuit);
}

TEST_F(AppModelLinksTest, ATargetTextIsFoundUpwardsThenStepByStep) {
  NamedDrawingObject* info = Drawable(main, "info");
  NamedDrawingObject* source = Drawable(main, "source");
  // The first name is not below source, so it is searched for upwards; the remaining names lead
  // down from there, and self stays on info. The handler receives the link text.
  EXPECT_EQ(app->LoadHyperTarget("page.yobj", "main.info.self", source), info);
  EXPECT_EQ(Text(info, "seen"), "page.yobj");
  // Commas separate steps, each starting from the result of the one before: info is found, owner
  // goes back to main, and info is found again.
  EXPECT_EQ(app->LoadHyperTarget("next.yobj", "info,owner,info", source), info);
  EXPECT_EQ(Text(info, "seen"), "next.yobj");
}

TEST_F(AppModelLinksTest, ASecondHintWithinTheResetTimeShowsAtOnce) {
  NamedDrawingObject* first = Drawable(main, "source");
  NamedDrawingObject* second = Drawable(main, "other");
  app->HintInfoPending(first);
  EXPECT_EQ(app->pendingHintTarget, first);
  EXPECT_EQ(app->hintTarget, nullptr) << "waits for the hint delay";
  // Called directly, as waiting for the hint delay would slow the test. Showing the hint also
  // clears the pending target.
  app->PopupHintInfo(first);
  EXPECT_EQ(app->hintTarget, first);
  EXPECT_EQ(app->pendingHintTarget, nullptr);
  app->HideHintInfo(first);
  EXPECT_EQ(app->hintTarget, nullptr);
  EXPECT_TRUE(app->modelFlags & kModelHintHidden);
  // Hiding the first hint set the hidden flag, which is why this one skips the delay.
  app->HintInfoPending(second);
  EXPECT_EQ(app->hintTarget, second) << "shown at once";
  EXPECT_EQ(app->pendingHintTarget, nullptr);
  app->HideHintInfo(nullptr);
  // Forgetting the hints ends that quick period, so the next hint has to wait again.
  app->ForgetHints();
  app->HintInfoPending(first);
  EXPECT_EQ(app->hintTarget, nullptr);
  EXPECT_EQ(app->pendingHintTarget, first);
  // Hiding also cancels a hint that is still waiting and was never shown.
  app->HideHintInfo(first);
  EXPECT_EQ(app->pendingHintTarget, nullptr);
}

TEST_F(AppModelLinksTest, AWrappingApplicationPlacesItsWindowsInRows) {
  const float screen = DisplayWidth();
  const float gap = GetScreenMetrics().pixelUnit[3];
  std::vector<DrawingComposite*> windows;
  // Each window takes 0.45 of the screen's width. The third starts at 0.9, still on the screen,
  // and stays in the row although it reaches beyond the edge. The fourth would start past the
  // edge, so it opens a new row below the tallest window, at 80 plus the gap.
  for (float height : {50.0f, 80.0f, 60.0f, 40.0f}) windows.push_back(new SizedWindow(app, WH{0.45f * screen, height}));
  app->win_style |= kCompositeStyleWinWrapper;
  EXPECT_TRUE(app->ConfigureChildren(nullptr));
  const float expected[][2] = {{0, 0}, {0.45f * screen + gap, 0}, {0.9f * screen + 2 * gap, 0}, {0, 80 + gap}};
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_FLOAT_EQ(windows[i]->x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(windows[i]->y, expected[i][1]) << i;
  }
}

// A width is taken only from a hash mark followed by digits. With no digits, or a number as large
// as 99999999, the text is kept whole, hash mark included, and the width is 300.
TEST(HelpPopup, AHelpTextGivesTheWidthAndTheTextShown) {
  struct Case {
    const char* help;
    int width;
    const char* text;
  } cases[] = {
      {"#200Hello", 200, "Hello"},       {"#Hello", 300, "#Hello"}, {"Plain help", 300, "Plain help"}, {"#", 300, "#"},
      {"#99999999x", 300, "#99999999x"},
  };
  for (const Case& c : cases) {
    const HelpPopup popup = ParseHelpText(c.help);
    EXPECT_EQ(popup.width, c.width) << c.help;
    EXPECT_EQ(popup.text, c.text) << c.help;
  }
  const std::string source = HelpPopupSource(ParseHelpText("#200Hello"));
  EXPECT_NE(source.find("width=200p;"), std::string::npos) << source;
  EXPECT_NE(source.find("HyperText{<ht>Hello</ht>}}};"), std::string::npos) << source;
}

// The help text contains the closing tag that ends the pop-up's own text, so it must be escaped or
// the rest would be read as object source. Braces and semicolons can stay as they are, since
// inside the text they have no effect.
TEST(HelpPopup, AHelpTextStaysTextInThePopUp) {
  const std::string source = HelpPopupSource(ParseHelpText("a</ht>}}};object x: Frame{<ht>\"&"));
  EXPECT_NE(source.find("<ht>a&lt;/ht&gt;}}};object x: Frame{&lt;ht&gt;&quot;&amp;</ht>"), std::string::npos) << source;
}

}  // namespace
