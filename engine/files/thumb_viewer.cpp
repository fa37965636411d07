/*
 * Builds and runs a thumbnail browser: a folder tree at the left, a frame of picture cells beside
 * it, an optional head panel above and an optional info and button row below. Initialize checks
 * the names, fills defaults, takes memos and settings and then builds the parts, since each step
 * reads what the one before it left. A folder chosen in the tree, by a script or by a button ends
 * in SetFolder, which loads the main frame and stores `path`. Notices from the parts come in
 * through ActionNotify, which keeps `currentFrame_` up to date and passes choices on to the
 * script, the connected object or the parent. ImageBrowser and ObjectBrowser supply the defaults,
 * index names and cells of their kind.
 */
#include "engine/files/thumb_viewer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/content_locations.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/file_editor_launch.h"
#include "engine/files/file_filter_registry.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_view.h"
#include "engine/files/icon_view.h"
#include "engine/files/image_thumb.h"
#include "engine/files/object_thumb.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_frame.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/scales/scale.h"

namespace {

// Notifications the browser answers.
constexpr unsigned short kViewerSelected = 10;
constexpr unsigned short kViewerActivated = 16;
constexpr unsigned short kViewerButton = 31;
constexpr unsigned short kViewerSelectRelease = 64;
constexpr unsigned short kViewerAccepted = 200;
constexpr unsigned short kViewerCancelled = 201;
// The memos keep this many folders.
constexpr int kViewerMemoItems = 20;
// The leading bar marks a path that is no folder on disk: BuildFolderChain stops before it looks
// for one, and SetFolder recognises the whole text and hands over `searchResults_`.
constexpr char kSearchResultPath[] = "|SearchResult";
constexpr char kToolboxFile[] = "supp/toolbox/ThumbShortcut.yobj";

std::string ViewerText(const char* text) { return text ? text : ""; }

// The old text is freed before the new one is copied, so `text` must not point into `slot`. An
// empty text is stored as null, so a plain null test also covers "nothing set".
void StoreViewerText(char*& slot, const char* text) {
  MemFree(slot);
  slot = text && *text ? NewString(text) : nullptr;
}

// Sets the field by its script name, so a control can be filled here without its C++ class being
// known.
void SetTextField(NamedObject* object, const char* field, const char* text) {
  Value value = ZeroValue();
  value.s = NewString(text);
  TaggedValue tagged(KernelType(kKernelString), value);
  object->SetAttributeValue(field, tagged);
  tagged.Clearance();
}

// Returns null when the class is not registered or its object cannot be drawn, so callers test the
// result before they use it.
NamedDrawingObject* NewDrawable(const char* className, const char* name, NamedObject* parent) {
  ObjType* type = RegisteredType(className);
  NamedObject* made = type ? type->NewObject(name, parent) : nullptr;
  if (made) made->flags |= kObjInternal;
  return DrawableOf(made);
}

// Takes null, so that the result of NewDrawable can be placed without a test of its own.
void Place(NamedDrawingObject* object, float x, float y, float w, float h) {
  if (!object) return;
  object->x = x;
  object->y = y;
  object->SizeConfigure(w, h, 1);
}

// Categories and sub-categories name folders, memos and settings: a kind
// that is no plain name is dropped, with one logged fault.
void KeepPlainKind(char*& kind) {
  // Null and empty kinds mean "no category" and pass without a message; other texts must meet both
  // tests to be kept.
  if (!kind || !*kind || (IsPlainDataKind(kind) && IsSafeComponent(kind))) return;
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("Thumbnail browser: the category \"") + kind +
                              "\" is no plain name; it is not used");
  // Comes after the message, which still reads the text that is freed here.
  StoreViewerText(kind, nullptr);
}

// Makes an empty kind the same case as a missing one, so the choices between category and
// sub-category need one test.
const char* KindOrNull(const char* kind) { return kind && *kind ? kind : nullptr; }

// Gives an empty text when there is no script context or no working path.
std::string WorkingFolder(NamedObject* object) {
  const char* work = g_scriptContext ? g_scriptContext->WorkingPath(object) : nullptr;
  return ViewerText(work);
}

}  // namespace

// ---- Settings ----------------------------------------------------------------------------

ThumbViewSettings::ThumbViewSettings(unsigned long classId, const char* name, NamedObject* parent)
    : CompositeSettings(classId, name, parent) {}

void ThumbViewSettings::Clearance() {
  StoreViewerText(focus_dir, nullptr);
  StoreViewerText(focus_icon, nullptr);
  CompositeSettings::Clearance();
}

// ---- The browser ------------------------------------------------------------------------

