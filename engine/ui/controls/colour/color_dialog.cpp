/*
 * Builds and runs the modal colour dialogue, in which several inputs edit one shared colour,
 * current. StartColorDialogue creates the window, loads the stored settings, initializes the
 * dialogue, waits for an answer, and then stores the settings and frees the window. While it is
 * open, the children report to ActionNotify, which works out the new colour and passes it through
 * TakeColor, ApplyColor and SyncSwatches to the other views and to the box being edited. Settings
 * and the starting colour must be in place before Initialize, because Build reads them.
 */
#include "engine/ui/controls/colour/color_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/message_dialogue.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/border_style.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/image_pick_frame.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/inputs/obj_value_drop_list.h"
#include "engine/ui/controls/inputs/value_display.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// These two equal kColorChanged and kColorPickMoved of ColorBox, so notices from the new swatch
// can be tested with the same codes as those from the colour field.
constexpr unsigned short kFieldDone = 3;
constexpr unsigned short kFieldMoving = 24;
constexpr unsigned short kCloseCancelAction = 201;
// Values of the enum "Shape".
constexpr uint16_t kDialogRect = 1;
constexpr uint16_t kDialogPush = 17;
constexpr uint16_t kTopRect = 21;
constexpr uint16_t kMidRect = 23;
constexpr uint16_t kBottomRect = 22;
constexpr float kContentWidth = 600;
constexpr float kContentHeight = 454;
constexpr unsigned long kPaletteShowStyle = 128;
constexpr unsigned long kPaletteLayoutBit = 0x800;

// Row k of the table, kModeButtonTops[k] and mode_buttons_[k] belong to the same button, so rows
// and positions must be reordered together.
struct ModeButton {
  const char* icon;
  uint16_t shape;
  uint16_t mode;
};
// Top to bottom; the shapes "TopRect", "VMidRect" and "BottomRect".
constexpr ModeButton kModeButtons[8] = {
    {"HLVColor", kTopRect, kInputHSV},         {"HSVColor", kMidRect, kInputHLV},
    {"RGBColor", kMidRect, kInputRGB},         {"GridColor", kMidRect, kInputUniform},
    {"GridentColor", kMidRect, kInputBlend},   {"CMYKColor", kMidRect, kInputCMYK},
    {"GrayColor", kMidRect, kInputGray},       {"CMYColor", kBottomRect, kInputCMY}};
constexpr float kModeButtonTops[8] = {8, 41, 73, 105, 137, 169, 201, 233};
// Inside the channel frame.
constexpr float kChannelLabelX[4] = {4, 64, 126, 188};
constexpr float kChannelInputX[4] = {0, 61, 123, 184};
constexpr float kValueDisplayX[4] = {0, 62, 124, 186};
// Every child of the dialogue hands a drag this reason.
constexpr unsigned short kDialogDragReason = 21;
constexpr unsigned long kSwatchDragStyle = 2;

// Returns the child with its own type, so that the flag can be set in the same expression that
// creates it, before its Initialize runs.
template <class T>
T* Internal(T* child) {
  child->flags |= kObjInternal;
  return child;
}

void At(NamedDrawingObject* child, float x, float y) {
  child->x = PixelCode(x);
  child->y = PixelCode(y);
}

template <class T>
void Place(T* child, float x, float y, float w, float h) {
  At(child, x, y);
  child->width = PixelCode(w);
  child->height = PixelCode(h);
}

Label* MakeLabel(NamedObject* parent, const char* text, float x, float y) {
  auto* label = Internal(new Label(nullptr, parent));
  At(label, x, y);
  label->SetText(text, 0);
  label->Initialize();
  return label;
}

// Border style 0 also stops ColorBox from drawing its selection frame, so clicking a swatch of the
// dialogue leaves no mark on it.
ColorBox* MakeSwatch(NamedObject* parent, RGBA colour, float x, float y, float w, float h) {
  auto* box = Internal(new ColorBox(nullptr, parent));
  Place(box, x, y, w, h);
  box->color = colour;
  box->border_style = 0;
  box->Initialize();
  return box;
}

