// NamedDrawingObject: the base of everything the engine draws (script class
// "Drawable"). It adds to NamedObject the drawing style, the run-time state,
// the position, the control nodes (animators and modifiers, kept in the
// dictionary "$CONTROL" apart from the children), the cursor, sensor, group
// and hyperlink references, its life cycle ("OnCreation", teardown, the
// release of a removed subtree's names) and the dispatch of engine events to
// the object's script handlers and effects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/os/region.h"
#include "engine/os/types.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/drawable_child_grid.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/named_object.h"

struct CollisionStruct;
struct HitStruct;
struct V3DTexture;
class DrawingComposite;
class FontNode;
class InterpolatorInterface;
class KPAnimationInterface;
class KPSectionInterface;
class SYCompiler;
class DrawDeviceInterface;
class DrawDeviceContext;
class ImageStruct;
class ModifierBase;
class ObjectTreeList;
class Outline;
namespace drawable_clip {
class ClipBracket;
}
class TaggedValue;
namespace os {
class Region;
}
class WinEventStruct;
class WinObject;

// A clip region in the pixels of the window's drawing device; none means no
// limit.
using ClipRegion = std::optional<os::Region>;

// What a drawable's resolved geometry was computed from: its stored
// position and size, its parent and the state and style bits that change
// how positions resolve.
struct GeometryKey {
  float x = 0;
  float y = 0;
  WH stored{0, 0};
  TreeNode* parent = nullptr;
  unsigned long stateBits = 0;
  unsigned long styleBits = 0;
  bool operator==(const GeometryKey&) const = default;
};

// The resolved geometry of a drawable kept between changes: its draw
// position and size before the transform, the box it covers in its window
// (ChildBoundRect without a base) and that box in pixels as the region
// tests take it. `epoch` 0: nothing kept.
struct ResolvedGeometry {
  uint64_t epoch = 0;
  uint64_t metrics = 0;
  GeometryKey key;
  XY drawOrigin{0, 0};
  WH size{0, 0};
  XY boundPosition{0, 0};
  WH boundSize{0, 0};
  os::IRect hitRect{0, 0, 0, 0};
  // The box in the parent's client area (BoundRectBeforeTransform), which
  // the drawing walk places: kept apart, since neither matrices nor
  // modifiers enter it. `localEpoch` 0: not kept.
  uint64_t localEpoch = 0;
  uint64_t localMetrics = 0;
  GeometryKey localKey;
  XY localPosition{0, 0};
  WH localSize{0, 0};
};

// Bits of `draw_style`: bit n is the DrawStyle set name numbered n.
enum DrawStyleBit : unsigned long {
  kDrawStyleHidden = 1ul << 1,
  kDrawStyleShowHidden = 1ul << 2,
  kDrawStyleMoveDisable = 1ul << 3,
  kDrawStyleSizeDisable = 1ul << 4,
  kDrawStylePickDisable = 1ul << 5,
  kDrawStyleSelfPickDisable = 1ul << 6,
  kDrawStyleStretchDisable = 1ul << 7,
  kDrawStyleNotCounted = 1ul << 8,  // set on top-level windows: not in their parent's children extent
  kDrawStyleNoChildren = 1ul << 9,  // children neither drawn nor searched
  kDrawStyleDoubleClick = 1ul << 10,
  kDrawStyleCursorSensitive = 1ul << 11,
  kDrawStyleTopLevel = 1ul << 12,
  kDrawStyleNonClient = 1ul << 13,
  kDrawStyleNoErase = 1ul << 14,
  kDrawStyleNotSelfDraw = 1ul << 15,
  kDrawStyleNotifyChange = 1ul << 16,
  kDrawStyleSenseActive = 1ul << 17,
  kDrawStyleWinMoveSash = 1ul << 18,
  kDrawStylePopHint = 1ul << 19,
  kDrawStyleBlink = 1ul << 20,
  kDrawStyleKeepValue = 1ul << 21,
  kDrawStyleGrabMouse = 1ul << 22,
  kDrawStyleGrabKeyboard = 1ul << 23,
  kDrawStyleMaster = 1ul << 24,
  kDrawStyleIsSample = 1ul << 25,
  kDrawStyleNoRefract = 1ul << 26,
  kDrawStyleLuminous = 1ul << 27,
  kDrawStyleDrawInTexture = 1ul << 28,
  kDrawStyleGroup = 1ul << 29,
  kDrawStyleInitialGrab = 1ul << 30,
};

// Bits of `state`.
enum DrawStateBit : unsigned long {
  kDrawStateHiddenMark = 0x2,
  kDrawStateFocus = 0x4,
  kDrawStateCursorInside = 0x8,
  kDrawStateMoved = 0x10,
  kDrawStateSashDrag = 0x20,
  kDrawStateDisabled = 0x80,
  kDrawStateShowName = 0x100,
  kDrawStateNoAncestorTransform = 0x200,
  kDrawStateChanged = 0x400,
  // The top-level window set it while it is the active window.
  kDrawStateWindowActive = 0x1000,
  kDrawStateTransferred = 0x2000,
  kDrawStateParentIndexName = 0x4000,
  kDrawStateCapturingChildren = 0x8000,
  kDrawStateCapturing = 0x10000,
  kDrawStateTempDevice = 0x40000,
  kDrawStateBlinking = 0x100000,
  kDrawStateOrderedByX = 0x200000,
  kDrawStateOrderedByY = 0x400000,
  kDrawStateDrawn = 0x800000,
  kDrawStateTextureValid = 0x4000000,
  kDrawStateInAncestorTexture = 0x8000000,
  kDrawStateEnterActor = 0x10000000,
  kDrawStateEnterActorDefault = 0x20000000,
  kDrawStateInCursor = 0x40000000,
  kDrawStateGroupMember = 0x80000000,
};

// Bits of `modeFlags`.
enum DrawModeBit : unsigned long { kModeSizable = 0x1, kModeChildDrawing = 0x2, kModeKeyboardGrab = 0x4 };

// Class-tag bits of drawables (ObjTag) and object kinds (ObjTag2).
enum : unsigned long {
  kTagDrawable = 0x1001,
  kTagTopLevelWindow = 0x4000,
  kTagWindowObject = 0x8000,
  kTagOSWindow = 0x10000,
  kTagFrame = 0x20000,
  kTagTopLevelFrame = 0x40000,   // a frame whose layout style has "TopLevel": it moves its window
  kTagPositionHolder = 0x80000,  // the window wrapper: its x, y stand for its child's
  kTagPassThrough = 0x100000,    // picking goes straight through it to the object asked for
  kTagVectorObject = 0x200000,
  kTag3DObject = 0x800000,
  kTagModifier = 0x20000000,
  kTagColorModifier = 0x40000000,
};
enum : unsigned long {
  kKindContentControl = 8,
  kKindPageControl = 9,
  kKindHypertext = 30,
  kKindSound = 33,
  kKindTransition = 34,
  kKindWorldView = 37,
  kKindHotSpot = 40,
  kKindLabel = 52,
  kKindVectorShape = 70,
};

// Bits of a top-level window's status (WindowStatus).
enum : unsigned long { kWindowStatusMaximized = 0x20 };

// Object flags that, besides the destruction mark, keep an object from
// being erased.
enum : unsigned long { kObjEraseBlocked = 0x400 | 0x1000000 };

// Bits of SizeHint.
enum : unsigned long {
  kSizeHintRelative = 0x3,           // the stored width or height is a relative value
  kSizeHintTransformThrough = 0x40,  // neither a position nor a transform of its own counts for its children
};

// Bits of GetLayout (the set LayoutStyle) read by positions.
enum : unsigned long {
  kLayoutUseMaxW = 1ul << 20,
  kLayoutUseMaxH = 1ul << 21,
  kLayoutTopLevel = 1ul << 30,
};

// Bits of GetRenderCap: what the four corners of an object may change.
enum : unsigned long {
  kRenderCapDraw = 0x1,
  kRenderCapWidth = 0x2,
  kRenderCapSize = 0x4,
  kRenderCapRotate = 0x8,
  kRenderCapShear = 0x10,
  kRenderCapFlip = 0x20,  // also: the corners set a scale, not a size
};