ThumbViewer::ThumbViewer(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

// Gives null for an object of another class and for null itself.
ThumbViewer* ThumbViewerOf(NamedObject* object) { return dynamic_cast<ThumbViewer*>(object); }

// The sub-category wins: with category "image" and sub-category "icons" this is "icons", and with
// no sub-category it is "image". The memos go by this name, whereas Initialize loads the settings
// by the category alone.
std::string ThumbViewer::CurrentCategory() const {
  const char* kind = KindOrNull(sub_cat);
  return ViewerText(kind ? kind : KindOrNull(category));
}

// The order matters. The kinds are checked before they name memos and settings, and SetDefaults
// may still supply a category for those names. Memos and settings must be there before
// BuildLayout, which hands the memos to the tree's links and takes its sizes from the settings.
void ThumbViewer::Initialize() {
  KeepPlainKind(category);
  KeepPlainKind(sub_cat);
  SetDefaults();
  RequestMemos();
  LoadSettings(category);
  // Kept before BuildLayout, which clears `path` when its folder is gone. An organizer's "Current"
  // button leads back to this folder.
  startFolder_ = ViewerText(path);
  BuildLayout();
  Frame::Initialize();
  // Tested here because building the tree may have cleared `path`. The argument becomes a string
  // of its own, so SetFolder can free the member while the text is still in use.
  if (path) FocusPath(path, false);
  ShowCurrentButton();
  LoadFavourites();
}

// Without a category or sub-category there is no name to keep memos under, and the browser runs
// without them. A `recent_` already held stops a second request.
void ThumbViewer::RequestMemos() {
  const std::string kind = CurrentCategory();
  if (kind.empty() || recent_) return;
  recent_ = RequestPersistMemo("recent", kind.c_str(), this, kViewerMemoItems);
  favourite_ = RequestPersistMemo("favorite", kind.c_str(), this, kViewerMemoItems);
}

// Can run twice, from MarkDestroy and from BeforeChildClearance; the pointers are cleared so that
// the second run does not release the same memos again.
void ThumbViewer::ReleaseMemos() {
  ReleaseHistoryMemo(recent_, this);
  ReleaseHistoryMemo(favourite_, this);
  recent_ = favourite_ = nullptr;
}

// Loads the record once; later calls return at once. Category "image" gives the record
// "ThumbViewimage", and no usable category gives plain "ThumbView". Sizes that are zero or
// negative count as not set and get defaults.
void ThumbViewer::LoadSettings(const char* name) {
  if (settings_) return;
  const char* kind = KindOrNull(name);
  // The name is tested again because it becomes part of a record name and this method also accepts
  // names that did not pass through KeepPlainKind.
  if (kind && !(IsPlainDataKind(kind) && IsSafeComponent(kind))) kind = nullptr;
  const std::string record = std::string("ThumbView") + (kind ? kind : "");
  ObjType* type = RegisteredType(SettingsClass());
  NamedObject* loaded = type ? LoadRegistry("settings", record.c_str(), type, true) : nullptr;
  // A record of another class gives null here; the browser then has no settings, and BuildLayout
  // uses its fixed sizes.
  settings_ = dynamic_cast<ThumbViewSettings*>(loaded);
  if (!settings_) return;
  const float pixel = PixelLength(1);
  if (settings_->left_w <= 0) settings_->left_w = 160 * pixel;
  if (settings_->thumb_wh.w <= 0) settings_->thumb_wh = WH{80 * pixel, 80 * pixel};
  // Needs the cell height settled by the line before: with the default of 80 it gives 40 + 80 =
  // 120 pixel lengths, the same height that BuildLayout takes without settings.
  if (settings_->top_h <= 0) settings_->top_h = 40 * pixel + settings_->thumb_wh.h;
  if (settings_->topleft_w <= 0) settings_->topleft_w = 500 * pixel;
}

// Measures the live parts, so it must run while the tree and the head panel still exist;
// MarkDestroy calls it first for that reason.
void ThumbViewer::SaveSettings() {
  if (!settings_) return;
  if (NamedDrawingObject* tree = folderTree_) settings_->left_w = tree->MySize().w;
  if (headPanel_) settings_->top_h = headPanel_->MySize().h;
  StoreViewerText(settings_->focus_dir, path);
  std::string selected;
  // One name is stored: the first selected cell in the frame's order, even when several are
  // selected.
  if (mainFrame_)
    for (ImageThumb* cell : mainFrame_->Cells())
      if (cell->IsSelectedItem()) {
        selected = cell->Name();
        break;
      }
  // With nothing selected the empty text clears the name stored earlier.
  StoreViewerText(settings_->focus_icon, selected.c_str());
  SavePersistentObject(settings_);
}

// Index name, filter, cell size, slot mode and drag flags are set before Initialize, so the frame
// starts with them in place. A positive `slots` makes a frame of fixed slots, as the favourites
// strip uses; otherwise the slot mode is left alone.
ThumbFrame* ThumbViewer::NewThumbFrame(const char* name, NamedObject* parent, bool acceptsDrops, int slots) {
  auto* frame = ThumbFrameOf(NewDrawable("ThumbFrame", name, parent));
  if (!frame) return nullptr;
  frame->indexName = indexName_;
  frame->gridBase = gridBase_;
  // The three bits taken out concern the browser's own head, button and info parts; the rest of
  // the style passes to the frame.
  frame->style = style & ~(kThumbViewerNoHeadFrame | kThumbViewerNoButtonFrame | kThumbViewerNoInfoFrame);
  frame->show_style |= show_style & kShowMultiSel;
  if (!fileTypes_.empty()) StoreViewerText(frame->filter, fileTypes_.c_str());
  if (settings_) {
    frame->thumbWidth = settings_->thumb_wh.w;
    frame->thumbHeight = settings_->thumb_wh.h;
  }
  if (slots > 0) frame->SetSlotMode(slots);
  frame->AddConnect(this, 1);
  // Its cells are dragged out of the application, and what is dropped on
  // it (a cell of another frame, a dropped-item window, a file) is taken.
  if (acceptsDrops) frame->drag_style |= unsigned(kDragInDesktop) | kFrameDragAcceptDropped | kFrameDragAcceptDroppedFile;
  frame->Initialize();
  return frame;
}

// Stacks the browser from the top: head panel, then tree and main frame side by side, then the
// bottom bar. A part switched off by its style bit takes no height, and the body gets what is
// left.
void ThumbViewer::BuildLayout() {
  const float pixel = PixelLength(1);
  // The parts are placed in lengths: the browser's own size may still be
  // held as the script gave it (as "700p").
  const WH size = SizeBeforeTransform();
  float top = 0;
  if (!(style & kThumbViewerNoHeadFrame)) {
    top = settings_ ? settings_->top_h : 120 * pixel;
    BuildHeadPanel(size.w, top);
    Place(headPanel_, 0, 0, size.w, top);
  }
  const bool bottom = !((style & kThumbViewerNoButtonFrame) && (style & kThumbViewerNoInfoFrame));
  // The info row counts 22 pixel lengths and the button row 30: 52 with both, 30 with buttons
  // alone, 22 with the info row alone and 0 with neither.
  const float bottomHeight =
      bottom ? ((style & kThumbViewerNoInfoFrame) ? 0 : 22 * pixel) + ((style & kThumbViewerNoButtonFrame) ? 0 : 30 * pixel)
             : 0;
  // At a height of 600, a head of 120 and both rows, the body gets 600 - 120 - 52 = 428 pixel
  // lengths. A browser lower than its bars gets 0, not a negative height.
  const float bodyHeight = std::max(0.0f, size.h - top - bottomHeight);
  const float left = settings_ ? settings_->left_w : 240 * pixel;
  // A `menu` of "Pics" names the tree "PicsDir".
  const std::string treeName = menu && *menu ? std::string(menu) + "Dir" : "$FolderTreeView";
  folderTree_ = IconViewOf(NewDrawable("IconView", treeName.c_str(), this));
  // A browser that allows drag and drop takes dropped files in its tree and
  // its main frame.
  const bool acceptsDrops = style & kThumbViewAllowDragDrop;
  if (folderTree_) {
    folderTree_->show_style |= kShowTreeView;
    folderTree_->AddConnect(this, 1);
    if (acceptsDrops) folderTree_->drag_style |= kFrameDragAcceptDroppedFile;
    folderTree_->Initialize();
    Place(folderTree_, 0, top, left, bodyHeight);
  }
  mainFrame_ = NewThumbFrame("$MainFrame", this, acceptsDrops);
  // Items dragged out of a browser that allows it may stay on the desktop.
  if (acceptsDrops && g_platformContext) g_platformContext->drag.desktopDrops = true;
  Place(mainFrame_, left, top, std::max(0.0f, size.w - left), bodyHeight);
  currentFrame_ = mainFrame_;
  if (bottom) BuildBottomBar(size.w, top + bodyHeight);
  BuildFolderTree();
}

// The head object, if any, is loaded first, because its width decides how much is left for the
// tools. In 700 pixel lengths an object 200 wide stands at 500, and the tools get 0 to 500.
void ThumbViewer::BuildHeadPanel(float width, float height) {
  headPanel_ = NewDrawable("Frame", "$HeadPanel", this);
  if (!headPanel_) return;
  headPanel_->Initialize();
  // With a head-panel object the toolbox or the strip share the panel with
  // it, in a frame of their own.
  NamedDrawingObject* holder = headPanel_;
  float holderWidth = width;
  if (!headObject_.empty()) {
    holder = NewDrawable("Frame", "$HeadTools", headPanel_);
    if (!holder) return;
    holder->Initialize();
    holderWidth = std::max(0.0f, width - LoadHeadObject(headPanel_, width, height));
    Place(holder, 0, 0, holderWidth, height);
  }
  // A toolbox that loads takes the place of the favourites strip, so `favStrip_` is not made in
  // that case; code that uses the strip has to allow for that.
  if (holder->LoadContent(kToolboxFile, nullptr, nullptr, nullptr, nullptr)) return;
  favStrip_ = NewThumbFrame("$Favorites", holder, true, FavouriteLimit());
  Place(favStrip_, 0, 0, holderWidth, height);
}

// Returns the width it used, or 0 when nothing could be loaded, which leaves the whole panel to
// the tools.
float ThumbViewer::LoadHeadObject(NamedDrawingObject* panel, float panelWidth, float height) {
  NamedDrawingObject* shown =
      DrawableOf(panel->LoadContent(headObject_.c_str(), nullptr, nullptr, nullptr, nullptr));
  if (!shown) return 0;
  headShown_ = shown;
  const float own = shown->SizeBeforeTransform().w;
  // An object without a width of its own gets 200 pixel lengths.
  const float width = own > 0 ? own : 200 * PixelLength(1);
  Place(shown, panelWidth - width, 0, width, height);
  return width;
}

NamedDrawingObject* ThumbViewer::AddButton(NamedObject* bar, const char* name, const char* text, const char* hint,
                                           float x) {
  NamedDrawingObject* button = NewDrawable("ButtonText", name, bar);
  if (!button) return nullptr;
  SetTextField(button, "text", text);
  SetTextField(button, "info", hint);
  const float pixel = PixelLength(1);
  // The button sits 2 pixel lengths under the info row: at 24 when that row is shown and at 2 when
  // it is not.
  Place(button, x, (style & kThumbViewerNoInfoFrame ? 0 : 22 * pixel) + 2 * pixel, 120 * pixel, 24 * pixel);
  button->AddConnect(this, 1);
  button->Initialize();
  return button;
}

// The info label and the buttons are decided separately, so a bar may hold either or both.
void ThumbViewer::BuildBottomBar(float width, float top) {
  const float pixel = PixelLength(1);
  bottomBar_ = NewDrawable("Frame", "$BottomBar", this);
  if (!bottomBar_) return;
  bottomBar_->Initialize();
  Place(bottomBar_, 0, top, width, 52 * pixel);
  if (!(style & kThumbViewerNoInfoFrame)) {
    infoLabel_ = NewDrawable("Label", "$Info", bottomBar_);
    // Empty until a cell is selected, rather than showing its name.
    if (infoLabel_) SetTextField(infoLabel_, "text", "");
    if (infoLabel_) infoLabel_->Initialize();
    Place(infoLabel_, 0, 0, width, 22 * pixel);
  }
  if (style & kThumbViewerNoButtonFrame) return;
  // A toolset that loads takes over the button row: the standard buttons and the progress
  // indicator are then not made.
  if (toolset && *toolset && bottomBar_->LoadContent(toolset, nullptr, nullptr, nullptr, nullptr)) return;
  okButton_ = AddButton(bottomBar_, "$Okay", "@Okay", "@OkayClose", 0);
  // Buttons are 120 wide, so steps of 125 leave gaps of 5: OK at 0, favourites at 125 and cancel
  // at 250. Without a favourites button, cancel moves up to 125.
  float next = 125 * pixel;
  if (category && std::string(category) == "image") {
    favourButton_ = AddButton(bottomBar_, "$Favor", "@Favor", "@AddFavor", next);
    next = 250 * pixel;
  }
  const bool organizer = style & kThumbViewerAsOrganizer;
  // One member serves two buttons: "Current" in an organizer and "Cancel" elsewhere. PressButton
  // reads the same style bit to tell which was pressed, so the two places must agree.
  cancelButton_ = AddButton(bottomBar_, organizer ? "$Current" : "$Cancel", organizer ? "@Current" : "@Cancel",
                            organizer ? "@CurrentInfo" : "@ThumbCancel", next);
  JoinDialogueButtons();
  BuildProgressIndicator(width);
}

// In a dialogue the buttons are its key actors and Enter presses OK.
void ThumbViewer::JoinDialogueButtons() {
  // Looks upward for the nearest dialogue and stops there; a browser outside a dialogue registers
  // nothing.
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject()) {
    auto* dialogue = dynamic_cast<AppDialogue*>(up);
    if (!dialogue) continue;
    dialogue->RegisterKeyActor(okButton_, true);
    for (NamedDrawingObject* button : {favourButton_, cancelButton_}) dialogue->RegisterKeyActor(button, false);
    return;
  }
}