// Despite the name, the result has whatever alpha is passed in; callers use it to join the red,
// green and blue of one source with the alpha of another.
RGBA Opaque(RGBA c, uint8_t alpha) { return RGBA{c.red, c.green, c.blue, alpha}; }

}  // namespace

ColorDialogSettings::ColorDialogSettings(unsigned long classId, const char* name, NamedObject* parent)
    : CompositeSettings(classId, name, parent) {}

ColorDialog::ColorDialog(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

// ---- Content ------------------------------------------------------------------------------

void ColorDialog::Initialize() {
  border_style = 9;
  bkg_color = 1;
  // The margins are lengths, not pixel codes: the content keeps its 600 by
  // 454 pixels inside them.
  if (width < 0) width = Pixels(kContentWidth) + LeftMargin() + RightMargin();
  if (height < 0) height = Pixels(kContentHeight) + TopMargin() + BottomMargin();
  Frame::Initialize();
  Build();
}

void ColorDialog::Build() {
  BuildSwatches();
  MakeLabel(this, "@ColorModel", 0, 62);
  mode_list_ = Internal(new ObjValueDropList(ClassIdByName("ObjValueDropList"), nullptr, this));
  Place(mode_list_, 118, 60, 120, 24);
  Value shown = ZeroValue();
  // The enum value goes into the drop list before its Initialize, so the list starts on the stored
  // display mode.
  shown.w = display_mode;
  mode_list_->val = TaggedValue(RegisteredType("ColorDisplayMode"), shown);
  mode_list_->Initialize();
  // Connecting a child to the dialogue is what brings its notices to ActionNotify; a control added
  // without this would be shown but have no effect.
  mode_list_->AddConnect(this, 1);
  BuildChannels();
  if (show_opacity) BuildOpacity();
  BuildNameAndPalette();
  BuildFieldOrPicker();
  BuildButtons();
  ConfigureChildren(nullptr);
  // The values are filled in last, because these calls write into controls that the steps above
  // create.
  SetDisplayMode(display_mode);
  ShowValues();
  ShowColorInInputs();
  ShowOpacity();
}

ButtonIcon* ColorDialog::MakeIconButton(const char* icon, uint16_t shape, float x, float y, float w, float h) {
  auto* made = Internal(new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this));
  made->shape = shape;
  Place(made, x, y, w, h);
  made->SetFocusIcon(icon);
  made->Initialize();
  made->AddConnect(this, 1);
  return made;
}

// The frame holds both swatches, the old colour above the new one. The new swatch starts at 20
// although the old one is 21 high, so they overlap by one pixel.
void ColorDialog::BuildSwatches() {
  MakeLabel(this, "@OldColor", 0, 8);
  MakeLabel(this, "@NewColor", 0, 34);
  swap_down_ = MakeIconButton("SwapDown", kDialogRect, 106, 12, 12, 22);
  auto* swatches = Internal(new Frame(ClassIdByName("Frame"), nullptr, this));
  Place(swatches, 118, 2, 113, 52);
  swatches->border_style = kBorderEmboss;
  swatches->Initialize();
  old_swatch_ = MakeSwatch(swatches, old_color, 0, 0, 109, 21);
  new_swatch_ = MakeSwatch(swatches, current, 0, 20, 109, 29);
  // Only the new swatch is connected, since it stands for the colour being edited. The old one is
  // a store that the two swap buttons read and write.
  new_swatch_->AddConnect(this, 1);
  swap_up_ = MakeIconButton("SwapUp", kDialogRect, 231, 12, 12, 22);
}

