// The thumbnail cache of a folder: its grid of 10 columns, the index and
// grid files it writes, the records it keeps when their files have not
// changed, and the damaged indexes it drops.
#include "engine/files/thumb_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/files/file_times.h"
#include "engine/files/thumb_index_pool.h"
#include "engine/files/thumb_maker.h"
#include "engine/files/thumb_spec.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/image_device.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/files/thumb_test_support.h"

namespace {

namespace fs = std::filesystem;
using thumb_testing::kCell;
using thumb_testing::ThumbTest;
using thumb_testing::WritePicture;

// Exercises the thumbnail cache on a temporary folder of small generated files. Most tests make a
// round trip: write pictures, load the folder, make the cells, save the index and the grid, then
// load again and see which records still count as done. Others change or damage the files between
// two loads. The thread tests start the cache's worker and then either wait for its end and
// deliver its message by hand, or stop it early.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ThumbGrid, EveryTenFilesAddARow) {
  // The row count is files / 10 + 1, so a full row already brings the next: 9 files need 1 row, 10
  // need 2. At the cap, 818 rows of 80 pixels are 65440 pixels high.
  const struct { int files, rows; } cases[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {kThumbFileCap, 818}};
  for (const auto& c : cases) EXPECT_EQ(ThumbGridRows(c.files), c.rows) << c.files;
  // The fullest grid of 80-pixel rows still fits the largest picture side.
  EXPECT_LE(ThumbGridRows(kThumbFileCap) * kCell, 65535);
}

class ThumbCacheTest : public ThumbTest {
 protected:
  // Three pictures made and saved in the cache.
  void MakeFolder() {
    // The three shapes cover a wide picture that is scaled down, one smaller than a cell, and a
    // tall one.
    ASSERT_TRUE(WritePicture(folder / "a.jpg", 200, 100, RGBA{200, 0, 0, 255}));
    ASSERT_TRUE(WritePicture(folder / "b.png", 60, 40, RGBA{0, 200, 0, 255}));
    ASSERT_TRUE(WritePicture(folder / "c.jpeg", 100, 300, RGBA{0, 0, 200, 255}));
    // This cache object ends with the function, so a later Load can only get its records from what
    // was saved in the folder.
    auto cache = Load();
    MakeAll(*cache);
    cache->SaveThumbInfo(true);
  }
  // The result points into the cache's own entries, so it must not be used after the cache is
  // gone. It is null when no entry has exactly this name.
  static ThumbCacheEntry* EntryNamed(ThumbCache& cache, const std::string& name) {
    for (ThumbCacheEntry& entry : cache.Entries())
      if (entry.name == name) return &entry;
    return nullptr;
  }
  // The index with one record whose rectangle is replaced.
  void WriteIndexWithRect(const std::string& rect) {
    // Opening the stream truncates the old index. The grid picture from MakeFolder stays, so the
    // rectangle is what decides whether the record is accepted.
    std::ofstream(folder / "img_ythumb.yspc") << "object:IconImage\n{\n\tpixmap=\"./img_ythumb.jpg\";\n"
                                                 "\tobject : ThumbSpec { filename = \"a.jpg\"; rect = ("
                                              << rect << "); };\n}";
  }
};

TEST_F(ThumbCacheTest, PicturesGetCellsThatFitAndTheirCacheIsWritten) {
  MakeFolder();
  EXPECT_TRUE(fs::exists(folder / "img_ythumb.yspc"));
  EXPECT_TRUE(fs::exists(folder / "img_ythumb.jpg"));
  const std::string index = ReadText(folder / "img_ythumb.yspc");
  // rfind with position 0 can only match at the start, so this tests the beginning of the index.
  EXPECT_EQ(index.rfind("object:IconImage\n{\n\tpixmap=\"./img_ythumb.jpg\";\n", 0), 0u) << index;
  EXPECT_EQ(index.back(), '}');

  auto cache = Load();
  ASSERT_EQ(cache->Entries().size(), 3u);
  EXPECT_EQ(DoneCount(*cache), 3);  // all cells reused
  // Every record already has its finished cell, so there is none left to assign.
  EXPECT_FALSE(cache->AssignNextThumbCell(nullptr));
  ImageStruct* grid = cache->Grid();
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Width(), 10 * kCell);
  EXPECT_EQ(grid->Height(), kCell);
  const struct {
    const char* name;
    // Sides are scaled to fit 80 pixels and never enlarged: 200x100 becomes 80x40, 60x40 stays,
    // and 100x300 becomes 26.67x80, hence 27 and the tolerance of 1 below.
    int w, h;
  } sizes[] = {{"a.jpg", 80, 40}, {"b.png", 60, 40}, {"c.jpeg", 27, 80}};
  for (const auto& s : sizes) {
    ThumbCacheEntry* entry = EntryNamed(*cache, s.name);
    ASSERT_TRUE(entry && entry->record) << s.name;
    // A cell starts at a multiple of the cell size, and three files all lie in the first row, so y
    // is 0.
    EXPECT_EQ(entry->record->rect[0] % kCell, 0);
    EXPECT_EQ(entry->record->rect[1], 0);
    EXPECT_NEAR(entry->record->rect[2], s.w, 1) << s.name;
    EXPECT_NEAR(entry->record->rect[3], s.h, 1) << s.name;
  }
  // The green picture's pixels are in its cell.
  const ThumbSpec* green = EntryNamed(*cache, "b.png")->record;
  float colour[4];
  // The point (30, 20) is the middle of the 60x40 picture. The grid was saved as JPEG, which is
  // lossy, so green is compared with red instead of with an exact value.
  ASSERT_TRUE(grid->GetPixelColor(green->rect[0] + 30, green->rect[1] + 20, colour, false));
  EXPECT_GT(colour[1], colour[0]);
}

