// A frame's interaction: sizing by its border, dragging its content by
// hand, the cursor it shows, keys that move the selection among its
// children, and the reports its children send it.
#include <cctype>

#include "engine/core/memory.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

// Hit flags of the sizing rules: on the frame and in a zone, with the left
// (top) side, the height and the corner bits as each rule needs them.
constexpr unsigned long kHitCornerTopLeft = 0x4F;
// The masks differ in two bits: 0x04 is in both left corners and 0x08 in both top corners. Top
// right is therefore 0x4F without 0x04, which is 0x4B.
constexpr unsigned long kHitCornerTopRight = 0x4B;
constexpr unsigned long kHitCornerBottomLeft = 0x47;
// These bits are in the other three masks too, so a top left hit of 0x4F also passes a HasAll test
// for 0x43. That is why this corner is tested after the others in kSizingRules and in GetCursor.
constexpr unsigned long kHitCornerBottomRight = 0x43;
// The class tag of a drawable that is no frame.
constexpr unsigned long kTagDrawnMark = 0x1000;

// Asks for all the bits, not for one of them: 0x4B does not pass for 0x4F. An empty set of bits
// passes for any word, which the rule for the right edge uses with its required value of 0.
bool HasAll(unsigned long word, unsigned long bits) { return (word & bits) == bits; }

// The hover's hit flags when they were taken on this frame; 0 otherwise.
unsigned long HoverFlagsOf(const Frame* frame) {
  // The flags come from the last pointer move that WhenEvent recorded, and the context holds one
  // such record for all frames. Comparing the object keeps a frame from acting on a hit taken on
  // another one.
  const PlatformContext* context = g_platformContext;
  return context && context->hoverHitObject == frame ? context->hoverHitFlags : 0;
}

// A rule applies when sash_pos shares a bit with edge and the hover's hit has all of required and
// none of forbidden. PressSizingOrDrag walks the rules in order and stops at the first that
// applies, so corners stand before plain edges.
struct SizingRule {
  unsigned long edge;
  unsigned long required;
  unsigned long forbidden;
  // Goes into the context's dragHandle. DragSizingOrContent accepts sizing reasons only from
  // kFrameSizeTop to kFrameSizeBottomRight, so a new reason must lie in that range.
  unsigned short reason;
  // This flag and the next choose which margins become the grip. Bottom right takes both, top
  // right only the right margin, and top left neither.
  bool grabRight;
  bool grabBottom;
};

// The first rule that applies sets the reason of a press on the border.
constexpr SizingRule kSizingRules[] = {
    {kEdgeTopLeft, kHitCornerTopLeft, 0, kFrameSizeTopLeft, false, false},
    {kEdgeTopRight, kHitCornerTopRight, 0, kFrameSizeTopRight, true, false},
    {kEdgeBottomLeft, kHitCornerBottomLeft, 0, kFrameSizeBottomLeft, false, true},
    {kEdgeBottomRight, kHitCornerBottomRight, 0, kFrameSizeBottomRight, true, true},
    {kEdgeTop, kFrameHitHeight | kFrameHitTopSide, 0, kFrameSizeTop, false, false},
    {kEdgeLeft, kFrameHitLeftSide, kFrameHitHeight, kFrameSizeLeft, false, false},
    {kEdgeRight, 0, kFrameHitHeight | kFrameHitLeftSide, kFrameSizeRight, true, false},
    {kEdgeBottom, kFrameHitHeight, kFrameHitTopSide, kFrameSizeBottom, false, true},
};

// Lets FocusByLetter read the first character without a null test; a missing text gives the
// terminating zero.
const char* TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// ---- Pointer ------------------------------------------------------------------------------