void ColorDialog::BuildChannels() {
  channels_ = Internal(new Frame(ClassIdByName("Frame"), nullptr, this));
  Place(channels_, 8, 87, 242, 135);
  channels_->Initialize();
  // Index k stands for the same channel in the labels, inputs and value displays.
  for (int k = 0; k < 4; ++k) {
    channel_labels_[k] = MakeLabel(channels_, " ", kChannelLabelX[k], 0);
    channel_inputs_[k] = MakeNumberInput(channels_, kChannelInputX[k], 16, 58);
  }
  for (int k = 0; k < 4; ++k) {
    auto* values = Internal(new ValueDisplay(ClassIdByName("ValueDisplay"), nullptr, channels_));
    At(values, kValueDisplayX[k], 47);
    values->width = PixelCode(54);
    values->border_style = kBorderSimple;
    values->Initialize();
    value_displays_[k] = values;
  }
}

UpDownInput* ColorDialog::MakeNumberInput(NamedObject* parent, float x, float y, float w) {
  // Range flags 0: shown values outside the range stay as they are.
  auto* input = Internal(new UpDownInput(ClassIdByName("UpDownInput"), nullptr, parent));
  Place(input, x, y, w, 25);
  input->inc_val = 1;
  input->Initialize();
  // With these flags off the input does not force a typed number into its range, so code reading
  // it has to limit the number itself, as OpacityAlpha does.
  input->style &= ~(kUpDownForceMin | kUpDownForceMax);
  input->AddConnect(this, 1);
  return input;
}

// Runs only when opacity is to be shown. Otherwise opacity_ stays null, and the methods that use
// it test for that.
void ColorDialog::BuildOpacity() {
  MakeLabel(this, "@Opacity", 0, 226);
  opacity_ = MakeNumberInput(this, 98, 224, 64);
  opacity_->min_val = 0;
  opacity_->max_val = 100;
  MakeLabel(this, "%", 164, 230);
}

void ColorDialog::BuildNameAndPalette() {
  MakeLabel(this, "@ColorName", 0, 262);
  name_line_ = Internal(new TextLine(ClassIdByName("TextInput"), nullptr, this));
  Place(name_line_, 98, 260, 150, 25);
  name_line_->bkg_color = PaintWhite();
  name_line_->border_style = kBorderEmboss;
  name_line_->Initialize();
  name_line_->AddConnect(this, 1);

  palette_ = Internal(new PaletteDisplay(nullptr, this));
  Place(palette_, 8, 288, 550, 100);
  palette_->border_style = kBorderSimple;
  palette_->title_pos = 5;
  palette_->show_style = kPaletteShowStyle;
  palette_->layout |= kPaletteLayoutBit;
  palette_->Initialize();
  palette_->AddConnect(this, 1);
  palette_path = palette_->LoadRecentPalette().value_or("");
}

void ColorDialog::BuildFieldOrPicker() {
  // With a picture to pick from, the picker takes the place of the colour field. Then field_ and
  // the mode buttons stay null, and input_mode keeps the value it was given.
  if (image) {
    picker_ = Internal(new ImagePickFrame(nullptr, this));
    Place(picker_, 256, 0, 300, 284);
    picker_->border_style = kBorderEmboss;
    picker_->bkg_style = kBkgSolid;
    picker_->image = image;
    picker_->Initialize();
    picker_->AddConnect(this, 1);
    return;
  }
  ObjType* type = RegisteredType("ColorInput");
  // Made through the registered type; if that is absent or yields something else, the dialogue
  // goes on without a field or mode buttons.
  field_ = type ? dynamic_cast<ColorInput*>(type->NewObject(nullptr, this)) : nullptr;
  if (!field_) return;
  Internal(field_);
  Place(field_, 256, 0, 300, 284);
  field_->mode = input_mode;
  field_->color = current;
  field_->Initialize();
  field_->AddConnect(this, 1);
  // Read back after Initialize so that input_mode agrees with the mode the field really has;
  // SetInputMode skips its work when the two modes are equal.
  input_mode = field_->mode;
  for (int k = 0; k < 8; ++k)
    mode_buttons_[k] = MakeIconButton(kModeButtons[k].icon, kModeButtons[k].shape, 560, kModeButtonTops[k], 32, 32);
}

