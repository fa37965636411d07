// The file view: its three presentations, filling them from the folder,
// selection events, the selected paths and new folders.
#include "engine/files/file_view.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_filter_registry.h"
#include "engine/files/file_transfer.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// Height of the heading strip. BuildDetail gives it to the buttons and ConfigureChildren takes it
// off the table's height, so both must use this one value.
constexpr float kHeaderPixels = 22;
constexpr char kNewFolderName[] = "New Folder";
// The margin kept around a new entry scrolled into view.
constexpr float kNewItemMarginPixels = 5;

// The virtual roots a view without a folder shows.
struct VirtualRoot {
  int kind;
  const char* name;
};
constexpr VirtualRoot kVirtualRoots[] = {
    {kPathDesktop, "Desktop"},
    {kPathComputer, "My Computer"},
    {kPathDocuments, "My Documents"},
    {kPathNetwork, "NetworkNeighbor"},
    {kPathEntireNetwork, "EntireNetwork"},
};

// The extensions that replace the filter ".*" for a data kind in the list
// view; empty when the kind keeps ".*".
std::string DataKindExtensions(const std::string& kind) {
  auto is = [&](const char* name) { return strcasecmp(kind.c_str(), name) == 0; };
  if (is("sound")) return "wav,mp3,mid,rmi,wma,snd,au,aif,rif";
  if (is("image")) return ListSupportedImageFile();
  if (is("movie")) return "avi,wmv,mov,qt,mpeg,mpg,mp2,mpa,m1v,asf,wm";
  if (is("scripty")) return "yobj,ycls,yexe,ybin,yspc";
  if (is("scriptye")) return "yobj,yexe,.exe";
  if (is("scriptys")) return "yobj,ycls,.yspc";
  return {};
}

// A pattern list as the listing reads it: ';' separates as ',' does.
std::string ListingFilter(const char* filter) {
  std::string text = filter ? filter : "";
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

// Compares what follows the last dot, ignoring case: "a.b.YSPC" has the extension "yspc", and a
// name without a dot has none.
bool HasExtension(const char* name, const char* extension) {
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  return dot && strcasecmp(dot + 1, extension) == 0;
}

// The folder-order mode: the entries the folder's DirSpec lists, in its
// order, then the others; no ".yspc" file.
void ApplyFolderOrder(const char* folder, List<FileDescription*>& entries, NamedObject* owner) {
  // The entries move by pointer: the list is emptied while `all` holds them, and each one is later
  // either put back or deleted. With a.txt, b.txt and c.txt in the folder and "b", "a" in the
  // DirSpec, the result is b.txt, a.txt, c.txt.
  std::vector<FileDescription*> all;
  for (FileDescription* e = entries.First(); e; e = entries.Next()) all.push_back(e);
  entries.Clearance();
  std::vector<FileDescription*> ordered;
  if (DirSpec* order = LoadFolderDirSpec(folder, owner)) {
    for (std::string name : DirSpecEntries(order)) {
      if (!name.empty() && name[0] == '/') name.erase(0, 1);
      for (FileDescription*& e : all) {
        if (!e || !e->name) continue;
        // The DirSpec may name an entry with or without its extension; the first entry still free
        // that fits either way is taken.
        const std::string stem = GetPureFileName(e->name, false);
        if (strcasecmp(e->name, name.c_str()) == 0 || strcasecmp(stem.c_str(), name.c_str()) == 0) {
          ordered.push_back(e);
          // A taken entry is blanked, so a name listed twice cannot place the same pointer twice,
          // and the loop over the leftovers passes it by.
          e = nullptr;
          break;
        }
      }
    }
    order->RemoveForDelete();
    TreeNode::Free(order);
  }
  for (FileDescription*& e : all) {
    if (!e) continue;
    if (HasExtension(e->name, "yspc")) {
      // The entry is in no list at this point, so dropping it without the delete would leak it.
      delete e;
      continue;
    }
    ordered.push_back(e);
  }
  for (FileDescription* e : ordered) entries.Append(e);
}

void DeleteChildNow(NamedDrawingObject* child) {
  if (!child) return;
  if (NamedObject* up = child->ParentObject()) up->DeleteChild(child, 0, 0);
}

std::string OSPathOf(const FileIcon* item) { return item && item->path ? GetOSDirPath(item->path) : ""; }

}  // namespace

