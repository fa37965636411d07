// FileView (script class "FileView"): one folder shown as a list of file
// icons, as a detail table (name, size, modified, attribute) sorted by the
// pressed heading, or as a row of columns, one per folder along the path
// with an information panel for a chosen file. It is the centre of the file
// dialogue and may be placed in any window. Its entries (FileViewItem) are
// rebuilt from the file system on every fill; nothing is cached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/listing.h"
#include "engine/files/file_icon.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/controls/buttons/button_text.h"

class FileView;
class Header;

// Bits of `style` (the set FileViewStyle); bit 7 is the folder-order mode
// of the dialogue, which scripts cannot name.
enum FileViewStyleBit : unsigned long {
  kFileViewPressToAct = 1ul << 0,
  kFileViewListShow = 1ul << 1,
  kFileViewDetailShow = 1ul << 2,
  kFileViewColumnShow = 1ul << 3,
  kFileViewFixedOrder = 1ul << 7,
};

// The notification codes the view hears and passes on.
enum : unsigned short {
  kFileViewItemChanged = 3,
  kFileViewActivated = 16,
  kFileViewButtonPressed = 31,
};

// One entry of a file view: a file icon that knows its view and keeps what
// the folder listing said of it.
class FileViewItem : public FileIcon {
 public:
  FileViewItem(FileView* owner, const FileDescription& entry, NamedObject* parent);

  // The listing already told the attributes: no second look at the file.
  void Initialize() override;

  FileView* view;
  uint32_t sizeKB = 0;
  int32_t date = 0;
  int32_t time = 0;
};

// The list view: file icons in wrapping rows; file icons dropped on it are
// moved or copied into the view's folder.
class FileListFrame : public Frame {
 public:
  FileListFrame(FileView* owner, NamedObject* parent);
  int TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                      unsigned char query) override;

  FileView* view;
};

// A heading of the detail view; the sorted one shows a triangle pointing up
// (ascending) or down (descending).
class FileHeaderButton : public ButtonText {
 public:
  FileHeaderButton(const char* name, NamedObject* parent);
  using ButtonText::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;

  // 0 none, 1 ascending, 2 descending.
  int sortMark = 0;
  bool rightAligned = false;
};

// The detail table: its rows are the entries of the row frame (the form's
// vertical header); the size, modified and attribute cells are labels.
class FileDetailForm : public Form {
 public:
  FileDetailForm(FileView* owner, NamedObject* parent);
  NamedDrawingObject* CreateCellItem(FSlot* slot, FCell* cell) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  FileView* view;
  Frame* rows = nullptr;  // a child
};

// One column of the column view; an information column holds the panel of
// a chosen file instead of entries.
class FileColumn : public Frame {
 public:
  FileColumn(NamedObject* parent);
  bool information = false;
};

// The column view: columns side by side, scrolling sideways.
class FileColumnView : public Frame {
 public:
  FileColumnView(FileView* owner, NamedObject* parent);
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  std::optional<os::Region> ScrollContents(float x, float y, bool update, bool clamp) override;

  // Empties the view and walks the path from the desktop, one column per
  // folder along it.
  void ShowPath(const char* path);
  // Opens what the entry of `column` names in the column after it.
  void OpenEntry(FileColumn* column, FileViewItem* item);
  std::vector<FileColumn*> Columns();
  // The last column with entries (no information column).
  FileColumn* LastListColumn();
  // Scrolls sideways so that the column shows whole.
  void BringIntoView(FileColumn* column);
  // After ShowPath: brings the last column into view once the view has
  // its width (each layout until the view is shown, as the width may
  // still change).
  void RevealPendingColumn();

  FileView* view;

 private:
  bool revealLast_ = false;
};

class FileView : public Frame {
 public:
  FileView(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // ---- Native operations of the dialogue
  // Shows another folder (none: the top of the file system).
  void SetPath(const char* folder);
  void ShowList();
  void ShowDetail();
  void ShowColumns();
  // Makes "New Folder" in the view's folder and opens its name for
  // editing; the new entry, or null when nothing was made.
  FileViewItem* NewFolder();
  // The container whose selection counts (GetSelectedFiles' choice).
  Frame* ActiveContainer(bool folders);
  // The operating-system paths of the selected entries; folders only with
  // `folders`.
  std::vector<std::string> GetSelectedFiles(bool folders);
  // A heading was pressed: sorts by its column.
  void SortByHeading(FileHeaderButton* heading);

  // ---- Filling
  // The files and sub-folders of `folder` as entries of `container`
  // (without a folder, the virtual roots); `forList` applies the data
  // kind's extensions.
  void FillContainer(Frame* container, const char* folder, bool forList);
  void FillDetail();
  // The filter the list view applies.
  std::string ListFilter() const;

  unsigned long style = 0;
  char* path = nullptr;    // owned
  char* filter = nullptr;  // owned
  int sortMode = kSortNameUp;
  unsigned long dialogType = 0;
  std::string dataKind;
  FileListFrame* listFrame = nullptr;  // the children that show the folder
  Header* detailHeader = nullptr;
  FileDetailForm* detailForm = nullptr;
  FileColumnView* columnView = nullptr;

 private:
  void RemoveViews();
  void BuildList();
  void BuildDetail();
  void BuildColumns();
  void ApplyStyleChange();
  void Relayout();
  bool MultiSelect() const;
  // Raises the view's file event for a notification, after passing it on.
  void AnnounceSelection(unsigned short code);
  void PlaceNewItem(Frame* target, FileViewItem* item);
  void FillEntries(Frame* container, const char* folder, bool forList);
};

FileView* FileViewOf(TreeNode* node);

// Raises "OnFileSelected" (code 10), "OnFileActivated" (16, 27) with
// "file" the selected files, or "OnFileSelectChanged" when nothing is
// selected.
void RaiseFileViewEvent(NamedDrawingObject* object, const std::vector<std::string>& files, bool anySelected,
                        unsigned short code);

// Registers "FileViewStyle", "FileDialogType" and "FileView"; once, after
// "FileIcon" and "Form".
void InitializeFileViewClasses();
