// DirectoryView (script class "DirectoryView"): a folder chooser with a
// path line, a tree of the folders along the path and the sub-folders of
// the last, and a list of the mount points, which stand for drives here.
#pragma once

#include <string>

#include "engine/ui/containers/frame/frame.h"

class DropList;
class FolderTreeItem;
class Label;
class TextLine;

class DirectoryView : public Frame {
 public:
  DirectoryView(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  void MarkDestroy() override;
  // The window's state keeps "dir" in the portable form ('/' separators, no
  // virtual prefix); restored with `redraw`, it is shown as a script change
  // of "dir" is.
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  // Stores the folder, builds the tree again and lays it out; `shown` also
  // puts it into the path line and its mount point into the drive list.
  void SetDir(const char* folder, bool shown);
  // The root the tree starts from: "/" for a path from the root, the two
  // slashes and the server of a network path; empty for any other path.
  static std::string TreeRoot(const std::string& path);
  // The mount point that holds a path from the root ("/" when none other
  // does); empty for any other path.
  static std::string MountOf(const std::string& path);

  char* dir = nullptr;  // owned: the "dir" field
  Label* dirLabel = nullptr;
  TextLine* pathLine = nullptr;
  Frame* tree = nullptr;
  Label* driveLabel = nullptr;
  DropList* drives = nullptr;

 private:
  void BuildControls();
  void BuildTree();
  void ShowDrive(const std::string& mount);
  void CommitPathLine();
};

DirectoryView* DirectoryViewOf(TreeNode* node);

// Places a control of a frame at (x, y) from the frame's child origin, sized
// w × h when both are positive (else it keeps its size).
void PlaceFrameControl(NamedDrawingObject* frame, NamedDrawingObject* child, float x, float y, float w, float h);
