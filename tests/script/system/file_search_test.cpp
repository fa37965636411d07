/*
 * Checks which file SearchFile opens for a name, given the places to look in and the optional
 * folders of a request. Write creates files below a temporary folder, each holding its own
 * relative path. Search runs one request and compares the content read with the path reported, so
 * every successful search also proves that the two belong together. The tests differ in the files
 * they lay out and in the places they set.
 */
#include "engine/script/system/file_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// An application folder ("app") and a system folder ("sys").
class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    places.indexFolder = folder / "app";
    places.systemFolder = folder / "sys";
  }
  void Write(const std::string& relative) {
    const std::string path = folder / relative;
    // An output stream creates no folders, so the parents must exist before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << relative;
  }
  // The path opened, relative to the temporary folder; "" when none; the
  // file holds its own relative path.
  std::string Search(const char* name, const char* subFolder = nullptr, const char* firstFolder = nullptr,
                     const char* baseFolder = nullptr) {
    FileSearchRequest request;
    request.name = name;
    request.subFolder = subFolder;
    request.firstFolder = firstFolder;
    request.baseFolder = baseFolder;
    std::string found;
    // The caller owns the returned file and closes it; when there is none, the reported path has
    // to be empty.
    FILE* file = SearchFile(request, places, found);
    if (!file) {
      EXPECT_TRUE(found.empty());
      return {};
    }
    char text[256] = {};
    // At most 255 bytes are read, so the relative paths used in the tests must stay shorter than
    // that for the comparison to hold.
    const size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The extra 1 skips the slash after the temporary folder: with a folder /t, the path /t/app/x
    // gives app/x.
    const std::string relative = found.substr(folder.Path().size() + 1);
    EXPECT_EQ(std::string(text, read), relative) << "the file opened is the one named";
    return relative;
  }

  TempFolder folder;
  FileSearchPlaces places;
};