// Hit codes of the hit tests.
enum : unsigned long {
  kHitCodeHit = 0x1,
  kHitCodeIconParts = 0x4 | 0x10 | 0x40,
  kHitCodeNoFallback = 0x4000,
  kHitCodeChildren = 0x8000,
  kHitCodeBox = 0x8001,
  kHitCodeClient = 0x10000,
};
// Flags of HitTest.
enum : unsigned long { kHitFlagClient = 0x1, kHitFlagGroup = 0x2, kHitFlagInsideGroup = 0x4 };
// CheckHitState's distance of a miss.
constexpr float kHitMissDistance = 100000.0f;
// Flags of DrawOutline: the outline inverts the pixels under it; with
// kOutlineStyled as well it is drawn with the device's styled pen.
enum : unsigned long { kOutlineInverted = 0x8, kOutlineStyled = 0x20 };

// Drag-style bits: 0x1 the children are grabbed by hand; the base answer.
enum : unsigned long { kDragStyleHand = 0x1, kDragStyleDefault = 0x10000000 };

// Action codes of ActionNotify between drawables.
enum : unsigned short {
  kActionMoved = 7,
  kActionResized = 8,
  kActionChildDeleted = 9,
  kActionVisibilityChanged = 39,
  kActionEnterActor = 53,
  kActionLeaveActor = 54,
  kActionEnterActorCleared = 56,
  kActionChildChanged = 94,
  kActionHyperLinkLoaded = 133,
};

// The timer code of blinking.
constexpr unsigned kTimerBlink = 2;

// Commands of an effect animation.
enum EffectAnimationCommand : int { kAnimationStart = 2, kAnimationStop = 3 };

// Settings of an RGBA capture: the colour word given to fully transparent
// pixels (0: they keep the colour they show on white).
struct AntialiasData {
  uint32_t colour = 0;
};

// Frees a node with its subtree.
struct NodeFree {
  void operator()(TreeNode* node) const { TreeNode::Free(node); }
};
using DictionaryPtr = std::unique_ptr<Dictionary, NodeFree>;

class NamedDrawingObject : public NamedObject {
 public:
  NamedDrawingObject(unsigned long classId, const char* name, NamedObject* parent);
  NamedDrawingObject(unsigned long classId, const char* name);

  // ---- Life cycle
  void Initialize() override;
  void MarkDestroy() override;
  void BeforeChildClearance() override;
  void WhenChildRingChanged() override;
  void Clearance() override;
  void RemoveForDelete() override;
  void ClearChildRecord(NamedObject* child) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  unsigned long ObjTag() override { return kTagDrawable; }
  unsigned long* DrawStateWord() override { return &state; }

  // ---- Control nodes: kept in the dictionary "$CONTROL", made on first use.
  void AddControlNode(NamedObject* node) override;
  void AddControlNodeAfter(NamedObject* node, NamedObject* after) override;
  NamedObject* GetControlNode(const char* name, ObjType* type) override;
  void DeleteControlNode(const char* name) override;

  // ---- Stacking. The first child is the backmost; siblings with "TopLevel"
  // stay in front of those without. Each change redraws the object when
  // `update` is set, else marks it changed (kDrawStateChanged).
  // Puts an object that is not "TopLevel" just behind the run of "TopLevel"
  // siblings that lies directly behind it.
  virtual void GoBehindTopLevel();
  // Puts a "TopLevel" object at the back of the "TopLevel" run in front of it.
  virtual void GoTopLevel();
  bool FrontToBack(unsigned char update) override;
  bool BackToFront(unsigned char update) override;
  bool LowerOne(unsigned char update) override;
  bool RaiseOne(unsigned char update) override;
  // Immediately before `ref` in child order (just behind it on screen).
  bool PlaceInFrontOf(TreeNode* ref, unsigned char update) override;
  // Immediately after `ref` in child order (just in front of it on screen).
  bool PlaceInBackOf(TreeNode* ref, unsigned char update) override;
  // Brings a child to the front, and the object with it inside its parent.
  virtual bool LiftChild(NamedDrawingObject* child);
  // Redraws the current selection and has the child's parent lift it.
  virtual void Lift(NamedDrawingObject* child);

