/*
 * Opens, sizes, places and closes the pop-up window of a drop item, and routes its keys and
 * presses. Opening measures the sheet, asks the parent item for a position, makes the window,
 * starts sound and animation and then takes the grab. Closing gives the grab back at once but
 * keeps the window until a closing animation ends, which KPAnimationStop reports. The flags
 * opened_, opening_, closing_ and inputGrab_ carry this state between the calls, and events are
 * dropped while an animation runs. Choices made inside are passed to the parent item.
 */
#include "engine/ui/controls/menus/drop_sheet.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/os/window.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/key_code.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/menus/menu_item.h"
#include "engine/ui/controls/paint/paint_device.h"

// Asked only when the sheet's parent is no drop item; SheetPosition falls back to the default
// position when it is null or answers false.
ModelSheetPlacement g_modelSheetPlacement = nullptr;

namespace {

// A frame counts as sized when it is larger than this in both directions,
// in pixels.
constexpr int kSizedFrame = 16;
// The border kinds of a sheet's single frame: a sheet's and a menu's.
constexpr unsigned short kSheetFrameBorder = 11;
constexpr unsigned short kMenuFrameBorder = 12;

Frame* FirstFrameChild(NamedObject* holder) {
  for (TreeNode* node : ChildrenOf(holder))
    if (Frame* frame = FrameOf(node)) return frame;
  return nullptr;
}

// The style-image slots of a menu's and a sheet's border.
constexpr int kMenuBorderSlot = 12;
constexpr int kSheetBorderSlot = 13;
constexpr int kNoBorderSlot = -1;
// The background flags a border image keeps, and the one it gets.
constexpr unsigned long kBorderKeptFlags = 0x20000;
constexpr unsigned long kBorderAddedFlags = 0x100;

// The first of the style's own border and its style image that exists.
NamedDrawingObject* StyleBorder(NamedDrawingObject* owner, NamedObject* own, int slot, unsigned long* style) {
  // The caller's style changes only when a border is found. A style of 0x20005 then becomes
  // 0x20100: the kept bit stays, the low bits go and the added bit comes in.
  NamedDrawingObject* found = DrawableOf(own);
  if (!found && slot != kNoBorderSlot && g_appContext) found = DrawableOf(g_appContext->GetStyleImage(slot, owner));
  if (found && style) *style = (*style & kBorderKeptFlags) | kBorderAddedFlags;
  return found;
}

}  // namespace

DropSheet* DropSheetOf(NamedObject* object) { return dynamic_cast<DropSheet*>(object); }

DropSheet::DropSheet(unsigned long classId, const char* name, NamedObject* parent)
    : DrawingComposite(classId, name, parent) {
  // A new sheet is hidden and cannot be picked; OpenWindow clears both flags and closing sets them
  // again.
  status |= kCompositeMenuMode | kCompositeKeepParentFocus;
  draw_style |= kDrawStyleHidden | kDrawStylePickDisable;
}

// ---- Opening -----------------------------------------------------------------------------

WH DropSheet::SheetSize() {
  Frame* frame = FirstFrameChild(this);
  const float sized = PixelLength(kSizedFrame);
  PlatformContext* context = g_platformContext;
  // The platform's current pop-up menu is not configured again here.
  if (!context || context->popupMenu != this) ConfigureChildren(nullptr);
  if (!frame) return NamedDrawingObject::ChildrenSize(true);
  const WH shown = frame->Size();
  if (shown.w > sized && shown.h > sized) return NamedDrawingObject::ChildrenSize(true);
  // A frame not yet larger than 16 pixels both ways is fitted to its content. Children of 100 by
  // 60 with margins of 4 on every side give 108 by 68, which is forced on the frame and used for
  // the window.
  WH size = frame->DefaChildrenSize();
  size.w += frame->left_margin + frame->right_margin;
  size.h += frame->top_margin + frame->bottom_margin;
  frame->SizeConfigure(size.w, size.h, 1);
  return size;
}

// The parent item decides first, then the 3D placement, then the default. The first two may set
// anchor_; the default resets it, so no anchor of an earlier opening stays.
XY DropSheet::SheetPosition(const WH& size) {
  if (DropItem* item = DropItemOf(ParentObject())) return item->PopPosition(size, anchor_);
  XY position{0, 0};
  if (g_modelSheetPlacement && g_modelSheetPlacement(this, size, position, anchor_)) return position;
  anchor_ = XY{0, 0};
  return DefaultPopPosition(size);
}

// Only a menu item's sheet can be silent. kDropForceAnimation overrides that, and an item without
// a holder counts as silent.
bool DropSheet::Silent() {
  auto* item = dynamic_cast<MenuItem*>(ParentObject());
  if (!item || (item->style & kDropForceAnimation)) return false;
  DrawingComposite* holder = item->Holder();
  return !holder || (holder->status & kCompositeMenuMode);
}

