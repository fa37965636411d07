// The engine's own file dialogue. FileDialogFrame (script class
// "FileDialogFrame") is its body: the look-in list, a tool bar, the file
// view, the name field, the file-type list and the buttons; it turns the
// user's actions into navigation and confirmation and may stand in any
// window. FileDialogue (script class "FileDialog") is the modal window that
// holds a body with a left pane of remembered folders and keeps the chosen
// paths once it is confirmed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/file_dialogue_settings.h"
#include "engine/platform/app_dialogue.h"
#include "engine/ui/containers/frame/frame.h"

class ButtonIcon;
class ButtonText;
class DropList;
class FileDialogue;
class FileView;
class Label;
class TextLine;
class ThumbFrame;
struct StringStream;

// Notifications a body sends the dialogue that owns it.
enum : unsigned short {
  kFileDialogueFolderChanged = 10,
  kFileDialogueChoiceChanged = 131,
  kFileDialogueConfirmed = 200,
  kFileDialogueCancelled = 201,
};

// ---- Filter texts: "MIDI files(.mid;.rmi)" is a description and its
// patterns.
// The text between the first '(' and the last ')' (all of it without).
std::string FilterPatternText(const std::string& filter);
// The patterns of a filter, split as comma and semicolon lists are.
std::vector<std::string> FilterPatterns(const std::string& filter);
// The first filter that lists the extension (compared without its dot,
// ignoring case); -1 when none does.
int FindFilterOfExtension(const std::vector<std::string>& filters, const std::string& extension);
// The chosen name with the filter's first extension appended unless it
// already ends in one of the filter's extensions; unchanged without a
// usable filter or for the patterns "*.*" and ".*".
std::string ApplyFilterExtension(const std::string& name, const std::vector<std::string>& filters, int index);

class FileDialogFrame : public Frame {
 public:
  FileDialogFrame(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void MarkDestroy() override;
  void WhenAttributeChanged(void* member) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // ---- Navigation
  // Makes `folder` current: the look-in list, the view and the name field
  // follow, and the owner hears of it.
  void ChangeFolder(const std::string& folder, bool clearName);
  void UpLevel();
  // The current folder as the file system knows it.
  std::string CurrentFolder() const;

  // ---- Choosing
  std::string NameText() const;
  void SetNameText(const std::string& text);
  // OK, Enter in the name field or an activated file; a typed pattern
  // ("*.png") filters the view instead.
  void Confirm();
  void Cancel();
  // The typed names in the current folder, else the view's selection
  // (folders only with `folders`).
  std::vector<std::string> GetSelectedFiles(bool folders);
  // The name "OnFileSelected" hands over, before the owner's checks.
  std::string ConfirmedName();
  std::vector<std::string> Filters() const;
  // The patterns of the view's current filter ("" for none).
  std::string ViewFilter() const;
  // The folder-order mode's Delete and the tool bar's delete.
  void DeleteSelection();

  // ---- Script fields
  char* path = nullptr;      // owned: "path"
  char* filename = nullptr;  // owned: "filename"
  StringStream* filter = nullptr;  // owned: "filter"
  int32_t filterindex = 0;
  uint16_t dialog_type = 0;
  NamedObject* custom_frame = nullptr;  // referenced: "custom_frame"

  std::string objectName;
  std::string dataKind;
  FileDialogue* owner = nullptr;

  // ---- Controls (children)
  Label* lookInLabel = nullptr;
  DropList* lookIn = nullptr;
  ButtonIcon* tools[6] = {};
  FileView* view = nullptr;
  Label* nameLabel = nullptr;
  TextLine* nameField = nullptr;
  Label* objectLabel = nullptr;
  TextLine* objectField = nullptr;
  Label* typeLabel = nullptr;
  DropList* typeList = nullptr;
  ButtonText* okay = nullptr;
  ButtonText* cancel = nullptr;
  ButtonText* add = nullptr;
  ButtonText* remove = nullptr;

 private:
  bool HasControl(unsigned types) const;
  bool NameFollowsFolder() const;
  void BuildControls();
  void BuildTools();
  void BuildNameRows();
  void BuildButtons();
  void FillTypeList();
  void FillLookIn();
  // Alt+I, Alt+N, Alt+O and Alt+T reach the look-in list, the name field,
  // the object-name field and the type list of the holding window.
  void AddAccelerators();
  // The delete button acts on files and on folders below a mount point.
  void EnableDelete(bool enabled);
  void ChooseLookIn();
  void ChooseFilter();
  unsigned long ViewStyle() const;
  void SetViewFilter(const std::string& patterns);
  void FollowSelection();
  void Activate();
  void Notify(unsigned short code);
  void PressTool(NamedObject* tool);
  void ShowRows(bool shown);
  bool rowsShown_ = true;
};

// The left pane's list of remembered folders: file icons dropped on it
// while it shows the favourites join them. Its entries are dragged out of
// it to remove them.
class FileDialogueMemoList : public Frame {
 public:
  FileDialogueMemoList(FileDialogue* dialogue, NamedObject* parent);
  int TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                      unsigned char query) override;
  void BeforeChildClearance() override;

