/*
 * Implements a drop-down list whose head shows a colour as a swatch and as text, and whose sheet
 * holds a palette, a colour pad and three buttons. The swatch carries the colour being tried and
 * `color` the list's value; pad edits and eyedropper steps copy the first into the second.
 * OpenSheet fills the panel and keeps the old colour for Cancel. A palette choice, clear or okay
 * ends in Accept, which reads the swatch, so the chosen colour has to be put there first. Closing
 * the sheet drops the panel and the pointers into it, and the next opening builds it anew.
 */
#include "engine/ui/controls/colour/color_drop_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_pad.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// The interface style's drop-list bar, which widens the head's left end.
constexpr int kDropBarImage = 190;
constexpr unsigned short kHeadChanged = 3;
constexpr unsigned short kSwatchPicked = 24;
// Swatches per palette row and their size, in pixels.
constexpr int kPaletteColumns = 16;
constexpr float kCell = 16;
constexpr float kPaletteFrame = 4;
// The colour pad lies between the palette and the buttons.
constexpr float kPadGap = 2;
constexpr float kPadHeight = 214;
// Holds the gap of 2 and the pad's 214, which leaves 4 between the pad and the buttons.
constexpr float kPadRoom = 220;
constexpr float kButtonWidth = 60;
constexpr float kButtonHeight = 22;
constexpr float kPanelMargin = 4;
constexpr unsigned long kPaletteDragSelects = 0x40;
constexpr unsigned long kPanelBorder = 11;

struct PanelButton {
  const char* name;
  const char* caption;
  float x;
};
// With buttons 60 wide, the places 20, 100 and 180 leave 20 between neighbours and at both ends of
// the 260 wide palette (16 cells of 16, plus 4).
constexpr PanelButton kPanelButtons[] = {{"_clear", "clear", 20}, {"_okay", "okay", 100}, {"_cancel", "cancel", 180}};

bool HasDropBar(NamedObject* owner) { return g_appContext && g_appContext->GetStyleImage(kDropBarImage, owner); }

// A swatch dragged 4 pixels or more was moved, not chosen.
constexpr float kDragChoiceLimit = 4;

}  // namespace

// True only for the swatch on which the recorded drag began. Either axis alone can reach the
// limit: on an unscaled display 3 across and 3 down is still a choice, while 4 across is a move.
bool ColorDropList::DraggedAway(NamedDrawingObject* swatch) {
  if (!g_platformContext) return false;
  const DragRecord& drag = g_platformContext->drag;
  if (!drag.moved || drag.pressed != swatch) return false;
  const float limit = Pixels(kDragChoiceLimit);
  return std::fabs(drag.pos.x - drag.origin.x) >= limit || std::fabs(drag.pos.y - drag.origin.y) >= limit;
}

namespace {

// An object without a name matches nothing, which also keeps a null pointer away from strcmp.
bool Named(NamedObject* object, const char* name) {
  return object && object->Name() && std::strcmp(object->Name(), name) == 0;
}

// The value starts zeroed, so whatever the colour word doesn't cover is defined.
Value ListColourValue(RGBA c) {
  Value v = ZeroValue();
  v.u = RGBAWord(c);
  return v;
}

}  // namespace

ColorDropList::ColorDropList(unsigned long classId, const char* name, NamedObject* parent)
    : DropList(classId, name, parent) {}

// ---- Parts -------------------------------------------------------------------------------

void ColorDropList::CreateSwatch(NamedObject* holder) {
  auto* box = new ColorBox(nullptr, holder);
  box->shape = shape;
  box->border_style = 0;
  // Colour and alpha setting are copied once here; later changes arrive through SetColor and
  // WhenAttributeChanged.
  box->color = color;
  box->alpha_editable = show_alpha;
  box->flags |= kObjInternal;
  box->Initialize();
  box->AddConnect(this, 1);
  swatch_ = box;
}

void ColorDropList::Initialize() {
  style &= ~(kDropCarrierHead | kDropFrameHead);
  // A list that was transferred, or already has a button or a head, keeps its parts; building
  // again would give it a second set.
  if (!(state & kDrawStateTransferred) && !drop_button && !list_head)
    if (Frame* head = CreateStandardListHead()) CreateSwatch(head);
  DropList::Initialize();
  ShowColorText(false);
}

