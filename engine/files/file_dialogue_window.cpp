// FileDialogue: the modal window around a FileDialogFrame, its left pane of
// remembered folders, the owner's checks of a confirmed name and the
// folder-order mode.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/history_memo.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_dialogue.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/file_filter_registry.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_transfer.h"
#include "engine/files/file_view.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_cache.h"
#include "engine/files/thumb_frame.h"
#include "engine/platform/message_dialogue.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr float kLeftPaneWidth = 100;
// The name of the object SaveOrder creates and, with ".yspc" added, of the file it writes into the
// ordered folder.
constexpr char kOrderFile[] = "_dir";

// True only when the path is there and of the kind asked for: a folder asked for as a file gives
// false, and so does a path that resolves to nothing. The error_code overloads turn a failed disk
// query into false instead of an exception.
bool PathExists(const std::string& path, bool folder) {
  std::error_code error;
  const std::string resolved = ResolveFilePath(path.c_str());
  if (resolved.empty()) return false;
  return folder ? std::filesystem::is_directory(resolved, error) : std::filesystem::is_regular_file(resolved, error);
}

// Copies the texts out before they are used, because FillLeftPane deletes items from the same memo
// while it goes through them. Without a memo the list is empty.
std::vector<std::string> MemoItems(VHistoryMemo* memo) {
  std::vector<std::string> items;
  for (const char* item = memo ? memo->FirstItem() : nullptr; item; item = memo->NextItem()) items.emplace_back(item);
  return items;
}

// The "(folder)patterns" form that names a folder with its filter.
std::string FolderWithFilter(const std::string& folder, const std::string& patterns) {
  // Empty patterns become ".*", so "/data/maps" gives "(/data/maps).*", while the pattern ".png"
  // gives "(/data/maps).png".
  return "(" + folder + ")" + (patterns.empty() ? ".*" : patterns);
}

// An entry of the left pane: what is dropped on it goes to the list, never
// into the folder it names.
class MemoEntry : public FileIcon {
 public:
  using FileIcon::FileIcon;
  // Passes the drop, query flag included, to the entry's view and answers what that answers; -1
  // when the entry has no view.
  int TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                      unsigned char query) override {
    Frame* holder = GetView();
    return holder ? holder->TakeDroppedItem(object, list, x, y, query) : -1;
  }
};

}  // namespace

// The list keeps a plain pointer to its dialogue, needed to add favorites and cleared in
// BeforeChildClearance.
FileDialogueMemoList::FileDialogueMemoList(FileDialogue* dialogue, NamedObject* parent)
    : Frame(ClassIdByName("Frame"), "FADir", parent), owner(dialogue) {
  flags |= kObjInternal;
  layout = kLayVertical | kLayWrap | kLayAlignCenter | kLayUseMaxW | kLayUseMaxH;
  show_style |= unsigned(kShowHScroll) | kShowLargeIcon;
  drag_style = kFrameDragAcceptDroppedIcon | kFrameDragAcceptDropped;
  drag_reason = kDragRemove;
}

// Takes drops only while the pane shows the favorites; the history cannot be filled by hand. A
// nonzero query only asks whether the drop would be taken (1) or not (-1) and changes nothing.
// When both a list and an object are given, the list counts and the object is ignored.
int FileDialogueMemoList::TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float, float,
                                          unsigned char query) {
  if (!owner || !owner->showFavorites) return -1;
  std::vector<std::string> paths;
  auto take = [&](NamedDrawingObject* dropped) {
    FileIcon* icon = FileIconOf(dropped);
    // An icon that already lies in this list is skipped, so dragging a favorite within its own
    // pane adds nothing.
    if (!icon || !icon->path || icon->parent == this) return;
    // The favorites get the path in one spelling: no virtual prefix and forward slashes, so
    // "maps\old" is stored as "maps/old".
    std::string shown = GetOSDirPath(icon->path);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    paths.push_back(std::move(shown));
  };
  if (list)
    for (NamedDrawingObject* item = list->First(); item; item = list->Next()) take(item);
  else
    take(object);
  // A drop without a single usable icon is refused as a whole; a mixed one is taken for its usable
  // part.
  if (paths.empty()) return -1;
  // All paths go over in one call, because AddFavorites rebuilds the whole pane each time.
  if (!query) owner->AddFavorites(paths);
  return 1;
}

