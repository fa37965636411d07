// The sliders of an up-down input: the one in the line ("UseSlide") and the
// one in the sheet that the slide pop button (or a long press on the text)
// opens. Both stand for the value's place within the range.
#include <algorithm>
#include <cmath>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// A full turn in radians, the largest upper limit for which Dial chooses the round slider.
constexpr double kFullTurn = 6.2831852;
// The sheet's frame: the dial's side, the straight slider's width and the
// height of its travel, in pixels.
constexpr float kDialSheetPixels = 132;
constexpr float kSheetWidthPixels = 252;
constexpr float kSheetTravelPixels = 22;
constexpr float kSheetMarginPixels = 4;
constexpr float kDialPixels = 116;
// An interface-style border image around the sheet's frame.
constexpr unsigned short kSheetBorderImage = 11;
constexpr unsigned short kEmbossBorder = 3;

// The circle a dial's thumb runs round, as far as the turn the range spans.
void MakeDialPath(Scale* scale, double sweep) {
  ObjType* type = RegisteredType("Circle");
  NamedObject* circle = type ? CreateObject(type, nullptr, scale) : nullptr;
  // Without a Circle class the scale is left with no thumb path of its own.
  if (!circle) return;
  circle->flags |= kObjInternal;
  TaggedValue angle(KernelTag(kKernelDouble), ZeroValue());
  angle.value.d = sweep;
  // The sweep is set before Initialize, so the circle is initialized with its final extent.
  circle->SetAttributeValue("sweep_angle", angle);
  circle->Initialize();
  scale->thumb_path = circle;
  circle->AddRefObject(scale);
}

}  // namespace

bool UpDownInput::IsDisabled() const { return state & kDrawStateDisabled; }

// A dial needs an angle whose range lies within 0 and one turn; other ranges get the straight
// slider.
bool UpDownInput::Dial() const { return TypeIs(kKernelAngle) && max_val <= kFullTurn && min_val >= 0; }

Scale* UpDownInput::MakeSlideScale(NamedDrawingObject* parent, bool dial) {
  auto* scale = new Scale(ClassIdByName("Scale"), nullptr, parent);
  scale->flags |= kObjInternal;
  scale->x = 0;
  scale->y = 0;
  scale->border_style = kEmbossBorder;
  if (dial) {
    scale->style |=
        kScaleHandleThumb | kScaleTicking | kScaleDrawThumbPath | kScaleDefaultColor | kScaleGreyThumbPath;
    scale->thumb_center = XY{0.5f, 0.5f};
    scale->width = scale->height = kGeoPixelZero + kDialPixels;
    // The path's sweep is max_val, so an upper limit of half a turn gives a half circle. It is
    // fixed when the scale is made.
    MakeDialPath(scale, max_val);
  } else {
    scale->layout = kLayHorizontal;
    scale->bkg_style = kBkgSolid;
    scale->style |= kScaleTicking | kScaleDefaultColor;
  }
  scale->Initialize();
  return scale;
}

void UpDownInput::MakeSlidePopButton() {
  auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
  button->flags |= kObjInternal;
  button->draw_style |= kDrawStyleNonClient | (draw_style & kDrawStylePopHint);
  button->SetFocusIcon("DropArrow");
  button->shape = kUpDownRectShape;
  button->info = NewString("@SlidePop");
  button->Initialize();
  slide_pop_button = button;
}

bool UpDownInput::CallScaleScript(const char* name, float& value) {
  // The argument dictionary is handed over to CallScript by release() below, so it is not freed
  // here.
  DictionaryPtr args = NewHandlerArguments(this);
  TaggedValue scale(KernelTag(kKernelFloat), ZeroValue());
  scale.value.f = value;
  AddObjectArgument(args.get(), "scale", scale);
  TaggedValue result;
  const bool ran = CallScript(name, args.release(), result);
  // A handler's number answers whatever its arithmetic made of it.
  TaggedValue number(KernelTag(kKernelFloat), ZeroValue());
  // The answer counts only if the script ran, returned something, and that converts to a finite
  // float. Otherwise value is left as it was and the caller falls back to the linear rule.
  const bool answered = ran && result.tag &&
                        KernelType(kKernelFloat)->InstanceConvertFrom(number, result, nullptr) >= 0 &&
                        std::isfinite(number.value.f);
  if (answered) value = number.value.f;
  result.Clearance();
  return answered;
}

