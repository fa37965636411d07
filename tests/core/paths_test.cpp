/*
 * Checks the path helpers, from encoded virtual paths and plain text handling to lookups on the
 * real file system. A virtual path is one type byte, two numbers of four digits and a name; other
 * paths may use either separator. Helpers that answer a char pointer to new text leave it to the
 * caller to free. The file system tests work in a temporary folder, and one installs a folder
 * source that must be taken out again before it is destroyed.
 */
#include "engine/core/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/memory.h"
#include "tests/support/temp_folder.h"

namespace {

// Releases a returned text with MemFree at the end of the scope, also when an assertion leaves the
// test early.
struct Owned {
  explicit Owned(char* t) : text(t) {}
  ~Owned() { MemFree(text); }
  char* text;
};

TEST(VirtualPath, CodecRoundTrip) {
  Owned path(MakeVirtualPath(18, "Work", 1, 2));
  ASSERT_NE(path.text, nullptr);
  EXPECT_EQ(path.text[0], 18);
  // Byte 0 holds the type as a value, not as a digit, so the readable part starts at byte 1: 0001,
  // 0002, then the name.
  EXPECT_EQ(std::string(path.text + 1), "00010002Work");
  EXPECT_STREQ(GetOSDirPath(path.text), "Work");
  int type, first, second;
  const char* text;
  EXPECT_TRUE(ParseVirtualPath(path.text, type, first, second, text));
  EXPECT_EQ(type, 18);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // Type 7 is not one that can be encoded, and the answer is null instead of a path.
  EXPECT_EQ(MakeVirtualPath(7, "x", 0, 0), nullptr);
  // A truncated virtual path never reads past its end.
  const char cut[] = {18, '0', '0', 0};
  EXPECT_EQ(*GetOSDirPath(cut), 0);
}

TEST(VirtualPath, PathTypes) {
  // The number of parts decides the type of a network path: server 19, share 20, anything deeper
  // 21, while two bare separators fall back to 3. In the same way a special folder's name is 4
  // alone but 3 with something below it.
  const struct {
    const char* path;
    int type;
  } cases[] = {{"My Documents", 4}, {"My Documents\\a", 3}, {"\\\\srv", 19}, {"\\\\srv\\sh", 20},
               {"\\\\srv\\sh\\f", 21}, {"\\\\", 3},          {"|Category", 3},  {"Desktop", 1}};
  for (const auto& c : cases) EXPECT_EQ(GetPathType(c.path), c.type) << c.path;
  // Where char is signed this byte is negative. It must be read as ordinary text and not as a type
  // byte, so the path comes back unchanged.
  const char high[] = {char(0xC4), 'x', 0};
  EXPECT_EQ(GetOSDirPath(high), high);
  EXPECT_EQ(GetPathType(high), 3);
}

TEST(PathText, FolderAndNameParts) {
  EXPECT_EQ(GetFilePath("/a/b.txt"), "/a");
  EXPECT_EQ(GetFilePath("a\\b.txt"), "a");
  EXPECT_EQ(GetFilePath("c:b"), "c:");
  EXPECT_EQ(GetFilePath("b"), "");
  // The name is cut at its first dot, not its last, so a.b.c gives a.
  EXPECT_EQ(GetPureFileName("x\\a.b.c", false), "a");
  EXPECT_EQ(GetPureFileName("x/a.b.c", true), "a.b.c");
  std::string folder, name;
  GetFilePathAndName("My Documents", folder, name, true);
  // A special folder's name has no separator but still counts as the folder, which leaves the name
  // empty.
  EXPECT_EQ(folder, "My Documents");
  EXPECT_EQ(name, "");
  GetFilePathAndName("/p/q/r.tar.gz", folder, name, false);
  EXPECT_EQ(folder, "/p/q");
  EXPECT_EQ(name, "r");
  const char* file = "d.x/a.tar.gz";
  const char* ext = GetFileNameExt(file);
  EXPECT_STREQ(ext, "gz");
  // Each step moves one dot to the left: gz, then tar.gz, then null. The dot in the folder d.x is
  // never taken for an extension.
  EXPECT_STREQ(GetNextFileNameExt(file, ext), "tar.gz");
  EXPECT_EQ(GetNextFileNameExt(file, GetNextFileNameExt(file, ext)), nullptr);
  EXPECT_EQ(GetFileNameExt("a."), nullptr);
}

TEST(PathText, SameFileName) {
  EXPECT_EQ(SameFileName("/A//b", "\\a\\B"), 1);
  // A doubled separator makes a relative path different, while in the rooted and drive paths here
  // it counts as one.
  EXPECT_EQ(SameFileName("a//b", "a/b"), 0);
  EXPECT_EQ(SameFileName("C:/A//b", "c:\\a\\B"), 1);
  EXPECT_EQ(SameFileName("a", nullptr), 0);
  EXPECT_EQ(SameFileName("ab", "a"), 0);
}

TEST(PathText, ContainmentAndNames) {
  EXPECT_EQ(ComparePathContainment("/a", "/A"), 0);
  EXPECT_EQ(ComparePathContainment("/a", "/a/b"), 1);
  // The answers are 0 for the same path, 1 when the second lies inside the first and -1 otherwise.
  // A shared beginning is not enough: /ab starts with /a but is not below it.
  EXPECT_EQ(ComparePathContainment("/a", "/ab"), -1);
  EXPECT_TRUE(FileInFolder("/x/y.txt", "/X"));
  EXPECT_EQ(MakeResFileName("/b", "s", "n"), "/b/s/n");
  EXPECT_EQ(MakeResFileName("/b", nullptr, "\\n"), "/b/n");
  // A name that starts with a dot goes directly under the base, and the subfolder s is left out.
  EXPECT_EQ(MakeResFileName("/b", "s", ".n"), "/b/.n");
  for (const char* reserved : {"Image", "_x", ".svn", "WORK"}) EXPECT_TRUE(IsSystemDirectory(reserved)) << reserved;
  EXPECT_FALSE(IsSystemDirectory("images"));
  EXPECT_TRUE(IsThumbnailSpecFile("IMG_YThumb.jpg"));
  EXPECT_FALSE(IsThumbnailSpecFile("img_ythumb.png"));
  // A writable array, because the separators are replaced in place.
  char path[] = "a\\b\\";
  SetPathSeparator(path);
  EXPECT_STREQ(path, "a/b/");
  EXPECT_STREQ(RemoveLastSeparatorChar(path, true), "a/b");
}

class FileSystemPath : public ::testing::Test {
 protected:
  TempFolder temp;
};

TEST_F(FileSystemPath, AttributesAndCaseInsensitiveLookup) {
  // The temporary stream closes at the end of the statement, so the file exists before the lookups
  // that spell its name in another case.
  std::ofstream(temp / "Data.TXT") << "x";
  EXPECT_EQ(GetFileAttr((temp / "missing").c_str()), kAttrMissing);
  EXPECT_EQ(GetFileAttr("x:"), kAttrMissing);  // no drive letters
  // Masked because other attribute bits may be set on the folder as well.
  EXPECT_EQ(GetFileAttr(temp.Path().c_str()) & kAttrFolder, kAttrFolder);
  EXPECT_TRUE(FilePathAvailable((temp / "data.txt").c_str(), false));
  EXPECT_EQ(ResolveFilePath((temp / "DATA.txt").c_str()), temp / "Data.TXT");
  const std::string windows = temp.Path() + "\\data.txt";
  EXPECT_TRUE(FilePathAvailable(windows.c_str(), false));
  EXPECT_FALSE(FilePathAvailable("c:\\autoexec.bat", false));
  EXPECT_TRUE(SetFileAttr((temp / "Data.TXT").c_str(), kAttrReadOnly));
  EXPECT_EQ(GetFileAttr((temp / "Data.TXT").c_str()) & kAttrReadOnly, kAttrReadOnly);
  EXPECT_TRUE(SetFileAttr((temp / "Data.TXT").c_str(), 0));
  EXPECT_FALSE(SetFileAttr((temp / "missing").c_str(), 0));
  const char desktop[] = {1, 'D', 'e', 's', 'k', 't', 'o', 'p', 0};
  EXPECT_EQ(GetFileAttr(desktop), kAttrFolder);
  EXPECT_TRUE(FilePathAvailable(desktop, false));
  EXPECT_EQ(GetFileAttr("|Category/x"), kAttrMissing | kAttrCollection | kAttrCategory);
}

// A special folder's name at the start, in either case or as a virtual path, makes a path
// absolute. A leading parent step stays relative, and empty text is not relative.
TEST(RelativeFilePath, OnlyPlainPathsFromSomeFolderAreRelative) {
  const char desktop[] = {1, 'D', 'e', 's', 'k', 't', 'o', 'p', 0};
  const struct {
    const char* path;
    bool relative;
  } cases[] = {{"docs", true},          {"media/one.png", true}, {"..\\up", true},     {"/tmp/x", false},
               {"\\server\\x", false}, {"c:\\autoexec.bat", false}, {"My Documents/x", false}, {"desktop", false},
               {desktop, false},         {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsRelativeFilePath(c.path), c.relative) << c.path;
}

class FixedFolders : public FolderSource {
 public:
  explicit FixedFolders(std::string documents) : documents_(std::move(documents)) {}
  // Only code 3 has a folder; an empty string tells the helpers that the folder is not known.
  std::string SpecialFolder(int code) override { return code == 3 ? documents_ : std::string(); }
  std::vector<std::string> MountPoints() override { return {"/", "/media/disc"}; }
  std::vector<std::string> OpticalMountPoints() override { return {"/media/disc"}; }

 private:
  std::string documents_;
};

TEST_F(FileSystemPath, SpecialFolderNamesMapToTheirFolders) {
  FixedFolders folders(temp.Path());
  // The source is a local object and is installed by pointer, so it must stay alive until it is
  // taken out below.
  SetFolderSource(&folders);
  std::ofstream(temp / "note.txt") << "x";
  EXPECT_TRUE(FilePathAvailable("My Documents\\note.txt", false));
  EXPECT_FALSE(FilePathAvailable("Desktop/note.txt", false));  // no desktop folder known
  Owned documents(GetSpecialFolder(3));
  EXPECT_STREQ(documents.text, temp.Path().c_str());
  // An unknown folder gives null, so there is nothing to free here.
  EXPECT_EQ(GetSpecialFolder(20), nullptr);
  Owned drive(GetFirstFixedDrive());
  EXPECT_STREQ(drive.text, "/");
  List<char*> discs;
  ListCDROM(discs);
  ASSERT_EQ(discs.Size(), 1u);
  EXPECT_STREQ(discs.First(), "/media/disc");
  discs.DeepClearance();
  EXPECT_TRUE(IsCDROMPath("/media/disc/track.wav"));
  // The text begins like the mount point, but the match must end at a separator.
  EXPECT_FALSE(IsCDROMPath("/media/discs/track.wav"));
  EXPECT_FALSE(IsCDROMPath(temp.Path().c_str()));
  // Must happen before the local source goes out of scope, or later path calls would go through a
  // dangling pointer.
  SetFolderSource(nullptr);
}

TEST(InternetPath, SchemeHostAndPathMakeAnInternetAddress) {
  struct Case {
    const char* path;
    bool internet;
  };
  const Case cases[] = {
      {"HTTP://example.org/a.yobj", true},
      {"ftp://host/dir/file", true},
      {"http://example.org", false},
      {"http:///a.yobj", false},
      {"http://", false},
      {"/home/user/a.yobj", false},
      {"www.example.org/a", false},
      {nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInternetPath(c.path), c.internet) << (c.path ? c.path : "null");
}

}  // namespace
