// The state of the drag under way. A drag may leave the window in which it
// started, so its record lives in the platform context rather than in a
// window; the dragged object and the composite of the press are the
// context's `draggedObject` and `dragSource`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/list.h"
#include "engine/core/geo_types.h"
#include "engine/os/types.h"

class NamedDrawingObject;
class NamedObject;
class WinObject;

// Bits of DragStyle.
enum DragStyleBit : unsigned long {
  kDragInParent = 1ul << 0,
  kDragInDesktop = 1ul << 1,
  kDragInWindow = 1ul << 2,
  kDragFloatingMove = 1ul << 3,
  kDragAcceptDroppedIcon = 1ul << 4,
  kDragBlockDropped = 1ul << 5,
  kDragAcceptDropped = 1ul << 6,
  kDragDraggable = 1ul << 7,
  kDragOutlineDrag = 1ul << 8,
  kDragAcceptDroppedFile = 1ul << 9,
};
// A drag can start only with one of these.
constexpr unsigned long kDragStartBits = kDragInParent | kDragInDesktop | kDragInWindow | kDragFloatingMove;

// DragReason, and the two reasons that only native code uses.
enum DragReasonCode : unsigned short {
  kDragMove = 0,
  kDragCopy = 1,
  kDragCreate = 2,
  kDragRemove = 3,
  kDragConnect = 14,
  kDragPick = 15,
  kDragDrop = 21,
  kDragNotify = 22,        // tells the target and the old parent
  kDragMoveOrRemove = 23,  // moves onto a target, removes without one
};

// Notification codes of a drag.
enum : unsigned short {
  kActionDropped = 23,
  kActionChildTaken = 29,
  kActionDragOver = 36,
  kActionDragLeave = 37,
};

// An unset feedback position.
constexpr float kDragNoPosition = 100000.0f;
// The size of the package icon of a drag of several objects, in units.
constexpr float kDragPackageSize = 32.0f;

// What the docking drags keep between their steps: whether a drag style was
// asked, the last dock position code
// drawn (0 none), where the dragged object started, the pointer's offset
// from the outline (now and at the start), the outline's start size, its
// last place and size, and the workspace of the drag.
struct DockDragState {
  bool styleAsked = false;
  uint16_t dropCode = 0;
  XY origin{0, 0};
  XY grabOffset{0, 0};
  XY startGrab{0, 0};
  WH startSize{0, 0};
  XY outlineOrigin{0, 0};
  WH outlineSize{0, 0};
  NamedObject* workspace = nullptr;
};

struct DragRecord {
  bool armed = false;       // a drag may start from the current press
  bool windowMode = false;  // drop targets are tracked while dragging
  bool moved = false;
  bool multi = false;
  bool overTarget = false;
  bool noTracking = false;
  bool freshPress = false;  // set by a press, cleared by the first drag step
  uint16_t reason = 0;
  uint16_t styleBits = 0;
  uint16_t outlineState = 0;
  // The application lets items dropped on no window stay on the desktop.
  bool desktopDrops = false;
  uint32_t pickFlags = 0;
  uint32_t savedPickFlags = 0;
  int button = 0;
  WinObject* window = nullptr;
  XY origin{0, 0};
  XY objectPos{0, 0};
  XY hotOffset{0, 0};
  XY outlinePos{kDragNoPosition, kDragNoPosition};
  XY pos{0, 0};
  WH size{0, 0};
  NamedDrawingObject* pressed = nullptr;
  NamedDrawingObject* dropTarget = nullptr;  // fixed target; null: the object under the pointer
  NamedDrawingObject* selectionHolder = nullptr;
  NamedDrawingObject* overObject = nullptr;  // the object that would take the drop
  List<NamedDrawingObject*> selection;
  uint32_t lastTime = 0;
  DockDragState dock;
  // The objects that take files dropped from other programs.
  std::vector<NamedDrawingObject*> fileDropTargets;
};

// What auto-scroll while dragging needs of a scrolling frame, in device
// pixels.
struct DragScrollView {
  os::IRect client;  // the frame's client rectangle
  bool verticalBar = false;
  bool horizontalBar = false;
  bool moreBelow = false;  // content remains below the client area
  bool scrolledDown = false;
  bool moreRight = false;
  bool scrolledRight = false;
};

// The scroll a feedback rectangle asks of a frame: direction 0 none, 1 down,
// 2 up, 3 right, 4 left; speed the overlap in pixels, at most 100.
struct DragScroll {
  int direction = 0;
  int speed = 0;
};
constexpr int kDragScrollMaxSpeed = 100;
// Bits of a frame's scroll state word.
enum : uint32_t { kScrollStateScrolling = 0x1, kScrollStateFirstStep = 0x2000 };

DragScroll DecideDragScroll(const DragScrollView& view, const os::IRect& feedback);
// Decides the scroll of `frame` for the feedback rectangle and keeps it in
// the frame's scroll state word: a new scroll sets the scrolling bit (and,
// for its first step, kScrollStateFirstStep) and lets the frame continue by
// itself; when no scroll is needed a running one stops.
void UpdateDragScroll(NamedDrawingObject* frame, const os::IRect& feedback);
// Whether an object shown in the window takes dropped files.
bool HasFileDropTargetIn(WinObject* window);
// The window that takes the files dropped on a target: its view port, or
// for a child of a top-level composite, the composite's window.
WinObject* DropWindowOf(NamedDrawingObject* target);
// Forgets an object that goes away in the drag record.
void ForgetInDragRecord(DragRecord& drag, NamedDrawingObject* object);
