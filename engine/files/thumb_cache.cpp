/*
 * Keeps small pictures of a folder's files as cells of one grid picture, with an index of records
 * that say where the cells lie. LoadFolder lists the files, matches them by name with the old
 * index, keeps the cells of unchanged files and moves those that no longer fit. StartThumbs has
 * the missing cells made through AssignNextThumbCell, on a worker thread or in the caller's, and
 * SaveThumbInfo writes grid and index back. The worker shares the entries, the cell map and the
 * cursor, so its steps take ThumbFrameLock, and loading stops it before replacing them.
 */
#include "engine/files/thumb_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <ctime>
#include <cstdint>
#include <fstream>
#include <span>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <numeric>
#include <optional>
#include <vector>
#include <system_error>

#include "engine/app/app_context.h"
#include "engine/core/byte_reader.h"
#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/file_times.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_index_file.h"
#include "engine/files/thumb_maker.h"
#include "engine/files/thumb_spec.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/pixels/pixel_conversion.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/platform/draw/image_device.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/image_create.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/icon_image.h"

namespace fs = std::filesystem;

namespace {

// Only A to Z are folded, so names that differ in the case of other letters count as different in
// the lookups here.
char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

constexpr int32_t kSameTimeMs = 1000;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return ToLowerAscii(a) == ToLowerAscii(b); });
}

bool SameNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Categories and collections keep only an index of the files they hold;
// search results keep none.
bool IsIndexOnlyFolder(const std::string& folder) {
  return !folder.empty() && folder[0] == '|' && !StartsWithNoCase(folder, "|SearchResult");
}

// Leading blanks and dots are dropped and empty pieces skipped: "jpg, .png,," gives "jpg" and
// "png". An empty list gives no extensions, which the callers take as no filter.
std::vector<std::string> SplitExtensions(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string one = list.substr(start, end - start);
    one.erase(0, one.find_first_not_of(" ."));
    if (!one.empty()) out.push_back(one);
    start = end + 1;
  }
  return out;
}

// A file's record is still good when it was made after the file's last
// write, or within a second of it.
bool RecordIsCurrent(const ThumbSpec& record, int32_t fileDate, int32_t fileTime) {
  if (record.date > fileDate) return true;
  return record.date == fileDate && fileTime - record.time < kSameTimeMs;
}

// How much of a grid file is read for its size: the frame header of a JPEG
// follows its application blocks, of at most 64 KB each.
constexpr size_t kGridHeadBytes = size_t(256) << 10;

uint16_t BigEndian16(ByteReader& reader) {
  // The high byte is read in a statement of its own because the operands of | have no fixed order
  // of evaluation. 0x02 then 0x58 gives 600.
  const uint16_t high = reader.U8();
  return uint16_t(high << 8 | reader.U8());
}

// The size in the frame header of JPEG bytes, read as far as the first
// scan, as a decoder reads the header; false when the bytes end first or
// hold no frame header before the scan.
bool JpegFrameSize(std::span<const uint8_t> bytes, int& width, int& height) {
  ByteReader reader(bytes);
  if (reader.U8() != 0xFF || reader.U8() != 0xD8) return false;
  bool framed = false;
  while (!reader.Failed()) {
    if (reader.U8() != 0xFF) return false;
    // A marker may be preceded by extra 0xFF fill bytes, which are passed over.
    uint8_t code = reader.U8();
    while (code == 0xFF && !reader.Failed()) code = reader.U8();
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) continue;  // markers without a length
    if (code == 0xD9) return false;
    // The length counts its own two bytes, so 16 means that 14 more follow, and less than 2 is
    // impossible. It is checked against the bytes at hand before the loop jumps by it.
    const uint16_t length = BigEndian16(reader);
    if (length < 2 || !reader.Contains(reader.Position(), length - 2u)) return false;
    if (code == 0xDA) return framed && !reader.Failed();
    const size_t next = reader.Position() + length - 2u;
    // 0xC0 to 0xCF are frame headers except 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
    // (arithmetic coding), whose contents would be misread as a size.
    if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
      reader.U8();  // sample precision
      height = BigEndian16(reader);
      width = BigEndian16(reader);
      framed = true;
    }
    reader.Seek(next);
  }
  return false;
}

// The size in a JPEG or PNG file's header; false for other files. Only
// the head of the file is read.
bool GridFileSize(const std::string& path, int& width, int& height) {
  std::vector<uint8_t> head(kGridHeadBytes);
  std::ifstream file(path, std::ios::binary);
  file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  head.resize(size_t(file.gcount()));
  if (JpegFrameSize(head, width, height)) return true;
  DibHeader header;
  // Tried only when the head was filled to its 256 KB: a shorter file has been read to its end, so
  // looking further could find nothing.
  if (head.size() == kGridHeadBytes && GetJPGFileInfo(path.c_str(), &header)) {
    width = header.width;
    height = header.height;
    return true;
  }
  ByteReader reader(head);
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::span<const uint8_t> signature = reader.Bytes(8);
  reader.Skip(4);
  const std::span<const uint8_t> tag = reader.Bytes(4);
  const std::span<const uint8_t> size = reader.Bytes(8);
  // The checks need 24 bytes: signature 8, chunk length 4, tag 4, width and height 8. Failed comes
  // first, so a file that is too short is refused before its bytes are compared.
  if (reader.Failed() || !std::equal(signature.begin(), signature.end(), std::begin(kSignature)) ||
      !std::equal(tag.begin(), tag.end(), "IHDR"))
    return false;
  auto bigEndian = [&](size_t at) {
    return int64_t(size[at]) << 24 | int64_t(size[at + 1]) << 16 | int64_t(size[at + 2]) << 8 | int64_t(size[at + 3]);
  };
  // Read as 64 bits and capped, since the 32-bit field can hold more than an int, and a large
  // value would otherwise turn negative.
  width = int(std::min<int64_t>(bigEndian(0), INT32_MAX));
  height = int(std::min<int64_t>(bigEndian(4), INT32_MAX));
  return true;
}