void DropSheet::TakeGrab() {
  // A floating sheet takes no grab, so it does not close on a press outside either: WhenEvent
  // looks for such presses only while inputGrab_ is set.
  if (win_style & kCompositeStyleFloating) return;
  DropItem* item = DropItemOf(ParentObject());
  DrawingComposite* holder = item ? item->Holder() : nullptr;
  if (!holder) return;
  holder->ChildRequestGrab(this, 1);
  holder->SetGrabWindow(window);
  // The outermost sheet of a chain holds the window system's grab; the
  // inner ones get their keys through their holders.
  os::Window* shown = window ? window->WindowID() : nullptr;
  if (shown && !DropSheetOf(holder)) {
    shown->GrabInput();
    inputGrab_ = true;
  }
}

// Can be called repeatedly. The holder's grab child and grab window are cleared only while they
// are still this sheet's own, so a grab that has passed to another sheet survives.
void DropSheet::ReleaseGrab() {
  DropItem* item = DropItemOf(ParentObject());
  if (DrawingComposite* holder = item ? item->Holder() : nullptr) {
    if (holder->GrabChild() == this) holder->ChildReleaseGrab();
    if (window && holder->GetGrabWindow() == window) holder->SetGrabWindow(nullptr);
  }
  if (!inputGrab_) return;
  inputGrab_ = false;
  if (os::Window* shown = window ? window->WindowID() : nullptr) shown->ReleaseInput();
}

void DropSheet::OpenWindow(const char* title, unsigned char) {
  if (PlatformContext* context = g_platformContext) context->HideHintInfo(nullptr);
  if (close_sound && EffectSoundPlaying(close_sound)) PlayEffectSound(close_sound, false);
  // Reopened while its closing animation runs. closing_ is cleared before the animation is
  // stopped, because KPAnimationStop closes the window while that flag is set.
  if (closing_) {
    closing_ = false;
    if (close_animation) RunEffectAnimation(close_animation, kAnimationStop);
  }
  if (opened_ && window) return;
  if (!parent) return;
  // An empty sheet still makes a window of one pixel.
  WH size = SheetSize();
  size.w = std::max(size.w, PixelLength(1));
  size.h = std::max(size.h, PixelLength(1));
  const XY position = SheetPosition(size);
  win_width = size.w;
  win_height = size.h;
  win_x = position.x;
  win_y = position.y;
  // The window is made with a style of its own kind, and the sheet's own bits come back right
  // after. They must be back before TakeGrab, which tests the floating bit.
  const unsigned long own = win_style;
  win_style = (own & kCompositeStyleWYMWindow) |
              ((own & kCompositeStyleFloating) ? kSheetFloatingWindowStyle : kSheetWindowStyle);
  draw_style &= ~(kDrawStyleHidden | kDrawStylePickDisable);
  DrawingComposite::OpenWindow(title, 0);
  win_style = own;
  opened_ = true;
  if (!Silent()) {
    if (open_sound) PlayEffectSound(open_sound, true);
    if (open_animation) {
      // Set before the animation starts, since WhenEvent holds back events by this flag.
      opening_ = true;
      RunEffectAnimation(open_animation, kAnimationStart);
    }
  }
  // Comes last because the grab needs the window that was just made.
  TakeGrab();
}

// ---- Closing -----------------------------------------------------------------------------

void DropSheet::CloseWindow() {
  if (open_sound && EffectSoundPlaying(open_sound)) PlayEffectSound(open_sound, false);
  if (opening_) {
    opening_ = false;
    if (open_animation) RunEffectAnimation(open_animation, kAnimationStop);
  }
  // A second call during the closing animation ends here, as opened_ is already false; the window
  // then waits for KPAnimationStop.
  if (!opened_) return;
  opened_ = false;
  ReleaseGrab();
  // Picking stops at once, while hiding waits for the end of the animation. A sheet marked for
  // destruction skips sound and animation and closes directly.
  draw_style |= kDrawStylePickDisable;
  const bool animated = !Silent() && !(flags & kObjMarkedDestroy);
  if (animated && close_sound) PlayEffectSound(close_sound, true);
  if (animated && close_animation) {
    // The window stays until the animation ends.
    closing_ = true;
    RunEffectAnimation(close_animation, kAnimationStart);
    return;
  }
  draw_style |= kDrawStyleHidden;
  DrawingComposite::CloseWindow();
}

void DropSheet::KPAnimationStop(KPAnimationInterface* animation) {
  NamedObject* stopped = animation ? animation->AnimationObject() : nullptr;
  DrawingComposite::KPAnimationStop(animation);
  if (stopped && stopped == open_animation) opening_ = false;
  // Without closing_ the end of the closing animation is ignored, so a sheet reopened in the
  // meantime keeps its window.
  if (!stopped || stopped != close_animation || !closing_) return;
  closing_ = false;
  draw_style |= kDrawStyleHidden;
  DrawingComposite::CloseWindow();
}