// The indicator at the right of the button row: full while thumbnails are
// made; the user stops them by sliding it down and resumes them by sliding
// it up.
void ThumbViewer::BuildProgressIndicator(float width) {
  const float pixel = PixelLength(1);
  progress_ = NewDrawable("Scale", "$Progress", bottomBar_);
  if (!progress_) return;
  progress_->AddConnect(this, 1);
  progress_->Initialize();
  const float w = 100 * pixel;
  Place(progress_, std::max(0.0f, width - w - 4 * pixel),
        (style & kThumbViewerNoInfoFrame ? 0 : 22 * pixel) + 8 * pixel, w, 12 * pixel);
  // Stays hidden until ShowThumbProgress finds thumbnails still to be made.
  progress_->Hide(0);
}

// Turns the frame's state into one of three views: hidden when done, full while running, and empty
// but visible when stopped, so that the user still has something to slide up.
void ThumbViewer::ShowThumbProgress() {
  auto* indicator = dynamic_cast<Scale*>(progress_);
  if (!indicator || !mainFrame_) return;
  const uint32_t state = mainFrame_->State();
  if (state & kThumbsDone) {
    indicator->SetThumb(0, false);
    indicator->Hide(0);
    return;
  }
  indicator->SetThumb(state & kThumbsRunning ? 1.0f : 0.0f, false);
  indicator->Show(0);
  indicator->UpdateSelf(0);
}