// Last-write times as local dates and times, as GetFileModifiedTime gives
// them. Files written in the same minute share its conversion: zones change
// their offsets only on whole minutes.
class LocalTimes {
 public:
  // Leaves date and time at 0 when the local time cannot be found. Such a failure is not kept, so
  // the next call tries again.
  void Convert(const timespec& written, int32_t& date, int32_t& time) {
    date = 0;
    time = 0;
    const time_t second = written.tv_sec;
    // Rounds down for times before 1970 too: -1 % 60 is -1, which becomes 59, so second -1 belongs
    // to minute -60 and the seconds below stay within 0 to 59.
    const time_t minute = second - ((second % 60) + 60) % 60;
    if (!known_ || minute != minute_) {
      known_ = localtime_r(&minute, &parts_) != nullptr;
      minute_ = minute;
    }
    if (!known_) return;
    SetDate(date, short(parts_.tm_year + 1900), short(parts_.tm_mon + 1), short(parts_.tm_mday));
    SetTime(time, short(parts_.tm_hour), short(parts_.tm_min), short(second - minute),
            short(written.tv_nsec / 1000000));
  }

 private:
  bool known_ = false;
  time_t minute_ = 0;
  std::tm parts_{};
};

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ToLowerAscii);
  return text;
}

// Cell -1 is what AssignNextThumbCell looks for, and a rect of -1 makes CellOf answer -1 and
// passes IndexIsSound as a record without a cell.
void ForgetCell(ThumbSpec& record) {
  record.cell = -1;
  std::fill(std::begin(record.rect), std::end(record.rect), -1);
}

void SetText(char*& field, const std::string& text) {
  MemFree(field);
  field = NewString(text.c_str());
}


}  // namespace

namespace {

// Takes the object out of its parent, then frees it with its children.
void FreeObject(NamedObject* object) {
  object->RemoveForDelete();
  TreeNode::Free(object);
}

}  // namespace

// Whole rows plus one: with 10 columns, 0 to 9 files get 1 row, 10 get 2 and 25 get 3. There is
// thus at least one row, and a full row has an empty one after it.
int ThumbGridRows(int files) { return std::max(files, 0) / kThumbColumns + 1; }

// Cell sides are at least 1 because CellOf and IndexIsSound divide by them.
ThumbCache::ThumbCache(NamedObject* owner, int cellWidth, int cellHeight)
    : owner_(owner), cellWidth_(std::max(cellWidth, 1)), cellHeight_(std::max(cellHeight, 1)) {
  if (const float unit = PixelLength(1); unit > 0) pixelUnit_ = unit;
}

// The worker uses entries_, so it is stopped before they are cleared.
ThumbCache::~ThumbCache() {
  StopThumbs();
  Clear();
}

void ThumbCache::SetNames(const std::string& index, const std::string& gridBase) {
  indexName_ = index.empty() ? kThumbIndexName : index;
  gridBase_ = gridBase.empty() ? kThumbGridBaseName : gridBase;
}

// The longer cell side times the scale, cut to a whole number: 120 x 90 at 1.5 gives 180.
int ThumbCache::TargetSize() const {
  return std::max(1, int(float(std::max(cellWidth_, cellHeight_)) * scale_));
}

ImageStruct* ThumbCache::Grid() const { return gridHolder_ ? gridHolder_->Picture() : nullptr; }

// With cells of 100 x 80 in 10 columns, a rect at 300, 160 is cell 2 * 10 + 3 = 23. For a record
// from a taller old grid the answer can lie beyond cellMap_.
int ThumbCache::CellOf(const ThumbSpec& record) const {
  if (record.rect[0] < 0 || record.rect[1] < 0) return -1;
  return (record.rect[1] / cellHeight_) * kThumbColumns + record.rect[0] / cellWidth_;
}

// Takes no lock, so the worker must be stopped before. Records with another parent are left to it,
// and state is not reset here.
void ThumbCache::Clear() {
  // Records that went to the owner's cells go with them.
  for (ThumbCacheEntry& entry : entries_)
    if (entry.record && entry.record->Parent() == owner_) FreeObject(entry.record);
  entries_.clear();
  if (gridHolder_) FreeObject(gridHolder_);
  gridHolder_ = nullptr;
  cellMap_.clear();
  count_ = 0;
  cursor_ = 0;
  finished_.clear();
}

bool ThumbCache::Hidden(const std::string& name) const {
  // These are prefixes, compared without regard to case: the cache's own grid pictures are hidden,
  // but so is a file named "_directory.jpg".
  return StartsWithNoCase(name, gridBase_) || StartsWithNoCase(name, "_dir") || StartsWithNoCase(name, "_view");
}

// The files of a list that exist, in the list's order, once each; the
// list is capped as a folder's files are.
std::vector<ThumbCacheEntry> ThumbCache::ListThumbIndexFiles(NamedObject* index) const {
  const std::vector<std::string> extensions = SplitExtensions(filter_);
  std::vector<std::string> files;
  for (const ThumbSpec* record : ThumbIndexRecords(index)) {
    if (!record->filename || !fs::path(record->filename).is_absolute()) continue;
    const char* extension = GetFileNameExt(record->filename);
    const bool wanted = extensions.empty() || std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) {
                          return extension && SameNoCase(extension, e);
                        });
    if (wanted) files.emplace_back(record->filename);
  }
  return ListGivenFiles(files);
}

