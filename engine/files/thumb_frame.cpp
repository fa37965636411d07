/*
 * Shows one folder as wrapped rows of thumbnail cells, or a favourites strip as a row of slots.
 * Loading runs from SetFolderAndLoad through SetPath, which saves and drops the old folder, to
 * LoadFolder, which has the `ThumbCache` list the files and makes one cell per entry, and then
 * StartThumbs. Finished thumbnails come back through ThumbsDone, which marks and redraws their
 * cells. Cells and cache entries share `ThumbSpec` records, so a cell that goes must have its
 * record forgotten by the cache, and the worker is stopped before entries change. Drops, deletions
 * and reordering keep files, cells and index in step and set the cache's state bits so that the
 * next save writes them.
 */
#include "engine/files/thumb_frame.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/files/dropped_item_window.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_times.h"
#include "engine/files/image_thumb.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_spec.h"
#include "engine/files/thumb_viewer.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

namespace fs = std::filesystem;

// Device pixels for the cache's grid cells. The constructor multiplies it by PixelLength(1) for
// the frame's own thumbWidth and thumbHeight, which are lengths in application units.
constexpr float kCellPixels = 80;
// Used only while the frame's `filter` is null. An empty `filter` is passed on as it is, and the
// cache then shows all files.
constexpr const char* kDefaultFilter = "yobj,ycls,yspc";
constexpr const char* kDeleteFailed = "Cannot delete the file <b>%s</b>.";

// The old text is freed before the new one is copied, so `text` must not point into the field's
// own string. A null `text` leaves the field null.
void StoreText(char*& field, const char* text) {
  MemFree(field);
  field = text ? NewString(text) : nullptr;
}

bool SameFolder(const char* a, const char* b) {
  // Two null folders count as the same, a null and a named one do not.
  if (!a || !b) return a == b;
  std::error_code error;
  // Finds one directory behind different spellings or links. It fails for names that are not on
  // the disk, such as "|SearchResult", and those are then compared as text.
  if (std::filesystem::equivalent(a, b, error)) return true;
  return std::strcmp(a, b) == 0;
}

// Hides a border object that the frame holds among its own objects.
void HideOwnBorder(NamedObject* frame, NamedObject* border) {
  auto* drawable = dynamic_cast<NamedDrawingObject*>(border);
  if (drawable && frame->IsAncestorOf(drawable, nullptr)) drawable->draw_style |= kDrawStyleHidden;
}

}  // namespace

ThumbFrame::ThumbFrame(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {
  const float pixel = PixelLength(1);
  thumbWidth = kCellPixels * pixel;
  thumbHeight = kCellPixels * pixel;
  // Its cells wrap into rows; the frame keeps the height it is given,
  // scrolling the rows, rather than growing and shrinking with them (an
  // empty frame still takes what is dropped on it).
  layout |= kLayHorizontal | kLayWrap | kLayFixedH;
  cache_ = std::make_unique<ThumbCache>(this, int(kCellPixels), int(kCellPixels));
  // The listener keeps a bare pointer to the frame. That holds because the frame owns the cache
  // and destroys it in Clearance.
  cache_->SetDoneListener([this] { ThumbsDone(); });
}

ThumbFrame::~ThumbFrame() = default;

ThumbFrame* ThumbFrameOf(TreeNode* node) { return dynamic_cast<ThumbFrame*>(NamedObjectOf(node)); }

void ThumbFrame::Initialize() {
  HideOwnBorder(this, border);
  HideOwnBorder(this, select_border);
  Frame::Initialize();
}

void ThumbFrame::MarkDestroy() {
  StopThumbs();
  Frame::MarkDestroy();
}

void ThumbFrame::BeforeChildClearance() {
  // The cells go before the frame: the cache lets go of their records.
  StopThumbs();
  if (cache_) cache_->Clear();
  // The slots are emptied but not removed, so the strip keeps its slot count and no slot points at
  // a cell that is about to go.
  std::fill(slots_.begin(), slots_.end(), nullptr);
  Frame::BeforeChildClearance();
}

void ThumbFrame::Clearance() {
  // The worker must have ended before the cache it fills is destroyed. Afterwards `cache_` is
  // null, so calls that can still arrive while the base class clears up, such as ForgetCellRecord,
  // test it first.
  StopThumbs();
  cache_.reset();
  for (char** text : {&path, &filter, &menu}) StoreText(*text, nullptr);
  ReleaseBorders();
  Frame::Clearance();
}

void ThumbFrame::ReleaseBorders() {
  // Gives back the reference the frame holds on each border. The slot is nulled after that, so a
  // second call releases nothing twice.
  for (NamedObject** slot : {&thumb_border, &border, &select_border}) {
    if (*slot) (*slot)->SubRefObject(this);
    *slot = nullptr;
  }
}

void ThumbFrame::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  // The cache keeps its own copy of the style bits, which would go stale if a script changed
  // `style` and this did not pass it on.
  if (member == &style && cache_) cache_->SetStyle(style);
}

