// FileBrowser (script class "FileBrowser", a Frame): ties together views an
// application designs itself: a folder view that lists the folders of a
// content tree as file icons, a content view of the chosen folder, a view
// of shortcuts, a status line, an icon view and a sample view that shows a
// page. It answers the notifications of these views and of its buttons,
// loads pages into the sample view and keeps their history and favourites.
// It also fills a view with the icons of a folder's sub-folders and files,
// which icon views use as well.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/files/browser_history.h"
#include "engine/ui/containers/frame/frame.h"

class DirSpec;
class Icon;

class FileBrowser : public Frame, private BrowserPages {
 public:
  // Of the script class "FileBrowser".
  FileBrowser(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  char* GetObjectValue(int& length, unsigned char& flag) override;

  // Loads `page` into the sample view: the loaded object, or null (always
  // null when `quiet`).
  NamedObject* LoadSample(const std::string& page, bool redraw, bool quiet);
  // The reaction to choosing an item; `loaded` tells whether the sample
  // view was dealt with.
  virtual void OpenItem(NamedObject* item, bool& loaded, bool redraw);
  virtual void ShowItemSample(NamedObject* item, bool redraw);
  virtual void ResetSample(bool redraw);
  virtual void SetFolder(const std::string& folder, const char* list, DirSpec* dirSpec, bool redraw, bool add);
  virtual void ShowInfo(NamedObject* item);
  virtual void ClearInfo(NamedObject* item);
  // Fills the folder view with the current folder, or with `path`.
  void FillFolderView(DirSpec* dirSpec, const char* list, const char* path, bool collect);
  // Selects the icon of `path` in `view`, expanding on the way.
  static void SelectPath(NamedObject* view, const char* path, bool scroll, bool redraw);

  BrowserHistory& History() { return history_; }
  const std::string& CurrentFolder() const { return folder_; }
  const std::string& CurrentFile() const { return currentFile_; }

  unsigned long style = 0;              // BrowserStyle bits
  NamedObject* shortcut_view = nullptr;  // referenced
  NamedObject* content_view = nullptr;   // referenced
  NamedObject* dir_view = nullptr;       // referenced
  NamedObject* status_view = nullptr;    // referenced
  NamedObject* sample_view = nullptr;    // referenced
  NamedObject* icon_view = nullptr;      // referenced
  char* path = nullptr;                  // owned: root folder of the folder view
  char* sample_path = nullptr;           // owned: page last loaded, '/' separators
  char* home_path = nullptr;             // owned
  char* registry = nullptr;              // owned: key of the persistent memos
  NamedObject* back_button = nullptr;    // referenced
  NamedObject* forw_button = nullptr;    // referenced
  NamedObject* fresh_button = nullptr;   // referenced
  NamedObject* home_button = nullptr;    // referenced
  NamedObject* book_button = nullptr;    // referenced
  NamedObject* history = nullptr;        // referenced: menu of history items
  NamedObject* bookmark = nullptr;       // referenced: menu of favourites

  static constexpr size_t kLinkCount = 13;
  // The object fields, in registration order.
  static const std::array<NamedObject* FileBrowser::*, kLinkCount> kLinks;

 private:
  // BrowserPages
  NamedObject* MemoOwner() override { return this; }
  std::string BrowserName() override;
  std::string RegistryKey() override;
  bool HasSampleView() override { return sample_view != nullptr; }
  std::string PageTitle() override;
  std::string PageName() override;
  std::string HomePath() override;
  std::string SamplePath() override;
  void LoadPage(const std::string& page) override;
  void EnableBackButton(bool enabled) override;
  void EnableForwardButton(bool enabled) override;

  void Connect(size_t link);
  void Release(size_t link);
  // Loads the page into the sample view, placed and laid out; null when
  // nothing loaded.
  NamedObject* PlaceSample(const std::string& page);
  void RaisePathEvent(const char* event, const std::string& value);
  void RaiseEvent(const char* event);
  void OpenInContentView(Icon* item, bool redraw);
  void OpenFolderPage(NamedObject* item, bool& loaded, bool redraw);
  void TakeViewsOfViewSpec();
  bool PressButton(NamedObject* button);
  void ChooseFromShortcuts(NamedObject* item, bool redraw);
  void SetSamplePath(const std::string& page);
  // The folder a script gave, resolved as content and checked as a typed
  // path is; none (with one logged fault) when it is no valid path.
  std::optional<std::string> ResolveFolder(const char* given);

  BrowserHistory history_{*this};
  // The objects the browser is connected to, one per link.
  std::array<NamedObject*, kLinkCount> connected_{};
  std::string folder_;
  std::string currentFile_;
  NamedObject* lastOpened_ = nullptr;  // compared only, never used
};

FileBrowser* FileBrowserOf(NamedObject* object);

// Makes the file icons of `folder`'s sub-folders (and, when the view shows
// leaves, of its files) in `view`. `list` names the sub-folders to show
// instead; `kind` 1 lists only folders with a start file, 2 every folder,
// any other every folder but system ones. With `collect` the folder icons
// that have sub-folders move to the front of the view, in listing order.
void FillFolderIcons(NamedObject* view, const std::string& folder, const char* list, DirSpec* dirSpec,
                     unsigned long iconStyle, int kind, bool collect);

// Turns the browser to `path`: a relative path lies below its `path`.
void SetCurrentBrowserPath(FileBrowser* browser, const char* path, bool update);

// Registers "FileBrowser" under "Frame"; once, after "IconView".
void InitializeFileBrowserClass();