// The end position of the slide decides: above one half starts the thumbnails, anything else stops
// them.
void ThumbViewer::SwitchThumbs(float value) {
  if (!mainFrame_) return;
  if (value > 0.5f) {
    // SetFolder reads this, so folders opened later start their thumbnails without another slide.
    thumbsSwitchedOn_ = true;
    if (!(mainFrame_->State() & kThumbsDone)) mainFrame_->StartThumbs();
  } else {
    mainFrame_->StopThumbs();
  }
  ShowThumbProgress();
}

// Empties the tree and fills it again in a fixed order: samples, recent folders, favourites,
// search result, then the chain from the desktop. The memos must have been requested before, as
// the links take their pointers here.
void ThumbViewer::BuildFolderTree() {
  if (!folderTree_) return;
  folderTree_->DeleteAllChildren(0, 1, 1);
  // The old chain was among the children just deleted, so the pointer must not outlive them.
  chainRoot_ = nullptr;
  const std::string kind = ViewerText(KindOrNull(category));
  if (!sampleFolder_.empty()) {
    // Category "image" gives the title "Sample images".
    const std::string title = "Sample " + kind + "s";
    auto* sample = new FileIcon(title.c_str(), folderTree_);
    sample->flags |= kObjInternal;
    sample->path = NewString(JoinPath(WorkingFolder(this), sampleFolder_.c_str()).c_str());
    sample->Initialize();
  }
  const std::pair<const char*, VHistoryMemo*> memos[] = {{"@RecentVisit", recent_}, {"@FavorDir", favourite_}};
  for (const auto& [name, memo] : memos) {
    auto* link = new FileLinkIcon(name, folderTree_);
    link->flags |= kObjInternal;
    link->memo = memo;
    link->linkKind = memo == recent_ ? 0 : 1;
    // The entries show their names, the system's texts, not their paths.
    link->displayName = NewString(name);
    link->Initialize();
    (memo == recent_ ? recentItem_ : favouritesItem_) = link;
  }
  auto* search = new FileIcon("@SearchResult", folderTree_);
  search->flags |= kObjInternal;
  // This virtual path is how SetFolder knows to show the search results in place of a folder.
  search->path = NewString(kSearchResultPath);
  search->displayName = NewString("@SearchResult");
  search->Initialize();
  BuildFolderChain();
  // Arranges the entries once, after the last of them has been added.
  folderTree_->ConfigureChildren(nullptr);
}

