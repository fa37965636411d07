// An icon's pointer events: presses select, tick check boxes and arm
// renaming; releases finish the selection or start the rename timer; a
// double click cancels a pending rename; the pointer's hover highlights.
#include <cmath>
#include <string>

#include "engine/app/app_context.h"
#include "engine/files/icon.h"
#include "engine/platform/cursor_stock.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// How near a release must stay to its press: to arm renaming, and to make
// one of several selected items the only one.
constexpr float kRenameSlopPixels = 4;
constexpr float kReselectSlopPixels = 8;
// Action codes the view hears.
constexpr unsigned short kNotifyDoubleClicked = 16;
constexpr unsigned short kNotifyHighlighted = 12;
constexpr unsigned short kNotifyDehighlighted = 13;
constexpr unsigned short kNotifyBoxCleared = 65;
constexpr unsigned short kNotifyBoxTicked = 67;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// Compares each axis by itself, so the area is a square around the press and its edge counts as
// near. With a slop of 4 and a press at (100, 100), a release at (104, 96) is near and one at
// (105, 100) is not.
bool Near(const XY& a, const XY& b, float pixels) {
  const float slop = Pixels(pixels);
  return std::fabs(a.x - b.x) <= slop && std::fabs(a.y - b.y) <= slop;
}

// Half a second stands in while there is no platform context to ask.
uint32_t DoubleClickTime() { return g_platformContext ? g_platformContext->displayMetrics.doubleClickMs : 500; }

}  // namespace

// Answers the hit bits for the event's position. The code starts at 0, so a position that
// CheckHitState reports nothing for matches none of the kIconHit tests. The child it finds is not
// used.
unsigned long Icon::HitAt(WinEventStruct* event) {
  const XY at = event->Position();
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  CheckHitState(at.x, at.y, code, child, nullptr, 1);
  return code;
}

// Icons that are entries of a list take a separate path before anything else. The range test
// relies on the numeric order of the event codes: a code outside press to pointer move, or a null
// event, goes straight to Sizable, so the cases below can use the event freely.
int Icon::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (IsListEntry()) return EntryEvent(window, code, event);
  if (!event || code < kEventButtonPress || code > kEventPointerMove) return Sizable::WhenEvent(window, code, event);
  switch (code) {
    case kEventButtonPress:
      if (event->Button() == kLeftButton) {
        Press(window, event);
      } else if (event->Button() == kRightButton) {
        Frame* view = GetView();
        // A right press on an icon that is already selected does not ask the view for
        // kSelectAlone. Only an unselected icon in a view becomes the single selection.
        if (!view || (iconFlags & kIconSelected)) {
          Selected(1);
        } else {
          RaiseOnView("OnItemSelected");
          SelectCode(view, kSelectAlone);
        }
        if (NamedDrawingObject* holder = GetViewHolder(); holder && view) holder->ChildRequestGrab(view, 1);
      }
      return 1;
    case kEventButtonRelease:
      Release(event);
      return 1;
    case kEventDoubleClick:
      // A quick second press of another button is handled as a plain press. The event still
      // carries its button, so a second right press runs the right button's branch above.
      if (event->Button() != kLeftButton) return WhenEvent(window, kEventButtonPress, event);
      DoubleClick(event);
      return 1;
    case kEventCursorEnter:
      CursorEntered(window, event);
      return 0;
    case kEventCursorLeave:
      // The base class handles the leaving first; the icon adds the effects of its shown picture,
      // and only when it is cursor sensitive.
      Sizable::WhenEvent(window, code, event);
      if (draw_style & kDrawStyleCursorSensitive)
        if (NamedDrawingObject* shown = PressedImage()) shown->StartLeaveEffects();
      return 0;
    case kEventDrag:
    case kEventPointerMove:
      // Hover state is brought up to date before the base class sees the move, and the base
      // class's answer is the one returned.
      PointerMoved(code, event);
      return Sizable::WhenEvent(window, code, event);
    default:
      return Sizable::WhenEvent(window, code, event);
  }
}

