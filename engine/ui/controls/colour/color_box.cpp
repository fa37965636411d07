/*
 * Draws a colour swatch and turns mouse events into selection, deletion, eyedropper picking,
 * editing in the dialogue, or dragging. WhenEvent decides which of these a click means, using the
 * selection bit in state and the two eyedropper bits in pick_options_. Notices leave through
 * TellParent, which tries the connection first and the parent second; finished colour changes also
 * run the script handler. During a drag, a painted copy follows the pointer, and the pixels it
 * covers are kept in under_drag_ and put back before the next copy is painted.
 */
#include "engine/ui/controls/colour/color_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/memory.h"
#include "engine/os/display.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/border_style.h"
#include "engine/ui/controls/colour/color_dialog.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/ui/controls/scales/multi_thumb_slider.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

// The side of a swatch that has no size of its own, and of the copy painted during a drag.
constexpr float kSwatchPixels = 16;
// Selection shares the focus bit of the drawing state, so code that sets or clears that bit also
// selects or deselects the box.
constexpr unsigned long kBoxSelected = kDrawStateFocus;
// While set, selecting a box does not redraw it.
constexpr unsigned long kBoxNoRedraw = 0x4000;
// The eyedropper is on; armed: the press that started it is not yet released.
constexpr uint32_t kPicking = 0x1;
constexpr uint32_t kPickArmed = 0x80000;

// Gives 0 when there is no script context or the class is not registered; a lookup that yields the
// void type counts as not registered.
unsigned long ColorBoxClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ColorBox") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// Alpha is dropped here, so painting that must show transparency has to read color.alpha itself,
// as DrawTransparentShare does.
uint32_t Word(const RGBA& c) { return AllocColor(c.red, c.green, c.blue); }

// Reads text such as "(10, 20, 30, 255)". The closing bracket is read as a fifth item, so "(10,
// 20, 30)" and a missing bracket both fail. Text after the bracket is ignored, and out is written
// only when all four numbers lie in 0 to 255.
bool ParseRgbaText(const char* text, RGBA& out) {
  int r, g, b, a;
  char end;
  if (!text || std::sscanf(text, " ( %d , %d , %d , %d %c", &r, &g, &b, &a, &end) != 5 || end != ')') return false;
  for (int v : {r, g, b, a})
    if (v < 0 || v > 255) return false;
  out = RGBA{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
  return true;
}

}  // namespace

// A double click opens the colour dialogue: the window hands it on as such.
ColorBox::ColorBox(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {
  draw_style |= kDrawStyleDoubleClick;
}

ColorBox::ColorBox(const char* name, NamedObject* parent) : ColorBox(ColorBoxClassId(), name, parent) {}

// The negated test replaces zero and negative sizes, and also a NaN, which a plain "<= 0" would
// let through.
WH ColorBox::MySize() {
  WH size = Sizable::MySize();
  if (!(size.w > 0)) size.w = Pixels(kSwatchPixels);
  if (!(size.h > 0)) size.h = Pixels(kSwatchPixels);
  return size;
}

WH ColorBox::DefaSize() { return WH{Pixels(kSwatchPixels), Pixels(kSwatchPixels)}; }

bool ColorBox::InPalette() const { return dynamic_cast<PaletteDisplay*>(parent) != nullptr; }

// Child drawings take the box's colour as their fill, but only once the box is initialized;
// earlier changes just reach the base class.
void ColorBox::WhenAttributeChanged(void* member) {
  if (member == &color && (flags & kObjInitialized)) {
    for (TreeNode* node : ChildrenOf(this))
      if (NamedDrawingObject* child = DrawableOf(node)) child->SetFillColor(color, true);
  }
  Sizable::WhenAttributeChanged(member);
}

// ---- Selection --------------------------------------------------------------------------------

unsigned char ColorBox::Selected(unsigned char update) {
  if (state & kBoxSelected) return 0;
  state |= kBoxSelected;
  if (update) UpdateSelf(0);
  return 1;
}

// Like Selected, returns 1 only when the state really changed, so an already deselected sibling is
// not repainted.
unsigned char ColorBox::Deselected(unsigned char update) {
  if (!(state & kBoxSelected)) return 0;
  state &= ~kBoxSelected;
  if (update) UpdateSelf(0);
  return 1;
}

// The siblings are deselected before the notice goes out, so a listener already finds this box as
// the only selected one among them. kBoxNoRedraw holds back only this box's own repaint; siblings
// that lose the selection still redraw.
void ColorBox::SelectBox(bool notify) {
  state |= kBoxSelected;
  if (parent)
    for (TreeNode* node : ChildrenOf(parent))
      if (auto* sibling = dynamic_cast<ColorBox*>(node); sibling && sibling != this) sibling->Deselected(1);
  if (notify) TellParent(kColorSelected);
  if (!(state & kBoxNoRedraw)) UpdateSelf(0);
}

// The parent is told only if no connection took the notice, so one event is not handled twice.
void ColorBox::TellParent(unsigned short code) {
  if (NotifyConnection(this, code, nullptr)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, nullptr);
}

// The lowest byte is red: 0x00204080 gives red 128, green 64, blue 32. Nothing is repainted or
// announced for the box itself; PickUnderPointer does both afterwards.
void ColorBox::SetPickedColor(uint32_t screenColour) {
  color = RGBA{uint8_t(screenColour), uint8_t(screenColour >> 8), uint8_t(screenColour >> 16), 255};
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node)) child->SetFillColor(color, true);
}

