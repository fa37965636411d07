/*
 * Joins the views, buttons and menus linked to a folder browser: it fills a folder view with icons
 * and turns the choice of an icon into an expanded content view or a page in the sample view. The
 * linked objects report to ActionNotify, which leads on to OpenItem, ShowItemSample or SetFolder.
 * The links are members reached through kLinks, with connected_ recording where the browser is
 * connected; Connect and Release keep the two in step. Script handlers run in the middle of
 * several steps, so links can change under way.
 */
#include "engine/files/file_browser.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/content_locations.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_icon.h"
#include "engine/files/icon.h"
#include "engine/files/icon_view.h"
#include "engine/files/path_checks.h"
#include "engine/files/view_spec.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/menus/generated_items.h"

namespace {

constexpr char kDirInfoFile[] = "_dirinfo.yspc";
// Notifications the browser answers.
constexpr unsigned short kBrowserChosen = 10;
constexpr unsigned short kBrowserClicked = 11;
constexpr unsigned short kBrowserHighlighted = 12;
constexpr unsigned short kBrowserDehighlighted = 13;
constexpr unsigned short kBrowserDoubleClicked = 16;
constexpr unsigned short kChosenByKey = 27;
constexpr unsigned short kBrowserButtonPressed = 31;
constexpr unsigned short kBrowserLinkLoaded = 133;
// Style bits of the icons the browser makes.
constexpr unsigned long kBrowserIconBit13 = 1ul << 13;
constexpr unsigned long kBrowserIconBit17 = 1ul << 17;
// The links of the sample view and of the icon view in FileBrowser::kLinks.
constexpr size_t kSampleViewLink = 4;
constexpr size_t kIconViewLink = 5;

// The pages a folder of an application from the web may have, in the
// order they are looked for.
std::vector<std::string> WebPages(const std::string& folderName) {
  // For a folder "demo" the middle names are demo.yexe and demo.yobj. OpenFolderPage stops at the
  // first page it can fetch, so an earlier name wins.
  return {"_dirinfo.yspc", "_start.yexe", "_start.yobj", folderName + ".yexe", folderName + ".yobj",
          "start.yexe",    "start.yobj",  "main.yexe",   "main.yobj"};
}

void ReplaceText(char*& slot, const char* text) {
  // The old text is freed before the new one is read, so text must not point into slot. Null
  // leaves the slot null.
  MemFree(slot);
  slot = text ? NewString(text) : nullptr;
}

bool IsFolderIcon(NamedObject* item) {
  FileIcon* icon = FileIconOf(item);
  return icon && icon->IsFolder();
}

std::string BrowserText(const char* text) { return text ? text : ""; }

}  // namespace

// The order is fixed by kSampleViewLink (4) and kIconViewLink (5), which are positions counted
// from zero in this array, and connected_ is indexed the same way.
const std::array<NamedObject* FileBrowser::*, FileBrowser::kLinkCount> FileBrowser::kLinks{
    &FileBrowser::shortcut_view, &FileBrowser::content_view, &FileBrowser::dir_view,    &FileBrowser::status_view,
    &FileBrowser::sample_view,   &FileBrowser::icon_view,    &FileBrowser::back_button, &FileBrowser::forw_button,
    &FileBrowser::fresh_button,  &FileBrowser::home_button,  &FileBrowser::book_button, &FileBrowser::history,
    &FileBrowser::bookmark};