NamedObject* ThumbFrame::WhenChildAdded(NamedObject* child, unsigned char update) {
  // LoadFolder zeroes the state after making its cells, so a bit set here while a folder is
  // loading does not count as a change to be saved.
  if (cache_ && ImageThumbOf(child)) cache_->state |= kThumbIndexChanged;
  return Frame::WhenChildAdded(child, update);
}

void ThumbFrame::ForgetCellRecord(NamedObject* child) {
  // In a strip only the slot is given up and the record is left alone. In a folder frame the cache
  // also frees the record's grid cell for another thumbnail.
  if (InSlotMode()) {
    FreeSlotOf(child);
    return;
  }
  if (ImageThumb* cell = ImageThumbOf(child); cell && cache_) {
    if (ThumbSpec* record = cell->Record()) cache_->ForgetRecord(record);
    cache_->state |= kThumbIndexChanged;
  }
}

bool ThumbFrame::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  ForgetCellRecord(child);
  return Frame::WhenChildRemoved(child, update, region);
}

// A cell deleted at once is gone before the removal is announced, so the
// cache lets go of its record first.
bool ThumbFrame::DeleteChild(NamedObject* child, unsigned char update, unsigned char now) {
  // Only for a direct child that is deleted at once. Other removals reach ForgetCellRecord through
  // WhenChildRemoved.
  if (now && child && child->ParentObject() == this) ForgetCellRecord(child);
  return Frame::DeleteChild(child, update, now);
}

// Zero or a negative count gives 10 slots. Cells placed earlier lose their slots, since the whole
// list is replaced.
void ThumbFrame::SetSlotMode(int slots) { slots_.assign(size_t(slots > 0 ? slots : 10), nullptr); }

int ThumbFrame::SlotOf(const ImageThumb* cell) const {
  // Free slots hold null, so searching for a null cell would find the first free slot instead of
  // answering -1.
  if (!cell) return -1;
  const auto found = std::find(slots_.begin(), slots_.end(), cell);
  return found == slots_.end() ? -1 : int(found - slots_.begin());
}

int ThumbFrame::FreeSlot() const {
  const auto found = std::find(slots_.begin(), slots_.end(), nullptr);
  return found == slots_.end() ? -1 : int(found - slots_.begin());
}

void ThumbFrame::PlaceInSlot(ImageThumb* cell, int slot) {
  if (slots_.empty() || !cell) return;
  // The old slot is freed first, so a cell never stands in two slots. The new slot is clamped:
  // with 10 slots, 12 becomes 9 and -3 becomes 0. A cell already there loses its slot but stays a
  // child of the frame.
  if (const int old = SlotOf(cell); old >= 0) slots_[size_t(old)] = nullptr;
  slots_[size_t(std::clamp(slot, 0, int(slots_.size()) - 1))] = cell;
}