  // ---- Children
  // The child under the window point: non-client children first, then the
  // client children, from the front.
  virtual NamedDrawingObject* CatchChild(float x, float y, unsigned long& code, unsigned long flags, XY* clientPoint);
  // Places an attached child at the window point (reference is not read).
  virtual bool PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* reference);
  // Places a new child after the others in rows, 4 pixels apart.
  virtual bool PlaceChild(NamedDrawingObject* child);
  // Takes the child out of the ring after erasing its area.
  virtual NamedDrawingObject* DetachChild(NamedDrawingObject* child);
  // Lifts the child, then deletes it at once when the parent agrees.
  virtual void KillChild(NamedDrawingObject* child);
  bool DeleteChild(NamedObject* child, unsigned char update, unsigned char now) override;
  // The object hears that a child was removed (queued for deletion) from
  // the area `region` (null: unknown); child notifications fill it.
  // "OnChildRemoved", then the parent hears action kActionChildChanged.
  virtual bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region);
  // `children` ends with a null entry.
  virtual bool DeleteChildren(NamedDrawingObject** children, unsigned char update, unsigned char now);
  virtual bool DeleteAllChildren(unsigned char update, unsigned char now, unsigned char keepNonClient);
  // Client children: drawable children without "NonClient" whose class is
  // `type` or derives from it. Neither direction wraps around.
  NamedDrawingObject* FirstClientChildInType(unsigned long type);
  NamedDrawingObject* NextClientChildInType(NamedDrawingObject* after, unsigned long type);
  NamedDrawingObject* LastClientChildInType(unsigned long type);
  NamedDrawingObject* PrevClientChildInType(NamedDrawingObject* before, unsigned long type);
  unsigned long ClientChildNumberInType(unsigned long type);
  // Client offspring, depth first; with `together` only children whose
  // ChildTogether is true are considered or descended into.
  NamedDrawingObject* FirstClientOffspringInType(unsigned long type, unsigned char together);
  NamedDrawingObject* LastClientOffspringInType(unsigned long type, unsigned char together);
  NamedDrawingObject* NextClientOffspringInType(NamedDrawingObject* root, NamedDrawingObject* current,
                                                unsigned long type, unsigned char together, unsigned char wrap);
  NamedDrawingObject* PrevClientOffspringInType(NamedDrawingObject* root, NamedDrawingObject* current,
                                                unsigned long type, unsigned char together, unsigned char wrap);
  // Sorting moves the children that take part, in order, in front of the
  // others. `type` 0 takes any class.
  void SortChildOnText(unsigned char ascending, unsigned long type) override;
  void SortClientChildOnText(unsigned long type, unsigned char ascending);
  // By the sort keys of the children's names.
  void SortClientChild(unsigned long type, unsigned char ascending);
  // "Group" on the object; its drawable descendants become group members.
  virtual void Group();
  virtual void Ungroup();
  // A child of that name, else a control node of that name.
  using NamedNode::MyChild;
  NamedNode* MyChild(const char* name) override;
  void MyChild(const char* name, SearchResult& result) override;
  void ListComponents(List<NamedObject*>& out, ObjType* type, unsigned long options) override;
  bool ChildTogether() override { return !(ObjTag() & kTagTopLevelWindow) || IsEditing(); }
  virtual NamedDrawingObject* DragClear(NamedDrawingObject* child) { return child; }
  // Selection holders (frames) select a child; nothing in the base.
  virtual void Select(NamedDrawingObject* /*child*/, unsigned char /*how*/, unsigned char /*a*/, unsigned char /*b*/) {}
  virtual NamedDrawingObject* CurSelection() { return nullptr; }
  // The object's own reaction to being selected or deselected by its
  // frame; nothing in the base.
  virtual unsigned char Selected(unsigned char /*update*/) { return 0; }
  virtual unsigned char Deselected(unsigned char /*update*/) { return 0; }
  // An item of an icon view is activated (Enter on a selected item);
  // nothing in the base.
  virtual void ActivateIcon(bool /*on*/) {}
  // A top-level window in editing mode behaves as an ordinary drawable.
  virtual bool IsEditing() { return false; }

  // ---- Device handles
  // Releases the texture and the device handles of the object and of its
  // children of the class "Drawable".
  virtual void ClearDeviceHandle();

  // ---- Window relations
  // The top-level window that shows the object: the nearest drawable
  // ancestor (or the object itself) that is a top-level window; null when
  // none.
  virtual NamedDrawingObject* GetViewHolder();
  // Requests of a child to its window; nothing in the base.
  virtual void ChildRequestFocus(NamedDrawingObject* /*child*/, unsigned char /*flag*/, unsigned char /*mouse*/) {}
  virtual void ChildReleaseFocus() {}
  virtual void ChildRequestGrab(NamedDrawingObject* /*child*/, unsigned char /*flag*/) {}
  // The window's records of a child that is going away (focus, grab,
  // pointer child) and its list of active sensors; nothing in the base.
  virtual void ClearFocusRecord(NamedObject* /*child*/) {}
  virtual void AddActiveSensor(NamedDrawingObject* /*object*/) {}
  virtual void RemoveActiveSensor(NamedDrawingObject* /*object*/) {}
  // The window object of a top-level window, its focus child and its
  // The window object of a top-level window, its focus child and its
  // status bits (kWindowStatus*); null, null and 0 in the base.
  virtual WinObject* Window() { return nullptr; }
  virtual NamedDrawingObject* FocusChild() { return nullptr; }
  virtual unsigned long WindowStatus() { return 0; }

  // ---- Focus, keyboard grab and cursor (told by the window)
  // Sets kDrawStateFocus and calls "OnFocus".
  virtual void GetFocus();
  // Clears kDrawStateFocus, calls "OnLoseFocus" and hides a "PopHint" hint.
  virtual void LoseFocus();
  // Calls "OnGrab" and sets kModeKeyboardGrab.
  virtual void GrabKeyboard();
  // Calls "OnLoseGrab" and clears kModeKeyboardGrab.
  virtual void LoseKeyboard();
  // Selects the child (Select(child, 1, a, b)); nothing without a child.
  virtual void FocusOnChild(NamedDrawingObject* child, unsigned char a, unsigned char b);
  // Marks the object and its drawable descendants as a drawable cursor.
  virtual void SetInCursor();

  // ---- Blinking: a timer (code kTimerBlink, every blink interval of the
  // context) toggles "Hidden" while kDrawStateBlinking is set. StopBlink
  // leaves the object shown or hidden as `show` asks.
  virtual void StartBlink();
  virtual void StopBlink(unsigned char show);
  void WhenTimerEvent(unsigned int code, void* data) override;

  // ---- Moving, resizing and layout
  // PositionConfigure with overwrite, reported as a change of "x".
  virtual void SetPosition(const XYZ& p);
  // Moves `object` so that its actual draw position becomes (x, y), with
  // its parent's consent; true also when nothing could be done.
  virtual bool Move(NamedDrawingObject* object, float x, float y, bool reconfigure);
  // Resizes `object` by dragging handle 4 to 11 (edges top, left, bottom,
  // right; corners top-left, top-right, bottom-left, bottom-right) to the
  // pointer; "OnChangePos" and "OnChangeSize" may change or cancel it.
  virtual bool Resize(NamedDrawingObject* object, float px, float py, long handle, bool reason);
  // The parent's consent to move a child; the child stores the position.
  virtual bool ChildRequestMove(NamedDrawingObject* child, float x, float y);
  // "OnMoved", then the connected sashes hear of the move (the resize).
  virtual void WhenMoved(bool reason);
  virtual void WhenResized(bool reason);
  // The user starts moving or sizing the object (by a sash, an edge or a
  // corner); nothing in the base.
  virtual void WhenMoveStart() {}
  virtual void WhenResizeStart() {}
  // The end of a window drag of a top-level frame (class tag
  // kTagTopLevelFrame) in an application that drags outlines: the rubber
  // band goes and the window takes the dragged rectangle.
  virtual void WhenMoveEnd();
  virtual void WhenResizeEnd();
  // Keeps a dragged object reachable: three units stay on screen.
  virtual float AdjustMoveX(float x, float limit);
  virtual float AdjustMoveY(float y, float limit);
  virtual float AdjustResizeW(float w, float /*limit*/) { return w < 0 ? 0 : w; }
  virtual float AdjustResizeH(float h, float /*limit*/) { return h < 0 ? 0 : h; }
  // The smallest rectangle a drag may produce: no position, one unit.
  virtual void MinimumXYWH(XYWH& rect);
  // The parent's reaction to a changed child: its window grows or scrolls,
  // or the question goes up; the old area is redrawn.
  virtual bool Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old);
  virtual void GetBoundRect(const XY& position, const WH& size, XYWH& rect);
  // Flow layout of the visible client children that have no position yet.
  bool ConfigureChildren(void* unused) override;
  // The row width of ConfigureChildren: 0 one column, below 0 one row.
  virtual float MaxConfigureSize();
  // Recomputes the default size settings; nothing in the base.
  virtual void DefaSizeSettings() {}
  // Scales the raw size of the object and of its drawable descendants.
  virtual void Strech(float fx, float fy);
  virtual void StrechChildren(float fx, float fy);

  // ---- Dragging the window by the object (kInteractionDragWindow), told by
  // the window on a press, each pointer move and the release.
  virtual void StartDragWindow(WinEventStruct* event);
  // Moves the window with the pointer; "OnMoveWindow" may answer another
  // place (a pair).
  virtual void DragWindow(WinEventStruct* event);
  virtual void EndDragWindow(WinEventStruct* event);

  // ---- Drag queries
  // The drag style and reason a child gets: passed on to a drawable parent,
  // else 0.
  virtual unsigned long ChildRequestDragStyle(NamedDrawingObject* child);
  virtual unsigned short ChildRequestDragReason(NamedDrawingObject* child);
  virtual unsigned short DragReason();
  // Clears the context's drag-style flag; kDragStyleDefault in the base.
  virtual unsigned long DragStyle();

  // ---- Drag and drop (drawable_drag_drop.cpp, drag_drop_feedback.cpp). The
  // dragged object's side: what it takes dropped on it (0 undecided, a
  // negative answer refuses, a positive one takes it), how it draws itself
  // while dragged (an inverted outline of its drag size in the base) and
  // where its hot point lies.
  virtual int TakeDroppedItem(NamedDrawingObject* /*object*/, List<NamedDrawingObject*>* /*list*/, float /*x*/,
                              float /*y*/, unsigned char /*query*/) {
    return 0;
  }
  virtual bool XorDrawWhenDrag() { return false; }
  virtual bool GetDragOffset(XY& /*offset*/) { return false; }
  virtual List<NamedDrawingObject*>* GetSelectedList() { return nullptr; }
  virtual void DrawWhenStartDrag(XY& position, unsigned long style);
  virtual void DrawWhenDrag(XY& position, unsigned long style);
  virtual void DrawWhenEndDrag(XY& position, unsigned long style);
  // The top-level window's side: the press, the moves and the release of a
  // drag that starts on `object` (x, y in client coordinates).
  void DragPress(WinObject* win, NamedDrawingObject* object, float x, float y, int button);
  void DragMotion(WinObject* win, float x, float y);
  void DragRelease(WinObject* win, float x, float y, int button, uint32_t time);
  // The plain (outline or live) drag of an object inside its parent.
  virtual unsigned char DragStart(NamedDrawingObject* object);
  virtual unsigned char Drag(float x, float y);
  virtual unsigned char DragEnd(float x, float y);
  // Hooks of windows that drag in their own way; false leaves the drag to
  // the built-in feedback.
  virtual bool FloatingDragStart(WinObject*, NamedDrawingObject*) { return false; }
  virtual bool FloatingDrag(WinObject*, float, float) { return false; }
  virtual bool FloatingDragEnd(WinObject*, float, float) { return false; }
  virtual bool InAppWinDragStart(WinObject*, NamedDrawingObject*) { return false; }
  virtual bool InAppWinDrag(WinObject*, float, float) { return false; }
  virtual bool InAppWinDragEnd(WinObject*, float, float) { return false; }
  virtual bool DragInterrupt(WinObject*, float, float) { return false; }
  // Finds (and unless `query` performs) the drop at the drag position.
  virtual NamedDrawingObject* CheckDropped(unsigned char query);
  // The drop into this window at (x, y) in its client coordinates; this
  // object itself means taken without a target object.
  virtual NamedDrawingObject* TakeDropped(float x, float y, unsigned char query);
  // Targets of files dropped from other programs: the window takes drops
  // once one of its objects is registered.
  virtual void RegisterDragDrop(NamedDrawingObject* object);
  virtual void UnRegisterDragDrop(NamedDrawingObject* object);
  // The built-in feedback of drags across windows: the dragged object's
  // outline, and the auto-scroll of the frame it is dragged in.
  void StartDragFeedback();
  void MoveDragFeedback(XY at);
  void EndDragFeedback();
  // A scrolling frame's side of auto-scroll while dragging: false when it
  // does not scroll; its scroll state word; continuing and stopping.
  virtual bool GetDragScrollView(DragScrollView& /*view*/) { return false; }
  virtual uint32_t* ScrollStateWord() { return nullptr; }
  virtual void ScrollingContinue() {}
  virtual void ScrollingStop() {}

  // ---- Geometry used by events and windows
  // The top left in the coordinates of the window that draws the object:
  // the object's position (unset counts as 0) plus its encloser's, up to the
  // top-level window.
  virtual XY ActualDrawPosition();
  // Resizes the object (SizeConfigure with force); (0, 0) lays out its
  // children instead.
  virtual void SetGeometric(float w, float h);
  // Stores a position in the form the stored one has (a pixel count stays a
  // pixel count, a relative value stays relative to the encloser's client
  // size); only unset coordinates change unless `overwrite`. True when the
  // stored x or y changed; nothing while the object is being destroyed.
  virtual bool PositionConfigure(float px, float py, unsigned char overwrite);
  // The cursor shown over the object: its own, else a stock cursor.
  virtual NamedObject* GetCursor();

  // ---- Events
  // Dispatches one engine event to the object's script handlers, sensor,
  // effects, hint and hyperlink; answers 0, except for a wheel turn handed
  // to the parent, whose answer it gives.
  virtual int WhenEvent(WinObject* window, int code, WinEventStruct* event);
  // Offers a key to the "OnKey" handlers; true when one took it.
  virtual bool WhenKey(unsigned key, const char* text);
  virtual bool WhenAcceleratorKey(unsigned key, const char* text) { return WhenKey(key, text); }
  // Offers the files dropped on the object's window to its "OnDropFiles"
  // handler; false when its class has no such handler or nothing was dropped.
  virtual bool OnDragDropFiles(XY position);
  // The window that shows the object: its top-level window's.
  virtual WinObject* GetViewPort();

  void StartEnterEffects() { StartEffects("enter", "leave"); }
  void StartLeaveEffects() { StartEffects("leave", "enter"); }
  void StartPressEffects() { StartEffects("press", "release"); }
  void StartReleaseEffects() { StartEffects("release", "press"); }

  // ---- Positions, sizes and bounds ---------------------------------------------------
  // Coordinates are logical units (inches). "BeforeTransform" answers the
  // stored values resolved, with no matrix applied; the other forms answer
  // the bounding box of that box under GetTransformMatrix. Stored values are
  // geometric scalars; a remaining unset value reads as 0.

  // The stored size (possibly symbolic); none here.
  virtual WH MySize() { return zeroSize; }
  // MySize with pixel counts, the display codes and the parent's relative
  // values resolved; other codes, unset included, stay.
  virtual WH RawSize();
  // MySize fully resolved (ModifyObjectSize).
  virtual WH SizeBeforeTransform();
  // The size of the transformed box, after the parent's space modifiers.
  virtual WH Size();
  // kSizeHintRelative when the stored width or height is a relative value.
  unsigned long SizeHint() override;
  // The inner size available to children.
  virtual WH ClientSize();
  // The reference of the relative sizes and positions of the children: the
  // client size here; a top-level window answers its own.
  virtual WH ClientSize4PercentChildren() { return ClientSize(); }
  virtual WH DefaSize() { return SizeBeforeTransform(); }
  virtual WH DefaChildrenSize() { return ChildrenSize(true); }
  // The extent of the counted children from the origin.
  virtual WH ChildrenSize(bool useDefault);
  // The bounds of the children: x, y the top left, w, h the right and
  // bottom edges; (100000, 100000, 0, 0) without counted children.
  virtual void GetChildrenRect(XYWH& rect);
  virtual WH OutlineBoundSize(NamedDrawingObject* /*graph*/) { return ClientSize(); }
  // The drawable's own outline (the shape it collides as), or null.
  virtual Outline* GetOutline() { return nullptr; }
  // A new outline of the drawable's shape under `parent`, placed at
  // `position` and brought to unit size by `size`; null when it has none.
  virtual Outline* GetOutline(Outline* /*parent*/, XY& /*position*/, WH& /*size*/) { return nullptr; }
  virtual WH SizeWhenDrag(unsigned long /*reason*/) { return Size(); }
  virtual WH GetSize() { return MySize(); }
  virtual void SetSize(float /*w*/, float /*h*/) {}
  virtual WH ThisItemSize() { return Size(); }

  // The stored position resolved, in the parent's client coordinates.
  virtual XY PositionBeforeTransform();
  // The position after the object's own transform (the parent's not counted).
  virtual XY Position();
  // The position in the drawing window before any transform; with base, the
  // parent's origin is base instead of the ancestors' offsets.
  virtual XY DrawPositionBeforeTransform(const XY* base);
  virtual XY DrawPosition();
  // The draw positions plus the position of the window the object shows in.
  virtual XY ActualDrawPositionBeforeTransform();
  // Device pixels, summed over the drawable ancestors.
  virtual os::IPoint AbsPosition();
  // Logical screen coordinates.
  virtual XY AbsolutePosition();

  virtual void BoundRectBeforeTransform(XY& position, WH& size);
  // The draw rectangle after the transform (the matrix argument is for
  // subclasses that draw under a matrix of their caller's).
  virtual void BoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix);
  virtual void ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) {
    BoundRect(position, size, base, matrix);
  }
  // The rectangle in the parent's coordinates after the own rotation and
  // scale (shear left out).
  virtual void SelfBoundRect(XYWH& rect);
  // Fills m with GetTransformMatrix; false when there is none, else the box
  // becomes its transformed bounds.
  bool TransformBoundRect(XY& position, WH& size, Matrix3& m);

  // The modifiers among the control nodes of the parent (and, but for the
  // first, of the further drawable ancestors) bend a position, size or
  // rectangle.
  virtual void SpaceModifyPosition(XY& position);
  virtual void SpaceModifyDrawPosition(XY& position);
  virtual void SpaceModifySize(WH& size);
  virtual void SpaceModifyBoundRect(XY& position, WH& size);

  // Where the client area and the children's origin start inside the object.
  virtual XY ClientStartXY() { return XY{LeftMargin(), TopMargin()}; }
  virtual XY ChildStartXY() { return ClientStartXY(); }
  virtual float TopMargin() { return 0; }
  virtual float LeftMargin() { return 0; }
  virtual float RightMargin() { return 0; }
  virtual float BottomMargin() { return 0; }
  virtual float GetVSpacing() { return 0; }
  virtual float GetHSpacing() { return 0; }
  virtual unsigned long GetLayout() { return 0; }
  virtual unsigned long GetShowStyle() { return 0; }
  virtual float ChildQueryMaxX(float v) { return v; }
  virtual float ChildQueryMaxY(float v) { return v; }
  // The widest (highest) extent the parent offers a frame that takes the
  // most it can (the frames answer; none here).
  virtual float AskParentMaxWidth(float /*v*/) { return 0; }
  virtual float AskParentMaxHeight(float /*v*/) { return 0; }

  // ---- Windows that show the object
  // (Window and IsEditing are declared with the focus operations above.)
  virtual bool HasWindow() { return false; }
  virtual bool HasOSWindow() { return false; }
  virtual WinObject* GetOSWindow();
  virtual NamedDrawingObject* GetOSWinHolder();
  // The client size and screen position of GetViewPort; zero without one.
  WH ViewSize();
  XY ViewPosition();

  // ---- Transforms ---------------------------------------------------------------------
  bool SupportTransform() override { return true; }
  virtual void SetRotation(const XYZ& /*centre*/, double /*angle*/) {}
  virtual void SetAngle(double /*angle*/) {}
  virtual double GetAngle() { return 0; }
  virtual void SetShear(const XY& /*shear*/) {}
  virtual XY GetShear() { return zeroPoint; }
  // A free four-corner distortion: the corners (top left, top right, bottom
  // right, bottom left) in the parent's coordinates. Only objects that can
  // be distorted take them; GetDistort answers false for the others.
  virtual void SetDistort(const std::array<XY, 4>& /*corners*/) {}
  virtual bool GetDistort(std::array<XY, 4>& /*corners*/) { return false; }
  // Rotation toward a direction (its angle against the x axis).
  virtual void SetOrientation(const XYZ& direction);
  // The same for a motion step of a key section: the section's rotation
  // angle is added, a half turn more with ReverseOrientation, and the
  // section is marked as oriented. Nothing without a section.
  virtual void SetOrientation(KPSectionInterface* section, const XYZ& direction);
  // Drops the cached matrices of the object and its drawable descendants.
  virtual void ResetChildTransformMatrix();
  // One level: base (the caller's parent matrix, may be null) with the
  // encloser's client matrix and the own matrix; false when none applies.
  virtual bool GetTransformMatrix(Matrix3& m, const Matrix3* base);
  // The whole chain into the drawing window; false when there is none.
  virtual bool GetTransformMatrix(Matrix3& m);
  // The object's own matrix, cached by subclasses that transform; null here.
  virtual Matrix3* GetSelfTransformMatrix() { return nullptr; }
  // The matrix the object applies to its children's coordinates.
  virtual Matrix3* GetClientTransformMatrix() { return nullptr; }
  // Drops the cached matrix and the cached raster image.
  virtual void ClearTransformMatrix();
  // Builds the own matrix about the untransformed box at position.
  virtual void SetTransformMatrix(const XY& /*position*/) {}
  // Centre of rotation and scaling as fractions of the size.
  virtual void GetCenterPosition(XYZ& centre) { centre = XYZ{0.5f, 0.5f, 0.0f}; }
  virtual void SetCenterPosition(const XYZ& /*centre*/) {}
  // Mirrors about the vertical line x (horizontal line y); 100000: the
  // middle. Only objects whose GetRenderCap has kRenderCapFlip.
  virtual void HFlip(float x, bool unused);
  virtual void VFlip(float y, bool unused);
  virtual void SetOriginalCenter(const XY& /*centre*/) {}
  virtual XY GetOriginalCenter() { return zeroPoint; }
  virtual XY GetScale() { return unitPoint; }
  // Resizes the raw size by the factors.
  virtual void SetScale(XY factors);
  virtual unsigned long GetRenderCap() { return kRenderCapDraw | kRenderCapSize; }
  // Stores a size (sizable subclasses); false when nothing changed.
  virtual bool SizeConfigure(float /*w*/, float /*h*/, unsigned char /*force*/) { return false; }
  // The parent's consent to resize a child: the child takes the size unless
  // it has it already.
  virtual bool ChildRequestResize(NamedDrawingObject* child, float w, float h) {
    if (!child || child->SizeBeforeTransform() == WH{w, h}) return false;
    child->SizeConfigure(w, h, 1);
    return true;
  }

  // ---- Hit testing and picking --------------------------------------------------------
  // Whether the window point (x, y) lies on the object; local receives the
  // point in the object's untransformed box. boxOnly: the box, bounds
  // included; else the clip region.
  virtual bool HitBox(float x, float y, XY* local, unsigned char boxOnly);
  // 0 for a hit (code kHitCodeBox), kHitMissDistance otherwise.
  virtual float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                              unsigned char boxOnly);
  // The object under the window point: the object, a descendant or null.
  virtual NamedDrawingObject* HitTest(float x, float y, unsigned long& code, unsigned long flags);
  // The same for a point in the object's own coordinates.
  virtual NamedDrawingObject* LHitTest(float x, float y, unsigned long& code, unsigned long flags);
  virtual bool CheckHitInRect(const XYWH& rect);
  virtual bool CheckHit(NamedDrawingObject* other);
  // The sibling under container that the object overlaps, nearest first.
  virtual NamedDrawingObject* GetHitIn(NamedDrawingObject* container);
  // Collects the object and the descendants in the region into list.
  virtual void PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                       const Matrix3* matrix);
  virtual void PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                            const XY* offset, const Matrix3* matrix);
  virtual void PickAll(ObjectTreeList& list);
  // The collision of the object, moving by move, with other, answered in hit
  // with the response mode (BounceStyle); 3D objects answer it, the base
  // leaves hit as it is.
  virtual void CollisionTest(const XYZ& /*move*/, NamedDrawingObject* /*other*/, unsigned short /*mode*/,
                             HitStruct* /*hit*/) {}
  // Script names: the class's members, the children, then the control nodes;
  // outward, the object's own name and then its enclosers.
  NamedObject* SearchScope(const char* name, NamedObject* requester, SearchResult& result,
                           unsigned char outward) override;

  // ---- Resolved geometry kept between changes (drawable_geometry_cache.cpp)
  // The object's resolved geometry, computed again only after a change of
  // the object, of an ancestor or of the screen metrics; null while it
  // cannot be kept (a capture or a device matrix changes how positions
  // resolve), and then callers resolve it themselves.
  const ResolvedGeometry* Geometry();
  // BoundRectBeforeTransform as kept between changes.
  void LocalBox(XY& position, WH& size);
  // Forgets the resolved geometry of the object, of its drawable
  // descendants (positions and relative sizes follow it) and of its
  // drawable ancestors (sizes that fit the children follow it).
  void InvalidateGeometry();
  // Fills `out` with the drawable children that may meet the box (pixels),
  // in drawing order, from the child after `after` on (all for a null
  // `after`), through the grid of the children's kept boxes; false when
  // the grid cannot answer, and then the caller walks the children.
  bool ChildrenMeeting(const os::IRect& box, NamedDrawingObject* after, std::vector<NamedDrawingObject*>& out);

  // ---- Clip regions (drawable_clip.cpp)
  // Whether the object's rectangle, placed at offset under matrix, touches
  // the region.
  virtual bool HitRegion(const os::Region& region, const XY* offset, const Matrix3* matrix);
  // Whether children are clipped to the object's client area.
  virtual bool RestrainChild();
  // The region the object may draw in; false when there is none.
  virtual bool GetClipRegion(os::Region& out);
  // The client area of the object drawn at pos (null: its own draw
  // position); false when there is none.
  virtual bool GetChildrenClipRegion(const XY* pos, os::Region& out);

  // ---- Drawing (drawable_draw.cpp)
  // The redraw request of one object: drawn now, or erased in place.
  void UpdateSelf(unsigned char draw) override;
  // Whether the child is drawn last among its siblings (on top).
  virtual bool IsTopChild(NamedDrawingObject* child);
  // Draws the object in its window now: with its subtree (direct 0), or
  // only its own picture without double buffering.
  virtual void DrawSelf(unsigned char direct);
  // The object's own picture before and after its children; subclasses
  // draw here and never clip or transform for the walk themselves.
  virtual void DrawSelf(XY& /*pos*/, WH& /*size*/) {}
  virtual void DrawSelfAfterChild(XY& /*pos*/, WH& /*size*/) {}
  // The selection outline on the current device: the transformed box in
  // the context's outline colour, else the box's frame in `colour`. With
  // kOutlineInverted it inverts what is under it (with kOutlineStyled too,
  // in the styled form).
  virtual void DrawOutline(unsigned long flags, unsigned long colour);
  virtual bool DisplayChild(NamedDrawingObject* child);
  // 0: the window's background over the object; 1: an inverting fill.
  virtual void DrawEffect(unsigned short kind);
  // The object's icon (its class's, kIconLarge and kIconOpen as for
  // classes) at (x, y), at w x h when both are above 0 and differ from
  // the icon's own size; and the size icons of that kind take.
  virtual void DrawIcon(float x, float y, unsigned long kind, float w, float h);
  virtual WH IconSize(unsigned long kind);
  // The children recorded under one entry of a pick tree.
  virtual void DrawChildren(ObjectTreeList* node, XY& pos);
  virtual void DrawChildren(XY& pos, WH& size, WinObject* win);
  // Draws the object at its place in its window.
  virtual void Draw();
  // Draws the object with its subtree at (pos, size) in the coordinates of
  // the device's current transform; `win` limits it to its visible area.
  // A child of a wrapper is drawn at the origin, which pos then holds.
  virtual void Draw(XY& pos, WH& size, WinObject* win);
  virtual bool DrawAfterChild() { return false; }
  // Paints the window's whole background.
  virtual void Redisplay(WinObject* win);
  // Draws every displayable child into the window.
  virtual void RequestRedisplay(WinObject* win, unsigned int unused);
  // Whether `other` is drawn by this object's drawing walk.
  virtual bool DrawTogether(NamedDrawingObject* other);
  // Defaults that the walk relies on.
  virtual bool DisplaySelf() { return true; }
  virtual bool IsTransparent() { return true; }
  // Whether a raster image of the object (GetObjectRasterImage) starts from
  // what lies under it, or from its background colour when one is given:
  // the object's drawing leaves some of its pixels alone.
  virtual bool PictureShowsUnder() { return IsTransparent(); }
  // The part of the object's clip region that shows what lies behind it;
  // false when there is none.
  virtual bool GetTransparentRegion(os::Region& /*out*/) { return false; }
  virtual bool ChildDrawOutside(NamedDrawingObject* /*child*/) { return false; }
  // The first child of an ordered list that can be seen; null: the first.
  virtual NamedDrawingObject* FirstVisibleItem() { return nullptr; }
  virtual bool IsRealized() { return true; }
  // The box a vector shape draws in, relative to its size.
  virtual XYWH RelativeBoundRect() { return XYWH{0, 0, 1, 1}; }
  // The background a transition draws before it is drawn (class code
  // kKindTransition); the animation layer fills it.
  virtual void DrawTransitionBackground() {}
  // Bracket drawing by other code into the object's window: the clip
  // selected and the saved clip go back to the caller, who hands them to
  // EndDraw. The result is the graphics context's scale.
  XY StartDraw(ClipRegion& clip, ClipRegion& saved, bool unbuffered);
  XY StartDraw(XYWH& rect, ClipRegion& clip, ClipRegion& saved, bool unbuffered);
  void EndDraw(ClipRegion& clip, ClipRegion& saved, bool unbuffered);
  // Draws the object of one pick-tree entry: its own pictures only when the
  // entry is not a mere passage to its children.
  void DrawChildObject(ObjectTreeList* entry, XY& pos, WH& size);
  // Redraws one top entry of a pick tree at its place under its ancestors'
  // transforms and clip.
  void RedrawPickedEntry(ObjectTreeList* entry);
  // The device's modifier stacks as they were before the object's control
  // modifiers were pushed around its children.
  struct ModifierMarks {
    bool space = false;
    bool colour = false;
    ModifierBase* lastSpace = nullptr;
    ModifierBase* lastColour = nullptr;
  };
  ModifierMarks PushControlModifiers();
  void PopControlModifiers(const ModifierMarks& marks);

  // ---- Raster images of the object (drawable_raster.cpp). Each draws the
  // object through its ordinary drawing into an off-screen device of the
  // graphics context, moved so that its box starts at the device origin;
  // every temporary change is undone before it returns.
  // The object as drawn on screen (pos, size: its transformed box in window
  // coordinates); a transparent object over `background`, or over what lies
  // under `source` (null: pos) in the window. Null without a device.
  std::unique_ptr<DrawDeviceContext> GetObjectRasterImage(XY& pos, WH& size, unsigned long background, const XY* source,
                                                          DrawDeviceContext* reuse);
  // The children drawn into a device of the given size; null without
  // children or a window.
  std::unique_ptr<DrawDeviceContext> GetChildrenRasterImage(XY& pos, WH& size, DrawDeviceContext* reuse);
  // 32-bit pixels of GetObjectRasterImage (red first, bottom row first),
  // with `adjust` rotated by `angle` and fitted to a texture size; empty
  // with w = h = 0 when nothing could be drawn.
  virtual std::vector<uint8_t> GetRGBAPixels(int& w, int& h, double angle, bool adjust, bool& opaque, const XY* source,
                                             bool noBackground);
  // The object drawn on black and on white, combined into pixels with a
  // real alpha (red first, bottom row first); keepTransform false gives the
  // upright picture. Empty when no device could be made.
  virtual std::vector<uint8_t> GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool keepTransform,
                                                   bool antialias);
  // The cached RGBA picture (pixelCache), made on first use; owned by the
  // object until ClearTransformMatrix. Null when it cannot be made.
  virtual const uint8_t* GetOriginalRGBAPixels(int& w, int& h, bool keepTransform);
  // The object as a picture (pos, size: its position and the bounds of its
  // transformed corners); a transparent object over `background`, or over
  // a grey checkerboard without one. With `makeTransparent` the colour
  // around the object (the background, or the checkerboard's grey at the
  // top-left corner) becomes the picture's transparent colour with its
  // mask. Null without a window or a device; the caller owns the picture.
  virtual ImageStruct* GetObjectImage(XY& pos, WH& size, unsigned long background, bool makeTransparent);
  virtual ImageStruct* GetObjectThumbImage(XY& pos, WH& size, unsigned long background, bool makeTransparent);
  // The children as a picture of ChildrenSize(false) (pos: ChildStartXY);
  // a transparent object's picture starts as `background`, which becomes
  // clear with `makeTransparent` or for a transparent object. Null without
  // a window or a device; the caller owns the picture.
  virtual ImageStruct* GetChildrenImage(XY& pos, WH& size, unsigned long background, bool makeTransparent);

  // ---- Clip regions and erasing (drawable_clip.cpp, drawable_erase.cpp)
  // The rectangle (pos, size) in pixels, widened by the erase margin.
  virtual bool GetThisClipRegion(const XY& pos, const WH& size, bool margin, os::Region& out);
  virtual bool GetThisClipRegion(bool margin, os::Region& out);
  // The area GetClipRegion gives, starting from the client area.
  virtual bool GetClientClipRegion(os::Region& out);
  // Removes the object's opaque area from the region; true when nothing
  // of it is left.
  virtual bool SubtractRegion(os::Region& region, const XY* offset, const Matrix3* matrix);
  // The bounding rectangle of a null-terminated array of objects.
  virtual void GetUnionArea(XYWH* area, NamedDrawingObject** objects);
  // Brings an area up to date: the window's background where nothing
  // covers it and a redraw of everything in it. keepSelf false leaves the
  // object out, so that its picture goes. rect: a part of the window;
  // limit and update cut the area.
  virtual void Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update);
  // Repaints the area of a null-terminated array of children that the
  // caller removed or hid, with this object's children that touch it.
  virtual void EraseChildren(NamedDrawingObject** children);

  // ---- Attributes, control nodes and registry-bound values (drawable_attributes.cpp)
  // Leaving the old group before "group" changes; always true.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  // Joins the new group, starts or stops blinking, drops the texture and the
  // cached pixels, and tells the parent when kDrawStateInAncestorTexture asks.
  void WhenAttributeChanged(void* member) override;
  // The control-node dictionary takes over the object's identifier.
  void ReplaceChildrenID() override;
  // Saves the object, then every control node that is not an expression.
  bool SavePersistentObj(unsigned char force) override;
  // The value kept in the settings registry under the key path of the
  // object's name ("KeepValue"): read and applied at initialisation (true
  // when a value was found), written at teardown.
  virtual bool ReadRegistryBoundValue();
  virtual void WriteRegistryBoundValue();
  // The object's value as registry text (owned by the caller, MemFree; null:
  // none) and its application; objects with a value supply them.
  virtual char* GetRegiterString() { return nullptr; }
  virtual void SetRegiterString(const char* /*value*/, unsigned char /*redraw*/) {}
  Object* CopyObject(Object* source, NamedObject* dest) override;
  void TransferObject(Object* target, Dictionary* map) override;
  void TransferChildren(Object* target, Dictionary* map) override;
  // Records the folder of the source the object was compiled from.
  void SetCompileInfo(SYCompiler* compiler) override;
  // Codes 37 to 40 go to the connections, else to the parent; 53, 54 and 56
  // hand the interface style's focus animation on. Other codes answer 1.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // Asks every drawable child; true when any answered true.
  bool EnvironmentChanged(unsigned short code) override;
  virtual bool Need3DDrawDevice();

  // ---- Visibility, colours, texts and values (drawable_visibility.cpp,
  // drawable_colors.cpp, drawable_texts.cpp)
  virtual void Show(unsigned char update);
  virtual void Hide(unsigned char update);
  // Hidden by itself, without a drawable parent, or below a hidden one.
  virtual bool IsHidden();
  virtual void Enable(unsigned char update);
  virtual void Disable(unsigned char update);
  // Set on the object and its drawable descendants.
  void SetUseTempDCFlag(unsigned char use);
  void SetSelfDrawFlag(int selfDraw);
  void SetNonClientStatus();
  virtual void SetToForeground(unsigned char update);
  // Colour words (0x02BBGGRR).
  virtual unsigned long GetBackgroundColor(unsigned char inherit);
  // Black or white, whichever contrasts with the background.
  virtual unsigned long GetForegroundColor(unsigned char any);
  // The background, or its complement when the object's own colour is it.
  virtual unsigned long GetTransparentColor();
  virtual RGBA GetRGBA();
  virtual RGBA GetRGBAIntensity();
  virtual void SetRGBAIntensity(float* rgba);
  // The extent of the object's name in the current graphics context.
  virtual WH NameSize();
  // The translated name, or "[" class name "]" for an anonymous object, cut
  // to fit `size` with its terminating zero; always true.
  virtual bool GetFontText(FontNode*& font, char* buffer, int size);
  virtual WH TextSize(FontNode*& font);
  // Offered to every child of the class "Drawable"; true when one took it.
  bool SetText(const char* text, unsigned char redraw) override;
  // The name that indexes the object: its own, else its drawable parent's.
  virtual const char* IndexName();
  // "@name" (valid until the next info text), the hint parent's, or null.
  virtual const char* GetInfoText();
  virtual void SetDisplayValue(TaggedValue& value, unsigned char redraw);
  // The object's text compiled as a constant of `type`.
  virtual void GetDisplayValue(ObjType* type, TaggedValue& value);
  virtual char* GetObjectValue(int& length, unsigned char& flag) {
    length = 0;
    flag = 0;
    return nullptr;
  }
  // The middle of the untransformed box.
  virtual void GetCenter(XYZ& centre);
  // The nearest "Frame" ancestor that holds selections; null when none.
  virtual NamedDrawingObject* GetSelectionHolder();

  // ---- Child notifications, hyperlinks and instance menus (drawable_links.cpp)
  // "OnChildAdded", the parent hears kActionChildChanged, then a redraw.
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  virtual void WhenChildMoved(NamedDrawingObject* child);
  virtual void WhenChildResized(NamedDrawingObject* child);
  virtual void WhenChildReparented(NamedDrawingObject* child, NamedDrawingObject* oldParent);
  // Moves the object under a new parent and calls "OnReparent".
  void Reparent(TreeNode* newParent) override;
  // The container that shows a link's target: the drawable parent's answer.
  virtual NamedDrawingObject* GetHyperLinkTarget();
  // Follows a link ("path#anchor") into this object; `path` receives the
  // path of the file found. Null when nothing was loaded.
  virtual NamedDrawingObject* LoadHyperLink(const char* link, NamedDrawingObject* source, std::string& path);
  // Replaces the children but the "NonClient" ones by the file's content;
  // mode 0 for a file fetched from the internet, -1 for a local one.
  virtual NamedDrawingObject* LoadHyperLink(const char* path, int mode);
  // Makes the context's pop-up menu from the owner's instance-menu file or
  // handler; answers the owner (`window` is not read).
  virtual NamedDrawingObject* GetInstanceMenu(DrawingComposite* window);
  virtual NamedDrawingObject* GetInstanceMenuOwner() { return this; }

  // ---- Key-point animation and collision (drawable_animation.cpp)
  // Notifications of an animation that drives the object or a child.
  virtual void KPAnimationStart(KPAnimationInterface* animation);
  virtual void KPAnimationStop(KPAnimationInterface* animation);
  // Applies the animation's current section; null when it has none.
  using NamedObject::KPAnimationStep;
  virtual KPSectionInterface* KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region);
  // Applies one interpolator of the section to the object.
  virtual void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator);
  // One animation step and the redraw of what changed (`step` is not read).
  virtual void DoAnimationStep(int step, int frame);
  virtual void AnimationStep(XYWH& /*rect*/, ClipRegion& /*region*/, int /*frame*/) {}
  virtual void WhenAnimationStart(NamedObject* animation);
  virtual void WhenAnimationStop(NamedObject* animation);
  // The key-point and frame animations that drive the object and its
  // animators; the first one, or null.
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  // Whether `mover` on the step of `collision` touches one of the obstacles
  // (3D objects and drawables, in list order); the record then holds the
  // contact.
  bool CollisionDetect(NamedDrawingObject* mover, CollisionStruct& collision, List<NamedObject*>& obstacles,
                       unsigned char mode);

  // ---- Hooks that other classes answer; each does nothing here.
  // The object's picture as an OpenGL texture of the current device's
  // rendering context (texture environment `mode`), made or bound again;
  // null for objects without a picture of their own.
  virtual V3DTexture* CreateTextureHandle(int /*mode*/, bool /*mipmap*/) { return nullptr; }
  // Releases the texture made from the object's picture; 3D drawing fills it.
  virtual void ReleaseTexture() {}
  // Drops the raster image kept of the object's picture; raster images
  // fill it.
  virtual void ResetImage() {}
  // Frames of objects that show one of several pictures: the frame shown
  // (looping past the last with `loop`), their number (1 for an object
  // without frames) and the map from frame numbers to pictures (empty:
  // none); the framed classes fill them.
  virtual void SetFrame(int /*frame*/, bool /*loop*/) {}
  virtual int FrameNumber() { return 1; }
  virtual void SetFrameMap(std::vector<int> /*map*/) {}
  // The longest frame map a script may give.
  static constexpr int kMaxFrameMapEntries = 1 << 16;
  // The fill colour of shapes (with or without its alpha); shapes fill it.
  virtual void SetFillColor(const RGBA& /*color*/, bool /*changeAlpha*/) {}
  // Prints the object as drawn on the screen, over white, with the
  // PrintOption scaling (drawable_print.cpp): on the printer the print
  // dialogue gives (shown when `dialogue`), else on the default printer.
  // False when cancelled or when the pages did not reach the printer.
  // The text editors print their text instead.
  virtual bool Print(unsigned short option, bool dialogue);
  // A 3D world view whose model redraws its own area: screen updates start
  // from the view itself instead of its parent. The world answers it
  // (Model3D).
  virtual bool RedrawsOwnArea() { return false; }
  // The blur level of the edge smoothing of a 3D world view's RGBA
  // captures (its "blur_amount"). The world answers it (Model3D).
  virtual int CaptureBlurLevel() { return 0; }
  // Runs the script handler of that name (CallScript) with the "$input"
  // dictionary (none: no arguments; freed with the handler's environment);
  // true when a handler ran, and then `result` holds what it returned.
  virtual bool CallScriptHandler(const char* handler, DictionaryPtr args, TaggedValue& result);
  // Runs a cursor handler ("OnCursorEnter", ...) with the cursor argument
  // dictionary of the event; true when a handler ran.
  bool CallCursorHandler(const char* handler, WinEventStruct* event);
  // Effect sounds (objects of kind kKindSound): whether one plays, and
  // playing (from its current source, not looping) or stopping it.
  virtual bool EffectSoundPlaying(NamedObject* sound);
  virtual void PlayEffectSound(NamedObject* sound, bool play);
  // Gives an effect animation a command (EffectAnimationCommand, or the
  // scale's drag commands).
  virtual void RunEffectAnimation(NamedObject* animation, int command);
  // Tells the object's pointer sensor of a button, cursor or wheel event.
  virtual void TellSensor(WinObject* window, int code, WinEventStruct* event);
  // The object that is offered keys before this one (the 3D world's key
  // target); null when none.
  virtual NamedDrawingObject* KeyTarget() { return nullptr; }
  // The page control that refers to the object hears the events and keys
  // that the object's handlers leave.
  virtual void TellPageControl(WinObject* window, int code, WinEventStruct* event);
  virtual void TellPageControlKey(unsigned key, const char* text);

  unsigned long draw_style = 0;
  unsigned long state = kDrawStateShowName;
  unsigned long modeFlags = 0;
  float x = 100000.0f;
  float y = 100000.0f;
  Dictionary* controlNodes = nullptr;   // owned
  NamedObject* user_cursor = nullptr;   // referenced
  char* group = nullptr;                // owned
  NamedObject* sensor = nullptr;        // referenced
  char* link = nullptr;                 // owned
  char* sourceFolder = nullptr;         // owned
  char* target = nullptr;               // owned
  unsigned char* pixelCache = nullptr;  // owned
  float pixelCacheWidth = 0;
  float pixelCacheHeight = 0;
  ResolvedGeometry resolvedGeometry;
  std::unique_ptr<ChildGrid> childGrid;  // made at the first question
  int gridSlot = -1;                     // the place in the parent's grid

 protected:
  // The closed polygon through the points (in drawing coordinates) on the
  // current device in `colour`, one pixel wide, as DrawOutline draws.
  static void DrawOutlinePolygon(const std::vector<XY>& points, unsigned long flags, uint32_t colour);
  // The rule of GetTransformMatrix(m): the device's matrix while a window
  // draws with one, else holder's matrix and client matrix, then the own
  // matrix of `matrixOwner` (none when null).
  bool ChainTransformMatrix(Matrix3& m, NamedDrawingObject* holder, NamedDrawingObject* matrixOwner);
  // The rule of GetTransformMatrix(m, base): the device's matrix, else base,
  // the encloser's client matrix (with `withClient`) and the own matrix of
  // `matrixOwner`; false when neither of the last two applies.
  bool ComposeTransformMatrix(Matrix3& m, const Matrix3* base, bool withClient, NamedDrawingObject* matrixOwner);
  // The "$input" dictionaries of button and cursor handlers: "pos" (and
  // "key_status" for buttons).
  DictionaryPtr MakeButtonCallback(WinEventStruct* event);
  DictionaryPtr MakeCursorCallback(WinEventStruct* event);
  // Calls a handler with the arguments; true when a handler ran.
  bool CallHandler(const char* handler, DictionaryPtr args);
  bool CallHandler(const char* handler, DictionaryPtr args, TaggedValue& result);

 private:
  // The drawing walk and erasing. A picture in view that lies wholly
  // outside the part being repainted is not drawn, but counts as shown.
  enum class Pictured : uint8_t { kHidden, kOutsideRepaint, kDrawn };
  Pictured DrawPicture(DrawDeviceInterface* device, XY& pos, WH& size, WinObject* win, bool after, bool testVisibility,
                       drawable_clip::ClipBracket& clip);
  void DrawObject(XY& pos, WH& size, WinObject* win, ObjectTreeList* entry);
  void SelectChildrenClip(DrawDeviceInterface* device, const XY& pos, drawable_clip::ClipBracket& clip);
  void DrawNonClientChildren(const XY& pos, WinObject* win, ObjectTreeList* node);
  XY StartDrawIn(const XYWH* rect, ClipRegion& clip, ClipRegion& saved, bool unbuffered);
  bool CutByAncestors(os::Region& region, bool have);
  bool EraseInWorldView();
  void RedrawInPlace(WinObject* window, const os::Region* limit);
  void EraseArea(WinObject* window, NamedDrawingObject* holder, XYWH* rect, bool keepSelf, const os::Region* limit,
                 const os::Region* update);
  bool CoveredOnTop(os::Region& k, NamedDrawingObject* holder);
  void PickForRedraw(ObjectTreeList& root, NamedDrawingObject* q, NamedDrawingObject* holder, const os::Region& k,
                     bool keepSelf);
  void initState();
  bool PlaceNextTo(TreeNode* ref, unsigned char update, bool before);
  void BringChildToFront(NamedDrawingObject* child);
  void SortChildrenBy(const std::vector<TreeNode*>& taking, bool byName, bool ascending);
  NamedDrawingObject* CatchOrderedChild(float x, float y, const XY& clientPoint, unsigned long& code,
                                        unsigned long flags);
  XYWH ResizedRect(NamedDrawingObject* object, const XYWH& old, XY pointer, long handle);
  // Calls the object's handler with a pair argument; true when it ran and
  // answered a pair, which `answer` then holds.
  bool AskHandlerForPair(NamedDrawingObject* object, const char* handler, const char* name, const char* typeName,
                         float a, float b, float (&answer)[2]);
  void TellSashes(unsigned short action);
  // Loads the "start_content" of a "ContentControl" that refers to the
  // object, from the object's source folder.
  void LoadControlledContent();
  bool KeepsRegistryValue();
  void StartEffects(const char* starting, const char* stopping);
  NamedObject* EffectSound(const char* name);
  NamedObject* EffectAnimation(const char* name);
  XY EventPosition(WinEventStruct* event, NamedObject* relativeTo);
  bool OfferKey(unsigned key);
  void HideHint();
  void LeaveWindowRecords(NamedDrawingObject* window);
};