// From here on TakeDroppedItem refuses every drop, so nothing reaches the dialogue while the list
// is being torn down.
void FileDialogueMemoList::BeforeChildClearance() {
  owner = nullptr;
  Frame::BeforeChildClearance();
}

FileDialogue* FileDialogueOf(TreeNode* node) { return dynamic_cast<FileDialogue*>(node); }

FileDialogue::FileDialogue(unsigned long classId, const char* name, NamedObject* parent)
    : AppDialogue(classId, name, parent) {}

// Builds the window from the outside in: a horizontal client frame, the left pane, then the file
// frame, which sits inside the sound bar's holder for the data kind "sound". The fields set on the
// dialogue before this call are its input.
void FileDialogue::Initialize() {
  style |= kDialogStyleEnableEsc;
  auto* client = new Frame(ClassIdByName("Frame"), nullptr, this);
  client->flags |= kObjInternal;
  client->layout = kLayHorizontal | kLayUseMaxW | kLayUseMaxH;
  client->Initialize();
  // Choosing a folder for an image kind shows thumbnails on the left instead of the remembered
  // folders. Types from kFileDialogueFolderOrder on get no left pane, so leftPane stays null and
  // its users must test it.
  const bool imageFolders = dialogType == kFileDialoguePickFolder && dataKind.starts_with("image");
  if (imageFolders)
    BuildImagePane(client);
  else if (dialogType < kFileDialogueFolderOrder)
    BuildLeftPane(client);
  Frame* holder = dataKind == "sound" ? BuildSoundBar(client) : client;
  body = new FileDialogFrame(ClassIdByName("FileDialogFrame"), nullptr, holder);
  body->flags |= kObjInternal;
  body->layout = kLayFloatingY | kLayUseMaxW | kLayUseMaxH;
  body->hmargin = body->vmargin = Pixels(8);
  // Ownership of the path, the file name and the filters moves to the body. The exchange leaves
  // null behind; otherwise Clearance would free the same memory as the body.
  body->path = std::exchange(path, nullptr);
  body->filename = std::exchange(filename, nullptr);
  body->filter = std::exchange(filter, nullptr);
  body->filterindex = filterindex;
  body->dialog_type = uint16_t(dialogType);
  body->dataKind = dataKind;
  body->objectName = std::exchange(objectName, std::string());
  body->owner = this;
  body->Initialize();
  // Must follow the creation of the body, since the thumbnail pane takes its first folder from
  // body->path.
  ShowFolderImages();
  AppDialogue::Initialize();
}

// When the thumbnail type cannot be created, thumbPane and leftPane both stay null and the
// dialogue works without a pane.
void FileDialogue::BuildImagePane(Frame* client) {
  thumbPane = ThumbFrameOf(CreateObject(RegisteredType("ThumbFrame"), nullptr, client));
  if (!thumbPane) return;
  thumbPane->flags |= kObjInternal;
  thumbPane->layout = kLayUseMaxH | kLayAttachLeft;
  // A width remembered from an earlier dialogue wins if it is above zero. KeepSettings passes 0
  // when there was no left pane, which therefore leads back to the default here.
  thumbPane->width = memory && memory->settings && memory->settings->left_w > 0 ? memory->settings->left_w
                                                                               : Pixels(kLeftPaneWidth);
  thumbPane->filter = NewString(ListSupportedImageFile().c_str());
  thumbPane->Initialize();
  leftPane = thumbPane;
}