FileView* FileViewOf(TreeNode* node) { return dynamic_cast<FileView*>(node); }

FileView::FileView(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

// ---- Object side ------------------------------------------------------------------------------

void FileView::Initialize() {
  // If several style bits are set, detail wins over columns; with none of them set the list is
  // built.
  if (style & kFileViewDetailShow)
    BuildDetail();
  else if (style & kFileViewColumnShow)
    BuildColumns();
  else
    BuildList();
  Frame::Initialize();
  // Without a path the view stays unfilled until SetPath is called; the root folder is not chosen
  // here.
  if (!path) return;
  Relayout();
  // Passing the view's own pointer makes SetPath keep the string and only normalise it and fill
  // the view.
  SetPath(path);
}

void FileView::Clearance() {
  MemFree(path);
  MemFree(filter);
  path = filter = nullptr;
  listFrame = nullptr;
  detailHeader = nullptr;
  detailForm = nullptr;
  columnView = nullptr;
  Frame::Clearance();
}

// Clears the pointer to whichever part is going. The other methods choose the presentation by
// testing these pointers, so one left behind would send them to a deleted child.
bool FileView::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  if (child == listFrame) listFrame = nullptr;
  if (child == static_cast<NamedObject*>(static_cast<Frame*>(detailHeader))) detailHeader = nullptr;
  if (child == detailForm) detailForm = nullptr;
  if (child == columnView) columnView = nullptr;
  return Frame::WhenChildRemoved(child, update, region);
}

void FileView::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  // Before initialization a change needs no work, because Initialize reads `path` and `style`
  // itself. Later the field is told by its address, and `path` already holds the new string when
  // SetPath receives it.
  if (!(flags & kObjInitialized)) return;
  if (member == &path) SetPath(path);
  if (member == &style) ApplyStyleChange();
}

void FileView::ApplyStyleChange() {
  // Takes the first style bit whose view is not yet up. With the list showing and both the list
  // and detail bits set, the first test fails on listFrame and ShowDetail runs, which then clears
  // the list bit. If no bit asks for a new view, the present one stays.
  if ((style & kFileViewListShow) && !listFrame)
    ShowList();
  else if ((style & kFileViewDetailShow) && !detailForm)
    ShowDetail();
  else if ((style & kFileViewColumnShow) && !columnView)
    ShowColumns();
}

bool FileView::MultiSelect() const {
  return dialogType == kFileDialogueMultiple || dialogType == kFileDialogueFolderItems;
}

bool FileView::ConfigureChildren(void* arg) {
  const WH client = ClientSize();
  const XY at = ChildStartXY();
  // The detail table gets what the heading strip leaves: with a client height of 400 and a strip
  // of 22, it is 378 high and starts 22 lower. In a view lower than the strip its height stops at
  // 0 instead of turning negative.
  const float header = Pixels(kHeaderPixels);
  if (detailHeader) {
    detailHeader->SizeConfigure(client.w, header, 1);
    detailHeader->PositionConfigure(at.x, at.y, 1);
  }
  if (detailForm) {
    detailForm->SizeConfigure(client.w, std::max(client.h - header, 0.0f), 1);
    detailForm->PositionConfigure(at.x, at.y + header, 1);
    detailForm->ConfigureChildren(nullptr);
  }
  for (Frame* whole : {static_cast<Frame*>(listFrame), static_cast<Frame*>(columnView)}) {
    if (!whole) continue;
    whole->SizeConfigure(client.w, client.h, 1);
    whole->PositionConfigure(at.x, at.y, 1);
    whole->ConfigureChildren(nullptr);
  }
  // Comes after the sizes are set, as the column can be brought into view only once the column
  // view has its width.
  if (columnView) columnView->RevealPendingColumn();
  flags |= kObjConfigured;
  (void)arg;
  return true;
}