// The old and new colours are not compared, so setting the same colour again is announced too.
void ColorBox::ChangeColor(RGBA colour) {
  color = colour;
  UpdateSelf(0);
  AnnounceColourChange();
}

void ColorBox::AnnounceColourChange() {
  TellParent(kColorChanged);
  TaggedValue result;
  CallScriptHandler("OnColorChanged", nullptr, result);
}

// ---- Eyedropper -------------------------------------------------------------------------------

void ColorBox::StartPicking() {
  // Both bits are set together because the button is still down. Its release clears only
  // kPickArmed; the release of the next click then finds kPicking alone and ends the picking.
  pick_options_ |= kPicking | kPickArmed;
  if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildRequestFocus(this, 0, 1);
  if (g_platformContext) g_platformContext->ChangeCursor(this, StockCursorByName("ColorPick"));
}

// The script hears of the picked colour only here; while the pointer moves, the parent gets just
// kColorPickMoved.
void ColorBox::EndPicking() {
  pick_options_ &= ~kPicking;
  if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildReleaseFocus();
  AnnounceColourChange();
}

// Packs the pixel in the byte order SetPickedColor unpacks. If no pixel can be read, the last
// colour stays and nothing is announced.
void ColorBox::PickUnderPointer() {
  if (!g_platformContext || !g_platformContext->display) return;
  const std::optional<os::Color32> pixel = g_platformContext->display->PixelUnderPointer();
  if (!pixel) return;
  SetPickedColor(uint32_t(pixel->r) | uint32_t(pixel->g) << 8 | uint32_t(pixel->b) << 16);
  UpdateSelf(0);
  TellParent(kColorPickMoved);
}

// ---- Events -----------------------------------------------------------------------------------

void ColorBox::AskToDelete() {
  const int answer =
      StartToolMessageDialogue2("delcolor", "@DelConfirm", "Yes, No", nullptr, nullptr, "@DelConfirm", nullptr);
  // Answers count from 0 in the order of "Yes, No", so anything but 0 keeps the box.
  if (answer != 0) return;
  // Callers must have checked InPalette, since the result is used without a null test. It is held
  // in a local so that nothing of this box is touched after DeleteChild.
  NamedDrawingObject* palette = DrawableOf(parent);
  palette->DeleteChild(this, 1, 0);
  palette->UpdateSelf(0);
}

int ColorBox::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (state & kDrawStateDisabled) return 0;
  if (!event) return Sizable::WhenEvent(window, code, event);
  const bool left = event->Button() == 1;
  if (code == kEventButtonPress && left) {
    // The press that ends the eyedropper is swallowed; the work is done on its release.
    if (pick_options_ & kPicking) return 0;
    // This test must come before the one for the eyedropper, which also accepts Control: in a
    // palette, Control with a click means delete.
    if (event->ControlDown() && InPalette()) {
      AskToDelete();
      return 0;
    }
    if (event->ShiftDown() || event->ControlDown() || event->AltDown()) {
      StartPicking();
      return 0;
    }
  }
  if (code == kEventPointerMove && (pick_options_ & kPicking)) {
    PickUnderPointer();
    return 0;
  }
  if (code == kEventDoubleClick && left) {
    EditInDialogue();
    return 0;
  }
  if (code == kEventButtonRelease) {
    // Releasing another button reports the box to the parent without selecting it, and leaves the
    // eyedropper bits alone.
    if (!left) {
      TellParent(kColorSelected);
    } else if (pick_options_ & kPickArmed) {
      pick_options_ &= ~kPickArmed;
    } else if (pick_options_ & kPicking) {
      EndPicking();
      return 0;
    } else if (!(state & kBoxSelected)) {
      // A click on a box that is already selected sends no second kColorSelected from here.
      SelectBox(true);
    }
  }
  return Sizable::WhenEvent(window, code, event);
}

