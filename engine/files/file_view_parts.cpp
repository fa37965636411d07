// The parts of the file view: its entries, the list frame and its drops,
// the detail table with its headings and cells, and the column view.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/file_info_panel.h"
#include "engine/files/file_transfer.h"
#include "engine/files/file_view.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drag_record.h"
#include "engine/script/module_registry.h"
#include "engine/script/system/date_time_format.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/alignment_set.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// Builds the pieces a file view shows its folder with: entries, a list that takes dropped files, a
// table of details and a row of columns. The view itself fills these containers; the parts here
// make cells, open further columns and send selections and activations back to it through
// ActionNotify. In the column view each level depends on the one to its left, so a pick removes
// what stands to the right before a new column is added. ShowPath rebuilds the whole row from the
// desktop down.
constexpr float kColumnPixels = 154;
constexpr float kTrianglePixels = 8;
constexpr float kTriangleInsetPixels = 12;
constexpr uint32_t kDetailCellCount = 3;  // size, modified, attribute

// The size cell: empty for a folder, else the kilobytes ("1KB" for none).
std::string SizeText(const FileViewItem& item) {
  if (item.IsFolder()) return {};
  return std::to_string(item.sizeKB ? item.sizeKB : 1) + "KB";
}

// The pattern is chosen by the language found for the entry; without an application context the
// language is null and is passed on as such.
std::string ModifiedText(FileViewItem& item) {
  const LanguageSpec* language = g_appContext ? g_appContext->GetLanguage(nullptr, &item) : nullptr;
  const std::string pattern = GetDateTimeFormat(
      language, kFieldYear | kFieldMonth | kFieldDay | kFieldHour | kFieldMinute | kFieldSecond);
  return GetDateTimeString(&item, item.date, item.time, pattern.c_str());
}

// "A" archive, "H" hidden, "R" read-only, "S" system, "D" folder.
std::string AttributeText(uint32_t attributes) {
  // Letters come in the order of the table, whatever the bit values: a read-only archive file
  // gives "AR", and a file with none of the five bits an empty cell.
  std::string text;
  const std::pair<uint32_t, char> letters[] = {
      {kAttrArchive, 'A'}, {kAttrHidden, 'H'}, {kAttrReadOnly, 'R'}, {kAttrSystem, 'S'}, {kAttrFolder, 'D'}};
  for (auto [bit, letter] : letters)
    if (attributes & bit) text += letter;
  return text;
}

Label* MakeCellLabel(NamedObject* parent, const std::string& text) {
  auto* label = new Label(ClassIdByName("Label"), nullptr, parent);
  label->flags |= kObjInternal;
  label->text.SetText(text.c_str());
  label->Initialize();
  return label;
}

// Letter case is ignored, and an entry without a name matches no root.
bool IsVirtualRootName(const char* name, const char* root) { return name && strcasecmp(name, root) == 0; }

}  // namespace

// ---- Entries ----------------------------------------------------------------------------------

FileViewItem::FileViewItem(FileView* owner, const FileDescription& entry, NamedObject* parent)
    : FileIcon(entry.name ? entry.name : "", parent), view(owner) {
  flags |= kObjInternal;
  path = NewString(entry.path ? entry.path : "");
  // A missing name stays null here, unlike the path, which becomes an empty string. Code that
  // compares names has to test for null first.
  displayName = entry.name ? NewString(entry.name) : nullptr;
  attributes = entry.attributes;
  sizeKB = entry.sizeKB;
  date = entry.lastWriteDate;
  time = entry.lastWriteTime;
}

void FileViewItem::Initialize() {
  Icon::Initialize();
  // Folders answer "has sub-folders" when opened, not for every entry.
  hasSubFolders = IsFolder();
  SetDirMediaType(path, attributes);
}

// ---- The list frame ---------------------------------------------------------------------------

FileListFrame::FileListFrame(FileView* owner, NamedObject* parent)
    : Frame(ClassIdByName("Frame"), nullptr, parent), view(owner) {
  flags |= kObjInternal;
  layout = kLayVertical | kLayWrap | kLayUseMaxW | kLayUseMaxH;
  show_style = kShowHScroll | kShowScrollDefaultColor | kShowEditable;
  drag_style = unsigned(kDragInDesktop) | kFrameDragAcceptDroppedIcon | kFrameDragAcceptDropped;
  drag_reason = kDragDrop;
}