// Runs once from Initialize and again whenever the body reports a changed folder, which keeps the
// thumbnails in step with it.
void FileDialogue::ShowFolderImages() {
  if (thumbPane && body && body->path) thumbPane->SetFilePath(body->path, true, false);
}

// Writes the thumbnail index back only if the grid or the index changed, and only if MayChangeFile
// agrees to the index file's own path. In other cases the folder is left as it was.
void FileDialogue::SaveImagePane() {
  if (!thumbPane || !thumbPane->path) return;
  if (!(thumbPane->State() & (kThumbGridChanged | kThumbIndexChanged))) return;
  const std::string index = JoinDialoguePath(GetOSDirPath(thumbPane->path), thumbPane->Cache().IndexName());
  if (MayChangeFile(index.c_str())) thumbPane->SaveThumbInfo(false);
}

// Puts the button that switches between history and favorites above the list of entries. Both are
// connected to this dialogue, whose ActionNotify tells them apart by sender.
void FileDialogue::BuildLeftPane(Frame* client) {
  leftPane = new Frame(ClassIdByName("Frame"), nullptr, client);
  leftPane->flags |= kObjInternal;
  leftPane->layout = kLayVertical | kLayUseMaxH | kLayAttachLeft;
  leftPane->hmargin = Pixels(3);
  leftPane->vmargin = Pixels(8);
  const float width = memory && memory->settings && memory->settings->left_w > 0 ? memory->settings->left_w
                                                                                 : Pixels(kLeftPaneWidth);
  leftPane->width = width;
  leftPane->Initialize();
  paneButton = new ButtonText(ClassIdByName("ButtonText"), nullptr, leftPane);
  paneButton->flags |= kObjInternal;
  paneButton->draw_style |= kDrawStylePopHint;
  paneButton->info = NewString("@HistFav");
  paneButton->text.SetText("@History");
  // The pane's width less its margin on both sides: a pane of 100 with a margin of 3 gives a
  // button of 94.
  paneButton->width = width - 2 * Pixels(3);
  paneButton->height = Pixels(34);
  paneButton->Initialize();
  paneButton->AddConnect(this, 1);
  leftList = new FileDialogueMemoList(this, leftPane);
  leftList->Initialize();
  leftList->AddConnect(this, 1);
  FillLeftPane();
}

// Rebuilds the list from the memo that showFavorites selects. It is the one place that creates
// entries, so each change to the choice or the favorites ends here.
void FileDialogue::FillLeftPane() {
  if (!leftList) return;
  // Deleting an entry reports kActionChildDeleted, which ForgetLeftEntry answers by removing the
  // item from the memo. The flag holds that back during a rebuild; without it each refill would
  // empty the memo being shown.
  refilling_ = true;
  leftList->DeleteAllChildren(1, 1, 1);
  refilling_ = false;
  VHistoryMemo* memo = !memory ? nullptr : showFavorites ? memory->favorite : memory->recent;
  for (const std::string& item : MemoItems(memo)) {
    // A remembered folder that is gone leaves the history.
    if (!showFavorites && !PathExists(item, true)) {
      memo->DeleteItem(item.c_str());
      continue;
    }
    auto* entry = new MemoEntry(nullptr, leftList);
    entry->flags |= kObjInternal;
    entry->path = NewString(item.c_str());
    entry->displayName = NewString(LastPathPart(item).c_str());
    entry->width = entry->height = Pixels(72);
    entry->Initialize();
  }
  // The layout is worked out once, after the last entry, not for each one.
  leftList->ConfigureChildren(nullptr);
}

// The flag has to flip before the refill, because FillLeftPane picks the memo by it.
void FileDialogue::ToggleLeftPane() {
  showFavorites = !showFavorites;
  if (paneButton) paneButton->text.SetText(showFavorites ? "@Favor" : "@History");
  FillLeftPane();
  if (leftPane) leftPane->ConfigureChildren(nullptr);
}