void DropSheet::CloseFromOutside() {
  DropItem* item = DropItemOf(ParentObject());
  // The outermost item of the chain of open sheets.
  for (DropSheet* sheet = DropSheetOf(item ? item->Holder() : nullptr); sheet; sheet = DropSheetOf(item->Holder())) {
    // Climbs from item to the sheet around it to that sheet's item. For a sub-menu opened from a
    // menu of a menu bar it ends at the bar's item, whose CloseSheet is then called.
    DropItem* outer = DropItemOf(sheet->ParentObject());
    if (!outer) break;
    item = outer;
  }
  if (!item) {
    CloseWindow();
    return;
  }
  if (DrawingComposite* holder = item->Holder()) {
    // The holder drops its focus on the item, and a holder other than a Menu leaves menu mode,
    // before the sheet closes.
    if (holder->FocusChild() == item) holder->ChildReleaseFocus();
    if (!dynamic_cast<Menu*>(holder)) holder->status &= ~kCompositeMenuMode;
  }
  item->CloseSheet(1);
}

bool DropSheet::PressedOutside(WinEventStruct* event) {
  if (!event || !window) return false;
  XYWH r{};
  window->Rect(&r);
  // The position is measured from the window's corner and the far edges are outside: in a window
  // 100 wide, x = 99 is inside and x = 100 is not.
  const XY p = event->Position();
  return p.x < 0 || p.y < 0 || p.x >= r.w || p.y >= r.h;
}

// ---- Keys and events ---------------------------------------------------------------------

bool DropSheet::WhenKey(unsigned key, const char* text) {
  // A child that holds the grab, such as an open inner sheet, gets the key first, Escape included.
  // The answer is true for every key, so none goes on to others.
  if (NamedDrawingObject* grab = GrabChild()) {
    grab->WhenKey(key, text);
    return true;
  }
  if (key != kKeyEsc) return true;
  if (DropItem* item = DropItemOf(ParentObject())) {
    item->Collapse(kDropEscape);
  } else {
    CloseWindow();
  }
  return true;
}

int DropSheet::WhenEvent(WinObject* win, int code, WinEventStruct* event) {
  // Destruction must pass even during an animation, or the grab would stay with a window that is
  // gone.
  if ((opening_ || closing_) && code != kEventDestroy) return 0;
  if (code == kEventDestroy) {
    ReleaseGrab();
    return DrawingComposite::WhenEvent(win, code, event);
  }
  if ((code == kEventCharacter || code == kEventFunctionKey) && event) {
    char text[8] = {};
    const unsigned key = event->Character(text, sizeof text, 0);
    // Escape goes to WhenKey even when a child holds the grab; other keys take the base class's
    // way in that case.
    if (key == kKeyEsc || !GrabChild()) {
      WhenKey(key, text);
      return 0;
    }
  }
  if (code == kEventButtonPress && inputGrab_ && PressedOutside(event)) {
    CloseFromOutside();
    return 0;
  }
  return DrawingComposite::WhenEvent(win, code, event);
}

NamedDrawingObject* DropSheet::GetWindowBkgImage(unsigned long* style) {
  InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  return StyleBorder(this, look ? look->drop_border : nullptr, kSheetBorderSlot, style);
}

NamedDrawingObject* Menu::GetWindowBkgImage(unsigned long* style) {
  InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  if (NamedDrawingObject* border = StyleBorder(this, look ? look->menu_border : nullptr, kMenuBorderSlot, style))
    return border;
  // The last resort is the sheet border of the interface style alone; without a slot no style
  // image is looked up for it.
  return StyleBorder(this, look ? look->drop_border : nullptr, kNoBorderSlot, style);
}

// ---- Object side -------------------------------------------------------------------------

void DropSheet::Initialize() {
  DrawingComposite::Initialize();
  Frame* only = nullptr;
  int frames = 0;
  for (TreeNode* node : ChildrenOf(this)) {
    if (Frame* frame = FrameOf(node)) {
      only = frame;
      ++frames;
    }
  }
  // Only a single frame is made top level and given the border; with two or more frames they keep
  // their own settings.
  if (frames != 1) return;
  only->layout |= kLayTopLevel;
  only->border_style = dynamic_cast<Menu*>(this) ? kMenuFrameBorder : kSheetFrameBorder;
}

void DropSheet::BeforeChildClearance() {
  for (NamedObject** held : {&open_animation, &close_animation, &open_sound, &close_sound}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  // The grab is returned while the window and the holder can still be reached, before the base
  // class clears the children.
  if (inputGrab_) ReleaseGrab();
  DrawingComposite::BeforeChildClearance();
}

void* DropSheet::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&open_animation, &close_animation, &open_sound, &close_sound}) {
    if (*held == gone) {
      *held = nullptr;
      // Answers the address of the slot that held the object. No reference is given back, as the
      // object itself is going.
      return held;
    }
  }
  return DrawingComposite::RefObjectDeleted(gone);
}

void DropSheet::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&open_animation, &close_animation, &open_sound, &close_sound})
    if (*held == old) *held = now;
  DrawingComposite::RefObjectChanged(old, now);
}

int DropSheet::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  NamedObject* owner = ParentObject();
  // Without data the source stands for the chosen entry, so the owner's handler finds an object
  // there.
  return owner ? owner->ActionNotify(source, code, data ? data : source) : 0;
}