// Answers 1 when the drop is or would be taken and -1 when not. The dropped things arrive either
// as a list or as one object; whatever FileIconOf gives no icon for is passed over.
int FileListFrame::TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float, float,
                                   unsigned char query) {
  if (!view || !view->path) return -1;
  std::vector<FileIcon*> icons;
  if (list) {
    for (NamedDrawingObject* d = list->First(); d; d = list->Next())
      if (FileIcon* icon = FileIconOf(d)) icons.push_back(icon);
  } else if (FileIcon* icon = FileIconOf(object)) {
    icons.push_back(icon);
  }
  // Icons without a path have nothing to transfer, and files that already lie in this folder would
  // be moved onto themselves. If none remain, the drop is refused.
  std::erase_if(icons, [&](FileIcon* icon) { return !icon->path || FileInFolder(icon->path, view->path); });
  if (icons.empty()) return -1;
  // A query wants the answer alone, so it returns before a file is touched.
  if (query) return 1;
  bool failed = false;
  bool any = false;
  // Carries an answer from one file to the next. "Replace all", "skip all" and "copy under a free
  // name" are kept and passed to the following transfer; a plain replace is not, so it holds for
  // its own file.
  int previous = kReplace;
  for (FileIcon* icon : icons) {
    Frame* from = icon->GetView();
    // The view an icon came from decides between copy and move, so one drop can hold both. An icon
    // without a view is moved.
    bool copy = from && from->ChildRequestDragReason(icon) == kDragCopy;
    std::string name;
    const int code =
        MoveOrCopyFileToFolder(view, icon->path, view->path, name, previous, icons.size() == 1, copy, false);
    // A refused replacement is remembered but the loop goes on, while "cancel all" ends it. Files
    // transferred before a cancel still count, so the list is filled again for them.
    if (code == kReplaceRefused) failed = true;
    if (code == kCancelAll) break;
    if (code == kReplace || code == kReplaceAll || code == kProceed || code == kCopyFreeName) any = true;
    if (code == kReplaceAll || code == kSkipAll || code == kCopyFreeName) previous = code;
  }
  // A transfer that failed leaves the view as it was.
  if (any && !failed) view->FillContainer(this, view->path, true);
  return any ? 1 : -1;
}

// ---- Headings ---------------------------------------------------------------------------------

FileHeaderButton::FileHeaderButton(const char* name, NamedObject* parent)
    : ButtonText(ClassIdByName("ButtonText"), name, parent) {
  flags |= kObjInternal;
  text.SetText(name);
}

// The base button paints first, or it would cover the triangle. A sortMark of 0 draws none, 1
// points up and other values point down.
void FileHeaderButton::DrawSelf(XY& at, WH& size) {
  ButtonText::DrawSelf(at, size);
  if (!sortMark) return;
  const float side = Pixels(kTrianglePixels);
  const float inset = Pixels(kTriangleInsetPixels);
  // The mark stands at the end away from the text. If Pixels gave its numbers unchanged, a heading
  // 100 wide would have the triangle from 88 to 96, or from 4 to 12 when right-aligned: a gap of 4
  // to the edge both ways.
  const float x = rightAligned ? at.x + inset - side : at.x + size.w - inset;
  const float y = at.y + (size.h - side) / 2;
  const XY up[] = {{side / 2, 0}, {side, side}, {0, side}};
  const XY down[] = {{0, 0}, {side, 0}, {side / 2, side}};
  FillPolygonOnDevice(x, y, sortMark == 1 ? up : down, 3, PaintDimGrey());
}

// ---- The detail table -------------------------------------------------------------------------

