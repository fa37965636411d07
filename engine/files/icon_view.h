// IconView (script class "IconView", a Frame): the frame that holds icons
// and gives them what they share: the template images of tree lines, node
// boxes, selection and focus, the images of kinds of file items, the tree
// indent, browsing options, a file filter and a path whose content fills
// the view when it is initialised. The icons read these fields while they
// lay out, draw and list; the view adds little behaviour of its own.
#pragma once

#include "engine/ui/containers/frame/frame.h"

class Icon;

// Bits of "style" (the set "BrowserStyle").
enum BrowserStyleBit : unsigned long {
  kBrowserPressToAct = 1ul << 0,
  kBrowserDirShortcut = 1ul << 1,
  kBrowserTranslate = 1ul << 2,
  kBrowserHideExtension = 1ul << 3,
  kBrowserActionFolderOnly = 1ul << 4,
};

// The modes of IconView::LoadPath that show a persistent memo: its files
// straight in the view, or under one link icon per folder.
enum IconViewLoadMode : int { kLoadMemoFiles = 2, kLoadMemoByFolder = 3 };

class IconView : public Frame {
 public:
  // Of the script class "IconView".
  IconView(unsigned long classId, const char* name, NamedObject* parent);

  // The object tag of icon views.
  static constexpr unsigned long kTag2 = 59;

  unsigned long ObjTag2() override { return kTag2; }
  // Loads "path" first, then hides the templates that are the view's own
  // descendants: they are drawn only through the icons.
  void Initialize() override;
  void Clearance() override;
  // The templates are let go before the children, which hold them.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // Fills the view from `path`: modes 2 and 3 show the persistent memo the
  // path names ("group/name"); the other modes list the folder the path
  // names as the file browser fills its views, the mode choosing which
  // sub-folders (FillFolderIcons). False when the memo cannot be had or
  // the path is no valid folder path.
  static bool LoadPath(IconView* view, const char* path, int mode);
  // The style bits the icons the view makes take from its styles.
  unsigned long LoadedIconStyle();

  NamedObject* vline = nullptr;               // referenced: vertical tree lines
  NamedObject* hline = nullptr;               // referenced: horizontal connectors
  NamedObject* connect_node = nullptr;        // referenced: node of leaves
  NamedObject* expand_node = nullptr;         // referenced: node of collapsed items
  NamedObject* collapse_node = nullptr;       // referenced: node of expanded items
  NamedObject* highlight = nullptr;           // referenced: focus mark
  NamedObject* select = nullptr;              // referenced: selection box
  NamedObject* text_image = nullptr;          // referenced: for scripts
  NamedObject* dir_icon = nullptr;            // referenced: folders without sub-folders
  NamedObject* dir_open_icon = nullptr;       // referenced: the same, expanded
  NamedObject* folder_icon = nullptr;         // referenced: folders with sub-folders
  NamedObject* folder_open_icon = nullptr;    // referenced: the same, expanded
  NamedObject* file_icon = nullptr;           // referenced: files
  NamedObject* select_folder_icon = nullptr;  // referenced: selected folders
  NamedObject* select_file_icon = nullptr;    // referenced: selected files
  NamedObject* focus_icon = nullptr;          // referenced: focused icons, drop targets
  float indent = 100000;                      // GeoScalar: the tree indent (unset)
  unsigned long style = 0;                    // BrowserStyle bits
  char* filter = nullptr;                     // owned: file filter of listed folders
  char* path = nullptr;                       // owned: loaded at initialisation

 private:
  static bool LoadMemo(IconView* view, const char* path, int mode, unsigned long iconStyle);
  static bool LoadFolder(IconView* view, const char* path, int mode);
};

// The icon view a frame is, or null.
IconView* IconViewOf(NamedObject* object);

// The file icon's kind, as the view's templates tell them apart.
struct FileIconKind {
  bool folder = false;
  bool hasSubFolders = false;
};

// The view's template for a file icon: "focus_icon" for an icon with
// "OnFocus" and for a folder that is a drop target; for a selected item
// "select_folder_icon" (folders) or "select_file_icon"; "file_icon" for
// files; for folders with sub-folders "folder_open_icon" when expanded,
// else "folder_icon"; else "dir_open_icon" when expanded, else "dir_icon".
// Null unless the icon's view is an IconView.
NamedDrawingObject* GetKindTemplate(Icon* icon, const FileIconKind& kind);

// Registers "BrowserStyle" and "IconView" under "Frame"; once.
void InitializeIconViewClass();
