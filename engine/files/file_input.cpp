/*
 * Joins a text line and a browse button into one control that holds a chosen path. Typed text
 * passes through ActionNotify to CommitText, and the button leads to Pick, which opens a file or
 * folder dialogue; both validate the text, store it in `path` and then announce it. The line may
 * differ from `path` while the user types or when it shows a recent item, so code that needs the
 * accepted value reads `path`. Both parts are referenced in Initialize and released in
 * BeforeChildClearance.
 */
#include "engine/files/file_input.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/content_locations.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/path_checks.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr float kDefaultHeightPixels = 23;
constexpr float kDefaultWidthPixels = 74;
constexpr unsigned short kButtonBorderShape = 1;
// Action codes: the line was committed or Enter was pressed; the pick
// button was pressed; the input tells its listeners of a new path.
constexpr unsigned short kLineCommitted = 3;
constexpr unsigned short kLineEnter = 400;
constexpr unsigned short kButtonPressed = 31;
constexpr unsigned short kPathChosen = 10;

bool HasText(const char* text) { return text && *text; }

// Stores a copy, with null standing for an empty text. The pointer test at the start matters: if
// `value` were the slot's own string, it would be freed before it was copied.
void Replace(char*& slot, const char* value) {
  if (slot == value) return;
  MemFree(slot);
  slot = HasText(value) ? NewString(value) : nullptr;
}

bool IsFolderText(const std::string& text) {
  std::error_code error;
  // The error_code form does not throw, so a path that cannot be examined simply counts as no
  // folder.
  return text == "My Computer" || std::filesystem::is_directory(ResolveFilePath(text.c_str()), error);
}

TextLine* LineOf(NamedObject* object) { return dynamic_cast<TextLine*>(object); }

}  // namespace

FileInput* FileInputOf(TreeNode* node) { return dynamic_cast<FileInput*>(node); }

FileInput::FileInput(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

void FileInput::Initialize() {
  if (!IsFixedSide(height)) height = Pixels(kDefaultHeightPixels);
  if (!IsFixedSide(width)) width = Pixels(kDefaultWidthPixels);
  // Parts that are already set are kept; they are referenced and connected below like the ones
  // made here.
  if (!input) MakeInputLine();
  if (!pick_btn) MakePickButton();
  for (NamedObject* part : {input, pick_btn})
    if (part) {
      part->AddRefObject(this);
      part->AddConnect(this, 1);
    }
  // Runs after the line exists and replaces its text, while `path` stays unchanged until something
  // is committed or picked.
  TakeRecentFolder();
  Sizable::Initialize();
  ConfigureChildren(nullptr);
}

void FileInput::MakeInputLine() {
  auto* line = new TextLine(ClassIdByName("TextInput"), nullptr, this);
  line->flags |= kObjInternal;
  line->border_style = 3;
  if (draw_style & kDrawStylePopHint) line->draw_style |= kDrawStylePopHint;
  line->Initialize();
  // Shows a path that was set before Initialize, since WhenAttributeChanged does not touch the
  // line until the control is initialized.
  if (path) line->SetText(path, 0);
  input = line;
}

void FileInput::MakePickButton() {
  auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
  button->flags |= kObjInternal;
  button->draw_style |= kDrawStylePopHint;
  button->shape = kButtonBorderShape;
  button->SetText("Browse", 0);
  button->Initialize();
  pick_btn = button;
}

void FileInput::TakeRecentFolder() {
  // The data kind names a memo file: only a plain name is used.
  if (no_history || !HasText(category) || std::strcmp(category, "exe") == 0 || !IsPlainDataKind(category)) return;
  VHistoryMemo* recent = RequestPersistMemo("recent", category, this, kFileDialogueMemoItems);
  if (!recent) return;
  // The item's text is put into the line before the memo is released, and without validation or
  // announcement.
  if (const char* first = recent->FirstItem(); HasText(first)) SetLineText(first, false);
  ReleaseHistoryMemo(recent, this);
}

void FileInput::Clearance() {
  for (char** slot : {&category, &path, &dialog_title}) {
    MemFree(*slot);
    *slot = nullptr;
  }
  Sizable::Clearance();
}

void FileInput::BeforeChildClearance() {
  for (NamedObject** slot : {&input, &pick_btn})
    if (NamedObject* part = std::exchange(*slot, nullptr)) {
      part->SubRefObject(this);
      part->Disconnect(this);
    }
  Sizable::BeforeChildClearance();
}

// Clears the slot that pointed to the deleted part and returns that slot's address; for other
// objects the base class answers.
void* FileInput::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** slot : {&input, &pick_btn})
    if (gone && *slot == gone) {
      *slot = nullptr;
      return slot;
    }
  return Sizable::RefObjectDeleted(gone);
}

void FileInput::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** slot : {&input, &pick_btn})
    if (old && *slot == old) *slot = now;
  Sizable::RefObjectChanged(old, now);
}

void FileInput::WhenAttributeChanged(void* member) {
  Sizable::WhenAttributeChanged(member);
  // Keeps the line in step when `path` is set as an attribute on a live control.
  if (member == &path && (flags & kObjInitialized)) SetLineText(path, true);
}

bool FileInput::ConfigureChildren(void*) {
  const WH size = Size();
  if (auto* line = DrawableOf(input)) {
    // At the default width of 74 pixels the line gets 54 and the 22-pixel button starts at 51. The
    // lower limit keeps the line at 1 pixel in a very narrow control.
    line->SizeConfigure(std::max(size.w - Pixels(20), Pixels(1)), size.h, 1);
    line->PositionConfigure(0, 0, 1);
  }
  if (auto* button = DrawableOf(pick_btn)) {
    button->SizeConfigure(Pixels(22), size.h, 1);
    button->PositionConfigure(size.w - Pixels(23), 0, 1);
  }
  return true;
}

