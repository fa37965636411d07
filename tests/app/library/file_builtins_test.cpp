// The file and folder built-ins: free names for copies, the file
// information record, new folders, the recycle bin, path checks and the
// screen-saver settings.
#include "engine/app/library/file_builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_model.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/app/os_registry.h"
#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/value_blocks.h"
#include "tests/app/library/builtin_value_fixture.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Calls the built-ins from script text against a temporary folder and checks both the answer and
// what is then on disk. The constructor points the user's configuration and data folders into that
// folder and presets the dialog answer, so a deleted file lands in a trash the test can look into.
// A test that needs another answer, or none, sets it again before the call. Steps within a test
// build on each other: files made or removed earlier decide the later answers, so their order
// matters.
class FileBuiltIns : public BuiltInValueTest {
 protected:
  // The members are built before this body runs, so folder already has a path to hand out.
  FileBuiltIns() {
    environment.Set("XDG_CONFIG_HOME", (folder / "config").c_str());
    environment.Set("XDG_DATA_HOME", (folder / "data").c_str());
    // Answers are numbered from zero; "0" is the first one, which for the delete question agrees
    // to deleting.
    environment.Set("WYM_DIALOG_ANSWER", "0");
    // The test's folder is the application's own: its files change unasked.
    context.workingPath = folder.Path();
  }
  // Makes missing parent folders too, and leaves a file of one byte, replacing any earlier
  // content.
  void Touch(const std::string& name) {
    fs::create_directories(fs::path(folder / name).parent_path());
    std::ofstream(folder / name) << "x";
  }
  // A string literal for script text. Nothing is escaped, so the name must hold no quotes or
  // backslashes.
  std::string Quoted(const std::string& name) { return "\"" + (folder / name) + "\""; }

  TempFolder folder;
  // Declared after folder and therefore destroyed before it, while the paths it was given still
  // exist.
  ScopedEnvironment environment;
};

TEST(FileNameParts, APrefixADigitRunAndAnExtension) {
  // The index is the value of the digit run: "007" gives 7. It is -1 without digits, when a letter
  // follows them as in "v2x", or when the number is too large for an int; the digits found are
  // still reported. An extension counts only if its dot directly follows the prefix or the digits,
  // which is why "file12 copy.txt" has none.
  const struct {
    const char* name;
    int index;
    const char* prefix;
    const char* digits;
    const char* extension;
  } cases[] = {
      {"img007.jpg", 7, "img", "007", ".jpg"},
      {"file12 copy.txt", 12, "file", "12", ""},
      {"a.b.c", -1, "a", "", ".b.c"},
      {"007.jpg", 7, "", "007", ".jpg"},
      {"v2x.txt", -1, "v", "2", ""},
      {"plain", -1, "plain", "", ""},
      {"n99999999999999.t", -1, "n", "99999999999999", ".t"},
  };
  for (const auto& c : cases) {
    file_builtins::FileNameParts parts;
    // Fills parts even when it answers -1, so the three checks below hold for every case.
    EXPECT_EQ(file_builtins::GetFileIndex(c.name, parts), c.index) << c.name;
    EXPECT_EQ(parts.prefix, c.prefix) << c.name;
    EXPECT_EQ(parts.digits, c.digits) << c.name;
    EXPECT_EQ(parts.extension, c.extension) << c.name;
  }
}

TEST_F(FileBuiltIns, FreeNamesCountUpOrNameACopy) {
  const std::string path = "\"" + folder.Path() + "\"";
  const auto freeName = [&](const char* name) { return TextOf("GetAvaibleFileName(" + path + ", \"" + name + "\")"); };
  // Has to run before the files are made, since the name is free only until then.
  EXPECT_EQ(freeName("img007.jpg"), folder / "img007.jpg") << "a free name stays";
  for (const char* name : {"img007.jpg", "img99.jpg", "007.jpg", "report.txt", "unnamed"}) Touch(name);
  EXPECT_EQ(freeName("img007.jpg"), folder / "img008.jpg");
  EXPECT_EQ(freeName("img99.jpg"), folder / "img100.jpg");
  EXPECT_EQ(freeName("007.jpg"), folder / "008.jpg");
  // Without a number to raise, the name gets a prefix, and a counter once that copy exists as
  // well.
  EXPECT_EQ(freeName("report.txt"), folder / "Copy of report.txt");
  Touch("Copy of report.txt");
  EXPECT_EQ(freeName("report.txt"), folder / "Copy(1) of report.txt");
  Touch("n2147483647.t");
  // The index does not fit an int here, yet the digits are still counted up by one.
  EXPECT_EQ(freeName("n2147483647.t"), folder / "n2147483648.t") << "past the largest Int";
  Touch("img008.jpg");
  // 008 is now taken too, so counting goes on to the first free number.
  EXPECT_EQ(freeName("img007.jpg"), folder / "img009.jpg");
  // A missing name is taken as "unnamed", which was made above and so leads to a copy.
  EXPECT_EQ(TextOf("GetAvaibleFileName(" + path + ")"), folder / "Copy of unnamed");
  EXPECT_EQ(TextOf("GetAvaibleFileName(\"\", \"a.txt\")"), "(null)");
}