FileBrowser::FileBrowser(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

FileBrowser* FileBrowserOf(NamedObject* object) { return dynamic_cast<FileBrowser*>(object); }

// ---- Object side ---------------------------------------------------------------------------

void FileBrowser::Initialize() {
  Frame::Initialize();
  // Links set before this point may not have been connected yet; Connect skips those that are.
  for (size_t link = 0; link < kLinkCount; ++link) Connect(link);
  if (path && *path) FillFolderView(nullptr, nullptr, nullptr, true);
}

void FileBrowser::Clearance() {
  for (char** text : {&path, &sample_path, &home_path, &registry}) {
    MemFree(*text);
    *text = nullptr;
  }
  folder_.clear();
  currentFile_.clear();
  Frame::Clearance();
}

void FileBrowser::BeforeChildClearance() {
  // Release calls into the linked objects, some of which may be children of this frame, so it has
  // to run before the children are cleared.
  for (size_t link = 0; link < kLinkCount; ++link) Release(link);
  Frame::BeforeChildClearance();
}

// Brings the connection of one link into line with the object its member now holds. An unchanged
// object is left alone, so repeated calls do not connect twice. References are not counted here:
// code that sets a member by hand calls AddRefObject first, as TakeViewsOfViewSpec does.
void FileBrowser::Connect(size_t link) {
  NamedObject* now = this->*kLinks[link];
  if (connected_[link] == now) return;
  if (connected_[link]) connected_[link]->Disconnect(this);
  connected_[link] = now;
  if (now) now->AddConnect(this, 1);
}

void FileBrowser::Release(size_t link) {
  NamedObject*& held = this->*kLinks[link];
  if (connected_[link]) connected_[link]->Disconnect(this);
  connected_[link] = nullptr;
  if (held) held->SubRefObject(this);
  held = nullptr;
}

void FileBrowser::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  for (size_t link = 0; link < kLinkCount; ++link)
    if (member == &(this->*kLinks[link])) Connect(link);
  if (member == &path && (flags & kObjInitialized)) SetFolder(BrowserText(path), nullptr, nullptr, true, false);
}

void* FileBrowser::RefObjectDeleted(NamedObject* gone) {
  for (size_t link = 0; link < kLinkCount; ++link) {
    NamedObject*& held = this->*kLinks[link];
    if (!gone || held != gone) continue;
    // The object is on its way out, so the link is cleared without Disconnect or SubRefObject. One
    // call clears one link and returns the address of its member.
    held = nullptr;
    connected_[link] = nullptr;
    return &held;
  }
  return Frame::RefObjectDeleted(gone);
}

void FileBrowser::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (size_t link = 0; link < kLinkCount; ++link)
    if (old && this->*kLinks[link] == old) {
      // There is no early exit, as one object can stand in several links. Connect still reaches
      // the old object through connected_ to disconnect it, so that object has to exist until this
      // is done.
      this->*kLinks[link] = now;
      Connect(link);
    }
  Frame::RefObjectChanged(old, now);
}

char* FileBrowser::GetObjectValue(int& length, unsigned char& flag) {
  flag = 0;
  const char* value = path ? path : home_path;
  const std::string encoded = UrlEncode(BrowserText(value), "/.-_");
  length = static_cast<int>(encoded.size());
  return NewString(encoded.c_str());
}

// ---- Events -------------------------------------------------------------------------------

void FileBrowser::RaisePathEvent(const char* event, const std::string& value) {
  DictionaryPtr args = NewHandlerArguments(this);
  AddTextArgument(args.get(), "path", value.c_str());
  TaggedValue result;
  // release() hands the arguments to CallScript, so they are not freed here.
  CallScript(event, args.release(), result);
  result.Clearance();
}

void FileBrowser::RaiseEvent(const char* event) {
  TaggedValue result;
  CallScript(event, nullptr, result);
  result.Clearance();
}

// ---- Pages --------------------------------------------------------------------------------

void FileBrowser::SetSamplePath(const std::string& page) {
  const std::optional<std::string> slashed = ToSlashPath(page.c_str());
  ReplaceText(sample_path, slashed ? slashed->c_str() : page.c_str());
}

void FileBrowser::ResetSample(bool redraw) {
  auto* view = DrawableOf(sample_view);
  if (!view) return;
  view->DeleteAllChildren(0, 1, 1);
  ReplaceText(sample_path, nullptr);
  if (redraw) view->UpdateSelf(0);
}

NamedObject* FileBrowser::PlaceSample(const std::string& page) {
  NamedDrawingObject* view = DrawableOf(sample_view);
  if (!view) return nullptr;
  ObjType* drawable = KernelType(kKernelDrawable);
  // Pages from places the application does not own are shown as data:
  // nothing of them runs.
  NamedObject* loaded = IsApplicationContent(page.c_str())
                            ? view->LoadContent(page.c_str(), drawable, nullptr,
                                                g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr, nullptr)
                            : LoadObjAsData(page.c_str(), view, drawable);
  if (!loaded) return nullptr;
  if (NamedDrawingObject* shown = DrawableOf(loaded)) {
    // The two axes are centred separately: a page with x 10 and no y keeps its 10 and is centred
    // vertically.
    if (shown->x == kGeoUnset) shown->x = kGeoCenter;
    if (shown->y == kGeoUnset) shown->y = kGeoCenter;
  }
  view->ConfigureChildren(nullptr);
  return loaded;
}