void FileView::Relayout() { ConfigureChildren(nullptr); }

// ---- Switching views --------------------------------------------------------------------------

void FileView::RemoveViews() {
  // The pointers are copied and cleared before anything is deleted, so code that runs during a
  // deletion finds no view at all rather than one half removed.
  NamedDrawingObject* parts[] = {listFrame, detailForm, detailHeader, columnView};
  listFrame = nullptr;
  detailForm = nullptr;
  detailHeader = nullptr;
  columnView = nullptr;
  for (NamedDrawingObject* part : parts) DeleteChildNow(part);
}

void FileView::BuildList() {
  listFrame = new FileListFrame(this, this);
  // Read only while the frame is being built, so `dialogType` must be set by then; a later change
  // takes effect when the list is built again.
  if (MultiSelect()) listFrame->show_style |= kShowMultiSel;
  listFrame->Initialize();
}

void FileView::BuildDetail() {
  auto* header = new Header(ClassIdByName("Header"), nullptr, this);
  header->flags |= kObjInternal;
  header->layout = kLayHorizontal;
  header->Initialize();
  struct Heading {
    const char* name;
    float pixels;
    unsigned long alignment;
  };
  // The names are keys as well as labels: SortByHeading compares them as text, so a renamed
  // heading stops sorting unless it is changed there too. "attribute" has no sort mode, and
  // pressing it changes nothing.
  for (const Heading& h : {Heading{"name", 200, kButtonTextLeft}, Heading{"size", 60, kButtonTextRight},
                           Heading{"modified", 155, kButtonTextLeft}, Heading{"attribute", 70, kButtonTextCenter}}) {
    auto* button = new FileHeaderButton(h.name, header);
    button->width = Pixels(h.pixels);
    button->height = Pixels(kHeaderPixels);
    button->style |= h.alignment;
    button->rightAligned = h.alignment == kButtonTextRight;
    button->Initialize();
    // Brings the button's presses to ActionNotify, which hands them to SortByHeading.
    button->AddConnect(this, 1);
  }
  detailHeader = header;
  detailForm = new FileDetailForm(this, this);
  detailForm->Initialize();
}

void FileView::BuildColumns() {
  columnView = new FileColumnView(this, this);
  columnView->Initialize();
}

void FileView::ShowList() {
  if (listFrame) return;
  // Leaves exactly one presentation bit set and the other style bits as they were, so a later
  // ApplyStyleChange does not switch back.
  style = (style & ~(kFileViewDetailShow | kFileViewColumnShow)) | kFileViewListShow;
  RemoveViews();
  BuildList();
  Relayout();
  FillContainer(listFrame, path, true);
  UpdateSelf(0);
}

void FileView::ShowDetail() {
  if (detailForm) return;
  style = (style & ~(kFileViewListShow | kFileViewColumnShow)) | kFileViewDetailShow;
  RemoveViews();
  // The headings are made anew without a triangle, so the order starts again from ascending names
  // instead of keeping one that no heading shows.
  sortMode = kSortNameUp;
  BuildDetail();
  Relayout();
  FillDetail();
  UpdateSelf(0);
}

void FileView::ShowColumns() {
  if (columnView) return;
  style = (style & ~(kFileViewListShow | kFileViewDetailShow)) | kFileViewColumnShow;
  RemoveViews();
  BuildColumns();
  Relayout();
  columnView->ShowPath(path);
  UpdateSelf(0);
}