bool ColorDropList::ConfigureChildren(void* arg) {
  // The base class lays out first, then the head and swatch are moved to make room for each other.
  // Run the other way round, its layout could undo these places.
  const bool done = DropList::ConfigureChildren(arg);
  const WH size = Size();
  const bool bar = HasDropBar(this);
  NamedDrawingObject* head = DrawableOf(list_head);
  if (head && (head->flags & kObjInternal) && head->ParentObject() != this) {
    head->PositionConfigure(Pixels(bar ? 19 : 16), Pixels(1), 1);
    // The width gives up the left offset plus room on the right: with the bar 19 + 18 = 37,
    // without it 16 + 15 = 31.
    head->SizeConfigure(size.w - Pixels(bar ? 37 : 31), size.h - Pixels(2), 1);
  }
  if (swatch_) {
    swatch_->PositionConfigure(Pixels(bar ? 3 : 1), Pixels(2), 1);
    const float w = (style & kDropHideText) ? size.w - Pixels(19) : Pixels(kCell);
    swatch_->SizeConfigure(w, size.h - Pixels(4), 1);
  }
  return done;
}

// ---- Colour and head text ----------------------------------------------------------------

void ColorDropList::SetColor(RGBA colour, bool update) {
  // Without alpha editing a colour set here becomes opaque. A fully transparent one, as left by
  // the clear button, gets into `color` through TakeSwatchColor, which skips this step, and is
  // then shown as "null".
  if (!show_alpha) colour.alpha = 255;
  color = colour;
  if (swatch_) {
    swatch_->color = colour;
    if (update) swatch_->UpdateSelf(0);
  }
  ShowColorText(update);
}

std::string ColorDropList::ColorText() const {
  char text[48];
  if (show_alpha)
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", color.red, color.green, color.blue, color.alpha);
  else if (color.alpha == 0)
    std::snprintf(text, sizeof text, "null");
  else
    std::snprintf(text, sizeof text, "(%d, %d, %d)", color.red, color.green, color.blue);
  return text;
}

void ColorDropList::ShowColorText(bool update) {
  // A list whose swatch fills the head shows no text.
  if (style & kDropHideText) return;
  SetHeadText(ColorText().c_str(), false, update);
}

// Without a swatch `out` stays as it was, so a caller can put its fallback there beforehand, as
// BuildPanel does.
bool ColorDropList::GetSwatchColor(RGBA& out) const {
  if (!swatch_) return false;
  out = swatch_->color;
  return true;
}

void ColorDropList::TakeSwatchColor() {
  if (swatch_) color = swatch_->color;
}

// Rebuilds the text from the swatch, so typed text that could not be read as a colour is replaced.
void ColorDropList::ResetHeadText() {
  TakeSwatchColor();
  ShowColorText(true);
}

char* ColorDropList::GetRegiterString() {
  char text[48];
  // Writes four numbers whatever `show_alpha` says, unlike ColorText, so the alpha is kept in the
  // stored form.
  std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", color.red, color.green, color.blue, color.alpha);
  return NewString(text);
}

void ColorDropList::SetRegiterString(const char* value, unsigned char redraw) {
  // The swatch reads the text form; a text it cannot read changes nothing.
  if (!swatch_) return;
  swatch_->SetRegiterString(value, 0);
  // Goes back through SetColor so that the alpha rule, `color` and the head text follow what the
  // swatch has read.
  SetColor(swatch_->color, redraw);
}

void ColorDropList::WhenAttributeChanged(void* member) {
  // Before initialisation the fields are merely stored, and CreateSwatch picks them up. Afterwards
  // SetColor is run on the list's own colour, so turning `show_alpha` off makes it opaque at once.
  if ((member == &color || member == &show_alpha) && (flags & kObjInitialized)) {
    if (swatch_) swatch_->alpha_editable = show_alpha;
    SetColor(color, true);
  }
  DropList::WhenAttributeChanged(member);
}

void ColorDropList::Disable(unsigned char redraw) {
  if (swatch_) swatch_->Disable(0);
  DropList::Disable(redraw);
}

void ColorDropList::Enable(unsigned char redraw) {
  if (swatch_) swatch_->Enable(0);
  DropList::Enable(redraw);
}

// ---- The panel ---------------------------------------------------------------------------

NamedObject* ColorDropList::PanelButton(const char* name) const {
  // Buttons are looked up by name instead of being held in fields, so ForgetPanel has no button
  // pointers to clear.
  if (!panel_) return nullptr;
  for (TreeNode* node : ChildrenOf(panel_))
    if (Named(NamedObjectOf(node), name)) return NamedObjectOf(node);
  return nullptr;
}