void ColorBox::EditInDialogue() {
  auto* holder = dynamic_cast<DrawingComposite*>(GetViewHolder());
  // Swatches of the dialogue itself do not open another.
  if (holder && holder->Name() && std::strcmp(holder->Name(), "$ColorDialog") == 0) return;
  // The dialogue writes its colour into this box while it is open, so the old colour must be saved
  // before the call to be restored on cancel.
  const RGBA before = color;
  RGBA chosen = color;
  if (StartColorDialogue(this, chosen, source_image, alpha_editable, "@ChangeColor", holder)) {
    color = chosen;
    TellParent(kColorChanged);
    TaggedValue result;
    CallScriptHandler("OnColorChanged", nullptr, result);
  } else {
    color = before;
  }
  UpdateSelf(0);
}

// ---- Drag and drop ----------------------------------------------------------------------------

unsigned short ColorBox::DragReason() {
  // The place of the swatch decides what a drag means: a palette supplies its own reason, a slider
  // thumb is dragged off to remove it, and elsewhere the colour is dropped onto something.
  if (auto* palette = dynamic_cast<PaletteDisplay*>(parent)) return palette->drag_reason;
  if (dynamic_cast<MultiThumbSlider*>(parent)) return kDragRemove;
  return kDragDrop;
}

unsigned long ColorBox::DragStyle() {
  if (!g_platformContext) return kDragInDesktop;
  g_platformContext->dragStyleFlag = 1;
  // A press with a modifier held asks something else of the swatch.
  const unsigned modifiers = kKeyStatusShift | kKeyStatusCtrl | kKeyStatusAlt;
  return (g_platformContext->modifierState & modifiers) ? 0ul : static_cast<unsigned long>(kDragInDesktop);
}

// The swatch follows the pointer as a painted copy; nothing is drawn
// before the first move.
void ColorBox::DrawWhenStartDrag(XY&, unsigned long) {
  if (!g_platformContext) return;
  DragRecord& drag = g_platformContext->drag;
  drag.size = WH{Pixels(kSwatchPixels), Pixels(kSwatchPixels)};
  // Half the side, 8 of 16 pixels, puts the pointer in the middle of the copy.
  drag.hotOffset = XY{Pixels(kSwatchPixels / 2), Pixels(kSwatchPixels / 2)};
}

// With nothing kept there is nothing to restore, so a drag that ends before its first move does
// not flush the window here.
void ColorBox::PutBackUnderDrag() {
  if (under_drag_.Empty()) return;
  under_drag_.PutBack();
  if (WinObject* window = GetOSWindow()) window->FlushWindow(nullptr);
}

void ColorBox::DrawWhenDrag(XY& position, unsigned long) {
  if (!g_platformContext) return;
  // The old copy must go before the pixels at the new position are kept; where the two overlap,
  // Keep would otherwise store the old copy as background and leave a trail.
  PutBackUnderDrag();
  const WH size = g_platformContext->drag.size;
  under_drag_.Keep(position, size);
  // A box with shape 0 paints no body of its own, but its dragged copy still needs one and is
  // drawn as a rectangle.
  const uint16_t painted = shape ? shape : uint16_t(kShapeRect);
  PaintShape(painted, border_style, position, size, Word(color), ContrastColour());
  DrawDeviceRectFrame(position.x, position.y, size.w, size.h, ContrastColour());
  g_platformContext->drag.outlinePos = position;
  if (WinObject* window = GetOSWindow()) window->FlushWindow(nullptr);
}

void ColorBox::DrawWhenEndDrag(XY&, unsigned long) {
  PutBackUnderDrag();
  if (g_platformContext) g_platformContext->drag.outlinePos = XY{kDragNoPosition, kDragNoPosition};
  SelectBox(true);
}

