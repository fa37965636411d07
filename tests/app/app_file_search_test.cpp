/*
 * Checks how the application finds its files on disk, using a private folder with one tree for the
 * application and one for the system. Names beginning with @ are looked up in the language folders
 * through SearchFile, while OpenAppFile tries the working folder and then the system folder. Files
 * written without a text contain their own relative path, so what is read back tells which copy
 * was opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/script/objects/language_spec.h"
#include "tests/support/temp_folder.h"

namespace {

// An application with Korean and English listed, and help files for both.
class AppFileSearchTest : public ::testing::Test {
 protected:
  // Both paths are set before anything is looked up, since the searches resolve against them.
  // English is listed before Korean, and the first search below depends on that order.
  void SetUp() override {
    context.workingPath = folder / "app";
    context.systemPath = folder / "sys";
    Write("app/lang/lang.yspc",
          "object Languages\n{\n  object English : LanguageSpec {};\n  object Korean : LanguageSpec {};\n};\n");
    Write("app/lang/Korean/help.yht");
    Write("app/lang/English/help.yht");
    Write("app/lang/English/about.yht");
    model = new AppModel("App");
    context.appModel = model;
  }
  // The file holds `text`, else its own path.
  void Write(const std::string& relative, const std::string& text = {}) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << (text.empty() ? relative : text);
  }
  std::string Search(const char* name) {
    std::string found;
    // Starts as true so that the check proves the search itself wrote false.
    bool downloaded = true;
    FILE* file = model->SearchFile(name, found, nullptr, nullptr, nullptr, nullptr, &downloaded, nullptr);
    EXPECT_FALSE(downloaded);
    if (!file) return {};
    std::fclose(file);
    // Cuts off the private folder and the slash after it, leaving a path that can be compared
    // between runs.
    return found.substr(folder.Path().size() + 1);
  }

  // Declared before the context, so it is destroyed after it and the folder outlasts everything
  // that refers to its paths.
  TempFolder folder;
  AppContext context;
  AppModel* model = nullptr;
};

TEST_F(AppFileSearchTest, LanguageFilesOfTheNativeLanguageComeBeforeTheReferenceLanguage) {
  EXPECT_EQ(Search("@help.yht"), "app/lang/English/help.yht") << "without languages: the first listed";
  model->SetNativeLanguage(context.GetLanguage("Korean", nullptr));
  model->SetReferenceLanguage(context.GetLanguage("English", nullptr));
  EXPECT_EQ(Search("@help.yht"), "app/lang/Korean/help.yht");
  // Only English has this file, so the search passes over the native language Korean and goes on
  // to the reference language.
  EXPECT_EQ(Search("@about.yht"), "app/lang/English/about.yht");
}

TEST_F(AppFileSearchTest, ApplicationFilesOpenInTheWorkingFolderElseTheSystemFolder) {
  Write("sys/supp/only_system.txt");
  Write("sys/supp/both.txt");
  Write("app/supp/both.txt");
  FILE* file = model->OpenAppFile("both.txt", "supp", "rb");
  ASSERT_NE(file, nullptr);
  char text[64] = {};
  // One byte is held back so that the zeroed buffer stays terminated for the string comparison.
  EXPECT_GT(std::fread(text, 1, sizeof text - 1, file), 0u);
  std::fclose(file);
  EXPECT_STREQ(text, "app/supp/both.txt");
  file = model->OpenAppFile("only_system.txt", "supp", "rb");
  EXPECT_NE(file, nullptr);
  if (file) std::fclose(file);
  EXPECT_EQ(model->OpenAppFile("none.txt", "supp", "rb"), nullptr);
}

}  // namespace
