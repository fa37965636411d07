// ThumbViewer (script class "ThumbViewer", a Frame): a file-browsing panel
// built around a thumbnail frame: a folder tree on the left with entries of
// recent and favourite folders and search results, a head panel with the
// favourites strip, the main thumbnail frame, an information line and a row
// of buttons. ImageBrowser browses pictures, ObjectBrowser the object files
// and class templates of a category. Window geometry and panel sizes are
// kept per category in a ThumbViewSettings object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/composite_records.h"
#include "engine/ui/containers/frame/frame.h"

class FileIcon;
class IconView;
class ImageThumb;
class ThumbFrame;
class VHistoryMemo;

// The style bits of browsers beyond those of thumbnail frames.
enum : uint32_t {
  kThumbViewerAsOrganizer = 1u << 3,
  kThumbViewerNoHeadFrame = 1u << 5,
  kThumbViewerNoButtonFrame = 1u << 6,
  kThumbViewerNoInfoFrame = 1u << 8,
  kThumbViewerClickToAct = 1u << 18,
};

class ThumbViewSettings : public CompositeSettings {
 public:
  ThumbViewSettings(unsigned long classId, const char* name, NamedObject* parent);
  void Clearance() override;

  WH thumb_wh{0, 0};
  float left_w = 0;           // GeoScalar
  float top_h = 0;            // GeoScalar
  char* focus_dir = nullptr;  // owned
  char* focus_icon = nullptr;  // owned
  float topleft_w = 0;        // GeoScalar; object browsers only
};

class ThumbViewer : public Frame {
 public:
  ThumbViewer(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void MarkDestroy() override;
  void BeforeChildClearance() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // Sets the folder, then selects its entry in the folder tree.
  void FocusPath(const std::string& folder, bool update);
  virtual void SetFolder(const std::string& folder, bool update);
  // Shows the folder of `file` (a full path) with that file selected and
  // focused.
  virtual void FocusFile(std::string file, bool update);
  // Reads the settings "ThumbView<name>" of the persistent group
  // "settings"; once.
  void LoadSettings(const char* name);
  // The favourites strip when it was selected last, else the main frame.
  ThumbFrame* GetThumbFrame();
  std::vector<std::string> GetSelectedFiles();
  void SaveThumbInfo(bool saveImage);
  // What a search found: the files "|SearchResult" shows.
  void SetSearchResults(std::vector<std::string> files) { searchResults_ = std::move(files); }

  // The panel that shows the named values of the main frame's selected
  // cell: the head-panel object when one is shown.
  virtual NamedDrawingObject* InfoPanel();
  // A new cell of this kind of browser for the file `name` in `frame`.
  virtual ImageThumb* NewThumbIcon(const char* name, ThumbFrame* frame);
  // Shows a cell's information line in the info label (a blank for an
  // empty line); false when the browser has no info label.
  bool ShowInfoLine(const std::string& line);

  // The favourites strip: its files from the favourites index of the
  // browser's kind, in the persistent folder "favorite".
  void LoadFavourites();
  // Makes the file of `source` a favourite in the strip (the strip's last
  // one giving way when all slots are taken); nothing when a favourite's
  // path already begins the file's path.
  void AddFavourite(FileIcon* source, ThumbFrame* strip);
  // Empties the favourite's slot; with `remove` the cell goes too.
  void RemoveFavourite(ImageThumb* cell, bool remove);
  // Writes the favourites, with their grid, when they changed.
  void SaveFavourites();
  ThumbFrame* FavouritesStrip() { return favStrip_; }
  // The number of favourites slots.
  int FavouriteLimit() const { return favouriteLimit_ > 0 ? favouriteLimit_ : 10; }

  ThumbFrame* MainFrame() { return mainFrame_; }
  IconView* FolderTree() { return folderTree_; }
  NamedDrawingObject* HeadPanel() { return headPanel_; }
  NamedDrawingObject* BottomBar() { return bottomBar_; }
  ThumbViewSettings* Settings() { return settings_; }
  NamedDrawingObject* ProgressIndicator() { return progress_; }
  // Whether the main frame starts making thumbnails on its own; off, the
  // user starts them with the progress indicator.
  void SetAutomaticThumbs(bool on) { automaticThumbs_ = on; }
  const std::string& FileTypes() const { return fileTypes_; }
  void SetFileTypes(const std::string& types) { fileTypes_ = types; }
  // The object file shown beside the favourites strip.
  void SetHeadObject(const char* file) { headObject_ = file ? file : ""; }
  VHistoryMemo* RecentMemo() { return recent_; }
  VHistoryMemo* FavouriteMemo() { return favourite_; }
  const std::string& StartFolder() const { return startFolder_; }

  uint32_t style = 0;
  char* path = nullptr;      // owned: the current folder
  char* toolset = nullptr;   // owned
  char* category = nullptr;  // owned; also "catagory"
  char* sub_cat = nullptr;   // owned
  char* menu = nullptr;      // owned

 protected:
  // What the kinds of browsers choose before the panel is built.
  virtual void SetDefaults() {}
  virtual const char* SettingsClass() { return "ThumbViewSettings"; }
  virtual void BuildLayout();
  virtual void BuildFolderTree();
  virtual void BuildHeadPanel(float width, float height);
  // What a kind of browser does when a cell of a frame becomes selected.
  virtual void ItemSelected(NamedObject* /*item*/) {}
  virtual void SaveSettings();
  ThumbFrame* NewThumbFrame(const char* name, NamedObject* parent, bool acceptsDrops = false, int slots = 0);
  // Loads the head-panel object beside the favourites strip; its width.
  float LoadHeadObject(NamedDrawingObject* panel, float panelWidth, float height);

  std::string gridBase_ = "_ythumb";
  std::string indexName_ = "_ythumb.yspc";
  std::string fileTypes_;
  std::string sampleFolder_;
  std::string headObject_;
  NamedDrawingObject* headPanel_ = nullptr;
  NamedDrawingObject* headShown_ = nullptr;  // the head-panel object, a child
  ThumbFrame* favStrip_ = nullptr;
  int favouriteLimit_ = 0;
  ThumbViewSettings* settings_ = nullptr;  // the registry's

 private:
  void BuildBottomBar(float width, float top);
  NamedDrawingObject* AddButton(NamedObject* bar, const char* name, const char* text, const char* hint, float x);
  void JoinDialogueButtons();
  void BuildProgressIndicator(float width);
  void ShowThumbProgress();
  void SwitchThumbs(float value);
  void RequestMemos();
  void ReleaseMemos();
  void ShowCurrentButton();
  void RaiseFileEvent(unsigned short code);
  // A frame's selection changed: the other frame drops its selection and
  // the info panel shows the main frame's selected cell, else nothing.
  void FrameSelected(ThumbFrame* frame, NamedObject* item);
  bool PressButton(NamedObject* button);
  // An item of a frame was activated: an organizer opens its file in the
  // file's editor, a browser accepts it.
  void Activate(NamedObject* item);
  void Accept();
  void Finish(unsigned short code);
  std::string CurrentCategory() const;
  void BuildFolderChain();
  NamedDrawingObject* TreeEntryOf(const std::string& folder);
  // The favourites index or grid file: `format` with the browser's kind.
  std::string FavouritesFile(const char* format) const;
  // A content path resolved against the browser's folder; others as given.
  std::string ResolvedFolder(const std::string& given);

  IconView* folderTree_ = nullptr;
  ThumbFrame* mainFrame_ = nullptr;
  ThumbFrame* currentFrame_ = nullptr;
  NamedDrawingObject* bottomBar_ = nullptr;
  NamedDrawingObject* progress_ = nullptr;
  NamedDrawingObject* infoLabel_ = nullptr;
  NamedDrawingObject* okButton_ = nullptr;
  NamedDrawingObject* cancelButton_ = nullptr;
  NamedDrawingObject* favourButton_ = nullptr;
  NamedObject* favouritesItem_ = nullptr;
  NamedObject* recentItem_ = nullptr;
  FileIcon* chainRoot_ = nullptr;  // a child of the folder tree
  VHistoryMemo* recent_ = nullptr;
  VHistoryMemo* favourite_ = nullptr;
  std::string startFolder_;
  std::vector<std::string> searchResults_;
  bool automaticThumbs_ = true;
  // The user switched thumbnailing on with the indicator.
  bool thumbsSwitchedOn_ = false;
};

class ImageBrowser : public ThumbViewer {
 public:
  ImageBrowser(unsigned long classId, const char* name, NamedObject* parent);