  FileDialogue* owner;
};

class FileDialogue : public AppDialogue {
 public:
  FileDialogue(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  // The name field takes the keyboard as the window opens.
  void OpenWindow(const char* title, unsigned char keepOnScreen) override;
  void CloseWindow() override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // The owner's checks after the body confirmed: true when the dialogue
  // took its result and closes.
  bool TakeConfirmed();
  // None after Cancel; the result once after OK; else the body's choice.
  std::vector<std::string> GetSelectedFiles(bool folders);
  // Refills the left pane from the memo it shows.
  void FillLeftPane();
  void ToggleLeftPane();
  // The sound dialogue's Play, Pause and Rewind (0, 1, 2): Play plays the
  // first chosen file, Pause pauses, Rewind stops.
  void PressSoundButton(int which);
  // The file the sound dialogue plays; empty when none is loaded.
  const std::string& LoadedSound() const { return loadedSound_; }
  // Adds the folders and files to the favourites and shows them.
  void AddFavorites(const std::vector<std::string>& paths);
  // An entry removed from the left pane leaves the memo it shows.
  void ForgetLeftEntry(NamedObject* entry);
  // Keeps the settings and the recent folder (once, when closing).
  void KeepSettings();
  // The folder-order mode: OK writes the folder's order, Add copies files
  // into it.
  bool SaveOrder();
  void AddFiles();
  void Cancel();

  // ---- Script fields
  char* path = nullptr;      // owned: moved into the body
  char* filename = nullptr;  // owned
  StringStream* filter = nullptr;  // owned
  int32_t filterindex = 0;

  unsigned long dialogType = 0;
  std::string dataKind;
  std::string objectName;
  std::string infoKey;
  // The settings and memos the starter fetched; none for a dialogue a
  // script made.
  std::unique_ptr<FileDialogueState> memory;
  bool showFavorites = false;
  std::optional<std::vector<std::string>> result;
  bool resultTaken = false;
  FileDialogFrame* body = nullptr;
  Frame* leftPane = nullptr;
  ButtonText* paneButton = nullptr;
  FileDialogueMemoList* leftList = nullptr;
  // The image thumbnail pane of a folder pick for images: the current
  // folder's pictures, in place of the remembered folders.
  ThumbFrame* thumbPane = nullptr;
  // The sound dialogue's bar: Play, Pause, Rewind.
  ButtonIcon* soundButtons[3] = {};

 private:
  void BuildLeftPane(Frame* client);
  void BuildImagePane(Frame* client);
  // The pane follows the body's folder.
  void ShowFolderImages();
  // Writes the pane's thumbnail index when it changed and the folder may
  // be written.
  void SaveImagePane();
  // The sound dialogue's row: the button bar, then the body's place.
  Frame* BuildSoundBar(Frame* client);
  void Close(std::vector<std::string> paths);
  void ChooseLeftEntry(NamedObject* entry);
  bool kept_ = false;
  bool closed_ = false;
  bool refilling_ = false;
  NamedObject* sound_ = nullptr;  // a child of the dialogue, made once
  std::string loadedSound_;
  bool soundPaused_ = false;
};

FileDialogFrame* FileDialogFrameOf(TreeNode* node);
FileDialogue* FileDialogueOf(TreeNode* node);

// `name` in `folder` with one '/' between them.
std::string JoinDialoguePath(const std::string& folder, const std::string& name);
// The last component of a path (the whole path for "/" or without '/').
std::string LastPathPart(const std::string& path);
// An ordinary folder that is neither the root nor a mount point: the
// dialogue's delete button may act on it.
bool IsDeletableFolder(const std::string& folder);
// A new string list of the texts; none for no texts.
StringStream* NewPathStream(const std::vector<std::string>& texts);

// Asks before an existing file is replaced: true when it may be written
// (no such file, or "Yes").
bool ConfirmReplaceFile(const std::string& path, DrawingComposite* owner);

// Registers "FileDialogFrame" (on "Frame") and "FileDialog" (on
// "Dialogue"); once, after "FileView".
void InitializeFileDialogueClasses();
