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
#include "tests/support/temp_folder.h"

namespace {

class AppModelStylesTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("WYM_HEADLESS", "1", 1);
    setenv("WYM_WORKDIR", folder.Path().c_str(), 1);
    unsetenv("WYM_DIALOG_ANSWER");
    app = new AppModel("WYM");
  }
  void TearDown() override {
    unsetenv("WYM_WORKDIR");
    CharSetOverride() = 0;
  }

  void Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  void Run(const char* text) {
    Write("app.yobj", text);
    const std::string path = folder / "app.yobj";
    app->AppInitialize(path.c_str());
    app->OpenDisplay();
    ASSERT_TRUE(app->LoadApplication(path.c_str(), 4));
    app->DispatchEvents();
  }
  // Frees the application object as the end of a run does; the next run
  // gets a new one.
  void NextApplication() {
    context.appModel = nullptr;
    TreeNode::Free(app);
    context.StateFlags &= ~kStateQuit;
    context.postedQuitCode.reset();
    app = new AppModel("WYM");
  }
  int Attribute(const char* name) {
    TaggedValue value;
    return app->GetAttributeValue(name, value) ? value.value.i : -1;
  }

  TempFolder folder;
  AppContext context;
  AppModel* app = nullptr;  // the context frees it
};

TEST_F(AppModelStylesTest, ScriptsSwitchTheInterfaceStyle) {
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
  EXPECT_EQ(GetInterfaceType(context.GetEnvironment(app)), 0x40);
}

TEST_F(AppModelStylesTest, ANewCharacterSetDiscardsTheCachedFonts) {
  Run(R"(object Demo { enter { Quit(); } };)");
  ASSERT_NE(context.fontCache, nullptr) << "the resources made the cache";
  FontNode* made = context.GetFont(app, "Arial", 0, 400, 40, 0, 0, nullptr, 0);
  const int32_t count = context.fontCacheCount;
  ASSERT_NE(made, context.DefaultFont());
  NextApplication();
  Run(R"(object Demo { enter { SetDefaultEncode(ShiftJis); Quit(); } };)");
  EXPECT_EQ(context.charCodeMode, 4);
  EXPECT_EQ(app->charCodeMode, 4);
  EXPECT_EQ(CharSetOverride(), 4);
  EXPECT_LT(context.fontCacheCount, count) << "unlocked fonts are discarded";
}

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
  context.popupMenuTarget = app;
  context.popupMenuOwner = app;
  Run(script);
  EXPECT_EQ(Attribute("picked"), 1);
  EXPECT_EQ(Attribute("held"), 1);
  context.popupMenuTarget = nullptr;
  context.popupMenuOwner = nullptr;
}

}  // namespace