// The tree from the desktop down to the current folder (the desktop's
// entries hold "@Category" and "@MyCollection"). A current folder that is
// gone leaves the recent memo, and the browser has none.
void ThumbViewer::BuildFolderChain() {
  // Tries the browser's own folder first, then the default folder of the category, and last the
  // desktop alone.
  std::string current = ResolvedFolder(ViewerText(path));
  if (current.empty()) {
    const std::optional<std::string> start =
        g_appContext ? g_appContext->GetDefaultOpenDirectory(KindOrNull(category), KindOrNull(sub_cat)) : std::nullopt;
    // The default steers the chain alone; `path` is left as it was.
    if (start) current = *start;
  }
  Icon* found = nullptr;
  chainRoot_ = MakeRootIconAndFind(current.empty() ? "Desktop" : current.c_str(), folderTree_, found);
  chainRoot_->flags |= kObjInternal;
  // The desktop and the virtual paths name no folder that could be gone, so the check below is not
  // for them.
  if (current.empty() || current[0] == '|') return;
  FileIcon* item = FileIconOf(found);
  // The icon found may stand for a folder further up; a result of 0 is taken to mean exactly the
  // current folder.
  if (item && item->path && IsSubDirPath(item->path, current.c_str()) == 0) return;
  // A folder whose way passes a reserved name ("class", "work") has no
  // entry either; it stays while it is there.
  if (FilePathAvailable(current.c_str(), false)) return;
  if (recent_) recent_->DeleteItem(current.c_str());
  // With `path` null, Initialize skips FocusPath and the browser opens without a folder.
  StoreViewerText(path, nullptr);
}

// The tree's entry of a folder: the virtual entries by their names, else
// the folder's icon in the chain.
NamedDrawingObject* ThumbViewer::TreeEntryOf(const std::string& folder) {
  // Each rfind from position 0 is a prefix test: "|Category/image" leads to "@Category", whatever
  // follows the prefix. The search result is compared as a whole. The caller must have a folder
  // tree.
  const char* name = folder == kSearchResultPath                     ? "@SearchResult"
                     : folder.rfind("|Category", 0) == 0              ? "@Category"
                     : folder.rfind("|MyCollection", 0) == 0 ||
                               folder.rfind("MyCollection/", 0) == 0 ? "@MyCollection"
                                                                      : nullptr;
  if (name) {
    if (NamedDrawingObject* entry = DrawableOf(NamedObjectOf(folderTree_->MyChild(name)))) return entry;
    // "@Category" and "@MyCollection" hang under the chain's root and may not exist until it is
    // expanded, so a closed root is opened before the second look.
    if (!chainRoot_ || !(chainRoot_->IsExpanded() || chainRoot_->Expand())) return nullptr;
    return DrawableOf(NamedObjectOf(chainRoot_->MyChild(name)));
  }
  for (TreeNode* n : ChildrenOf(folderTree_)) {
    FileIcon* icon = FileIconOf(n);
    // Memo links are passed over since they stand for a list and not for a folder; a negative
    // result means that the folder does not lie at or under the icon's path.
    if (!icon || !icon->path || dynamic_cast<FileLinkIcon*>(icon) || IsSubDirPath(icon->path, folder.c_str()) < 0)
      continue;
    FileIcon* found = FileIconOf(FindIconForPath(icon, folder.c_str()));
    // The search may end at a folder on the way. If "a/b/c" is asked for and the icon found is
    // "a/b", the answer is null and not the wrong entry.
    return found && found->path && IsSubDirPath(found->path, folder.c_str()) == 0 ? found : nullptr;
  }
  return nullptr;
}

// Only a path without a root of its own is looked up, against the working folder; a rooted path,
// or one that cannot be resolved, comes back as it was given.
std::string ThumbViewer::ResolvedFolder(const std::string& given) {
  std::string resolved;
  if (!given.empty() && GetPathRootKind(given.c_str()) < 0 &&
      ResolveContentPath(this, resolved, given.c_str(), WorkingFolder(this).c_str()) && !resolved.empty())
    return resolved;
  return given;
}

// ---- Folders ------------------------------------------------------------------------------

void ThumbViewer::FocusPath(const std::string& given, bool update) {
  const std::string folder = ResolvedFolder(given);
  // The folder is set before the tree entry is selected: a notice of that selection then finds
  // `path` equal to the folder in ActionNotify and does not load it a second time.
  SetFolder(folder, update);
  if (!folderTree_) return;
  // A folder without an entry leaves the tree's selection as it is; the main frame shows the
  // folder all the same.
  if (NamedDrawingObject* entry = TreeEntryOf(folder)) folderTree_->Select(entry, kSelectAlone, 0, update);
  if (update) {
    folderTree_->ConfigureChildren(nullptr);
    folderTree_->UpdateSelf(0);
  }
  if (settings_) StoreViewerText(settings_->focus_dir, folder.c_str());
}

void ThumbViewer::SetFolder(const std::string& folder, bool update) {
  if (!mainFrame_) return;
  // The folder being left joins the recent list only if it showed cells. This must come before
  // `path` and the cells are replaced.
  if (recent_ && path && !mainFrame_->Cells().empty()) recent_->AddItem(path);
  StoreViewerText(path, folder.c_str());
  const std::vector<std::string>* searchList = folder == kSearchResultPath ? &searchResults_ : nullptr;
  // The frame loads and goes on by itself when thumbnails are automatic, when the user has
  // switched them on, or when its style makes none.
  if (automaticThumbs_ || thumbsSwitchedOn_ || (mainFrame_->style & kThumbViewNoThumbing)) {
    mainFrame_->SetFolderAndLoad(folder.c_str(), update, searchList);
  } else {
    // Switched off, the frame waits for the user to start its thumbnails.
    mainFrame_->SetPath(folder.c_str());
    mainFrame_->LoadFolder(searchList);
    // Cleared after the load, so the frame counts as neither done nor running. ShowThumbProgress
    // then shows an empty indicator, and sliding it up passes the "not done" test in SwitchThumbs.
    mainFrame_->State() &= ~uint32_t(kThumbStopRequested | kThumbsDone | kThumbsRunning | kThumbGridChanged |
                                     kThumbIndexChanged);
    if (update) mainFrame_->UpdateSelf(0);
  }
  ShowThumbProgress();
  ShowCurrentButton();
  // A folder without cells cannot be added to the favourites through the button.
  if (favourButton_) mainFrame_->Cells().empty() ? favourButton_->Hide(update) : favourButton_->Show(update);
}

