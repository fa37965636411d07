/*
 * Gives a toolbar its size, layout direction and caption buttons for the place it is in: a row, a
 * column or floating. Place picks one of three pairs of reference sizes; they are worked out from
 * the children when missing and updated after each layout, so a toolbar returns to the size it
 * last had there. Clicks on the caption buttons arrive in ActionNotify, which expands through the
 * slot or the floating window. kDockResizePending spans such a change: a floating toolbar skips
 * the next layout while it is set.
 */
#include "engine/ui/containers/docking/dockable_frame.h"

#include <algorithm>
#include <initializer_list>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/position_file.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/menus/menu_item.h"

using dock_units::U;
using frame_scalars::UnitDecoded;

namespace {

constexpr unsigned short kButtonClicked = 31;
// The layout a floating toolbar borrows while it is laid out: wrapped rows
// that fill the window, or only the filling with the "Fixed" style.
constexpr unsigned long kFloatingWrap = kLayHorizontal | kLayWrap | kLayUseMaxW | kLayUseMaxH;
constexpr unsigned long kFloatingFixed = kLayUseMaxW | kLayUseMaxH;
constexpr float kTitleBar = 16;

void ShowButton(NamedObject* button) {
  if (NamedDrawingObject* shown = DrawableOf(button)) shown->draw_style &= ~kDrawStyleHidden;
}
void HideButton(NamedObject* button) {
  if (NamedDrawingObject* hidden = DrawableOf(button)) hidden->draw_style |= kDrawStyleHidden;
}
WH SizeOf(NamedObject* button) {
  NamedDrawingObject* drawable = DrawableOf(button);
  return drawable ? drawable->SizeBeforeTransform() : WH{0, 0};
}
void PlaceButton(NamedObject* button, float x, float y) {
  if (NamedDrawingObject* drawable = DrawableOf(button)) drawable->PositionConfigure(x, y, true);
}

// The client children that count for the default sizes (the caption
// buttons do not).
template <typename Visit>
void ForClientChildren(TreeNode* parent, Visit visit) {
  for (TreeNode* node : ChildrenOf(parent)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && !(child->draw_style & kDrawStyleNonClient)) visit(child->SizeBeforeTransform());
  }
}

}  // namespace

DockableFrame* DockableOf(TreeNode* node) { return dynamic_cast<DockableFrame*>(DrawableOf(node)); }

// The sash sits on the edge towards the next toolbar: right in a row, bottom in a column.
// GiveLastFrameLook takes it away again, so a frame can change between the two looks at each
// layout.
void GiveInnerFrameLook(Frame* frame, bool row) {
  frame->border_style = 7;
  frame->sash_pos = row ? kEdgeRight : kEdgeBottom;
  frame->border_width = U(5);
}

void GiveLastFrameLook(Frame* frame) {
  frame->border_style = 1;
  frame->sash_pos = 0;
  frame->border_width = 0;
}

DockableFrame::DockableFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  border_width = U(2);
}

// ---- Object side

ButtonIcon* DockableFrame::MakeButton(const char* name, float w, float h) {
  // Without a script context or the button class the result is null, and the toolbar then works
  // without that button.
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ButtonIcon") : nullptr;
  auto* button = type ? dynamic_cast<ButtonIcon*>(type->NewObject(name, this)) : nullptr;
  if (!button) return nullptr;
  button->flags |= kObjInternal;
  // The non-client bit keeps the button out of the default sizes and out of ClearChildrenPosition.
  // It starts hidden until ConfigureButtons finds a place for it.
  button->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
  button->bkg_color = dock_units::DefaultColour(3, 0xC0C0C0);
  button->width = w;
  button->height = h;
  button->Initialize();
  return button;
}