int Icon::EntryEvent(WinObject* window, int code, WinEventStruct* event) {
  // A quick second press chooses again.
  if ((code == kEventButtonPress || code == kEventDoubleClick) && !(state & kDrawStateDisabled)) {
    if (Frame* list = FrameOf(ParentObject())) {
      // Ctrl is read from the platform's keyboard state, and counts as not held while there is no
      // platform context.
      const bool control = g_platformContext && (g_platformContext->keyboardState & kKeyStatusCtrl);
      list->ChooseChild(this, kActionSelectChanged, control);
      return 1;
    }
  }
  return Sizable::WhenEvent(window, code, event);
}

// ---- Press ------------------------------------------------------------------------------------

bool Icon::PressOnCheckBox(Frame* view) {
  // The kIconOnFocus bit is the tick itself. Clearing it leaves the selection alone, while setting
  // it also makes the icon the only selected one.
  if (style & kIconOnFocus) {
    style &= ~kIconOnFocus;
    UpdateSelf(0);
    Notify(kNotifyBoxCleared);
    return true;
  }
  style |= kIconOnFocus;
  // An icon that is already selected redraws itself to show the tick; for an unselected one that
  // is left to the selection change that follows.
  if (iconFlags & kIconSelected) UpdateSelf(0);
  SelectAlone(view);
  Notify(kNotifyBoxTicked);
  return true;
}

// Answers false only for a press that arms renaming, which the caller then also hands to Sizable
// as an ordinary press. In all other cases the press is used up here.
bool Icon::PressSelects(Frame* view, unsigned long hit) {
  const unsigned long viewStyle = view->GetShowStyle();
  const bool selected = iconFlags & kIconSelected;
  if ((style & kIconCheckBox) && (hit & kIconHitCheckBox)) {
    PressOnCheckBox(view);
    return true;
  }
  // Renaming needs an icon that was selected before this press. The first press on the text
  // therefore selects, and a later one arms the rename; Release then starts the timer.
  if (selected && (hit & kIconHitText) && (viewStyle & kShowEditable)) {
    iconFlags |= kIconRenamePending;
    return false;
  }
  bool ticked = false;
  // A press beside the box ticks an unticked icon but never clears a tick; only a press on the box
  // itself does that.
  if ((style & kIconCheckBox) && !(style & kIconOnFocus)) {
    style |= kIconOnFocus;
    ticked = true;
  }
  const bool multi = viewStyle & kShowMultiSel;
  // Two cases wait for the release: a selected item of a multiple selection, so that the press
  // does not break up the group, and icons with kIconReleaseSelect, which are not selected by a
  // press at all.
  if (!(multi && selected) && !(style & kIconReleaseSelect)) {
    if (!selected || view->NumberOfSelections() > 1) {
      SelectAlone(view);
    } else if (view->ChildRequestDragStyle(this) == 0) {
      // This icon is already the only selection and the view reports no drag style for it. It is
      // activated now, and the flag makes Release raise "OnItemSelected" and select it again. With
      // a nonzero drag style nothing is selected here.
      SelectCode(view, kSelectActivate);
      iconFlags |= kIconSelectOnRelease;
      if (ticked) UpdateSelf(0);
    }
  }
  if (ticked) Notify(kNotifyBoxTicked);
  return true;
}

// The open picture counts only while the icon is expanded and has one; otherwise it is the plain
// image. Both may be missing, so callers must test the result for null.
NamedDrawingObject* Icon::PressedImage() {
  NamedDrawingObject* open = DrawableOf(image_open);
  return IsExpanded() && open ? open : DrawableOf(image);
}

