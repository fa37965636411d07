/*
 * Runs a thumbnail cell: it measures and draws itself, answers the pointer, keeps its picture up
 * to date and stores named description values. Much of it rests on two lookups, Frame for the
 * frame that sets style and scale, and Record for the ThumbSpec that holds picture and
 * description. Sizes flow from ImageBox through CellSize to layout and hit tests. Pointer events
 * lead to the info line and, after a release, to a remake when the file is newer. Description
 * values travel to and from an info panel by field name; AddToCategory and CollectInfoPanel mark
 * the frame's index as changed.
 */
#include "engine/files/image_thumb.h"

#include "engine/platform/image/image_attached_object.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/file_times.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_spec.h"
#include "engine/files/thumb_viewer.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/system/date_time_format.h"
#include "engine/script/types/float_text.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr float kBorderPixels = 4;
constexpr float kLabelPixels = 16;
constexpr float kSmallBox = 40;
constexpr float kDefaultBox = 80;
// Serves as the label's width beside a small image and as its height below an image in the detail
// style.
constexpr float kWideLabel = 80;
constexpr const char* kCategoryKey = "ImgCategory";
constexpr const char* kCollectionKey = "VirtualLink";

// The map is the record's child and is also held through a counted reference in `description`;
// whoever removes it must undo both, as CollectInfoPanel does.
MapDictionary* NewDescription(ThumbSpec& record) {
  auto* map = new MapDictionary("description", &record);
  map->Initialize();
  map->flags |= kObjSharedReference;
  record.description = map;
  map->AddRefObject(&record);
  return map;
}

// The entry of that name, made when `make` is set.
MapNode* DescriptionNode(ThumbSpec& record, const char* node, bool make) {
  MapDictionary* map = record.description;
  if (!map) {
    if (!make) return nullptr;
    map = NewDescription(record);
  }
  if (auto* found = dynamic_cast<MapNode*>(map->MyChild(node))) return found;
  if (!make) return nullptr;
  auto* made = new MapNode(node, map);
  made->Initialize();
  return made;
}

// The drawables of a panel that carry a value: those named with a capital
// letter; the others are searched in turn.
void CollectValueFields(NamedObject* holder, std::vector<NamedDrawingObject*>& fields) {
  // A drawable with a capital name ends the descent, so fields nested in it are not found. Its
  // name is the key of the description value it shows.
  for (TreeNode* node : ChildrenOf(holder)) {
    NamedDrawingObject* drawable = DrawableOf(NamedObjectOf(node));
    if (!drawable) continue;
    const char* name = drawable->IsAnonymous() ? nullptr : drawable->Name();
    if (name && name[0] >= 'A' && name[0] <= 'Z')
      fields.push_back(drawable);
    else
      CollectValueFields(drawable, fields);
  }
}

// Whether a panel's text is a value to keep: after leading blanks and
// tabs, neither empty, "0" nor "null" in any case.
bool IsRealValue(const char* text) {
  if (!text) return false;
  while (*text == ' ' || *text == '\t') ++text;
  // Only leading blanks are skipped and the rest must match whole: "  NULL" and " 0" are no
  // values, "0 " and "00" are.
  return *text && std::strcmp(text, "0") != 0 && strcasecmp(text, "null") != 0;
}

std::string WithSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The frame's selected cell when exactly one is selected.
ImageThumb* SingleSelectedCell(ThumbFrame* frame) {
  if (!frame) return nullptr;
  ImageThumb* found = nullptr;
  for (ImageThumb* cell : frame->Cells()) {
    if (!cell->IsSelectedItem()) continue;
    if (found) return nullptr;
    found = cell;
  }
  return found;
}

}  // namespace

ImageThumb::ImageThumb(unsigned long classId, const char* name, NamedObject* parent)
    : FileIcon(classId, name, parent) {
  draw_style |= kDrawStylePopHint;
}

// Calls Icon's initialisation directly, past FileIcon, and takes the attributes from the thumb's
// folder flag alone. A display name set beforehand is kept.
void ImageThumb::Initialize() {
  Icon::Initialize();
  attributes = (thumbFlags & kThumbIsFolder) ? uint32_t(kAttrFolder) : 0u;
  if (!displayName) SetDisplayNameFromPath();
}

ImageThumb* ImageThumbOf(TreeNode* node) { return dynamic_cast<ImageThumb*>(NamedObjectOf(node)); }