float UpDownInput::SlidePosition(double v) {
  float position = float(v);
  if ((style & kUpDownCustomScaling) && CallScaleScript("SetScale", position)) return position;
  double max = 0;
  double min = 0;
  EffectiveRange(v, max, min);
  // In a range of 20 to 60, a value of 30 lies at (30 - 20) / (60 - 20) = 0.25. An empty range
  // gives 0 and avoids the division by zero.
  return max > min ? float((v - min) / (max - min)) : 0.0f;
}

void UpDownInput::PrepareSlidePop() {
  // The sheet is built on the first opening and kept; later openings only move the thumb to the
  // current value.
  if (!drop_sheet) {
    auto* sheet = DropSheetOf(CreateObject(RegisteredType("DropSheet"), nullptr, this));
    if (!sheet) return;
    sheet->flags |= kObjInternal | kObjSharedReference;
    sheet->AddRefObject(this);
    drop_sheet = sheet;
    auto* frame = new Frame(ClassIdByName("Frame"), nullptr, sheet);
    frame->flags |= kObjInternal;
    frame->bkg_color = 1;
    frame->border_style = kSheetBorderImage;
    frame->hmargin = frame->vmargin = Pixels(kSheetMarginPixels);
    const bool dial = Dial();
    if (dial) {
      frame->width = frame->height = kGeoPixelZero + kDialSheetPixels;
    } else {
      frame->width = kGeoPixelZero + kSheetWidthPixels;
      frame->height = frame->TopFrameMargin() + frame->BottomFrameMargin() + Pixels(kSheetTravelPixels);
    }
    pop_scale = MakeSlideScale(frame, dial);
    // Replaces the size from MakeSlideScale with a share, so the scale's size follows the frame.
    pop_scale->width = pop_scale->height = kGeoRelativeZero + 10000;
    frame->Initialize();
    pop_scale->AddConnect(this, 1);
    sheet->Initialize();
  }
  // A length not set yet shows as 0.
  double v = val;
  if (Lengths() && (v == kGeoUnset || (SizeType() && v <= 0))) v = 0;
  if (pop_scale) pop_scale->SetValueAndCover(SlidePosition(v), 0);
}

void UpDownInput::OpenSheet(unsigned char setFocus) {
  // Comes before the base opens the sheet, which has to exist by then and show the current value.
  PrepareSlidePop();
  DropItem::OpenSheet(setFocus);
}

void UpDownInput::UpdateSlide(bool redraw) {
  if (!slide) return;
  const float position = SlidePosition(GetValue());
  if (redraw)
    slide->SetThumb(position, true);
  else
    slide->scale_value = std::clamp(position, 0.0f, 1.0f);
}

void UpDownInput::SliderMoved(Scale* scale, unsigned short code) {
  // The end of the press commits the value the moves have already set.
  if (code == kScalePressEnded) {
    Committed();
    return;
  }
  double max = 0;
  double min = 0;
  EffectiveRange(val, max, min);
  float p = scale->scale_value;
  // The reverse of SlidePosition: in a range of 20 to 60, a thumb at 0.25 gives 20 + 40 * 0.25 =
  // 30. A GetScale script may replace this with its own value.
  double v = min + (max - min) * p;
  if ((style & kUpDownCustomScaling) && CallScaleScript("GetScale", p)) v = p;
  // A move that leaves the value as it is sends no change notice.
  if (v != val) {
    SetValue(v, false);
    if (input) input->UpdateSelf(0);
    Notify(kUpDownChanging);
  }
  if (code != kScaleDragged) return;
  TaggedValue result;
  CallScriptHandler("OnValueChanging", nullptr, result);
  result.Clearance();
}

void UpDownInput::SlidePopPressed() {
  if (sheetState < kSheetOpen)
    OpenSheet(0);
  else
    CloseSheet(0);
}

void UpDownInput::LongPressed() {
  if (sheetState >= kSheetOpen || !input) return;
  // The press began on the text, so its focus and its press and move flags are cleared before the
  // sheet opens; otherwise the text would still regard the press as its own.
  input->LoseFocus();
  input->pressed = false;
  input->moving = false;
  OpenSheet(0);
}