void Icon::Press(WinObject* window, WinEventStruct* event) {
  // A press puts away the hint, and one still waiting to show.
  if ((draw_style & kDrawStylePopHint) && g_platformContext) g_platformContext->HideHintInfo(nullptr);
  Frame* view = GetView();
  // Stored before any of the early returns, because Release measures the pointer's travel from
  // this point.
  pressPoint_ = event->Position();
  const unsigned long hit = HitAt(event);
  if (NamedDrawingObject* shown = PressedImage()) shown->StartPressEffects();
  if (view)
    if (NamedObject* sound = NamedObjectOf(view->MyChild("select_sound")); sound && sound->ObjTag2() == kSoundTag2)
      PlayEffectSound(sound, true);
  // Without a view the style is 0, so every view style test below fails and the press reaches the
  // branch for icons without a view.
  const unsigned long viewStyle = view ? view->GetShowStyle() : 0;
  // In a tree view three presses toggle instead of selecting: one on the check box area, one on
  // the image of a top level icon, and one anywhere on an icon with kIconEnterToAct that has
  // something to open. They return before the selection code runs.
  const bool toggles = (viewStyle & kShowTreeView) &&
                       ((hit & kIconHitCheckBox) || ((hit & kIconHitImage) && IsTopLevel()) ||
                        ((style & kIconEnterToAct) && !IsLeaf()));
  if (toggles) {
    ToggleFromPointer(view, hit, false);
    return;
  }
  // A press on the text leaves a running edit open; a press anywhere else ends it.
  if (!(hit & kIconHitText)) EndEditing(false);
  if (view && (viewStyle & kShowMultiSel)) {
    // Ctrl adds or removes this one item, and Shift selects a range. Both set
    // kIconModifierSelected, which keeps the release from reducing the selection to this item:
    // after Ctrl adds a third item, all three stay selected.
    if (event->ControlDown()) {
      SelectCode(view, (iconFlags & kIconSelected) ? kSelectRemove : kSelectAdd);
      iconFlags |= kIconModifierSelected;
      return;
    }
    if (event->ShiftDown()) {
      SelectCode(view, kSelectRange);
      iconFlags |= kIconModifierSelected;
      return;
    }
  }
  if (!view) {
    Selected(1);
    Sizable::WhenEvent(window, kEventButtonPress, event);
    return;
  }
  if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildRequestGrab(view, 1);
  const bool multi = viewStyle & kShowMultiSel;
  // Single selection, tree and kShowNodeAtRoot views share the rules in PressSelects. Only a plain
  // multiple selection view goes on below.
  if (!multi || (viewStyle & kShowTreeView) || (viewStyle & kShowNodeAtRoot)) {
    // A press that arms renaming is also an ordinary press of the drawable
    // (its handler runs; the window may start a drag from it).
    if (!PressSelects(view, hit)) Sizable::WhenEvent(window, kEventButtonPress, event);
    return;
  }
  if ((style & kIconCheckBox) && (hit & kIconHitCheckBox)) {
    PressOnCheckBox(view);
    return;
  }
  // In a plain multiple selection view each press works as if Ctrl were held. Pressing A and then
  // B selects both, and pressing A again leaves only B.
  SelectCode(view, (iconFlags & kIconSelected) ? kSelectRemove : kSelectAdd);
}

// ---- Release ----------------------------------------------------------------------------------

void Icon::Release(WinEventStruct* event) {
  Frame* view = GetView();
  const unsigned long viewStyle = view ? view->GetShowStyle() : 0;
  const XY at = event->Position();
  // While a rename is pending, the release leaves the selection alone, even when the pointer has
  // moved too far to start the timer.
  if ((iconFlags & kIconRenamePending) && (viewStyle & kShowEditable)) {
    if (Near(at, pressPoint_, kRenameSlopPixels) && g_platformContext) {
      // The timer waits as long as a double click may take, so that a second press can still
      // arrive and cancel the rename.
      g_platformContext->AddTimerEvent(0, this, kIconTimerRename, nullptr, DoubleClickTime());
      iconFlags |= kIconTimerArmed;
    }
  } else if (view) {
    const bool selected = iconFlags & kIconSelected;
    // True when the press left the selection for the release to settle: always with
    // kIconReleaseSelect, and for a selected item in a multiple selection view with
    // kShowNodeAtRoot, unless Ctrl or Shift already changed the selection.
    const bool keep = (style & kIconReleaseSelect) || ((viewStyle & kShowMultiSel) && (viewStyle & kShowNodeAtRoot) &&
                                                      selected && !(iconFlags & kIconModifierSelected));
    if (iconFlags & kIconSelectOnRelease) {
      iconFlags &= ~kIconSelectOnRelease;
      RaiseOnView("OnItemSelected");
      SelectCode(view, kSelectAlone);
    } else if (!keep) {
      RaiseOnView("OnItemSelectRelease");
      SelectCode(view, kSelectActivate);
    } else if (selected) {
      // With five items selected, pressing and releasing one of them within the slop leaves only
      // that one selected. If the pointer travelled further, the item is just activated and the
      // selection is not reduced.
      if (!(style & kIconReleaseSelect) && view->NumberOfSelections() > 1 && Near(at, pressPoint_, kReselectSlopPixels))
        SelectAlone(view);
      else
        SelectCode(view, kSelectActivate);
    } else if (viewStyle & kShowMultiSel) {
      // An unselected icon gets this far only with kIconReleaseSelect, whose press selected
      // nothing. A multiple selection view adds it to the others; any other view selects it alone.
      SelectCode(view, kSelectAdd);
      RaiseOnView("OnItemSelected");
    } else {
      SelectAlone(view);
    }
  }
  // The flag describes one press only, so it must not reach the next release.
  iconFlags &= ~kIconModifierSelected;
  if (NamedDrawingObject* shown = PressedImage()) shown->StartReleaseEffects();
}