FileDetailForm::FileDetailForm(FileView* owner, NamedObject* parent)
    : Form(ClassIdByName("Form"), nullptr, parent), view(owner) {
  flags |= kObjInternal;
  layout = kLayHorizontal;
  style = kFormVGrid | kFormHGrid;
  show_style = kShowHScroll | kShowVScroll | kShowScrollDefaultColor;
  // The frame of rows is a child of the form and also its vertical head, so the entries placed in
  // it are the slot heads that CreateCellItem reads.
  rows = new Frame(ClassIdByName("Frame"), nullptr, this);
  rows->flags |= kObjInternal;
  rows->layout = kLayVertical;
  if (owner && (owner->dialogType == kFileDialogueMultiple || owner->dialogType == kFileDialogueFolderItems))
    rows->show_style |= kShowMultiSel;
  if (owner && (owner->style & kFileViewFixedOrder)) {
    rows->drag_style = unsigned(kDragInDesktop) | kFrameDragAcceptDroppedIcon | kFrameDragAcceptDropped;
    rows->drag_reason = 22;
  }
  rows->Initialize();
  vhead = rows;
  // Read once, here: the owner must have its detailHeader before it makes this form, or the table
  // keeps a head that is not the one shown.
  hhead = owner ? static_cast<NamedObject*>(static_cast<Frame*>(owner->detailHeader)) : nullptr;
  // The size column stands right-aligned under its heading.
  alignment = NewStreamBlock(AlignmentSet(), false, kDetailCellCount);
  // Writes the first entry, right behind the stream's header. Entry 0 belongs to the size column,
  // cell index 0 in CreateCellItem.
  if (alignment) StoreU32(static_cast<char*>(alignment) + kStreamHeaderSize, kAlignRight);
}

// The row's entry comes from the slot's head and the column from the cell's index. The cases 0 to
// 2 must agree with kDetailCellCount and with the order of the headings; a further index gets no
// item.
NamedDrawingObject* FileDetailForm::CreateCellItem(FSlot* slot, FCell* cell) {
  auto* item = dynamic_cast<FileViewItem*>(slot ? slot->head : nullptr);
  if (!item || !cell) return nullptr;
  switch (cell->index) {
    case 0:
      return MakeCellLabel(cell, SizeText(*item));
    case 1:
      return MakeCellLabel(cell, ModifiedText(*item));
    case 2:
      return MakeCellLabel(cell, AttributeText(item->attributes));
    default:
      return nullptr;
  }
}

// These four codes go to a connection first and reach the view if the connection returns zero. The
// view then sees the form as sender, not the inner frame. They end here, so the base class handles
// the remaining ones.
int FileDetailForm::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (sender == rows && (code == kActionSelectChanged || code == kFileViewActivated || code == kActionEnterOnChild ||
                         code == kFileViewItemChanged)) {
    if (!NotifyConnection(this, code, data) && view) view->ActionNotify(this, code, data);
    return 0;
  }
  return Form::ActionNotify(sender, code, data);
}

// ---- Columns ----------------------------------------------------------------------------------

FileColumn::FileColumn(NamedObject* parent) : Frame(ClassIdByName("Frame"), nullptr, parent) {
  flags |= kObjInternal;
  width = Pixels(kColumnPixels);
  layout = kLayVertical | kLayUseMaxH;
  show_style = kShowThinScroll | kShowVScroll | kShowScrollDefaultColor | kShowEditable;
  vmargin = hmargin = Pixels(2);
  drag_reason = kDragDrop;
}

FileColumnView::FileColumnView(FileView* owner, NamedObject* parent)
    : Frame(ClassIdByName("Frame"), nullptr, parent), view(owner) {
  flags |= kObjInternal;
  layout = kLayHorizontal | kLayUseMaxW | kLayUseMaxH;
  show_style = kShowHScroll | kShowScrollDefaultColor;
}

// Columns come in child order, which is left to right. One already marked for destruction can
// still be among the children and must not be counted, or an index would point at a column about
// to go.
std::vector<FileColumn*> FileColumnView::Columns() {
  std::vector<FileColumn*> columns;
  for (TreeNode* n : ChildrenOf(this))
    if (auto* column = dynamic_cast<FileColumn*>(n); column && !(column->flags & kObjMarkedDestroy))
      columns.push_back(column);
  return columns;
}

// Searches from the right, passing over information columns and columns without entries; null if
// no column qualifies.
FileColumn* FileColumnView::LastListColumn() {
  std::vector<FileColumn*> columns = Columns();
  for (auto it = columns.rbegin(); it != columns.rend(); ++it)
    if (!(*it)->information && (*it)->FirstClientChildInType(0)) return *it;
  return nullptr;
}