void ThumbViewer::ShowCurrentButton() {
  if (!(style & kThumbViewerAsOrganizer) || !cancelButton_) return;
  // A null path reads as an empty text, so a browser that began without a folder and still has
  // none counts as being at its start.
  const bool away = ViewerText(path) != startFolder_;
  away ? cancelButton_->Show(0) : cancelButton_->Hide(0);
}

// "a/b/pic.png" opens "a/b" and focuses "pic.png"; a bare "pic.png" has no parent folder and is
// ignored. It goes through SetFolder, so the tree's selection does not move.
void ThumbViewer::FocusFile(std::string file, bool update) {
  const std::filesystem::path full(file);
  if (!full.has_parent_path() || !full.has_filename()) return;
  SetFolder(full.parent_path().string(), update);
  if (mainFrame_) mainFrame_->SetFocusThumb(full.filename().c_str(), update, false);
}

// Gives the strip when the last selection was made there, and otherwise the main frame, also
// before anything was selected.
ThumbFrame* ThumbViewer::GetThumbFrame() {
  return currentFrame_ && currentFrame_ == favStrip_ ? favStrip_ : mainFrame_;
}

// An organizer answers with its folder as the single entry, whatever cells are selected. Otherwise
// the result holds the selected cells of the current frame that have a path, and may be empty.
std::vector<std::string> ThumbViewer::GetSelectedFiles() {
  if (style & kThumbViewerAsOrganizer) return {ViewerText(path)};
  std::vector<std::string> files;
  if (ThumbFrame* frame = GetThumbFrame())
    for (ImageThumb* cell : frame->Cells())
      if (cell->IsSelectedItem() && cell->path && *cell->path) files.push_back(cell->path);
  return files;
}

void ThumbViewer::SaveThumbInfo(bool saveImage) {
  if (!mainFrame_) return;
  // The making of thumbnails is stopped first, so that it does not go on while the index is being
  // saved.
  mainFrame_->StopThumbs();
  mainFrame_->SaveThumbInfo(saveImage);
}

// ---- Notifications ------------------------------------------------------------------------

void ThumbViewer::RaiseFileEvent(unsigned short code) {
  const std::vector<std::string> files = GetSelectedFiles();
  RaiseFileViewEvent(this, files, !files.empty(), code);
}

// Offers the code to the connected object first and to the parent only if that did not handle it.
// The thumbnails are stopped beforehand, as the receiver may close the browser.
void ThumbViewer::Finish(unsigned short code) {
  if (mainFrame_) mainFrame_->StopThumbs();
  if (!NotifyConnection(this, code, this))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, this);
}

// In an organizer a file opens in its editor, unless the script has "OnFileActivated" or the cell
// has no path; those cases go on to Accept.
void ThumbViewer::Activate(NamedObject* item) {
  // An organizer edits its files where a browser hands them back.
  ImageThumb* cell = ImageThumbOf(item);
  if ((style & kThumbViewerAsOrganizer) && !HasScriptMethod(this, "OnFileActivated") && cell && cell->path &&
      *cell->path) {
    LaunchFileEditor(cell->path, nullptr, nullptr, this);
    return;
  }
  Accept();
}

void ThumbViewer::Accept() {
  // A script that answers the activation replaces the normal ending: no accepted notice goes out,
  // so closing the browser is left to the script.
  if (HasScriptMethod(this, "OnFileActivated")) {
    RaiseFileEvent(kViewerActivated);
    return;
  }
  Finish(kViewerAccepted);
}

// Returns true only for the browser's own buttons, which lets ActionNotify go on with the notice
// of a button it does not know.
bool ThumbViewer::PressButton(NamedObject* button) {
  if (!button) return false;
  if (button == okButton_) {
    Accept();
  } else if (button == favourButton_) {
    if (favourite_ && path) favourite_->AddItem(path);
    // An open favourites entry is closed and opened again so that it shows the folder just added.
    if (auto* link = dynamic_cast<FileLinkIcon*>(favouritesItem_); link && link->IsExpanded()) {
      link->Collapse();
      link->Expand();
    }
  } else if (button == cancelButton_) {
    if (style & kThumbViewerAsOrganizer)
      FocusPath(startFolder_, true);
    else
      Finish(kViewerCancelled);
  } else {
    return false;
  }
  return true;
}

NamedDrawingObject* ThumbViewer::InfoPanel() {
  // A script may have deleted the object since it was loaded.
  if (headPanel_ && headShown_)
    for (TreeNode* node : ChildrenOf(headPanel_))
      if (DrawableOf(NamedObjectOf(node)) == headShown_) return headShown_;
  return nullptr;
}

ImageThumb* ThumbViewer::NewThumbIcon(const char* name, ThumbFrame* frame) { return NewImageThumb(name, frame); }

// The result tells the caller whether there is an info row to show the line in. An empty line is
// written as one blank.
bool ThumbViewer::ShowInfoLine(const std::string& line) {
  if (!infoLabel_) return false;
  SetTextField(infoLabel_, "text", line.empty() ? " " : line.c_str());
  infoLabel_->UpdateSelf(0);
  return true;
}

