// The desktop's trash: a deleted file lands in "files" with its record in
// "info", a second file of the same name gets a name of its own, and a file
// on another volume goes to that volume's own trash.
#include "engine/os/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing one shows up as a failed
// comparison.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points XDG_DATA_HOME at a scratch folder for each test, so the home trash used is the one under
// root_ and not the user's own.
class TrashTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder; what an
    // earlier process with that id left is removed next.
    root_ = fs::temp_directory_path() / ("wym_trash_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "docs/folder");
    const char* old = std::getenv("XDG_DATA_HOME");
    oldDataHome_ = old ? old : "";
    // An unset variable and an empty one both leave oldDataHome_ empty; this flag tells TearDown
    // whether to set it again or unset it.
    hadDataHome_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override {
    if (hadDataHome_)
      ::setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
  }
  fs::path root_;
  std::string oldDataHome_;
  bool hadDataHome_ = false;
};

TEST_F(TrashTest, ADeletedFileGoesToTheHomeTrashWithItsRecord) {
  std::ofstream(root_ / "docs/my report.txt") << "text";
  int error = 0;
  ASSERT_TRUE(os::MoveToTrash((root_ / "docs/my report.txt").string(), error)) << error;
  const fs::path trash = root_ / "data/Trash";
  EXPECT_FALSE(fs::exists(root_ / "docs/my report.txt"));
  EXPECT_EQ(Read(trash / "files/my report.txt"), "text");
  const std::string record = Read(trash / "info/my report.txt.trashinfo");
  // The file itself has gone by now and could not be resolved, so its folder is, in case the
  // temporary path runs through a link.
  const std::string canonical = fs::canonical(root_ / "docs").string();
  EXPECT_EQ(record.rfind("[Trash Info]\nPath=" + os::TrashInfoPath(canonical) + "/my%20report.txt\nDeletionDate=", 0),
            0u)
      << record;
  // The date always takes 19 characters, so any date gives the right length. Together with the
  // prefix above this shows that nothing follows the date but a line break.
  EXPECT_EQ(record.size(), std::string("[Trash Info]\nPath=\nDeletionDate=2026-01-01T00:00:00\n").size() +
                               os::TrashInfoPath(canonical + "/my report.txt").size());
}

TEST_F(TrashTest, ASecondFileOfTheSameNameAndAFolderGetNamesOfTheirOwn) {
  std::ofstream(root_ / "docs/a.txt") << "first";
  int error = 0;
  ASSERT_TRUE(os::MoveToTrash((root_ / "docs/a.txt").string(), error));
  std::ofstream(root_ / "docs/a.txt") << "second";
  ASSERT_TRUE(os::MoveToTrash((root_ / "docs/a.txt").string(), error));
  ASSERT_TRUE(os::MoveToTrash((root_ / "docs/folder").string(), error));
  const fs::path trash = root_ / "data/Trash";
  EXPECT_EQ(Read(trash / "files/a.txt"), "first");
  // The number goes after the whole name, extension included, and the record takes the same name.
  EXPECT_EQ(Read(trash / "files/a.txt.2"), "second");
  EXPECT_TRUE(fs::exists(trash / "info/a.txt.2.trashinfo"));
  EXPECT_TRUE(fs::is_directory(trash / "files/folder"));
  EXPECT_FALSE(os::MoveToTrash((root_ / "docs/none").string(), error));
  EXPECT_EQ(error, ENOENT);
}

TEST_F(TrashTest, PathsArePercentEncodedInTheRecord) {
  // Slashes stay, the percent sign itself becomes %25, and ü is encoded as its two UTF-8 bytes, C3
  // and BC.
  EXPECT_EQ(os::TrashInfoPath("/a b/%c/ü"), "/a%20b/%25c/%C3%BC");
}

TEST_F(TrashTest, AFileOnAnotherVolumeGoesToThatVolumesTrash) {
  struct stat data {}, shm {};
  // The case means something only if /dev/shm is writable and on another device than the home
  // trash.
  if (::stat((root_ / "data").c_str(), &data) != 0 || ::stat("/dev/shm", &shm) != 0 || data.st_dev == shm.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system";
  const fs::path file = fs::path("/dev/shm") / ("wym_trash_" + std::to_string(::getpid()) + ".txt");
  const fs::path trash = fs::path("/dev/shm") / (".Trash-" + std::to_string(::getuid()));
  // Noted before the move, so that the clean-up removes the volume's trash folder only if it was
  // not there before.
  const bool hadTrash = fs::exists(trash);
  std::ofstream(file) << "volume";
  int error = 0;
  const bool moved = os::MoveToTrash(file.string(), error);
  const fs::path kept = trash / "files" / file.filename();
  // Everything is read and cleared away before the first assertion, since a failing ASSERT returns
  // at once and would leave files on the shared volume.
  const std::string content = Read(kept);
  const std::string record = Read(trash / "info" / (file.filename().string() + ".trashinfo"));
  fs::remove(kept);
  fs::remove(trash / "info" / (file.filename().string() + ".trashinfo"));
  if (!hadTrash) fs::remove_all(trash);
  ASSERT_TRUE(moved) << error;
  EXPECT_EQ(content, "volume");
  // The path is recorded relative to the volume's top folder.
  EXPECT_NE(record.find("\nPath=" + file.filename().string() + "\n"), std::string::npos) << record;
}

}  // namespace