ImageThumb* NewImageThumb(const char* name, NamedObject* parent) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ImageThumb") : nullptr;
  return type ? dynamic_cast<ImageThumb*>(type->NewObject(name, parent)) : nullptr;
}

// A set ownerFrame wins over the parent, so the frame found here need not be the cell's parent;
// ImageBox tests for that.
ThumbFrame* ImageThumb::Frame() const {
  if (ownerFrame) return ownerFrame;
  return dynamic_cast<ThumbFrame*>(NamedObjectOf(Parent()));
}

ThumbSpec* ImageThumb::Record() const {
  if (auto* record = dynamic_cast<ThumbSpec*>(image)) return record;
  for (TreeNode* node : ChildrenOf(const_cast<ImageThumb*>(this)))
    if (auto* record = dynamic_cast<ThumbSpec*>(NamedObjectOf(node))) return record;
  return nullptr;
}

// Makes the record both child and referenced image. It is hidden because the cell draws it itself,
// in DrawSelf. Taking the same record again adds no second reference.
void ImageThumb::TakeRecord(ThumbSpec* record) {
  if (!record) return;
  if (record->Parent() != this) record->Reparent(this);
  record->draw_style |= kDrawStyleHidden;
  if (image != record) {
    if (image) image->SubRefObject(this);
    image = record;
    record->AddRefObject(this);
  }
}

// The small style wins over the frame's own thumb size, which applies only to the frame's direct
// children; cells elsewhere get 80 by 80 pixels.
WH ImageThumb::ImageBox() const {
  const float pixel = PixelLength(1);
  ThumbFrame* frame = Frame();
  if (frame && (frame->style & kThumbViewSmall)) return WH{kSmallBox * pixel, kSmallBox * pixel};
  if (frame && Parent() == frame)
    return WH{frame->thumbWidth * frame->ThumbScale(), frame->thumbHeight * frame->ThumbScale()};
  return WH{kDefaultBox * pixel, kDefaultBox * pixel};
}

// Adds border and label to the image box. With border and text, a small cell is 40 + 8 + 80 = 128
// pixels wide and 48 high; a cell without a frame has style 0 and comes to 88 by 88 + 16 = 104.
WH ImageThumb::CellSize() const {
  const float pixel = PixelLength(1);
  ThumbFrame* frame = Frame();
  const uint32_t style = frame ? frame->style : 0;
  const float margin = (style & kThumbViewNoBorder) ? 0 : 2 * kBorderPixels * pixel;
  WH cell = ImageBox();
  cell.w += margin;
  cell.h += margin;
  if (!(style & kThumbViewHideText)) {
    if (style & kThumbViewSmall)
      cell.w += kWideLabel * pixel;
    else
      cell.h += ((style & kThumbViewDetail) ? kWideLabel : kLabelPixels) * pixel;
  }
  return cell;
}

XY ImageThumb::BorderOffset() const {
  ThumbFrame* frame = Frame();
  const float inset = frame && (frame->style & kThumbViewNoBorder) ? 0 : kBorderPixels * PixelLength(1);
  return XY{inset, inset};
}

// The sides must be positive because DrawSelf divides by them to fit the picture.
bool ImageThumb::HasThumbnail() const {
  ThumbSpec* record = Record();
  return record && record->image && record->rect[2] > 0 && record->rect[3] > 0;
}

void ImageThumb::DefaSizeSettings() { itemSize = CellSize(); }

WH ImageThumb::MySize() { return CellSize(); }

WH ImageThumb::ThisItemSize() { return CellSize(); }

// Lays out no children: the cell's size follows from the frame's settings, so only itemSize is
// brought up to date.
bool ImageThumb::ConfigureChildren(void*) {
  itemSize = CellSize();
  return true;
}