// Makes the panel's parts if there are none, then refills the palette and lays everything out on
// each call. `width` receives the palette's width without the panel's margins, and is left alone
// if there is no sheet.
void ColorDropList::BuildPanel(float top, float& width) {
  if (!drop_sheet) return;
  if (!panel_) {
    auto* panel = new Frame(ClassIdByName("Frame"), nullptr, drop_sheet);
    panel->flags |= kObjInternal;
    panel->x = 0;
    panel->y = 0;
    panel->bkg_color = 1;
    panel->border_style = kPanelBorder;
    panel->vmargin = Pixels(kPanelMargin);
    panel->hmargin = Pixels(kPanelMargin);
    // Registers the list with the panel, so RefObjectDeleted can clear the pointers if something
    // else deletes it. ForgetPanel withdraws this.
    panel->AddRefObject(this);
    panel_ = panel;
    palette_ = new PaletteDisplay(nullptr, panel);
    palette_->flags |= kObjInternal;
    palette_->Initialize();
    palette_->drag_style &= ~kPaletteDragSelects;
    palette_->AddConnect(this, 1);
    pad_ = new ColorPad(ClassIdByName("ColorPad"), nullptr, panel);
    pad_->flags |= kObjInternal;
    pad_->drag_style = 0;
    pad_->with_alpha = show_alpha;
    pad_->Initialize();
    // The pad's edits go to the swatch and are reported on its behalf.
    pad_->SetOutputBox(swatch_, false);
    pad_->AddConnect(this, 1);
    for (const auto& b : kPanelButtons) {
      auto* button = new ButtonText(ClassIdByName("ButtonText"), b.name, panel);
      button->flags |= kObjInternal;
      button->shape = 1;
      button->text.SetText(b.caption);
      button->text.font_size = 17;
      button->Initialize();
      button->AddConnect(this, 1);
    }
    panel->Initialize();
  }
  // The palette is emptied and loaded again before the count, because the number of recent colours
  // decides the height of everything below it.
  palette_->ReplacePalette(nullptr);
  palette_->LoadRecentPalette();
  int count = 0;
  for ([[maybe_unused]] TreeNode* node : ChildrenOf(palette_)) ++count;
  // Rounds up with at least one row: 16 swatches give 1, 17 give 2, and none gives 1 because -1 /
  // 16 truncates to 0.
  const int rows = (count - 1) / kPaletteColumns + 1;
  // Places and sizes are the parts' own attributes, in pixels, so that
  // the panel's layout keeps them.
  const float paletteHeight = rows * kCell + kPaletteFrame;
  palette_->x = PixelCode(0);
  palette_->y = PixelCode(top);
  palette_->width = PixelCode(kPaletteColumns * kCell + kPaletteFrame);
  palette_->height = PixelCode(paletteHeight);
  palette_->layout |= kLayFixedW | kLayFixedH;
  width = kPaletteColumns * kCell + kPaletteFrame;
  if (pad_) {
    pad_->PositionConfigure(0, Pixels(top + paletteHeight + kPadGap), 1);
    pad_->SizeConfigure(Pixels(width), Pixels(kPadHeight), 1);
    // The pad starts from the swatch's colour; the list's own serves only when there is no swatch.
    RGBA shown = color;
    GetSwatchColor(shown);
    pad_->SetColor(shown, true);
  }
  // With `top` 0 and one row the palette is 20 high, the pad starts at 22 and the buttons at 240.
  // The panel then becomes 240 + 22 + 8 = 270 high and 268 wide.
  const float buttonsTop = top + paletteHeight + kPadRoom;
  for (const auto& b : kPanelButtons)
    if (auto* button = dynamic_cast<ButtonText*>(PanelButton(b.name))) {
      button->x = PixelCode(b.x);
      button->y = PixelCode(buttonsTop);
      button->width = PixelCode(kButtonWidth);
      button->height = PixelCode(kButtonHeight);
    }
  // The sheet shows the buttons whole, inside the panel's margins.
  panel_->width = PixelCode(width + 2 * kPanelMargin);
  panel_->height = PixelCode(buttonsTop + kButtonHeight + 2 * kPanelMargin);
  drop_sheet->win_width = panel_->width;
  drop_sheet->win_height = panel_->height;
  panel_->ConfigureChildren(nullptr);
}