 protected:
  void SetDefaults() override;
};

// The object browser's head panel holds the favourites strip, an
// inspector of the selected item's category and a tool strip.
class ObjectBrowser : public ThumbViewer {
 public:
  ObjectBrowser(unsigned long classId, const char* name, NamedObject* parent);

  void FocusFile(std::string file, bool update) override;
  // Its cells show the selected file's object itself (ObjectThumb).
  ImageThumb* NewThumbIcon(const char* name, ThumbFrame* frame) override;
  NamedDrawingObject* InspectorHolder() { return inspector_; }
  // The inspector of the selected item's category.
  NamedDrawingObject* InfoPanel() override { return inspector_; }
  void BeforeChildClearance() override;
  NamedDrawingObject* ToolStrip() { return toolStrip_; }
  // The file of the item selected last; empty when none.
  const std::string& CurrentSelection() const { return selection_; }

 protected:
  void SetDefaults() override;
  const char* SettingsClass() override { return "ObjectBrowserSettings"; }
  void BuildHeadPanel(float width, float height) override;
  void ItemSelected(NamedObject* item) override;
  void SaveSettings() override;

 private:
  void LoadInspector();

  NamedDrawingObject* inspector_ = nullptr;
  NamedDrawingObject* toolStrip_ = nullptr;
  std::string selection_;
};

ThumbViewer* ThumbViewerOf(NamedObject* object);

// Registers "ThumbViewSettings", "ObjectBrowserSettings", "ThumbViewer",
// "ImageBrowser" and "ObjectBrowser"; once, after "ThumbFrame".
void InitializeThumbViewerClasses();