void ColorDialog::BuildButtons() {
  auto text = [&](const char* caption, char shortcut, float x) {
    auto* made = Internal(new ButtonText(ClassIdByName("ButtonText"), nullptr, this));
    made->shape = kDialogPush;
    Place(made, x, 400, 100, 25);
    made->text.SetText(caption);
    made->shortcut = shortcut;
    made->Initialize();
    made->AddConnect(this, 1);
    return made;
  };
  okay_ = text("@Okay", 'O', 356);
  cancel_ = text("@Cancel", 'C', 470);
}

// ---- Colour -------------------------------------------------------------------------------

RGBA ColorDialog::GetRGBA() {
  // The field's alpha follows the last colour it was given, not the
  // dialogue's: only red, green and blue are taken from it.
  if (field_) current = Opaque(field_->color, current.alpha);
  return current;
}

unsigned long ColorDialog::ChildRequestDragStyle(NamedDrawingObject* child) {
  // Only the two large swatches get a drag style of their own; a null child or another one gets 0.
  return child && (child == old_swatch_ || child == new_swatch_) ? kSwatchDragStyle : 0;
}

unsigned short ColorDialog::ChildRequestDragReason(NamedDrawingObject*) { return kDialogDragReason; }

// The box being edited follows every step, not just the final answer, so a caller that wants the
// old colour back after a cancel must have saved it, as ColorBox::EditInDialogue does.
void ColorDialog::SyncSwatches(bool redraw) {
  if (new_swatch_) {
    new_swatch_->color = current;
    if (redraw) new_swatch_->UpdateSelf(0);
  }
  if (target) {
    target->color = current;
    // The notice takes the path ColorBox uses for its own: the connection first, and the parent
    // only if no connection took it.
    if (!target->NotifyConnection(target, kFieldMoving, nullptr))
      if (NamedObject* up = target->ParentObject()) up->ActionNotify(target, kFieldMoving, nullptr);
    if (redraw) target->UpdateSelf(0);
  }
  ShowValues();
}

// Also rewrites the channel inputs from current. ChannelEntered calls SyncSwatches instead, so
// that a number just typed is not replaced by its converted value.
void ColorDialog::ApplyColor(bool redraw) {
  SyncSwatches(redraw);
  ShowColorInInputs();
  if (redraw && channels_) channels_->UpdateSelf(0);
}

void ColorDialog::UpdateField() {
  if (!field_) return;
  field_->SetColor(current);
  // In these two modes the field is rebuilt once it has the new colour, and this must come before
  // the repaint.
  if (field_->mode == kInputHLV || field_->mode == kInputHSV) field_->Rebuild();
  field_->UpdateSelf(0);
}

// Choosing the mode already shown does nothing. After a real change the field is given current
// again, so the colour carries over into the new mode.
void ColorDialog::SetInputMode(uint16_t mode) {
  if (!field_ || mode == input_mode) return;
  input_mode = mode;
  field_->SetMode(mode);
  UpdateField();
}

// withField is false when the field already has the colour or need not follow yet; handing the
// colour back to the field that sent it would be wasted work.
void ColorDialog::TakeColor(RGBA colour, bool withField) {
  current = colour;
  ApplyColor(true);
  if (withField) UpdateField();
}

// The opacity typed, 0 to 100 (beyond that range the nearer end), as an
// alpha; 255 without an opacity input.
uint8_t ColorDialog::OpacityAlpha() {
  if (!opacity_) return 255;
  const double typed = opacity_->GetValue();
  // The comparison is false for a NaN, which therefore becomes 0 like a negative number.
  const double percent = typed >= 0 ? std::min(typed, 100.0) : 0.0;
  // The fraction is cut off: 50 percent is 127.5 and becomes alpha 127.
  return uint8_t(percent * 255 / 100);
}