NamedObject* ColorBox::GetCursor() {
  if ((state & kDrawStateDisabled) || !g_platformContext) return Sizable::GetCursor();
  // Matches WhenEvent, where a click with Control in a palette asks to delete the box.
  if (InPalette() && (g_platformContext->modifierState & kKeyStatusCtrl)) return g_platformContext->GetCursor("Delete");
  return StockCursorByName("Pointer");
}

// Boxes in a palette refuse drops themselves, as does a box dragged onto itself.
bool ColorBox::AcceptAtNormal(NamedObject* object) {
  if ((state & kDrawStateDisabled) || !g_platformContext || object == this || InPalette()) return false;
  const uint16_t reason = g_platformContext->drag.reason;
  return (reason == kDragDrop || reason == kDragNotify) && dynamic_cast<ColorBox*>(object);
}

// The dropped box is the sender; its colour is copied with its alpha and the sender is left
// unchanged.
int ColorBox::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == kColorDropped)
    if (auto* dropped = dynamic_cast<ColorBox*>(sender)) {
      ChangeColor(dropped->color);
      return 0;
    }
  return Sizable::ActionNotify(sender, code, data);
}

// ---- Drawing ----------------------------------------------------------------------------------

uint32_t ColorBox::ContrastColour() const {
  // The weights add up to 1, so the result stays within 0 to 255. Pure green gives 127.5 and gets
  // black; pure red gives 76.5 and gets white.
  const float luminance = 0.3f * color.red + 0.5f * color.green + 0.2f * color.blue;
  return luminance >= 127 ? PaintBlack() : PaintWhite();
}

// Covers the transparent part of the box in white, measured from the left or, in a tall box, from
// the top. With alpha 51 the clear part is 0.8, so a box of 100 by 20 gets a patch of 80 by 20.
// Must run after the body is painted, or the body would cover it.
void ColorBox::DrawTransparentShare(const XY& at, const WH& size) {
  const float clear = 1 - color.alpha / 255.0f;
  const WH share = size.w >= size.h ? WH{clear * size.w, size.h} : WH{size.w, clear * size.h};
  FillCurrentDeviceRect(at.x, at.y, share.w, share.h, PaintWhite());
  const float two = Pixels(2), four = Pixels(4);
  DrawDeviceRectFrame(at.x + two, at.y + two, share.w - four, share.h - four, Word(color));
  DrawPixelLineOnDevice(at.x + two, at.y + two, at.x + share.w - four, at.y + share.h - four, PaintBlack());
  DrawPixelLineOnDevice(at.x + share.w - four, at.y + two, at.x + two, at.y + share.h - four, PaintBlack());
}

void ColorBox::DrawSelf(XY& position, WH& size) {
  // The text shapes show their colour only as a bar along the bottom edge, four pixels high.
  if (shape == kShapeText || shape == kShapeTextDeco) {
    const float bar = Pixels(4);
    FillCurrentDeviceRect(position.x, position.y + size.h - bar, size.w, bar, Word(color));
  } else if (shape != 0) {
    PaintShape(shape, border_style, position, size, Word(color), 0);
    if (color.alpha != 255 && shape == kShapeRect) DrawTransparentShare(position, size);
  }
  if ((state & kBoxSelected) && border_style != 0) {
    const float inset = Pixels(3);
    // Three pixels are taken off each side, hence six in all: a box of 16 by 16 gets a selection
    // frame of 10 by 10.
    const WH inner{size.w - Pixels(6), size.h - Pixels(6)};
    PaintShape(shape ? shape : uint16_t(kShapeRect), kBorderPlain, XY{position.x + inset, position.y + inset}, inner, 0,
               ContrastColour());
  }
}

// ---- Registry text ----------------------------------------------------------------------------

char* ColorBox::GetRegiterString() {
  // The longest text, "(255, 255, 255, 255)", has 20 characters, well within the buffer.
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", color.red, color.green, color.blue, color.alpha);
  return NewString(text);
}

// Null text gives black with alpha 0, unlike a new box, whose alpha is 255. Malformed text leaves
// the colour and the picture as they were. Neither the parent nor the script is told.
void ColorBox::SetRegiterString(const char* text, unsigned char update) {
  if (!text) {
    color = RGBA{0, 0, 0, 0};
  } else if (!ParseRgbaText(text, color)) {
    return;
  }
  if (update) UpdateSelf(0);
}
