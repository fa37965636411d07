// DockFrame (script class "DockFrame"): one edge dock of the workspace. It
// stacks its slots (rows from the top, columns from the left) and takes
// dropped toolbars into the row or column under the drop point.
#pragma once

#include <cstdint>

#include "engine/ui/containers/frame/frame.h"

class DockSlot;
class VWorkspace;

class DockFrame : public Frame {
 public:
  DockFrame(unsigned long classId, const char* name, NamedObject* parent);

  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  // Stores the size only; the workspace places its docks.
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  void WhenChildReparented(NamedDrawingObject*, NamedDrawingObject*) override {}
  void WhenChildMoved(NamedDrawingObject* child) override;
  bool ChildRequestMove(NamedDrawingObject*, float, float) override { return false; }
  bool PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* from) override;
  bool AcceptAtNormal(NamedObject* object) override;
  bool ConfigureChildren(void* arg) override;
  // Stacks the slots, frees the empty ones and reports the new extent.
  virtual void RelayoutSlots(bool redraw);

  // Rows (top and bottom docks) or columns.
  bool IsRowDock();

  VWorkspace* workspace = nullptr;  // referenced
  uint16_t side = 0;

 private:
  // A new empty slot in the dock, placed after `after` (null: first).
  DockSlot* NewSlot(DockSlot* after, bool last);
  bool PlaceInSlots(NamedDrawingObject* child, XY at, DockSlot* from);
  void IntoNewSlot(NamedDrawingObject* child, XY at, DockSlot* after, bool first, bool last, DockSlot* from);
  void IntoEmptySlot(NamedDrawingObject* child, XY at, DockSlot* slot);
  void IntoFilledSlot(NamedDrawingObject* child, XY at, DockSlot* slot, DockSlot* from);
  // The old slot of a dropped child tells its own dock frame.
  void TellOldSlot(DockSlot* from, bool changed, unsigned short code);
};

DockFrame* DockFrameOf(TreeNode* node);
