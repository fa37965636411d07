// DirSpec (script class "DirSpec"): how a folder asks to be shown, read
// from the file "_dir.yspc" in the folder itself: its information text,
// its images for the large and small presentations and their size, a file
// filter, which entries to list in which order ("file_list", a name that
// begins with '/' being a sub-folder) and information texts per entry
// ("map"). Only the listed folder's own file counts: no parent folder and
// no default file is looked at.
#pragma once

#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"

class MapDictionary;
class NamedDrawingObject;

// Bits of "style" (the set "DirStyle").
enum : unsigned long {
  kDirHideSubDir = 1ul << 0,  // sub-folders are not listed
  kDirHideFile = 1ul << 1,    // files are not listed
  kDirNoExpand = 1ul << 2,    // the folder is a leaf
};

class DirSpec : public NamedObject {
 public:
  // Of the script class "DirSpec".
  DirSpec(unsigned long classId, const char* name, NamedObject* parent);

  // An empty file list is made from the names of the map's entries.
  void Initialize() override;
  void Clearance() override;
  // The images and the map are let go before the children, which may hold
  // them.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // Shows the holder's client children of the class `iconClass` (the file
  // icons, made hidden by the listing) that the file list names, in list
  // order, names compared ignoring case and a leading '/': each named icon
  // is shown, takes its map text as its "info" and moves to directly after
  // the one placed before it (the holder's first icon counting as placed
  // first). The icons still hidden afterwards are deleted; the DirSpec is
  // not changed.
  static void ArrangeIcons(DirSpec* dirSpec, NamedDrawingObject* holder, unsigned long iconClass);

  char* info = nullptr;       // owned
  float icon_width = 0;       // GeoScalar: the large image's width
  float icon_height = 0;      // GeoScalar: its height
  char* filter = nullptr;     // owned: file filter of the listing
  char* file_list = nullptr;  // owned: the entries to show, in order
  unsigned long style = 0;    // DirStyle bits
  NamedObject* icon = nullptr;         // referenced: the large image
  NamedObject* icon_open = nullptr;    // referenced: the large image while expanded
  NamedObject* bullet = nullptr;       // referenced: the small image
  NamedObject* bullet_open = nullptr;  // referenced: the small image while expanded
  MapDictionary* map = nullptr;        // referenced: entry names to information texts
};

// The entries of the file list as written ("/" of a sub-folder kept):
// split at ',', ';' and line breaks, leading blanks skipped.
std::vector<std::string> DirSpecEntries(const DirSpec* dirSpec);
// Whether an entry of the file list names a sub-folder; false without a
// DirSpec or a list.
bool HasFolderEntries(const DirSpec* dirSpec);
// The information text the map gives an entry (as written in the file
// list); null when the map has none or its value is no text.
const char* DirSpecEntryInfo(const DirSpec* dirSpec, const char* entry);

// "icon_width" or "icon_height" as a length: 110000 up to 200000 are
// (value - 120000) pixels of the application's one-pixel length, other
// values of 100000 and more are 0, smaller ones are lengths already.
float DirSpecImageLength(float value);

// The folder's "_dir.yspc" loaded under `owner` as a DirSpec; null when
// the folder has none or it does not load. A folder outside the
// application's own content gives its file as data only: nothing of it
// runs.
DirSpec* LoadFolderDirSpec(const char* folder, NamedObject* owner);

// An object file of a folder's presentation ("_dir.yspc", "_view.yspc")
// loaded under `owner` as `type`: through the owner's content loading
// inside the application's own content, as data anywhere else.
NamedObject* LoadFolderPresentationFile(const char* folder, const char* fileName, ObjType* type,
                                        NamedObject* owner);

// Registers "DirStyle" and "DirSpec"; once.
void InitializeDirSpecClass();