void ThumbFrame::FreeSlotOf(NamedObject* child) {
  const int slot = SlotOf(ImageThumbOf(child));
  if (slot < 0) return;
  slots_[size_t(slot)] = nullptr;
  if (cache_) cache_->state |= kThumbFavouritesChanged | kThumbIndexChanged;
}

std::vector<ImageThumb*> ThumbFrame::Cells() {
  // Answers a copy in child order, so callers may reorder or free cells while they walk it. Cells
  // already marked for destruction are left out.
  std::vector<ImageThumb*> cells;
  for (TreeNode* node : ChildrenOf(this))
    if (ImageThumb* cell = ImageThumbOf(node); cell && !(cell->flags & kObjMarkedDestroy)) cells.push_back(cell);
  return cells;
}

float ThumbFrame::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                unsigned char boxOnly) {
  const float distance = Frame::CheckHitState(x, y, code, child, local, boxOnly);
  // During a drag, a frame that accepts drops must not be seen through, or a drop on its empty
  // ground would go to what lies behind it.
  if ((drag_style & kFrameDragAcceptDropped) && g_platformContext && g_platformContext->draggedObject)
    code &= ~static_cast<unsigned long>(kFrameHitSeeThrough);
  return distance;
}

bool ThumbFrame::ConfigureChildren(void* arg) {
  // Places are numbered from 1, as MoveCellTo counts them, and every cell has its order and size
  // before the base class lays them out.
  int place = 0;
  for (ImageThumb* cell : Cells()) {
    cell->order = ++place;
    cell->DefaSizeSettings();
  }
  return Frame::ConfigureChildren(arg);
}

void ThumbFrame::MoveCellTo(ImageThumb* cell, int to) {
  if (!cell || cell->Parent() != this) return;
  std::vector<ImageThumb*> cells = Cells();
  cells.erase(std::find(cells.begin(), cells.end(), cell));
  // `to` counts from 1 among the cells without the moved one. With A B C D, moving A to 3 leaves B
  // C D, gives `at` = min(2, 3) = 2, and yields B C A D. Anything up to 1 means first, anything
  // too large means last.
  const size_t at = to <= 1 ? 0 : std::min(size_t(to) - 1, cells.size());
  cells.insert(cells.begin() + std::ptrdiff_t(at), cell);
  // Each cell in turn goes to the end: the cells then stand in this order.
  for (ImageThumb* each : cells) SetToLast(each);
  if (cache_) cache_->state |= kThumbIndexChanged;
  ConfigureChildren(nullptr);
}

void ThumbFrame::SetPath(const char* folder) {
  // The order matters: the worker ends first, the index is saved while the cells still hold their
  // records, the cache lets its entries go, and only then are the cells freed. `path` changes
  // last, so the save still belongs to the old folder.
  StopThumbs();
  if (!(style & kThumbViewNoThumbing)) SaveThumbInfo(true);
  if (cache_) cache_->Clear();
  for (ImageThumb* cell : Cells()) {
    cell->RemoveForDelete();
    TreeNode::Free(cell);
  }
  // Equal text is not stored again, which also covers a caller that passes `path` itself:
  // StoreText would free it before copying.
  if (!path || !folder || std::strcmp(path, folder) != 0) StoreText(path, folder);
}

ThumbViewer* ThumbFrame::Browser() {
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject())
    if (ThumbViewer* browser = ThumbViewerOf(up)) return browser;
  return nullptr;
}

// The cells of a browser's frames are of the browser's kind.
ImageThumb* ThumbFrame::NewCell(const ThumbCacheEntry& entry) {
  ThumbViewer* browser = Browser();
  ImageThumb* cell =
      browser ? browser->NewThumbIcon(entry.name.c_str(), this) : NewImageThumb(entry.name.c_str(), this);
  if (!cell) return nullptr;
  StoreText(cell->path, entry.path.c_str());
  cell->date = entry.date;
  cell->time = entry.time;
  std::error_code error;
  const auto bytes = std::filesystem::file_size(entry.path, error);
  // A file whose size cannot be read still gets a cell, with size 0.
  cell->fileSize = error ? 0 : int64_t(bytes);
  if (entry.done) cell->thumbFlags |= kThumbDone;
  if (style & kThumbViewTranslate) cell->style |= 0x2000;
  if (style & kThumbViewNoPopupInfo) cell->draw_style &= ~kDrawStylePopHint;
  cell->TakeRecord(entry.record);
  cell->Initialize();
  return cell;
}

