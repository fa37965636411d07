// The colour dialogue's number inputs and value displays: which channels a
// display mode shows, and the colour in and out of them.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/pixels/color_hsv.h"
#include "engine/script/types/kernel_types.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/colour/color_dialog.h"
#include "engine/ui/controls/colour/colour_models.h"
#include "engine/ui/controls/inputs/value_display.h"
#include "engine/ui/controls/label/label.h"

namespace {

// One row of the layout table for a display mode. The same index joins a label to its maximum,
// while the four names choose the models of the value displays independently. A row doesn't list
// the model being edited, so the displays add to the inputs instead of repeating them.
struct DisplayModeLayout {
  const char* labels[4];  // null: the channel is hidden
  double maxima[4];
  const char* values[4];  // the names of the four value displays
};

// These pointers also serve as model tags: ModelValues compares addresses, not characters. The
// table has to use these constants, since an equal literal written in a row might have another
// address and would then be shown as RGB.
constexpr const char* kRGB = "R,G,B";
constexpr const char* kHSB = "H,S,B";
constexpr const char* kHLS = "H,L,S";
constexpr const char* kCMYK = "C,M,Y,K";
constexpr const char* kYIQNames = "Y,I,Q";

// By display mode.
constexpr DisplayModeLayout kLayouts[8] = {
    {{"R", "G", "B", nullptr}, {255, 255, 255, 0}, {kHSB, kCMYK, kHLS, kYIQNames}},
    {{"H", "L", "S", nullptr}, {360, 100, 100, 0}, {kRGB, kHSB, kCMYK, kYIQNames}},
    {{"H", "S", "B", nullptr}, {360, 100, 100, 0}, {kRGB, kHLS, kCMYK, kYIQNames}},
    {{"C", "M", "Y", "K"}, {100, 100, 100, 100}, {kRGB, kHSB, kHLS, kYIQNames}},
    {{"C", "M", "Y", "K"}, {255, 255, 255, 255}, {kRGB, kHSB, kHLS, kYIQNames}},
    {{"C", "M", "Y", nullptr}, {100, 100, 100, 0}, {kRGB, kHSB, kHLS, kYIQNames}},
    {{"Gray", nullptr, nullptr, nullptr}, {255, 0, 0, 0}, {kRGB, kHSB, kHLS, kCMYK}},
    {{"Y", "I", "Q", nullptr}, {255, 255, 255, 0}, {kRGB, kHSB, kHLS, kCMYK}},
};

// `display_mode` is a public field and can be set without SetDisplayMode, so a number past the
// table falls back to the RGB row here too.
const DisplayModeLayout& LayoutOf(uint16_t mode) { return kLayouts[mode < 8 ? mode : 0]; }

// A typed value within the range, truncated; NaN gives the range's start.
int Clamped(double value, int low, int high) {
  // The negated test is what catches NaN, for which every ordered comparison is false. Both bounds
  // are checked before the cast, so the conversion to int stays in range: with 0 to 100, 99.9
  // gives 99 and 100.4 gives 100.
  if (!(value >= low)) return low;
  if (value > high) return high;
  return int(value);
}

// The values of a model a value display names; `count` of them.
std::array<int32_t, 4> ModelValues(const char* names, const RGBA& c, uint32_t& count) {
  // Three channels unless the CMYK branch raises it; the fourth element is then only padding.
  count = 3;
  if (names == kHSB) {
    int hsv[3];
    ConvertRGBToHSV(hsv, c);
    return {hsv[0], hsv[1], hsv[2], 0};
  }
  if (names == kHLS) {
    const auto [h, l, s] = RGBToHLS(c);
    return {h, l, s, 0};
  }
  if (names == kCMYK) {
    count = 4;
    const auto v = RGBToCMYKPercent(c);
    return {v[0], v[1], v[2], v[3]};
  }
  if (names == kYIQNames) {
    const auto [y, i, q] = RGBToYIQ(c);
    return {y, i, q, 0};
  }
  return {c.red, c.green, c.blue, 0};
}

}  // namespace

void ColorDialog::SetDisplayMode(uint16_t mode) {
  // An unknown mode is stored as RGB, so the switches that read `display_mode` later agree with
  // the row used here. The method sets labels, ranges and names only; the numbers follow through
  // ShowColorInInputs and ShowValues.
  display_mode = mode < 8 ? mode : uint16_t(kDisplayRGB);
  const DisplayModeLayout& layout = LayoutOf(display_mode);
  for (int k = 0; k < 4; ++k) {
    Label* label = channel_labels_[k];
    UpDownInput* input = channel_inputs_[k];
    if (!label || !input) continue;
    // A hidden input keeps its old range and number. That does no harm, because ColorFromInputs
    // tests the same null label and reads zero for it.
    if (!layout.labels[k]) {
      label->Hide(0);
      input->Hide(0);
      continue;
    }
    label->SetText(layout.labels[k], 0);
    label->Show(0);
    input->min_val = 0;
    input->max_val = layout.maxima[k];
    input->Show(0);
  }
  for (int k = 0; k < 4; ++k)
    if (value_displays_[k]) value_displays_[k]->SetNames(layout.values[k]);
}