// This division rounds down too, so alpha 127 shows as 49. That is why typing an opacity must not
// lead back here: a typed 50 would turn into 49.
void ColorDialog::ShowOpacity() {
  if (!opacity_) return;
  opacity_->SetValue(current.alpha * 100 / 255, false);
  opacity_->UpdateSelf(0);
}

// Unlike a colour from the field, a palette colour brings its own alpha, so the old one is saved
// to tell whether the opacity input has to change. The name line takes the name of the box, or a
// fixed text if it has none.
void ColorDialog::TakePaletteColor(ColorBox* box) {
  const uint8_t alpha = current.alpha;
  current = box->color;
  ApplyColor(true);
  name_line_->ResetText(box->IsAnonymous() ? "Unnamed Color" : box->Name(), 1);
  if (current.alpha != alpha) ShowOpacity();
  UpdateField();
}

// The typed channel values are the source here, so they set current first, and the swatches and
// the field follow.
void ColorDialog::ChannelEntered() {
  ColorFromInputs();
  SyncSwatches(true);
  UpdateField();
}

bool ColorDialog::IsChannelInput(NamedObject* sender) const {
  return std::find(std::begin(channel_inputs_), std::end(channel_inputs_), sender) != std::end(channel_inputs_);
}

// Closes nothing itself: it only passes the code to the connection or, if none takes it, to the
// parent.
void ColorDialog::Close(unsigned short code) {
  if (NotifyConnection(this, code, nullptr)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, nullptr);
}

int ColorDialog::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // A null sender must stop here. Controls that were not made are null members, so it would match
  // one of them below and a null pointer would be used.
  if (!sender) return 0;
  const bool done = code == kFieldDone;
  // The new swatch may be the sender itself or be passed as data by another sender; both count as
  // a change of the new colour.
  const bool fromNewSwatch = new_swatch_ && (sender == new_swatch_ || data == new_swatch_);
  if (sender == field_ && (done || code == kFieldMoving) && !data) {
    // The field's own alpha is ignored; the opacity input supplies it, or 255 when there is none.
    TakeColor(Opaque(field_->color, OpacityAlpha()), false);
  } else if (picker_ && sender == picker_ && done) {
    TakeColor(picker_->PickedRGBA(), false);
  } else if (fromNewSwatch && (done || code == kFieldMoving)) {
    // The swatch keeps the dialogue's alpha, although the eyedropper sets its own to 255. The
    // field is updated only when the change is final, not at each pointer move.
    TakeColor(Opaque(new_swatch_->color, current.alpha), done);
  } else if (sender == palette_ && (code == kColorSelected || code == 10)) {
    // data is cast as a NamedObject pointer, so the palette must pass exactly that type; a null or
    // an object that is not a colour box is ignored.
    if (auto* box = dynamic_cast<ColorBox*>(static_cast<NamedObject*>(data))) TakePaletteColor(box);
  } else if (sender == name_line_ && done) {
    const char* typed = name_line_->GetText();
    // Typing the name of a colour in the palette picks that colour. An unknown name changes
    // nothing yet; it can still become the name of the box on closing.
    auto* box = typed && *typed ? dynamic_cast<ColorBox*>(palette_->MyChild(typed)) : nullptr;
    if (box) TakeColor(box->color, true);
  } else if (done && IsChannelInput(sender)) {
    ChannelEntered();
  } else if (done && opacity_ && sender == opacity_) {
    current.alpha = OpacityAlpha();
    // Red, green and blue are unchanged, so the field is not updated.
    ApplyColor(true);
  } else if (sender == mode_list_ && (done || code == kDropSelectionMade)) {
    // Both codes may arrive for one choice; the comparison with display_mode makes the second do
    // nothing.
    const uint16_t chosen = mode_list_->val.value.w;
    if (chosen == display_mode) return 0;
    SetDisplayMode(chosen);
    ShowValues();
    ShowColorInInputs();
    channels_->UpdateSelf(0);
  } else if (code == kNotifyPushActivated) {
    Pushed(sender);
  }
  return 0;
}