namespace {

// A folder that the listing leaves out (one with a name of the engine's
// own folders, such as "work") still stands in its column when the path
// shown goes through it; null when the level is no real folder.
FileViewItem* PathFolderItem(FileView* view, FileColumn* column, const char* name, const char* levelPath,
                             int placeType) {
  // A level with a place type is virtual and has no folder on disk to ask about.
  if (placeType || !levelPath || !name) return nullptr;
  const uint32_t attributes = GetFileAttr(levelPath);
  if ((attributes & kAttrMissing) || !(attributes & kAttrFolder)) return nullptr;
  FileDescription entry(name);
  entry.SetPath(levelPath);
  // Must be set before the entry is made: the constructor copies the attributes, and Initialize
  // takes the folder state and the media type from them.
  entry.attributes = attributes;
  auto* item = new FileViewItem(view, entry, column);
  item->Initialize();
  column->ConfigureChildren(nullptr);
  return item;
}

// One level of a path walk: selects the entry of the level in the column
// and opens its folder in a new column.
TreeNode* ColumnLevel(TreeNode* previous, const char* name, const char* levelPath, TreeNode* owner, float*, int,
                      int placeType) {
  auto* columns = static_cast<FileColumnView*>(owner);
  auto* column = dynamic_cast<FileColumn*>(previous);
  if (!column || !columns->view) return nullptr;
  FileViewItem* found = nullptr;
  for (TreeNode* n : ChildrenOf(column)) {
    auto* item = dynamic_cast<FileViewItem*>(n);
    if (!item) continue;
    // Either match is enough and the first one in the column wins. The name serves virtual places;
    // the path serves entries displayed under another name than the one walked.
    const bool byName = item->displayName && strcasecmp(item->displayName, name) == 0;
    const bool byPath = item->path && strcasecmp(GetOSDirPath(item->path), GetOSDirPath(levelPath)) == 0;
    if (byName || byPath) {
      found = item;
      break;
    }
  }
  if (!found) found = PathFolderItem(columns->view, column, name, levelPath, placeType);
  if (!found) return nullptr;
  column->Select(found, kSelectAlone, 0, 0);
  auto* next = new FileColumn(columns);
  next->Initialize();
  // A virtual level is listed by a path made for it, which is freed here after the fill; a real
  // one by the path of its entry.
  char* listed = placeType ? MakeVirtualPath(placeType, name, 0, 0) : nullptr;
  columns->view->FillContainer(next, listed ? listed : found->path, false);
  MemFree(listed);
  return next;
}

}  // namespace

// Clears the old columns even if there is no view, then fills the first with the desktop. A null
// or empty path leaves that one column; otherwise ColumnLevel adds the others.
void FileColumnView::ShowPath(const char* path) {
  DeselectAll(false);
  DeleteAllChildren(0, 0, 1);
  if (!view) return;
  auto* first = new FileColumn(this);
  first->Initialize();
  char* desktop = MakeVirtualPath(kPathDesktop, "Desktop", 0, 0);
  view->FillContainer(first, desktop, false);
  MemFree(desktop);
  if (path && *path) ExpandColumnList(first, path, ColumnLevel, this, nullptr, 0);
  ConfigureChildren(nullptr);
  for (FileColumn* column : Columns())
    if (NamedDrawingObject* chosen = column->FirstSelected()) column->FocusOnChild(chosen, 0, 0);
  // The folder shown is the last column: it comes into view, now or when
  // the view is first given its width.
  revealLast_ = true;
  RevealPendingColumn();
}

// Scrolls until the column's right end meets the right edge of the client area. An end at 462 in a
// client 300 wide gives a start of 162. A view already shown stays put when the end is within
// sight and is not scrolled back to the left.
void FileColumnView::BringIntoView(FileColumn* column) {
  const float end = column->Position().x + column->Size().w;
  const WH client = ClientSize();
  if (GetViewPort() || GetOSWindow()) {
    if (end > start_xy.x + client.w) ResetStartXY(end - client.w, start_xy.y, true, true);
    return;
  }
  // Not shown yet: the view opens scrolled there.
  start_xy.x = std::max(0.0f, std::min(end, ChildrenSize(false).w) - client.w);
  // start_xy was set directly, without ResetStartXY, so the transform and the geometry that depend
  // on it are renewed by hand, as is the scroll bar if there is one.
  ResetChildTransformMatrix();
  InvalidateGeometry();
  if (hscroll)
    HScrollAdjust(start_xy.x, client.w + 2 * ModifiedGeoScalar(hmargin, SizeBeforeTransform().w), content_size.w);
}