// Reads a folder's index once and keeps it in `holders`, with null for a folder that has none, so
// many files of one folder cost one read. The caller must free the indexes; a record answered
// belongs to its index until it gets a new parent.
ThumbSpec* ThumbCache::FindThumbSpecOf(const std::string& file, std::map<std::string, NamedObject*>& holders) {
  const fs::path path(file);
  const std::string folder = path.parent_path().string();
  auto [held, isNew] = holders.try_emplace(folder, nullptr);
  if (isNew) {
    std::error_code error;
    const std::string indexPath = folder + "/" + indexName_;
    if (fs::is_regular_file(indexPath, error)) held->second = LoadThumbIndex(indexPath, folder, owner_).index;
  }
  const std::string name = path.filename().string();
  for (ThumbSpec* record : ThumbIndexRecords(held->second))
    if (record->filename && SameNoCase(record->filename, name)) return record;
  return nullptr;
}

std::vector<ThumbCacheEntry> ThumbCache::ListGivenFiles(const std::vector<std::string>& files) const {
  std::vector<ThumbCacheEntry> found;
  std::set<std::string> seen;
  LocalTimes times;
  for (const std::string& file : files) {
    if (found.size() >= size_t(kThumbFileCap)) break;
    struct stat facts {};
    if (file.empty() || stat(file.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) continue;
    // Repeats are found by the exact spelling of the path, so two spellings of one file both stay.
    if (!seen.insert(file).second) continue;
    ThumbCacheEntry entry;
    entry.name = GetPureFileName(file.c_str(), true);
    entry.path = file;
    times.Convert(facts.st_mtim, entry.date, entry.time);
    found.push_back(std::move(entry));
  }
  return found;
}

std::vector<ThumbCacheEntry> ThumbCache::ListFiles(const std::string& folder) const {
  const std::vector<std::string> extensions = SplitExtensions(filter_);
  std::vector<ThumbCacheEntry> files;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (!listing) return files;
  LocalTimes times;
  // Each file is looked up in the folder already open, not by its path.
  const int folderFd = dirfd(listing.get());
  while (const dirent* item = readdir(listing.get())) {
    const char* name = item->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    if (Hidden(name)) continue;
    if (!extensions.empty()) {
      const char* extension = GetFileNameExt(name);
      const bool wanted = std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) {
        return extension && SameNoCase(extension, e);
      });
      if (!wanted) continue;
    }
    struct stat facts {};
    // Flag 0 follows links, so a link to a regular file is listed, with the date of the file it
    // names.
    if (fstatat(folderFd, name, &facts, 0) != 0 || !S_ISREG(facts.st_mode)) continue;
    ThumbCacheEntry entry;
    entry.name = name;
    entry.path = folder + "/" + entry.name;
    times.Convert(facts.st_mtim, entry.date, entry.time);
    files.push_back(std::move(entry));
  }
  // Sorted before it is capped, so that a folder over the cap keeps the first names in order and
  // not whatever readdir gave first.
  std::sort(files.begin(), files.end(), [](const ThumbCacheEntry& a, const ThumbCacheEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return ToLowerAscii(x) < ToLowerAscii(y); });
  });
  if (files.size() > size_t(kThumbFileCap)) files.resize(kThumbFileCap);
  return files;
}

ThumbIndexRead ThumbCache::ReadIndex(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return {};
  return LoadThumbIndex(path, store_, owner_);
}

// Every cell of the index must lie on the grid of this cell size, inside
// the old grid and its 10 columns, and be no larger than a cell; and the
// index may not be longer than the cap.
bool ThumbCache::IndexIsSound(NamedObject* index, GridSize oldGrid) const {
  const std::vector<ThumbSpec*> records = ThumbIndexRecords(index);
  if (records.size() > size_t(kThumbIndexRecordCap)) return false;
  if (oldGrid.width <= 0) return true;  // its cells are all made again
  // 64-bit sums keep x + w and y + h from overflowing on damaged values. With cells 100 wide, x =
  // 250 fails because 50 is left over.
  const int64_t gridWidth = oldGrid.width;
  const int64_t gridHeight = oldGrid.height;
  for (const ThumbSpec* record : records) {
    const int64_t x = record->rect[0], y = record->rect[1], w = record->rect[2], h = record->rect[3];
    if (x == -1 && y == -1) continue;
    if (x < 0 || y < 0 || x % cellWidth_ != 0 || y % cellHeight_ != 0) return false;
    if (w <= 0 || h <= 0 || w > cellWidth_ || h > cellHeight_) return false;
    if (x / cellWidth_ >= kThumbColumns || x + w > gridWidth || y + h > gridHeight) return false;
  }
  return true;
}

// Only the folder's own grid file serves as its grid: its path, or empty.
std::string ThumbCache::GridFileOf(const std::string& name) const {
  if (name.empty()) return {};
  const fs::path file = fs::path(name).is_absolute() ? fs::path(name) : fs::path(store_) / name;
  for (const char* extension : {"jpg", "png"}) {
    std::error_code error;
    // Compares the files themselves, so another spelling of the path or a link to the same file is
    // accepted. A name that leads elsewhere gives an empty path, and with it no old grid.
    if (fs::equivalent(file, GridPath(extension), error)) return GridPath(extension);
  }
  return {};
}

std::string ThumbCache::GridPath(const char* extension) const {
  return store_ + "/" + gridBase_ + "." + extension;
}

