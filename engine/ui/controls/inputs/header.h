// Header (script class "Header"): a row or column of heads separated by
// divider gaps. The user drags a gap to resize the head before it; the
// heads after it follow. The column header of the list and file views.
#pragma once

#include "engine/ui/containers/frame/frame.h"

// Bits of `style` (the set HeaderStyle).
enum HeaderStyleBit : unsigned long { kHeadMovable = 0x1, kFirstHeadFixed = 0x2 };

// Bits of `dragState`: a divider is being dragged, the pointer is over a
// divider gap, the header holds its view holder's pointer focus.
enum HeaderDragBit : unsigned long { kHeaderDragging = 0x1, kHeaderOverGap = 0x2, kHeaderHasFocus = 0x4 };

// The flags of HeaderHitTest: on a head, on the gap that follows it.
enum HeaderHitBit : unsigned long { kHeaderHitHead = 0x1, kHeaderHitGap = 0x2 };

// Action codes of headers, rulers and sliding lists.
enum : unsigned short {
  kActionStartReset = 1,
  kActionChildMoved = 2,
  kActionLaidOut = 3,
  kActionChildAdded = 4,
  kActionChildReparented = 6,
  kActionChildResized = 8,
};

class Header : public Frame {
 public:
  Header(unsigned long classId, const char* name, NamedObject* parent);

  // Movable heads are dragged within the desktop and dropped on the header.
  void Initialize() override;
  // A head of this header being dragged may land here again; with
  // "FirstHeadFixed" not the first one.
  bool AcceptAtNormal(NamedObject* object) override;
  // A head dropped on the header (23) takes its place among the heads.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool ConfigureChildren(void* arg) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void ChildReleaseFocus() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  void WhenChildMoved(NamedDrawingObject* child) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  NamedObject* GetCursor() override;
  bool Reconfigure(NamedDrawingObject* child, NamedDrawingObject* changed, XYWH* old) override;
  float ContentLength() override;

  // The head at `point` (relative to the header, moved here by the child
  // start) with kHeaderHitHead or kHeaderHitGap in `flags`; null when none.
  NamedDrawingObject* HeaderHitTest(XY& point, unsigned long& flags);
  // Drags the divider after `currentHead` to the event's pointer.
  void MoveDivider(WinEventStruct* event);
  // Places `first` and the heads after it one after the other from `pos`.
  void AdjustChildren(NamedDrawingObject* first, float pos);
  // Lays all heads out afresh; false without heads.
  bool RepositionChildren(NamedDrawingObject* unused);

  NamedObject* divider = nullptr;  // referenced
  NamedDrawingObject* currentHead = nullptr;
  unsigned long dragState = 0;
  unsigned long style = 0;

 private:
  bool Horizontal() const { return layout & kLayHorizontal; }
  float Spacing() { return Horizontal() ? GetHSpacing() : GetVSpacing(); }
  NamedDrawingObject* DividerObject();
  // The heads in order: the drawable children but the divider picture.
  bool IsHead(NamedDrawingObject* d);
  NamedDrawingObject* NextHead(NamedDrawingObject* head);
  NamedDrawingObject* FirstHead();
  // Places heads from `first` on; answers the running position after the
  // last one.
  float PlaceFrom(NamedDrawingObject* first, float pos, bool resetGeometry);
  // Keeps the scroll start within the heads' extent ending at `end`.
  void SettleStart(float end);
  void AskFocus();
  void DropFocus();
  void Report(unsigned short code, void* data);
};

// Registers "SlidingList", the set "HeaderStyle", "Header" and "Ruler";
// once, and only after "Frame".
void InitializeHeaderClasses();