// Set while a scrolling frame erases: the erase margin is one pixel instead
// of two.
extern bool NarrowEraseMargin;

// Forgets the resolved geometry of every drawable: after changes whose
// reach is not one subtree (a window resized, a child added or removed,
// an attribute, a transform or a space modifier changed).
void InvalidateAllDrawableGeometry();
// The epoch of kept geometry: a new one starts at every change that
// InvalidateAllDrawableGeometry announces.
uint64_t DrawableGeometryEpoch();
// Whether geometry may be kept now: not during a capture, nor while a
// matrix is pushed on the drawing device.
bool DrawableGeometryKept();
// Keeps resolved geometry from being used or kept while a capture draws
// objects away from their places; everything resolved before is forgotten
// when the last scope ends.
class GeometryCacheSuspension {
 public:
  GeometryCacheSuspension();
  ~GeometryCacheSuspension();
  GeometryCacheSuspension(const GeometryCacheSuspension&) = delete;
  GeometryCacheSuspension& operator=(const GeometryCacheSuspension&) = delete;
};

// Whether the object, or an ancestor below the first one with a window of
// the window system, is rotated by more than 0.01.
bool IsRotatedBelowWindow(NamedDrawingObject* object);
// The region's bounding box in logical units; (0, 0, 0, 0) when empty.
void RegionBoxInUnits(const os::Region& region, XYWH& out);

