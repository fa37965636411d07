// FloatingDock (script class "FloatingDock"): the small window of its own in
// which a toolbar floats. It is a utility window that stays above the
// window it belongs to.
#pragma once

#include "engine/platform/drawing_composite.h"

class DockableFrame;
class VWorkspace;

class FloatingDock : public DrawingComposite {
 public:
  FloatingDock(unsigned long classId, const char* name, NamedObject* parent);

  // Leaves its workspace's list and the application window's list of
  // floating windows, however it goes.
  void Clearance() override;
  // The toolbar shown is the one given, else the first among the children;
  // it floats in this window's workspace.
  void Initialize() override;
  // The window takes the shown toolbar's name; `title` is not used.
  void OpenWindow(const char* title, unsigned char keepOnScreen) override;
  // No limit on x; the top edge stays at -4u or below; at least 24u by 20u.
  void MinimumXYWH(XYWH& rect) override;
  // The interface style's floating border, else its active border, tiled.
  NamedDrawingObject* GetWindowBkgImage(unsigned long* style) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // Keys typed with Ctrl held go to the focused object's accelerator keys,
  // then to the accelerators of the application's main window when it
  // holds this window, then to this window's own; other events as in any
  // window.
  int WhenEvent(WinObject* win, int code, WinEventStruct* event) override;

  VWorkspace* workspace = nullptr;  // referenced
  DockableFrame* frame = nullptr;   // referenced
};

FloatingDock* FloatingDockOf(TreeNode* node);

// Where the window of `holder` goes for a wanted top left: each side of
// the holder's minimum rectangle that is set and larger wins.
XY RaisedToMinimum(NamedDrawingObject* holder, XY wanted);