// ---- Double click -----------------------------------------------------------------------------

void Icon::DoubleClick(WinEventStruct*) {
  // The rename timer is not removed and may still fire. WhenTimerEvent then finds this bit cleared
  // and opens no editor.
  iconFlags &= ~kIconRenamePending;
  Frame* view = GetView();
  if (!view) return;
  // Only an item with children in a tree view is toggled by a double click. Everything else
  // reports the double click to the script and to the view.
  if (!(view->GetShowStyle() & kShowTreeView) || IsLeaf()) {
    RaiseOnView("OnItemDClicked");
    Notify(kNotifyDoubleClicked);
    return;
  }
  // The hit bits are those stored by the last pointer move, not worked out from this event. With
  // none stored, nothing toggles.
  const unsigned long pick = g_platformContext ? g_platformContext->pickState : 0;
  if (pick & (kIconHitImage | kIconHitText)) ToggleFromPointer(view, pick, true);
}

// ---- Hover ------------------------------------------------------------------------------------

void Icon::PointerMoved(int code, WinEventStruct* event) {
  NamedDrawingObject* holder = GetViewHolder();
  if (!holder) return;
  const unsigned long hit = HitAt(event);
  // Only plain moves store the hit bits, not drags. GetCursor and DoubleClick read them later.
  if (code == kEventPointerMove && g_platformContext) g_platformContext->pickState = hit;
  Frame* view = GetView();
  // Highlighting follows the pointer when the view has kShowCruise or the icon itself is cursor
  // sensitive; otherwise only the hints and the notifications below take effect.
  const bool follows = (view && (view->GetShowStyle() & kShowCruise)) || (draw_style & kDrawStyleCursorSensitive);
  PlatformContext* context = g_platformContext;
  const bool hints = (draw_style & kDrawStylePopHint) && context;
  if (hit & (kIconHitImage | kIconHitText)) {
    if (hints && !(context->popupFlags & kPopupHintsSuppressed)) context->HintInfoPending(this);
    // The flag limits the focus request, the redraw and "OnItemHighlight" to the first move onto
    // the image or text. The notification after this block goes out on every such move.
    if (!(iconFlags & kIconHighlighted) && follows) {
      iconFlags |= kIconHighlighted;
      holder->ChildRequestFocus(this, 1, 1);
      UpdateSelf(0);
      RaiseOnView("OnItemHighlight");
    }
    Notify(kNotifyHighlighted);
  } else {
    if (hints) context->HideHintInfo(this);
    if ((iconFlags & kIconHighlighted) && follows) {
      iconFlags &= ~kIconHighlighted;
      holder->ChildReleaseFocus();
      UpdateSelf(0);
      RaiseOnView("OnItemDehighlight");
    }
    Notify(kNotifyDehighlighted);
  }
}