void ColorDropList::OpenSheet(unsigned char setFocus) {
  if ((state & kDrawStateDisabled) || !drop_sheet) return;
  float width = 0;
  BuildPanel(0, width);
  // Kept before the sheet opens, since pad edits overwrite `color` while it is open and Cancel
  // needs the earlier value.
  saved_ = color;
  DropList::OpenSheet(setFocus);
}

// The pointers are cleared and the reference withdrawn before the panel is deleted, so a call that
// comes back during the deletion finds no panel. A second call returns at once.
void ColorDropList::ForgetPanel() {
  if (!panel_) return;
  Frame* gone = panel_;
  panel_ = nullptr;
  palette_ = nullptr;
  walked_ = nullptr;
  pad_ = nullptr;
  PanelGone();
  gone->SubRefObject(this);
  if (NamedObject* sheet = gone->ParentObject()) sheet->DeleteChild(gone, 0, 0);
}

void ColorDropList::CloseSheet(unsigned char force) {
  ForgetPanel();
  DropList::CloseSheet(force);
}

// Handles a panel deleted from outside. Palette and pad are its children and go with it, so their
// pointers must be cleared in the same step.
void* ColorDropList::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == panel_) {
    panel_ = nullptr;
    palette_ = nullptr;
    pad_ = nullptr;
    walked_ = nullptr;
    PanelGone();
    return &panel_;
  }
  return DropList::RefObjectDeleted(gone);
}

// Finds the next focused swatch behind `after`, or the first one for null. If `after` is no longer
// in the palette, the search never gets past it and the answer is null.
ColorBox* ColorDropList::SelectedSwatch(NamedDrawingObject* after) const {
  if (!palette_) return nullptr;
  bool past = after == nullptr;
  for (TreeNode* node : ChildrenOf(palette_)) {
    auto* box = dynamic_cast<ColorBox*>(node);
    if (!box) continue;
    if (!past) {
      past = box == after;
      continue;
    }
    if (box->state & kDrawStateFocus) return box;
  }
  return nullptr;
}

NamedDrawingObject* ColorDropList::FirstSelection() {
  walked_ = SelectedSwatch(nullptr);
  return walked_;
}

NamedDrawingObject* ColorDropList::NextSelection() {
  // Once the walk has ended it stays ended: passing null to SelectedSwatch would start again at
  // the first swatch.
  walked_ = walked_ ? SelectedSwatch(walked_) : nullptr;
  return walked_;
}

bool ColorDropList::IsPanelButton(NamedObject* source, unsigned short code, const char* name) const {
  // The parent is checked as well as the name, so a control of the same name elsewhere isn't taken
  // for a panel button.
  return panel_ && code == kNotifyPushActivated && source && source->ParentObject() == panel_ && Named(source, name);
}

// ---- Choosing ----------------------------------------------------------------------------

void ColorDropList::RaiseColorSelected() {
  DictionaryPtr args = NewHandlerArguments(this);
  TaggedValue value(KernelType(kKernelRGBA), ListColourValue(color));
  AddObjectArgument(args.get(), "color", value);
  TaggedValue result;
  // `release` hands the dictionary over to the call; `args` must not be used after it.
  CallScript("OnColorSelected", args.release(), result);
  result.Clearance();
}

// The swatch is read first, so the listeners told next find the new colour in `color`. The script
// handler runs last, when the sheet has been closed and the panel dropped.
void ColorDropList::Accept() {
  ResetHeadText();
  NotifyUp(kDropSelectionMade, nullptr);
  CloseSheet(0);
  RaiseColorSelected();
}

void ColorDropList::Cancel() {
  CloseSheet(0);
  // Restores swatch, `color` and text together, undoing what pad edits and eyedropper steps have
  // changed since the opening.
  SetColor(saved_, true);
}

int ColorDropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (palette_ && source == palette_) {
    if (code == kDropSelection || code == kDropSelectionMade)
      if (auto* chosen = dynamic_cast<ColorBox*>(static_cast<NamedObject*>(data))) {
        // Dropping a swatch elsewhere also reports a selection; it is swallowed here so that the
        // sheet stays open and the colour unchanged.
        if (DraggedAway(chosen)) return 0;
        if (swatch_) swatch_->color = chosen->color;
        Accept();
        return 0;
      }
    // Other palette notices are passed on as if they came from the base class's own `list`.
    return DropList::ActionNotify(list, code, data);
  }
  // Edits in the pad (reported for the swatch while the panel is open) and
  // the eyedropper's steps are tries: the choice comes with "okay".
  const bool padEdit = pad_ && code == kHeadChanged && (source == pad_ || source == swatch_);
  // Has to come before the next test: pad edits carry the same code as a change of the head, and
  // would otherwise notify the parent and run the script handler at each step.
  if (swatch_ && (padEdit || (source == swatch_ && code == kSwatchPicked))) {
    TakeSwatchColor();
    ShowColorText(true);
    return 0;
  }
  // With the panel closed `pad_` is null, so a change reported by the swatch gets past the test
  // above and counts as final.
  if (source && (source == swatch_ || source == list_head) && code == kHeadChanged) {
    if (source == swatch_) {
      TakeSwatchColor();
      ShowColorText(true);
    } else if (TextLine* input = TextLineOf(list_head); input && swatch_) {
      // A typed colour shows in the swatch; "okay" or a reset takes it.
      const char* text = input->GetText();
      int r, g, b;
      // Only the first three numbers are needed: "(10, 20, 30, 40)" and "(10,20,30" both give 10,
      // 20, 30. Text such as "null" doesn't match and leaves the swatch as it is.
      if (text && std::sscanf(text, " ( %d , %d , %d", &r, &g, &b) == 3) {
        swatch_->SetPickedColor(RGBAWord(RGBA{uint8_t(r), uint8_t(g), uint8_t(b), 0}));
        swatch_->UpdateSelf(0);
      }
    }
    NotifyUp(kHeadChanged, nullptr);
    RaiseColorSelected();
    return 0;
  }
  if (IsPanelButton(source, code, "_clear") || IsPanelButton(source, code, "_okay")) {
    // Clear is okay with transparent black put in the swatch first. The name is tested before
    // Accept, which drops the panel the button belongs to; `source` isn't touched after that.
    if (Named(source, "_clear") && swatch_) swatch_->color = RGBA{0, 0, 0, 0};
    Accept();
    return 0;
  }
  if (IsPanelButton(source, code, "_cancel")) {
    Cancel();
    return 0;
  }
  return DropList::ActionNotify(source, code, data);
}

// ---- The class ---------------------------------------------------------------------------

namespace {

using object_natives::values::BoolArg;
using object_natives::values::ValueArg;

unsigned long ListColor(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* drop = dynamic_cast<ColorDropList*>(self);
  result.Clearance();
  result = TaggedValue(KernelType(kKernelRGBA), ListColourValue(drop ? drop->color : RGBA{0, 0, 0, 0}));
  return 0;
}

unsigned long SetListColor(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kColor, kUpdate };
  auto* drop = dynamic_cast<ColorDropList*>(self);
  TaggedValue* colour = ValueArg(args, kColor);
  // An argument without a type tag is ignored, so the list keeps its colour.
  if (drop && colour && colour->tag) drop->SetColor(RGBAFromWord(colour->value.u), BoolArg(args, kUpdate, true));
  return 0;
}

}  // namespace

void InitializeColorDropListClass() {
  // Does nothing until the base class, "ColorBox" and "ColorPad" are registered, and nothing once
  // this class exists, so a call that came too early can be repeated.
  ObjType* base = RegisteredType("DropList");
  if (!g_scriptContext || !base || !RegisteredType("ColorBox") || !RegisteredType("ColorPad") ||
      RegisteredType("ColorDropList")) return;
  auto* cls = new MakingClass<ColorDropList>("ColorDropList", base);
  DeclareEvents(cls, {
      {"OnColorSelected", {{"color", "RGBA"}}},
  });
  SampleFields<ColorDropList> f(cls);
  f.Add("color", KernelType(kKernelRGBA), &ColorDropList::color, ListColourValue(RGBA{0, 0, 0, 255}));
  f.Add("show_alpha", KernelType(kKernelBool), &ColorDropList::show_alpha);
  Value rect = ZeroValue();
  rect.w = 1;
  f.Add("shape", RegisteredTypeOr("Shape", kKernelInt), &ColorDropList::shape, rect);
  // The parameter order here must match the enum in SetListColor, which fetches its arguments by
  // position: colour 0, update 1.
  AddNativeMethods(cls,
                   {
                       {"GetColor", "RGBA", ListColor, {}},
                       {"SetColor", nullptr, SetListColor, {{"color", "RGBA"}, {"update", "Bool"}}},
                   },
                   1, RegisteredTypeOrObject);
}
