// `ThumbCache`: the thumbnails of one folder, kept in the folder in two
// files: an index (a script object text of class "IconImage" whose children
// are one `ThumbSpec` record per file) and one grid picture of 10 columns in
// which every thumbnail has a cell of the cell size. Loading a folder reads
// the index back, keeps the cells whose files have not changed and leaves
// the others to the thumbnail maker (ThreadGetFileThumb), which fills them
// on its own thread. The used-cell map, the count, the grid picture and the
// records' cells are shared with that thread under the frame mutex, which
// is always taken after the global lock (ThumbFrameLock).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/geo_types.h"
#include "engine/files/thumb_index_file.h"
#include "engine/platform/image/image_create.h"

class DataShared;
class IconImage;
class ImageStruct;
class NamedObject;
class ThreadGetFileThumb;
class ThumbSpec;

// Bits of the cache's state word.
enum ThumbState : uint32_t {
  kThumbStopRequested = 0x1,
  kThumbsDone = 0x2,
  kThumbsRunning = 0x4,
  kThumbGridChanged = 0x8,
  kThumbFavouritesChanged = 0x10,
  kThumbIndexChanged = 0x20,
};

// Style bits of the owner that the cache and the maker honour (the bit
// numbers of ThumbViewerStyle).
enum ThumbStyle : uint32_t {
  kThumbStyleNoThumbing = 1u << 2,
  kThumbStyleNoThumbSaving = 1u << 14,
  kThumbStyleResizeObject = 1u << 15,
  kThumbStyleLosslessThumb = 1u << 17,
  kThumbStyleImageFileOnly = 1u << 20,
};

inline constexpr int kThumbColumns = 10;
// At most this many files of a folder get cells: their grid of 80-pixel
// rows stays within the largest picture side, and the used-cell count
// within 16 bits.
inline constexpr int kThumbFileCap = 8170;
// An index with more records than this is not read.
inline constexpr int kThumbIndexRecordCap = 10000;
inline constexpr RGBA kThumbGridGrey{192, 192, 192, 255};
inline constexpr const char* kThumbIndexName = "img_ythumb.yspc";
inline constexpr const char* kThumbGridBaseName = "img_ythumb";

// One file of the folder and its record.
struct ThumbCacheEntry {
  std::string name;  // within the folder
  std::string path;  // engine path
  int32_t date = 0, time = 0;
  ThumbSpec* record = nullptr;  // a child of the cache's owner or of the entry's cell
  NamedObject* cell = nullptr;  // the cell that shows it, when its owner made one
  bool done = false;            // has its thumbnail, or will get none
};

// The rows of the grid for n files: one more than n / 10, so that a
// multiple of 10 files still has a spare row.
int ThumbGridRows(int files);

class ThumbCache {
 public:
  // Records and the grid holder become children of `owner`; cells are
  // cellWidth x cellHeight device pixels.
  ThumbCache(NamedObject* owner, int cellWidth, int cellHeight);
  ~ThumbCache();
  ThumbCache(const ThumbCache&) = delete;
  ThumbCache& operator=(const ThumbCache&) = delete;

  // Index file name and grid base name; the defaults when empty.
  void SetNames(const std::string& index, const std::string& gridBase);
  // Comma-separated extensions of the files shown; all files when empty.
  void SetFilter(const std::string& extensions) { filter_ = extensions; }
  void SetStyle(uint32_t style) { style_ = style; }
  uint32_t Style() const { return style_; }
  // The display scale of the owner's cells, by which thumbnails are made
  // larger or smaller.
  void SetScale(float scale) { scale_ = scale; }
  float Scale() const { return scale_; }
  // The application units of one device pixel, taken when the cache was
  // made (workers have no drawing device).
  float PixelUnit() const { return pixelUnit_; }

  // Stops thumbnailing, lists the folder, reads and checks its index, and
  // builds the grid and the entries; the cells still missing are made by
  // StartThumbs. False when the folder cannot be listed.
  // A folder that is no folder on the disk (as "|SearchResult") lists the
  // given files instead, when there are any; it keeps no index. A category
  // or collection ("|Category/<name>", "|MyCollection/<name>") lists the
  // files its index names (ListThumbIndexFiles), each with the record of
  // its own folder's index where it has one (FindThumbSpecOf).
  bool LoadFolder(const std::string& folder, const std::vector<std::string>* files = nullptr);
  // A favourites strip: one row of `slots` cells. Reads its index (at
  // `indexPath`, records naming full paths) and takes `gridPath` as its
  // grid, used as it is when it has the row's size. Answers the index's
  // records, children of the owner, in their order.
  std::vector<ThumbSpec*> LoadSlotIndex(const std::string& indexPath, const std::string& gridPath, int slots);
  // The strip's grid, made filled with `fill` on first need; null when it
  // cannot be made.
  ImageStruct* SlotGrid(int slots, RGBA fill);
  // Lets the folder go: the grid, the map and the entries; records that
  // went to the owner's cells stay with them. The worker must have ended.
  void Clear();
  // Hands the next entry without a thumbnail to the maker, with a fresh
  // cell, and makes its thumbnail. False when none is left (the state is
  // then done). Runs on the worker's thread or, without one, on the caller's.
  bool AssignNextThumbCell(ThreadGetFileThumb* worker);
  // Records `thumb` (of the full picture size `full`, application units) in
  // the entry's record and copies its pixels into cell `cell`. The caller
  // holds the frame mutex.
  void PutThumbInCell(ThumbCacheEntry& entry, int cell, ImageStruct* thumb, WH full);
  // Writes the index, and the grid when asked and changed, when the folder
  // exists, saving is allowed and something changed.
  // `order` gives the records in the owner's order; the entries' order
  // without it.
  void SaveThumbInfo(bool saveImage, const std::vector<ThumbSpec*>* order = nullptr);
  // Writes the index at `indexPath` and (when asked, or when its extension
  // changed) the grid picture.
  void WriteThumbCache(const std::string& indexPath, bool saveImage, const std::vector<ThumbSpec*>* order = nullptr);
  // A file brought into the folder; the worker must have ended.
  void AddEntry(ThumbCacheEntry entry);
  // The record's file is no longer shown: its cell is freed and its entry
  // kept without a record.
  void ForgetRecord(ThumbSpec* record);
  // Makes the record's thumbnail again on this thread (from `picture` when
  // given, else from its file) into its own cell, else into a free one.
  // False when no thumbnail could be made.
  bool RemakeRecord(ThumbSpec* record, ImageStruct* picture);
  // Called on the main thread when the worker has finished thumbnails.
  void SetDoneListener(std::function<void()> listener) { doneListener_ = std::move(listener); }