void ThumbFrame::LoadFolder(const std::vector<std::string>* files) {
  if (!path || !cache_) return;
  // The cache filters, names its files and scales by these settings, so they must be in place
  // before it lists the folder.
  cache_->SetStyle(style);
  cache_->SetFilter(filter ? filter : kDefaultFilter);
  cache_->SetNames(indexName, gridBase);
  cache_->SetScale(scale_);
  if (!cache_->LoadFolder(path, files)) return;
  // Stays null when no cell could be made. ThumbsDone passes over such entries.
  for (ThumbCacheEntry& entry : cache_->Entries()) entry.cell = NewCell(entry);
  cache_->state = 0;
  ConfigureChildren(nullptr);
}

void ThumbFrame::SetFolderAndLoad(const char* folder, bool update, const std::vector<std::string>* files) {
  SetPath(folder);
  LoadFolder(files);
  // LoadFolder zeroes the state only when it succeeds. This drops the old folder's stop, done,
  // running and changed bits in the other cases too, before StartThumbs, but keeps
  // kThumbFavouritesChanged.
  if (cache_) cache_->state &= ~uint32_t(0x1 | 0x2 | 0x4 | 0x8 | 0x20);
  StartThumbs();
  if (update) UpdateSelf(0);
}

void ThumbFrame::SetFilePath(const char* folder, bool update, bool force) {
  if (!folder) return;
  // Compared with the folder the frame shows: a `path` its script gave is
  // not shown until it is loaded here.
  const bool shown = cache_ && !cache_->Folder().empty() && SameFolder(cache_->Folder().c_str(), folder);
  if (force || !shown) SetFolderAndLoad(folder, update);
}

void ThumbFrame::SaveThumbInfo(bool saveImage) {
  if (!cache_) return;
  // Records go out in the order of the cells, so an arrangement made with MoveCellTo is what the
  // index keeps.
  std::vector<ThumbSpec*> order;
  for (ImageThumb* cell : Cells())
    if (ThumbSpec* record = cell->Record()) order.push_back(record);
  cache_->SaveThumbInfo(saveImage, &order);
}

void ThumbFrame::StartThumbs() {
  if (cache_) cache_->StartThumbs();
  // Made on this thread: the cells show them at once.
  if (cache_ && (style & kThumbViewNoThumbing)) ThumbsDone();
}

void ThumbFrame::StopThumbs() {
  if (cache_) cache_->StopThumbs();
}

void ThumbFrame::ThumbsDone() {
  if (!cache_) return;
  std::vector<ThumbCacheEntry>& entries = cache_->Entries();
  // Finished thumbnails are reported as indexes into the entries, so each is checked against the
  // present size before use.
  for (size_t i : cache_->TakeFinished())
    if (auto* cell = i < entries.size() ? dynamic_cast<ImageThumb*>(entries[i].cell) : nullptr) {
      cell->thumbFlags |= kThumbDone;
      cell->UpdateSelf(0);
    }
}

bool ThumbFrame::SetThumbScale(float scale) {
  // Clamped before it is compared: at scale 2, a request for 5 becomes 2, changes nothing and
  // answers false without a new layout.
  scale = std::clamp(scale, 0.25f, 2.0f);
  if (scale == scale_) return false;
  scale_ = scale;
  if (cache_) cache_->SetScale(scale);
  ConfigureChildren(nullptr);
  UpdateSelf(0);
  return true;
}

