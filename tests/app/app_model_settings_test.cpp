// The application's settings: their defaults, what the application object
// keeps in the persistent entry "settings", its internet address, Escape,
// and the registry methods scripts call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/value.h"
#include "tests/app/app_fixture.h"
#include "tests/support/file_text.h"

namespace {

using namespace testing_support;

// Adds a reader for string attributes to AppTest. The tests here either change the context and the
// application object directly, or run a script and then compare its attributes, the context and
// the files below the test's folder.
class AppModelSettingsTest : public AppTest {
 protected:
  // Answers "(none)" when the lookup fails and "(null)" when the string pointer is null, so a
  // failed comparison shows which of the two happened. The text is copied before Clearance, after
  // which the value must not be read. The union is read as a string without a type check, so pass
  // only names of String attributes.
  std::string Attribute(const char* name) {
    TaggedValue value;
    if (!app->GetAttributeValue(name, value)) return "(none)";
    std::string text = value.value.s ? value.value.s : "(null)";
    value.Clearance();
    return text;
  }
};

TEST_F(AppModelSettingsTest, NewSettingsHoldTheDefaults) {
  AppSetting* settings = context.GetEnvironment(nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(context.GetEnvironment(app), settings) << "kept, whatever the object";
  EXPECT_FLOAT_EQ(settings->fontScale, 1.0f);
  EXPECT_EQ(settings->hintDelay, 1000);
  EXPECT_EQ(settings->textureSize, 1024);
  EXPECT_EQ(settings->undoSize, 20);
  EXPECT_EQ(settings->appOptions, 763u);
  EXPECT_EQ(settings->scalarUnit, 2);
  EXPECT_STREQ(settings->interfaceStyle, "Default");
  EXPECT_FALSE(settings->flags & kObjReadFromFile);
  ASSERT_NE(settings->styleTable, nullptr);
  // Reading the last element also shows that the table holds its full kStyleTableSize entries.
  EXPECT_EQ(settings->styleTable[kStyleTableSize - 1], 0);
  settings->fontScale = 1.5f;
  // The two scales differ on purpose: the context can only reach 1.5 if the next GetEnvironment
  // call copies it from the settings.
  context.fontScale = 1.0f;
  context.GetEnvironment(nullptr);
  EXPECT_FLOAT_EQ(context.fontScale, 1.5f) << "the settings' scale becomes the context's";
}

TEST_F(AppModelSettingsTest, TheInternetPathSplitsIntoAddressAndPath) {
  const struct {
    const char* attribute;
    const char* address;  // null: unchanged
    const char* path;
  } cases[] = {
      {"HTTP://host/app/start.yobj", "HTTP://host", "/app/start.yobj"},
      {"ftp:\\\\files\\pub\\a.yobj", "ftp://files", "/pub/a.yobj"},
      {"http://bare", "http://bare", "/"},
      {"C:\\data", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    AppSetting* settings = context.GetEnvironment(nullptr);
    MemFree(settings->internetAddress);
    settings->internetAddress = nullptr;
    context.internetPath.clear();
    MemFree(app->internetAddress);
    // The field owns its string, as the next round frees it with MemFree; hence a copy and not the
    // literal itself.
    app->internetAddress = NewString(c.attribute);
    // The changed attribute is identified by the address of its field, so the call must pass the
    // member and not the string it points to.
    app->WhenAttributeChanged(&app->internetAddress);
    EXPECT_STREQ(settings->internetAddress, c.address) << c.attribute;
    EXPECT_EQ(context.internetPath, c.path ? c.path : "") << c.attribute;
    const char *folderOf = nullptr, *internet = nullptr, *web = nullptr;
    context.GetObjFileIndexContent(nullptr, folderOf, internet, web);
    EXPECT_STREQ(internet, c.address) << "objects without a source of their own take the settings' address";
  }
}

TEST_F(AppModelSettingsTest, EscapeClosesTheApplicationUnlessItsStyleSaysNoEscQuit) {
  EXPECT_TRUE(app->ClosesOnEscape());
  app->appStyle = kAppNoEscQuit;
  EXPECT_FALSE(app->ClosesOnEscape());
  // The bit is added while kAppNoEscQuit is still set, so this proves that the window style wins
  // over the application style.
  app->win_style |= kCompositeStyleEnableEsc;
  EXPECT_TRUE(app->ClosesOnEscape()) << "the window style still asks for it";
}

// Two keys go into one entry, the first saved at once and the second held in memory by the False.
// After "key" is cleared only "other" is left, so the dictionary counts 1. The file is read after
// the clearing and is still expected to contain "val".
TEST_F(AppModelSettingsTest, ScriptsSetReadAndClearRegistryEntries) {
  Run(R"(object Demo {
    got : String; fallback : String; scaled : Bool; kept : Int;
    enter {
      SetRegistry("grp", "name", "key", "val");
      SetRegistry("grp", "name", "other", "two", False);
      got = GetRegistry("grp", "name", "key", "none");
      fallback = GetRegistry("grp", "name", "absent", "none");
      scaled = SetFontScale(1.25);
      SetFontScale();
      SetHintDelay(250);
      ClearRegistry("grp", "name", "key");
      kept = GetRegistryDic("grp", "name").NumberOfItems();
      Quit();
    }
  };)");
  EXPECT_EQ(Attribute("got"), "val");
  EXPECT_EQ(Attribute("fallback"), "none");
  TaggedValue scaled, kept;
  ASSERT_TRUE(app->GetAttributeValue("scaled", scaled));
  EXPECT_TRUE(scaled.value.w);
  ASSERT_TRUE(app->GetAttributeValue("kept", kept));
  EXPECT_EQ(kept.value.i, 1);
  EXPECT_FLOAT_EQ(context.fontScale, 1.25f) << "without a scale nothing is set";
  EXPECT_EQ(context.hintDelay, 250u);
  const std::string file = folder / "persistent/grp/name.yspc";
  ASSERT_TRUE(std::filesystem::exists(file)) << "\"save\" is true when absent";
  EXPECT_NE(ReadFileText(file).find("val"), std::string::npos);
  EXPECT_EQ(ReadFileText(file).find("two"), std::string::npos) << "the unsaved value waits for SaveRegistry";
}

TEST_F(AppModelSettingsTest, WithoutANativeLanguageTheCharacterSetIsDefault) {
  Run(R"(object Demo { charset : String; enter { charset = GetDefaultCharSet(); Quit(); } };)");
  // States the precondition: with a native language set, the answer "Default" would not be the
  // case under test.
  ASSERT_EQ(app->nativeLanguage, nullptr);
  EXPECT_EQ(Attribute("charset"), "Default");
}

// A null key stands for all keys of the entry, and the final False keeps the emptied dictionary in
// the tree.
TEST_F(AppModelSettingsTest, ClearRegistryEmptiesOrRemovesTheEntry) {
  SetRegistryValue("grp", "name", "a", "1", false);
  SetRegistryValue("grp", "name", "b", "2", false);
  Run(R"(object Demo { enter { ClearRegistry("grp", "name", null, False); Quit(); } };)");
  // The entry is a single child whose name joins group and name with a backslash, although on disk
  // the group is a folder.
  auto* map = dynamic_cast<MapDictionary*>(context.RegistryRoot()->MyChild("grp\\name"));
  ASSERT_NE(map, nullptr) << "kept";
  EXPECT_TRUE(map->Empty());
}

TEST_F(AppModelSettingsTest, SaveRegistryStyleKeepsTheTitleForTheNextRun) {
  Run(R"(object Demo { app_style = (SaveRegistry); title = "Kept title"; enter { Quit(); } };)");
  EXPECT_EQ(Attribute("title"), "Kept title");
  EXPECT_TRUE(app->appStyle & kAppSaveRegistry);
  EndApplication();
  const std::string file = folder / "persistent/settings/AppSetting.yspc";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(ReadFileText(file).find("Kept title"), std::string::npos) << ReadFileText(file);

  // The next application takes the remembered title.
  TreeNode::Free(context.registryDictionary);
  // With the dictionary freed and its pointer reset, the title can reach the next application only
  // through the file.
  context.registryDictionary = nullptr;
  app = new AppModel("WYM");
  Run(R"(object Demo { enter { Quit(); } };)");
  EXPECT_EQ(Attribute("title"), "Kept title");
}

// The script raises n from 1 to 2, so "n = 2;" in the file proves that the value at the end of the
// run was written, neither the initial one nor a cleared one. The file is named after the object.
TEST_F(AppModelSettingsTest, APersistentApplicationWritesItsValuesBeforeTheyAreCleared) {
  Run(R"(persistent object Demo { app_style = (SaveRegistry); n : Int = 1; enter { n = n + 1; Quit(); } };)");
  EndApplication();
  const std::string text = ReadFileText(folder / "persistent/Demo.yspc");
  EXPECT_NE(text.find("n = 2;"), std::string::npos) << text;
}

// Counterpart of the SaveRegistry test: the title is set but app_style is not. The file is looked
// for only after EndApplication, the point at which the other test finds it.
TEST_F(AppModelSettingsTest, WithoutTheStyleNothingIsWritten) {
  Run(R"(object Demo { title = "Gone"; enter { Quit(); } };)");
  EndApplication();
  EXPECT_FALSE(std::filesystem::exists(folder / "persistent/settings/AppSetting.yspc"));
}

}  // namespace