// The drawable a node is, or null.
NamedDrawingObject* DrawableOf(TreeNode* node);

// Whether the object's class or one of its super classes has the name. Asks
// no class library, which could go looking for a plug-in.
bool InClassNamed(NamedObject* object, const char* name);

// The drag style that applies to the object (its parent's answer where the
// object takes its style from its parent), and whether a press on it may
// start a drag.
unsigned long EffectiveDragStyle(NamedDrawingObject* object);
bool CanStartDrag(NamedDrawingObject* object);

// The first object referring to `object` whose kind (ObjTag2) is `kind`;
// null when none.
NamedObject* GetReferredObject(NamedObject* object, unsigned long kind);

// Stores a position and a size together; with eraseOld the old area of a
// visible object is redrawn.
void SetNewPosition(NamedDrawingObject* object, const XY& position, const WH& size, bool eraseOld);

// Writes the registry-bound values of every drawable in the subtree under
// `root` (not `root` itself) that keeps one, depth first; each loses its
// "KeepValue" bit so that it is written once.
void SaveRegistryBoundValues(NamedObject* root);

// Whether the object's control nodes hold a running modifier.
bool HasRunningModifier(NamedObject* object);

// The group, name and key of the settings registry that the object name
// spells (the name cut at two underscores, an underscore followed by a
// digit passed over once); false when the name has no underscore to cut.
struct RegistryKeyPath {
  std::string group;
  std::string name;
  std::string key;
};
bool SplitRegistryKeyPath(const char* objectName, RegistryKeyPath& path);