TEST_F(FileBuiltIns, FileInformationDescribesTheFile) {
  // The unnamed stream closes at the end of this statement, so all 1500 bytes are written before
  // the size is asked for.
  std::ofstream(folder / "photo.JPG") << std::string(1500, 'x');
  ASSERT_EQ(Compile("info: FileInfo;"), 0);
  EXPECT_EQ(TextOf("GetFileInfo(" + Quoted("photo.JPG") + ").filename"), "photo.JPG");
  EXPECT_EQ(TextOf("GetFileInfo(" + Quoted("photo.JPG") + ").path"), folder.Path());
  EXPECT_EQ(IntOf("GetFileInfo(" + Quoted("photo.JPG") + ").filesize"), 1500);
  // The extension is matched without regard to case.
  EXPECT_TRUE(TruthOf("GetFileInfo(" + Quoted("photo.JPG") + ").category == ImageFile"));
  // Day 730000 lies in 1999; the real date depends on when the test runs, so only a lower bound is
  // possible.
  EXPECT_GT(Value("Date", "GetFileInfo(" + Quoted("photo.JPG") + ").modify_date").value.i, 730000);
  // A missing file still gets a record, with size 0, no name and a category taken from the
  // extension. Only a call without a path answers null.
  EXPECT_EQ(IntOf("GetFileInfo(" + Quoted("missing.txt") + ").filesize"), 0);
  EXPECT_EQ(TextOf("GetFileInfo(" + Quoted("missing.txt") + ").filename"), "(null)");
  EXPECT_TRUE(TruthOf("GetFileInfo(" + Quoted("missing.txt") + ").category == TextFile"));
  EXPECT_TRUE(TruthOf("GetFileInfo(\"http://site/x.unknownext\").category == UnknownFile"));
  EXPECT_EQ(Value("FileInfo", "GetFileInfo()").value.p, nullptr);
}

TEST_F(FileBuiltIns, NewFoldersAnswerWhetherTheyWereMade) {
  const std::string path = "\"" + folder.Path() + "\"";
  EXPECT_EQ(IntOf("NewFolder(" + path + ", \"one\")"), 1);
  EXPECT_TRUE(fs::is_directory(folder / "one"));
  EXPECT_LT(IntOf("NewFolder(" + path + ", \"one\")"), 1) << "it exists already";
  // A name may not lead out of the folder it is to be made in.
  EXPECT_LT(IntOf("NewFolder(" + path + ", \"../escape\")"), 1);
  EXPECT_EQ(IntOf("NewFolder(" + Quoted("two/three") + ")"), 1) << "with its parents";
  EXPECT_TRUE(fs::is_directory(folder / "two/three"));
  // A plain file where a parent folder is needed makes the creation fail.
  Touch("file");
  EXPECT_EQ(IntOf("NewFolder(" + Quoted("file/inner") + ")"), 0) << "a failure is no success";
  EXPECT_EQ(IntOf("NewFolder()"), 0);
}

TEST_F(FileBuiltIns, DeletedFilesGoToTheTrashAfterTheQuestion) {
  Touch("doomed.txt");
  environment.Set("WYM_DIALOG_ANSWER", "1");
  EXPECT_FALSE(TruthOf("DeleteFile(" + Quoted("doomed.txt") + ")")) << "the second answer keeps it";
  EXPECT_TRUE(fs::exists(folder / "doomed.txt"));
  environment.Set("WYM_DIALOG_ANSWER", "0");
  EXPECT_TRUE(TruthOf("DeleteFile(" + Quoted("doomed.txt") + ")"));
  EXPECT_FALSE(fs::exists(folder / "doomed.txt"));
  // The trash lies under the data folder set in the constructor.
  EXPECT_TRUE(fs::exists(folder / "data/Trash/files/doomed.txt"));
  // Beside the trashed file lies a record of where it came from; its first two lines are checked.
  std::ifstream info(folder / "data/Trash/info/doomed.txt.trashinfo");
  std::string header, path;
  std::getline(info, header);
  std::getline(info, path);
  EXPECT_EQ(header, "[Trash Info]");
  EXPECT_EQ(path, "Path=" + (folder / "doomed.txt"));
  // The same name is deleted a second time while the first file is still in the trash, so this one
  // gets a number.
  Touch("doomed.txt");
  EXPECT_TRUE(TruthOf("DeleteFile(" + Quoted("doomed.txt") + ")"));
  EXPECT_TRUE(fs::exists(folder / "data/Trash/files/doomed.txt.2")) << "a second file of the name";
  EXPECT_FALSE(TruthOf("DeleteFile(" + Quoted("doomed.txt") + ")")) << "nothing left to delete";
  EXPECT_FALSE(TruthOf("DeleteFile(\"\")"));
}