// The new grid: the old picture itself, read when first asked for, when it
// has the new size and no cell moves; else a grey picture with the old one
// copied into its corner (answered, for the moving cells).
ImagePtr ThumbCache::MakeGrid(int rows, GridSize oldSize, bool cellsMove) {
  DataPool* pool = GetImageFileServices().SharedDataPool();
  ObjType* iconImage = g_appContext ? g_appContext->GetObjectClass("IconImage") : nullptr;
  ObjType* pictureType = KernelType(kKernelImageStruct);
  if (!pool || !pictureType || !iconImage || iconImage == KernelType(kKernelVoid)) return nullptr;
  const int width = kThumbColumns * cellWidth_;
  const int height = cellHeight_ * rows;
  if (gridPath_.empty()) gridPath_ = GridPath("jpg");
  DataShared* shared = nullptr;
  ImagePtr oldGrid;
  if (oldSize.width > 0 && !cellsMove && oldSize.width == width && oldSize.height == height) {
    // The old picture serves as it is, read when first asked for. A picture
    // whose header is sound but whose pixels cannot be read is dropped with
    // every cell kept in it.
    if ((shared = pool->RegisterData(gridPath_.c_str(), nullptr, pictureType, nullptr))) {
      shared->dataFlags |= kSharedReadWhenAsked;
      if (!HoldGrid(shared)) return nullptr;
      if (Grid()) return nullptr;
      // HoldGrid overwrites gridHolder_, so the holder without a picture is freed before a new one
      // is made.
      FreeObject(gridHolder_);
      gridHolder_ = nullptr;
    }
    ForgetAllCells();
    shared = CreateSharedImage(*pool, gridPath_.c_str(), PixelBlock(), width, height, false, kThumbGridGrey);
  } else {
    if (oldSize.width > 0 && !(oldGrid = ReadOldGrid(gridPath_, oldSize))) ForgetAllCells();
    shared = CreateSharedImage(*pool, gridPath_.c_str(), PixelBlock(), width, height, false, kThumbGridGrey);
  }
  if (!shared || !HoldGrid(shared)) return oldGrid;
  // Kept cells have the same place in both grids, so one copy of the common area brings them over.
  // Cells below the new height are cut off here; MoveWaitingCells fetches them from the old
  // picture.
  if (oldGrid)
    CopyBlockBetween2ImageStruct(oldGrid.get(), 0, 0, Grid(), 0, 0, std::min(oldGrid->Width(), width),
                                 std::min(oldGrid->Height(), height));
  return oldGrid;
}

// An old grid that cannot be read after all: every thumbnail is made again.
void ThumbCache::ForgetAllCells() {
  // With done and the map cleared, AssignNextThumbCell takes up the entries that have a record
  // again.
  for (ThumbCacheEntry& entry : entries_) {
    if (entry.record) ForgetCell(*entry.record);
    entry.done = false;
  }
  std::fill(cellMap_.begin(), cellMap_.end(), uint8_t(0));
}

// The size in the header of the index's grid picture when a grid of this
// cell size can have it; 0 x 0 otherwise.
ThumbCache::GridSize ThumbCache::OldGridSize(const std::string& path) const {
  int width = 0, height = 0;
  if (path.empty() || !GridFileSize(path, width, height)) return {};
  // Judged by the header alone, before pixels are decoded. The file cap sets the tallest possible
  // grid, so a larger picture is refused, while a smaller one may come from a time with fewer
  // files.
  if (width <= 0 || height <= 0 || width > kThumbColumns * cellWidth_ ||
      height > cellHeight_ * ThumbGridRows(kThumbFileCap))
    return {};
  return {width, height};
}

// Takes over `shared`: a failure gives it back to the pool, so the caller must not use it
// afterwards. A former holder is not freed here; callers drop it first.
bool ThumbCache::HoldGrid(DataShared* shared) {
  DataPool* pool = GetImageFileServices().SharedDataPool();
  ObjType* iconImage = g_appContext ? g_appContext->GetObjectClass("IconImage") : nullptr;
  gridHolder_ = iconImage ? dynamic_cast<IconImage*>(iconImage->NewObject(nullptr, owner_)) : nullptr;
  if (!gridHolder_) {
    if (pool) pool->UnregisterData(shared, nullptr);
    return false;
  }
  gridHolder_->pixmap = shared;
  shared->Register(gridHolder_);
  return true;
}

// Loads a single row of `slots` cells instead of a folder's grid. The records are answered and not
// put in entries_, so a later Clear frees the grid but leaves them with the owner.
std::vector<ThumbSpec*> ThumbCache::LoadSlotIndex(const std::string& indexPath, const std::string& gridPath,
                                                  int slots) {
  StopThumbs();
  Clear();
  folder_.clear();
  store_.clear();
  indexOnly_ = false;
  gridPath_ = gridPath;
  std::vector<ThumbSpec*> records;
  std::error_code error;
  if (fs::is_regular_file(indexPath, error)) {
    const ThumbIndexRead read = LoadThumbIndex(indexPath, fs::path(indexPath).parent_path().string(), owner_);
    records = ThumbIndexRecords(read.index);
    if (records.size() > size_t(kThumbIndexRecordCap)) records.clear();
    // Freeing the index frees its children, so the records move to the owner first. Those of an
    // index over the cap stay behind and go with it.
    for (ThumbSpec* record : records) record->Reparent(owner_);
    if (read.index) FreeObject(read.index);
  }
  // The grid is read when first drawn, and only when it is the row's.
  int width = 0, height = 0;
  DataPool* pool = GetImageFileServices().SharedDataPool();
  ObjType* pictureType = KernelType(kKernelImageStruct);
  // 6 slots of 100 x 80 need a picture of exactly 600 x 80. With another size no holder is made,
  // and SlotGrid creates a blank row.
  if (pool && pictureType && GridFileSize(gridPath_, width, height) && width == slots * cellWidth_ &&
      height == cellHeight_)
    if (DataShared* shared = pool->RegisterData(gridPath_.c_str(), nullptr, pictureType, nullptr)) {
      shared->dataFlags |= kSharedReadWhenAsked;
      HoldGrid(shared);
    }
  return records;
}