void FileView::SetPath(const char* folder) {
  // Compares pointers, not text. The view's own `path` is kept as it is; another string is copied
  // after the old one is freed, even if both read the same. An empty or null folder leaves `path`
  // null, and the root directory then takes its place.
  if (folder != path) {
    MemFree(path);
    path = folder && *folder ? NewString(folder) : nullptr;
  }
  if (!path) path = GetRootDir();
  if (path) SetPathSeparator(path);
  if (detailForm)
    FillDetail();
  else if (columnView)
    columnView->ShowPath(path);
  else if (listFrame)
    FillContainer(listFrame, path, true);
  // The folder shows at once, not at the next paint of the window.
  UpdateSelf(0);
}

// ---- Filling ----------------------------------------------------------------------------------

std::string FileView::ListFilter() const {
  // The data kind counts only while the filter is ".*": with "movie" that gives the movie
  // extensions. A filter "txt;doc" becomes "txt,doc" whatever the kind. An empty result means no
  // filtering, which is what ".*" without a known kind and a null filter both give.
  const std::string own = ListingFilter(filter);
  if (own == ".*" && !dataKind.empty())
    if (std::string kind = DataKindExtensions(dataKind); !kind.empty()) return kind;
  return own == ".*" ? std::string() : own;
}

void FileView::FillContainer(Frame* container, const char* folder, bool forList) {
  if (!container) return;
  // Laid out once at the end, not again for every entry that goes or comes.
  const unsigned long layout = container->layout;
  container->layout = 0;
  FillEntries(container, folder, forList);
  // Must be restored before the call below, or the entries would be laid out with the zeroed
  // layout.
  container->layout = layout;
  container->ConfigureChildren(nullptr);
}

void FileView::FillEntries(Frame* container, const char* folder, bool forList) {
  // The selection goes first, while the entries it refers to still exist.
  container->DeselectAll(false);
  container->DeleteAllChildren(0, 0, 1);
  if (!folder || !*folder) {
    for (const VirtualRoot& root : kVirtualRoots) {
      FileDescription entry(root.name);
      char* virtualPath = MakeVirtualPath(root.kind, root.name, 0, 0);
      entry.SetPath(virtualPath);
      MemFree(virtualPath);
      entry.attributes = kAttrFolder | kAttrVirtual;
      (new FileViewItem(this, entry, container))->Initialize();
    }
    return;
  }
  OwnedFileDescriptions listing;
  // Folders are listed before files, and each group is sorted by itself, so a descending sort
  // still shows the folders on top. A dialogue that picks a folder gets no files.
  ListAllSubDir(folder, listing.entries, true, sortMode);
  if (dialogType != kFileDialoguePickFolder) {
    OwnedFileDescriptions files;
    const std::string patterns = forList ? ListFilter() : ListingFilter(filter);
    ListAllFile(folder, files.entries, patterns.empty() || patterns == ".*" ? nullptr : patterns.c_str(), true,
                sortMode);
    for (FileDescription* e = files.entries.First(); e; e = files.entries.Next()) listing.entries.Append(e);
    // Both lists now hold the same pointers; emptying this one leaves `listing` as their single
    // owner, so they are not deleted twice.
    files.entries.Clearance();
  }
  // The list view passes `forList` and therefore keeps the plain sort order even when the
  // fixed-order bit is set.
  if (!forList && (style & kFileViewFixedOrder)) ApplyFolderOrder(folder, listing.entries, this);
  for (FileDescription* e = listing.entries.First(); e; e = listing.entries.Next()) {
    if (!e->name || IsSystemDirectory(e->name)) continue;
    (new FileViewItem(this, *e, container))->Initialize();
  }
}

void FileView::FillDetail() {
  if (!detailForm || !path) return;
  // A folder that cannot be reached leaves the table as it is; the test has to come before the old
  // form is deleted.
  if (!FilePathAvailable(path, false)) return;
  // The table is made afresh: its slots and cells follow the rows.
  DeleteChildNow(detailForm);
  detailForm = new FileDetailForm(this, this);
  detailForm->Initialize();
  FillContainer(detailForm->rows, path, false);
  detailForm->rows_initialised = 0;
  Relayout();
}