// Nobody to answer: the delete question answers No, and outside the
// application's folder nothing is deleted or made.
TEST_F(FileBuiltIns, UnattendedNothingIsDeletedAndNoFolderMadeOutside) {
  // Takes away the answer the constructor had set.
  environment.Set("WYM_DIALOG_ANSWER", nullptr);
  TempFolder outside;
  Touch("kept.txt");
  EXPECT_FALSE(TruthOf("DeleteFile(" + Quoted("kept.txt") + ")"));
  EXPECT_TRUE(fs::exists(folder / "kept.txt"));
  std::ofstream(outside / "theirs.txt") << "x";
  EXPECT_FALSE(TruthOf("DeleteFile(\"" + (outside / "theirs.txt") + "\")"));
  EXPECT_TRUE(fs::exists(outside / "theirs.txt"));
  EXPECT_EQ(IntOf("NewFolder(\"" + outside.Path() + "\", \"made\")"), 0);
  EXPECT_EQ(IntOf("NewFolder(\"" + (outside / "made") + "\")"), 0);
  // Covers both calls above, the one with a separate name and the one with the whole path.
  EXPECT_FALSE(fs::exists(outside / "made"));
  // Inside the application's folder no answer is needed, so the refusals above come from the place
  // and not from the missing answer.
  EXPECT_EQ(IntOf("NewFolder(" + Quoted("mine") + ")"), 1);
}

TEST_F(FileBuiltIns, TheScreenSaverSettingsLiveInTheRegistryStore) {
  const std::string desktop = "HKEY_CURRENT_USER\\Control Panel\\Desktop\\";
  const std::string everyone = "HKEY_USERS\\.DEFAULT\\Control Panel\\Desktop\\";
  // Asked before anything is installed, while the value does not exist. The word is matched in
  // either case, as the lower-case call further down shows.
  EXPECT_TRUE(TruthOf("GetScreenSaverInfo(\"PASSWORD\")")) << "a missing value counts as secure";
  EXPECT_FALSE(TruthOf("GetScreenSaverInfo(\"other\")"));
  // The saver program that gets registered is looked for under this path.
  context.systemPath = folder / "wym";
  // The start script has to exist, because installing takes a folder and stores the script found
  // in it.
  Touch("app/start.yobj");
  Compile("func install(): Int { SetScreensaver(\"" + (folder / "app") + "\", False); return 0; }");
  EXPECT_EQ(RunInt("install"), 0);
  EXPECT_EQ(GetOSRegistryString((desktop + "SCRNSAVE.EXE").c_str()), folder / "wym/wymsaver.scr");
  EXPECT_EQ(GetOSRegistryString((desktop + "ScreenSaveActive").c_str()), "1");
  // The saver is entered for the current user and for the default user alike.
  EXPECT_EQ(GetOSRegistryString((everyone + "SCRNSAVE.EXE").c_str()), folder / "wym/wymsaver.scr");
  EXPECT_EQ(GetOSRegistryString((desktop + "ScreenSaverIsSecure").c_str()), "0");
  EXPECT_FALSE(TruthOf("GetScreenSaverInfo(\"password\")"));
  MapDictionary* settings =
      LoadKeyValueDictionary((folder / "wym/yscrsaver/persistent/settings/ScreenSaver.yspc").c_str(), nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_STREQ(settings->Map("start_file"), (folder / "app/start.yobj").c_str());
  // Freed only after the last text has been read from it.
  TreeNode::Free(settings);
  // Without arguments the call removes the saver again.
  Compile("func remove(): Int { SetScreensaver(); return 0; }");
  EXPECT_EQ(RunInt("remove"), 0);
  EXPECT_EQ(GetOSRegistryString((desktop + "SCRNSAVE.EXE").c_str()), "");
  EXPECT_EQ(GetOSRegistryString((desktop + "ScreenSaveActive").c_str()), "0");
  // The default user gets a saver name back, while the current user's entry is emptied.
  EXPECT_EQ(GetOSRegistryString((everyone + "SCRNSAVE.EXE").c_str()), "logon.scr");
  EXPECT_EQ(GetOSRegistryString((desktop + "ScreenSaverIsSecure").c_str()), "0") << "no password given";
}

TEST_F(FileBuiltIns, PathsAreCheckedAndCleaned) {
  EXPECT_TRUE(TruthOf("IsAbsoluteFilePath(\"/usr/share\")"));
  EXPECT_FALSE(TruthOf("IsAbsoluteFilePath(\"docs/a.txt\")"));
  EXPECT_FALSE(TruthOf("IsAbsoluteFilePath()"));
  // "." is dropped, ".." takes "b" away and the closing slash goes.
  EXPECT_EQ(TextOf("ValidateFilePath(\"/a/./b/../c/\")"), "/a/c");
  // After both levels of escaping the path is x\y.txt; its backslash becomes a slash and the base
  // is put in front.
  EXPECT_EQ(TextOf("ValidateFilePath(\"x\\\\y.txt\", \"/base\")"), "/base/x/y.txt");
  EXPECT_EQ(TextOf("ValidateFilePath()"), "(null)");
  EXPECT_TRUE(TruthOf("IsInEmbedded()"));
}

}  // namespace