// Needs the gridPath_ that LoadSlotIndex sets. A holder that has no picture is replaced by one
// with a new row in the colour `fill`.
ImageStruct* ThumbCache::SlotGrid(int slots, RGBA fill) {
  if (ImageStruct* grid = Grid()) return grid;
  if (gridHolder_) FreeObject(gridHolder_);
  gridHolder_ = nullptr;
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (!pool || gridPath_.empty() || slots <= 0) return nullptr;
  DataShared* shared =
      CreateSharedImage(*pool, gridPath_.c_str(), PixelBlock(), slots * cellWidth_, cellHeight_, false, fill);
  return shared && HoldGrid(shared) ? Grid() : nullptr;
}

// The old grid picture, when it has the size its header showed.
ImagePtr ThumbCache::ReadOldGrid(const std::string& path, GridSize size) const {
  const int width = size.width, height = size.height;
  List<ImageStruct*> pictures;
  ReadImageFile(path.c_str(), pictures, kLoadOnePicture, path.c_str(), nullptr);
  ImagePtr first(pictures.First());
  for (ImageStruct* other = pictures.Next(); other; other = pictures.Next()) DeleteImageStruct(other);
  pictures.Clearance();
  if (first && (first->Width() != width || first->Height() != height)) return nullptr;
  return first;
}

// The record is a child of the owner from the start. A category stores the full path as its name,
// a folder just the file name, and MatchRecords looks records up by the same rule.
ThumbSpec* ThumbCache::NewRecord(const ThumbCacheEntry& entry) {
  ObjType* type = g_appContext ? g_appContext->GetObjectClass("ThumbSpec") : nullptr;
  auto* record = type ? dynamic_cast<ThumbSpec*>(type->NewObject(nullptr, owner_)) : nullptr;
  if (record) SetText(record->filename, indexOnly_ ? entry.path : entry.name);
  return record;
}

// Moving the record to the owner takes it out of the index it was read from; otherwise it would be
// freed with that index while the entry still points to it.
void ThumbCache::AttachRecord(ThumbCacheEntry& entry, ThumbSpec* record) {
  if (record->Parent() != owner_) record->Reparent(owner_);
  if (!record->fullPath) SetText(record->fullPath, entry.path);
  entry.record = record;
}

// The steps depend on each other: matching fills the cell map and tells whether cells move, and
// MakeGrid needs that answer and makes the holder that the records then name. False means that a
// special folder has no real one, or that there is neither a directory nor a list of files; the
// cache is then empty.
bool ThumbCache::LoadFolder(const std::string& folder, const std::vector<std::string>* files) {
  StopThumbs();
  Clear();
  folder_ = store_ = folder;
  indexOnly_ = IsIndexOnlyFolder(folder);
  if (indexOnly_) {
    const std::optional<std::string> real = CheckSpecialFolder(folder.c_str());
    if (!real) return false;
    store_ = *real;
  }
  std::error_code error;
  const bool onDisk = !indexOnly_ && !folder.empty() && fs::is_directory(folder, error);
  if (!onDisk && !indexOnly_ && !(files && !files->empty())) return false;
  GridSize oldGrid;
  NamedObject* index = nullptr;
  if (indexOnly_) {
    // For a category the index is the list of files and must be read before the entries exist. A
    // folder on disk is listed first, and its index is read afterwards.
    index = ReadCheckedIndex(oldGrid);
    entries_ = ListThumbIndexFiles(index);
    if (style_ & kThumbStyleNoThumbing) oldGrid = {};
  } else {
    entries_ = onDisk ? ListFiles(folder) : ListGivenFiles(*files);
  }
  const int rows = ThumbGridRows(int(entries_.size()));
  cellMap_.assign(size_t(kThumbColumns * rows), 0);
  count_ = uint16_t(entries_.size());

  if (onDisk && !(style_ & kThumbStyleNoThumbing)) index = ReadCheckedIndex(oldGrid);
  std::vector<int> positions;
  const std::vector<size_t> waiting = MatchRecords(index, oldGrid.width > 0, positions);
  const ImagePtr oldPicture = MakeGrid(rows, oldGrid, !waiting.empty());
  for (ThumbCacheEntry& entry : entries_)
    if (entry.record) entry.record->image = gridHolder_;
  if (oldPicture) MoveWaitingCells(waiting, oldPicture.get());
  // Matched records have moved to the owner; those left in the index have no file any more and go
  // with it.
  if (index) FreeObject(index);
  // Comes last because `waiting` and `positions` count the entries in their listed order.
  OrderEntries(positions);
  // This also clears the done bit, with which StartThumbs would return at once.
  state = 0;
  return true;
}

// The folder's index and its grid picture; a damaged index is dropped, so
// that every thumbnail is made again.
NamedObject* ThumbCache::ReadCheckedIndex(GridSize& oldGrid) {
  const ThumbIndexRead read = ReadIndex(store_ + "/" + indexName_);
  NamedObject* index = read.index;
  gridPath_ = GridFileOf(read.grid);
  oldGrid = OldGridSize(gridPath_);
  // An index without a usable grid can pass: its records still give the order of the files, while
  // MatchRecords forgets their cells.
  if (index && !IndexIsSound(index, oldGrid)) {
    FreeObject(index);
    oldGrid = {};
    return nullptr;
  }
  return index;
}

