// The system built-ins called from script text: the operating system, the
// user's language, the engine's folders and numbered file names.
#include "engine/app/library/system_builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/library/builtin_value_fixture.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace {

using SystemBuiltIns = BuiltInValueTest;

// TextOf shows a null text as "(null)". The application name is that of the running test program,
// so renaming the program changes the expected text.
TEST_F(SystemBuiltIns, VersionsAndTheSystemAreThoseOfThisSystem) {
  EXPECT_EQ(TextOf("OSVersion()"), "NOWINDOWS");
  EXPECT_EQ(Value("Float", "DirectXVersion()").value.f, 1.0f);
  EXPECT_EQ(Value("Float", "ULMVersion()").value.f, 0.0f);
  EXPECT_EQ(TextOf("OSPath()"), "(null)") << "there is no operating-system folder";
  EXPECT_EQ(TextOf("AppName()"), "test_app") << "the running program, cut at its first dot";
}

TEST_F(SystemBuiltIns, TheUserLanguageComesFromTheLocale) {
  // The country decides where it has a name of its own, as pt_BR and pt_PT show; the encoding
  // after the dot and the modifier after @ don't count. An empty name here stands for a null
  // answer, given for an unknown language.
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {{"en_GB.UTF-8", "EnglishUK"},
               {"en_US.UTF-8", "English"},
               {"pt_BR", "PortugueseBRA"},
               {"pt_PT.UTF-8", "Portuguese"},
               {"de_AT@euro", "GermanAUS"},
               {"zh_TW.UTF-8", "ChineseTRA"},
               {"nb_NO.UTF-8", "Norwegian"},
               {"C", "English"},
               {"xx_YY", ""}};
  for (const auto& c : cases) {
    // Built anew in each round, so its destructor restores the variables before the next locale.
    // LC_ALL and LC_MESSAGES are removed because they rank above LANG and would hide it.
    ScopedEnvironment environment;
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", c.locale);
    EXPECT_EQ(TextOf("GetUserLanguage()"), *c.name ? c.name : "(null)") << c.locale;
  }
  ScopedEnvironment environment;
  environment.Set("LANG", "fr_FR.UTF-8");
  environment.Set("LC_ALL", "fr_CA.UTF-8");
  EXPECT_EQ(TextOf("GetUserLanguage()"), "FrenchCAN") << "LC_ALL ranks first";
}

TEST_F(SystemBuiltIns, TheEngineFoldersAreTheContexts) {
  // Asked before the working path is set: an empty folder is answered as null.
  EXPECT_EQ(TextOf("AppPath()"), "(null)");
  context.workingPath = "/apps/demo";
  context.systemPath = "/opt/wym";
  context.studioPath = "/opt/ulm";
  EXPECT_EQ(TextOf("AppPath()"), "/apps/demo");
  EXPECT_EQ(TextOf("WYMPath()"), "/opt/wym");
  EXPECT_EQ(TextOf("ULMPath()"), "/opt/ulm");
  EXPECT_EQ(TextOf("GetFolder(WYM)"), "/opt/wym");
  EXPECT_EQ(TextOf("GetFolder(OS)"), "(null)");
  // This folder has no setting of its own here but follows from the working path.
  EXPECT_EQ(TextOf("GetFolder(Persistency)"), "/apps/demo/persistent");
}

TEST_F(SystemBuiltIns, IndexedNamesCountFromOneAndNeverTryThePlainName) {
  TempFolder folder;
  const std::string call = "GetIndexedFileName(\"" + folder.Path() + "\", \"shot\", \".bmp\")";
  EXPECT_EQ(TextOf(call), folder / "shot1.bmp");
  // The temporary stream creates the file and closes it at the end of the statement, so the next
  // call finds the name taken.
  std::ofstream(folder / "shot1.bmp") << "x";
  std::ofstream(folder / "shot2.bmp") << "x";
  EXPECT_EQ(TextOf(call), folder / "shot3.bmp");
  // Without an extension the name is "shot1", which is still free because just "shot1.bmp" exists.
  // An empty extension counts as none, while a missing folder or a missing base name gives null.
  EXPECT_EQ(TextOf("GetIndexedFileName(\"" + folder.Path() + "\", \"shot\")"), folder / "shot1");
  EXPECT_EQ(TextOf("GetIndexedFileName(\"" + folder.Path() + "\", \"shot\", \"\")"), folder / "shot1");
  EXPECT_EQ(TextOf("GetIndexedFileName(\"" + (folder / "missing") + "\", \"shot\", \".bmp\")"), "(null)");
  EXPECT_EQ(TextOf("GetIndexedFileName(\"" + folder.Path() + "\")"), "(null)");
}

// Matching ignores case but the answer is the name as stored on disk, for folders as well as
// files. With a null pattern the last part of the path is the name to find. No match, a missing
// folder and a null folder all give an empty result.
TEST(SystemOperations, FindingAFileGivesItsStoredSpelling) {
  TempFolder folder;
  std::ofstream(folder / "README.TXT") << "x";
  std::filesystem::create_directories(folder / "Sub");
  EXPECT_EQ(system_builtins::VFindFile(folder.Path().c_str(), "readme.txt"), "README.TXT");
  EXPECT_EQ(system_builtins::VFindFile(folder.Path().c_str(), "*.txt"), "README.TXT");
  EXPECT_EQ(system_builtins::VFindFile(folder.Path().c_str(), "sub"), "Sub");
  EXPECT_EQ(system_builtins::VFindFile((folder / "readme.TXT").c_str(), nullptr), "README.TXT");
  EXPECT_FALSE(system_builtins::VFindFile(folder.Path().c_str(), "other.txt"));
  EXPECT_FALSE(system_builtins::VFindFile((folder / "missing").c_str(), "*"));
  EXPECT_FALSE(system_builtins::VFindFile(nullptr, "*"));
}

}  // namespace