int Frame::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // The frame does its own part first and then passes the event to the drawable. The one exception
  // is a wheel event that WheelScroll has used, which ends here with 0.
  switch (code) {
    case kEventButtonPress:
      PressSizingOrDrag(event);
      break;
    case kEventButtonRelease:
      ReleaseSizing(event);
      break;
    case kEventDrag:
      DragSizingOrContent(event);
      break;
    case kEventPointerMove:
      if (event && g_platformContext) {
        const XY at = event->Position();
        unsigned long hit = 0;
        NamedDrawingObject* child = nullptr;
        XY local{0, 0};
        // Fills in the hit flags and the child under the pointer, if there is one.
        CheckHitState(at.x, at.y, hit, child, &local, 1);
        // Over a child the flags are stored as 0, so a press there neither sizes the frame nor
        // drags its content. The next press, drag and cursor request read this record, so it must
        // be kept up to date on each move.
        g_platformContext->hoverHitFlags = child ? 0 : hit;
        g_platformContext->hoverHitObject = this;
      }
      break;
    case kEventWheel:
      if (WheelScroll(event)) return 0;
      break;
    default:
      break;
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

void Frame::PressSizingOrDrag(WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  if (!context) return;
  // Cleared before the button is looked at, so a press with another button also ends a reason left
  // from earlier.
  context->dragHandle = kFrameDragNone;
  if (!event || event->Button() != 1) return;
  // Uses the hit of the last pointer move; the position of the press itself is not examined.
  const unsigned long hit = HoverFlagsOf(this);
  if (hit & kFrameHitZone) {
    // A press in the zone of a frame that cannot be sized ends here. It does not fall through to
    // dragging the content, and no focus is requested.
    if (sash_pos == 0 || (draw_style & kDrawStyleSizeDisable)) return;
    for (const SizingRule& rule : kSizingRules) {
      // For example, a hit with the height and top side flags but no corner fails the four corner
      // rules, then meets the rule for the top edge if sash_pos has kEdgeTop.
      if (!(sash_pos & rule.edge) || !HasAll(hit, rule.required) || (hit & rule.forbidden)) continue;
      context->dragHandle = rule.reason;
      context->dragGrip = XY{rule.grabRight ? RightFrameMargin() : 0.0f, rule.grabBottom ? BottomFrameMargin() : 0.0f};
      break;
    }
    WhenResizeStart();
    // DragSizingOrContent needs this flag as well as the reason, and ReleaseSizing uses it to tell
    // a sizing from other presses.
    state |= kDrawStateUserSizing;
  } else if ((hit & kFrameHitOn) && (drag_style & kFrameDragDraggable)) {
    // Dragging the content needs a hit on the frame outside the sizing zone and the draggable
    // style.
    context->dragHandle = kFrameDragContent;
  }
  // Focus is requested only when something is really being dragged; ReleaseSizing gives it back.
  if (context->dragHandle != kFrameDragNone)
    if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildRequestFocus(this, 0, 1);
}

void Frame::ReleaseSizing(WinEventStruct* event) {
  if (!event || event->Button() != 1) return;
  // The reason ends with its press: a later drag elsewhere must not
  // take it up.
  if (g_platformContext) g_platformContext->dragHandle = kFrameDragNone;
  if (state & kDrawStateUserSizing) {
    // The flag is dropped before WhenResizeEnd is called, so that method already finds the sizing
    // over.
    state &= ~kDrawStateUserSizing;
    const XYWH pending = g_platformContext ? g_platformContext->dragRect : XYWH{kGeoUnset, 0, 0, 0};
    // The end of a resize is reported only for a usable rectangle: x is set and both sides are
    // above 0. Without a context the stand-by rectangle has x at kGeoUnset, so nothing is
    // reported.
    if (pending.x != kGeoUnset && pending.w > 0 && pending.h > 0) WhenResizeEnd();
  }
  if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildReleaseFocus();
}

void Frame::DragSizingOrContent(WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  if (!context || !event) return;
  // Only the frame that took the press follows the pointer.
  const unsigned short reason = context->hoverHitObject == this ? context->dragHandle : uint16_t{kFrameDragNone};
  // The range test relies on the sizing reasons being numbered without a gap between these two.
  if (reason >= kFrameSizeTop && reason <= kFrameSizeBottomRight && (state & kDrawStateUserSizing)) {
    // The parent carries out the resize, so a frame whose parent is no drawable stays as it is.
    if (NamedDrawingObject* holder = DrawableOf(parent)) {
      const XY at = event->Position();
      // The last argument is false when the platform drags windows by their outline.
      holder->Resize(this, at.x, at.y, reason, !context->OutlineWindowDrag());
    }
  } else if (reason == kFrameDragContent) {
    const XY delta = event->MotionDelta();
    // The start moves against the pointer so that the content follows it: with start x at 100 and
    // a motion of 10 to the right, the new start is 90.
    ResetStartXY(start_xy.x - delta.x, start_xy.y - delta.y, false, true);
  }
}

// ---- Cursor -------------------------------------------------------------------------------

bool Frame::SizingOffered(unsigned long hit) {
  // The checks below read missing flags as the right or the bottom side, so a hit outside the zone
  // has to be turned away first.
  if (!(hit & kFrameHitZone)) return false;
  const bool height = hit & kFrameHitHeight;
  const bool leftSide = hit & kFrameHitLeftSide;
  const bool topSide = hit & kFrameHitTopSide;
  // A dimension that the layout fits as needed cannot be sized by hand: kLayWidthAsNeeded rules
  // out the left and right edges, kLayHeightAsNeeded the top and bottom ones.
  const bool widthFollows = layout & kLayWidthAsNeeded;
  const bool heightFollows = layout & kLayHeightAsNeeded;
  return ((sash_pos & kEdgeRight) && !height && !leftSide && !widthFollows) ||
         ((sash_pos & kEdgeLeft) && leftSide && !height && !widthFollows) ||
         ((sash_pos & kEdgeBottom) && height && !topSide && !heightFollows) ||
         ((sash_pos & kEdgeTop) && height && topSide && !heightFollows);
}

// Looks for a sizing cursor first, then for the hand, and leaves the rest to the drawable. The
// corner tests come before the edge tests because a corner hit would also satisfy an edge.
NamedObject* Frame::GetCursor() {
  const unsigned long hit = HoverFlagsOf(this);
  const char* name = nullptr;
  if (SizingOffered(hit)) {
    if (HasAll(hit, kHitCornerTopLeft) && (sash_pos & kEdgeTopLeft)) {
      name = "SizeNWSE";
    } else if ((HasAll(hit, kHitCornerTopRight) && (sash_pos & kEdgeTopRight)) ||
               (HasAll(hit, kHitCornerBottomLeft) && (sash_pos & kEdgeBottomLeft))) {
      name = "SizeNESW";
    } else if (HasAll(hit, kHitCornerBottomRight) && (sash_pos & kEdgeBottomRight)) {
      name = "SizeNWSE";
    } else if ((sash_pos & (kEdgeTop | kEdgeBottom)) && (hit & kFrameHitHeight)) {
      // The double arrow is for a frame that can be sized at both top and bottom; with only one of
      // the two the divider cursor is used.
      name = HasAll(sash_pos, kEdgeTop | kEdgeBottom) ? "SizeNS" : "VDivide";
    } else if ((sash_pos & (kEdgeLeft | kEdgeRight)) && !(hit & kFrameHitHeight)) {
      name = HasAll(sash_pos, kEdgeLeft | kEdgeRight) ? "SizeNE" : "HDivide";
    }
  }
  if (!name && (drag_style & kFrameDragDraggable) && !(hit & kFrameHitZone)) {
    // The hand appears only if there is something to move: content of 300 by 80 in a frame of 200
    // by 100 qualifies by its width alone.
    const WH size = SizeBeforeTransform();
    if (content_size.w > size.w || content_size.h > size.h) name = "Hand";
  }
  return name ? StockCursorByName(name) : NamedDrawingObject::GetCursor();
}

// ---- Keys ---------------------------------------------------------------------------------

unsigned long Frame::KeyChildClass() {
  // A frame without a child_type lets the keys reach any drawable. The result is 0 when even that
  // kernel type is not available.
  ObjType* type = child_type ? child_type : KernelType(kKernelDrawable);
  return type ? type->ClassID() : 0;
}

// A null result of a search means there is nowhere to go, and the selection then stays where it
// is. The two ones ask for notification and update.
void Frame::FocusFound(NamedDrawingObject* found) {
  if (found) FocusOnChild(found, 1, 1);
}

void Frame::Report(unsigned short code, void* data, bool drawnParentOnly) {
  // A connection that takes the report ends it, and the parent is told only otherwise.
  if (NotifyConnection(this, code, data)) return;
  NamedObject* up = ParentObject();
  if (!up || (drawnParentOnly && (up->ObjTag() & kTagDrawnMark) != kTagDrawnMark)) return;
  up->ActionNotify(this, code, data);
}

void Frame::EnterOnSelection() {
  for (NamedDrawingObject* child = selection_list.First(); child; child = selection_list.Next()) {
    // An icon is activated before its report goes out; other children are only reported.
    if (child->IsObjectOf("Icon")) child->ActivateIcon(true);
    Report(kActionEnterOnChild, child, false);
  }
}

// The child of the row above (below) that lies at the same x, within a
// unit; null when there is no such row.
NamedDrawingObject* Frame::GridNeighbour(NamedDrawingObject* from, bool forward) {
  const unsigned long type = KeyChildClass();
  const float u = frame_scalars::Unit();
  const XY at = from->PositionBeforeTransform();
  // Both loops move by this step, so they see only direct client children of the key type and
  // depend on the children being stored row by row.
  auto step = [&](NamedDrawingObject* c) {
    return forward ? NextClientChildInType(c, type) : PrevClientChildInType(c, type);
  };
  NamedDrawingObject* c = step(from);
  // Leaves the current row. Going down from y 0 with a unit of 1, children at y 0 are passed and
  // the first one at y 20 stops the loop. Going up, this stops at the last child of the row above.
  for (; c; c = step(c)) {
    const float y = c->PositionBeforeTransform().y;
    if (forward ? y > at.y + u : y < at.y - u) break;
  }
  if (!c) return nullptr;
  // Goes along the new row to the old x. Coming from x 50 with a unit of 1, children at 0 and 25
  // are passed and the one at 50 is taken, since 50 is at least 49. If the children run out, the
  // last one reached is the result.
  for (NamedDrawingObject* further = step(c); further; further = step(c)) {
    const float x = c->PositionBeforeTransform().x;
    if (forward ? x >= at.x - u : x <= at.x + u) break;
    c = further;
  }
  return c;
}

void Frame::StepSelection(bool forward, bool grid) {
  const unsigned long type = KeyChildClass();
  // Steps forward start at the first entry of the selection and steps backward at the last. With
  // nothing selected both directions go to the first offspring.
  NamedDrawingObject* c = forward ? selection_list.First() : selection_list.Last();
  if (!c) {
    FocusFound(FirstClientOffspringInType(type, 0));
    return;
  }
  // Moving by rows makes sense only for a direct child in a horizontal layout that wraps and is
  // not shown as a tree. In other cases the step goes through the offspring in order, nested ones
  // included.
  const bool gridRule = grid && c->parent == this && HasAll(layout, kLayHorizontal | kLayWrap) &&
                        !(show_style & kShowTreeView);
  if (gridRule) {
    FocusFound(GridNeighbour(c, forward));
    return;
  }
  FocusFound(forward ? NextClientOffspringInType(this, c, type, 0, 0) : PrevClientOffspringInType(this, c, type, 0, 0));
}

void Frame::FocusByLetter(unsigned key, const char* text) {
  const PlatformContext* context = g_platformContext;
  // With Ctrl or Alt held the key is taken as a command and not as a letter to search for.
  if (context && (context->modifierState & (kKeyStatusCtrl | kKeyStatusAlt))) return;
  // The typed text is preferred to the key code, which serves only when there is no text.
  const unsigned char first = text && *text ? static_cast<unsigned char>(*text) : static_cast<unsigned char>(key);
  if (key > 0xFF || first <= 32) return;
  // Only ASCII is lowered. Bytes from 0x80 up are compared as they are, so they match just in the
  // same case.
  const unsigned char k = first < 0x80 ? static_cast<unsigned char>(std::tolower(first)) : first;
  const unsigned long type = KeyChildClass();
  for (NamedDrawingObject* c = FirstClientOffspringInType(type, 0); c; c = NextClientOffspringInType(this, c, type, 0, 0)) {
    const unsigned char start = static_cast<unsigned char>(*TextOrEmpty(c->GetText()));
    // Adding 32 turns an ASCII capital into its small letter: a text starting with A (65) matches
    // the key a (97), because 65 + 32 is 97.
    if (start == 0 || start == k || start + 32 == k) {
      FocusFound(c);
      return;
    }
  }
}

bool Frame::WhenKey(unsigned key, const char* text) {
  // In a single column there is nothing beside a child, so Left and Right do not move the
  // selection there.
  const bool columnOnly = (layout & kLayVertical) && !(layout & kLayWrap);
  switch (key) {
    case kKeyEnter:
      EnterOnSelection();
      break;
    case kKeyEsc:
      Report(kActionEscape, nullptr, false);
      break;
    case kKeyLeft:
    case kKeyRight:
      if (!columnOnly) StepSelection(key == kKeyRight, false);
      break;
    case kKeyUp:
    case kKeyDown:
      // Only Up and Down ask for the movement by rows; Left and Right go through the children in
      // order.
      StepSelection(key == kKeyDown, true);
      break;
    case kKeyHome:
      FocusFound(FirstClientOffspringInType(KeyChildClass(), 0));
      break;
    case kKeyEnd:
      FocusFound(LastClientOffspringInType(KeyChildClass(), 0));
      break;
    default:
      FocusByLetter(key, text);
      break;
  }
  // The drawable sees each key after the frame has acted on it. The result is true whether or not
  // the key did anything.
  NamedDrawingObject::WhenKey(key, text);
  return true;
}

// ---- Reports of children ------------------------------------------------------------------

namespace {

// The name of the nearest "MenuItemHistory" above the sender, else the
// sender's own name.
const char* MenuName(NamedObject* sender) {
  // The search begins at the parent, so a sender that is itself a "MenuItemHistory" is not matched
  // here and gives its own name only if none lies above it.
  for (TreeNode* up = sender ? sender->parent : nullptr; up; up = up->parent) {
    NamedObject* object = NamedObjectOf(up);
    if (object && object->IsObjectOf("MenuItemHistory")) return object->Name();
  }
  return sender ? sender->Name() : nullptr;
}

// Whether a code's data is an object: the codes about children, menu
// choices and scroll bars. Other codes may carry texts or nothing, and
// their data is never read as an object.
bool CarriesObject(unsigned short code) {
  constexpr unsigned short kChildRemoved = 5;
  constexpr unsigned short kFirstScaleCode = 41;
  constexpr unsigned short kLastScaleCode = 47;
  // ActionNotify casts the data to an object only after this test. A code added here must
  // therefore always bring an object, or the cast would read something else as one.
  switch (code) {
    case kChildRemoved:
    case kActionChildDeleted:
    case kActionSelectChanged:
    case kActionChildClicked:
    case kActionEnterOnChild:
    case kActionChildActivated:
    case kActionChildChanged:
    case kActionMenuChosen:
      return true;
    default:
      return code >= kFirstScaleCode && code <= kLastScaleCode;
  }
}

// The argument carries the object's own class, or the kernel type Object for a null object. A null
// child is thus still passed to the handler as an argument.
void AddObject(Dictionary* args, const char* name, NamedObject* object) {
  ObjType* type = object ? object->MyClass() : nullptr;
  if (!type) type = KernelType(kKernelObject);
  if (!type) return;
  TaggedValue value(type, ZeroValue());
  value.value.p = object;
  AddObjectArgument(args, name, value);
}

void AddText(Dictionary* args, const char* name, const char* text) {
  ObjType* type = KernelType(kKernelString);
  if (!type) return;
  Value v = ZeroValue();
  // A missing text stays a null string and is not turned into an empty one.
  v.p = text ? NewString(text) : nullptr;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

void AddInt(Dictionary* args, const char* name, long number) {
  ObjType* type = KernelType(kKernelInt);
  if (!type) return;
  Value v = ZeroValue();
  v.i = number;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

}  // namespace

// The stages run from the most specific to the most general, and the first that settles a report
// ends it: scroll bars, the frame's own focus steps, layout, selection by click, menu, script
// handler, connection, parent. Moving a stage changes which reports the later ones get to see.
int Frame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (ScrollBarReport(sender, code)) return 0;
  // The frame's own focus animation steps stay the drawable's.
  if (sender == this && (code == kActionEnterActor || code == kActionLeaveActor || code == kActionEnterActorCleared))
    return NamedDrawingObject::ActionNotify(sender, code, data);
  // A request to lay out again stops at this frame. The result is 127 when the frame arranges its
  // children, and 0 when its layout is neither horizontal nor vertical.
  if (code == kActionRelayout) {
    if (!(layout & (kLayHorizontal | kLayVertical))) return 0;
    ConfigureChildren(nullptr);
    return 127;
  }
  NamedDrawingObject* drawn = DrawableOf(sender);
  // Only a drawn direct child that is no frame is selected by a click. Clicks on nested frames or
  // deeper children go on to the stages below.
  if (code == kActionChildClicked && drawn && drawn->parent == this &&
      (drawn->ObjTag() & kTagDrawnMark) == kTagDrawnMark && !(drawn->ObjTag() & kTagFrame)) {
    Select(drawn, (show_style & kShowMultiSel) ? kSelectAdd : kSelectAlone, 1, 1);
    return 0;
  }
  if (code == kActionMenuChosen && HasScriptMethod(this, "OnMenuActivate")) {
    // The answer of the handler is not looked at: once a frame has "OnMenuActivate", the choice
    // ends here.
    OfferMenuCommand(this, sender);
    return 0;
  }
  if (HasScriptMethod(this, "OnChildAction")) {
    DictionaryPtr args = NewHandlerArguments(this);
    AddInt(args.get(), "action", code);
    // If the data is no object, the handler gets the sender as "child" instead.
    const bool objectData = data && CarriesObject(code);
    AddObject(args.get(), "child", objectData ? static_cast<NamedObject*>(data) : sender);
    TaggedValue result;
    // Releasing the pointer hands the arguments over to the call, so args must not be used after
    // this line.
    const bool ran = CallScript("OnChildAction", args.release(), result);
    // The report is taken only if the handler ran and returned a typed value other than 0;
    // otherwise it goes on. The answer is read before Clearance empties the result.
    const bool taken = ran && result.tag && result.value.i != 0;
    result.Clearance();
    if (taken) return 0;
  }
  // Tested after the script handler, so a handler still hears of such a code although it goes no
  // further up.
  if (code == kActionNotPassedOn) return 0;
  // The next receiver sees this frame as the sender, so the original sender travels as the data
  // when there is none. For the frame's own reports it stays null.
  void* passed = data ? data : (sender == this ? nullptr : sender);
  if (!NotifyConnection(this, code, passed))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, passed);
  return 0;
}

bool Frame::OfferMenuCommand(NamedDrawingObject* receiver, NamedObject* item) {
  if (!receiver || !HasScriptMethod(receiver, "OnMenuActivate")) return false;
  DictionaryPtr args = NewHandlerArguments(receiver);
  AddText(args.get(), "menu", MenuName(item));
  AddObject(args.get(), "item", item);
  TaggedValue result;
  const bool ran = receiver->CallScript("OnMenuActivate", args.release(), result);
  // Only the low 16 bits of the answer count, so 1 means handled while 0x10000 does not.
  const bool handled = ran && result.tag && (result.value.u & 0xFFFF) != 0;
  result.Clearance();
  return handled;
}

NamedDrawingObject* Frame::GetHyperLinkTarget() {
  // A frame with the top level layout is its own target for links; others leave the question to
  // the drawable.
  return (layout & kLayTopLevel) ? this : NamedDrawingObject::GetHyperLinkTarget();
}

// ---- Picking ------------------------------------------------------------------------------

void Frame::PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                         const XY* offset, const Matrix3* matrix) {
  if (!firstChild) return;
  // The shortcut below needs children sorted along one axis. Without either order flag the
  // drawable's full walk is used, and with both flags the order by y decides.
  const bool column = state & kDrawStateOrderedByY;
  if (!column && !(state & kDrawStateOrderedByX)) {
    NamedDrawingObject::PickChildren(list, region, stopAt, offset, matrix);
    return;
  }
  const XY origin = DrawPositionBeforeTransform(offset);
  Matrix3 m;
  const Matrix3* childMatrix = GetTransformMatrix(m, matrix) ? &m : nullptr;
  // The region's box in the content's units, along the list.
  const os::IRect box = region.Box();
  const float px = PixelLength(1);
  const XY start = ChildStartXY();
  const float base = column ? origin.y + start.y : origin.x + start.x;
  // Turns pixels into content units. With a box top of 200, a pixel length of 0.5, an origin of 10
  // and a start of -50, base is -40 and low is 100 + 40 = 140.
  const float low = (column ? box.top : box.left) * px - base;
  const float high = (column ? box.bottom : box.right) * px - base;
  // The frame's own bars lie at the start of the ring.
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* bar = DrawableOf(n);
    if (!bar || !(bar->draw_style & kDrawStyleNonClient)) break;
    bar->PickHit(list, region, stopAt, &origin, childMatrix);
  }
  NamedDrawingObject* from = FirstVisibleItem();
  // Starting at the first visible item skips what lies before it; without one the walk begins at
  // the first child.
  TreeNode* n = from ? static_cast<TreeNode*>(from) : firstChild;
  bool inserted = false;
  do {
    NamedDrawingObject* child = DrawableOf(n);
    // The ring is advanced before the child is looked at, so that continue moves on as well and
    // the loop ends on coming back to the first child.
    n = n->Next();
    if (!child || (child->draw_style & kDrawStyleNonClient)) continue;
    const XY at = child->PositionBeforeTransform();
    const WH size = child->SizeBeforeTransform();
    const float place = column ? at.y : at.x;
    const float length = column ? size.h : size.w;
    // Tests overlap along the sorted axis only. With low 140 and high 160, a child at 130 with a
    // length of 20 is taken, since 130 is above 120; one at 120 ends exactly at 140 and is not.
    if (place > low - length && place <= high) {
      inserted = true;
      if (ObjectTreeList* node = list.Insert(child)) child->PickChildren(*node, region, stopAt, &origin, childMatrix);
    } else if (inserted && place > high) {
      // Because the children are sorted, nothing after this one can overlap. The walk stops early
      // only once a child has been found.
      break;
    }
  } while (n != firstChild);
}
