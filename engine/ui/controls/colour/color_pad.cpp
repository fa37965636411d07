/*
 * Keeps one colour in step between a picking area, the number inputs and an optional output box.
 * The area is a colour field with mode buttons or, when an image is set, a picker frame. Notices
 * from the children enter ActionNotify, which updates `color`, writes it to the output box, brings
 * the other children in line and reports upward; SetColor works the other way and sends no report.
 * The field's mode and corner colours come from the colour dialogue's record at the end of
 * Initialize and go back to it in BeforeChildClearance.
 */
#include "engine/ui/controls/colour/color_pad.h"

#include <algorithm>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_dialog.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/image_pick_frame.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr unsigned short kPadDone = 3;
constexpr unsigned short kPadMoving = 24;
constexpr uint16_t kPadRectShape = 1;  // "Rect"
constexpr float kPadNarrow = 256;

// A row's index is also the button's index in mode_buttons_, so ActionNotify finds the mode and
// ConfigureChildren the slot through the same k.
struct PadModeButton {
  const char* icon;
  uint16_t mode;
  int slot;  // place in the row, left to right
};
// In the order the pad makes them.
constexpr PadModeButton kPadModeButtons[8] = {
    {"HSVColor", kInputHLV, 1},    {"HLVColor", kInputHSV, 0},    {"RGBColor", kInputRGB, 2},
    {"GridColor", kInputUniform, 3}, {"GridentColor", kInputBlend, 4}, {"CMYKColor", kInputCMYK, 6},
    {"GrayColor", kInputGray, 5},  {"CMYColor", kInputCMY, 7}};

// Takes pixels and only fills in the child's layout fields, which is why ConfigureChildren calls
// it before handing over to Frame.
template <class T>
void PlaceAt(T* child, float x, float y, float w, float h) {
  child->x = PixelCode(x);
  child->y = PixelCode(y);
  child->width = PixelCode(w);
  child->height = PixelCode(h);
}

// Clamped first, since converting an out-of-range number to a byte is undefined; fractions are
// cut, so 254.9 gives 254.
uint8_t Channel(UpDownInput* input) { return uint8_t(std::clamp(input->GetValue(), 0.0, 255.0)); }

// Alpha is left out, so a pick that differs only in alpha counts as no change.
bool SameRGB(RGBA a, RGBA b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

}  // namespace

