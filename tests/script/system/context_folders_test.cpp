/*
 * Checks that ContextFolders answers folder numbers from the user's user-dirs.dirs, from the
 * current ScriptContext and, for number 11, with fresh names in a temporary folder of its own. The
 * fixture points HOME at a temporary folder and writes the configuration before the test body
 * runs, and its destructor puts the environment back. A ContextFolders is the current folder
 * source for as long as it lives, so the tests keep it as a local and look at GetFolderSource
 * during and after its life.
 */
#include "engine/script/system/context_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A home folder of its own with a user-dirs.dirs; the variables come back
// afterwards.
class ContextFoldersTest : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  ContextFoldersTest() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The flag tells an unset variable from one set to the empty string, which the destructor
      // has to restore differently. The entries stand in the order of kNames, as the destructor
      // pairs them by index.
      saved.emplace_back(value != nullptr, value ? value : "");
    }
    setenv("HOME", home.Path().c_str(), 1);
    // With both variables unset the lookups fall back to folders below HOME; values from the
    // caller's environment would lead away from the file written here.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    fs::create_directories(home / ".config");
    // The unnamed stream closes at the end of the statement, so the file is complete before a test
    // reads it.
    std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                                      "XDG_MUSIC_DIR=\"relative\"\n"
                                                      "XDG_PICTURES_DIR=\"/srv/pictures\"\n"
                                                      "XDG_VIDEOS_DIR=\"$HOME/../elsewhere\"\n";
  }
  ~ContextFoldersTest() override {
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i].first)
        setenv(kNames[i], saved[i].second.c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  TempFolder home;
  std::vector<std::pair<bool, std::string>> saved;
};

TEST_F(ContextFoldersTest, SpecialFoldersComeFromXdgAndTheContext) {
  ScriptContext context;
  context.systemPath = "/opt/wym";
  context.workingPath = home / "app";
  ContextFolders folders;
  EXPECT_EQ(GetFolderSource(), &folders);
  EXPECT_EQ(folders.SpecialFolder(3), home / "Dokumente");
  EXPECT_EQ(folders.SpecialFolder(21), home / "Music");  // a relative entry is ignored
  EXPECT_EQ(folders.SpecialFolder(20), home / "Pictures");  // only the home folder's count
  EXPECT_EQ(folders.SpecialFolder(22), home / "Videos");    // and none that steps out of it
  EXPECT_EQ(folders.SpecialFolder(0), home / "Desktop");
  EXPECT_EQ(folders.SpecialFolder(12), home / ".local/share");
  EXPECT_EQ(folders.SpecialFolder(8), "/opt/wym");
  EXPECT_EQ(folders.SpecialFolder(15), home / "app/persistent");
  EXPECT_EQ(folders.SpecialFolder(1), "");

  // "My Documents" in an engine path is the documents folder.
  fs::create_directories(home / "Dokumente/Album");
  List<FileDescription*> entries;
  EXPECT_TRUE(ListAllSubDir("My Documents", entries, false, 0));
  ASSERT_EQ(entries.Size(), 1u);
  EXPECT_STREQ(entries.First()->name, "Album");
  // The listing hands its entries over to the caller, who has to free them.
  FreeFileDescriptions(entries);
}

TEST_F(ContextFoldersTest, TemporaryNamesArePrivateAndFresh) {
  std::string folder;
  {
    ContextFolders folders;
    const std::string first = folders.SpecialFolder(11);
    ASSERT_FALSE(first.empty());
    folder = fs::path(first).parent_path().string();
    // The mask leaves just the permission bits; they must be exactly read, write and search for
    // the owner.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Creating the file takes the first name, so the next call must give another one in the same
    // folder.
    std::ofstream(first) << "x";
    const std::string second = folders.SpecialFolder(11);
    EXPECT_NE(second, first);
    EXPECT_EQ(fs::path(second).parent_path(), folder);
  }
  // The inner scope has ended: the folder is gone although a file was left in it, and no folder
  // source remains.
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(GetFolderSource(), nullptr);
}

}  // namespace
