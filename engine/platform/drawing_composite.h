// DrawingComposite: the engine's top-level window (script class
// "Composite"). The application object, dialogues, pop-up sheets and menus
// are composites: drawables whose children are laid out inside one window
// object of their own, either a window of the window system or (style
// "WYMWindow") a window drawn inside the application's main window. The
// composite turns its script attributes into a window rectangle, opens and
// closes the window, routes the window's events to its children, runs the
// modal loop of a dialogue it owns and keeps its own deferred deletions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/deletion_queue.h"

class ObjBlock;
class ObjType;
class WinObject;
class WinEventStruct;

// Members of the style set WinStyle that the composite acts on (bit numbers
// as scripts see them; the window object knows the rest).
enum CompositeStyleBit : unsigned long {
  kCompositeStyleChild = 1ul << 0,
  kCompositeStylePopup = 1ul << 2,
  kCompositeStyleFloating = 1ul << 3,
  kCompositeStyleFullScreen = 1ul << 5,
  kCompositeStyleTransparent = 1ul << 11,
  kCompositeStyleCenter = 1ul << 16,
  kCompositeStyleMaxWidth = 1ul << 17,
  kCompositeStyleMaxHeight = 1ul << 18,
  kCompositeStyleWinWrapper = 1ul << 20,
  kCompositeStyleWYMWindow = 1ul << 22,
  kCompositeStyleEnableEsc = 1ul << 25,
  kCompositeStyleKeepParentFocus = 1ul << 26,  // does not take the parent's focus and grab
  kCompositeStyleInstanceMenu = 1ul << 30,     // showing as an instance menu
};

// Bits of `status`.
enum CompositeStatusBit : uint32_t {
  kCompositeFocusTaken = 0x1,
  kCompositeGrabKept = 0x2,
  kCompositeIdle = 0x4,
  kCompositeIdleSeen = 0x8,
  kCompositeMenuMode = 0x10,  // a menu is being operated: hovering opens sheets
  kCompositeMaximized = 0x20,
  kCompositeMinimized = 0x40,
  kCompositeKeepParentFocus = 0x100,
  kCompositeSelfPressed = 0x200,
  kCompositeRecording = 0x1000,
  kCompositeReplaying = 0x2000,
  kCompositeJustOpened = 0x200000,
  kCompositeChildOperated = 0x400000,
  kCompositeDestroyed = 0x800000,
};

// Bits of a dialogue's style set that the modal loop reads.
enum ModalLoopStyleBit : unsigned long {
  kDialogForbidden = 0x1,                // no timers while the loop runs
  kDialogKeepDeletionQueue = 1ul << 20,  // the application's queue is not flushed
};

// Bit of the context's menu state: a pop-up menu is being closed.
constexpr uint32_t kMenuStateClosing = 0x2;

// A device change (kEventDeviceChange): the first parameter says what
// happened, the second points to the device's notice.
constexpr uintptr_t kDeviceArrival = 0x8000;
constexpr uintptr_t kDeviceRemoveComplete = 0x8004;
constexpr uint32_t kDeviceTypeVolume = 2;
constexpr uint16_t kVolumeMediaChanged = 0x1;
struct DeviceChangeNotice {
  uint32_t deviceType = 0;
  uint32_t unitMask = 0;  // for a volume: bit n = drive A: + n
  uint16_t volumeFlags = 0;
};

// The value of an unset window position.
constexpr float kCompositeUnset = 100000.0f;

class DrawingComposite : public NamedDrawingObject {
 public:
  // Without a class id: the script class "Composite".
  explicit DrawingComposite(const char* name);
  DrawingComposite(const char* name, NamedObject* parent);
  DrawingComposite(unsigned long classId, const char* name);
  DrawingComposite(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return 0x5001; }
  WinObject* Window() override { return window; }
  unsigned long WindowStatus() override { return status; }
  WinObject* GetViewPort() override { return window; }

  // ---- Life cycle
  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // A changed "win_x"/"win_y" moves the open window, a changed
  // "win_width"/"win_height" resizes it.
  void WhenAttributeChanged(void* member) override;
  // A window of its own on the screen is not a place in a parent's
  // picture: asked to redraw, the composite has that whole window painted.
  void UpdateSelf(unsigned char draw) override;
  // The window object reports its destruction.
  virtual void WhenDestroy(WinObject* win);

  // ---- The window
  // Creates and shows the window; title null: the composite's name. With
  // keepOnScreen the window is moved wholly onto the screen.
  virtual void OpenWindow(const char* title, unsigned char keepOnScreen);
  // Closes the window; the composite stays.
  virtual void CloseWindow();
  // An open window comes to the front with the keyboard focus.
  void SetToForeground(unsigned char update) override;
  void OpenFloatingWindow();
  void MinimizeWindow();
  void MaximizeWindow();
  void ResotreWindow();
  // True unless the window is drawn inside the main window ("WYMWindow").
  bool HasOSWindow() override { return !(win_style & kCompositeStyleWYMWindow); }
  // The window wrapper ("WinWrapper") records the drawable it shows; a
  // plain composite shows none.
  virtual void SetWrappedObject(NamedObject*) {}
  bool IsEditing() override { return false; }
  // The picture that a top-level frame of the window paints as its
  // background, or null; a window that answers one may set the frame's
  // background style in `style`.
  virtual NamedDrawingObject* GetWindowBkgImage(unsigned long* /*style*/) { return nullptr; }
  // The drag style the window gives its children ("SetDragStyle").
  unsigned long DragStyle() override { return dragStyle; }