void DockableFrame::Initialize() {
  if (style & kDockExpandable) layout |= kLayUseMaxW | kLayUseMaxH;
  // The null tests let Initialize run again without making a second set of buttons.
  if (!expand_button)
    if (ButtonIcon* button = MakeButton("DockExpand", U(12), U(12))) {
      button->shape = kButtonShapeRect;
      expand_button = button;
    }
  if (!lock_button)
    if (ButtonIcon* button = MakeButton("DockLock", U(16), U(12))) {
      lock_button = button;
      SetButtonPicture(button, (style & kDockNoDock) ? "Nail1" : "Nail0");
    }
  if (!close_button && !(style & kDockNoClose))
    if (ButtonIcon* button = MakeButton("DockClose", U(12), U(12))) {
      button->shape = kButtonShapeRect;
      close_button = button;
      SetButtonPicture(button, "Close");
    }
  // The connection leads the clicks to ActionNotify.
  for (NamedObject* button : {expand_button, close_button, lock_button})
    if (button) button->AddConnect(this, 1);
  Frame::Initialize();
}

bool DockableFrame::AllowAttrChange(void* member, TaggedValue& newValue) {
  const struct {
    const void* member;
    const char* name;
  } sizes[] = {{&vref_width, "vref_width"}, {&href_height, "href_height"}, {&fref_width, "fref_width"},
               {&fref_height, "fref_height"}};
  // Negative values are accepted for these sizes, because a reference of 0 or less is replaced by
  // a default when it is next needed.
  for (const auto& size : sizes)
    if (member == size.member && !AcceptableDockLength(newValue.value.f, true)) {
      LogRefusedDockLength("DockableFrame", this, size.name, newValue.value.f);
      return false;
    }
  return Frame::AllowAttrChange(member, newValue);
}

void DockableFrame::Clearance() {
  title_text.clear();
  Frame::Clearance();
}

void DockableFrame::WhenConnectionRemoved(NamedObject* from) {
  bool mine = false;
  // Forgets a button whose connection is gone; the other methods test these pointers or go through
  // DrawableOf before using them.
  for (NamedObject** button : {&expand_button, &close_button, &lock_button})
    if (*button == from) {
      *button = nullptr;
      mine = true;
    }
  if (!mine) Frame::WhenConnectionRemoved(from);
}

int DockableFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kButtonClicked || !sender) return Frame::ActionNotify(sender, code, data);
  if (sender == expand_button) {
    // Floating toolbars change their window, docked ones their slot. In neither state the click is
    // used up without effect.
    if (dock_state & kDockFloating)
      ExpandFloatingDock();
    else if (dock_state & kDockDocked)
      ExpandInSlot();
    return 0;
  }
  if (sender == lock_button) {
    // The lock button toggles whether the toolbar may dock, and its picture follows the bit as in
    // Initialize.
    style ^= kDockNoDock;
    SetButtonPicture(lock_button, (style & kDockNoDock) ? "Nail1" : "Nail0");
    if (NamedDrawingObject* lock = DrawableOf(lock_button)) lock->UpdateSelf(false);
    return 0;
  }
  // The close button hides only toolbars of the workspace's configuration;
  // the others ignore it.
  if (sender == close_button) {
    if (!workspace || toolbar_index == 0xFFFF) return 0;
    // Read before the hiding, so that the focus is released in the view of the dock the toolbar
    // had when it was clicked.
    DockFrame* dock = dock_frame;
    workspace->HideDockableFrame(this, true);
    if (NamedDrawingObject* holder = dock ? dock->GetViewHolder() : nullptr) holder->ChildReleaseFocus();
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

unsigned long DockableFrame::SizeHint() {
  const unsigned long hint = Frame::SizeHint();
  return (dock_state & kDockFloating) ? hint | 0xC : hint;
}

uint16_t DockableFrame::SideCode() {
  if (!dock_frame) return 0;
  // A dock without a side of its own counts as top or left, according to its direction.
  if (dock_frame->side) return dock_frame->side;
  return dock_frame->IsRowDock() ? kDockSideTop : kDockSideLeft;
}

DockPlace DockableFrame::Place() {
  // A toolbar without a dock frame counts as floating, even if the floating bit is not set.
  if ((dock_state & kDockFloating) || !dock_frame) return DockPlace::kF;
  return IsColumnSide(SideCode()) ? DockPlace::kV : DockPlace::kH;
}

float DockableFrame::CaptionWidth() const { return (style & kDockExpandable) ? U(15) : U(10); }

DockSlot* DockableFrame::Slot() { return SlotOf(parent); }

void DockableFrame::RememberSize(float w, float h) {
  switch (Place()) {
    case DockPlace::kH:
      h_ref_width = w;
      href_height = h;
      break;
    case DockPlace::kV:
      vref_width = w;
      v_ref_height = h;
      break;
    case DockPlace::kF:
      // A collapsed toolbar is only as high as its caption. Storing that would lose the full
      // height that ExpandFloatingDock needs to open it again.
      if (dock_state & kDockCollapsed) break;
      fref_width = w;
      fref_height = h;
      break;
  }
}

bool DockableFrame::SizeConfigure(float w, float h, unsigned char apply) {
  const bool floating = dock_state & kDockFloating;
  // ExpandFloatingDock sets the bit before it resizes the window. The resize that follows clears
  // it and stops here, so the change neither lays out the tools nor replaces the remembered size.
  if (floating && (dock_state & kDockResizePending)) {
    dock_state &= ~kDockResizePending;
    return false;
  }
  // The wrapping bits are borrowed for this call only; left in place, they would follow the
  // toolbar into a dock.
  const unsigned long kept = layout;
  if (floating && !(layout & (kLayUseMaxW | kLayUseMaxH))) layout |= kFloatingWrap;
  const bool result = Frame::SizeConfigure(w, h, apply);
  const WH size = SizeBeforeTransform();
  layout = kept;
  ConfigureButtons(size);
  RememberSize(size.w, size.h);
  return result;
}

// Tells whether a client length cannot be used as it stands, including 0 and below.
// ConfigureChildren then falls back to the reference size of the current place.
bool DockableFrame::Unusable(float v) {
  return v == kGeoUnset || v <= 0 || (v >= 200000.0f && v <= 600000.0f) || (v > 110000.0f && v <= 120000.0f);
}

bool DockableFrame::ConfigureChildren(void* arg) {
  const bool floating = dock_state & kDockFloating;
  if (floating && (dock_state & kDockResizePending)) {
    dock_state &= ~kDockResizePending;
    return true;
  }
  const WH client = ClientSize();
  float cw = client.w;
  float ch = client.h;
  const DockPlace place = Place();
  if (Unusable(cw))
    cw = place == DockPlace::kF ? UnitDecoded(fref_width) : place == DockPlace::kV ? UnitDecoded(vref_width)
                                                                                    : UnitDecoded(h_ref_width);
  if (Unusable(ch))
    ch = place == DockPlace::kF ? UnitDecoded(fref_height) : place == DockPlace::kV ? UnitDecoded(v_ref_height)
                                                                                     : UnitDecoded(href_height);
  if (place == DockPlace::kF) {
    if (style & kDockFixed) layout &= ~(kLayHorizontal | kLayVertical);
    // Saved after the fixed style has cleared the direction bits, so that clearing lasts while the
    // borrowed bits are dropped again.
    const unsigned long kept = layout;
    if (floating && !(layout & (kLayUseMaxW | kLayUseMaxH)))
      layout |= (style & kDockFixed) ? kFloatingFixed : kFloatingWrap;
    Frame::ConfigureChildren(arg);
    layout = kept;
  } else if (place == DockPlace::kV) {
    // Unlike the bits borrowed while floating, the direction set for a dock stays in the layout.
    layout = (layout & ~kLayHorizontal) | kLayVertical;
    if (layout & kLayUseMaxH) {
      if (vref_width <= 0) VDefaSizeSetting();
      if (Unusable(cw)) cw = UnitDecoded(vref_width);
      if (Unusable(ch)) ch = AskParentMaxHeight(0);
      LayVertical(cw, ch);
    } else {
      LayVertical(Unusable(cw) ? UnitDecoded(vref_width) : cw, 0);
    }
  } else {
    layout = (layout & ~kLayVertical) | kLayHorizontal;
    if (layout & kLayUseMaxH) {
      if (href_height <= 0) HDefaSizeSetting();
      if (Unusable(cw)) cw = AskParentMaxWidth(0);
      if (Unusable(ch)) ch = UnitDecoded(href_height);
      LayHorizontal(cw, ch);
    } else {
      LayHorizontal(0, Unusable(ch) ? UnitDecoded(href_height) : ch);
    }
  }
  // The last resort is the size of the content, read after the children have been laid out.
  if (Unusable(cw)) cw = content_size.w;
  if (Unusable(ch)) ch = content_size.h;
  // An expandable toolbar takes the whole client size plus margins. Another one is corrected only
  // if its content came out empty, and then in one direction: the height in a column or without a
  // dock, the width in a row.
  if (style & kDockExpandable) {
    stored_size = WH{LeftMargin() + RightMargin() + cw, TopMargin() + BottomMargin() + ch};
  } else if (content_size.w <= 0 || content_size.h <= 0) {
    if (!dock_frame || (layout & kLayVertical))
      stored_size.h = TopMargin() + BottomMargin() + ch;
    else
      stored_size.w = LeftMargin() + RightMargin() + cw;
  }
  flags |= kObjConfigured;
  RememberSize(stored_size.w, stored_size.h);
  ConfigureButtons(stored_size);
  return true;
}

float DockableFrame::TopFrameMargin() {
  // The caption costs U(16) at the top without a dock, and CaptionWidth at the top of a column or
  // at the left of a row. LeftFrameMargin handles the row.
  if (!dock_frame) return Frame::TopFrameMargin() + U(kTitleBar);
  if (IsColumnSide(SideCode())) return Frame::TopFrameMargin() + CaptionWidth();
  return Frame::TopFrameMargin();
}

float DockableFrame::LeftFrameMargin() {
  if (dock_frame && IsRowSide(SideCode())) return Frame::LeftFrameMargin() + CaptionWidth();
  return Frame::LeftFrameMargin();
}

// ---- Reference sizes

float DockableFrame::HRefWidth() {
  // The default is worked out on first use. The stored value may be a coded length, so it is
  // decoded on the way out.
  if (h_ref_width <= 0) HDefaSizeSetting();
  return UnitDecoded(h_ref_width);
}
float DockableFrame::HRefHeight() {
  if (href_height <= 0) HDefaSizeSetting();
  return UnitDecoded(href_height);
}
float DockableFrame::VRefWidth() {
  if (vref_width <= 0) VDefaSizeSetting();
  return UnitDecoded(vref_width);
}
float DockableFrame::VRefHeight() {
  if (v_ref_height <= 0) VDefaSizeSetting();
  return UnitDecoded(v_ref_height);
}
float DockableFrame::FRefWidth() {
  if (fref_width <= 0) FDefaSizeSetting();
  return UnitDecoded(fref_width);
}
float DockableFrame::FRefHeight() {
  if (fref_height <= 0) FDefaSizeSetting();
  // The stored height stays the full one; a collapsed toolbar merely reports its caption.
  return (dock_state & kDockCollapsed) ? U(kTitleBar) : UnitDecoded(fref_height);
}

void DockableFrame::HDefaSizeSetting() {
  // If one of the two is missing, both are worked out anew, whereas VDefaSizeSetting keeps the one
  // that is given.
  if (h_ref_width > 0 && href_height > 0) return;
  h_ref_width = 0;
  href_height = 0;
  ForClientChildren(this, [&](const WH& size) {
    h_ref_width += size.w;
    href_height = std::max(href_height, size.h);
  });
  // The margins are taken from Frame on purpose: the overrides add the caption when docked, and it
  // is added separately below. Tools of 20 by 22 and 30 by 24 without margins give 50 + U(10) by
  // 24 for a toolbar that is not expandable.
  h_ref_width += Frame::LeftFrameMargin() + Frame::RightFrameMargin() + 2 * UnitDecoded(hmargin);
  href_height += Frame::TopFrameMargin() + Frame::BottomFrameMargin() + 2 * UnitDecoded(vmargin);
  h_ref_width += CaptionWidth();
}

void DockableFrame::VDefaSizeSetting() {
  if (vref_width > 0 && v_ref_height > 0) return;
  float sum = 0;
  float widest = 0;
  ForClientChildren(this, [&](const WH& size) {
    sum += size.h;
    widest = std::max(widest, size.w);
  });
  const float h = Frame::TopFrameMargin() + Frame::BottomFrameMargin() + 2 * UnitDecoded(vmargin) + sum;
  const float w = Frame::LeftFrameMargin() + Frame::RightFrameMargin() + 2 * UnitDecoded(hmargin) + widest;
  if (vref_width <= 0) vref_width = w;
  if (v_ref_height <= 0) v_ref_height = CaptionWidth() + h;
}

void DockableFrame::FDefaSizeSetting() {
  if (fref_width > 0 && fref_height > 0) return;
  fref_width = 0;
  fref_height = 0;
  const ScreenMetrics& screen = GetScreenMetrics();
  // Rows of a floating toolbar break at nine tenths of the screen's width.
  const float limit = 0.9f * float(screen.screenWidth) * frame_scalars::Unit();
  const float hspace = GetHSpacing();
  const float vspace = GetVSpacing();
  float rowWidth = 0;
  float rowHeight = 0;
  bool any = false;
  auto closeRow = [&] {
    fref_width = std::max(fref_width, rowWidth);
    fref_height += (fref_height > 0 ? vspace : 0) + rowHeight;
  };
  ForClientChildren(this, [&](const WH& size) {
    any = true;
    // With a limit of 900 and a spacing of 5, widths of 400, 400 and 200 make a row of 805 and
    // then one of 200. The test for a started row lets a tool wider than the limit have a row of
    // its own, with no empty row before it.
    if (rowWidth > 0 && rowWidth + size.w > limit) {
      closeRow();
      rowWidth = size.w;
      rowHeight = size.h;
    } else {
      rowWidth += (rowWidth > 0 ? hspace : 0) + size.w;
      rowHeight = std::max(rowHeight, size.h);
    }
  });
  // The last row is still open after the loop and has to be added; without tools there is none.
  if (any) closeRow();
  fref_width += 2 * UnitDecoded(hmargin);
  fref_height += U(kTitleBar) + 2 * UnitDecoded(vmargin);
}

// ---- Caption buttons

// The caption pictures come from the application's icons; without one the
// button keeps the picture it has.
void DockableFrame::SetButtonPicture(NamedObject* button, const char* picture) {
  auto* icon = dynamic_cast<ButtonIcon*>(button);
  if (!icon || !g_appContext) return;
  if (auto* found = dynamic_cast<BitmapSpec*>(g_appContext->GetIcon(icon, picture))) icon->focus_icon = found;
}

float DockableFrame::ConfigureButtons(const WH& size) {
  const float w = size.w;
  float room = U(4);
  const bool withClose = !(style & kDockNoClose) && close_button;
  const WH expand = SizeOf(expand_button);
  const WH close = SizeOf(close_button);
  // The expand and close buttons at the right end of a caption along the top.
  auto placeAtTopRight = [&] {
    // Room is counted from the right end. With U() = 1, a width of 200 and both buttons 12 wide,
    // room is 4 + 12 + 13 = 29: expand stands at 171 and close at 184, which leaves 4 free.
    if (expand_button) room += expand.w;
    if (withClose) room += close.w + U();
    if (expand_button) {
      PlaceButton(expand_button, w - room, U(2));
      SetButtonPicture(expand_button, (dock_state & kDockCollapsed) ? "DownArrow" : "UpArrow");
      ShowButton(expand_button);
    }
    if (withClose) {
      PlaceButton(close_button, w - room + U() + expand.w, U(2));
      ShowButton(close_button);
    } else {
      HideButton(close_button);
    }
  };
  if (dock_state & kDockFloating) {
    placeAtTopRight();
    PlaceButton(lock_button, U(2), U(2));
    ShowButton(lock_button);
    return room;
  }
  HideButton(lock_button);
  if (!dock_frame) {
    HideButton(expand_button);
    HideButton(close_button);
    return room;
  }
  if (!(style & kDockExpandable)) {
    HideButton(expand_button);
    HideButton(close_button);
    return room;
  }
  if (IsColumnSide(SideCode())) {
    placeAtTopRight();
    return room;
  }
  // In a row the caption is at the left, so the buttons are stacked. A close button 12 high stands
  // at 2 and the expand button at 15; without a close button the latter moves up to 3.
  room += expand.h;
  const float closeHeight = withClose ? close.h : 0;
  if (withClose) room += close.h + U();
  PlaceButton(expand_button, U(2), closeHeight + U(3));
  SetButtonPicture(expand_button, "LeftArrow");
  ShowButton(expand_button);
  if (withClose) {
    PlaceButton(close_button, U(2), U(2));
    ShowButton(close_button);
  }
  return room;
}

// ---- Expanding

void DockableFrame::ExpandFloatingDock() {
  NamedDrawingObject* holder = GetViewHolder();
  WinObject* window = holder && holder->HasOSWindow() ? holder->Window() : nullptr;
  if (!window) return;
  // Must be set before the window is resized, as the layout caused by the resize looks for it.
  dock_state |= kDockResizePending;
  const WH size = window->GetSize();
  auto* composite = dynamic_cast<DrawingComposite*>(holder);
  // The window's size includes a thick border, so it is added to the height of the content: 120
  // becomes 126, and a collapsed toolbar gets 16 + 6 = 22, in units.
  const float border = composite && (composite->win_style & kWinStyleHasThickBorder) ? U(6) : 0;
  float height = 0;
  if (dock_state & kDockCollapsed) {
    height = UnitDecoded(fref_height) + border;
    SetButtonPicture(expand_button, "UpArrow");
    dock_state &= ~kDockCollapsed;
  } else {
    height = U(kTitleBar) + border;
    SetButtonPicture(expand_button, "DownArrow");
    dock_state |= kDockCollapsed;
  }
  window->Resize(size.w, height);
}

void DockableFrame::ExpandInSlot() {
  // Expanded and Restored clear the bit again when the slot has done its part.
  if (parent) dock_state |= kDockResizePending;
  DockSlot* slot = Slot();
  if (!slot) return;
  if (dock_state & kDockExpanded)
    slot->RestoreExpanded();
  else
    slot->ExpandChild(this);
}

void DockableFrame::Expanded() {
  dock_state &= ~kDockResizePending;
  dock_state |= kDockExpanded;
  DockSlot* slot = Slot();
  // The arrow shows the way back, along a row or a column; Restored sets the opposite one.
  SetButtonPicture(expand_button, slot && slot->IsRow() ? "RightArrow" : "DownArrow");
}

void DockableFrame::Restored() {
  dock_state &= ~(kDockExpanded | kDockResizePending);
  DockSlot* slot = Slot();
  SetButtonPicture(expand_button, slot && slot->IsRow() ? "LeftArrow" : "UpArrow");
}

// ---- Children

void DockableFrame::ClearChildrenPosition() {
  const DockPlace place = Place();
  const unsigned long direction = place == DockPlace::kV ? kLayVertical : kLayHorizontal;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || (child->draw_style & kDrawStyleNonClient)) continue;
    // Movable tools lose their position so that the new direction can place them; those with the
    // disable bit keep theirs.
    if (!(child->draw_style & kDrawStyleMoveDisable)) {
      child->x = kGeoUnset;
      child->y = kGeoUnset;
    }
    Frame* frame = FrameOf(child);
    if (!frame) continue;
    frame->layout = (frame->layout & ~(kLayHorizontal | kLayVertical)) | direction;
    // A frame that groups tools follows them; one without children of its
    // own is a tool itself and keeps its size (following no children, it
    // would shrink to nothing).
    if (!frame->FirstClientChildInType(0)) continue;
    frame->layout |= kLayWidthAsNeeded | kLayHeightAsNeeded;
    for (TreeNode* inner : ChildrenOf(frame))
      if (NamedDrawingObject* grandchild = DrawableOf(inner); grandchild && !(grandchild->draw_style & kDrawStyleMoveDisable)) {
        grandchild->x = kGeoUnset;
        grandchild->y = kGeoUnset;
      }
    // A size left from the old direction would hold the group to its former shape, so it is reset
    // unless it is marked fixed.
    if (!(frame->layout & kLayFixedW)) frame->stored_size.w = -1;
    if (!(frame->layout & kLayFixedH)) frame->stored_size.h = -1;
  }
  constexpr size_t kSuffixLength = 7;
  if (position_file.size() < kSuffixLength) return;
  const char* suffix = place == DockPlace::kV ? "_v.yspc" : place == DockPlace::kH ? "_h.yspc" : "_f.yspc";
  // Replaces the last seven characters, whatever they are: in a column "tools_h.yspc" becomes
  // "tools_v.yspc". The file is loaded last, so that the positions it brings are not cleared by
  // the loop above.
  const std::string path = position_file.substr(0, position_file.size() - kSuffixLength) + suffix;
  LoadPositionFile(path.c_str(), this, false, false);
}

