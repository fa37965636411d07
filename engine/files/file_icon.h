// FileIcon (script class "FileIcon"): the icon of a file, a folder, a
// mounted volume or a virtual folder given by an engine path. It lists a
// folder's content as child icons in the tree presentation, picks its image
// from the folder's own images, the view's templates, the desktop's file
// icons or the application's icon set, renames its file in place, and moves
// or copies the files dropped on it, asking before it replaces one.
// FileLinkIcon (script class "FileLinkIcon") is the file icon of a history
// or favourites entry.
#pragma once

#include <cstdint>
#include <string>

#include "engine/files/icon.h"

class DirSpec;
class FileDescription;
class VHistoryMemo;

// Bits of `style` that only file icons read.
constexpr unsigned long kIconAlwaysTranslate = 1ul << 13;
constexpr unsigned long kIconHideExtension = 1ul << 15;

// Bits of the attribute word beyond the engine's file attributes.
constexpr uint32_t kAttrLinkEntry = 1u << 3;
constexpr uint32_t kAttrSharedBits = 0xE000;  // bits 13 to 15
constexpr uint32_t kAttrTapeDrive = 1u << 25;
constexpr uint32_t kAttrBrowse = 1u << 29;
constexpr uint32_t kAttrDriveKinds = 0x3F00000;  // bits 20 to 25

// The view show-style bits of folder listings.
constexpr unsigned long kShowHideSystemFile = 1ul << 18;

// What one dropped item came to: whether a file was moved or copied, whether
// the move became a copy, and the name a copy took when it was made under a
// free name.
struct DropReport {
  bool transferred = false;
  bool copied = false;
  std::string name;
};

class FileIcon : public Icon {
 public:
  // Of the script class "FileIcon".
  FileIcon(const char* name, NamedObject* parent);
  // Of a subclass ("FileLinkIcon", "ImageThumb").
  FileIcon(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side and texts (file_icon.cpp)
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  const char* GetText() override;
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  const char* GetInfoText() override;
  // The information text.
  const char* GetInfo() override { return info; }
  // Loads the file's content under `parent` (as data outside the
  // application's own content).
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
  // The attributes of a listing entry, with the kind of the volume it is.
  virtual void SetDescription(const FileDescription& entry);
  // Replaces the info text (a copy; null clears it).
  void SetInfo(const char* value);
  bool IsFolder() const;
  // The path of the parent "ThumbFrame" or file icon when it is a virtual
  // folder ("|..."); empty otherwise.
  std::string GetVirtualPath();

  // ---- Listing (file_icon_listing.cpp)
  bool IsLeaf() override;
  // Lists the folder into `target` (a frame whose "_view.yspc" rule picks
  // the receiver; null: the icon itself). The listed children go when the
  // folder closes.
  bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) override;
  // The listing sorted by name ("Sort" ascending, "Descend" descending).
  bool ExpandSorted(unsigned long viewStyle, NamedDrawingObject* target) override;
  // A new "FileIcon" under `parent` taking over colour and style bits 11,
  // 13 and 15.
  virtual FileIcon* MakeChildIcon(const char* name, NamedObject* parent);
  // Loads and applies the folder's "_dir.yspc"; false when there is none.
  bool LoadDirSpec();
  // Makes the icons the DirSpec's file list names under
  // `target`; false when none was made.
  bool ExpandByFileList(NamedObject* target);

  // ---- Images (file_icon_images.cpp)
  WH ImageSize(unsigned long flags) override;
  void DrawImage(float x, float y, unsigned long state) override;
  // The application's named image for the icon's kind; null when none.
  virtual NamedObject* GetSystemIcon(unsigned long state);

  // ---- Renaming, dragging, drops (file_icon_drop.cpp)
  void Editable(NamedDrawingObject* host) override;
  bool RenameItem(const char* text) override;
  unsigned long DragStyle() override;
  bool AcceptAtNormal(NamedObject* object) override;
  int TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                      unsigned char query) override;
  // Drops one item on this folder: the codes of ConfirmFileReplace, -1
  // refused; `previous` is the answer given for the item before.
  virtual int DropIcon(NamedDrawingObject* dropped, bool testOnly, int previous, bool single, DropReport& report);

  char* path = nullptr;         // owned: the "path" field
  char* displayName = nullptr;  // owned
  char* info = nullptr;         // owned
  uint32_t attributes = 0;
  bool hasSubFolders = false;
  // The folder is the top of a mounted volume (a drive).
  bool volume = false;
  DirSpec* dirSpec = nullptr;  // owned, detached

 protected:
  // The folder's own image files for a listed item ("_<name>.yspc",
  // "_<name>_open.yspc").
  void LoadItemIconFiles(FileIcon* item);
  // The path's file name with its extension, none for a root.
  void SetDisplayNameFromPath();
  // The path an icon initialised without one takes; null for none. Drive
  // letters name nothing here: it is the top of the file system.
  virtual const char* DefaultPath() { return "/"; }

 private:
  void ReadPathFacts();
  void ApplyDirSpecImages();
  bool ListSubFolders(unsigned long viewStyle, NamedObject* receiver, int sort, bool sorted);
  bool ListFiles(unsigned long viewStyle, NamedObject* receiver, const char* filter, int sort, bool sorted);
  bool DrawDesktopFileIcon(float x, float y, bool large);
};

class FileLinkIcon : public FileIcon {
 public:
  // Of the script class "FileLinkIcon".
  FileLinkIcon(const char* name, NamedObject* parent);
  FileLinkIcon(unsigned long classId, const char* name, NamedObject* parent);

  bool KeepsChildren() override { return !memo; }
  // A history or favourites entry lists its memo and stands for no folder:
  // it takes no path of its own, so that choosing it or dropping on it
  // reaches none.
  const char* DefaultPath() override { return linkKind <= 1 ? nullptr : FileIcon::DefaultPath(); }
  bool IsLeaf() override;
  bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) override;
  NamedObject* GetSystemIcon(unsigned long state) override;

  VHistoryMemo* memo = nullptr;  // not owned
  uint16_t linkKind = 0;         // 0 history, 1 favourites, other plain links
};

// The file icon a node is, or null.
FileIcon* FileIconOf(TreeNode* node);

// The icon of `path` under `root`, expanding on the way: the deepest file
// icon whose path holds it ("Desktop" and the desktop path give the root).
Icon* FindIconForPath(FileIcon* root, const char* path);
// The file icon of the top of the folder tree under `parent`, initialised.
FileIcon* MakeRootFileIcon(NamedObject* parent);
// The same with the style "Sort", then FindIconForPath.
FileIcon* MakeRootIconAndFind(const char* path, NamedObject* parent, Icon*& found);

// Registers "FileIcon" and "FileLinkIcon"; once, after "Icon".
void InitializeFileIconClasses();