std::optional<os::Region> FileColumnView::ScrollContents(float x, float y, bool update, bool clamp) {
  std::optional<os::Region> uncovered = Frame::ScrollContents(x, y, update, clamp);
  // The entries moved under the pointer: the boxes their clicks are tested
  // against go with them.
  InvalidateGeometry();
  return uncovered;
}

void FileColumnView::RevealPendingColumn() {
  // Without a width there is nothing to scroll against, so the request stays pending for a later
  // call.
  if (!revealLast_ || ClientSize().w <= 0) return;
  // The width of a view not shown yet may still change: each layout until
  // then reveals the column again.
  if (GetViewPort() || GetOSWindow()) revealLast_ = false;
  std::vector<FileColumn*> columns = Columns();
  if (!columns.empty()) BringIntoView(columns.back());
}

// Shows what a picked entry holds in a new column to the right: a listing for a folder, a panel of
// facts for a file. An information column has no entries to open, and a column no longer among the
// children is ignored.
void FileColumnView::OpenEntry(FileColumn* column, FileViewItem* item) {
  if (!column || !item || column->information || !view) return;
  std::vector<FileColumn*> columns = Columns();
  auto at = std::find(columns.begin(), columns.end(), column);
  if (at == columns.end()) return;
  // With columns 0 to 3 and a pick in column 1, columns 2 and 3 are deleted and a fresh column is
  // added after column 1.
  const size_t index = size_t(at - columns.begin());
  // Every column after the next one goes; the next is reused.
  for (size_t i = index + 1; i < columns.size(); ++i) DeleteChild(columns[i], 0, 0);
  auto* next = new FileColumn(this);
  next->Initialize();
  // The three root names count in the desktop column alone. Further right, a folder called "My
  // Documents" is an ordinary one and is listed by its own path.
  const bool firstColumn = index == 0;
  if (item->IsFolder()) {
    const char* name = item->displayName;
    int kind = 0;
    if (firstColumn && IsVirtualRootName(name, "My Computer")) kind = kPathComputer;
    if (firstColumn && IsVirtualRootName(name, "My Documents")) kind = kPathDocuments;
    if (firstColumn && IsVirtualRootName(name, "NetworkNeighbor")) kind = kPathNetwork;
    char* listed = kind ? MakeVirtualPath(kind, name, 0, 0) : nullptr;
    view->FillContainer(next, listed ? listed : item->path, false);
    MemFree(listed);
  } else {
    // The mark keeps LastListColumn and OpenEntry from treating this column as a listing.
    next->information = true;
    auto* panel = new FileInfoPanel(next, item->displayName, item->path, long(item->sizeKB), item->date, item->time);
    panel->Initialize();
  }
  ConfigureChildren(nullptr);
  BringIntoView(next);
  if (NamedDrawingObject* chosen = column->FirstSelected()) column->FocusOnChild(chosen, 0, 0);
  // The columns that went and came show at once, scrolled or not.
  UpdateSelf(0);
}

// Picks and activations inside a column arrive here and go on to the view with this object as
// sender. An activated child is reported as a changed selection; the codes of the second group
// keep their own number.
int FileColumnView::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  auto* column = dynamic_cast<FileColumn*>(sender);
  if (column && (code == kActionSelectChanged || code == kActionChildActivated)) {
    auto* item = dynamic_cast<FileViewItem*>(static_cast<NamedObject*>(data));
    // Several selected entries have no single content to show, so the columns to the right stay as
    // they are, though the view still hears of the change.
    if (item && column->NumberOfSelections() == 1) OpenEntry(column, item);
    if (view) view->ActionNotify(this, kActionSelectChanged, data);
    return 0;
  }
  if (column && (code == kFileViewActivated || code == kActionEnterOnChild || code == kFileViewItemChanged)) {
    if (view) view->ActionNotify(this, code, data);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}