void FileDialogue::AddFavorites(const std::vector<std::string>& paths) {
  if (!memory || !memory->favorite) return;
  for (const std::string& item : paths) memory->favorite->AddItem(item.c_str());
  FillLeftPane();
}

// Called when an entry is deleted from the pane. The item leaves whichever memo is on show, so the
// same gesture edits the history or the favorites.
void FileDialogue::ForgetLeftEntry(NamedObject* entry) {
  auto* icon = FileIconOf(entry);
  VHistoryMemo* memo = !memory ? nullptr : showFavorites ? memory->favorite : memory->recent;
  if (refilling_ || !icon || !icon->path || !memo) return;
  memo->DeleteItem(icon->path);
}

// A folder entry only moves the body there and the dialogue stays open. A file entry is itself the
// answer and closes the dialogue, after the replace question when saving. An entry that is neither
// any longer does nothing.
void FileDialogue::ChooseLeftEntry(NamedObject* entry) {
  auto* icon = FileIconOf(entry);
  if (!icon || !icon->path || !body) return;
  const std::string chosen = icon->path;
  if (PathExists(chosen, true)) {
    body->ChangeFolder(chosen, true);
    return;
  }
  if (!PathExists(chosen, false)) return;
  if (dialogType == kFileDialogueSave && !ConfirmReplaceFile(chosen, this)) return;
  Close({chosen});
}

// Turns the confirmed name into the answer. True means the dialogue was closed with a result;
// false leaves it open for the user to correct the input. The types that need no file check are
// settled first, then the remaining ones share the checks below.
bool FileDialogue::TakeConfirmed() {
  if (!body) return false;
  if (dialogType == kFileDialogueFolderItems) {
    std::vector<std::string> chosen = body->GetSelectedFiles(true);
    if (chosen.empty()) return false;
    Close(std::move(chosen));
    return true;
  }
  const std::string text = body->NameText();
  if (text.empty()) return false;
  const std::string current = body->CurrentFolder();
  if (dialogType == kFileDialoguePickFolder) {
    // A name without a root is taken relative to the folder on show: "new" in "/data/maps" becomes
    // "/data/maps/new". A rooted name is used as typed.
    Close({GetPathRootKind(text.c_str()) == -1 ? JoinDialoguePath(current, text) : text});
    return true;
  }
  const std::string name = body->ConfirmedName();
  // A name starting with "(" is the folder form "(folder)patterns"; it is answered as it is,
  // because the checks below are meant for files.
  if (dialogType == kFileDialoguePickFileOrFolder && name.starts_with("(")) {
    Close({name});
    return true;
  }
  const std::optional<std::string> valid = ConfirmFilePath(name.c_str(), this);
  if (!valid) return false;
  // The filter's extension is added before the two disk checks, so they look at the name that will
  // really be used: if "report" becomes "report.txt", the replace question is about "report.txt".
  const std::string applied = ApplyFilterExtension(*valid, body->Filters(), body->filterindex);
  if (dialogType == kFileDialogueSave && !ConfirmReplaceFile(applied, this)) return false;
  if (dialogType == kFileDialogueLoad && !PathExists(applied, false)) {
    StartMessageDialogue("File Not exist!", "Error", "Okay", this, 0);
    return false;
  }
  // The multiple type answers the files selected in the view, without folders; the others answer
  // the one checked name.
  if (dialogType == kFileDialogueMultiple)
    Close(body->GetSelectedFiles(false));
  else
    Close({applied});
  return true;
}