// Hides or shows the drawables of a subtree: each gets the hidden mark;
// children are visited when `force` is set or the object is not hidden by
// itself (a "TabbedFrame" only shows its current page).
void SetHiddenRecursive(NamedObject* object, bool hidden, bool force);

// The box the object shows in its parent's coordinates: the bounds of its
// transformed rectangle, the layout box of a vector shape (chosen by `flag`)
// or the box of a text flow.
void GetObjectDisplayBox(NamedDrawingObject* object, XY& position, WH& size, unsigned char flag);

// Shortcuts on the context's current drawing device: the 3 x 3 matrix times
// the device transform, an inverting rectangle outline (the rubber band of
// dragging and resizing) and a filled rectangle.
void MultiplyDeviceTransform(const Matrix3& matrix);
void DrawXorRectFrame(float x, float y, float w, float h, uint32_t colour, int penWidth);
// An inverting line; drawn twice at the same place it is gone.
void DrawXorLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour);
void FillDeviceRect(float x, float y, float w, float h);

// The menu file "supp/instmenu/<name>.yspc" of the working folder loaded
// under `holder`; null when the name is not a plain file name or the file
// is missing.
DrawingComposite* LoadInstanceMenuFile(NamedDrawingObject* holder, const char* name);

// Releases the names of the control nodes of every drawable in a subtree
// that was taken out of the tree: their identifiers return to the name
// table and end as 0, as the subtree's own do.
void ReleaseControlNodeNameIDs(NamedNode* root);

// ---- Geometry helpers of drawables

// Resolves a width/height pair of the object in place: pixel counts, the
// display codes and relative values (against the object's encloser).
void ModifyObjectSize(NamedDrawingObject* object, WH& size);
// Scales a geometric scalar and keeps its code: pixel counts stay pixel
// counts, plain values are multiplied, other codes stay.
float ScaleGeoScalar(float value, float factor);
// Moves a point from the ancestor's child coordinates into the object's.
void GetRelativePosition(NamedDrawingObject* ancestor, NamedDrawingObject* object, XY& point);
// A drawing-window point into the object's logical coordinates, and back.
void ConvertAbs2LogPos(NamedDrawingObject* object, XY& point);
void ConvertLog2AbsPos(NamedDrawingObject* object, XY& point);
// The four corners of the object (top left, top right, bottom left, bottom
// right) in its parent's client coordinates, transformed.
void GetObjectVertex(NamedDrawingObject* object, XY (&vertices)[4]);
// Applies four corners to the object: rotation, shear and size (or scale)
// as its GetRenderCap allows; vertices[0] may move to the new top left.
void TransformObjFromVertex(NamedDrawingObject* object, XY (&vertices)[4], bool keepSizeAsSize, const XY* centre);