void ThumbFrame::UpdateCurrentThumb(NamedObject* object, bool update) {
  auto* drawable = dynamic_cast<NamedDrawingObject*>(object);
  // The selection is collected before any thumbnail is remade, because FirstSelected and
  // NextSelected walk it with a position kept in the frame.
  std::vector<ImageThumb*> chosen;
  for (NamedDrawingObject* item = FirstSelected(); item; item = NextSelected())
    if (ImageThumb* cell = ImageThumbOf(item)) chosen.push_back(cell);
  for (ImageThumb* cell : chosen) {
    ThumbSpec* record = cell->Record();
    if (!record || !cache_) continue;
    // Drawn anew for each cell, since each has its own background. Without a drawable object it
    // stays null and RemakeRecord reads the cell's file.
    ImagePtr picture;
    if (drawable) {
      XY at{0, 0};
      WH size = drawable->MySize();
      picture.reset(drawable->GetObjectThumbImage(at, size, cell->background, false));
    }
    if (cache_->RemakeRecord(record, picture.get())) cell->thumbFlags |= kThumbDone;
    if (update) cell->UpdateSelf(0);
  }
}

void ThumbFrame::SetFocusThumb(const char* filename, bool update, bool notify) {
  ImageThumb* cell = filename ? ImageThumbOf(MyChild(filename)) : nullptr;
  if (!cell) return;
  Select(cell, kSelectAlone, notify, update);
  FocusOnChild(cell, notify, update);
}

void ThumbFrame::AnnounceCategory(const std::string& list) {
  NamedDrawingObject* receiver = ScriptReceiver();
  DictionaryPtr args = NewHandlerArguments(receiver);
  AddTextArgument(args.get(), "cat", list.c_str());
  TaggedValue result;
  receiver->CallScriptHandler("OnCategoryChange", std::move(args), result);
  result.Clearance();
}

int ThumbFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kActionMenuChosen) return Frame::ActionNotify(sender, code, data);
  // A menu choice is offered to the script first, then to a connection, and only then to the
  // parent, with this frame as sender. The first that takes it ends the chain.
  if (OfferMenuCommand(ScriptReceiver(), sender)) return 0;
  if (!NotifyConnection(this, code, sender))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, sender);
  return 0;
}

NamedDrawingObject* ThumbFrame::ScriptReceiver() {
  if (ThumbViewer* browser = Browser()) return browser;
  return this;
}

namespace {

bool IsVirtualFolder(const char* folder) { return folder && folder[0] == '|'; }

// "OnFileDrop" of the frame: its answer, or -2 without a handler.
int AskScriptToDrop(ThumbFrame& frame, const std::string& source, const char* folder) {
  // Asked of the frame itself, not of ScriptReceiver, so a handler on the browser is not called
  // from here.
  DictionaryPtr args = NewHandlerArguments(&frame);
  AddTextArgument(args.get(), "source", source.c_str());
  AddTextArgument(args.get(), "dest", folder);
  TaggedValue result;
  const bool ran = frame.CallScriptHandler("OnFileDrop", std::move(args), result);
  const int answer = ran ? result.value.i : -2;
  result.Clearance();
  return answer;
}

// The file that a dropped file icon or dropped-item window stands for.
std::string DropSourcePath(NamedObject* item) {
  if (DroppedItemWindow* window = DroppedItemWindowOf(item)) return window->Path();
  FileIcon* icon = FileIconOf(item);
  return icon && icon->path ? icon->path : "";
}

}  // namespace

