// Content paths and start files: a folder's start file is the first of its
// candidates that exists, the file named after the folder before the start
// and main files; content paths resolve by their first character.
#include "engine/files/content_locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "tests/support/temp_folder.h"

namespace {

class ContentLocationsTest : public testing::Test {
 protected:
  // Makes the missing parent folders first, since opening a file for writing does not create them.
  // The content does not matter, only that the file exists.
  void Touch(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
  }
  TempFolder folder;
};

TEST_F(ContentLocationsTest, TheStartFileIsTheFirstCandidateThatExists) {
  const std::string album = folder / "Album";
  // The files are added from the weakest candidate to the strongest, so each new one must win over
  // those already there: main.yexe, then Album.yobj, then _start.yobj.
  Touch(album + "/main.yexe");
  EXPECT_EQ(FindStartFile(album.c_str()), "main.yexe");
  Touch(album + "/Album.yobj");
  EXPECT_EQ(FindStartFile(album.c_str()), "Album.yobj") << "named after the folder, before main";
  EXPECT_EQ(FindStartFile((album + "/").c_str()), "Album.yobj") << "a trailing separator";
  Touch(album + "/_start.yobj");
  EXPECT_EQ(FindStartFile(album.c_str()), "_start.yobj");
  // If the name were cut at its last dot, the search would be for "v1" and miss the file.
  const std::string dotted = folder / "v1.2";
  Touch(dotted + "/v1.2.yexe");
  EXPECT_EQ(FindStartFile(dotted.c_str()), "v1.2.yexe") << "dots of the folder name are kept";
  EXPECT_EQ(FindStartFile((folder / "empty").c_str()), std::nullopt);
  EXPECT_EQ(FindStartFile(nullptr), std::nullopt);
}

TEST_F(ContentLocationsTest, ContentPathsResolveByTheirFirstCharacter) {
  AppContext context;
  context.workingPath = folder / "app";
  context.systemPath = folder / "system";
  const std::string base = folder / "base";
  Touch(base + "/here.txt");
  std::string out = "unchanged";
  // A null path stands for the base folder itself; an empty path without a base fails.
  EXPECT_TRUE(ResolveContentPath(nullptr, out, nullptr, base.c_str()));
  EXPECT_EQ(out, base);
  EXPECT_FALSE(ResolveContentPath(nullptr, out, "", nullptr));
  // A leading "%" leads to the system folder, and the file need not exist.
  EXPECT_TRUE(ResolveContentPath(nullptr, out, "%fonts/a.ttf", base.c_str()));
  EXPECT_EQ(out, folder / "system/fonts/a.ttf");
  EXPECT_TRUE(ResolveContentPath(nullptr, out, "here.txt", base.c_str()));
  EXPECT_EQ(out, base + "/here.txt");
  // The working folder is the last resort and is not searched: the path is returned although no
  // such file is there.
  EXPECT_TRUE(ResolveContentPath(nullptr, out, "missing.txt", base.c_str()));
  EXPECT_EQ(out, folder / "app/missing.txt") << "under the working folder when the base has none";
  const std::string whole = base + "/here.txt";
  EXPECT_TRUE(ResolveContentPath(nullptr, out, whole.c_str(), nullptr));
  EXPECT_EQ(out, whole);
  // The marker shows that a failed call leaves out as it was.
  out = "unchanged";
  EXPECT_FALSE(ResolveContentPath(nullptr, out, "//server/missing", base.c_str()))
      << "a missing network path of an application that came not from the web";
  EXPECT_FALSE(ResolveContentPath(nullptr, out, "C:\\missing.txt", base.c_str()));
  EXPECT_EQ(out, "unchanged");
  // A true result does not prove that out was written: without a language an "@" path succeeds and
  // leaves it alone.
  EXPECT_TRUE(ResolveContentPath(nullptr, out, "@page.yht", base.c_str())) << "no language: nothing written";
  EXPECT_EQ(out, "unchanged");
  // With both folders empty "%" has nothing to stand for, so the call fails.
  context.systemPath.clear();
  context.workFolder.clear();
  EXPECT_FALSE(ResolveContentPath(nullptr, out, "%x", base.c_str()));
}

TEST_F(ContentLocationsTest, SlashPathsAreTheOperatingSystemPartWithSlashes) {
  EXPECT_EQ(ToSlashPath("a\\b/c"), "a/b/c");
  EXPECT_EQ(ToSlashPath(""), std::nullopt);
  EXPECT_EQ(ToSlashPath(nullptr), std::nullopt);
}

}  // namespace