// Gives every file its record from the index (or a new one) and keeps the
// cells of files that have not changed. Answers the files whose cells must
// move; `positions` receives each file's place in the index, -1 for none.
std::vector<size_t> ThumbCache::MatchRecords(NamedObject* index, bool oldGrid, std::vector<int>& positions) {
  std::map<std::string, ThumbSpec*> byName;
  int32_t position = 0;
  for (ThumbSpec* record : ThumbIndexRecords(index)) {
    // Until a cell is settled, `cell` holds the record's place in the index, which becomes the
    // file's position for OrderEntries.
    record->cell = position++;
    if (record->filename) byName.emplace(LowerCase(record->filename), record);
  }
  positions.assign(entries_.size(), -1);
  std::vector<size_t> waiting;
  std::map<std::string, NamedObject*> ownIndexes;
  for (size_t i = 0; i < entries_.size(); ++i) {
    ThumbCacheEntry& entry = entries_[i];
    // A category names its files by their full paths.
    auto found = byName.find(LowerCase(indexOnly_ ? entry.path : entry.name));
    if (found == byName.end()) {
      if (ThumbSpec* record = NewRecord(entry)) AttachRecord(entry, record);
      continue;
    }
    ThumbSpec* record = found->second;
    // A record serves one file: of two names that differ only in case, the first listed takes it
    // and the other gets a new record.
    byName.erase(found);
    // The record of the file's own folder wins; its place is this index's.
    if (ThumbSpec* own = indexOnly_ ? FindThumbSpecOf(entry.path, ownIndexes) : nullptr) {
      // The pixels lie in this index's grid, so place and rect come from its record. The date
      // stays that of the folder's own record and decides below whether the cell is current.
      own->cell = record->cell;
      std::copy(std::begin(record->rect), std::end(record->rect), std::begin(own->rect));
      SetText(own->filename, entry.path);
      record = own;
    }
    positions[i] = record->cell;
    AttachRecord(entry, record);
    if (!oldGrid || !RecordIsCurrent(*record, entry.date, entry.time) || record->rect[0] < 0 || record->rect[1] < 0) {
      ForgetCell(*record);
      continue;
    }
    record->date = entry.date;
    record->time = entry.time;
    const int cell = CellOf(*record);
    // A grid for 35 files has 4 rows; with 12 files left the map has 20 cells, so a record at cell
    // 27 must wait. Its rect is kept, since it tells where the pixels are in the old picture. The
    // cast turns a negative cell into a huge one, which also fails the test.
    if (size_t(cell) >= cellMap_.size() || cellMap_[size_t(cell)]) {
      // Outside the new grid, or a cell another record holds already.
      waiting.push_back(i);
      continue;
    }
    cellMap_[size_t(cell)] = 1;
    record->cell = cell;
    entry.done = true;
  }
  // The records in use have moved to the owner by now, so freeing the folders' indexes does not
  // touch them.
  for (auto& [folder, own] : ownIndexes)
    if (own) FreeObject(own);
  return waiting;
}

// The lowest free cells take the pixels of the cells that moved.
void ThumbCache::MoveWaitingCells(const std::vector<size_t>& waiting, ImageStruct* oldGrid) {
  // Cells are taken and not released in this loop, so the search goes on from the last place
  // instead of starting again.
  int free = 0;
  for (size_t i : waiting) {
    ThumbSpec* record = entries_[i].record;
    while (free < count_ && cellMap_[size_t(free)]) ++free;
    if (free >= count_) {
      ForgetCell(*record);
      continue;
    }
    cellMap_[size_t(free)] = 1;
    const int x = (free % kThumbColumns) * cellWidth_, y = (free / kThumbColumns) * cellHeight_;
    // Copies from the old picture and not within the grid, so an earlier move cannot have
    // overwritten these pixels. The rect changes after the copy, which still reads the old place
    // from it.
    CopyBlockBetween2ImageStruct(oldGrid, record->rect[0], record->rect[1], Grid(), x, y, cellWidth_, cellHeight_);
    record->rect[0] = x;
    record->rect[1] = y;
    record->cell = free;
    entries_[i].done = true;
  }
}

// Files with a place in the index first, in its order, then the others as
// listed.
void ThumbCache::OrderEntries(const std::vector<int>& positions) {
  std::vector<size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), size_t(0));
  auto key = [&](size_t i) {
    // Places in a sound index are below the record cap, so the cap plus i puts new files last:
    // places -1, 4, 2 give the order 2, 1, 0.
    return positions[i] >= 0 ? int64_t(positions[i]) : int64_t(kThumbIndexRecordCap) + int64_t(i);
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  std::vector<ThumbCacheEntry> ordered;
  ordered.reserve(entries_.size());
  for (size_t i : order) ordered.push_back(std::move(entries_[i]));
  entries_ = std::move(ordered);
}

// Callers hold the lock. When no cell is free the count rises by one, and map and grid follow:
// going from 19 to 20 files raises 2 rows to 3 and the map to 30 cells. Without thumbing, or at
// the file cap, nothing grows and the answer is -1.
int ThumbCache::TakeFreeCell() {
  for (int cell = 0; cell < count_ && size_t(cell) < cellMap_.size(); ++cell)
    if (!cellMap_[size_t(cell)]) {
      cellMap_[size_t(cell)] = 1;
      return cell;
    }
  if (style_ & kThumbStyleNoThumbing) return -1;
  if (count_ >= kThumbFileCap) return -1;
  const int cell = count_++;
  const size_t capacity = size_t(kThumbColumns * ThumbGridRows(count_));
  if (cellMap_.size() < capacity) cellMap_.resize(capacity, 0);
  cellMap_[size_t(cell)] = 1;
  return GrowGrid() ? cell : -1;
}