  // Starts the worker (or, with NoThumbing, makes every thumbnail here);
  // StopThumbs ends it and waits for it.
  void StartThumbs();
  void StopThumbs();
  // Main thread: the worker's messages (WM_USER+115, +116, +117, +107).
  void WorkerMessage(uint32_t message);

  // The cell of a record from its rectangle; -1 without one.
  int CellOf(const ThumbSpec& record) const;
  // The longer side of the thumbnails in device pixels.
  int TargetSize() const;

  std::mutex& FrameMutex() { return frameMutex_; }
  std::vector<ThumbCacheEntry>& Entries() { return entries_; }
  IconImage* GridHolder() const { return gridHolder_; }
  ImageStruct* Grid() const;
  const std::vector<uint8_t>& CellMap() const { return cellMap_; }
  uint16_t Count() const { return count_; }
  const std::string& Folder() const { return folder_; }
  const std::string& IndexName() const { return indexName_; }
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  NamedObject* Owner() const { return owner_; }
  ThreadGetFileThumb* Worker() const { return worker_.get(); }
  // Entries whose thumbnails the worker finished and the main thread has
  // not yet taken.
  std::vector<size_t> TakeFinished();

  std::atomic<uint32_t> state{0};

 private:
  // The pixel size of a grid picture file; 0 x 0 for none.
  struct GridSize {
    int width = 0, height = 0;
  };

  std::vector<ThumbCacheEntry> ListFiles(const std::string& folder) const;
  std::vector<ThumbCacheEntry> ListGivenFiles(const std::vector<std::string>& files) const;
  // The files that the records of a category's or collection's index name
  // by their full paths, where they can be read, in the index's order.
  std::vector<ThumbCacheEntry> ListThumbIndexFiles(NamedObject* index) const;
  // The record of the file in the index of the folder where it lies, read
  // once per folder into `holders`; null when it has none.
  ThumbSpec* FindThumbSpecOf(const std::string& file, std::map<std::string, NamedObject*>& holders);
  bool Hidden(const std::string& name) const;
  ThumbIndexRead ReadIndex(const std::string& path);
  bool IndexIsSound(NamedObject* index, GridSize oldGrid) const;
  std::string GridFileOf(const std::string& name) const;
  GridSize OldGridSize(const std::string& path) const;
  ImagePtr ReadOldGrid(const std::string& path, GridSize size) const;
  NamedObject* ReadCheckedIndex(GridSize& oldGrid);
  std::vector<size_t> MatchRecords(NamedObject* index, bool oldGrid, std::vector<int>& positions);
  void MoveWaitingCells(const std::vector<size_t>& waiting, ImageStruct* oldGrid);
  void OrderEntries(const std::vector<int>& positions);
  ImagePtr MakeGrid(int rows, GridSize oldGrid, bool cellsMove);
  // The grid holder of the shared picture, a child of the owner; false
  // (the picture let go) when it cannot be made.
  bool HoldGrid(DataShared* shared);
  void ForgetAllCells();
  ThumbSpec* NewRecord(const ThumbCacheEntry& entry);
  void AttachRecord(ThumbCacheEntry& entry, ThumbSpec* record);
  int TakeFreeCell();
  bool GrowGrid();
  std::string GridPath(const char* extension) const;
  void DeleteCacheFiles(const std::string& indexPath) const;

  NamedObject* owner_;
  int cellWidth_, cellHeight_;
  std::atomic<float> scale_{1.0f};
  float pixelUnit_ = 1.0f;
  std::atomic<uint32_t> style_{0};
  std::string gridPath_;
  // The folder shown, and the one where its cache files lie (a category's
  // lies under the application-data folder).
  std::string store_;
  bool indexOnly_ = false;
  std::string folder_, indexName_ = kThumbIndexName, gridBase_ = kThumbGridBaseName, filter_;
  std::vector<ThumbCacheEntry> entries_;
  IconImage* gridHolder_ = nullptr;
  std::vector<uint8_t> cellMap_;
  uint16_t count_ = 0;
  size_t cursor_ = 0;
  std::vector<size_t> finished_;
  std::mutex frameMutex_;
  std::unique_ptr<ThreadGetFileThumb> worker_;
  std::function<void()> doneListener_;
};

// The global lock, then the cache's frame mutex: the order in which every
// thread takes them.
class ThumbFrameLock {
 public:
  explicit ThumbFrameLock(ThumbCache& cache) : frame_(cache.FrameMutex()) {}

 private:
  GlobalLock global_;
  std::lock_guard<std::mutex> frame_;
};