void DockableFrame::ResetChildPosition(WH size) {
  const DockPlace place = Place();
  const float c = CaptionWidth();
  if (place == DockPlace::kF) {
    // Expandable toolbars keep the positions of their children here and in the docked cases below.
    if (!(style & kDockExpandable)) ClearChildrenPosition();
    layout &= ~kLayVertical;
    if (style & kDockFixed) {
      layout &= ~kLayHorizontal;
      if (fref_width <= 0) FDefaSizeSetting();
      LayFreeStyle(UnitDecoded(fref_width), UnitDecoded(fref_height) - U(kTitleBar));
    } else {
      layout |= kLayHorizontal | kLayWrap;
      LayHorizontal(UnitDecoded(fref_width), UnitDecoded(fref_height) - U(kTitleBar));
    }
  } else if (place == DockPlace::kV && !(layout & kLayVertical)) {
    layout &= ~kLayWrap;
    if (!(style & kDockExpandable)) ClearChildrenPosition();
    layout = (layout & ~kLayHorizontal) | kLayVertical;
    if (vref_width <= 0) VDefaSizeSetting();
    LayVertical(UnitDecoded(vref_width), size.h - c);
  } else if ((layout & kLayHorizontal) || place == DockPlace::kH) {
    layout &= ~kLayWrap;
    if (!(style & kDockExpandable)) ClearChildrenPosition();
    layout = (layout & ~kLayVertical) | kLayHorizontal;
    if (href_height <= 0) HDefaSizeSetting();
    LayHorizontal(size.w - c, UnitDecoded(href_height));
  }
  stored_size = WH{LeftMargin() + RightMargin() + content_size.w, TopMargin() + BottomMargin() + content_size.h};
  if (dock_frame) workspace = dock_frame->workspace;
  ConfigureButtons(stored_size);
}