void ImageThumb::DrawSelf(XY& position, WH& size) {
  const float pixel = PixelLength(1);
  ThumbFrame* frame = Frame();
  const uint32_t style = frame ? frame->style : 0;
  if (!(style & kThumbViewNoBorder)) PaintButtonRect(position, size, 0xFF808080u, background, 0);
  const float inset = BorderOffset().x;
  const WH box = ImageBox();
  if (ThumbSpec* record = ShowsThumbnail() && HasThumbnail() ? Record() : nullptr) {
    WH shown{float(record->rect[2]) * pixel, float(record->rect[3]) * pixel};
    // Above 1 the scale enlarges the picture along with its box; otherwise only the box changes
    // and the fit below does the shrinking.
    if (frame && frame->ThumbScale() > 1) shown = WH{shown.w * frame->ThumbScale(), shown.h * frame->ThumbScale()};
    // Capped at 1, so a small picture is centred and not stretched. A 160 by 120 picture in an 80
    // by 80 box at scale 1 has fit min(1, 0.5, 0.67) = 0.5, giving 80 by 60, drawn 4 + 10 = 14
    // pixels below the top of a bordered cell.
    const float fit = std::min({1.0f, box.w / shown.w, box.h / shown.h});
    shown = WH{shown.w * fit, shown.h * fit};
    XY at{position.x + inset + (box.w - shown.w) / 2, position.y + inset + (box.h - shown.h) / 2};
    if (frame) {
      ThumbFrameLock lock(frame->Cache());
      record->DrawSelf(at, shown);
    } else {
      record->DrawSelf(at, shown);
    }
  }
  if (style & kThumbViewHideText) return;
  FontNode* font = nullptr;
  char label[256];
  if (!GetFontText(font, label, sizeof label) || !font || !label[0]) return;
  const float y = (style & kThumbViewSmall) ? position.y + inset : position.y + inset + box.h + 2 * pixel;
  const float x = (style & kThumbViewSmall) ? position.x + 2 * inset + box.w : position.x + inset;
  DrawItemText(label, x, y, font, IsSelectedItem() ? 0xFFFFFFFFu : 0xFF000000u);
  if ((style & kThumbViewShowOrder) && order > 0 && ShowsThumbnail()) {
    const std::string number = std::to_string(order);
    // Reckons 10 pixels a digit plus 2 at the edge: order 12 starts 22 pixels left of the cell's
    // right side.
    DrawItemText(number.c_str(), position.x + size.w - (2 + 10 * float(number.size())) * pixel,
                 position.y + size.h - ((style & kThumbViewHideText) ? 4 : 17) * pixel, font, 0xFF000000u);
  }
}

// Answers -1 for a miss and 0 for a hit, with `code` 17 on the label and 5 elsewhere. The right
// and lower edges lie outside, so cells that touch do not both claim a point. `child` stays null:
// the cell is hit as a whole.
float ImageThumb::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                unsigned char boxOnly) {
  child = nullptr;
  code = 0;
  if (flags & kObjMarkedDestroy) return -1;
  const XY origin = DrawPositionBeforeTransform(nullptr);
  const WH cell = CellSize();
  const float dx = x - origin.x, dy = y - origin.y;
  if (dx < 0 || dy < 0 || dx >= cell.w || dy >= cell.h) return -1;
  if (local) *local = XY{dx, dy};
  (void)boxOnly;
  ThumbFrame* frame = Frame();
  const uint32_t style = frame ? frame->style : 0;
  const WH box = ImageBox();
  const bool onLabel = !(style & kThumbViewHideText) && ((style & kThumbViewSmall) ? dx > box.w : dy > box.h);
  code = onLabel ? 17 : 5;
  return 0;
}

// Takes `info` first, then the script's answer, then the path or name. Text from the later sources
// lives in infoText_, so that pointer lasts only until another call rewrites it. An empty answer
// from the script still counts.
const char* ImageThumb::GetInfoText() {
  if (info && *info) return info;
  if (std::optional<std::string> scripted = ScriptedInfo()) {
    infoText_ = std::move(*scripted);
    return infoText_.c_str();
  }
  infoText_ = pathAsInfo && path ? path : (Name() ? Name() : "");
  return infoText_.c_str();
}

std::optional<std::string> ImageThumb::ScriptedInfo() {
  NamedDrawingObject* holder = DrawableOf(ParentObject());
  if (!holder || !HasScriptMethod(holder, "OnFileInfo")) return std::nullopt;
  DictionaryPtr args = NewHandlerArguments(holder);
  ObjType* type = MyClass() ? MyClass() : KernelType(kKernelDrawable);
  TaggedValue self(type, ZeroValue());
  self.value.p = this;
  AddObjectArgument(args.get(), "thumb", self);
  TaggedValue result;
  std::optional<std::string> text;
  // The text is copied before Clearance releases the result. A handler that fails, or answers with
  // something other than a string, leaves the optional empty and GetInfoText goes on to its
  // fallback.
  if (holder->CallScriptHandler("OnFileInfo", std::move(args), result) && result.Kind() == kValueString &&
      result.value.s)
    text = result.value.s;
  result.Clearance();
  return text;
}