bool ThumbFrame::DropFile(NamedObject* item, XY at, bool query, int& result) {
  ImageThumb* source = ImageThumbOf(item);
  std::error_code error;
  // `result` ends as -1 for no usable file or a failed copy, 0 for moved or nothing to do, 1 for
  // copied or, in a query, would be taken; a script's answer replaces it. The return value is true
  // only when a cell was added.
  result = -1;
  const std::string sourcePath = DropSourcePath(item);
  if (sourcePath.empty() || !path || !fs::exists(sourcePath, error) || fs::is_directory(sourcePath, error))
    return false;
  result = 0;
  if (item->Parent() == this) return false;
  const std::string name = fs::path(sourcePath).filename().string();
  const bool here = SameFolder(fs::path(sourcePath).parent_path().c_str(), path);
  if (here)
    for (ImageThumb* cell : Cells())
      if (strcasecmp(cell->Name(), name.c_str()) == 0) {
        cell->iconFlags |= kIconDropTarget;
        return false;
      }
  result = 1;
  if (query) return false;
  if (here) {
    result = 0;
    return false;
  }
  const bool isVirtual = IsVirtualFolder(path);
  // With `path` "/pics", dropping "/tmp/a.png" gives "/pics/a.png". A virtual folder has no place
  // on the disk, so its cell points at the source file where it lies.
  const std::string target = isVirtual ? sourcePath : std::string(path) + "/" + name;
  bool moved = false;
  // With a handler, nothing is moved or copied here. Its answer 0 stands for moved and 1 for
  // copied, and both add the cell; any other answer ends the drop and is handed back.
  if (const int answer = AskScriptToDrop(*this, sourcePath, path); answer != -2) {
    result = answer;
    if (answer != 0 && answer != 1) return false;
    moved = answer == 0;
  } else if (!isVirtual) {
    moved = g_scriptContext && (static_cast<PlatformContext*>(g_scriptContext)->modifierState & 0x1);
    const bool done =
        moved ? VMoveFile(sourcePath.c_str(), target.c_str()) : FileCopy(sourcePath.c_str(), target.c_str(), false);
    result = done ? (moved ? 0 : 1) : -1;
    if (!done) return false;
  }
  AddDroppedCell(source, name, target, at);
  // The file has moved, so the cell it was dragged from must name the new place.
  if (moved && source) StoreText(source->path, target.c_str());
  return true;
}

int ThumbFrame::TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                                unsigned char query) {
  if (InSlotMode()) return TakeFavourites(object, list, query);
  if (!drag_style || !path || !object) return -1;
  const XY offset = g_platformContext ? g_platformContext->drag.hotOffset : XY{0, 0};
  const XY at{x - offset.x, y - offset.y};
  std::vector<NamedDrawingObject*> items;
  if (list)
    for (NamedDrawingObject* item = list->First(); item; item = list->Next()) items.push_back(item);
  else
    items.push_back(object);
  bool taken = false;
  for (NamedDrawingObject* item : items) {
    int result = -1;
    // DropFile stands first so that it runs for every item, even after one was taken. A query adds
    // no cell and returns false, so there `result` 1 counts as taken.
    taken = DropFile(item, at, query, result) || (query && result == 1) || taken;
  }
  // Only files come into the frame: what it does not take stays where it was.
  return taken ? 1 : -1;
}

// Files dropped on a favourites strip become its browser's favourites.
int ThumbFrame::TakeFavourites(NamedDrawingObject* object, List<NamedDrawingObject*>* list, unsigned char query) {
  ThumbViewer* browser = Browser();
  std::vector<FileIcon*> sources;
  auto add = [&](NamedObject* item) {
    FileIcon* icon = FileIconOf(item);
    std::error_code error;
    // Icons already in this strip and anything that is not a regular file are passed over. If none
    // remain, the drop is refused.
    if (icon && icon->path && icon->Parent() != this && fs::is_regular_file(icon->path, error)) sources.push_back(icon);
  };
  if (list)
    for (NamedDrawingObject* item = list->First(); item; item = list->Next()) add(item);
  else if (object)
    add(object);
  if (!browser || sources.empty()) return -1;
  if (!query)
    for (FileIcon* source : sources) browser->AddFavourite(source, this);
  return 1;
}