// Buttons are told apart by pointer. Those that were not made are null and cannot match, since
// ActionNotify has turned away a null sender.
void ColorDialog::Pushed(NamedObject* button) {
  for (int k = 0; k < 8; ++k)
    if (button == mode_buttons_[k]) SetInputMode(kModeButtons[k].mode);
  if (button == swap_up_ && old_swatch_ && new_swatch_) {
    // Swapping up stores the new colour as the old one and leaves current alone; swapping down
    // makes the old colour current, alpha included, and updates the field.
    old_swatch_->color = new_swatch_->color;
    old_swatch_->UpdateSelf(0);
  }
  if (button == swap_down_ && old_swatch_) TakeColor(old_swatch_->color, true);
  if (button == okay_) Close(kActionCloseOkay);
  if (button == cancel_) Close(kCloseCancelAction);
}

// ---- Opening ------------------------------------------------------------------------------

std::string FreeSwatchName(NamedNode* palette, NamedNode* swatch, const std::string& wanted) {
  std::string candidate = wanted;
  // Numbers are added to the wanted name, not to the last candidate: if "Red" is taken, "Red2" is
  // tried and then "Red3". A name held by the swatch itself counts as free, so confirming an
  // unchanged name does not number it.
  for (int n = 2;; ++n) {
    NamedNode* holder = palette ? palette->MyChild(candidate.c_str()) : nullptr;
    if (!holder || holder == swatch) return candidate;
    candidate = wanted + std::to_string(n);
  }
}

namespace {

// Null when the class is not registered or the loaded record is of another type; callers then run
// without stored settings.
ColorDialogSettings* DialogSettings() {
  ObjType* type = RegisteredType("ColorDialogSettings");
  return type ? dynamic_cast<ColorDialogSettings*>(LoadRegistry("settings", "ColorDialog", type, true)) : nullptr;
}

// For a box named "Sky", the key "@ChangeColor" gives the translated words followed by " - Sky",
// and another key or none gives "Sky Color". Without a named box the key gives the translated
// words alone, and otherwise the title is "Pick a Color".
std::string DialogueTitle(ColorBox* box, const char* captionKey) {
  const bool named = box && !box->IsAnonymous();
  if (captionKey && std::strcmp(captionKey, "@ChangeColor") == 0) {
    FontNode* font = nullptr;
    const char* change = g_appContext ? g_appContext->NationTranslation(box, "ChangeColor", font) : nullptr;
    std::string title = change ? change : "ChangeColor";
    return named ? title + " - " + box->Name() : title;
  }
  return named ? std::string(box->Name()) + " Color" : "Pick a Color";
}

void TakeSettings(const ColorDialogSettings& settings, AppDialogue& window, ColorDialog& dialogue) {
  // A record that never kept a place (no size) leaves the window where
  // dialogues open by default rather than in the screen's corner.
  if (settings.xywh.w > 0 && settings.xywh.h > 0) {
    window.win_x = settings.xywh.x;
    window.win_y = settings.xywh.y;
  }
  // Must run before the dialogue is initialized, because Build reads these values when it makes
  // the swatches, the lists and the field.
  dialogue.input_mode = settings.imode;
  dialogue.display_mode = settings.dmode;
  dialogue.old_color = settings.oldcolor;
  dialogue.current = settings.newcolor;
}

void KeepSettings(ColorDialogSettings& settings, const AppDialogue& window, ColorDialog& dialogue) {
  // A window that was never placed keeps the stored position instead of overwriting it with unset
  // values.
  if (window.win_x != kCompositeUnset && window.win_y != kCompositeUnset && window.win_width > 0 &&
      window.win_height > 0)
    settings.xywh = XYWH{window.win_x, window.win_y, window.win_width, window.win_height};
  settings.imode = dialogue.input_mode;
  settings.dmode = dialogue.display_mode;
  // The old swatch is asked rather than old_color, because the swap button changes only the
  // swatch.
  settings.oldcolor = dialogue.OldSwatch() ? dialogue.OldSwatch()->color : dialogue.old_color;
  settings.newcolor = dialogue.current;
  // Without a field, as when picking from a picture, the stored blend colours stay as they were.
  if (dialogue.Field())
    for (int k = 0; k < 4; ++k) settings.blend[k] = dialogue.Field()->corners[k];
}

// An empty name makes the box anonymous. Otherwise the name is made unique within its parent, and
// the box is renamed only if the result differs from its present name.
void RenameSwatch(ColorBox* box, const char* typed) {
  if (!typed || !*typed) {
    box->RenameToAnonymous();
    return;
  }
  const std::string name = FreeSwatchName(box->ParentObject(), box, typed);
  if (box->IsAnonymous() || name != box->Name()) box->Rename(name.c_str());
}

}  // namespace