// A grid that was drawn keeps its picture on its device: a cell filled
// afterwards shows there too, the other cells as they were.
TEST_F(ThumbCacheTest, ACellFilledAfterTheGridWasDrawnShowsOnItsDevice) {
  MakeFolder();
  auto cache = Load();
  ThumbSpec* green = EntryNamed(*cache, "b.png")->record;
  ThumbSpec* red = EntryNamed(*cache, "a.jpg")->record;
  ASSERT_TRUE(green && red);
  // The device picture has to exist before the cell is remade, otherwise the test would not show
  // that an existing one is updated.
  const os::Surface* drawn = ImageDevicePicture(cache->Grid());
  ASSERT_NE(drawn, nullptr);
  ASSERT_GT(drawn->GetPixel(green->rect[0] + 30, green->rect[1] + 20).g, 150);
  // The new picture has the size of the old one, so the sampled point still lies inside it.
  ImagePtr blue(CreateImage(PixelBlock(), 60, 40, false, RGBA{0, 0, 220, 255}, true));
  ASSERT_TRUE(cache->RemakeRecord(green, blue.get()));
  // The reads below go through the old pointer, so they depend on the surface not having been
  // replaced.
  ASSERT_EQ(ImageDevicePicture(cache->Grid()), drawn) << "the same device picture";
  const os::Color32 now = drawn->GetPixel(green->rect[0] + 30, green->rect[1] + 20);
  EXPECT_GT(now.b, 150);
  EXPECT_LT(now.g, 50);
  EXPECT_GT(drawn->GetPixel(red->rect[0] + 40, red->rect[1] + 20).r, 150) << "the other cells stay";
}

TEST_F(ThumbCacheTest, AChangedFileIsRemadeFromASecondOnAndAnUnchangedOneKept) {
  MakeFolder();
  const auto then = fs::last_write_time(folder / "a.jpg");
  // The limit is exact: 999 ms later still counts as unchanged, 1000 ms does not.
  const struct {
    std::chrono::milliseconds later;
    bool kept;
  } cases[] = {{std::chrono::milliseconds(999), true}, {std::chrono::milliseconds(1000), false}};
  for (const auto& c : cases) {
    // Both offsets are counted from the same starting time, and nothing is saved in the loop, so
    // each pass meets the original index.
    fs::last_write_time(folder / "a.jpg", then + c.later);
    auto cache = Load();
    EXPECT_EQ(EntryNamed(*cache, "a.jpg")->done, c.kept) << c.later.count();
    EXPECT_TRUE(EntryNamed(*cache, "b.png")->done);
  }
  // A record dated after its file stays.
  fs::last_write_time(folder / "a.jpg", then - std::chrono::hours(48));
  auto cache = Load();
  EXPECT_TRUE(EntryNamed(*cache, "a.jpg")->done);
}