// FileIcon handles the event first and its answer is returned unchanged. When the pointer leaves,
// the info line goes back to the selected cell, but only if exactly one is selected.
int ImageThumb::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const int answer = FileIcon::WhenEvent(window, code, event);
  if (code == kEventCursorEnter) {
    ShowThumbInfo();
  } else if (code == kEventCursorLeave) {
    if (ImageThumb* selected = SingleSelectedCell(Frame())) selected->ShowThumbInfo();
  } else if (code == kEventButtonRelease) {
    RemakeIfWritten();
  }
  return answer;
}

void ImageThumb::RemakeIfWritten() {
  ThumbSpec* record = Record();
  if (!path || (!(thumbFlags & kThumbDone) && !record)) return;
  int32_t writtenDate = 0, writtenTime = 0;
  if (!GetFileModifiedTime(path, writtenDate, writtenTime)) return;
  // The date decides first and the time only on equal dates; equal stamps count as unchanged, so a
  // click on an untouched file makes no new picture.
  if (writtenDate < date || (writtenDate == date && writtenTime <= time)) return;
  date = writtenDate;
  time = writtenTime;
  if (record) {
    record->date = writtenDate;
    record->time = writtenTime;
  }
  RemakeThumb();
}

// True only after a new picture was made and the cell redrawn. A frame without a browser may
// remake; under a browser only its main frame may.
bool ImageThumb::RemakeThumb() {
  ThumbFrame* frame = Frame();
  ThumbViewer* browser = frame ? frame->Browser() : nullptr;
  // A browser's favourites keep the pictures they were given.
  if (!frame || (browser && browser->MainFrame() != frame)) return false;
  if (!frame->MakeCellThumbNow(this)) return false;
  UpdateSelf(0);
  ShowThumbInfo();
  return true;
}

// The browser's own info line comes first. If it does not take the text, the script handler
// "ShowThumbInfo" gets it, on the browser or, without one, on the frame.
void ImageThumb::ShowThumbInfo() {
  if (!Record()) return;
  const std::string line = ThumbInfoLine(*this);
  ThumbFrame* frame = Frame();
  ThumbViewer* browser = frame ? frame->Browser() : nullptr;
  if (browser && browser->ShowInfoLine(line)) return;
  NamedDrawingObject* receiver = browser ? static_cast<NamedDrawingObject*>(browser) : frame;
  if (!receiver) return;
  DictionaryPtr args = NewHandlerArguments(receiver);
  AddTextArgument(args.get(), "info", line.c_str());
  TaggedValue result;
  receiver->CallScriptHandler("ShowThumbInfo", std::move(args), result);
  result.Clearance();
}

void ImageThumb::WhenAttributeChanged(void* member) {
  FileIcon::WhenAttributeChanged(member);
  if (member != &order) return;
  // A new order moves the cell among the children of its frame, so the true parent is asked here
  // and not ownerFrame.
  if (ThumbFrame* frame = dynamic_cast<ThumbFrame*>(NamedObjectOf(Parent()))) frame->MoveCellTo(this, order);
}

std::string ImageThumb::GetDescriptionValue(const char* node) const {
  const char* value = GetImageNamedValue(Record(), node);
  return value ? value : "";
}

// An empty or null value removes the entry, and no record is made just for that. `text` is a copy,
// so a caller may pass the entry's own string although it is freed further down.
void ImageThumb::SetDescriptionValue(const char* node, const char* value) {
  if (!node || !*node) return;
  const std::string text = value ? value : "";
  const bool category = std::strcmp(node, kCategoryKey) == 0;
  if (category) {
    const std::string now = GetDescriptionValue(node);
    if (now == text) return;
  }
  ThumbSpec* record = Record();
  if (text.empty()) {
    if (MapNode* found = record ? DescriptionNode(*record, node, false) : nullptr) {
      found->RemoveForDelete();
      TreeNode::Free(found);
    }
    return;
  }
  // The first value of a cell without a record makes one; TakeRecord hooks it up before the entry
  // goes in.
  if (!record) {
    ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ThumbSpec") : nullptr;
    record = type ? dynamic_cast<ThumbSpec*>(type->NewObject(nullptr, this)) : nullptr;
    if (!record) return;
    record->filename = NewString(Name() ? Name() : "");
    record->fullPath = NewString(path);
    TakeRecord(record);
  }
  MapNode* entry = DescriptionNode(*record, node, true);
  MemFree(entry->value);
  entry->value = NewString((category ? WithSlashes(text) : text).c_str());
}