  // ---- Sizes
  // The stored size resolved (display codes, the pixel band), after
  // deriving unusable values from the children.
  WH DefaSize() override;
  // Derives unusable window sizes and unset positions from the children.
  void DefaSizeSettings() override;
  // The window was resized to (w, h): the stored size follows in its own
  // form (always with force), following children are resized, and
  // "OnSizeChanged" runs when the stored size changed. True on a change.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  // A child that moves its window (class tag kTagTopLevelFrame) moves the
  // window instead of itself: live, or as a rubber band on the desktop when
  // the application drags outlines (WhenMoveEnd then moves the window).
  bool Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old) override;
  float MaxConfigureSize() override;
  // The window's size when open, else the stored size resolved.
  WH ChildrenSize(bool useDefault) override;
  WH ClientSize() override;
  // ClientSize, but the full display where nothing gives a size: the 100 %
  // base of children sized in percent.
  WH ClientSize4PercentChildren() override;
  float ChildQueryMaxX(float px) override;
  float ChildQueryMaxY(float py) override;
  XY ChildStartXY() override;
  // Keeps a pop-up of that size on the display; the position is stored.
  XY DefaultPopPosition(WH size);
  // A window drawn inside the main window clips its children to its own
  // rectangle (device pixels); a window of its own clips nothing.
  bool GetChildrenClipRegion(const XY* pos, os::Region& out) override;

  // ---- Events
  // Every event of the window: a recording window records it first (F4
  // stops the recording and is not delivered), then WhenWindowEvent runs.
  int WhenEvent(WinObject* win, int code, WinEventStruct* event) override;
  // The composite's own handling of an event of its window.
  virtual int WhenWindowEvent(WinObject* win, int code, WinEventStruct* event);
  virtual void WhenButtonPress(WinObject* win, WinEventStruct* event);
  virtual void WhenButtonRelease(WinObject* win, WinEventStruct* event);
  // A right-button release asks the object under the pointer (else the
  // composite) for its instance menu and opens it there.
  virtual void CheckInstanceMenu(WinObject* win, WinEventStruct* event);
  virtual void WhenDrag(WinObject* win, WinEventStruct* event);
  virtual void WhenEnterWindow(WinObject* win, WinEventStruct* event);
  virtual void WhenLeaveWindow(WinObject*, WinEventStruct*) {}
  // A multimedia device's notification (the event's second and first
  // parameters); nothing here.
  virtual void WhenDeviceSignal(uintptr_t, uintptr_t) {}
  // A device arrived or went: the composite's "OnDeviceChanged" hears the
  // arrived volume's drive ("driver", null for anything else).
  void WhenDeviceChange(uintptr_t change, const DeviceChangeNotice* notice);
  // Whether Escape closes the window: with "EnableEsc", or when it is the
  // application's own window and the application's style allows it.
  bool ClosesOnEscape();
  // Offers a key to the composite's "OnKey" and then to its first child of
  // class "Drawable"; true when one took it.
  bool WhenAcceleratorKey(unsigned key, const char* text) override;
  WinObject* GetFocusWindow() { return focusWindow; }
  void SetFocusWindow(WinObject* win) { focusWindow = win; }
  WinObject* GetGrabWindow() { return grabWindow; }
  void SetGrabWindow(WinObject* win) { grabWindow = win; }
  NamedDrawingObject* FocusChild() override { return focusChild; }
  NamedDrawingObject* GrabChild() { return grabChild; }
  void ChildRequestFocus(NamedDrawingObject* child, unsigned char flag, unsigned char takeWindowFocus) override;
  void ChildReleaseFocus() override;
  // Whether a press on `picked` lands on another control than the plain
  // focus child: neither inside it nor around it.
  bool PressedBesideFocus(NamedDrawingObject* picked);
  // Whether the object moves this window when dragged ("WinMoveSash"): not
  // while the window is maximised.
  bool MovesWindow(const NamedDrawingObject* object) const;
  void ChildRequestGrab(NamedDrawingObject* child, unsigned char flag) override;
  void ChildReleaseGrab();
  // Forgets every reference to an object (and its descendants) that leaves
  // the tree.
  void ClearFocusRecord(NamedObject* object) override;
  void AddActiveSensor(NamedDrawingObject* object) override;
  void RemoveActiveSensor(NamedDrawingObject* object) override;
  void ClearActiveSensor() { activeSensors.Clearance(); }
  // Takes over the holder window's focus and grab while this window is
  // open, and gives them back when it closes.
  void SaveParentFocusRecord();
  void ResumeParentFocusRecord();

  // ---- Modal loop and deferred deletion
  // Runs the modal loop of `dialogue` on this composite until the dialogue
  // clears `modalDialog` (its window went) or the application quits.
  virtual void DialogMessageLoop(DrawingComposite* dialogue);
  DrawingComposite* GetModelDialog() { return modalDialog; }
  // The style set of a dialogue (DialogStyle) as the modal loop reads it; a
  // plain composite has none.
  virtual unsigned long DialogStyle() { return 0; }
  // Queues an object for deletion by this composite, and frees the queued
  // objects that are not in use.
  void DeleteObject(NamedObject* object) { deleteQueue.Queue(object); }
  void DeleteObjectInQueue() { deleteQueue.Flush(); }

  // ---- Accelerators (accelerator.cpp): kept in `accelerators` under the
  // lookup name of key and modifiers; made on the first addition.
  void AddAcceleratorScript(unsigned key, unsigned long modifiers, ObjBlock* script, NamedObject* owner);
  void AddAcceleratorObject(unsigned key, unsigned long modifiers, NamedObject* target);
  void DeleteAccelerator(unsigned key, unsigned long modifiers);
  // Removes the first accelerator that presses the object or runs in its scope.
  void DeleteAccelerator(NamedObject* object);
  // The accelerator of that key and modifiers; null when none.
  NamedObject* FindAccelerator(unsigned key, unsigned long modifiers);
  // Runs the accelerator of that key and modifiers (its script, or a press of
  // its object); false when there is none.
  bool RunAccelerator(unsigned key, unsigned long modifiers);

  WinObject* window = nullptr;         // owned while open
  Dictionary* accelerators = nullptr;  // a control node
  unsigned long win_style = 0;
  uint32_t status = 0;
  unsigned long dragStyle = 0;
  float win_x = kCompositeUnset;
  float win_y = kCompositeUnset;
  float win_width = 0;
  float win_height = 0;
  XYWH restoreRect{0, 0, 0, 0};
  unsigned long bkg_color = 0;
  NamedDrawingObject* instanceMenuTarget = nullptr;
  NamedDrawingObject* pointerChild = nullptr;
  NamedDrawingObject* focusChild = nullptr;
  NamedDrawingObject* focusCarrier = nullptr;
  ObjType* focusType = nullptr;
  NamedDrawingObject* grabChild = nullptr;
  XY lastPointer{0, 0};
  List<NamedDrawingObject*> activeSensors;
  DrawingComposite* modalDialog = nullptr;
  List<DrawingComposite*> floatingWindows;
  // Counted references to the holder's focus and grab, kept while this
  // window is open.
  NamedDrawingObject* savedGrab = nullptr;
  NamedDrawingObject* savedFocus = nullptr;
  NamedDrawingObject* savedFocusCarrier = nullptr;
  ObjType* savedFocusType = nullptr;
  WinObject* focusWindow = nullptr;
  WinObject* grabWindow = nullptr;
  ObjectDeletionQueue deleteQueue;
  // The child that the last press went to (released by the next release).
  NamedDrawingObject* pressedChild = nullptr;
  // The drop item of this window whose sheet is open.
  NamedDrawingObject* openDropItem = nullptr;

 private:
  void initState();
  void FreeWindow();
  // The top-level window that shows this composite's parent.
  DrawingComposite* ParentHolder();
  WH OpeningSize(const WH& screen);
  // Wrapper mode: a small window of the window system carries the window of
  // every "WinWrapper" child.
  void OpenWrapperCarrier(const char* title, const WH& screen);
  bool CallWindowHandler(const char* handler, bool* answer = nullptr);
  NamedDrawingObject* FirstDrawableChild();
  bool ModalRedirect(int code);
  // Sets or clears the window-active state; a change repaints the window.
  void ShowWindowActive(bool active);
  void HandleKey(WinObject* win, int code, WinEventStruct* event);
  void HandleKeyDown(WinEventStruct* event);
  void RoutePointer(WinObject* win, int code, WinEventStruct* event);
  void ChangePointerChild(NamedDrawingObject* picked, WinObject* win, WinEventStruct* event);
  void ReleaseSaved(NamedDrawingObject*& saved);
  NamedDrawingObject* PickChild(const XY& point);
  void ForgetObject(NamedObject* object);

  // The dialogues of the modal loops running on this composite, innermost
  // last; an entry becomes null when its dialogue is freed.
  std::vector<NamedObject*> modalGuards_;
  // Set while DefaSizeSettings runs.
  bool sizingFromChildren_ = false;
  void HoldSaved(NamedDrawingObject*& saved, NamedDrawingObject* object);
};

// The default position of a window of that size: centred on the first of
// two screens side by side (a display at least twice as wide as high) or
// stacked (one much taller than wide), else on the display; never negative.
XY GetDefaDisplayPos(const WH& size);
// The flags word that picking under the pointer uses (the context's pick
// flags).
unsigned long GetPickState();
// The drive ("E:") of a volume that arrived; none for other devices and
// for removals.
std::optional<std::string> DeviceChangeDrive(uintptr_t change, const DeviceChangeNotice* notice);

// Whether the script turned every accelerator off.
bool AcceleratorsDisabled();
