// DropItem (script class "DropItem"): a drawable that owns a pop-up window,
// its drop sheet, and opens it beside itself on a press, a key, an
// accelerator or a script call. Menus, generated menu items and drop lists
// are drop items. GetPopupPosition places any pop-up beside an anchor
// rectangle and keeps it on the screen.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/sizable.h"

class DrawingComposite;
class DropSheet;
class ObjType;

// Bits of `style` (the set DropItemStyle).
enum DropItemStyleBit : unsigned long {
  kDropDisabled = 1ul << 0,
  kDropChecked = 1ul << 1,
  kDropSidePop = 1ul << 2,
  kDropPullDown = 1ul << 3,
  kDropInPop = 1ul << 4,
  kDropHideIndicator = 1ul << 5,
  kDropShowFocusChild = 1ul << 6,
  kDropWithDialog = 1ul << 7,
  kDropToplevel = 1ul << 8,
  kDropHideText = 1ul << 9,
  kDropDisableHighlight = 1ul << 11,
  kDropShortcutAtEnd = 1ul << 16,
  kDropForceAnimation = 1ul << 20,
};

// Sheet states of a drop item.
enum DropSheetState : uint16_t {
  kSheetIdle = 0,
  kSheetHighlighted = 1,  // holds the focus in its container, sheet closed
  kSheetOpen = 2,
  kSheetPressedAgain = 3,  // menu items: pressed again while open
};

// Action codes between items, sheets and their parents.
enum DropAction : unsigned short {
  kDropSelection = 10,
  kDropSelectionMade = 11,
  kDropDoubleChosen = 16,
  kDropEscape = 17,
  kDropChosen = 27,
  kDropPressed = 19,
  kDropActivated = 31,
};

// An unset `pop_x`/`pop_y`.
constexpr float kPopUnset = 100000.0f;
// The object tag of drop items.
constexpr unsigned long kTagDropItem = 0x8001001;

class DropItem : public Sizable {
 public:
  DropItem(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Operations of drop items
  // Closes the sheet for good and tells the parent `code`.
  virtual void Collapse(unsigned short code);
  // The item was chosen.
  virtual void Activate();
  // The entry that gets the focus when the sheet opens with focus.
  virtual NamedDrawingObject* GetInitialFocusItem();
  virtual void OpenSheet(unsigned char setFocus);
  virtual void CloseSheet(unsigned char force);
  // The sheet's top-left screen position for its size; the point of the
  // sheet touching the item goes to `anchor` as fractions of its size.
  virtual XY PopPosition(WH sheetSize, XY& anchor);
  NamedDrawingObject* GetFocusItem() { return nullptr; }
  // Items whose `style` means something else answer from their state.
  virtual bool IsDisabled() const { return style & kDropDisabled; }

  // ---- Object side
  unsigned long ObjTag() override { return kTagDropItem; }
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- Drawable side
  void Disable(unsigned char redraw) override;
  void Enable(unsigned char redraw) override;
  const char* GetInfoText() override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void GetFocus() override;
  void LoseFocus() override;
  bool DisplaySelf() override { return true; }

  // The top-level window holding the item, when it is a composite.
  DrawingComposite* Holder();
  // The sheet's open/closed bookkeeping without handlers: state, redraw.
  void SetSheetState(uint16_t state);

  unsigned long style = 0;
  DropSheet* drop_sheet = nullptr;  // referenced
  float pop_x = kPopUnset;
  float pop_y = kPopUnset;
  ObjType* item_type = nullptr;
  char* info = nullptr;  // owned
  uint16_t sheetState = kSheetIdle;

 protected:
  // Runs a handler without arguments; true when there is none or it
  // answered a non-zero value.
  bool HandlerAgrees(const char* handler);
  // Sends `code` to the connections, else to the parent.
  void NotifyUp(unsigned short code, void* data);
  // Ends the holder's menu mode unless the holder is a menu, after
  // releasing its child focus.
  void LeaveMenuMode();
};

// The drop item a node is, or null.
DropItem* DropItemOf(NamedObject* object);

// What placing a pop-up looks at: the anchor rectangle, the offsets and
// style of its item, the pop-up's size, the screen, the pointer's screen x
// and one pixel's length.
struct PopupRequest {
  XY at;
  WH size;
  float popX;
  float popY;
  unsigned long style;
  WH sheet;
  WH screen;
  float cursorX;
  float pixel;
};
XY PlacePopup(const PopupRequest& request, XY& anchor);

// Places a pop-up of `sheet` size beside the anchor rectangle (at, size)
// with the item's offsets and style; `anchor` receives the touching point
// as fractions of the pop-up's size.
XY GetPopupPosition(XY at, WH size, float popX, float popY, unsigned long style, WH sheet, XY& anchor);

// Moves the focus of the container's holder to its next drawable, visible
// drop item (wrapping), highlights it and, with `open`, opens it; false
// when there is none.
bool FocusNextDropItem(NamedDrawingObject* container, unsigned char open);