void DockableFrame::ClearContents() {
  DeleteAllChildren(false, true, true);
  if (DockSlot* slot = Slot()) {
    // The contents are gone by now, so the slot measures the emptied toolbar. If its thickness
    // changed, the dock has to stack its slots again; otherwise redrawing the slot is enough.
    if (slot->RelayoutTest(nullptr, nullptr)) {
      if (DockFrame* dock = slot->OwnerDock()) dock->ActionNotify(slot, kDockRelayoutQuiet, nullptr);
    } else {
      slot->UpdateSelf(false);
    }
  } else {
    UpdateSelf(false);
  }
}

// ---- The menu bar

bool DockableMenuBar::WhenKey(unsigned key, const char*) { return DriveMenuBarKey(this, key); }

void DockableMenuBar::ResetChildPosition(WH size) {
  DockableFrame::ResetChildPosition(size);
  // In a column the menus open to the side. The bit is also cleared in the other places, so that a
  // menu bar dragged out of a column loses it.
  const bool side = dock_frame && IsColumnSide(SideCode());
  for (TreeNode* node : ChildrenOf(this))
    if (DropItem* item = DropItemOf(NamedObjectOf(node))) {
      if (side)
        item->style |= kDropSidePop;
      else
        item->style &= ~kDropSidePop;
    }
}
