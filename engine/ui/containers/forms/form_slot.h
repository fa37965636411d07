// The parts of a form's table: FSlot (script class "FSlot"), a row or a
// column of cells, and FCell (script class "FCell"), a cell that holds at
// most one item, its first child.
#pragma once

#include "engine/platform/named_drawing_object.h"

class FCell;

class FSlot : public NamedDrawingObject {
 public:
  FSlot(unsigned long classId, const char* name, NamedObject* parent);
  // The class of the script class "FSlot".
  FSlot(const char* name, NamedObject* parent);

  WH MySize() override { return WH{width, height}; }
  // The parent's layout when the parent is drawn, else 0.
  unsigned long GetLayout() override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  // In a form an item moved inside the slot snaps to the cell under it.
  bool ChildRequestMove(NamedDrawingObject* child, float x, float y) override;
  bool PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* requester) override;
  // A press reports the cell under the pointer to the form.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // Follows the header item the slot stands for.
  void SetHead(NamedObject* item);

  // The cell whose `index` is the argument, or null.
  FCell* GetCell(int at);
  // Whether this slot is found up the `parent_row` chain of `other`.
  bool IsParentRow(FSlot* other);
  // Whether a slot up the `parent_row` chain is being deleted.
  bool IsAChildOfDeleteRow();

  float width = -1.0f;
  float height = -1.0f;
  NamedObject* head = nullptr;  // referenced
  int index = 0;
  FSlot* parent_row = nullptr;

 private:
  // The row (column) under the pointer in the header across the slots;
  // -2 when none.
  int CrossIndexAt(WinEventStruct* event, NamedDrawingObject*& item);
};

class FCell : public NamedDrawingObject {
 public:
  FCell(unsigned long classId, const char* name, NamedObject* parent);
  // The class of the script class "FCell".
  FCell(const char* name, NamedObject* parent);

  WH MySize() override { return WH{width, height}; }
  // A press reports the cell to the form.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // Follows the header item of the cell's column (row).
  void SetHead(NamedObject* item);

  float width = -1.0f;
  float height = -1.0f;
  NamedObject* head = nullptr;  // referenced
  int index = 0;
};

// The slot or cell a node is, or null.
FSlot* FormSlotOf(TreeNode* node);
FCell* FormCellOf(TreeNode* node);