// ---- Sorting ----------------------------------------------------------------------------------

void FileView::SortByHeading(FileHeaderButton* heading) {
  // In the folder-order mode the DirSpec decides the order, so the headings do not react.
  if (!heading || !detailHeader || (style & kFileViewFixedOrder)) return;
  const char* name = heading->IsAnonymous() ? "" : heading->Name();
  int ascending = 0;
  if (std::strcmp(name, "name") == 0) ascending = kSortNameUp;
  if (std::strcmp(name, "size") == 0) ascending = kSortSizeUp;
  if (std::strcmp(name, "modified") == 0) ascending = kSortDateUp;
  if (!ascending) return;
  // Each descending mode must be the ascending one plus 1. From name order, a press on "size"
  // gives kSortSizeUp and mark 1, a second press gives kSortSizeUp + 1 and mark 2, and a third
  // goes back to ascending.
  sortMode = sortMode == ascending ? ascending + 1 : ascending;
  for (TreeNode* n : ChildrenOf(detailHeader))
    if (auto* other = dynamic_cast<FileHeaderButton*>(n)) other->sortMark = 0;
  heading->sortMark = sortMode == ascending ? 1 : 2;
  detailHeader->UpdateSelf(0);
  FillDetail();
}

// ---- Notifications ----------------------------------------------------------------------------

