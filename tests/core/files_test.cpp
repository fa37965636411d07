#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& content) {
    fs::create_directories(fs::path(temp / name).parent_path());
    std::ofstream(temp / name, std::ios::binary) << content;
  }
  TempFolder temp;
};

TEST_F(Files, MakeFolderAndFreeSubfolderNames) {
  EXPECT_EQ(MakeFolder((temp / "New").c_str()), 1);
  EXPECT_EQ(MakeFolder((temp / "New").c_str()), -2);
  EXPECT_EQ(MakeFolder((temp / "none/New").c_str()), -1);
  Write("file", "x");
  EXPECT_EQ(MakeFolder((temp / "file").c_str()), -1);
  EXPECT_EQ(MakeFolder((temp / "New (2)").c_str()), 1);
  FileDescription entry;
  EXPECT_EQ(MakeSubdirectory(temp.Path().c_str(), "New", &entry, true), 1);
  EXPECT_STREQ(entry.name, "New (3)");
  EXPECT_EQ(std::string(entry.path), temp / "New (3)");
  EXPECT_TRUE(fs::is_directory(temp / "New (3)"));
  EXPECT_EQ(MakeSubdirectory(temp.Path().c_str(), "New", nullptr, false), -2);
  EXPECT_EQ(MakeSubdirectory(temp.Path().c_str(), "../escape", nullptr, false), -1);
  EXPECT_EQ(MakeSubdirectory(temp.Path().c_str(), "..", nullptr, false), -1);
}

TEST_F(Files, CreateFolderMakesEveryComponent) {
  std::string first;
  EXPECT_TRUE(CreateFolder((temp / "a/b/c").c_str(), false, &first));
  EXPECT_EQ(first, temp / "a");
  EXPECT_TRUE(fs::is_directory(temp / "a/b"));
  EXPECT_FALSE(fs::exists(temp / "a/b/c"));
  EXPECT_TRUE(CreateFolder((temp / "a/b/c").c_str(), true, &first));
  EXPECT_EQ(first, temp / "a/b/c");
  Write("f", "x");
  EXPECT_FALSE(CreateFolder((temp / "f/g/h").c_str(), true, nullptr));
}

TEST_F(Files, StreamsOpenNormalisedPathsAndReadText) {
  Write("y/f.txt", "a\r\nb\tc");
  FILE* file = OpenFile((temp / "x/../y/f.txt").c_str(), "rb", false);
  ASSERT_NE(file, nullptr);
  char* line = FileGetStr(file, 0, -1);
  EXPECT_STREQ(line, "a b c");
  MemFree(line);
  char* bytes = FileGetStr(file, 1, 3);
  EXPECT_STREQ(bytes, "\r\n");
  MemFree(bytes);
  EXPECT_EQ(FileTell(file), 0);
  CloseFile(file);
  // ".." never climbs above the root, and an absolute path stays absolute.
  FILE* rooted = OpenFile(("/../.." + temp.Path() + "/x/../y/f.txt").c_str(), "rb", false);
  EXPECT_NE(rooted, nullptr);
  CloseFile(rooted);
  FILE* made = OpenFile((temp / "new/sub").c_str(), "f.bin", "wb");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FileWriteBin("xyz", 1, 3, made), 3u);
  CloseFile(made);
  EXPECT_EQ(ReadFileText(temp / "new/sub/f.bin"), "xyz");
  EXPECT_EQ(OpenFile(temp.Path().c_str(), "", "rb"), nullptr);
  // A name joined to a folder never leaves it.
  for (const char* outside : {"../f.txt", "y/../../f.txt", "/etc/passwd", "..\\f.txt"})
    EXPECT_EQ(OpenFile((temp / "y").c_str(), outside, "rb"), nullptr) << outside;
  FILE* inside = OpenFile(temp.Path().c_str(), "y/f.txt", "rb");
  EXPECT_NE(inside, nullptr);
  CloseFile(inside);
}

TEST_F(Files, AppendExtractCopyMoveDelete) {
  Write("s", "0123456789");
  Write("d", "ab");
  EXPECT_TRUE(FileAppend((temp / "s").c_str(), (temp / "d").c_str()));
  EXPECT_EQ(ReadFileText(temp / "d"), "ab0123456789");
  EXPECT_TRUE(FileExtract((temp / "s").c_str(), (temp / "e").c_str(), 7));
  EXPECT_EQ(ReadFileText(temp / "e"), "789");
  EXPECT_TRUE(FileExtract((temp / "s").c_str(), (temp / "e").c_str(), 8));
  EXPECT_EQ(ReadFileText(temp / "e"), "89");
  EXPECT_FALSE(FileExtract((temp / "missing").c_str(), (temp / "e").c_str(), 0));
  EXPECT_EQ(ReadFileText(temp / "e"), "89");  // a failed extract leaves the old file
  EXPECT_FALSE(FileAppend((temp / "missing").c_str(), (temp / "d").c_str()));
  EXPECT_TRUE(FileCopy((temp / "s").c_str(), (temp / "deep/c").c_str(), false));
  EXPECT_EQ(ReadFileText(temp / "deep/c"), "0123456789");
  EXPECT_TRUE(VMoveFile((temp / "deep/c").c_str(), (temp / "m").c_str()));
  EXPECT_FALSE(fs::exists(temp / "deep/c"));
  EXPECT_TRUE(CompareFileDate((temp / "m").c_str(), (temp / "m").c_str()));
  EXPECT_FALSE(CompareFileDate((temp / "m").c_str(), (temp / "missing").c_str()));
  ASSERT_TRUE(SetFileAttr((temp / "m").c_str(), kAttrReadOnly));
  EXPECT_TRUE(FileDelete((temp / "m").c_str(), false));
  EXPECT_FALSE(fs::exists(temp / "m"));
  EXPECT_FALSE(FileDelete((temp / "m").c_str(), false));
  // Without a trash to take it, a file meant for the recycle bin stays.
  Write("kept", "k");
  EXPECT_FALSE(FileDelete((temp / "kept").c_str(), true));
  EXPECT_EQ(ReadFileText(temp / "kept"), "k");
}