ColorDialogSettings* ColorDialogRecord() { return DialogSettings(); }

unsigned char StartColorDialogue(ColorBox* box, RGBA& colour, ImageStruct* image, unsigned char showOpacity,
                                 const char* captionKey, DrawingComposite* owner) {
  owner = MessageOwner(owner);
  auto* window = new AppDialogue("$ColorDialog", owner);
  window->win_style |= 0x2 | 0x100;
  auto* dialogue = new ColorDialog(ClassIdByName("ColorDialog"), nullptr, window);
  dialogue->image = image;
  dialogue->show_opacity = showOpacity != 0;
  dialogue->hmargin = Pixels(8);
  dialogue->vmargin = Pixels(8);
  ColorDialogSettings* settings = DialogSettings();
  if (settings) TakeSettings(*settings, *window, *dialogue);
  // The colour of the box replaces the last colour from the settings, so this must follow
  // TakeSettings; without a box the dialogue starts from the stored one.
  if (box) {
    dialogue->target = box;
    dialogue->current = box->color;
  }
  dialogue->Initialize();
  // The name line exists only after Initialize.
  if (box && !box->IsAnonymous()) dialogue->NameLine()->ResetText(box->Name(), 0);
  // The corners are set after Initialize for the same reason: Build creates the field.
  if (settings && dialogue->Field())
    for (int k = 0; k < 4; ++k) dialogue->Field()->corners[k] = settings->blend[k];
  dialogue->SetDynamic();
  const std::string title = DialogueTitle(box, captionKey);
  window->title = NewString(title.c_str());
  window->settingsName = NewString("colordial/introducx");
  window->Initialize();
  window->ConfigureChildren(nullptr);
  // With this variable set the window is neither opened nor waited for: the title goes to the
  // error stream and the value gives the answer. "0" accepts and "1" cancels; text that is not a
  // number is read as 0 and accepts.
  if (const char* hook = std::getenv("WYM_DIALOG_ANSWER")) {
    std::fprintf(stderr, "%s\n", title.c_str());
    window->closeReason = std::atoi(hook) == 0 ? kCloseOkay : kCloseCancel;
  } else {
    window->OpenWindow(nullptr, 1);
    window->RunModal(owner);
  }
  // This also brings current up to date from the field, so it has to come before KeepSettings,
  // which stores current.
  const RGBA made = dialogue->GetRGBA();
  if (settings) KeepSettings(*settings, *window, *dialogue);
  // The colour is handed back even after a cancel, so callers must check the return value before
  // using it. The settings are likewise stored whatever the answer.
  colour = made;
  const bool accepted = window->closeReason == kCloseOkay;
  const bool renames = captionKey && (std::strcmp(captionKey, "@NewColor") == 0 ||
                                      std::strcmp(captionKey, "@ChangeColor") == 0);
  // Only a box in a palette is renamed, and only after acceptance. The typed text belongs to the
  // name line, so it is read before the window is freed.
  if (accepted && box && renames && dynamic_cast<PaletteDisplay*>(box->ParentObject()))
    RenameSwatch(box, dialogue->NameLine()->GetText());
  window->RemoveForDelete();
  TreeNode::Free(window);
  return accepted ? 1 : 0;
}

