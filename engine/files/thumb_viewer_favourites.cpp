// The favourites strip of a thumbnail browser: a slot-mode ThumbFrame of
// one row whose files (full paths) and thumbnails are kept in the
// persistent folder "favorite", in an index and a grid of the same form as
// a folder's cache.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_times.h"
#include "engine/files/image_thumb.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_spec.h"
#include "engine/files/thumb_viewer.h"
#include "engine/pixels/pixel_conversion.h"
#include "engine/platform/draw/image_device.h"
#include "engine/platform/image/image_create.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/icon_image.h"

namespace {

namespace fs = std::filesystem;

// The strip's empty cells show the panels' grey.
constexpr RGBA kFavouritesGridFill{192, 192, 192, 255};

// access also succeeds for a readable folder, hence the separate directory test.
bool Readable(const char* file) { return file && *file && access(file, R_OK) == 0 && !fs::is_directory(file); }

// A null name or a failing stat counts as 0 bytes.
int64_t FileBytes(const char* file) {
  struct stat facts {};
  return file && stat(file, &facts) == 0 ? int64_t(facts.st_size) : 0;
}

// The old string is freed before the new one is copied, so text must not point into target. A null
// text leaves target null.
void CopyText(char*& target, const char* text) {
  MemFree(target);
  target = text ? NewString(text) : nullptr;
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// The strip's cell of a file, with the file's facts.
ImageThumb* NewFavouriteCell(ThumbViewer& browser, ThumbFrame& strip, const std::string& file, int32_t date,
                             int32_t time) {
  // The cell is named by the file name alone, while its path keeps the full path that AddFavourite
  // later compares.
  ImageThumb* cell = browser.NewThumbIcon(FileNameOf(file).c_str(), &strip);
  if (!cell) return nullptr;
  CopyText(cell->path, file.c_str());
  cell->date = date;
  cell->time = time;
  cell->fileSize = FileBytes(file.c_str());
  return cell;
}

// Gives null without an application context, without a registered ThumbSpec class, or when the
// created object is not a ThumbSpec.
ThumbSpec* NewRecordUnder(NamedObject* parent) {
  ObjType* type = g_appContext ? g_appContext->GetObjectClass("ThumbSpec") : nullptr;
  return type ? dynamic_cast<ThumbSpec*>(type->NewObject(nullptr, parent)) : nullptr;
}

// The source cell's thumbnail, copied from its grid into the strip's cell
// at `slot`.
void CopyFavouritePixels(const ThumbSpec& source, ThumbCache& cache, int slots, ThumbSpec& record) {
  // The caller must have set record.rect[0] to the slot's x position, because the copy below
  // writes there.
  ImageStruct* from = source.image ? source.image->Picture() : nullptr;
  ImageStruct* grid = cache.SlotGrid(slots, kFavouritesGridFill);
  record.image = cache.GridHolder();
  // The size starts at -1 by -1 and is replaced only once there is something to copy, so each
  // early return leaves a record that has its place in the grid but no picture size.
  record.rect[2] = record.rect[3] = -1;
  if (!from || !grid || source.rect[0] < 0 || source.rect[1] < 0) return;
  // The block is cut to the smallest of the source size, the cell size and what is left of the
  // source picture. A thumbnail 100 wide at x 240 in a picture 300 wide, going into a cell 96
  // wide, is copied min(100, 96, 60) = 60 wide.
  const int width = std::min({source.rect[2], cache.CellWidth(), from->Width() - source.rect[0]});
  const int height = std::min({source.rect[3], cache.CellHeight(), from->Height() - source.rect[1]});
  if (width <= 0 || height <= 0) return;
  record.rect[2] = width;
  record.rect[3] = height;
  CopyBlockBetween2ImageStruct(from, source.rect[0], source.rect[1], grid, record.rect[0], 0, width, height);
  WriteDeviceRect(grid, record.rect[0], 0, width, height);
}

}  // namespace

// The kind fills the format's single %s: a kind "tree" turns "_%s_thumb.yspc" into
// "_tree_thumb.yspc". A name that does not fit the buffer gives an empty result instead of a
// shortened name, and callers take an empty index path as a reason to stop.
std::string ThumbViewer::FavouritesFile(const char* format) const {
  const std::string kind = CurrentCategory();
  if (kind.empty()) return {};
  char name[256];
  if (std::snprintf(name, sizeof name, format, kind.c_str()) >= int(sizeof name)) return {};
  return GetPersistFileName("favorite", name);
}

void ThumbViewer::LoadFavourites() {
  if (!favStrip_ || !favStrip_->InSlotMode()) return;
  const std::string indexPath = FavouritesFile("_%s_thumb.yspc");
  if (indexPath.empty()) return;
  ThumbCache& cache = favStrip_->Cache();
  const int slots = favStrip_->SlotCount();
  for (ThumbSpec* record : cache.LoadSlotIndex(indexPath, FavouritesFile("_%s_thumb.jpg"), slots)) {
    // A favourite whose file is gone is dropped.
    ImageThumb* cell = Readable(record->filename)
                           ? NewFavouriteCell(*this, *favStrip_, record->filename, record->date, record->time)
                           : nullptr;
    if (!cell) {
      // A record that gets no cell has no owner to pass to, so it is unlinked and freed here; the
      // others go to their cell through TakeRecord.
      record->RemoveForDelete();
      TreeNode::Free(record);
      continue;
    }
    // The strip's index stores full paths in filename, so the same text serves for both fields.
    CopyText(record->fullPath, record->filename);
    record->image = cache.GridHolder();
    cell->thumbFlags |= kThumbDone;
    cell->TakeRecord(record);
    cell->Initialize();
    // The slot is not stored separately but found from the thumbnail's x position, the reverse of
    // the product in AddFavourite: with cells 96 wide, x 288 is slot 3.
    favStrip_->PlaceInSlot(cell, record->rect[0] / cache.CellWidth());
  }
  // Filling the strip is not a change to save. Since the bits are cleared after the loop, dropping
  // a favourite whose file is gone does not by itself make SaveFavourites write.
  cache.state &= ~uint32_t(kThumbFavouritesChanged | kThumbIndexChanged);
  favStrip_->ConfigureChildren(nullptr);
}

void ThumbViewer::AddFavourite(FileIcon* source, ThumbFrame* strip) {
  if (!source || !source->path || !strip || !strip->InSlotMode()) return;
  const std::string file = source->path;
  // Letter case is ignored, so a favourite /p/a.png also keeps out /P/A.PNG.
  for (ImageThumb* cell : strip->Cells())
    if (cell->path && strncasecmp(file.c_str(), cell->path, std::strlen(cell->path)) == 0) return;
  int slot = strip->FreeSlot();
  if (slot < 0) {
    // All slots are taken: the strip's last favourite gives way.
    const std::vector<ImageThumb*> cells = strip->Cells();
    if (cells.empty()) return;
    // The slot number has to be read before the cell is released from it and deleted; the new
    // favourite then takes the same slot.
    slot = std::max(0, strip->SlotOf(cells.back()));
    strip->FreeSlotOf(cells.back());
    strip->DeleteChild(cells.back(), 0, 1);
  }
  ImageThumb* from = ImageThumbOf(source);
  int32_t date = from ? from->date : 0, time = from ? from->time : 0;
  // A source that is not a thumbnail cell carries no date, so the file's own modification time is
  // used.
  if (!from) GetFileModifiedTime(file.c_str(), date, time);
  ImageThumb* cell = NewFavouriteCell(*this, *strip, file, date, time);
  if (!cell) return;
  ThumbCache& cache = strip->Cache();
  // SaveFavourites returns early unless this bit is set.
  cache.state |= kThumbFavouritesChanged;
  // Every favourite has a record, so that it is written; its thumbnail is
  // copied when the source has one.
  if (ThumbSpec* record = NewRecordUnder(cell)) {
    ThumbSpec* sourceRecord = from ? from->Record() : nullptr;
    CopyText(record->filename, file.c_str());
    CopyText(record->fullPath, file.c_str());
    record->date = date;
    record->time = time;
    // The x position must be set before CopyFavouritePixels, which copies to it, and it is also
    // what LoadFavourites turns back into the slot.
    record->rect[0] = slot * cache.CellWidth();
    record->rect[1] = 0;
    if (sourceRecord) {
      CopyText(record->ttype, sourceRecord->ttype);
      record->size = sourceRecord->size;
      CopyFavouritePixels(*sourceRecord, cache, strip->SlotCount(), *record);
    }
    cell->thumbFlags |= kThumbDone;
    cell->TakeRecord(record);
  }
  cell->Initialize();
  strip->PlaceInSlot(cell, slot);
  strip->ConfigureChildren(nullptr);
  // Focus is set by cell name, after the cell has been placed and the strip laid out.
  strip->SetFocusThumb(cell->Name(), false, false);
  strip->UpdateSelf(0);
}

// A cell without a slot in this strip is ignored. Without remove, only the slot is released and
// the cell stays a child of the strip.
void ThumbViewer::RemoveFavourite(ImageThumb* cell, bool remove) {
  if (!favStrip_ || !cell || favStrip_->SlotOf(cell) < 0) return;
  favStrip_->FreeSlotOf(cell);
  if (!remove) return;
  favStrip_->DeleteChild(cell, 0, 1);
  favStrip_->ConfigureChildren(nullptr);
  favStrip_->UpdateSelf(0);
}

// Nothing is written when the style forbids making or saving thumbnails, or when the favourites
// are unchanged since they were loaded or last saved.
void ThumbViewer::SaveFavourites() {
  if (!favStrip_ || !favStrip_->InSlotMode() || (style & (kThumbStyleNoThumbSaving | kThumbStyleNoThumbing))) return;
  ThumbCache& cache = favStrip_->Cache();
  if (!(cache.state & kThumbFavouritesChanged)) return;
  const std::string indexPath = FavouritesFile("_%s_thumb.yspc");
  if (indexPath.empty()) return;
  std::vector<ThumbSpec*> order;
  for (ImageThumb* cell : favStrip_->Cells())
    if (ThumbSpec* record = cell->Record()) order.push_back(record);
  // Favourites without thumbnails are kept too: the grid is made for them.
  if (!order.empty()) {
    // A failure to create the folder is not reported; the write below is tried all the same.
    std::error_code error;
    fs::create_directories(fs::path(indexPath).parent_path(), error);
    cache.SlotGrid(favStrip_->SlotCount(), kFavouritesGridFill);
  }
  // This also runs with an empty list, so a strip that has lost its last favourite is still passed
  // on for writing, only without a grid being made first.
  cache.WriteThumbCache(indexPath, true, &order);
  cache.state &= ~uint32_t(kThumbFavouritesChanged);
}