// The grid grows a row at a time; the holder keeps its identity, so every
// record that names it sees the new picture.
bool ThumbCache::GrowGrid() {
  ImageStruct* grid = Grid();
  if (!grid) return false;
  const int width = kThumbColumns * cellWidth_;
  const int height = cellHeight_ * ThumbGridRows(count_);
  if (grid->Width() >= width && grid->Height() >= height) return true;
  ImagePtr larger(CreateImage(PixelBlock(), width, height, false, kThumbGridGrey, true));
  if (!larger) return false;
  CopyBlockBetween2ImageStruct(grid, 0, 0, larger.get(), 0, 0, grid->Width(), grid->Height());
  // The type is read only to hand it back unchanged with the larger picture. The old picture is
  // deleted after the exchange, so the shared data does not point to freed pixels in between.
  ObjType* type = nullptr;
  gridHolder_->pixmap->GetData(type);
  gridHolder_->pixmap->SetData(type, larger.release());
  DeleteImageStruct(grid);
  return true;
}

// Makes one thumbnail, and answers false when no entry is left. Entry and cell are claimed under
// the lock, the picture is made without it, and the lock is taken again to write the cell. A file
// that yields no picture gives its cell back, counts as done and still answers true, so that the
// run goes on.
bool ThumbCache::AssignNextThumbCell(ThreadGetFileThumb* worker) {
  size_t chosen = entries_.size();
  int cell = -1;
  {
    ThumbFrameLock lock(*this);
    while (cursor_ < entries_.size()) {
      ThumbCacheEntry& entry = entries_[cursor_];
      // Entries that have a cell already, or no record, are passed over and marked as done.
      if (!entry.done && entry.record && entry.record->cell == -1) break;
      entry.done = true;
      ++cursor_;
    }
    if (cursor_ >= entries_.size()) {
      state = (state & ~uint32_t(kThumbsRunning)) | kThumbsDone;
      return false;
    }
    chosen = cursor_++;
    cell = TakeFreeCell();
    state |= kThumbGridChanged;
  }
  ThumbCacheEntry& entry = entries_[chosen];
  WH full{0, 0};
  ImagePtr thumb;
  if (cell >= 0) thumb = MakeFileThumbImage(entry.path, TargetSize(), full, *this, worker);
  ThumbFrameLock lock(*this);
  if (thumb) {
    PutThumbInCell(entry, cell, thumb.get(), full);
  } else if (cell >= 0 && size_t(cell) < cellMap_.size()) {
    cellMap_[size_t(cell)] = 0;
  }
  entry.done = true;
  if (worker) finished_.push_back(chosen);
  return true;
}

void ThumbCache::PutThumbInCell(ThumbCacheEntry& entry, int cell, ImageStruct* thumb, WH full) {
  ThumbSpec* record = entry.record;
  if (!record || !thumb) return;
  // The file's write time and not the present one, so RecordIsCurrent accepts the cell at the next
  // load if the file has not changed.
  record->date = entry.date;
  record->time = entry.time;
  record->size = full;
  record->dpi = thumb->dotsPerInch;
  // A record with a cell keeps its place and gets new pixels there. A new one in cell 23 is put at
  // 300, 160 when cells are 100 x 80.
  if (record->cell == -1) {
    record->rect[0] = (cell % kThumbColumns) * cellWidth_;
    record->rect[1] = (cell / kThumbColumns) * cellHeight_;
    record->image = gridHolder_;
    record->cell = cell;
  }
  // A picture larger than the cell is cut, so it cannot run into the neighbouring cells.
  record->rect[2] = std::min(thumb->Width(), cellWidth_);
  record->rect[3] = std::min(thumb->Height(), cellHeight_);
  if (ImageStruct* grid = Grid()) {
    CopyBlockBetween2ImageStruct(thumb, 0, 0, grid, record->rect[0], record->rect[1], record->rect[2],
                                 record->rect[3]);
    // A grid drawn before keeps its picture on its device: the cell is
    // written there too.
    WriteDeviceRect(grid, record->rect[0], record->rect[1], record->rect[2], record->rect[3]);
  }
}

void ThumbCache::AddEntry(ThumbCacheEntry entry) {
  ThumbFrameLock lock(*this);
  entries_.push_back(std::move(entry));
}

// The entry stays in the list without a record, so the cursor and the indexes in finished_ still
// fit. The record itself is not freed here.
void ThumbCache::ForgetRecord(ThumbSpec* record) {
  ThumbFrameLock lock(*this);
  for (ThumbCacheEntry& entry : entries_) {
    if (entry.record != record) continue;
    const int cell = record->cell >= 0 ? CellOf(*record) : -1;
    if (cell >= 0 && size_t(cell) < cellMap_.size()) cellMap_[size_t(cell)] = 0;
    entry.record = nullptr;
    entry.cell = nullptr;
    entry.done = true;
  }
  state |= kThumbIndexChanged;
}

// Makes a record's thumbnail anew from `picture`, or from its file when that is null. The picture
// is prepared before the lock is taken, and a failure up to then leaves the old cell as it was.
bool ThumbCache::RemakeRecord(ThumbSpec* record, ImageStruct* picture) {
  ThumbCacheEntry* found = nullptr;
  for (ThumbCacheEntry& entry : entries_)
    if (entry.record == record) found = &entry;
  if (!found) return false;
  ImagePtr made;
  WH full{0, 0};
  if (!picture) {
    made = MakeFileThumbImage(found->path, TargetSize(), full, *this, nullptr);
    picture = made.get();
  } else {
    full = WH{float(picture->Width()) * pixelUnit_, float(picture->Height()) * pixelUnit_};
  }
  if (!picture) return false;
  // A picture made from the file was asked for at TargetSize already. A given one is fitted as a
  // clone, so the caller's stays as it is; if fitting gives nothing, the given picture is used and
  // cut to the cell.
  ImagePtr fitted = made ? nullptr : FitThumbImage(ImagePtr(picture->Clone()), TargetSize());
  ThumbFrameLock lock(*this);
  const int own = record->cell >= 0 ? CellOf(*record) : -1;
  const int cell = own >= 0 ? own : TakeFreeCell();
  if (cell < 0) return false;
  PutThumbInCell(*found, cell, fitted ? fitted.get() : picture, full);
  found->done = true;
  state |= kThumbGridChanged;
  return true;
}

