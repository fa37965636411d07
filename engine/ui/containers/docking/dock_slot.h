// DockSlot (script class "DockSlot"): one row of toolbars in a top or bottom
// dock, or one column in a left or right dock. A band along the edge that
// faces the client area resizes the slot; one toolbar may fill the slot.
#pragma once

#include <cstdint>

#include "engine/platform/named_drawing_object.h"

class DockFrame;
class VWorkspace;

// Bits of a slot's flags.
enum DockSlotFlag : uint32_t {
  kSlotRow = 0x1,
  kSlotColumn = 0x2,
  kSlotSeparator = 0x4,
  kSlotSeparatorTop = 0x8,
  kSlotSeparatorLeft = 0x10,
};

// The draw-style mark of a hidden child that the flexible layout skipped.
constexpr unsigned long kDrawStyleSlotSkipped = 0x1;

class DockSlot : public NamedDrawingObject {
 public:
  DockSlot(unsigned long classId, const char* name, NamedObject* parent);

  // Stops being the slot whose dock frame waits to stack its slots.
  void Clearance() override;
  WH MySize() override { return WH{width, height}; }
  // A width or height of a script out of range is refused and logged.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  // An expanded toolbar that is freed is forgotten.
  void* RefObjectDeleted(NamedObject* gone) override;
  bool IsTopChild(NamedDrawingObject*) override { return true; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;
  float TopMargin() override;
  float LeftMargin() override;
  float RightMargin() override;
  float BottomMargin() override;
  XY ClientStartXY() override { return XY{LeftMargin(), TopMargin()}; }
  WH ClientSize() override;
  void WhenChildReparented(NamedDrawingObject*, NamedDrawingObject*) override {}
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  NamedObject* GetCursor() override;
  bool XorDrawWhenDrag() override { return true; }
  void DrawWhenStartDrag(XY& pos, unsigned long style) override;
  void DrawWhenDrag(XY& pos, unsigned long style) override;
  void DrawWhenEndDrag(XY& pos, unsigned long style) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The slot relayout test, then a redraw.
  bool Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old) override;
  // Only marks the slot laid out: its dock frame lays it out.
  bool ConfigureChildren(void* arg) override;
  // The range the resize edge may be dragged in, from the workspace; left
  // as it is without one.
  virtual void GetDragBounds(XYWH& bounds);
  // Fits the filling toolbars to a new `width` or `height`.
  void ResizeSlotFrames();

  bool IsRow() const { return !(slot_flags & kSlotColumn); }
  DockFrame* OwnerDock();
  // Shares the length among the flexible toolbars (a row when `row`).
  void LayFlexible(float length, bool row);
  // Packs the toolbars from the far end; `moved` changed its size, `added`
  // came new (each may be null).
  void LayPacked(NamedDrawingObject* moved, NamedDrawingObject* added);
  // Lays the slot out again; true when its size across changed and its dock
  // frame must stack the slots again.
  bool RelayoutTest(NamedDrawingObject* moved, NamedDrawingObject* added);
  void ExpandChild(NamedDrawingObject* child);
  void RestoreExpanded();

  uint32_t slot_flags = 0;
  XYWH drag_bounds{100000.0f, 0, 0, 0};
  float width = -1.0f;
  float height = -1.0f;
  NamedDrawingObject* separator_image = nullptr;  // referenced
  float separator_width = 0;
  VWorkspace* workspace = nullptr;                // referenced
  NamedDrawingObject* expanded_frame = nullptr;   // referenced
  XY saved_position{0, 0};
  WH saved_size{0, 0};

 private:
  // (x1, y1) to the end of the inverted line across (a row) or down.
  void XorLine(const XY& from);
  // A stored length: unit counts and the display's width and height
  // decoded, other values as they are.
  static float SlotLength(float value);
};

DockSlot* SlotOf(TreeNode* node);