// Works from `current`, not from the inputs, so typed numbers appear here only after
// ColorFromInputs has run.
void ColorDialog::ShowValues() {
  const DisplayModeLayout& layout = LayoutOf(display_mode);
  for (int k = 0; k < 4; ++k) {
    if (!value_displays_[k]) continue;
    uint32_t count = 0;
    const std::array<int32_t, 4> values = ModelValues(layout.values[k], current, count);
    value_displays_[k]->SetValues(KernelType(kKernelInt), count, values.data());
    value_displays_[k]->UpdateSelf(0);
  }
}

void ColorDialog::ShowColorInInputs() {
  // Zeroed first because the HSB conversion writes only three of the four elements.
  std::array<int, 4> shown{};
  switch (display_mode) {
    case kDisplayHLS: {
      const auto [h, l, s] = RGBToHLS(current);
      shown = {h, l, s, 0};
      break;
    }
    case kDisplayHSB:
      ConvertRGBToHSV(shown.data(), current);
      break;
    case kDisplayCMYK:
      shown = RGBToCMYKPercent(current);
      break;
    case kDisplayCMYK255:
      shown = RGBToCMYK255(current);
      break;
    case kDisplayCMY: {
      const auto [c, m, y] = RGBToCMY(current);
      shown = {c, m, y, 0};
      break;
    }
    case kDisplayGray:
      // Integer mean of the three channels: 10, 20 and 40 show as 23. Showing it leaves `current`
      // coloured; only ColorFromInputs makes the colour gray.
      shown = {(current.red + current.green + current.blue) / 3, 0, 0, 0};
      break;
    case kDisplayYIQ: {
      const auto [y, i, q] = RGBToYIQ(current);
      shown = {y, i, q, 0};
      break;
    }
    default:
      shown = {current.red, current.green, current.blue, 0};
  }
  const DisplayModeLayout& layout = LayoutOf(display_mode);
  for (int k = 0; k < 4; ++k)
    if (channel_inputs_[k] && layout.labels[k]) channel_inputs_[k]->SetValue(shown[k], false);
}

void ColorDialog::ColorFromInputs() {
  double typed[4] = {};
  for (int k = 0; k < 4; ++k)
    if (channel_inputs_[k] && LayoutOf(display_mode).labels[k]) typed[k] = channel_inputs_[k]->GetValue();
  auto within = [&typed](int k, int high) { return Clamped(typed[k], 0, high); };
  switch (display_mode) {
    // The inputs stand in the order H, L, S, but the call passes S before L, hence index 2 ahead
    // of index 1. Percentages become fractions: 50 is passed as 0.5.
    case kDisplayHLS:
      // Values outside the ranges would run the conversion past a byte.
      HLSToRGB(float(within(0, 360)), float(within(2, 100)) / 100, float(within(1, 100)) / 100, current);
      break;
    case kDisplayHSB:
      ConvertHSVToRGB(within(0, 360), within(1, 100) / 100.0, within(2, 100) / 100.0, current);
      break;
    case kDisplayCMYK:
      CMYKPercentToRGB(within(0, 100), within(1, 100), within(2, 100), within(3, 100), current);
      break;
    case kDisplayCMYK255:
      CMYK255ToRGB(within(0, 255), within(1, 255), within(2, 255), within(3, 255), current);
      break;
    case kDisplayCMY:
      CMYToRGB(within(0, 100), within(1, 100), within(2, 100), current);
      break;
    case kDisplayGray:
      // Alpha isn't assigned here, nor in the RGB case, so the opacity survives an edit of these
      // channels.
      current.red = current.green = current.blue = uint8_t(within(0, 255));
      break;
    case kDisplayYIQ:
      // I and Q are signed: they keep their sign, as the inputs show them.
      YIQToRGB(within(0, 255), Clamped(typed[1], -255, 255), Clamped(typed[2], -255, 255), current);
      break;
    default:
      current.red = uint8_t(within(0, 255));
      current.green = uint8_t(within(1, 255));
      current.blue = uint8_t(within(2, 255));
  }
}