// ---- The classes --------------------------------------------------------------------------

namespace {

using object_natives::values::ValueArg;

unsigned long SetMode(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kMode };
  auto* dialogue = dynamic_cast<ColorDialog*>(self);
  TaggedValue* mode = ValueArg(args, kMode);
  // Calls with a missing or untyped argument, or on another kind of object, are ignored.
  if (!dialogue || !mode || !mode->tag) return 0;
  dialogue->SetInputMode(mode->value.w);
  dialogue->UpdateSelf(0);
  return 0;
}

ObjType* RegisterDisplayModes() {
  auto* type = new TypeEnum("ColorDisplayMode");
  // The position in this list is the value: "RGB" is 0, "HLS" 1 and "Gray" 6. The settings keep
  // these values, so reordering the names would change what stored records mean.
  const char* names[] = {"RGB", "HLS", "HSB", "CMYK", "CMYK255", "CMY", "Gray", "YIQ"};
  unsigned short value = 0;
  for (const char* name : names) type->AddName(name, value++);
  return type;
}

void RegisterSettings(ObjType* base, ObjType* inputModes, ObjType* displayModes) {
  SampleFields<ColorDialogSettings> f(new MakingClass<ColorDialogSettings>("ColorDialogSettings", base));
  f.Add("imode", inputModes, &ColorDialogSettings::imode);
  f.Add("dmode", displayModes, &ColorDialogSettings::dmode);
  f.AddAsMade("oldcolor", KernelType(kKernelRGBA), &ColorDialogSettings::oldcolor);
  f.AddAsMade("newcolor", KernelType(kKernelRGBA), &ColorDialogSettings::newcolor);
  const char* blends[] = {"blend1", "blend2", "blend3", "blend4"};
  // A pointer to member cannot name a single array element, so each blend colour is registered by
  // its address within the sample object.
  for (int k = 0; k < 4; ++k) f.AddAtAsMade(blends[k], KernelType(kKernelRGBA), &f.Sample()->blend[k]);
}

void RegisterDialog(ObjType* frame, ObjType* inputModes, ObjType* displayModes) {
  auto* cls = new MakingClass<ColorDialog>("ColorDialog", frame);
  SampleFields<ColorDialog> f(cls);
  f.AddAsMade("display_mode", displayModes, &ColorDialog::display_mode);
  f.AddAsMade("input_mode", inputModes, &ColorDialog::input_mode);
  AddNativeMethods(cls, {{"SetMode", nullptr, SetMode, {{"mode", "ColorInputMode"}}}}, 1, RegisteredTypeOrObject);
}

}  // namespace

void RegisterColorDialogClasses() {
  ObjType* inputModes = RegisteredType("ColorInputMode");
  ObjType* settings = RegisteredType("CompositeSettings");
  ObjType* frame = RegisteredType("Frame");
  // Does nothing until the types it builds on are registered. The last test makes a repeated call
  // harmless, as the classes are then already there.
  if (!g_scriptContext || !inputModes || !settings || !frame || RegisteredType("ColorDialog")) return;
  // Comes first because both classes have a field of this type.
  ObjType* displayModes = RegisterDisplayModes();
  RegisterSettings(settings, inputModes, displayModes);
  RegisterDialog(frame, inputModes, displayModes);
}