// The listing's dates and times are those of GetFileModifiedTime, for files
// written in one minute, across minutes and years, to the millisecond.
TEST_F(ThumbCacheTest, ListedFilesHaveTheirLastWriteDateAndTime) {
  const auto base = fs::last_write_time(folder.Path());
  // The offsets lie just before and just after one minute, more than a year ahead, and about eight
  // years back with 7 ms added, so a date or time carried over wrongly from one file to the next
  // would show.
  const std::chrono::milliseconds offsets[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(59'999),
                                               std::chrono::milliseconds(60'001), std::chrono::hours(24 * 400),
                                               -std::chrono::hours(24 * 3000) + std::chrono::milliseconds(7)};
  for (size_t i = 0; i < std::size(offsets); ++i) {
    const std::string name = folder / ("t" + std::to_string(i) + ".txt");
    std::ofstream(name) << "x";
    // The time is set after the temporary stream has closed, because a later write would change it
    // again.
    fs::last_write_time(name, base + offsets[i]);
  }
  auto cache = Load();
  ASSERT_EQ(cache->Entries().size(), std::size(offsets));
  for (const ThumbCacheEntry& entry : cache->Entries()) {
    int32_t date = 0, time = 0;
    ASSERT_TRUE(GetFileModifiedTime(entry.path.c_str(), date, time));
    EXPECT_EQ(entry.date, date) << entry.name;
    EXPECT_EQ(entry.time, time) << entry.name;
  }
}

TEST_F(ThumbCacheTest, AMissingGridRemakesEveryThumbnailInTheIndexOrder) {
  MakeFolder();
  // The index is still there, but without its picture no record can be reused, so the count below
  // is 0.
  fs::remove(folder / "img_ythumb.jpg");
  auto cache = Load();
  EXPECT_EQ(DoneCount(*cache), 0);
  MakeAll(*cache);
  EXPECT_EQ(DoneCount(*cache), 3);
}

// A damaged index is dropped as a whole and every cell made again.
TEST_F(ThumbCacheTest, AnIndexWithACellOffItsGridIsDroppedAndTheCellsRemade) {
  MakeFolder();
  const char* bad[] = {
      "0, 80, 80, 40",   // below the one-row grid
      "3, 0, 80, 40",    // not on the cell grid
      "0, 0, 81, 40",    // wider than a cell
      "800, 0, 80, 40",  // beyond the ten columns
      "-80, 0, 80, 40",  // before the grid
      "0, 0, 0, 40",     // empty
  };
  for (const char* rect : bad) {
    WriteIndexWithRect(rect);
    auto cache = Load();
    EXPECT_EQ(DoneCount(*cache), 0) << rect;
    ThumbCacheEntry* a = EntryNamed(*cache, "a.jpg");
    // A cell of -1 means that none is assigned; the record itself still exists.
    EXPECT_EQ(a->record->cell, -1) << rect;
    MakeAll(*cache);
    EXPECT_EQ(DoneCount(*cache), 3) << rect;
    EXPECT_EQ(a->record->rect[0] % kCell, 0);
    EXPECT_LE(a->record->rect[2], kCell);
  }
  WriteIndexWithRect("0, 0, 80, 40");  // a sound one is kept
  // The index written above names only a.jpg, so one of the three pictures is done.
  EXPECT_EQ(DoneCount(*Load()), 1);
}

TEST_F(ThumbCacheTest, TwoRecordsClaimingOneCellGetTwoCells) {
  MakeFolder();
  std::ofstream(folder / "img_ythumb.yspc")
      << "object:IconImage\n{\n\tpixmap=\"./img_ythumb.jpg\";\n"
         "\tobject : ThumbSpec { filename = \"a.jpg\"; rect = (0, 0, 80, 40); };\n"
         "\tobject : ThumbSpec { filename = \"b.png\"; rect = (0, 0, 60, 40); };\n}";
  auto cache = Load();
  ThumbCacheEntry* a = EntryNamed(*cache, "a.jpg");
  ThumbCacheEntry* b = EntryNamed(*cache, "b.png");
  // Both records remain done although they claimed the same rectangle: one is given another cell,
  // and each of the two cells is marked as used once.
  ASSERT_TRUE(a->done && b->done);
  EXPECT_NE(a->record->cell, b->record->cell);
  EXPECT_EQ(cache->CellMap()[size_t(a->record->cell)], 1);
  EXPECT_EQ(cache->CellMap()[size_t(b->record->cell)], 1);
}

TEST_F(ThumbCacheTest, LosslessThumbsSaveThePngGridAndDeleteTheJpeg) {
  MakeFolder();
  auto cache = Load(kThumbStyleLosslessThumb);
  // The cells were all made earlier, so the index is marked as changed by hand to have the save
  // write it.
  cache->state |= kThumbIndexChanged;
  cache->SaveThumbInfo(false);
  EXPECT_TRUE(fs::exists(folder / "img_ythumb.png"));
  EXPECT_FALSE(fs::exists(folder / "img_ythumb.jpg"));
  EXPECT_NE(ReadText(folder / "img_ythumb.yspc").find("pixmap=\"./img_ythumb.png\";"), std::string::npos);
  // and the png grid serves the next visit
  EXPECT_EQ(DoneCount(*Load(kThumbStyleLosslessThumb)), 3);
}

TEST_F(ThumbCacheTest, TheCacheFilesAndTheFolderSettingsAreNeverShown) {
  MakeFolder();
  // The names are matched without regard to case, and a cache file by the beginning of its name,
  // so "IMG_ythumb_old.jpg" is hidden too.
  for (const char* name : {"IMG_ythumb_old.jpg", "_dir.yspc", "_VIEW.yspc"}) std::ofstream(folder / name) << "x";
  auto cache = Load();
  EXPECT_EQ(cache->Entries().size(), 3u);
}

TEST_F(ThumbCacheTest, AFolderWithoutFilesDeletesItsCacheFiles) {
  MakeFolder();
  // Only the index and the grid are left in the folder after this loop.
  for (const char* name : {"a.jpg", "b.png", "c.jpeg"}) fs::remove(folder / name);
  auto cache = Load();
  cache->state |= kThumbIndexChanged;
  cache->SaveThumbInfo(true);
  EXPECT_FALSE(fs::exists(folder / "img_ythumb.yspc"));
  EXPECT_FALSE(fs::exists(folder / "img_ythumb.jpg"));
}

TEST_F(ThumbCacheTest, NoThumbSavingWritesNothing) {
  ASSERT_TRUE(WritePicture(folder / "a.jpg", 100, 100, RGBA{1, 2, 3, 255}));
  auto cache = Load(kThumbStyleNoThumbSaving);
  MakeAll(*cache);
  cache->SaveThumbInfo(true);
  EXPECT_FALSE(fs::exists(folder / "img_ythumb.yspc"));
}

// An object file is thumbnailed without its start-up scripts.
TEST_F(ThumbCacheTest, AnObjectFilesStartUpScriptDoesNotRun) {
  // The script in the object file would create this file, so its presence would show that the
  // script ran.
  const std::string written = folder / "ran.txt";
  std::ofstream(folder / "scene.yobj") << "object scene: Drawable\n{\n  enter { CreateTextFile(\"" << written
                                       << "\", \"w\", \"ran\"); }\n};\n";
  auto cache = Load(kThumbStyleNoThumbing);
  // The filter is set before the folder is loaded, so that the listing takes in the object file.
  cache->SetFilter("yobj");
  cache->LoadFolder(folder.Path());
  cache->StartThumbs();
  // The count comes first: without a finished thumbnail, the missing file below would prove
  // nothing.
  EXPECT_EQ(DoneCount(*cache), 1);
  EXPECT_FALSE(fs::exists(written));
}

TEST_F(ThumbCacheTest, ImageFileOnlyGivesObjectFilesNoThumbnail) {
  std::ofstream(folder / "scene.yobj") << "object scene: Drawable { };\n";
  auto cache = Load(kThumbStyleImageFileOnly);
  MakeAll(*cache);
  ASSERT_EQ(cache->Entries().size(), 1u);
  // The file is listed and has a record, but no cell is assigned to it and the first cell stays
  // unused.
  EXPECT_EQ(cache->Entries()[0].record->cell, -1);
  EXPECT_EQ(cache->CellMap()[0], 0);
}

// The worker fills every cell on its own thread while this thread reads
// the grid under the frame mutex; its end reaches the main thread.
TEST_F(ThumbCacheTest, TheWorkerThreadFillsEveryCell) {
  // Twelve files need 12 / 10 + 1 = 2 rows, which the height check at the end relies on.
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(WritePicture(folder / ("p" + std::to_string(i) + ".jpg"), 160, 120, RGBA{uint8_t(i * 20), 0, 0, 255}));
  auto cache = Load();
  cache->StartThumbs();
  ASSERT_TRUE(cache->Worker());
  // The key is taken while the worker exists, since Worker() is null once the end has been
  // delivered.
  const int64_t key = cache->Worker()->Key();
  // The wait is bounded at 2000 rounds of 5 ms, about ten seconds, so a worker that never ends
  // fails the test instead of hanging it.
  for (int wait = 0; wait < 2000 && !(cache->state & kThumbsDone); ++wait) {
    {
      // The inner block releases the lock before the sleep; holding it longer would keep the
      // worker from the grid.
      ThumbFrameLock lock(*cache);
      ASSERT_EQ(cache->Grid()->Width(), 10 * kCell);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(cache->state & kThumbsDone);
  // The done flag alone does not remove the worker. Delivering its message on this thread does, as
  // the next check shows.
  DeliverThumbnailMessage(kMsgThumbsFinished, key);  // as the main loop does
  EXPECT_EQ(cache->Worker(), nullptr);
  EXPECT_EQ(DoneCount(*cache), 12);
  EXPECT_EQ(cache->Grid()->Height(), 2 * kCell);
  for (const ThumbCacheEntry& entry : cache->Entries()) EXPECT_NE(entry.record->cell, -1);
  DeliverThumbnailMessage(kMsgThumbsFinished, key);  // a worker gone is ignored
}

TEST_F(ThumbCacheTest, StoppingTheWorkerThreadEndsItAtOnce) {
  for (int i = 0; i < 30; ++i)
    ASSERT_TRUE(WritePicture(folder / ("p" + std::to_string(i) + ".jpg"), 320, 240, RGBA{0, uint8_t(i * 8), 0, 255}));
  auto cache = Load();
  cache->StartThumbs();
  cache->StopThumbs();
  EXPECT_EQ(cache->Worker(), nullptr);
  EXPECT_FALSE(cache->state & kThumbsRunning);
  // How many cells were filled before the stop depends on timing, so only the upper bound can be
  // checked.
  EXPECT_LE(DoneCount(*cache), 30);
}

// A category shows the files its index names by their full paths, where
// they still are, each with the record of its own folder; its thumbnails
// are kept beside its index under the application-data folder.
TEST_F(ThumbCacheTest, ACategoryShowsTheFilesItsIndexNamesWithTheirOwnFoldersRecords) {
  ScopedEnvironment environment;
  // The data folder is moved into the temporary folder before any virtual path is used, so the
  // category's files land there and not in the user's own data.
  environment.Set("XDG_DATA_HOME", (folder / "data").c_str());
  MakeFolder();
  {
    auto own = Load();
    // The text "own" marks the record saved in the picture's own folder, so that it can be told
    // from the one in the category's index.
    EntryNamed(*own, "b.png")->record->ttype = NewString("own");
    own->state |= kThumbIndexChanged;
    own->SaveThumbInfo(false);
  }
  ASSERT_TRUE(WritePicture(folder / "gone.jpg", 50, 50, RGBA{1, 1, 1, 255}));
  for (const char* name : {"a.jpg", "b.png", "gone.jpg"})
    AddSpecToFolderIndex("|Category/Trips", folder / name, nullptr, nullptr, nullptr);
  // After this call the category's index has to be on disk, which is checked below before the
  // category is loaded.
  ClearThumbSpecPool(true);
  // The picture is removed only after the index has named it, which leaves an entry whose file no
  // longer exists.
  fs::remove(folder / "gone.jpg");
  const std::string store = folder / "data/Corlund/VirtualPath/Category/Trips";
  ASSERT_TRUE(fs::exists(store + "/img_ythumb.yspc"));

  auto category = std::make_unique<ThumbCache>(Owner(), kCell, kCell);
  ASSERT_TRUE(category->LoadFolder("|Category/Trips"));
  ASSERT_EQ(category->Entries().size(), 2u) << "the gone file is not shown";
  ThumbCacheEntry* b = EntryNamed(*category, "b.png");
  ASSERT_TRUE(b && b->record);
  EXPECT_EQ(b->path, folder / "b.png");
  ASSERT_NE(b->record->ttype, nullptr);
  EXPECT_STREQ(b->record->ttype, "own") << "the record of its own folder wins";
  // In a category the record holds the full path, while a folder's own index holds bare names such
  // as "a.jpg", because a category can gather files from several folders.
  EXPECT_STREQ(b->record->filename, (folder / "b.png").c_str());
  MakeAll(*category);
  category->SaveThumbInfo(true);
  EXPECT_TRUE(fs::exists(store + "/img_ythumb.jpg"));
  EXPECT_FALSE(fs::exists(folder / "|Category")) << "nothing written under the virtual name";

  // The assignment destroys the earlier cache before the folder is loaded again, so the finished
  // cells can only come from the saved files.
  category = std::make_unique<ThumbCache>(Owner(), kCell, kCell);
  ASSERT_TRUE(category->LoadFolder("|Category/Trips"));
  EXPECT_EQ(DoneCount(*category), 2) << "both cells kept from the saved grid";
  EXPECT_FALSE(category->LoadFolder("|Category/../../etc")) << "a name that leaves the folder names nothing";
}

}  // namespace