// Letter case does not matter, cur and ani share one packed form, and yobj with yexe and ycls with
// ybin each lead to the other.
TEST(PackedExtensions, EveryExtensionHasItsOwnPackedForm) {
  const struct {
    const char* extension;
    const char* packed;
  } cases[] = {{"bmp", "yd01"},  {"BMP", "yd01"},  {"jpg", "yd03"},  {"jpeg", "yd04"}, {"psd", "yd0a"},
               {"cur", "yd32"},  {"ani", "yd32"},  {"yobj", "yexe"}, {"yexe", "yobj"}, {"ycls", "ybin"},
               {"ybin", "ycls"}, {"txt", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    const char* packed = GetRelativeExt(c.extension);
    // EXPECT_STREQ takes two null pointers as equal, which covers the rows that have no packed
    // form.
    EXPECT_STREQ(packed, c.packed) << c.extension;
  }
  EXPECT_EQ(GetRelativeExt(nullptr), nullptr);
}

TEST_F(FileSearchTest, AMissingFileIsFoundUnderItsPackedName) {
  Write("app/pic.yd01");
  // Lies beside x.yd04 to show that a jpeg name leads to its own packed form and not to that of
  // jpg.
  Write("app/x.yd03");
  Write("app/x.yd04");
  Write("app/a.yd02");
  // Must not be the one found: for a.b.png the packed extension goes after "a", giving a.yd02.
  Write("app/a.b.yd02");
  Write("sys/logo.yexe");
  Write("app/image/shot.yobj");
  EXPECT_EQ(Search("pic.bmp"), "app/pic.yd01");
  EXPECT_EQ(Search("x.jpeg"), "app/x.yd04");
  EXPECT_EQ(Search("a.b.png"), "app/a.yd02") << "the name is cut at its first dot";
  EXPECT_EQ(Search("logo.yobj"), "sys/logo.yexe");
  EXPECT_EQ(Search("shot.yexe", "image"), "app/image/shot.yobj");
  // pic.yd01 exists, but it is the packed form of bmp and does not answer for gif.
  EXPECT_EQ(Search("pic.gif"), "");
  // Without an extension there is no packed form to try.
  EXPECT_EQ(Search("pic"), "");
}

TEST_F(FileSearchTest, PlacesAreTriedInOrderWithTheSubFolderFirst) {
  Write("first/sub/a.txt");
  Write("first/a.txt");
  Write("base/b.txt");
  Write("app/b.txt");
  Write("app/c.txt");
  Write("sys/c.txt");
  Write("sys/sub/d.txt");
  Write("app/sub");  // a file where a folder is looked for is passed over
  EXPECT_EQ(Search("a.txt", "sub", (folder / "first").c_str()), "first/sub/a.txt");
  EXPECT_EQ(Search("a.txt", nullptr, (folder / "first").c_str()), "first/a.txt");
  // base has no sub folder, so the search goes on to base itself, and it does so before it looks
  // in app.
  EXPECT_EQ(Search("b.txt", "sub", nullptr, (folder / "base").c_str()), "base/b.txt");
  EXPECT_EQ(Search("c.txt", "sub"), "app/c.txt");
  // app/sub is a plain file, so the search moves on to the system folder and its sub folder.
  EXPECT_EQ(Search("d.txt", "sub"), "sys/sub/d.txt");
  EXPECT_EQ(Search("sub"), "app/sub");
  Write("app/folder/inner.txt");
  EXPECT_EQ(Search("folder"), "") << "a folder is not opened";
}

TEST_F(FileSearchTest, LanguageFilesAreLookedForInTheLanguageFoldersFirst) {
  places.languageFolders = {"Korean", "English"};
  Write("app/lang/English/help.yht");
  // The "@" is not part of the file name; it sends the search to lang/ and each language in turn
  // below the places. No Korean file exists yet, so the English one is found.
  EXPECT_EQ(Search("@help.yht"), "app/lang/English/help.yht");
  Write("sys/lang/Korean/help.yht");
  // The language is the outer order and the place the inner one: Korean in sys wins over English
  // in app.
  EXPECT_EQ(Search("@help.yht"), "sys/lang/Korean/help.yht") << "every place of the native language goes first";
  Write("app/lang/Korean/help/help.yht");
  EXPECT_EQ(Search("@help.yht", "help"), "app/lang/Korean/help/help.yht");
  Write("app/plain.yht");
  EXPECT_EQ(Search("@plain.yht"), "app/plain.yht") << "then the ordinary places";
  places.styleFolders = {"Default"};
  Write("sys/icon/Default/open.bmp");
  // "#" does the same with icon/ and the style folders.
  EXPECT_EQ(Search("#open.bmp"), "sys/icon/Default/open.bmp");
}

TEST_F(FileSearchTest, DirectNamesAreOpenedAsTheyAre) {
  Write("elsewhere/file.txt");
  Write("base/rel.txt");
  Write("sys/tool.txt");
  Write("sys/util/tool2.txt");
  Write("app/tool3.txt");
  EXPECT_EQ(Search((folder / "elsewhere/file.txt").c_str()), "elsewhere/file.txt");
  EXPECT_EQ(Search((folder / "elsewhere/none.txt").c_str()), "");
  // A name starting with "./" is taken from the base folder.
  EXPECT_EQ(Search("./rel.txt", nullptr, nullptr, (folder / "base").c_str()), "base/rel.txt");
  EXPECT_EQ(Search("%tool.txt"), "sys/tool.txt");
  EXPECT_EQ(Search("%tool2.txt", "util"), "sys/util/tool2.txt");
  EXPECT_EQ(Search("%tool3.txt"), "") << "a '%' name lies in the system folder only";
  places.systemFolder.clear();
  // An empty system folder gives no match for a "%" name.
  EXPECT_EQ(Search("%tool3.txt"), "");
}

TEST_F(FileSearchTest, InternetAddressesAreNotFound) {
  places.internetAddress = "http://host";
  // Address and path together make up the start of the name searched below. app/x.bmp exists, yet
  // the address is not mapped onto the index folder.
  places.internetPath = "/app";
  Write("app/x.bmp");
  EXPECT_EQ(Search("http://host/app/x.bmp"), "");
  EXPECT_EQ(Search(nullptr), "");
  EXPECT_EQ(Search(""), "");
}

}  // namespace