// "|category/Trips\2020" has a known prefix, whose case does not matter, loses the slash after it
// and adds "Trips/2020" to the value "ImgCategory". Returns false for an unknown prefix, an empty
// name or one already listed.
bool ImageThumb::AddToCategory(const char* target, bool announce) {
  if (!target) return false;
  const char* key = nullptr;
  const char* rest = nullptr;
  for (const auto& [prefix, name] : {std::pair{"|Category", kCategoryKey}, std::pair{"|MyCollection", kCollectionKey}})
    if (strncasecmp(target, prefix, std::strlen(prefix)) == 0) {
      key = name;
      rest = target + std::strlen(prefix);
      break;
    }
  if (!key) return false;
  while (*rest == '/' || *rest == '\\') ++rest;
  const std::string name = WithSlashes(rest);
  if (name.empty()) return false;
  const std::string list = GetDescriptionValue(key);
  // Compares whole names between bars, without regard to case. In "Sea|Trips" the name "trips"
  // fails on length at 0 to 3 and matches at 4 to 9. The smaller of find and size ends the last
  // name, where find gives npos.
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find('|', start), list.size());
    if (end - start == name.size() && strncasecmp(list.c_str() + start, name.c_str(), name.size()) == 0) return false;
    start = end + 1;
  }
  const std::string changed = list.empty() ? name : list + "|" + name;
  SetDescriptionValue(key, changed.c_str());
  ThumbFrame* frame = Frame();
  if (frame) frame->State() |= kThumbIndexChanged;
  // Comparing the pointers is enough, as `key` was assigned from these same constants.
  if (frame && announce && key == kCategoryKey) frame->AnnounceCategory(changed);
  return true;
}

// Fields without a value are set to null, so nothing of the cell shown before remains. Then only
// the panel's first drawable child is told of the file, through "OnFileSelected".
void ImageThumb::FillInfoPanel(NamedObject* panel) {
  if (!panel) return;
  std::vector<NamedDrawingObject*> fields;
  CollectValueFields(panel, fields);
  for (NamedDrawingObject* field : fields) {
    const std::string value = GetDescriptionValue(field->Name());
    field->SetRegiterString(value.empty() ? nullptr : value.c_str(), 1);
  }
  for (TreeNode* node : ChildrenOf(panel)) {
    NamedDrawingObject* first = DrawableOf(NamedObjectOf(node));
    if (!first) continue;
    DictionaryPtr args = NewHandlerArguments(first);
    const std::string file = path && *path ? GetOSDirPath(path) : std::string();
    AddTextArgument(args.get(), "path", file.empty() ? nullptr : file.c_str());
    TaggedValue result;
    first->CallScript("OnFileSelected", args.release(), result);
    result.Clearance();
    break;
  }
}

// The reverse of FillInfoPanel. Text that is empty, "0" or "null" removes its value. Comparing the
// stored values before and after keeps an unchanged panel from marking the index. Each text read
// is freed here.
void ImageThumb::CollectInfoPanel(NamedObject* panel) {
  if (!panel) return;
  std::vector<NamedDrawingObject*> fields;
  CollectValueFields(panel, fields);
  bool changed = false;
  for (NamedDrawingObject* field : fields) {
    char* text = field->GetRegiterString();
    const std::string before = GetDescriptionValue(field->Name());
    SetDescriptionValue(field->Name(), IsRealValue(text) ? text : nullptr);
    changed = changed || GetDescriptionValue(field->Name()) != before;
    MemFree(text);
  }
  // A changed value is written with the folder's index.
  if (ThumbFrame* frame = changed ? Frame() : nullptr) frame->State() |= kThumbIndexChanged;
  // A description left without values goes.
  ThumbSpec* record = Record();
  MapDictionary* description = record ? record->description : nullptr;
  if (description && !description->FirstChild()) {
    // The field is cleared and the reference dropped before the map is freed, so the record is
    // never left pointing at it.
    record->description = nullptr;
    description->SubRefObject(record);
    description->RemoveForDelete();
    TreeNode::Free(description);
  }
}

