// Thumbnail frames written as script over a folder of small JPEGs: the
// worker thumbnails every cell, the cache keeps the cells' order and serves
// the next visit, the display scale is clamped, categories are kept once,
// deletion takes the file and its cell, and the index pool records files in
// folders that are not shown.
#include "engine/files/thumb_frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "engine/core/memory.h"
#include "engine/files/file_times.h"
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_index_file.h"
#include "engine/files/thumb_index_pool.h"
#include "engine/files/thumb_maker.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/icon_image.h"
#include "tests/files/thumb_test_support.h"
#include "tests/support/compile_body.h"
#include "tests/support/file_text.h"
#include "tests/support/script_calls.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunScriptMethod;
using thumb_testing::ThumbTest;
using thumb_testing::WritePicture;

constexpr const char* kNames[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};

void StoreFilter(ThumbFrame& frame, const char* extensions) {
  MemFree(frame.filter);
  frame.filter = NewString(extensions);
}

class ThumbFrameTest : public ThumbTest {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < std::size(kNames); ++i)
      ASSERT_TRUE(WritePicture(folder / kNames[i], 120, 90, RGBA{uint8_t(40 * i), 90, 160, 255}));
    window_ = dynamic_cast<DrawingComposite*>(context.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    std::string fixture = ReadFileText(std::string(WYM_TEST_DATA) + "/../files/fixtures/thumb_frame.yobj");
    ASSERT_FALSE(fixture.empty());
    for (size_t at = fixture.find("FOLDER"); at != std::string::npos; at = fixture.find("FOLDER", at))
      fixture.replace(at, 6, folder.Path());
    ASSERT_EQ(CompileBodyInto(window_, fixture, text_), 0);
    album_ = NamedObjectOf(window_->MyChild("album"));
    frame_ = ThumbFrameOf(album_ ? album_->MyChild("thumbs") : nullptr);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  int Counter(NamedObject* object, const char* name) {
    TaggedValue value;
    EXPECT_TRUE(object->GetAttributeValue(name, value)) << name;
    const int number = value.value.i;
    value.Clearance();
    return number;
  }
  std::string Text(NamedObject* object, const char* name) {
    TaggedValue value;
    EXPECT_TRUE(object->GetAttributeValue(name, value)) << name;
    const std::string text = value.value.s ? value.value.s : "";
    value.Clearance();
    return text;
  }
  // Opens the folder without a worker: thumbnails are made here and not
  // kept.
  void OpenHere() {
    frame_->style = kThumbViewNoThumbing;
    frame_->Cache().SetStyle(frame_->style);
    ASSERT_TRUE(RunScriptMethod(album_, "Open"));
  }
  // Waits for the worker to finish and hands its messages to the frame as
  // the main loop does.
  void FinishWorker() {
    ThreadGetFileThumb* worker = frame_->Cache().Worker();
    ASSERT_NE(worker, nullptr);
    const int64_t key = worker->Key();
    for (int wait = 0; wait < 4000 && !(frame_->State() & kThumbsDone); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(frame_->State() & kThumbsDone);
    DeliverThumbnailMessage(kMsgThumbDone, key);
    DeliverThumbnailMessage(kMsgThumbsFinished, key);
  }
  std::vector<std::string> CellNames() {
    std::vector<std::string> names;
    for (ImageThumb* cell : frame_->Cells()) names.emplace_back(cell->Name());
    return names;
  }

  DrawingComposite* window_ = nullptr;
  NamedObject* album_ = nullptr;
  ThumbFrame* frame_ = nullptr;
  std::string text_;
};

TEST_F(ThumbFrameTest, TheWorkerThreadThumbnailsEveryCellAndTheCacheServesTheNextVisit) {
  ASSERT_TRUE(RunScriptMethod(album_, "Open"));
  EXPECT_EQ(CellNames(), std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  FinishWorker();
  EXPECT_EQ(Counter(frame_, "finished"), 1);
  std::set<int> cells;
  for (ImageThumb* cell : frame_->Cells()) {
    EXPECT_TRUE(cell->thumbFlags & kThumbDone) << cell->Name();
    ASSERT_NE(cell->Record(), nullptr);
    EXPECT_EQ(cell->Record()->Parent(), cell);
    EXPECT_GE(cell->Record()->cell, 0) << cell->Name();
    cells.insert(cell->Record()->cell);
  }
  EXPECT_EQ(cells.size(), std::size(kNames));

  // The last cell moved to the front: numbered 1, and saved in that order.
  ASSERT_TRUE(RunScriptMethod(album_, "LastToFront"));
  EXPECT_EQ(CellNames().front(), "e.jpg");
  EXPECT_EQ(frame_->Cells().front()->order, 1);
  EXPECT_EQ(frame_->Cells().back()->order, 5);
  ASSERT_TRUE(RunScriptMethod(album_, "Save"));
  const std::string index = ReadFileText(folder / "img_ythumb.yspc");
  EXPECT_LT(index.find("\"e.jpg\""), index.find("\"a.jpg\"")) << index;
  EXPECT_EQ(index.find("Hidden"), std::string::npos) << "records are written as shown";
  EXPECT_TRUE(fs::exists(folder / "img_ythumb.jpg"));

  // The next visit keeps every cell and the saved order.
  ASSERT_TRUE(RunScriptMethod(album_, "Reopen"));
  EXPECT_EQ(CellNames().front(), "e.jpg");
  for (ImageThumb* cell : frame_->Cells()) EXPECT_TRUE(cell->thumbFlags & kThumbDone) << cell->Name();
  FinishWorker();
  EXPECT_EQ(Counter(frame_, "finished"), 2);
}

TEST_F(ThumbFrameTest, TheScaleIsClampedAndTheSameScaleIsNoChange) {
  ASSERT_TRUE(RunScriptMethod(album_, "Scale"));
  TaggedValue grew, again;
  ASSERT_TRUE(album_->GetAttributeValue("grew", grew));
  ASSERT_TRUE(album_->GetAttributeValue("again", again));
  EXPECT_TRUE(grew.value.b);
  EXPECT_FALSE(again.value.b);
  EXPECT_EQ(frame_->ThumbScale(), 2.0f);
  EXPECT_EQ(frame_->Cache().Scale(), 2.0f);
}

TEST_F(ThumbFrameTest, ACategoryIsKeptOnceAndASecondOneIsAppended) {
  OpenHere();
  ASSERT_TRUE(RunScriptMethod(album_, "Tag"));
  EXPECT_EQ(ImageThumbOf(frame_->MyChild("a.jpg"))->GetDescriptionValue("ImgCategory"), "Trips/2026");
  ImageThumb* cell = ImageThumbOf(frame_->MyChild("a.jpg"));
  ASSERT_NE(cell, nullptr);
  const struct {
    const char* target;
    bool added;
    const char* key;
    const char* value;
  } cases[] = {
      {"|Category/trips/2026", false, "ImgCategory", "Trips/2026"},
      {"|Category\\Family", true, "ImgCategory", "Trips/2026|Family"},
      {"|Category/Family", false, "ImgCategory", "Trips/2026|Family"},
      {"|MyCollection/Best", true, "VirtualLink", "Best"},
      {"|Category/", false, "ImgCategory", "Trips/2026|Family"},
      {"/tmp/elsewhere", false, "ImgCategory", "Trips/2026|Family"},
  };
  for (const auto& c : cases) {
    frame_->State() &= ~uint32_t(kThumbIndexChanged);
    const unsigned long drawState = frame_->state;
    EXPECT_EQ(cell->AddToCategory(c.target, true), c.added) << c.target;
    EXPECT_EQ(cell->GetDescriptionValue(c.key), c.value) << c.target;
    EXPECT_EQ((frame_->State() & kThumbIndexChanged) != 0, c.added) << "the index is written again: " << c.target;
    EXPECT_EQ(frame_->state, drawState) << c.target;
  }
  EXPECT_EQ(Text(frame_, "announced"), "Trips/2026|Family");
  cell->SetDescriptionValue("VirtualLink", "");
  EXPECT_EQ(cell->GetDescriptionValue("VirtualLink"), "");
}

TEST(ThumbFileSize, BytesKilobytesAndMillions) {
  const struct {
    int64_t bytes;
    const char* shown;
  } cases[] = {{0, "0"},          {1000, "1000"},    {1001, "1K"},      {1500, "1.5K"},
               {999999, "1000K"}, {2500000, "2.5M"}, {1234567, "1.23M"}};
  for (const auto& c : cases) EXPECT_EQ(ThumbFileSizeText(c.bytes), c.shown) << c.bytes;
}

TEST_F(ThumbFrameTest, DeletingTakesTheFileAndItsCellOrWarnsAndKeepsBoth) {
  OpenHere();
  const struct {
    const char* name;
    const char* answer;  // the button pressed: 0 "Yes", 1 "No"
    bool removeFirst;    // the file is gone before the delete
    bool deleted;
  } cases[] = {{"b.jpg", "1", false, false}, {"c.jpg", "0", false, true}, {"d.jpg", "0", true, false}};
  for (const auto& c : cases) {
    ImageThumb* cell = ImageThumbOf(frame_->MyChild(c.name));
    ASSERT_NE(cell, nullptr) << c.name;
    if (c.removeFirst) fs::remove(folder / c.name);
    const size_t before = frame_->Cells().size();
    setenv("WYM_DIALOG_ANSWER", c.answer, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(frame_->DeleteThumbFile(cell), c.deleted) << c.name;
    const std::string told = testing::internal::GetCapturedStderr();
    unsetenv("WYM_DIALOG_ANSWER");
    EXPECT_EQ(frame_->Cells().size(), before - (c.deleted ? 1 : 0)) << c.name;
    EXPECT_EQ(frame_->MyChild(c.name) != nullptr, !c.deleted) << c.name;
    EXPECT_EQ(fs::exists(folder / c.name), !c.deleted && !c.removeFirst) << c.name;
    EXPECT_EQ(told.find("Cannot delete the file") != std::string::npos, c.removeFirst) << told;
  }
  EXPECT_TRUE(frame_->State() & kThumbIndexChanged);
}

// A cell deleted at once leaves no record of its own behind in the cache: the
// cache is cleared when the frame goes and must not reach the freed cell's.
TEST_F(ThumbFrameTest, ACellDeletedAtOnceTakesItsRecordOutOfTheCache) {
  OpenHere();
  ImageThumb* cell = ImageThumbOf(frame_->MyChild("a.jpg"));
  ASSERT_NE(cell, nullptr);
  const size_t before = frame_->Cells().size();
  ASSERT_TRUE(frame_->DeleteChild(cell, 1, 1));
  EXPECT_EQ(frame_->Cells().size(), before - 1);
  EXPECT_TRUE(frame_->State() & kThumbIndexChanged);
}

// Files recorded in the index of a folder that is not shown: a new record
// per file, never two for one file, a copy of the source's record keeping
// its values; the pool is written when it is cleared.
TEST_F(ThumbFrameTest, ThePoolRecordsEachFileOnceAndWritesItsIndexes) {
  OpenHere();
  const std::string other = folder / "other";
  fs::create_directories(other);
  ImageThumb* source = ImageThumbOf(frame_->MyChild("a.jpg"));
  ASSERT_TRUE(source && source->Record());
  source->Record()->dpi = 300;
  const struct {
    std::string file;
    bool withSource;
    size_t records;
  } cases[] = {
      {folder / "b.jpg", false, 1},
      {folder / "B.JPG", false, 1},  // the same file
      {"a.jpg", true, 2},            // the source's own name
      {"a.jpg", true, 2},
  };
  const std::string indexPath = other + "/img_ythumb.yspc";
  for (const auto& c : cases) {
    EXPECT_FALSE(AddSpecToFolderIndex(other, c.file, c.withSource ? source->Record() : nullptr, nullptr, nullptr));
    IconImage* index = GetThumbIndex(indexPath, false);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(ThumbIndexRecords(index).size(), c.records) << c.file;
  }
  for (ThumbSpec* record : ThumbIndexRecords(GetThumbIndex(indexPath, false)))
    EXPECT_EQ(record->rect[0], -1) << "a recorded file has no cell there";
  EXPECT_FALSE(fs::exists(indexPath));
  ClearThumbSpecPool(true);
  const std::string written = ReadFileText(indexPath);
  EXPECT_NE(written.find("dpi=300;"), std::string::npos) << written;
  // Read back from its file into a new pool.
  IconImage* again = GetThumbIndex(indexPath, false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ThumbIndexRecords(again).size(), 2u);
  // An index left without records deletes its file.
  for (ThumbSpec* record : ThumbIndexRecords(again)) {
    record->RemoveForDelete();
    TreeNode::Free(record);
  }
  ClearThumbSpecPool(true);
  EXPECT_FALSE(fs::exists(indexPath));
  EXPECT_EQ(GetThumbIndex(indexPath, false), nullptr);
}

TEST_F(ThumbFrameTest, ADropOnAVirtualFolderFilesTheCellUnderItsCategory) {
  OpenHere();
  ImageThumb* cell = ImageThumbOf(frame_->MyChild("a.jpg"));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(AddSpecToFolderIndex("|Category/Trips", cell->path, cell->Record(), frame_, cell));
  EXPECT_FALSE(AddSpecToFolderIndex("|Category/Trips", cell->path, cell->Record(), frame_, cell));
  EXPECT_EQ(cell->GetDescriptionValue("ImgCategory"), "Trips");
  // Announced only by the drop that made the pool.
  EXPECT_EQ(Text(frame_, "announced"), "Trips");
  ClearThumbSpecPool(false);
}

TEST_F(ThumbFrameTest, TheEndOfADropWritesThePooledIndexes) {
  OpenHere();
  const std::string other = folder / "other";
  fs::create_directories(other);
  EXPECT_FALSE(AddSpecToFolderIndex(other, folder / "b.jpg", nullptr, nullptr, nullptr));
  EXPECT_FALSE(fs::exists(other + "/img_ythumb.yspc"));
  const DropTakenHook dropTaken = RegisteredDropTakenHook();
  ASSERT_NE(dropTaken, nullptr);
  dropTaken();
  EXPECT_NE(ReadFileText(other + "/img_ythumb.yspc").find("b.jpg"), std::string::npos);
  EXPECT_EQ(GetThumbIndex(other + "/img_ythumb.yspc", false) != nullptr, true) << "read again from its file";
  ClearThumbSpecPool(false);
}

// The values of a picture shown in an information panel and taken back.
TEST_F(ThumbFrameTest, TheInfoPanelShowsTheCellsValuesAndTakesThemBack) {
  OpenHere();
  ImageThumb* cell = ImageThumbOf(frame_->MyChild("a.jpg"));
  NamedObject* panel = NamedObjectOf(album_->MyChild("panel"));
  ASSERT_TRUE(cell && panel);
  // A field of the panel, or of its sub-frame "box" for "box/<name>".
  auto field = [&](const std::string& path) {
    const size_t slash = path.find('/');
    NamedObject* holder = slash == std::string::npos ? panel : NamedObjectOf(panel->MyChild(path.substr(0, slash).c_str()));
    return DrawableOf(NamedObjectOf(holder->MyChild(path.substr(slash + 1).c_str())));
  };
  auto shown = [&](const char* path) {
    char* text = field(path)->GetRegiterString();
    const std::string value = text ? text : "";
    MemFree(text);
    return value;
  };
  cell->SetDescriptionValue("Caption", "Sunset");
  cell->SetDescriptionValue("note", "kept aside");
  cell->FillInfoPanel(panel);
  EXPECT_EQ(shown("Caption"), "Sunset");
  EXPECT_EQ(shown("box/Place"), "");
  EXPECT_EQ(shown("note"), "") << "a name without a capital is no field";
  EXPECT_EQ(Text(NamedObjectOf(panel->MyChild("first")), "got"), folder / "a.jpg");

  field("Caption")->SetRegiterString(" \tNULL", 0);
  field("box/Place")->SetRegiterString("Rome", 0);
  cell->CollectInfoPanel(panel);
  EXPECT_EQ(cell->GetDescriptionValue("Caption"), "");
  EXPECT_EQ(cell->GetDescriptionValue("Place"), "Rome");
  EXPECT_EQ(cell->GetDescriptionValue("note"), "kept aside");
  // A description left empty goes from the record.
  field("box/Place")->SetRegiterString("0", 0);
  cell->SetDescriptionValue("note", "");
  cell->CollectInfoPanel(panel);
  EXPECT_EQ(cell->Record()->description, nullptr);
}

// The pointer on a cell hands the frame the cell's information line; leaving
// a cell shows the line of the one selected cell, and nothing new when two
// are selected. The frame's "OnFileInfo" gives the cells their hint.
TEST_F(ThumbFrameTest, ThePointerOnACellShowsItsLineAndTheFrameGivesItsHint) {
  OpenHere();
  const std::vector<ImageThumb*> cells = frame_->Cells();
  ASSERT_GE(cells.size(), 3u);
  for (ImageThumb* cell : cells) ASSERT_NE(cell->Record(), nullptr) << cell->Name();
  cells[0]->WhenEvent(nullptr, kEventCursorEnter, nullptr);
  EXPECT_EQ(Text(frame_, "line"), ThumbInfoLine(*cells[0]));
  EXPECT_EQ(Text(frame_, "line").rfind("a.jpg: ", 0), 0u) << Text(frame_, "line");

  frame_->Select(cells[1], kSelectAlone, 0, 0);
  cells[0]->WhenEvent(nullptr, kEventCursorLeave, nullptr);
  EXPECT_EQ(Text(frame_, "line"), ThumbInfoLine(*cells[1]));
  frame_->Select(cells[2], kSelectAdd, 0, 0);
  cells[2]->WhenEvent(nullptr, kEventCursorEnter, nullptr);
  cells[2]->WhenEvent(nullptr, kEventCursorLeave, nullptr);
  EXPECT_EQ(Text(frame_, "line"), ThumbInfoLine(*cells[2])) << "two selected: the line stays";

  EXPECT_STREQ(cells[0]->GetInfoText(), "a picture of the album");
  cells[0]->SetInfo("its own");
  EXPECT_STREQ(cells[0]->GetInfoText(), "its own");
}

// A click on a cell whose file was written since its thumbnail was made
// takes the file's new date and shows the new picture; an unchanged file
// keeps its cell as it was.
TEST_F(ThumbFrameTest, AClickOnACellWhoseFileChangedRemakesItsThumbnail) {
  OpenHere();
  const std::vector<ImageThumb*> cells = frame_->Cells();
  ASSERT_GE(cells.size(), 2u);
  ImageThumb* changed = cells[0];
  ImageThumb* same = cells[1];
  ASSERT_TRUE(changed->Record() && same->Record());
  auto redOf = [&](ImageThumb* cell) {
    float colour[4] = {};
    const ThumbSpec* record = cell->Record();
    EXPECT_TRUE(frame_->Cache().Grid()->GetPixelColor(record->rect[0] + 20, record->rect[1] + 20, colour, false));
    return colour[0];
  };
  EXPECT_LT(redOf(changed), 0.1f);
  const fs::path file = folder / "a.jpg";
  const auto before = fs::last_write_time(file);
  ASSERT_TRUE(WritePicture(file, 120, 90, RGBA{250, 10, 10, 255}));
  fs::last_write_time(file, before + std::chrono::seconds(5));
  const int32_t sameDate = same->date, sameTime = same->time;

  for (ImageThumb* cell : {changed, same}) cell->WhenEvent(nullptr, kEventButtonRelease, nullptr);
  int32_t date = 0, time = 0;
  ASSERT_TRUE(GetFileModifiedTime(file.c_str(), date, time));
  EXPECT_EQ(changed->date, date);
  EXPECT_EQ(changed->time, time);
  EXPECT_EQ(changed->Record()->date, date);
  EXPECT_GT(redOf(changed), 0.8f) << "the new picture";
  EXPECT_EQ(Text(frame_, "line"), ThumbInfoLine(*changed));
  EXPECT_EQ(same->date, sameDate);
  EXPECT_EQ(same->time, sameTime);
}

TEST_F(ThumbFrameTest, ACellsMenuIsNamedByItsFrameOrItsClass) {
  OpenHere();
  context.workingPath = folder.Path();
  fs::create_directories(folder / "supp/instmenu");
  for (const char* name : {"AlbumThumb", "ImageThumb"})
    std::ofstream(folder / ("supp/instmenu/" + std::string(name) + ".yspc")) << "object " << name << " : Menu {};";
  ImageThumb* cell = ImageThumbOf(frame_->MyChild("a.jpg"));
  ASSERT_NE(cell, nullptr);
  const struct {
    const char* menu;  // the frame's; null for none
    uint32_t style;
    const char* loaded;  // none when no menu
  } cases[] = {{"Album", 0, "AlbumThumb"},
               {nullptr, 0, "ImageThumb"},
               {"", 0, nullptr},
               {" Album", 0, nullptr},
               {"Album", kThumbViewSmall, nullptr}};
  for (const auto& c : cases) {
    context.popupMenu = nullptr;
    StoreFilter(*frame_, "jpg");
    MemFree(frame_->menu);
    frame_->menu = c.menu ? NewString(c.menu) : nullptr;
    frame_->style = kThumbViewNoThumbing | c.style;
    NamedDrawingObject* owner = cell->GetInstanceMenu(window_);
    EXPECT_EQ(owner, c.loaded ? frame_ : nullptr) << (c.menu ? c.menu : "(none)");
    if (c.loaded) {
      ASSERT_NE(context.popupMenu, nullptr) << c.loaded;
      EXPECT_STREQ(context.popupMenu->Name(), c.loaded);
    } else {
      EXPECT_EQ(context.popupMenu, nullptr) << (c.menu ? c.menu : "(none)");
    }
  }
  context.popupMenu = nullptr;
}

// Files dropped from another frame: copied, or moved with Shift held, and
// thumbnailed at once into a new cell; a query changes nothing; a file the
// frame shows already, or one the script's "OnFileDrop" refuses, adds no
// cell.
TEST_F(ThumbFrameTest, DroppedFilesAreCopiedOrMovedIntoTheFolderAfterTheWorkerThread) {
  ASSERT_TRUE(RunScriptMethod(album_, "Open"));
  FinishWorker();
  const std::string from = folder / "from";
  fs::create_directories(from);
  fs::create_directories(folder / "refusing");
  for (const char* name : {"f.jpg", "g.jpg"}) ASSERT_TRUE(WritePicture(from + "/" + name, 90, 60, RGBA{9, 99, 9, 255}));
  ThumbFrame* other = ThumbFrameOf(album_->MyChild("refusing"));
  ASSERT_NE(other, nullptr);
  other->style = kThumbViewNoThumbing;
  ASSERT_TRUE(RunScriptMethod(album_, "OpenRefusing"));
  // Source cells: made by a frame showing the other folder.
  ThumbFrame* shower = ThumbFrameOf(context.GetObjectClass("ThumbFrame")->NewObject("shower", album_));
  ASSERT_NE(shower, nullptr);
  shower->style = kThumbViewNoThumbing;
  StoreFilter(*shower, "jpg");
  shower->SetFilePath(from.c_str(), false, true);
  ImageThumb* f = ImageThumbOf(shower->MyChild("f.jpg"));
  ImageThumb* g = ImageThumbOf(shower->MyChild("g.jpg"));
  ASSERT_TRUE(f && g);
  ImageThumb* own = ImageThumbOf(frame_->MyChild("a.jpg"));
  const struct {
    ThumbFrame* target;
    ImageThumb* source;
    bool query, shift;
    int result;
    bool added, sourceKept;
  } cases[] = {
      {frame_, f, true, false, 1, false, true},     // a query
      {frame_, f, false, false, 1, true, true},     // copied
      {frame_, g, false, true, 0, true, false},     // moved
      {frame_, own, false, false, 0, false, true},  // its own cell
      {other, f, false, false, 2, false, true},     // refused by the script
  };
  for (const auto& c : cases) {
    const std::string name = c.source->Name();
    const std::string sourcePath = c.source->path;
    const size_t before = c.target->Cells().size();
    static_cast<PlatformContext&>(context).modifierState = c.shift ? 1 : 0;
    int result = -9;
    EXPECT_EQ(c.target->DropFile(c.source, XY{0, 0}, c.query, result), c.added) << name;
    EXPECT_EQ(result, c.result) << name;
    EXPECT_EQ(c.target->Cells().size(), before + (c.added ? 1 : 0)) << name;
    EXPECT_EQ(fs::exists(sourcePath), c.sourceKept) << name;
    if (!c.added) continue;
    ImageThumb* cell = ImageThumbOf(c.target->MyChild(name.c_str()));
    ASSERT_NE(cell, nullptr) << name;
    EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(cell->thumbFlags & kThumbDone) << name;
    ASSERT_NE(cell->Record(), nullptr);
    EXPECT_GE(cell->Record()->cell, 0) << name;
    if (!c.sourceKept) {
      EXPECT_EQ(c.source->path, folder / name) << "the moved file's cell follows it";
    }
  }
  static_cast<PlatformContext&>(context).modifierState = 0;
  EXPECT_TRUE(frame_->State() & kThumbIndexChanged);
}

}  // namespace