void ThumbFrame::AddDroppedCell(ImageThumb* source, const std::string& name, const std::string& target, XY at) {
  cache_->state |= kThumbGridChanged | kThumbIndexChanged;
  // A cell that already bears this name is reused, so a file that replaces another does not appear
  // twice.
  ImageThumb* cell = ImageThumbOf(MyChild(name.c_str()));
  ThumbCacheEntry entry;
  entry.name = name;
  entry.path = target;
  GetFileModifiedTime(target.c_str(), entry.date, entry.time);
  if (ThumbSpec* from = source ? source->Record() : nullptr) {
    entry.record = CopyThumbSpec(*from, this, IsVirtualFolder(path) ? target.c_str() : name.c_str());
    MemFree(entry.record->fullPath);
    entry.record->fullPath = NewString(target.c_str());
    // The copied cell number and rectangle refer to the source's grid. Kept, they would point at
    // some other file's thumbnail in this one.
    entry.record->cell = -1;
    std::fill(std::begin(entry.record->rect), std::end(entry.record->rect), -1);
  }
  if (!cell) cell = NewCell(entry);
  if (!cell) return;
  cell->TakeRecord(entry.record);
  cell->x = at.x;
  cell->y = at.y;
  // Read back from the cell, so that the entry and the cell share one record even when the source
  // had none to copy.
  entry.record = cell->Record();
  entry.cell = cell;
  // The worker is held off while the folder's entries change.
  const bool running = cache_->Worker() != nullptr;
  StopThumbs();
  cache_->AddEntry(std::move(entry));
  MakeCellThumbNow(cell);
  if (running) StartThumbs();
  ConfigureChildren(nullptr);
  if (!(draw_style & kDrawStyleHidden)) cell->UpdateSelf(0);
}

bool ThumbFrame::MakeCellThumbNow(ImageThumb* cell) {
  ThumbSpec* record = cell ? cell->Record() : nullptr;
  if (!record || !cache_) return false;
  // RemakeRecord writes to the grid on this thread, so the worker is stopped meanwhile, and
  // started again only if there was one.
  const bool running = cache_->Worker() != nullptr;
  StopThumbs();
  const bool made = cache_->RemakeRecord(record, nullptr);
  if (made) cell->thumbFlags |= kThumbDone;
  if (running) StartThumbs();
  return made;
}

bool ThumbFrame::DeleteThumbFile(ImageThumb* cell) {
  if (!cell || cell->Parent() != this) return false;
  DrawingComposite* owner = dynamic_cast<DrawingComposite*>(GetViewHolder());
  // Any answer but 0 cancels. The cell goes only after its file has been deleted, so a refused or
  // failed deletion leaves it in view.
  if (ConfirmFileDelete(cell->Name(), false, false, false, owner) != 0) return false;
  if (!cell->path || !FileDelete(cell->path, true)) {
    StartWarningMessage("delfail", cell->path ? cell->path : "", kDeleteFailed, owner);
    return false;
  }
  if (ThumbSpec* record = cell->Record(); record && cache_) cache_->ForgetRecord(record);
  cell->RemoveForDelete();
  TreeNode::Free(cell);
  ConfigureChildren(nullptr);
  UpdateSelf(0);
  return true;
}

int ThumbFrame::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // The base class deals with the release first, so the script hears of it afterwards.
  const int answer = Frame::WhenEvent(window, code, event);
  // A left release that ends no drag tells the script of the selection.
  if (code == kEventButtonRelease && event && event->Button() == 1) {
    TaggedValue result;
    ScriptReceiver()->CallScript("OnSelectChanged", nullptr, result);
    result.Clearance();
  }
  return answer;
}

std::string ThumbPathOf(NamedObject* object) {
  // A frame answers its folder and a cell its file. Other objects, null and unset paths give an
  // empty string.
  if (ThumbFrame* frame = dynamic_cast<ThumbFrame*>(object)) return frame->path ? frame->path : "";
  if (ImageThumb* cell = dynamic_cast<ImageThumb*>(object)) return cell->path ? cell->path : "";
  return {};
}