void FileInput::Enable(unsigned char update) {
  Sizable::Enable(update);
  // Enabling the control does not rely on the base class to reach the parts: each drawable one is
  // enabled here, and Disable mirrors this.
  for (NamedObject* part : {input, pick_btn})
    if (auto* d = DrawableOf(part)) d->Enable(update);
}

void FileInput::Disable(unsigned char update) {
  Sizable::Disable(update);
  for (NamedObject* part : {input, pick_btn})
    if (auto* d = DrawableOf(part)) d->Disable(update);
}

void FileInput::AcceleratorKey(NamedObject* window) {
  if (NamedObject* line = input) line->AcceleratorKey(window);
}

char* FileInput::GetRegiterString() {
  // Reads the line rather than `path`, so text not yet committed is included. The result is a new
  // string, or null when the text has no slash form.
  const std::optional<std::string> portable = ToSlashPath(LineText().c_str());
  return portable ? NewString(portable->c_str()) : nullptr;
}

// Sets line and path directly: the value is neither validated nor announced, unlike one that is
// typed or picked.
void FileInput::SetRegiterString(const char* value, unsigned char redraw) {
  SetLineText(value, false);
  MemFree(path);
  path = value && *value ? NewString(value) : nullptr;
  if (!redraw) return;
  ConfigureChildren(nullptr);
  UpdateSelf(0);
}

std::string FileInput::LineText() {
  TextLine* line = LineOf(input);
  return line && line->GetText() ? line->GetText() : "";
}

void FileInput::SetLineText(const char* text, bool update) {
  if (TextLine* line = LineOf(input)) line->SetText(text ? text : "", update);
}

// No value means the text was refused. An empty text is accepted unseen unless check_valid is set,
// and dont_check accepts everything as it stands.
std::optional<std::string> FileInput::ValidateText(const std::string& text) {
  if (dont_check || (text.empty() && !check_valid)) return text;
  return ConfirmFilePath(text.c_str(), dynamic_cast<DrawingComposite*>(GetViewHolder()));
}

bool FileInput::CommitText(const std::string& text) {
  const std::optional<std::string> accepted = ValidateText(text);
  if (!accepted) {
    // A refused text is replaced in the line by the last accepted path.
    SetLineText(path, true);
    return false;
  }
  // Validation may return a changed path, which is then stored; an empty answer means the text
  // itself is kept. This precedes Announce so that listeners find the new path.
  Replace(path, accepted->empty() ? text.c_str() : accepted->c_str());
  Announce();
  return true;
}

void FileInput::Announce() {
  TaggedValue result;
  CallScript("OnSelect", nullptr, result);
  result.Clearance();
  // The script handler runs first, then the connected listeners; the parent is told only when no
  // connection took the notification.
  if (!NotifyConnection(this, kPathChosen, nullptr))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kPathChosen, nullptr);
}

void FileInput::Pick() {
  TaggedValue result;
  CallScript("OnStartPick", nullptr, result);
  result.Clearance();
  // Read after OnStartPick, so a change the script makes to the line still counts as the starting
  // place.
  const std::string text = LineText();
  auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
  const char* kind = HasText(category) ? category : nullptr;
  StringStream* chosen = nullptr;
  if (pick_folder) {
    const char* title = HasText(dialog_title) ? dialog_title : "Select Folder";
    chosen = StartRegisteredFileDialogue(title, text.empty() ? nullptr : text.c_str(), nullptr, kind, nullptr, nullptr,
                                         kFileDialoguePickFolder, window);
  } else {
    std::string folder = text, name;
    // A folder in the line, or a dialogue that can pick folders, gets the whole text as its
    // folder; otherwise the text is split into folder and file name.
    const bool wholeFolder = IsFolderText(text) || dialog_type == kFileDialoguePickFolder ||
                             dialog_type == kFileDialoguePickFileOrFolder;
    if (!wholeFolder) GetFilePathAndName(text.c_str(), folder, name, true);
    chosen = StartDataFileDialogue(folder.empty() ? nullptr : folder.c_str(), kind,
                                   name.empty() ? nullptr : name.c_str(), dialog_type, window,
                                   HasText(dialog_title) ? dialog_title : nullptr);
  }
  const char* first = chosen && chosen->count > 0 ? chosen->Texts()[0] : nullptr;
  // Only the first chosen text counts, and it is copied before the stream is deleted.
  const std::string picked = first ? GetOSDirPath(first) : "";
  DeleteStringStream(chosen);
  if (picked.empty()) return;
  const std::optional<std::string> accepted = ValidateText(picked);
  // A cancelled or refused pick leaves both the line and `path` as they were.
  if (!accepted) return;
  Replace(path, accepted->empty() ? picked.c_str() : accepted->c_str());
  SetLineText(path, true);
  ConfigureChildren(nullptr);
  Announce();
}

int FileInput::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (sender && sender == input && (code == kLineCommitted || code == kLineEnter)) {
    const std::string text = LineText();
    // Enter after a change commits once.
    if (!(path && text == path)) CommitText(text);
    return 0;
  }
  if (sender && sender == pick_btn && code == kButtonPressed) {
    Pick();
    return 0;
  }
  return Sizable::ActionNotify(sender, code, data);
}
