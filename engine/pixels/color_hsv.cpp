/*
 * Converts colours between bytes and hue, saturation and value. Both conversions to bytes bring
 * the hue into one turn and share HsvSextant, but they differ in rounding and in how they reduce
 * large hues. The way back gives whole degrees and percentages.
 */
#include "engine/pixels/color_hsv.h"

#include <algorithm>
#include <cmath>

namespace {

struct HsvComponents {
  double red;
  double green;
  double blue;
};

// (red, green, blue) of sextant i with fraction f.
HsvComponents HsvSextant(int i, double f, double s, double v) {
  // p is the lowest channel; across the sextant, as f goes from 0 to 1, q falls and t rises.
  const double p = v * (1 - s);
  const double q = v * (1 - f * s);
  const double t = v * (1 - (1 - f) * s);
  switch (i) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

// A negative hue is taken modulo 360 too, so it lands in a sextant.
double WrapNegativeHue(double h) { return h < 0 ? std::fmod(h, 360.0) + 360.0 : h; }

uint8_t HsvChannelByte(double component) { return uint8_t(std::clamp(component, 0.0, 255.0)); }

}  // namespace

void ConvertHSVToRGB(double h, double s, double v, RGB* out) {
  if (!out) return;
  if (s == 0) {
    // v is not clamped yet; the byte helper limits the result instead. A v of 0.5 gives 128 here
    // and 127 in the RGBA form.
    const uint8_t b = HsvChannelByte(255 * v + 0.5);
    *out = RGB{b, b, b};
    return;
  }
  s = std::clamp(s, 0.0, 1.0);
  v = std::clamp(v, 0.0, 1.0);
  h = WrapNegativeHue(h);
  // A hue of -360 leaves the line above as 360, which would be sextant 6; this brings it to 0.
  h = std::fmod(h, 360.0);  // what repeated subtraction of 360 leaves
  const int i = int(std::floor(h / 60));
  const HsvComponents c = HsvSextant(i, h / 60 - i, s, v);
  *out = RGB{HsvChannelByte(255 * c.red + 0.5), HsvChannelByte(255 * c.green + 0.5), HsvChannelByte(255 * c.blue + 0.5)};
}

void ConvertHSVToRGB(double h, double s, double v, RGBA& out) {
  if (s == 0) {
    const uint8_t b = HsvChannelByte(255 * v);
    out = RGBA{b, b, b, 255};
    return;
  }
  s = std::clamp(s, 0.0, 1.0);
  v = std::clamp(v, 0.0, 1.0);
  h = WrapNegativeHue(h);
  // The integer remainder drops the fraction of such hues: 400.7 becomes 40.
  if (h >= 360) h = double(int64_t(h) % 360);
  const int i = int(h / 60);
  const HsvComponents c = HsvSextant(i, h / 60 - i, s, v);
  out = RGBA{HsvChannelByte(255 * c.red), HsvChannelByte(255 * c.green), HsvChannelByte(255 * c.blue), 255};
}

void ConvertRGBToHSV(int hsv[3], const RGBA& c) {
  constexpr double kPercent = 0.39215686274509803;  // 100 / 255
  const float red = float(c.red * kPercent);
  const float green = float(c.green * kPercent);
  const double blue = c.blue * kPercent;
  const double max = std::max({double(red), double(green), blue});
  const double min = std::min({double(red), double(green), blue});
  hsv[2] = int(max + 0.5);
  hsv[1] = max == 0 ? 0 : int((max - min) * 100 / max + 0.5);
  // Tests the rounded saturation: red and green are floats and blue a double, so a grey may show a
  // tiny difference whose hue would be noise.
  if (hsv[1] == 0) {
    hsv[0] = 0;
    return;
  }
  const double d = max - min;
  double hue;
  if (red == max) {
    hue = (green - blue) / d;
  } else if (green == max) {
    hue = (blue - red) / d + 2;
  } else {
    hue = (red - green) / d + 4;
  }
  hue *= 60;
  if (hue < 0) hue += 360;
  // Rounding can give 360: 359.6 is not brought back to 0.
  hsv[0] = int(hue + 0.5);
}