std::vector<size_t> ThumbCache::TakeFinished() {
  ThumbFrameLock lock(*this);
  // The list is emptied in the same step, so an index is handed out once.
  return std::exchange(finished_, {});
}

// Removes the index, the pictures that share its base name and the folder's own grid, in both
// formats. Files that do not exist are passed over.
void ThumbCache::DeleteCacheFiles(const std::string& indexPath) const {
  std::error_code error;
  fs::remove(indexPath, error);
  const fs::path base = fs::path(indexPath).replace_extension();
  fs::remove(base.string() + ".png", error);
  fs::remove(base.string() + ".jpg", error);
  if (store_.empty()) return;
  fs::remove(GridPath("png"), error);
  fs::remove(GridPath("jpg"), error);
}

// Writes nothing without a real folder, when the style forbids it or when no change bit is set. If
// just the index has changed, the picture is normally left as it is.
void ThumbCache::SaveThumbInfo(bool saveImage, const std::vector<ThumbSpec*>* order) {
  std::error_code error;
  const uint32_t now = state;
  if (store_.empty() || !fs::is_directory(store_, error)) return;
  if (style_ & (kThumbStyleNoThumbSaving | kThumbStyleNoThumbing)) return;
  if (!(now & (kThumbGridChanged | kThumbIndexChanged))) return;
  WriteThumbCache(store_ + "/" + indexName_, saveImage && (now & kThumbGridChanged), order);
  state &= ~uint32_t(kThumbGridChanged | kThumbIndexChanged);
}

void ThumbCache::WriteThumbCache(const std::string& indexPath, bool saveImage, const std::vector<ThumbSpec*>* order) {
  ThumbFrameLock lock(*this);
  std::vector<ThumbSpec*> records;
  if (order) {
    records = *order;
  } else {
    for (const ThumbCacheEntry& entry : entries_)
      if (entry.record) records.push_back(entry.record);
  }
  ImageStruct* grid = Grid();
  // With no records or no grid the old files are deleted, or the next load would bring back what
  // has been dropped.
  if (records.empty() || !grid) {
    DeleteCacheFiles(indexPath);
    return;
  }
  const bool lossless = (style_ & kThumbStyleLosslessThumb) != 0;
  const char* extension = lossless ? "png" : "jpg";
  std::string gridPath = gridPath_;
  const char* oldExtension = GetFileNameExt(gridPath.c_str());
  const bool renamed = !oldExtension || !SameNoCase(oldExtension, extension);
  if (renamed) {
    std::error_code error;
    fs::remove(gridPath, error);
    // The pointer difference is the length up to and including the dot: "grid.jpg" keeps "grid."
    // and gets "png". A path without an extension gets a dot first.
    gridPath = (oldExtension ? gridPath.substr(0, size_t(oldExtension - gridPath.c_str())) : gridPath + ".") +
               extension;
    gridPath_ = gridPath;
  }
  // After a change of extension the old file has been removed, so the picture is written even when
  // the caller did not ask for it.
  if (saveImage || renamed) {
    // Written beside the grid and renamed when complete, so a failed save does not leave a partial
    // picture under the name that the index gives.
    const std::string temp = gridPath + ".new." + extension;
    std::error_code error;
    if (SaveImage(temp.c_str(), grid, kSaveRefuseReadOnly, 100))
      fs::rename(temp, gridPath, error);
    else
      fs::remove(temp, error);
  }

  WriteThumbIndex(indexPath, gridPath, records);
}

void ThumbCache::StartThumbs() {
  state = (state & ~uint32_t(kThumbStopRequested)) | kThumbsRunning;
  if (state & kThumbsDone) return;
  cursor_ = 0;
  // Without thumbing the loop runs to its end in the caller's thread, so nothing is queued in
  // finished_ and no worker messages are needed.
  if (style_ & kThumbStyleNoThumbing) {
    while (AssignNextThumbCell(nullptr)) {
    }
    return;
  }
  worker_ = std::make_unique<ThreadGetFileThumb>(*this);
  worker_->Start();
}

void ThumbCache::StopThumbs() {
  state = (state | kThumbStopRequested) & ~uint32_t(kThumbsRunning);
  // Stop is called before the lock is taken, because the worker takes the same lock in
  // AssignNextThumbCell. Finished indexes that nobody has fetched are dropped below.
  if (worker_) worker_->Stop();
  worker_.reset();
  ThumbFrameLock lock(*this);
  finished_.clear();
}

void ThumbCache::WorkerMessage(uint32_t message) {
  switch (message) {
    case kMsgThumbDone:
      state |= kThumbGridChanged;
      if (doneListener_) doneListener_();
      break;
    case kMsgThumbsFinished: {
      // The worker is gone before the script runs, so a script that starts thumbnails again gets a
      // new worker that is not reset afterwards.
      if (worker_) worker_->Stop();
      worker_.reset();
      TaggedValue result;
      if (owner_) owner_->CallScript("OnThumbFinish", nullptr, result);
      result.Clearance();
      break;
    }
    case kMsgThumbSnapshot:
      if (worker_) worker_->TakeSnapshotRequest();
      break;
    case kMsgThumbStopped:
      worker_.reset();
      break;
    default:
      break;
  }
}