// Replaces the page in the sample view. The old page goes first, then OnSampleLoad is raised, and
// only a page that loaded enters the history and sample_path; after a failure the view stays
// empty. With quiet set the page is shown and put into the history, but no item is selected,
// OnSampleReset is not raised and the result is null even on success.
NamedObject* FileBrowser::LoadSample(const std::string& page, bool redraw, bool quiet) {
  NamedDrawingObject* view = DrawableOf(sample_view);
  if (!view) return nullptr;
  ResetSample(false);
  RaisePathEvent("OnSampleLoad", page);
  // The OnSampleLoad handler may have changed the link, so the member is tested again and the
  // earlier pointer is not used.
  NamedObject* loaded = sample_view ? PlaceSample(page) : nullptr;
  if (loaded) {
    history_.Push(page);
    if (!quiet) {
      SelectPath(dir_view, page.c_str(), false, true);
      RaisePathEvent("OnSampleReset", page);
    }
    // Stored after OnSampleReset, and ResetSample has emptied the old value, so a handler has to
    // take the page from its argument rather than from SamplePath.
    SetSamplePath(page);
  }
  if (redraw && (view = DrawableOf(sample_view))) view->UpdateSelf(0);
  return quiet ? nullptr : loaded;
}

void FileBrowser::ShowItemSample(NamedObject* item, bool redraw) {
  FileIcon* icon = FileIconOf(item);
  if (!icon || !icon->path || !sample_view) return;
  const bool folder = icon->IsFolder();
  // A folder "/a/b" is shown through "/a/b/_dirinfo.yspc", a file through itself. Folders load
  // quietly because OpenItem follows and raises the event.
  const std::string page = folder ? JoinPath(icon->path, kDirInfoFile) : std::string(icon->path);
  LoadSample(page, redraw, folder);
  if (folder) {
    bool loaded = false;
    OpenItem(item, loaded, redraw);
  }
}

// ---- Opening items ----------------------------------------------------------------------------

void FileBrowser::OpenItem(NamedObject* item, bool& loaded, bool redraw) {
  // At most one closing event is raised: OnSampleReset, OnPathChanged or OnFileSelected, in that
  // order of preference. loaded comes back true only if a folder went to the sample view through
  // OpenFolderPage, which lets ActionNotify avoid showing it twice.
  loaded = false;
  FileIcon* icon = FileIconOf(item);
  if (icon && icon->path) {
    const std::optional<std::string> slashed = ToSlashPath(icon->path);
    currentFile_ = slashed ? *slashed : icon->path;
  }
  Icon* asIcon = IconOf(item);
  // The item opened last is not expanded again; SetFolder resets lastOpened_ when it empties the
  // views.
  if (content_view && asIcon && item != lastOpened_) {
    if (icon && icon->dirSpec && (icon->dirSpec->style & kDirHideFile)) return;
    OpenInContentView(asIcon, redraw);
  }
  bool folderOpened = false;
  if (!content_view && IsFolderIcon(item)) {
    folderOpened = true;
    OpenFolderPage(item, loaded, redraw);
  }
  // OpenFolderPage sets loaded whenever there is a drawable sample view, even if no page was
  // found, so OnPathChanged comes only for folders opened without one.
  if (loaded) {
    RaisePathEvent("OnSampleReset", BrowserText(sample_path));
  } else if (folderOpened) {
    RaisePathEvent("OnPathChanged", BrowserText(icon->path));
  } else if (!currentFile_.empty()) {
    RaisePathEvent("OnFileSelected", currentFile_);
  }
}

