// Reading a folder for the enumerators: filters by media word, extension
// list and pattern; folders and files each sorted by name without regard to
// case; names beginning with '.' hidden; a large folder read with exactly
// one stat per entry.
#include "engine/files/folder_listing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

void TouchListed(const std::string& path) { std::ofstream(path).put('x'); }

// The names mix upper and lower case, in the stems as well as the extensions, so a sort or match
// that minds case would fail.
class FolderListingTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.PNG", "a.jpg", "C.txt", "notes.TXT", ".hidden.jpg", "f1.yobj", "f10.yobj"})
      TouchListed(folder_ / name);
    for (const char* name : {"Zeta", "alpha", ".git"}) std::filesystem::create_directory(folder_ / name);
  }
  TempFolder folder_;
};

TEST_F(FolderListingTest, FiltersSortsAndHides) {
  struct Case {
    const char* filter;
    std::vector<std::string> files;
  } const cases[] = {
      {"", {"a.jpg", "b.PNG", "C.txt", "f1.yobj", "f10.yobj", "notes.TXT"}},
      {"*.*", {"a.jpg", "b.PNG", "C.txt", "f1.yobj", "f10.yobj", "notes.TXT"}},
      {"images", {"a.jpg", "b.PNG"}},
      {".txt", {"C.txt", "notes.TXT"}},
      {"jpg,txt", {"a.jpg", "C.txt", "notes.TXT"}},
      {"f?.yobj", {"f1.yobj"}},
      {"yimages", {"a.jpg", "b.PNG", "f1.yobj", "f10.yobj"}},
      {".wav", {}},
  };
  // In "f?.yobj" the "?" stands for exactly one character, so f1 passes and f10 does not. The
  // ".wav" case still yields a listing, with no files in it.
  for (const Case& c : cases) {
    const std::optional<FolderListing> listing = ListFolder(folder_.Path(), FolderFilter(c.filter));
    ASSERT_TRUE(listing) << c.filter;
    EXPECT_EQ(listing->files, c.files) << "filter \"" << c.filter << "\"";
    // The filter applies to files only: both folders are listed in every case.
    EXPECT_EQ(listing->folders, (std::vector<std::string>{"alpha", "Zeta"})) << "filter \"" << c.filter << "\"";
  }
}

TEST_F(FolderListingTest, AMissingFolderListsNothing) {
  EXPECT_FALSE(ListFolder(folder_ / "gone", FolderFilter("")));
  // A path that names a file gives no listing either, which differs from a listing that is empty.
  EXPECT_FALSE(ListFolder(folder_ / "a.jpg", FolderFilter("")));
}

TEST(FolderListingLarge, FiveThousandFilesTakeOneStatEach) {
  TempFolder folder;
  constexpr int kFiles = 5000;
  for (int i = kFiles; i > 0; --i) std::ofstream(folder / ("p" + std::to_string(i) + ".jpg"));
  // The counter keeps running across listings, so only the difference counts.
  const size_t before = FolderListingStatCount();
  const std::optional<FolderListing> listing = ListFolder(folder.Path(), FolderFilter("images"));
  ASSERT_TRUE(listing);
  EXPECT_EQ(FolderListingStatCount() - before, size_t(kFiles));
  ASSERT_EQ(listing->files.size(), size_t(kFiles));
  EXPECT_EQ(listing->files.front(), "p1.jpg");
  // Names compare as text, not as numbers: "p999.jpg" comes after "p5000.jpg" because 9 is greater
  // than 5.
  EXPECT_EQ(listing->files.back(), "p999.jpg");
}

}  // namespace
