// The thumbnail index reader: the plain form that the cache writes is read
// directly and must give what the script loader gives for the same text;
// any other text is left to the loader. Relative grid names lie in the
// index's own folder.
#include "engine/files/thumb_index_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/thumb_spec.h"
#include "engine/script/objects/data_pool.h"
#include "engine/ui/controls/buttons/icon_image.h"
#include "tests/files/thumb_test_support.h"

namespace {

namespace fs = std::filesystem;
using thumb_testing::kCell;
using thumb_testing::ThumbTest;
using thumb_testing::WritePicture;

constexpr const char* kHead = "object:IconImage\n{\n\tpixmap=\"./img_ythumb.jpg\";\n";

// The records of an index as the cache writes them, one text.
std::string WrittenRecords(IconImage* index) {
  std::string text;
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  int lines = 0;
  for (TreeNode* node : ChildrenOf(index))
    if (auto* record = dynamic_cast<ThumbSpec*>(NamedObjectOf(node)))
      record->WriteToFileWhenEditing(nullptr, nullptr, nullptr, f, lines, 1, 133);
  std::fclose(f);
  text.assign(buffer, size);
  std::free(buffer);
  return text;
}

void Free(ThumbIndexRead& read) {
  if (!read.index) return;
  read.index->RemoveForDelete();
  TreeNode::Free(read.index);
  read.index = nullptr;
}

class ThumbIndexReaderTest : public ThumbTest {
 protected:
  void SetUp() override { ASSERT_TRUE(WritePicture(folder / "img_ythumb.jpg", 10 * kCell, kCell, RGBA{1, 2, 3, 255})); }
  std::string Write(const std::string& text) {
    const std::string path = folder / "img_ythumb.yspc";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
  // Reads the text both ways: whether the plain reader took it, and when it
  // did, that it made what the loader made.
  bool ReadsAlike(const std::string& text) {
    const std::string path = Write(text);
    ThumbIndexRead plain = ReadPlainThumbIndex(text, folder.Path(), Owner());
    ThumbIndexRead loaded = LoadThumbIndexByScript(path, folder.Path(), Owner());
    const bool took = plain.index != nullptr;
    if (took) {
      EXPECT_TRUE(loaded.index) << text;
      if (loaded.index) {
        EXPECT_EQ(WrittenRecords(plain.index), WrittenRecords(loaded.index)) << text;
        EXPECT_EQ(plain.grid, loaded.grid) << text;
        EXPECT_EQ(ChildrenOf(plain.index).size(), ChildrenOf(loaded.index).size()) << text;
      }
    }
    Free(plain);
    Free(loaded);
    return took;
  }
};

TEST_F(ThumbIndexReaderTest, ThePlainFormReadsAsTheLoaderReadsIt) {
  const struct {
    const char* body;  // between the head and the closing brace
    bool plain;
  } cases[] = {
      {"", true},
      {"\tobject :ThumbSpec\n\t{\n\t\trect=(0, 0, 80, 40);\n\t\tfilename=\"a.jpg\";\n\t};\n", true},
      {"\tobject :ThumbSpec\n\t{\n\t\trect=(-1, -1, -1, -1);\n\t\tfilename=\"b c.png\";\n\t\tdate=16/12/2026;\n"
       "\t\ttime=13:5:7:250;\n\t\tdepth=8;\n\t\tdpi=300;\n\t\tttype=\"Image\";\n\t};\n",
       true},
      {"object:ThumbSpec{filename=\"\xC3\xA9t\xC3\xA9.jpg\";time=0:0;date=2026/1/31;}; object : ThumbSpec { };", true},
      {"object:ThumbSpec{date=0/0/9999;};", true},  // read year-first: the loader's way
      {"object:ThumbSpec{rect=(0,0,80,40);rect=(80,0,8,4);};", true},
      // Outside the plain form: the loader reads them.
      {"object:ThumbSpec{filename=\"a\\\"b.jpg\";};", false},  // an escape
      {"object:ThumbSpec{date=09/1/2026;};", false},           // a leading zero
      {"object:ThumbSpec{time=12;};", false},                  // milliseconds alone
      {"object:ThumbSpec{date=undefined;};", false},
      {"object:ThumbSpec{depth=2+2;};", false},  // an expression
      {"object named:ThumbSpec{};", false},
      {"object:ThumbSpec{size=(80p, 60p);size=(120 pixel,90 pixel);};", true},
      {"// a note\nobject:ThumbSpec{};", false},
      {"object:ThumbSpec{filename=\"\";};", false},
      {"object:ThumbSpec{object description:MapDictionary{};};", false},
      {"object:BitmapSpec{};", false},
      {"object:ThumbSpec{rect=(0x10,0,1,1);};", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadsAlike(std::string(kHead) + c.body + "}"), c.plain) << c.body;
}

TEST_F(ThumbIndexReaderTest, TheCachesOwnIndexIsReadPlainly) {
  for (const char* name : {"a.jpg", "b.png"}) ASSERT_TRUE(WritePicture(folder / name, 120, 90, RGBA{9, 9, 9, 255}));
  fs::remove(folder / "img_ythumb.jpg");
  {
    auto cache = Load();
    while (cache->AssignNextThumbCell(nullptr)) {
    }
    cache->SaveThumbInfo(true);
  }
  std::ifstream in(folder / "img_ythumb.yspc");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(ReadsAlike(text)) << text;
}

// Broken texts are never taken: every cut of a plain index, and the index
// with one byte changed.
TEST_F(ThumbIndexReaderTest, BrokenTextIsNeverTakenPlainly) {
  const std::string whole = std::string(kHead) +
                            "\tobject :ThumbSpec\n\t{\n\t\trect=(0, 0, 80, 40);\n\t\tfilename=\"a.jpg\";\n"
                            "\t\tdate=16/12/2026;\n\t\ttime=13:5;\n\t};\n}";
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    ThumbIndexRead read = ReadPlainThumbIndex(whole.substr(0, cut), folder.Path(), Owner());
    EXPECT_FALSE(read.index) << cut;
    Free(read);
  }
  for (char odd : {'\0', '\x1A', '\xFF', '\r', '/', '"', '\\', '#'}) {
    for (size_t at = 0; at < whole.size(); ++at) {
      std::string changed = whole;
      changed[at] = odd;
      ReadsAlike(changed);
    }
  }
}

// An index the loader reads names its grid in its own folder, whatever the
// working folder, and nothing about the grid is logged.
TEST_F(ThumbIndexReaderTest, TheLoadersGridNameLiesInTheIndexFolder) {
  const std::string path = Write(std::string(kHead) +
                                 "\tobject :ThumbSpec\n\t{\n\t\tfilename=\"a.jpg\";\n"
                                 "\t\tobject description:MapDictionary{};\n\t};\n}");
  testing::internal::CaptureStderr();
  ThumbIndexRead read = LoadThumbIndex(path, folder.Path(), Owner());
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(read.index && read.index->pixmap && read.index->pixmap->Name());
  EXPECT_TRUE(fs::equivalent(read.index->pixmap->Name(), folder / "img_ythumb.jpg")) << read.index->pixmap->Name();
  EXPECT_EQ(read.index->pixmap->data, nullptr);  // named, not read
  EXPECT_EQ(read.grid, folder / "img_ythumb.jpg");
  EXPECT_EQ(logged.find("could not be read"), std::string::npos) << logged;
  Free(read);
}

}  // namespace
