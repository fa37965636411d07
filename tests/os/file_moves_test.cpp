// Moves and copies that never lose data: links are copied as links, a copy
// is checked before a move across volumes removes its source, and a failed
// copy leaves the source whole and nothing of itself behind.
#include "engine/os/file_moves.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test runs a move, copy or removal on a small real folder tree and then reads the disk to
// see what is left on both sides. The fixture builds the tree afresh for each test, with a link in
// the source that leads to a folder outside it. Moves between volumes are forced by swapping the
// rename call for one that fails, which is state shared by the whole process and is cleared in
// TearDown. Results come back as a bool with an errno value beside it.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unnamed stream is destroyed at the end of the statement, so the text is written out before
// the next line runs. An existing file is emptied first.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The rename of the moves fails as between two file systems.
int RenameAcrossVolumes(const char*, const char*) {
  // EXDEV is what rename reports when the two paths lie on different file systems.
  errno = EXDEV;
  return -1;
}

class FileMovesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("wym_moves_" + std::to_string(::getpid()));
    // A run that was broken off may have left a folder of the same name; its files would spoil the
    // counts and existence checks.
    fs::remove_all(root_);
    fs::create_directories(root_ / "src/tree/inner");
    fs::create_directories(root_ / "outside");
    fs::create_directories(root_ / "dst");
    Write(root_ / "src/tree/a.txt", "alpha");
    // At 200000 bytes the file is larger than a buffer of 128 KiB, so a copy through such a buffer
    // needs more than one pass.
    Write(root_ / "src/tree/inner/b.txt", std::string(200000, 'b'));
    Write(root_ / "outside/secret.txt", "secret");
    // The target is an absolute path outside src. Code that followed the link would copy or delete
    // secret.txt.
    fs::create_symlink(root_ / "outside", root_ / "src/tree/out");
  }
  void TearDown() override {
    // Without this the failing rename would stay in force for the tests that follow in the same
    // process.
    os::SetRenameCallForTests(nullptr);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(FileMovesTest, ACopyTakesLinksAsLinksAndNeverWhatTheyPointAt) {
  int error = 0;
  ASSERT_TRUE(os::CopyVerified((root_ / "src/tree").string(), (root_ / "dst/tree").string(), error)) << error;
  EXPECT_EQ(Read(root_ / "dst/tree/a.txt"), "alpha");
  EXPECT_EQ(Read(root_ / "dst/tree/inner/b.txt").size(), 200000u);
  ASSERT_TRUE(fs::is_symlink(root_ / "dst/tree/out"));
  EXPECT_EQ(fs::read_symlink(root_ / "dst/tree/out"), root_ / "outside");
  // The three entries are a.txt, inner and out; a temporary file left behind by the copy would be
  // a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "dst/tree"), fs::directory_iterator()), 3);
}

TEST_F(FileMovesTest, ACopyReplacesAFileWholeAndRefusesToCopyAFolderIntoItself) {
  Write(root_ / "dst/a.txt", "old");
  int error = 0;
  ASSERT_TRUE(os::CopyVerified((root_ / "src/tree/a.txt").string(), (root_ / "dst/a.txt").string(), error));
  EXPECT_EQ(Read(root_ / "dst/a.txt"), "alpha");
  // The target lies inside the source, so a copy that went ahead would meet its own output as it
  // walked the tree. The refusal must come before the target folder is made.
  EXPECT_FALSE(os::CopyVerified((root_ / "src/tree").string(), (root_ / "src/tree/inner/again").string(), error));
  EXPECT_EQ(error, EINVAL);
  EXPECT_FALSE(fs::exists(root_ / "src/tree/inner/again"));
}

TEST_F(FileMovesTest, AMoveAcrossVolumesRemovesTheSourceOnlyAfterAGoodCopy) {
  os::SetRenameCallForTests(RenameAcrossVolumes);
  int error = 0;
  bool crossed = false;
  ASSERT_TRUE(os::MoveFileOrTree((root_ / "src/tree").string(), (root_ / "dst/tree").string(), error, crossed));
  // The flag tells the caller that the move was done by copying and removing, not by a rename.
  EXPECT_TRUE(crossed);
  EXPECT_FALSE(fs::exists(root_ / "src/tree"));
  EXPECT_EQ(Read(root_ / "dst/tree/a.txt"), "alpha");
  // The link went, not what it pointed at.
  EXPECT_EQ(Read(root_ / "outside/secret.txt"), "secret");
}

TEST_F(FileMovesTest, AFailedCopyLeavesTheSourceAndNoPartOfTheCopy) {
  // A pipe is no file, folder or link, so the copy fails on it. It sits in a subfolder beside
  // ordinary files, so parts of the tree may already have been copied by then.
  ASSERT_EQ(::mkfifo((root_ / "src/tree/inner/pipe").c_str(), 0600), 0);
  os::SetRenameCallForTests(RenameAcrossVolumes);
  int error = 0;
  bool crossed = false;
  EXPECT_FALSE(os::MoveFileOrTree((root_ / "src/tree").string(), (root_ / "dst/tree").string(), error, crossed));
  EXPECT_NE(error, 0);
  EXPECT_EQ(Read(root_ / "src/tree/a.txt"), "alpha");
  EXPECT_TRUE(fs::exists(root_ / "src/tree/inner/b.txt"));
  EXPECT_FALSE(fs::exists(root_ / "dst/tree"));
}

TEST_F(FileMovesTest, AMoveBetweenRealFileSystemsCopiesAndRemoves) {
  struct stat tmp {}, shm {};
  // The test needs a writable /dev/shm on another device than the temporary folder; where both
  // share one device, a plain rename would succeed and nothing would cross.
  if (::stat(root_.c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system";
  const fs::path other = fs::path("/dev/shm") / ("wym_moves_" + std::to_string(::getpid()));
  int error = 0;
  bool crossed = false;
  const bool moved = os::MoveFileOrTree((root_ / "src/tree").string(), other.string(), error, crossed);
  // The copy is read and deleted before the first ASSERT, because a failed ASSERT leaves the test
  // at once and TearDown removes only root_.
  const std::string copied = Read(other / "a.txt");
  fs::remove_all(other);
  ASSERT_TRUE(moved) << error;
  EXPECT_TRUE(crossed);
  EXPECT_EQ(copied, "alpha");
  EXPECT_FALSE(fs::exists(root_ / "src/tree"));
}

TEST_F(FileMovesTest, ARenameThatMustNotReplaceLeavesAnExistingFile) {
  Write(root_ / "dst/a.txt", "kept");
  int error = 0;
  EXPECT_FALSE(os::RenameWithoutReplacing((root_ / "src/tree/a.txt").string(), (root_ / "dst/a.txt").string(), error));
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(Read(root_ / "dst/a.txt"), "kept");
  EXPECT_EQ(Read(root_ / "src/tree/a.txt"), "alpha");
  // The same source moves to a free name, which shows that the refusal above came from the
  // existing target alone.
  EXPECT_TRUE(os::RenameWithoutReplacing((root_ / "src/tree/a.txt").string(), (root_ / "dst/b.txt").string(), error));
  EXPECT_EQ(Read(root_ / "dst/b.txt"), "alpha");
}

TEST_F(FileMovesTest, RemovingATreeRemovesItsLinksAndNotTheirTargets) {
  int error = 0;
  ASSERT_TRUE(os::RemoveFileOrTree((root_ / "src").string(), error));
  EXPECT_FALSE(fs::exists(root_ / "src"));
  EXPECT_EQ(Read(root_ / "outside/secret.txt"), "secret");
}

}  // namespace