void FileBrowser::OpenInContentView(Icon* item, bool redraw) {
  auto* content = DrawableOf(content_view);
  if (!content) return;
  // An item of the content view itself is taken out while the view is
  // emptied, and goes afterwards.
  std::unique_ptr<TreeNode, NodeFree> taken;
  if (content->IsAncestorOf(item, nullptr)) {
    if (Frame* holder = item->GetView()) holder->ClearChildRecord(item);
    item->Detach();
    taken.reset(item);
  }
  if (NamedDrawingObject* inner = DrawableOf(icon_view);
      inner && inner != content && content->IsAncestorOf(inner, nullptr)) {
    inner->DeleteAllChildren(0, 1, 0);
    // Release disconnects and gives back the reference, which needs the object alive, so it comes
    // before Free.
    Release(kIconViewLink);
    inner->RemoveForDelete();
    TreeNode::Free(inner);
  }
  content->DeleteAllChildren(0, 1, 1);
  item->ExpandChildren(content->GetShowStyle() | kShowLeaf | kShowTreeView, content);
  content->ConfigureChildren(nullptr);
  if (redraw) content->UpdateSelf(0);
  for (size_t link : {kIconViewLink, kSampleViewLink}) {
    NamedObject* held = this->*kLinks[link];
    if (held && (held->flags & kObjContent)) Release(link);
  }
  TakeViewsOfViewSpec();
  // A taken item is freed when this method returns. Its address is therefore not kept, as OpenItem
  // compares lastOpened_ with later items.
  lastOpened_ = taken ? nullptr : item;
  RaiseEvent("OnIconViewReset");
}

// If the content view starts with a ViewSpec, that object's icon and sample views become the
// browser's own links. A view it does not name leaves the present link as it is. The reference
// added here is the one Release gives back later.
void FileBrowser::TakeViewsOfViewSpec() {
  auto* content = DrawableOf(content_view);
  auto* viewSpec = content ? dynamic_cast<ViewSpec*>(NamedObjectOf(content->firstChild)) : nullptr;
  if (!viewSpec) return;
  const std::pair<size_t, NamedObject*> taken[] = {{kIconViewLink, viewSpec->icon_view},
                                                   {kSampleViewLink, viewSpec->sample_view}};
  for (const auto& [link, view] : taken) {
    if (!view) continue;
    Release(link);
    view->AddRefObject(this);
    this->*kLinks[link] = view;
    Connect(link);
  }
}

void FileBrowser::OpenFolderPage(NamedObject* item, bool& loaded, bool redraw) {
  FileIcon* icon = FileIconOf(item);
  if (sample_view) ResetSample(false);
  std::string page;
  const std::string folder = icon->path;
  // Local pages come first: _dirinfo.yspc, then what FindStartFile names. The web is asked only if
  // both are absent, and only for a folder that IsSubDirPath places within objectFolder.
  if (FilePathAvailable(JoinPath(folder, kDirInfoFile).c_str(), false)) {
    page = JoinPath(folder, kDirInfoFile);
  } else if (const std::optional<std::string> start = FindStartFile(folder.c_str())) {
    page = JoinPath(folder, start->c_str());
  } else {
    const char* objectFolder = nullptr;
    const char* internet = nullptr;
    const char* web = nullptr;
    if (g_appContext) g_appContext->GetObjFileIndexContent(this, objectFolder, internet, web);
    const DownloadHooks hooks = RegisteredDownloadHooks();
    if (internet && *internet && hooks.fetchSiteFile && objectFolder &&
        IsSubDirPath(objectFolder, folder.c_str()) >= 0) {
      // With objectFolder "/app/obj" and folder "/app/obj/demo" the rest is "/demo", stripped to
      // "demo", so the first request is for "demo/_dirinfo.yspc".
      std::string below = folder.substr(std::string(objectFolder).size());
      while (!below.empty() && below[0] == '/') below.erase(0, 1);
      for (const std::string& file : WebPages(GetPureFileName(folder.c_str(), true))) {
        std::string local;
        if (hooks.fetchSiteFile(this, JoinPath(below, file.c_str()).c_str(), nullptr, nullptr, local)) {
          page = local;
          break;
        }
      }
    }
  }
  if (!page.empty()) SetSamplePath(page);
  NamedDrawingObject* view = DrawableOf(sample_view);
  if (!view) return;
  // Unlike LoadSample, this neither pushes the page into the history nor raises OnSampleReset;
  // OpenItem raises that when it sees loaded.
  if (!page.empty()) {
    RaisePathEvent("OnSampleLoad", page);
    PlaceSample(page);
  }
  if (redraw) view->UpdateSelf(0);
  loaded = true;
}