// Keeps one selection across the main frame and the strip: the frame left behind loses its own
// before the current one changes. The info panel describes cells of the main frame; a selection in
// the strip clears it.
void ThumbViewer::FrameSelected(ThumbFrame* frame, NamedObject* item) {
  if (currentFrame_ && currentFrame_ != frame) currentFrame_->Select(nullptr, kSelectRemove, 0, 1);
  currentFrame_ = frame;
  ItemSelected(item);
  ImageThumb* cell = frame == mainFrame_ ? ImageThumbOf(item) : nullptr;
  NamedDrawingObject* panel = InfoPanel();
  if (cell && cell->IsSelectedItem())
    cell->FillInfoPanel(panel);
  else
    ClearInfoPanel(panel);
}

// Returns 0 for what is dealt with here; the rest goes to Frame. The tests run from the special
// senders to the general codes, so a notice is taken by the first that fits.
int ThumbViewer::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  auto* item = static_cast<NamedObject*>(data);
  if (code == kViewerButton && PressButton(sender)) return 0;
  if (sender && sender == progress_) {
    // Acts when the slide ends; other notices of the indicator are swallowed, so dragging does not
    // start and stop the work on the way.
    if (code == kScalePressEnded)
      if (auto* indicator = dynamic_cast<Scale*>(progress_)) SwitchThumbs(indicator->scale_value);
    return 0;
  }
  if (sender && sender == folderTree_ && code == kViewerSelected) {
    FileIcon* icon = FileIconOf(item);
    // The chain's folders carry the listing's virtual prefix.
    const std::string folder = icon && icon->path ? ViewerText(GetOSDirPath(icon->path)) : std::string();
    // Selecting the folder already shown does nothing, which also ends the echo of a selection
    // made by FocusPath. Memo links open no folder themselves.
    if (!folder.empty() && ViewerText(path) != folder && !dynamic_cast<FileLinkIcon*>(icon)) {
      SetFolder(folder, true);
      if (settings_) StoreViewerText(settings_->focus_dir, icon->Name());
      TaggedValue result;
      // Called after the folder is loaded, so the script finds the new `path` in place.
      CallScript("OnDirChanged", nullptr, result);
      result.Clearance();
    }
    return 0;
  }
  const bool fromFrames = sender && (sender == mainFrame_ || (favStrip_ && sender == favStrip_));
  // Its frames offered their menu commands to the browser already: an
  // unhandled one goes on.
  if (fromFrames && code == kActionMenuChosen) {
    if (!NotifyConnection(this, code, data))
      if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
    return 0;
  }
  if (fromFrames && code == kViewerSelected) {
    // Runs before the event is raised, because GetSelectedFiles reads the current frame that is
    // set here.
    FrameSelected(ThumbFrameOf(sender), item);
    if (style & kThumbViewerClickToAct) {
      // With this style a single click counts as the final choice.
      Accept();
    } else {
      RaiseFileEvent(kViewerSelected);
    }
    return 0;
  }
  if (fromFrames && code == kViewerActivated) {
    Activate(item);
    return 0;
  }
  if (code == kViewerSelectRelease) {
    CallItemScriptEvent("OnItemSelectRelease", this, item);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

// ---- Object side ----------------------------------------------------------------------------

void ThumbViewer::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  // A path set before Initialize has run is left for Initialize to open, as the frames do not
  // exist yet.
  if (member == &path && path && (flags & kObjInitialized)) {
    // A copy, since FocusPath frees and replaces `path`. That store goes straight to the member
    // and not through the attribute, so it does not lead back here.
    std::string folder = path;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    FocusPath(folder, true);
  }
}

// Saves while the parts are still alive: sizes and selection first, then the folder for the recent
// memo, which must happen before the memos are released. The links drop their memo pointers before
// that release, and the thumbnail index is written before the base class takes over.
void ThumbViewer::MarkDestroy() {
  SaveSettings();
  if (recent_ && path && mainFrame_ && !mainFrame_->Cells().empty()) recent_->AddItem(path);
  for (NamedObject* link : {favouritesItem_, recentItem_})
    if (auto* icon = dynamic_cast<FileLinkIcon*>(link)) icon->memo = nullptr;
  favouritesItem_ = recentItem_ = nullptr;
  ReleaseMemos();
  SaveFavourites();
  if (mainFrame_) SaveThumbInfo(true);
  Frame::MarkDestroy();
}

// Repeats the release for a browser whose MarkDestroy did not run; after MarkDestroy the pointers
// are already null and the loop does nothing.
void ThumbViewer::BeforeChildClearance() {
  // The memo links are children: they let go of the memos first.
  for (NamedObject* link : {favouritesItem_, recentItem_})
    if (auto* icon = dynamic_cast<FileLinkIcon*>(link)) icon->memo = nullptr;
  favouritesItem_ = recentItem_ = nullptr;
  // These two point at children, or deeper, that are about to be deleted, so they are cleared
  // first.
  chainRoot_ = nullptr;
  headShown_ = nullptr;
  ReleaseMemos();
  Frame::BeforeChildClearance();
}

void ThumbViewer::Clearance() {
  // The texts are freed this late because MarkDestroy still needs `path` for the settings and the
  // recent memo.
  for (char** text : {&path, &toolset, &category, &sub_cat, &menu}) StoreViewerText(*text, nullptr);
  searchResults_.clear();
  Frame::Clearance();
}

// ---- Kinds -------------------------------------------------------------------------------------