// The folder-order mode: the names the view shows, in their order, become
// the folder's "_dir.yspc".
bool FileDialogue::SaveOrder() {
  if (!body || !body->view) return false;
  const std::string current = body->CurrentFolder();
  std::string list;
  if (Frame* rows = body->view->ActiveContainer(false))
    for (TreeNode* node : ChildrenOf(rows)) {
      FileIcon* icon = FileIconOf(node);
      // Only files are ordered. Files ending in ".yspc" are left out just below, whatever the case
      // of the extension, which also keeps the order file out of its own list.
      if (!icon || !icon->path || icon->IsFolder()) continue;
      const std::string name = LastPathPart(icon->path);
      const char* dot = std::strrchr(name.c_str(), '.');
      if (dot && strcasecmp(dot, ".yspc") == 0) continue;
      // Builds a comma-separated list without a leading comma, such as "b.png,a.png" for a view
      // showing b before a.
      list += (list.empty() ? "" : ",") + name;
    }
  const std::string file = JoinDialoguePath(current, std::string(kOrderFile) + ".yspc");
  // Asked before anything is created, so a refusal leaves nothing to clean up and the dialogue
  // open.
  if (!MayChangeFile(file.c_str())) return false;
  ObjType* type = RegisteredType("DirSpec");
  auto* order = type ? dynamic_cast<DirSpec*>(CreateObject(type, kOrderFile, nullptr)) : nullptr;
  if (!order) return false;
  order->file_list = list.empty() ? nullptr : NewString(list.c_str());
  const bool saved = SaveObject(order, kOrderFile, current.c_str(), "yspc", 1);
  // The order object has no parent that would free it, so it goes here whether or not the save
  // worked. Only a successful save closes the dialogue.
  TreeNode::Free(order);
  if (saved) Close({FolderWithFilter(current, body->ViewFilter())});
  return saved;
}

// The folder-order mode's Add: chosen files are copied into the folder.
void FileDialogue::AddFiles() {
  if (!body) return;
  const std::string current = body->CurrentFolder();
  // The inner dialogue starts in the folder being ordered and with the view's present filter.
  const std::string start = FolderWithFilter(current, body->ViewFilter());
  StringStream* chosen = StartDataFileDialogue(start.c_str(), dataKind.empty() ? nullptr : dataKind.c_str(), nullptr,
                                               kFileDialogueMultiple, this, "@AddFile");
  bool copied = false;
  for (uint32_t i = 0; chosen && i < chosen->count; ++i) {
    const char* source = chosen->Texts()[i];
    if (!source) continue;
    if (FileInFolder(source, current.c_str())) break;
    const std::string target = JoinDialoguePath(current, LastPathPart(source));
    // A file of the same name in the folder is kept, not overwritten, and one refused by
    // MayChangeFile is passed over; the loop goes on with the next.
    if (PathExists(target, false) || !MayChangeFile(target.c_str())) continue;
    // The copy stands left of the "||" on purpose: the other way round, the first success would
    // skip all later copies.
    copied = FileCopy(source, target.c_str(), true) || copied;
  }
  DeleteStringStream(chosen);
  // Setting the path again makes the view show the new files; without a copy there is no need.
  if (copied && body->view) body->view->SetPath(body->path);
}

// closed_ and the reason must be set before CloseWindow, which takes an unset closed_ for a cancel
// and would overwrite the reason. A dialogue answered without a window skips the last step but
// still holds its result.
void FileDialogue::Close(std::vector<std::string> paths) {
  result = std::move(paths);
  closeReason = kCloseOkay;
  closed_ = true;
  KeepSettings();
  if (Window()) CloseWindow();
}

// Drops any result and leaves the settings to CloseWindow or, without a window, to
// BeforeChildClearance.
void FileDialogue::Cancel() {
  result.reset();
  closeReason = kCloseCancel;
  closed_ = true;
  if (Window()) CloseWindow();
}

// The name field gets the focus and has its text marked only after the base has opened the window.
void FileDialogue::OpenWindow(const char* shownTitle, unsigned char keepOnScreen) {
  AppDialogue::OpenWindow(shownTitle, keepOnScreen);
  TextLine* field = body ? body->nameField : nullptr;
  if (!field) return;
  ChildRequestFocus(field, 0, 1);
  ChildRequestGrab(field, 0);
  field->MarkText(0, -1, 1);
}