// ---- Folders -------------------------------------------------------------------------------

void FileBrowser::SetFolder(const std::string& folder, const char* list, DirSpec* dirSpec, bool redraw, bool add) {
  // Without add the folder replaces what is shown, and one that ResolveFolder refuses leaves both
  // views empty. lastOpened_ is forgotten then, as its item may have been deleted with the views'
  // children. With add the folder's icons are put in without emptying the views, and
  // FillFolderView makes it the current folder.
  if (!add) {
    for (NamedObject* view : {dir_view, content_view})
      if (NamedDrawingObject* shown = DrawableOf(view)) shown->DeleteAllChildren(0, 1, 1);
    lastOpened_ = nullptr;
    folder_ = ResolveFolder(folder.c_str()).value_or(std::string());
    if (!folder_.empty()) FillFolderView(dirSpec, list, nullptr, true);
  } else {
    FillFolderView(dirSpec, list, folder.c_str(), false);
  }
  for (NamedObject* view : {dir_view, content_view})
    if (NamedDrawingObject* shown = DrawableOf(view)) {
      shown->ConfigureChildren(nullptr);
      if (redraw) shown->UpdateSelf(0);
    }
}

void FileBrowser::FillFolderView(DirSpec* dirSpec, const char* list, const char* given, bool collect) {
  if (!dir_view) return;
  IconView* iconView = IconViewOf(dir_view);
  if (iconView && iconView->path && *iconView->path) return;
  unsigned long bits = 0;
  if ((style & kBrowserPressToAct) || (iconView && (iconView->style & kBrowserPressToAct))) bits |= kIconEnterToAct;
  if (style & kBrowserTranslate) {
    bits |= kBrowserIconBit13;
  } else if (iconView) {
    // In the view's style this bit beats acting on a press: with both set, only kBrowserIconBit13
    // remains of the two. kBrowserTranslate in the browser's own style, handled above, leaves
    // kIconEnterToAct standing.
    if (iconView->style & kBrowserIconBit13) bits = (bits & ~kIconEnterToAct) | kBrowserIconBit13;
    if (iconView->style & kBrowserIconBit17) bits |= kBrowserIconBit17;
  }
  if (!(GetShowStyle() & kShowFullName)) bits |= kIconHideExtension;
  // folder_ has been through ResolveFolder already and is used as it is. A given folder, or path
  // when there is no current one, is resolved below and becomes the current one.
  if (!folder_.empty() && !given) {
    FillFolderIcons(dir_view, folder_, list, dirSpec, bits, 0, collect);
    return;
  }
  const std::optional<std::string> folder = ResolveFolder(given ? given : path);
  if (!folder) return;
  FillFolderIcons(dir_view, *folder, list, dirSpec, bits, 0, collect);
  folder_ = *folder;
}

std::optional<std::string> FileBrowser::ResolveFolder(const char* given) {
  if (!given || !*given) return std::nullopt;
  std::string resolved;
  const char* base = g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr;
  // If resolving fails or yields nothing, the given text itself goes on to the check.
  if (!ResolveContentPath(this, resolved, given, base) || resolved.empty()) resolved = given;
  // A folder a script names is checked as a typed path is.
  std::optional<std::string> checked = ValidFilePath(resolved.c_str());
  if (!checked && g_scriptContext) g_scriptContext->LogFault("FileBrowser: \"" + resolved + "\" is no valid folder");
  return checked;
}

// ---- Notifications -----------------------------------------------------------------------

bool FileBrowser::PressButton(NamedObject* button) {
  if (!button) return false;
  if (button == back_button) {
    history_.Back();
  } else if (button == forw_button) {
    history_.Forward();
  } else if (button == fresh_button) {
    history_.Refresh();
  } else if (button == home_button) {
    history_.Home();
  } else if (button == book_button) {
    history_.Bookmark();
  } else {
    return false;
  }
  return true;
}

