// FolderTreeItem: the folder entry of the directory view's tree and of the
// file dialogue's look-in list, a string icon that keeps a folder's path
// and lists its sub-folders when opened. LoadDirIcons fills a frame with
// file icons for a folder's sub-folders.
#pragma once

#include <cstdint>
#include <string>

#include "engine/files/string_icon.h"

class FileIcon;

class FolderTreeItem : public StringIcon {
 public:
  FolderTreeItem(const char* text, const char* path, NamedObject* parent);

  // A leaf once a listing found no sub-folder.
  bool IsLeaf() override { return !hasSubFolders; }
  // Lists the sub-folders the first time; false when there are none.
  bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) override;
  // An entry stays open.
  bool Collapse() override { return false; }

  std::string path;
  uint32_t mediaType = 0;
  bool hasSubFolders = true;
};

FolderTreeItem* FolderTreeItemOf(TreeNode* node);

// One entry per sub-folder of `folder` under `parent`, names in ascending
// order; the folder is marked as having none when there is none.
void AddSubFolderEntries(FolderTreeItem* parent, const std::string& folder);

// Empties `frame` and gives it a file icon for every sub-folder of `folder`
// that the include list names (when given) and the exclude list does not
// (comma lists, compared exactly), then applies the folder's "_dir.yspc".
// The first file icon, or null.
FileIcon* LoadDirIcons(const char* folder, NamedDrawingObject* frame, const char* include, const char* exclude);
