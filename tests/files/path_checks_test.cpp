// Typed paths: normalised with '/' and checked name by name; relative ones
// joined to a base; virtual paths and special folder names mapped to real
// folders, their names never leaving the virtual folder; an invalid path is
// told with the path shown as written.
#include "engine/files/path_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/paths.h"
#include "engine/platform/platform_context.h"

namespace {

// Runs the path functions against a fixed folder table, so the expected results can be written out
// in full on any machine. The base fixture installs that table as the current folder source before
// a test and puts the earlier source back afterwards. A derived fixture adds a preset dialog
// answer and a platform context for the tests that show messages, and those read the messages back
// from captured stderr.
class TestFolders : public FolderSource {
 public:
  std::string SpecialFolder(int code) override {
    switch (code) {
      case 0: return "/home/u/Desktop";
      case 3: return "/home/u/Documents";
      case 12: return "/home/u/.local/share";
      default: return {};
    }
  }
  std::vector<std::string> MountPoints() override { return {"/"}; }
};

class PathChecksTest : public testing::Test {
 protected:
  void SetUp() override {
    // The earlier source has to be read before it is replaced. The replacement is a member of the
    // fixture, so leaving it installed after the test would leave a dangling pointer.
    previous_ = GetFolderSource();
    SetFolderSource(&folders_);
  }
  void TearDown() override { SetFolderSource(previous_); }

 private:
  TestFolders folders_;
  FolderSource* previous_ = nullptr;
};

using Path = std::optional<std::string>;

TEST_F(PathChecksTest, TypedPathsAreNormalisedOrRefused) {
  // The first case is typed as /a//b\\c/: runs of either separator shrink to one '/' and the
  // trailing one goes, which gives /a/b/c. A leading pair is kept as the start of a server path,
  // so "//" alone has no server name and is refused.
  const struct {
    const char* typed;
    Path valid;
  } cases[] = {
      {"/a//b\\\\c/", "/a/b/c"},
      {"  \t/a/b", "/a/b"},
      {"/", "/"},
      {"//server\\share", "//server/share"},
      {"//", std::nullopt},
      {"/a/.hidden", std::nullopt},
      {"/a/what?", std::nullopt},
      {"/a/b.txt", "/a/b.txt"},
      {"/a/b:c", std::nullopt},
      {"C:", std::nullopt},
      {"C:\\x", std::nullopt},
      {"relative/name", std::nullopt},
      {"Desktop\\a", "Desktop/a"},
      {"Desktopa", std::nullopt},
      {"My Documents", "My Documents"},
      {"|Category/Trips\\2020", "|Category/Trips/2020"},
      {"|Category/../../etc", std::nullopt},
      {"|Category/a:b", std::nullopt},
      {"|Nowhere/a", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidFilePath(c.typed), c.valid) << c.typed;
}

TEST_F(PathChecksTest, RelativePathsAreJoinedToTheBase) {
  EXPECT_EQ(ValidateFilePath("photo.jpg", "/base"), "/base/photo.jpg");
  // A null base falls back to the Documents folder of the table, while an empty base leaves a
  // relative name with nothing to join and fails.
  EXPECT_EQ(ValidateFilePath("photo.jpg", nullptr), "/home/u/Documents/photo.jpg");
  EXPECT_EQ(ValidateFilePath("photo.jpg", ""), std::nullopt);
  EXPECT_EQ(ValidateFilePath("  /abs/photo.jpg", ""), "/abs/photo.jpg");
  EXPECT_EQ(ValidateFilePath("   ", "/base"), std::nullopt);
  // The kinds are 1 for virtual and server roots, 0 for a plain absolute path and -1 for a
  // relative one.
  EXPECT_EQ(GetPathRootKind("|SearchResult"), 1);
  EXPECT_EQ(GetPathRootKind("//server"), 1);
  EXPECT_EQ(GetPathRootKind("/a"), 0);
  EXPECT_EQ(GetPathRootKind("a/b"), -1);
  // Case does not matter in the root name. The 11 characters here are the whole string, with the
  // name after the category, while in the next line they are "My Computer" without the separator.
  EXPECT_EQ(VirtualRootLength("|category/x"), 11u);
  EXPECT_EQ(VirtualRootLength("My Computer/x"), 11u);
  EXPECT_EQ(VirtualRootLength("Elsewhere"), 0u);
}

TEST_F(PathChecksTest, SpecialAndVirtualFoldersMapToRealOnes) {
  EXPECT_EQ(CheckSpecialFolder("|Category/Trips\\2020"), "/home/u/.local/share/Corlund/VirtualPath/Category/Trips/2020");
  EXPECT_EQ(CheckSpecialFolder("|Category/../x"), std::nullopt);
  EXPECT_EQ(CheckSpecialFolder("|Category/./x"), std::nullopt);
  EXPECT_EQ(CheckSpecialFolder("|C:x"), std::nullopt);
  // "desktop" matches whatever its case and "Files" is appended with no separator, whereas
  // ValidFilePath refuses "Desktopa".
  EXPECT_EQ(CheckSpecialFolder("desktopFiles"), "/home/u/DesktopFiles") << "the rest follows directly";
  EXPECT_EQ(CheckSpecialFolder("My Documents\\x"), "/home/u/Documents/x");
  // An ordinary absolute path names no special folder, so the result is empty rather than the path
  // itself.
  EXPECT_EQ(CheckSpecialFolder("/tmp"), std::nullopt);
}

class ConfirmPathTest : public PathChecksTest {
 protected:
  void SetUp() override {
    PathChecksTest::SetUp();
    setenv("WYM_DIALOG_ANSWER", "0", 1);
  }
  void TearDown() override {
    unsetenv("WYM_DIALOG_ANSWER");
    PathChecksTest::TearDown();
  }
  // Being a member, the context exists before SetUp runs and outlives TearDown.
  PlatformContext context;
};

TEST_F(ConfirmPathTest, AnInvalidPathIsToldAsWritten) {
  testing::internal::CaptureStderr();
  // A relative name fails here, although ValidateFilePath with a null base puts one in Documents.
  EXPECT_EQ(ConfirmFilePath("relative.txt", nullptr), std::nullopt) << "no base: relative names fail";
  EXPECT_EQ(ConfirmFilePath("/a/<b>.txt", nullptr), std::nullopt);
  EXPECT_EQ(ConfirmFilePath("/a/b.txt", nullptr), "/a/b.txt");
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("The selected file relative.txt is an invalid"), std::string::npos) << told;
  EXPECT_NE(told.find("The selected file /a/&lt;b&gt;.txt is an invalid"), std::string::npos) << told;
  EXPECT_EQ(told.find("<b>"), std::string::npos) << "the path is data, never markup";
  EXPECT_EQ(told.find("b.txt is"), told.rfind("b.txt is")) << "a valid path is not told";
}

TEST_F(ConfirmPathTest, DeletionIsAskedWithTheItemsPath) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(ConfirmFileDelete("/a/x.txt", false, false, false, nullptr), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("@DelConfirm: "), std::string::npos) << told;
  EXPECT_NE(told.find("delete the selected item(s)?"), std::string::npos) << told;
}

}  // namespace