void FileBrowser::ChooseFromShortcuts(NamedObject* item, bool redraw) {
  if (!(style & kBrowserDirShortcut)) return;
  if (FileIcon* icon = FileIconOf(item)) {
    if (icon->path) SetFolder(icon->path, nullptr, icon->dirSpec, redraw, false);
  } else if (!folder_.empty()) {
    const std::string text = BrowserText(item ? item->GetText() : nullptr);
    // The text is about to become part of a path, so one that IsSafeComponent refuses ends the
    // choice here, before OpenItem as well.
    if (!IsSafeComponent(text)) return;
    SetFolder(JoinPath(GetFilePath(folder_.c_str()), text.c_str()), nullptr, nullptr, redraw, false);
  }
  bool loaded = false;
  OpenItem(item, loaded, redraw);
}

int FileBrowser::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // For most codes data is an object. With kBrowserLinkLoaded from the sample view it is the
  // page's text, so item must not be used there.
  auto* item = static_cast<NamedObject*>(data);
  constexpr bool redraw = true;
  const bool pressToAct = style & kBrowserPressToAct;
  if (code == kBrowserButtonPressed && PressButton(sender)) return 0;
  if (sender && sender == sample_view) {
    if (code == kBrowserLinkLoaded) {
      // A page reached by moving through the history is not pushed again.
      if (!history_.Navigating() && data) {
        const std::string page = static_cast<const char*>(data);
        history_.Push(page);
        SelectPath(dir_view, page.c_str(), false, true);
        RaisePathEvent("OnSampleReset", page);
      }
      return 0;
    }
    NotifyConnection(this, code, data ? data : sender);
    return 0;
  }
  if ((code == kBrowserClicked) && sender && (sender == history || sender == bookmark)) {
    auto* entry = dynamic_cast<MenuItemFileList*>(item);
    if (!sample_view || !entry) return 0;
    if (const std::optional<std::string> page = HistoryItemPath(entry->path)) LoadSample(*page, redraw, false);
    return 0;
  }
  if (code == kChosenByKey) {
    // A choice by key becomes the code that acts in the present mode: a click when pressing acts,
    // else a double click. Icons that are not leaves are ignored.
    Icon* icon = IconOf(item);
    if (icon && !icon->IsLeaf()) return 0;
    code = pressToAct ? kBrowserClicked : kBrowserDoubleClicked;
  }
  switch (code) {
    case kBrowserChosen:
    case kBrowserClicked:
      if (sender && sender == dir_view) {
        bool loaded = false;
        OpenItem(item, loaded, redraw);
        // For a folder already put into the sample view loaded is true, and showing it again is
        // skipped.
        if (!loaded && pressToAct) ShowItemSample(item, redraw);
      } else if (sender && (sender == icon_view || sender == content_view)) {
        if (pressToAct && sample_view) {
          ShowItemSample(item, redraw);
          if (NamedDrawingObject* shown = DrawableOf(item)) shown->UpdateSelf(0);
        }
      } else if (sender && sender == shortcut_view) {
        ChooseFromShortcuts(item, redraw);
      }
      return 0;
    case kBrowserHighlighted:
      ShowInfo(item);
      return 0;
    case kBrowserDehighlighted:
      ClearInfo(item);
      return 0;
    case kBrowserDoubleClicked: {
      if (pressToAct || !sender) return 0;
      // In the folder view a double click shows only leaves; other icons there are opened by the
      // click.
      const bool leafInFolders = sender == dir_view && IconOf(item) && IconOf(item)->IsLeaf();
      if (sender == icon_view || sender == content_view || sender == shortcut_view || leafInFolders)
        ShowItemSample(item, redraw);
      return 0;
    }
    default:
      return Frame::ActionNotify(sender, code, data);
  }
}

void FileBrowser::ShowInfo(NamedObject* item) {
  Icon* icon = IconOf(item);
  if (!status_view || !icon) return;
  const char* text = icon->GetInfoText();
  status_view->SetText(text ? text : "", 1);
}

void FileBrowser::ClearInfo(NamedObject*) {
  if (status_view) status_view->SetText("", 1);
}

