/*
 * Converts a colour between RGB and HLS in place, as integers of 0 to 255. Doubles carry the steps
 * between, and the results are cut, not rounded. A round trip therefore need not give back the
 * same colour.
 */
#include "engine/pixels/color_hls.h"

#include <algorithm>

namespace {

// One sixth of the hue circle.
constexpr double kSextant = 42.5;

// A channel from the two levels and its hue (brought into 0 ... 255 once).
double HueValue(double m1, double m2, double hue) {
  // One wrap is enough: the hue passed in is 0 to 255 moved by at most 85, so -85 to 340.
  if (hue < 0) hue += 255;
  if (hue > 255) hue -= 255;
  if (hue < kSextant) return m1 + (m2 - m1) * hue / kSextant;
  if (hue < 127.5) return m2;
  if (hue < 170) return m1 + (m2 - m1) * (170 - hue) / kSextant;
  return m1;
}

}  // namespace

int RGBLightness(int red, int green, int blue) {
  return (std::max({red, green, blue}) + std::min({red, green, blue})) / 2;
}

void ConvertRGBToHLS(int& red, int& green, int& blue) {
  const int high = std::max({red, green, blue});
  const int low = std::min({red, green, blue});
  const int lightness = (high + low) / 2;
  if (high == low) {
    red = 0;
    green = lightness;
    blue = 0;
    return;
  }
  const double d = high - low;
  // high and low differ here, so neither divisor is zero: the first is at least 1, the second at
  // least 2.
  const double saturation = lightness < 128 ? d * 255 / (high + low) : d * 255 / (511 - high - low);
  double hue;
  if (red == high)
    hue = (green - blue) / d;
  else if (green == high)
    hue = 2 + (blue - red) / d;
  else
    hue = 4 + (red - green) / d;
  hue *= kSextant;
  // Negative when red leads and blue exceeds green: 255, 0, 128 gives about -21.3, stored as 233.
  if (hue < 0) hue += 255;
  if (hue > 255) hue -= 255;
  red = int(hue);
  green = lightness;
  blue = int(saturation);
}

void ConvertHLSToRGB(int& hue, int& lightness, int& saturation) {
  const double h = hue;
  const double l = lightness;
  const double s = saturation;
  if (saturation == 0) {
    hue = saturation = lightness;
    return;
  }
  const double m2 = l < 128 ? l * (s + 255) / 65025 : (l + s - l * s / 255) / 255;
  const double m1 = l / 127.5 - m2;
  hue = int(HueValue(m1, m2, h + 85) * 255);
  lightness = int(HueValue(m1, m2, h) * 255);
  saturation = int(HueValue(m1, m2, h - 85) * 255);
}