// The hint waits for the pointer to reach the image or the text.
void Icon::CursorEntered(WinObject* window, WinEventStruct* event) {
  // WhenEvent does not pass the enter event to Sizable, so this method sets the cursor state,
  // calls the handler and tells the sensor itself. The sensor is told even when the icon is not
  // cursor sensitive.
  state |= kDrawStateCursorInside;
  if (draw_style & kDrawStyleCursorSensitive) {
    CallHandler("OnCursorEnter", MakeCursorCallback(event));
    StartEnterEffects();
    if (NamedDrawingObject* shown = PressedImage()) shown->StartEnterEffects();
  }
  TellSensor(window, kEventCursorEnter, event);
}

NamedObject* Icon::GetCursor() {
  if (IsListEntry() || !g_platformContext) return Sizable::GetCursor();
  const unsigned long pick = g_platformContext->pickState;
  // Image and text are tested before the other areas, so they decide when several bits are set.
  // Icons with kIconEnterToAct get the pointing hand; others get "HandDClick", or the pointing
  // hand if there is no such cursor.
  if (pick & (kIconHitImage | kIconHitText)) {
    if (style & kIconEnterToAct) return g_platformContext->StockCursor(kStockHandPoint);
    if (NamedObject* named = g_platformContext->GetCursor("HandDClick")) return named;
    return g_platformContext->StockCursor(kStockHandPoint);
  }
  if (pick & (kIconHitCheckBox | kIconHitOtherArea | kIconHitSubArea))
    return g_platformContext->StockCursor(kStockHandPoint);
  return g_platformContext->StockCursor(kStockPointer);
}

// ---- Renaming timer ---------------------------------------------------------------------------

void Icon::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kIconTimerRename || IsListEntry()) return Sizable::WhenTimerEvent(code, data);
  iconFlags &= ~kIconTimerArmed;
  Frame* view = GetView();
  // All conditions are tested again, because during the wait a double click may have cleared the
  // pending bit, or the view may have gone or stopped being editable.
  if ((iconFlags & kIconRenamePending) && view && (view->GetShowStyle() & kShowEditable)) {
    view->Select(this, kSelectAloneKeepChild, 0, 1);
    Editable(view);
    if (editor) editor->UpdateSelf(0);
  }
  // Cleared whether or not an editor opened, so that one armed press leads to at most one rename.
  iconFlags &= ~kIconRenamePending;
}

// ---- Instance menu --------------------------------------------------------------------------

NamedDrawingObject* Icon::GetInstanceMenu(DrawingComposite* requester) {
  PlatformContext* context = g_platformContext;
  Frame* view = GetView();
  // While a popup menu is already up, or without a view, the icon offers none.
  if (!context || context->popupMenu || !view) return nullptr;
  DictionaryPtr args = NewHandlerArguments(view);
  // The icon travels to the script typed as its own class, or as a plain drawable when it has
  // none.
  TaggedValue item(MyClass() ? MyClass() : KernelType(kKernelDrawable), ZeroValue());
  item.value.p = this;
  AddObjectArgument(args.get(), "icon", item);
  TaggedValue result;
  std::string menuName;
  // The arguments are released to CallScript, so this method no longer frees them. The menu name
  // is copied into menuName before the result is cleared, because the text may not outlive it.
  if (view->CallScript("OnIconMenu", args.release(), result) && result.tag && result.Kind() == kValueString &&
      result.value.s)
    menuName = result.value.s;
  result.Clearance();
  if (!menuName.empty() && requester) {
    // The script's answer names a menu file. If the name is empty, there is no requester or the
    // file does not load, the view's own menu is used.
    if (DrawingComposite* menu = LoadInstanceMenuFile(requester, menuName.c_str())) {
      context->popupMenu = menu;
      // The loaded menu is kept in popupMenu; what is returned is the view, the same owner that
      // GetInstanceMenuOwner gives.
      return view;
    }
  }
  return view->GetInstanceMenu(requester);
}

NamedDrawingObject* Icon::GetInstanceMenuOwner() {
  if (Frame* view = GetView()) return view;
  return Sizable::GetInstanceMenuOwner();
}