void FileBrowser::SelectPath(NamedObject* view, const char* wanted, bool scroll, bool redraw) {
  auto* frame = dynamic_cast<Frame*>(view);
  if (!frame || !wanted || !*wanted) return;
  std::string resolved;
  const char* base = g_scriptContext ? g_scriptContext->WorkingPath(view) : nullptr;
  if (!ResolveContentPath(view, resolved, wanted, base) || resolved.empty()) resolved = wanted;
  for (TreeNode* n : ChildrenOf(frame)) {
    FileIcon* child = FileIconOf(n);
    // Top items that do not hold the path are passed over. With "/a" and "/b" shown and "/b/c"
    // wanted, only "/b" is searched, and the loop ends there whether or not FindIconForPath
    // succeeds.
    if (!child || !child->path || IsSubDirPath(child->path, resolved.c_str()) < 0) continue;
    Icon* found = FindIconForPath(child, resolved.c_str());
    if (found) {
      frame->ConfigureChildren(nullptr);
      if (scroll)
        frame->FocusOnChild(found, 0, redraw);
      else
        frame->Select(found, kSelectAlone, 0, redraw);
    }
    break;
  }
  if (redraw) frame->UpdateSelf(0);
}

// ---- What the history needs --------------------------------------------------------------------

std::string FileBrowser::BrowserName() { return IsAnonymous() ? std::string() : std::string(Name()); }

std::string FileBrowser::RegistryKey() { return BrowserText(registry); }

namespace {

// PageTitle and PageName take the first Frame directly below the sample view as the page; without
// one they return an empty string.
Frame* FirstFrameChild(NamedObject* holder) {
  for (TreeNode* n : ChildrenOf(holder))
    if (auto* frame = dynamic_cast<Frame*>(n)) return frame;
  return nullptr;
}

}  // namespace

std::string FileBrowser::PageTitle() {
  Frame* page = sample_view ? FirstFrameChild(sample_view) : nullptr;
  return page && page->title ? page->title : "";
}

std::string FileBrowser::PageName() {
  Frame* page = sample_view ? FirstFrameChild(sample_view) : nullptr;
  if (!page) return {};
  if (page->title && *page->title) return page->title;
  return page->IsAnonymous() ? std::string() : std::string(page->Name());
}

std::string FileBrowser::HomePath() { return BrowserText(home_path); }

std::string FileBrowser::SamplePath() { return BrowserText(sample_path); }

void FileBrowser::LoadPage(const std::string& page) { LoadSample(page, true, false); }

void FileBrowser::EnableBackButton(bool enabled) {
  if (NamedDrawingObject* button = DrawableOf(back_button)) enabled ? button->Enable(1) : button->Disable(1);
}

void FileBrowser::EnableForwardButton(bool enabled) {
  if (NamedDrawingObject* button = DrawableOf(forw_button)) enabled ? button->Enable(1) : button->Disable(1);
}

// ---- Current path ------------------------------------------------------------------------------

void SetCurrentBrowserPath(FileBrowser* browser, const char* given, bool update) {
  if (!browser || !given || !*given) return;
  std::string wanted = given;
  // A path without a root is taken relative to the browser's path, with one leading '@' dropped:
  // path "/docs" and "@a/b" give "/docs/a/b". If that cannot be resolved, the joined text is used
  // as it is.
  if (GetPathRootKind(wanted.c_str()) < 0) {
    if (wanted[0] == '@') wanted.erase(0, 1);
    const std::string relative = JoinPath(BrowserText(browser->path), wanted.c_str());
    std::string resolved;
    const char* base = g_scriptContext ? g_scriptContext->WorkingPath(browser) : nullptr;
    wanted = ResolveContentPath(browser, resolved, relative.c_str(), base) && !resolved.empty() ? resolved : relative;
  }
  if (browser->dir_view) FileBrowser::SelectPath(browser->dir_view, wanted.c_str(), true, update);
  auto* iconView = dynamic_cast<Frame*>(browser->icon_view);
  if (!iconView) return;
  // The icon view is asked for a child by name, not by path, so it has to show the right folder
  // already.
  const std::string name = GetPureFileName(wanted.c_str(), true);
  if (Icon* icon = IconOf(NamedObjectOf(iconView->MyChild(name.c_str())))) iconView->FocusOnChild(icon, 0, update);
}