ColorPad::ColorPad(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

// ---- Building ------------------------------------------------------------------------------

void ColorPad::Initialize() {
  // A negative size is replaced by a client area of 256 by 194 pixels plus margins, just wide
  // enough for all buttons in one row.
  if (width < 0) width = PixelCode(256) + LeftMargin() + RightMargin();
  if (height < 0) height = PixelCode(194) + TopMargin() + BottomMargin();
  Frame::Initialize();
  for (int k = 0; k < 3; ++k) inputs_[k] = MakeInput(0);
  color = RGBA{0, 0, 0, 255};
  if (with_alpha) inputs_[3] = MakeInput(255);
  if (image)
    MakePicker();
  else
    MakeField();
  // Comes after the children are made, because SetColor skips inputs and a field that do not exist
  // yet.
  if (color_output) SetColor(color_output->color, true);
  ColorDialogSettings* settings = ColorDialogRecord();
  if (field_ && settings) {
    // The corners go in before the mode, so that a blend grid starts with the stored colours. A
    // stored mode of 0 keeps the one MakeField chose.
    std::copy(std::begin(settings->blend), std::end(settings->blend), field_->corners);
    if (settings->imode != 0) field_->SetMode(settings->imode);
  }
}

UpDownInput* ColorPad::MakeInput(double shown) {
  auto* input = new UpDownInput(ClassIdByName("UpDownInput"), nullptr, this);
  input->flags |= kObjInternal;
  input->min_val = 0;
  input->max_val = 255;
  input->inc_val = 1;
  input->style = kUpDownForceMin | kUpDownForceMax;
  input->val = shown;
  input->Initialize();
  input->AddConnect(this, 1);
  return input;
}

void ColorPad::MakePicker() {
  picker_ = new ImagePickFrame(nullptr, this);
  picker_->flags |= kObjInternal;
  picker_->border_style = kBorderEmboss;
  picker_->bkg_style = kBkgSolid;
  picker_->image = image;
  picker_->Initialize();
  picker_->AddConnect(this, 1);
}

void ColorPad::MakeField() {
  ObjType* type = RegisteredType("ColorInput");
  // The field is made through the script type. If that is not registered, or makes another class,
  // field_ stays null and the pad has no mode buttons either.
  field_ = type ? dynamic_cast<ColorInput*>(type->NewObject(nullptr, this)) : nullptr;
  if (!field_) return;
  field_->flags |= kObjInternal;
  field_->mode = kInputHSV;
  field_->Initialize();
  field_->AddConnect(this, 1);
  for (int k = 0; k < 8; ++k) {
    auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
    button->flags |= kObjInternal;
    button->shape = kPadRectShape;
    PlaceAt(button, 0, 0, 32, 32);
    button->AddConnect(this, 1);
    button->SetFocusIcon(kPadModeButtons[k].icon);
    button->Initialize();
    mode_buttons_[k] = button;
  }
}

// ---- Colour --------------------------------------------------------------------------------

void ColorPad::SetOutputBox(ColorBox* swatch, bool redraw) {
  // Setting the same box again does nothing, not even take its colour. Otherwise the pad drops its
  // reference to the old box and adds one to the new, through which it hears of deletion; null
  // detaches and keeps the colour.
  if (swatch == color_output) return;
  if (color_output) color_output->SubRefObject(this);
  color_output = swatch;
  if (swatch) {
    swatch->AddRefObject(this);
    SetColor(swatch->color, true);
  }
  if (redraw) UpdateSelf(0);
}

void ColorPad::SetColor(RGBA colour, bool withAlpha) {
  color = colour;
  const uint8_t shown[4] = {colour.red, colour.green, colour.blue, colour.alpha};
  for (int k = 0; k < 3; ++k)
    if (inputs_[k]) inputs_[k]->SetValue(shown[k], false);
  // Without `withAlpha` the alpha input keeps its number, and ReadInputs later takes alpha from
  // there.
  if (withAlpha && with_alpha && inputs_[3]) inputs_[3]->SetValue(shown[3], false);
  if (!field_) return;
  field_->SetColor(colour);
  // Dropping the kept picture makes the field paint its wheel or square anew at the next drawing.
  field_->picture.reset();
}

void ColorPad::SetFieldMode(uint16_t mode) {
  if (!field_ || field_->mode == mode) return;
  field_->SetMode(mode);
  field_->SetColor(color);
  // Only these two modes show a kept picture that depends on the vertical scale, so only they are
  // rebuilt for the colour.
  if (mode == kInputHLV || mode == kInputHSV) field_->Rebuild();
  field_->UpdateSelf(0);
}

// Changes nothing unless red, green and blue inputs all exist; a pad without an alpha input always
// reads as opaque.
void ColorPad::ReadInputs() {
  for (int k = 0; k < 3; ++k)
    if (!inputs_[k]) return;
  color.red = Channel(inputs_[0]);
  color.green = Channel(inputs_[1]);
  color.blue = Channel(inputs_[2]);
  color.alpha = inputs_[3] ? Channel(inputs_[3]) : 255;
}

void ColorPad::ShowInColor(bool redraw) {
  const uint8_t shown[4] = {color.red, color.green, color.blue, color.alpha};
  for (int k = 0; k < 4; ++k)
    if (inputs_[k]) inputs_[k]->SetValue(shown[k], redraw);
}

void ColorPad::Push() {
  if (!color_output) return;
  color_output->color = color;
  color_output->UpdateSelf(0);
}

// With an output box the report goes out in the box's name and without `data`, and the pad's own
// connections hear nothing. In both cases the parent is called only when no connection took the
// notice.
void ColorPad::Report(unsigned short code, void* data) {
  if (color_output) {
    if (!color_output->NotifyConnection(color_output, code, nullptr))
      if (NamedObject* up = color_output->ParentObject()) up->ActionNotify(color_output, code, nullptr);
    return;
  }
  if (NotifyConnection(this, code, data)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
}

void ColorPad::TakePicked(RGBA picked, unsigned short code, bool clearedTurnsOpaque) {
  // Reads the inputs first, since the pick brings no alpha of its own and keeps the one shown
  // there.
  ReadInputs();
  if (!SameRGB(picked, color)) {
    const bool cleared = color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 0;
    // Inputs at 0, 0, 0, 0 and a finished pick of red from the field give 255, 0, 0, 255; the same
    // pick from the image picker keeps alpha 0.
    const uint8_t alpha = clearedTurnsOpaque && code == kPadDone && cleared ? 255 : color.alpha;
    color = RGBA{picked.red, picked.green, picked.blue, alpha};
    Push();
    ShowInColor(true);
  }
  // Sent even when the colour is unchanged, so the finished code still goes out after a drag whose
  // last step already set the colour.
  Report(code, nullptr);
}

int ColorPad::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (!sender) return 0;
  const bool change = code == kPadDone || code == kPadMoving;
  if (change && field_ && sender == field_) {
    TakePicked(field_->color, code, true);
    return 0;
  }
  // The picker's steps while the button is held are not taken.
  if (picker_ && sender == picker_) {
    if (code == kPadDone) TakePicked(picker_->PickedRGBA(), code, false);
    return 0;
  }
  for (int k = 0; change && k < 4; ++k) {
    if (!inputs_[k] || sender != inputs_[k]) continue;
    ReadInputs();
    Push();
    // The alpha input, k = 3, leaves the field alone because the field's red, green and blue do
    // not depend on it.
    if (k < 3 && field_) {
      field_->SetColor(color);
      field_->Rebuild();
      field_->UpdateSelf(0);
    }
    Report(code, data);
    return 0;
  }
  if (code == kNotifyPushActivated)
    for (int k = 0; k < 8; ++k)
      if (mode_buttons_[k] && sender == mode_buttons_[k]) SetFieldMode(kPadModeButtons[k].mode);
  return 0;
}

// ---- Layout and drawing ----------------------------------------------------------------------

bool ColorPad::ConfigureChildren(void* arg) {
  const WH client = ClientSize();
  const float W = client.w / PixelLength(1);
  const float H = client.h / PixelLength(1);
  const bool narrow = W < kPadNarrow;
  // The field leaves 64 pixels for the inputs, or takes about half of a very narrow pad: W = 256
  // gives 192 and W = 100 gives 46.
  const float F = W < 112 ? W / 2 - 4 : W - 64;
  // One button row needs 8 + 32 pixels below the field, two rows 8 + 34 + 32. The field keeps at
  // least 88 pixels, even if the buttons then pass the bottom edge.
  const float G = std::max(narrow ? H - 74 : H - 40, 88.0f);
  if (field_) PlaceAt(field_, 0, 0, F, G);
  if (picker_) PlaceAt(picker_, 0, 0, F, G);
  const float inputHeight = inputs_[3] ? 22 : 24;
  // Spreads the inputs so that the last ends level with the field. At G = 154, three inputs start
  // at 0, 65 and 130, and four at 0, 44, 88 and 132.
  const float step = std::max((G - inputHeight) / (inputs_[3] ? 3 : 2), 0.0f);
  for (int k = 0; k < 4; ++k)
    if (inputs_[k]) PlaceAt(inputs_[k], F + 4, step * k, std::max(W - F - 4, 50.0f), inputHeight);
  // The last button of a full row ends at the right edge: W = 256 gives steps of 32, and W = 200
  // gives 56 with four to a row.
  const float s = (W - 32) / (narrow ? 3 : 7);
  for (int k = 0; k < 8; ++k) {
    if (!mode_buttons_[k]) continue;
    const int slot = kPadModeButtons[k].slot;
    const bool secondRow = narrow && slot >= 4;
    PlaceAt(mode_buttons_[k], s * (secondRow ? slot - 4 : slot), G + 8 + (secondRow ? 34 : 0), 32, 32);
  }
  return Frame::ConfigureChildren(arg);
}

void ColorPad::DrawSelf(XY& position, WH& size) {
  Frame::DrawSelf(position, size);
  const float one = PixelLength(1);
  const XY client{position.x + LeftMargin(), position.y + TopMargin()};
  // An input's position is relative to the client area, so the margins are already in `client`; dy
  // is in pixels.
  auto at = [&](UpDownInput* input, float dy) {
    const XY p = input->Position();
    return XY{client.x + p.x + 2 * one, client.y + p.y + dy * one};
  };
  const uint32_t squares[3] = {AllocColor(255, 0, 0), AllocColor(0, 255, 0), AllocColor(0, 0, 255)};
  for (int k = 0; k < 3; ++k) {
    if (!inputs_[k]) continue;
    const XY square = at(inputs_[k], 2);
    FillCurrentDeviceRect(square.x, square.y, 8 * one, 8 * one, squares[k]);
  }
  if (inputs_[3]) {
    const XY text = at(inputs_[3], -4);
    DrawStringOnDevice(text.x, text.y, "a", 1, nullptr, PaintBlack(), 0);
  }
}

// ---- Object side -------------------------------------------------------------------------------

void ColorPad::WhenAttributeChanged(void* member) {
  // Before initialization the colour is not taken here, as Initialize does so once the inputs
  // exist.
  if (member == &color_output && color_output && (flags & kObjInitialized)) SetColor(color_output->color, true);
  Frame::WhenAttributeChanged(member);
}

void* ColorPad::RefObjectDeleted(NamedObject* gone) {
  // The box is going away, so the pointer is only cleared, without SubRefObject.
  if (gone && gone == color_output) {
    color_output = nullptr;
    return &color_output;
  }
  return Frame::RefObjectDeleted(gone);
}

void ColorPad::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is not a ColorBox leaves the pad without an output box.
  if (old && old == color_output) color_output = dynamic_cast<ColorBox*>(now);
  Frame::RefObjectChanged(old, now);
}

void ColorPad::BeforeChildClearance() {
  if (color_output) color_output->SubRefObject(this);
  color_output = nullptr;
  // The field must be read before its pointer is cleared below. A pad with an image picker has no
  // field and leaves the record untouched.
  ColorDialogSettings* settings = field_ ? ColorDialogRecord() : nullptr;
  if (settings) {
    settings->imode = field_->mode;
    std::copy(std::begin(field_->corners), std::end(field_->corners), settings->blend);
  }
  field_ = nullptr;
  picker_ = nullptr;
  std::fill(std::begin(inputs_), std::end(inputs_), nullptr);
  std::fill(std::begin(mode_buttons_), std::end(mode_buttons_), nullptr);
  Frame::BeforeChildClearance();
}