// Saves the panel's edits into the cell as it loses its selection; an answer of 0 from FileIcon,
// or a frame other than the browser's main one, collects nothing.
unsigned char ImageThumb::Deselected(unsigned char update) {
  const unsigned char was = FileIcon::Deselected(update);
  ThumbFrame* frame = was ? Frame() : nullptr;
  if (ThumbViewer* browser = frame ? frame->Browser() : nullptr; browser && browser->MainFrame() == frame)
    CollectInfoPanel(browser->InfoPanel());
  return was;
}

void ClearInfoPanel(NamedObject* panel) {
  if (!panel) return;
  std::vector<NamedDrawingObject*> fields;
  CollectValueFields(panel, fields);
  for (NamedDrawingObject* field : fields) field->SetRegiterString(nullptr, 1);
}

// The frame's menu name wins over the browser's. A name that is empty or starts with a blank turns
// the menu off; "Photo" loads "PhotoThumb"; with no name set the class name is used. The loaded
// menu is handed over through popupMenu, not the return value.
NamedDrawingObject* ImageThumb::GetInstanceMenu(DrawingComposite* requester) {
  ThumbFrame* frame = Frame();
  if (!frame || !g_platformContext) return FileIcon::GetInstanceMenu(requester);
  if (frame->style & kThumbViewSmall) return nullptr;
  const char* menu = frame->menu;
  if (ThumbViewer* browser = menu ? nullptr : frame->Browser()) menu = browser->menu;
  if (menu && (!*menu || *menu == ' ')) return nullptr;
  const std::string name = menu ? std::string(menu) + "Thumb" : std::string(MyClass() ? MyClass()->Name() : "");
  if (DrawingComposite* loaded = LoadInstanceMenuFile(this, name.c_str())) g_platformContext->popupMenu = loaded;
  return frame;
}

std::string ImageThumb::GetFileCreatedTime() {
  // Linux keeps no creation time that every file system reports: the time
  // of the last status change stands for it.
  struct stat facts {};
  struct tm parts {};
  if (!path || ::stat(path, &facts) != 0 || !localtime_r(&facts.st_ctime, &parts)) return {};
  int32_t created = 0, clock = 0;
  // tm counts years from 1900 and months from 0, hence the corrections: 124 and 0 become 2024 and
  // 1.
  SetDate(created, short(parts.tm_year + 1900), short(parts.tm_mon + 1), short(parts.tm_mday));
  SetTime(clock, short(parts.tm_hour), short(parts.tm_min), short(parts.tm_sec), 0);
  return GetDateTimeString(this, created, 0, "%Y:%m:%D") + " " + GetDateTimeString(this, 0, clock, "%H:%N:%S");
}

// Decimal units: up to 1000 the bare number, then thousands with "K", then millions with "M".
// 1000000 is still given in K, 1000001 in M.
std::string ThumbFileSizeText(int64_t bytes) {
  if (bytes < 1001) return std::to_string(bytes);
  std::string text = FixedText(bytes > 1000000 ? double(bytes) / 1e6 : double(bytes) / 1e3);
  CutFloatingTail(bytes > 1000000 ? 2 : 1, text);
  return text + (bytes > 1000000 ? "M" : "K");
}

// Builds "name: type, size, modified when, filesize amount", leaving the type out when unset. A
// cell without a record gives an empty line.
std::string ThumbInfoLine(ImageThumb& thumb) {
  ThumbSpec* record = thumb.Record();
  if (!record) return {};
  FontNode* font = nullptr;
  auto word = [&](const char* key) {
    // Without a context or a translation the key itself is the word shown.
    const char* translated = g_scriptContext ? g_scriptContext->NationTranslation(&thumb, key, font) : nullptr;
    return std::string(translated ? translated : key);
  };
  const std::string size = GetGeoXYString(
      record->ttype && std::strcmp(record->ttype, "Image") == 0 ? 2 : GeoScalarUnit(), record->size.w, record->size.h);
  const std::string when = GetDateTimeString(&thumb, thumb.date, thumb.time, nullptr);
  const std::string name = thumb.Name() ? thumb.Name() : "";
  std::string line = name + ": ";
  if (record->ttype && record->ttype[0]) line += std::string(record->ttype) + ", ";
  return line + size + ", " + word("modified") + " " + when + ", " + word("filesize") + " " +
         ThumbFileSizeText(thumb.fileSize);
}