int FileView::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // A press from anything but a heading falls through to Frame at the end.
  if (code == kFileViewButtonPressed) {
    if (auto* heading = dynamic_cast<FileHeaderButton*>(sender)) {
      SortByHeading(heading);
      return 0;
    }
  }
  const bool selection = code == kActionSelectChanged;
  const bool activation = code == kFileViewActivated || code == kActionEnterOnChild;
  if (selection || activation || code == kFileViewItemChanged) {
    // Connected objects hear the notification before the script event is raised. A changed item is
    // passed on as well but raises no event, since the selection did not change.
    NotifyConnection(this, code, data);
    if (code != kFileViewItemChanged) AnnounceSelection(code);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

void FileView::AnnounceSelection(unsigned short code) {
  Frame* container = ActiveContainer(true);
  // Folders count here but are left out of the file list. Selecting just a folder therefore raises
  // "OnFileSelected" with a null "file" value, not "OnFileSelectChanged".
  const bool any = container && container->NumberOfSelections() > 0;
  RaiseFileViewEvent(this, any ? GetSelectedFiles(false) : std::vector<std::string>(), any, code);
}

void RaiseFileViewEvent(NamedDrawingObject* object, const std::vector<std::string>& files, bool anySelected,
                        unsigned short code) {
  if (!object) return;
  TaggedValue result;
  if (!anySelected) {
    object->CallScript("OnFileSelectChanged", nullptr, result);
    result.Clearance();
    return;
  }
  const char* event = code == kActionSelectChanged ? "OnFileSelected" : "OnFileActivated";
  DictionaryPtr args = NewHandlerArguments(object);
  StringStream* list = files.empty() ? nullptr : NewStringStream(int(files.size()));
  for (size_t i = 0; list && i < files.size(); ++i) list->Texts()[i] = NewString(files[i].c_str());
  Value v = ZeroValue();
  v.p = list;
  TaggedValue value(KernelType(kKernelStrings), v);
  // Created under `args` as its parent, which is why the pointer is not kept; `args` is then
  // released into the script call.
  new ObjectValue("file", args.get(), value);
  object->CallScript(event, args.release(), result);
  result.Clearance();
}

// ---- Selection --------------------------------------------------------------------------------

Frame* FileView::ActiveContainer(bool folders) {
  if (listFrame) return listFrame;
  if (detailForm) return detailForm->rows;
  if (!columnView) return nullptr;
  std::vector<FileColumn*> columns = columnView->Columns();
  // An information column holds no entries, so it can never be the container.
  if (!columns.empty() && columns.back()->information) columns.pop_back();
  if (columns.empty()) return nullptr;
  FileColumn* last = columns.back();
  // Opening a folder adds a column with nothing selected in it. With columns A, B and C and no
  // selection in C, a call for files gets B, while a call that includes folders gets C, the folder
  // now open. A lone column is returned even without a selection.
  if (!folders && last->NumberOfSelections() == 0 && columns.size() > 1) return columns[columns.size() - 2];
  return last;
}

std::vector<std::string> FileView::GetSelectedFiles(bool folders) {
  std::vector<std::string> paths;
  Frame* container = ActiveContainer(folders);
  if (!container) return paths;
  // FirstSelected and NextSelected move the list's own cursor. Saving and restoring it lets a
  // caller that is itself walking the selection go on where it was.
  auto* walk = container->selection_list.SaveCurrent();
  for (NamedDrawingObject* d = container->FirstSelected(); d; d = container->NextSelected()) {
    FileIcon* item = FileIconOf(d);
    if (!item || !item->path || (item->IsFolder() && !folders)) continue;
    paths.push_back(OSPathOf(item));
  }
  container->selection_list.RestoreCurrent(walk);
  return paths;
}

// ---- New folders ------------------------------------------------------------------------------

FileViewItem* FileView::NewFolder() {
  Frame* target = listFrame ? static_cast<Frame*>(listFrame)
                  : detailForm ? detailForm->rows
                  : columnView ? static_cast<Frame*>(columnView->LastListColumn())
                               : nullptr;
  // A virtual place such as the desktop root has no directory to create a folder in.
  if (!target || !path || GetPathType(path) != kPathFileSystem) return nullptr;
  const std::string folder = ResolveFilePath(path);
  if (folder.empty()) return nullptr;
  // A folder made for a script's view is a change to the user's files.
  if (!MayChangeFile((folder + "/" + kNewFolderName).c_str())) return nullptr;
  FileDescription entry;
  if (MakeSubdirectory(folder.c_str(), kNewFolderName, &entry, false) != 1 || !entry.path) return nullptr;
  // Fills in the attributes and dates of the folder just made, because FileViewItem takes them
  // from the entry and does not look at the file again.
  GetFileSpec(entry.path, entry, true);
  if (!entry.name) entry.SetName(kNewFolderName);
  auto* item = new FileViewItem(this, entry, target);
  item->Initialize();
  // The table needs its row for the entry before PlaceNewItem lays it out.
  if (detailForm) detailForm->RowAdded(item);
  PlaceNewItem(target, item);
  return item;
}

void FileView::PlaceNewItem(Frame* target, FileViewItem* item) {
  // Laid out first, because the position and size read below are valid only after that.
  target->ConfigureChildren(nullptr);
  if (detailForm) detailForm->ConfigureChildren(nullptr);
  target->Select(item, kSelectAlone, 0, 1);
  // The visible part keeps a margin around the new entry.
  const float margin = Pixels(kNewItemMarginPixels);
  const XY at = item->Position();
  const WH size = item->Size();
  const WH view = target->ClientSize();
  XY start = target->start_xy;
  // Scrolls just far enough. An entry at 400 with height 20 and margin 5, in a view 300 high that
  // starts at 0, moves the start to 400 + 20 + 5 - 300 = 125. The upper edge is tested second, so
  // an entry taller than the view shows its top, and the start never drops below 0 there.
  if (at.y + size.h + margin > start.y + view.h) start.y = at.y + size.h + margin - view.h;
  if (at.y - margin < start.y) start.y = std::max(at.y - margin, 0.0f);
  if (at.x + size.w + margin > start.x + view.w) start.x = at.x + size.w + margin - view.w;
  if (at.x - margin < start.x) start.x = std::max(at.x - margin, 0.0f);
  target->ResetStartXY(start.x, start.y, true, true);
  // The name opens for editing as after a press and release on the text.
  item->Editable(target);
}
