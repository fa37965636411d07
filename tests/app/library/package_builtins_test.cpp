/*
 * Checks how the loaded language list takes in languages from a list file that has changed on
 * disk. The fixture writes a first file below the working path and loads it; a test then rewrites
 * or removes the file, runs the update and compares the names in the list.
 */
#include "engine/app/library/package_builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_model.h"
#include "tests/app/library/library_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

class UpdateLanguageListTest : public LibraryTest {
 protected:
  // The working path and the file must be in place before LoadLanguageList reads them.
  void SetUp() override {
    context.workingPath = folder.Path();
    WriteList({"French", "German"});
    context.appModel = new AppModel("App");
    context.LoadLanguageList();
  }
  // Opening the stream truncates the file, so a second call replaces the list, and the stream
  // closes on return, before anything reads the file.
  void WriteList(const std::vector<std::string>& languages) {
    std::filesystem::create_directories(folder / "lang");
    std::ofstream list(folder / "lang/lang.yspc");
    list << "object Languages\n{\n";
    for (const std::string& language : languages) list << "  object " << language << " : LanguageSpec {};\n";
    list << "};\n";
  }
  // Names come in tree order, so a comparison checks the order as well as the content.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (TreeNode* node : ChildrenOf(context.Languages(nullptr).list)) names.push_back(NamedObjectOf(node)->Name());
    return names;
  }

  TempFolder folder;
};

TEST_F(UpdateLanguageListTest, NewLanguagesAreAddedOnceAtTheEnd) {
  ASSERT_NE(context.Languages(nullptr).list, nullptr);
  // French is already listed and isn't added again; German stays although the file no longer names
  // it.
  WriteList({"Korean", "French", "Spanish"});
  ASSERT_EQ(Compile("func run(): Int { UpdateLanguageList(); return 1; }"), 0);
  EXPECT_EQ(RunInt(), 1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"French", "German", "Korean", "Spanish"}));
  EXPECT_EQ(RunInt(), 1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"French", "German", "Korean", "Spanish"}));
}

TEST_F(UpdateLanguageListTest, AMissingFileChangesNothing) {
  std::filesystem::remove(folder / "lang/lang.yspc");
  package_builtins::AddNewLanguages();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"French", "German"}));
}

}  // namespace