TEST_F(Files, RecursiveCopyAndDeleteKeepLinksAsLinks) {
  TempFolder outside;
  std::ofstream(outside / "keep") << "k";
  Write("tree/a/f", "1");
  Write("s", "0123456789");
  fs::create_directory_symlink(outside.Path(), temp / "tree/a/out");
  fs::create_directory_symlink(temp / "tree", temp / "tree/a/loop");
  EXPECT_TRUE(FileCopy((temp / "tree").c_str(), (temp / "copy").c_str(), false));
  EXPECT_TRUE(fs::is_symlink(temp / "copy/a/out"));
  EXPECT_TRUE(fs::is_symlink(temp / "copy/a/loop"));
  EXPECT_EQ(ReadFileText(temp / "copy/a/f"), "1");
  EXPECT_FALSE(FileCopy((temp / "tree").c_str(), (temp / "tree/a/inner").c_str(), false));
  EXPECT_TRUE(FileDelete((temp / "tree").c_str(), false));
  EXPECT_FALSE(fs::exists(temp / "tree"));
  EXPECT_TRUE(fs::exists(outside / "keep"));
  EXPECT_TRUE(FileCopy((temp / "s").c_str(), (temp / "copy/a/f").c_str(), false));
  EXPECT_EQ(ReadFileText(temp / "copy/a/f"), "0123456789");
  EXPECT_TRUE(EmptyFolder((temp / "copy").c_str()));
  EXPECT_TRUE(fs::is_empty(temp / "copy"));
  EXPECT_TRUE(fs::exists(outside / "keep"));
}

TEST_F(Files, EmptyFolderThatCannotDeleteAnswersFailure) {
  EXPECT_FALSE(EmptyFolder((temp / "missing").c_str()));
  Write("locked/inner/f", "x");
  fs::permissions(temp / "locked/inner", fs::perms::owner_write, fs::perm_options::remove);
  if (std::ofstream(temp / "locked/inner/probe")) {
    fs::permissions(temp / "locked/inner", fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "this user writes regardless of permissions";
  }
  EXPECT_FALSE(EmptyFolder((temp / "locked").c_str()));
  fs::permissions(temp / "locked/inner", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Files, EntriesAndNumberedNames) {
  Write("five", std::string(5000, 'x'));
  FileDescription entry;
  ASSERT_TRUE(GetFileSpec((temp / "five").c_str(), entry, true));
  EXPECT_EQ(entry.sizeKB, 4u);
  EXPECT_EQ(entry.sizeRemainder, 904u);
  EXPECT_NE(entry.lastWriteDate, 0);
  EXPECT_FALSE(GetFileSpec((temp / "none").c_str(), entry, false));
  Write("temp1", "");
  Write("temp2", "");
  ASSERT_TRUE(MakeNumberedFileName(temp.Path().c_str(), "temp", nullptr));
  EXPECT_EQ(std::string(SharedTextBuffer()), temp / "temp3");
  GetRootDirDesc(entry);
  EXPECT_STREQ(entry.name, "Desktop");
  EXPECT_EQ(entry.path[0], 1);
  EXPECT_EQ(entry.attributes, kAttrVirtual | kAttrFolder) << "a made-up folder, whatever the entry held";
}

TEST_F(Files, FolderTests) {
  Write("d/sub/f", "");
  Write("r/image/f", "");
  Write("r/.hidden/f", "");
  EXPECT_TRUE(HasSubDir((temp / "d").c_str(), false));
  EXPECT_FALSE(HasSubDir((temp / "r").c_str(), false));
  EXPECT_TRUE(HasSubDir((temp / "r").c_str(), true));
  EXPECT_TRUE(isDirectory((temp / "d").c_str()));
  EXPECT_FALSE(isDirectory((temp / "d/sub/f").c_str()));
  EXPECT_TRUE(IsRootFolder("/"));
  EXPECT_TRUE(IsRootFolder(""));
  EXPECT_FALSE(IsRootFolder("/a"));
}

TEST_F(Files, ReplaceFileContentGoesThroughATemporaryFile) {
  Write("doc", "old");
  EXPECT_TRUE(ReplaceFileContent((temp / "doc").c_str(), "new", 3));
  EXPECT_EQ(ReadFileText(temp / "doc"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(ReplaceFileContent((temp / "none/doc").c_str(), "x", 1));
}

}  // namespace