ImageBrowser::ImageBrowser(unsigned long classId, const char* name, NamedObject* parent)
    : ThumbViewer(classId, name, parent) {
  // Set in the constructor because NewThumbFrame copies both names into each frame it makes; a
  // later change would not reach those frames.
  gridBase_ = "img_ythumb";
  indexName_ = "img_ythumb.yspc";
}

// Fills in only what the script left unset. It runs before the memos and settings are requested,
// so a browser without a category uses those of "image".
void ImageBrowser::SetDefaults() {
  if (!category) StoreViewerText(category, "image");
  if (fileTypes_.empty()) fileTypes_ = ListSupportedImageFile();
  if (!path) {
    // No drive letters here: the samples of the category, else the
    // documents folder.
    std::optional<std::string> folder =
        g_appContext ? g_appContext->GetDefaultOpenDirectory(category, KindOrNull(sub_cat)) : std::nullopt;
    if (!folder) folder = CheckSpecialFolder("My Documents");
    if (folder) StoreViewerText(path, folder->c_str());
  }
}

ObjectBrowser::ObjectBrowser(unsigned long classId, const char* name, NamedObject* parent)
    : ThumbViewer(classId, name, parent) {
  gridBase_ = "obj_ythumb";
  indexName_ = "obj_ythumb.yspc";
}

// Replaces the base layout with three parts side by side. With a strip of 500 pixel lengths the
// inspector runs from 500 to 756 and the tool strip from 756 to 784. The strip is never wider than
// the panel.
void ObjectBrowser::BuildHeadPanel(float width, float height) {
  const float pixel = PixelLength(1);
  headPanel_ = NewDrawable("Frame", "$HeadPanel", this);
  if (!headPanel_) return;
  headPanel_->Initialize();
  const float stripWidth = std::min(width, settings_ ? settings_->topleft_w : 320 * pixel);
  favStrip_ = NewThumbFrame("$Favorites", headPanel_, true, FavouriteLimit());
  Place(favStrip_, 0, 0, stripWidth, height);
  inspector_ = NewDrawable("Frame", "$Inspector", headPanel_);
  if (inspector_) inspector_->Initialize();
  Place(inspector_, stripWidth, 0, 256 * pixel, height);
  toolStrip_ = NewDrawable("Frame", "$ToolStrip", headPanel_);
  if (toolStrip_) toolStrip_->Initialize();
  Place(toolStrip_, stripWidth + 256 * pixel, 0, 28 * pixel, height);
}

// Reached through FrameSelected. Selecting the same file again, or something without a path, keeps
// the present inspector and whatever was entered in it.
void ObjectBrowser::ItemSelected(NamedObject* item) {
  ImageThumb* cell = ImageThumbOf(item);
  if (!cell || !cell->path || !*cell->path || selection_ == cell->path) return;
  selection_ = cell->path;
  LoadInspector();
}

// The inspector of the category: "supp/inspector/<Category>.yspc" of the
// working folder, loaded afresh for each newly selected item.
void ObjectBrowser::LoadInspector() {
  const char* kind = category && *category ? category : nullptr;
  if (!inspector_ || !kind) return;
  // The old inspector goes before the new one is looked for, so a category without an inspector
  // file leaves the panel empty.
  inspector_->DeleteAllChildren(0, 1, 1);
  std::string name = kind;
  // Category "shape" loads "supp/inspector/Shape.yspc". The cast keeps toupper within its allowed
  // range for characters above 127.
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  const std::string file = JoinPath(WorkingFolder(this), ("supp/inspector/" + name + ".yspc").c_str());
  if (!std::filesystem::is_regular_file(file)) return;
  if (NamedDrawingObject* shown = DrawableOf(inspector_->LoadContent(file.c_str(), nullptr, nullptr, nullptr, nullptr)))
    Place(shown, 0, 0, inspector_->MySize().w, inspector_->MySize().h);
  inspector_->UpdateSelf(0);
}

void ObjectBrowser::BeforeChildClearance() {
  // Both are children of the head panel, so the pointers are dropped before the children are
  // deleted.
  inspector_ = toolStrip_ = nullptr;
  ThumbViewer::BeforeChildClearance();
}

void ObjectBrowser::FocusFile(std::string file, bool update) {
  ThumbViewer::FocusFile(file, update);
  // Notes the focused file as the current selection, so ItemSelected treats a later notice for the
  // same cell as no change.
  if (MainFrame())
    for (ImageThumb* cell : MainFrame()->Cells())
      if (cell->IsSelectedItem() && cell->path == file) selection_ = file;
}

ImageThumb* ObjectBrowser::NewThumbIcon(const char* name, ThumbFrame* frame) { return new ObjectThumb(name, frame); }

void ObjectBrowser::SaveSettings() {
  // Must come before the base method, which writes the record out.
  if (settings_ && favStrip_) settings_->topleft_w = favStrip_->MySize().w;
  ThumbViewer::SaveSettings();
}

// Both folders come from the category, but the sample folder stays relative, since BuildFolderTree
// joins it to the working folder, while `path` is joined here.
void ObjectBrowser::SetDefaults() {
  const char* kind = KindOrNull(category);
  const char* sub = KindOrNull(sub_cat);
  if (fileTypes_.empty()) fileTypes_ = "yobj,ycls,yspc";
  sampleFolder_ = std::string("class/templates") + (sub ? std::string("/") + sub : kind ? std::string("/") + kind : "");
  if (path) return;
  std::string templates = JoinPath(WorkingFolder(this), "class/templates");
  // Category "shape" with sub-category "round" opens "class/templates/shape/round" in the working
  // folder; with no category it is "class/templates/object", and a sub-category alone is not used.
  templates = kind ? JoinPath(templates, kind) : JoinPath(templates, "object");
  if (kind && sub) templates = JoinPath(templates, sub);
  StoreViewerText(path, templates.c_str());
}