void FileDialogue::CloseWindow() {
  // The title bar's close button and Escape close without an answer.
  if (!closed_) {
    closed_ = true;
    closeReason = kCloseCancel;
  }
  // Has to come before the base closes the window. After Close the settings are already kept and
  // this call does nothing.
  KeepSettings();
  AppDialogue::CloseWindow();
}

// Close, CloseWindow and BeforeChildClearance all call this; kept_ lets the first one with a
// memory and a body win. It reads the live panes, so it must run while they exist.
void FileDialogue::KeepSettings() {
  if (kept_ || !memory || !body) return;
  kept_ = true;
  memory->folder = body->CurrentFolder();
  KeepFileDialogueSetting(*memory, leftPane ? leftPane->width : 0, body->view ? uint32_t(body->view->style) : 0);
}

// Before an answer this is the body's live selection. After Cancel it is empty. After OK the first
// call gives the stored result, whatever `folders` says, and later calls fall back to the body's
// selection.
std::vector<std::string> FileDialogue::GetSelectedFiles(bool folders) {
  if (closed_ && closeReason != kCloseOkay) return {};
  if (result && !resultTaken) {
    resultTaken = true;
    return *result;
  }
  return body ? body->GetSelectedFiles(folders) : std::vector<std::string>();
}

// The meeting point of the dialogue's parts: the sender is compared with each known part and what
// is not recognised goes to the base. The tests for a null sender matter, since absent panes and
// buttons are null too and would match it.
int FileDialogue::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (sender && sender == body) {
    // Enter may reach both the name field and the OK button: the first
    // answer closes.
    if (closed_) return 0;
    if (code == kFileDialogueFolderChanged) ShowFolderImages();
    // Saved before TakeConfirmed, which may close the dialogue. Folder order is left out, as it
    // has no thumbnail pane.
    if (code == kFileDialogueConfirmed && dialogType != kFileDialogueFolderOrder) SaveImagePane();
    if (code == kFileDialogueConfirmed) dialogType == kFileDialogueFolderOrder ? SaveOrder() : TakeConfirmed();
    if (code == kFileDialogueCancelled) Cancel();
    if (code == kFileViewButtonPressed && dialogType == kFileDialogueFolderOrder) AddFiles();
    return 0;
  }
  for (int i = 0; i < 3; ++i)
    if (sender && sender == soundButtons[i] && code == kFileViewButtonPressed) {
      PressSoundButton(i);
      return 0;
    }
  if (sender && sender == paneButton && code == kFileViewButtonPressed) {
    ToggleLeftPane();
    return 0;
  }
  if (sender && sender == leftList && code == kActionChildDeleted) {
    ForgetLeftEntry(static_cast<NamedObject*>(data));
    return 0;
  }
  if (sender && sender == leftList && (code == kFileViewActivated || code == kActionEnterOnChild)) {
    // The selected entry goes first; the one sent with the notice is used only when nothing is
    // selected.
    NamedDrawingObject* chosen = leftList->FirstSelected();
    ChooseLeftEntry(chosen ? chosen : static_cast<NamedObject*>(data));
    return 0;
  }
  return AppDialogue::ActionNotify(sender, code, data);
}

// The last moment to keep the settings, for a dialogue that goes away without being closed: the
// body and the panes are still there.
void FileDialogue::BeforeChildClearance() {
  KeepSettings();
  AppDialogue::BeforeChildClearance();
}

void FileDialogue::Clearance() {
  memory.reset();
  // Frees what was never handed to the body; after Initialize these pointers are normally null.
  // The panes and buttons further down are only forgotten here, not freed.
  MemFree(path);
  MemFree(filename);
  path = filename = nullptr;
  DeleteStringStream(filter);
  filter = nullptr;
  body = nullptr;
  leftPane = nullptr;
  leftList = nullptr;
  thumbPane = nullptr;
  paneButton = nullptr;
  sound_ = nullptr;
  for (ButtonIcon*& button : soundButtons) button = nullptr;
  AppDialogue::Clearance();
}
