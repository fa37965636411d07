// The application class's methods for interface styles, the character set
// and the pop-up menu, called from script text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/interface_style.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/types/value.h"
#include "tests/app/app_fixture.h"

namespace {

using namespace testing_support;

// Lets one test run several applications in the same context, so that what the context keeps
// between runs, such as the font cache, can be compared.
class AppModelStylesTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    // The override lives outside the fixture's context, and a test that sets an encoding would
    // otherwise hand it on to the next test.
    CharSetOverride() = 0;
  }

  // Frees the application object as the end of a run does; the next run
  // gets a new one.
  void NextApplication() {
    EndApplication();
    // The previous script's Quit left this flag and the posted code behind; both must go before
    // another run can start afresh.
    context.StateFlags &= ~kStateQuit;
    context.postedQuitCode.reset();
    app = new AppModel("WYM");
  }
  // Answers -1 for a missing attribute, which the scripts' own 0 and 1 cannot be mistaken for. It
  // suits Int attributes only.
  int Attribute(const char* name) {
    TaggedValue value;
    return app->GetAttributeValue(name, value) ? value.value.i : -1;
  }
};

TEST_F(AppModelStylesTest, ScriptsSwitchTheInterfaceStyle) {
  // Both style files must exist before Run, since the default style is already loaded when the
  // enter block starts.
  Write("icon/Default/styleimage.yspc", "object Default : InterfaceStyle { };\n");
  Write("icon/MacOS/styleimage.yspc", "object MacOS : InterfaceStyle { };\n");
  Run(R"(object Demo {
    first : Int = 0;
    second : Int = 0;
    enter {
      if (GetInterfaceStyle() != null) first = 1;
      SetInterfaceStyle("Missing");
      if (GetInterfaceStyle() == null) second = 1;
      SetInterfaceStyle("MacOS");
      Quit();
    }
  };)");
  EXPECT_EQ(Attribute("first"), 1) << "the resources loaded the default style";
  EXPECT_EQ(Attribute("second"), 1) << "a missing style leaves none";
  InterfaceStyle* current = context.GetInterfaceStyle(app);
  ASSERT_NE(current, nullptr);
  EXPECT_STREQ(current->Name(), "MacOS");
  // The type is worked out from the settings, so this checks that the switch reached them as well
  // as the style object.
  EXPECT_EQ(GetInterfaceType(context.GetEnvironment(app)), 0x40);
}

TEST_F(AppModelStylesTest, ANewCharacterSetDiscardsTheCachedFonts) {
  Run(R"(object Demo { enter { Quit(); } };)");
  ASSERT_NE(context.fontCache, nullptr) << "the resources made the cache";
  FontNode* made = context.GetFont(app, "Arial", 0, 400, 40, 0, 0, nullptr, 0);
  // Counted after GetFont, so the font just made is included and discarding it shows as a smaller
  // number.
  const int32_t count = context.fontCacheCount;
  ASSERT_NE(made, context.DefaultFont());
  NextApplication();
  Run(R"(object Demo { enter { SetDefaultEncode(ShiftJis); Quit(); } };)");
  EXPECT_EQ(context.charCodeMode, 4);
  EXPECT_EQ(app->charCodeMode, 4);
  EXPECT_EQ(CharSetOverride(), 4);
  EXPECT_LT(context.fontCacheCount, count) << "unlocked fonts are discarded";
}

// The same script runs twice. With empty records picked stays 0 and menu becomes 1; with both
// records set, picked and held become 1.
TEST_F(AppModelStylesTest, ThePopupMethodsAnswerTheContextsMenuRecords) {
  const char* script = R"(object Demo {
    picked : Int = 0;
    held : Int = 0;
    menu : Int = 0;
    enter {
      if (GetObjectAtPopup() == Demo) picked = 1;
      if (GetPopupOwner() == Demo) held = 1;
      if (GetPopup() == null) menu = 1;
      DeletePopup();
      Quit();
    }
  };)";
  Run(script);
  EXPECT_EQ(Attribute("picked"), 0);
  EXPECT_EQ(Attribute("menu"), 1);
  NextApplication();
  // Set only after NextApplication, because the earlier application object is gone. The script's
  // Demo is the application object itself, so its comparisons match these pointers.
  context.popupMenuTarget = app;
  context.popupMenuOwner = app;
  Run(script);
  EXPECT_EQ(Attribute("picked"), 1);
  EXPECT_EQ(Attribute("held"), 1);
  context.popupMenuTarget = nullptr;
  context.popupMenuOwner = nullptr;
}

}  // namespace
