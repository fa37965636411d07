/*
 * Converts 8-bit RGB colours to and from other colour models and computes ramp, palette and blend
 * colours from positions. The functions are independent of each other and keep no state, apart
 * from one inverse matrix built on first use. The HLS, CMY and percent CMYK forms start from
 * channels cut to whole percents, so a round trip through them can lose a few steps.
 */
#include "engine/ui/controls/colour/colour_models.h"

#include <algorithm>
#include <cstring>

#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"

namespace {

// Red stands at both ends, so the six segments close the colour circle and index + 1 is valid for
// indexes 0 to 5.
constexpr RGBA kHueTable[7] = {{255, 0, 0, 255},   {255, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 255, 255},
                               {0, 255, 0, 255},   {255, 255, 0, 255}, {255, 0, 0, 255}};
// Eight even steps of 255 / 7, rounded: step 2 is 72.86 and so 73.
constexpr uint8_t kLevels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
// The second and third rows each sum to 0, so a grey has no chroma.
constexpr Matrix3 kYIQ = {{0.3f, 0.59f, 0.11f}, {0.6f, -0.28f, -0.32f}, {0.21f, -0.52f, 0.31f}};

// Truncates, so only 255 gives 100; 254 gives 99.
int Percent(uint8_t channel) { return channel * 100 / 255; }

uint8_t ClampedByte(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// The hue arrives shifted by up to 120 degrees either way, so one wrap is enough for hues 0 to
// 360.
float HLSValue(float m1, float m2, float hue) {
  if (hue > 360) hue -= 360;
  if (hue < 0) hue += 360;
  if (hue < 60) return m1 + (m2 - m1) * hue / 60;
  if (hue < 180) return m2;
  if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
  return m1;
}

std::array<int, 3> Times(const Matrix3& m, int a, int b, int c) {
  const float in[3] = {float(a), float(b), float(c)};
  float out[3];
  array_multiplication_331(m, in, out);
  return {int(out[0]), int(out[1]), int(out[2])};
}

// The matrix is copied first because the inversion works in place and kYIQ is constant.
struct YIQInverse {
  Matrix3 m;
  YIQInverse() {
    std::memcpy(m, kYIQ, sizeof(Matrix3));
    GetInverseMatrix(m);
  }
};

uint8_t Blend(uint8_t from, uint8_t to, float share) { return uint8_t(int(float(from) + share * float(to - from))); }

}  // namespace

std::array<int, 3> RGBToHLS(const RGBA& colour) {
  const double r = Percent(colour.red), g = Percent(colour.green), b = Percent(colour.blue);
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const int lightness = int((max + min) / 2);
  // A grey has no hue, and leaving here keeps d, and sum for black, from being a zero divisor.
  if (max == min) return {0, lightness, 0};
  const double d = max - min;
  const double sum = max + min;
  // For (255, 128, 0) the percents are 100, 50 and 0: lightness 50, saturation 100 / (200 - 100) =
  // 100, hue 0.5 * 60 = 30.
  const int saturation = int(sum / 2 < 50 ? d / sum * 100 : d / (200 - sum) * 100);
  double h;
  if (r == max) {
    h = (g - b) / d;
  } else if (g == max) {
    h = 2 + (b - r) / d;
  } else {
    h = 4 + (r - g) / d;
  }
  h *= 60;
  // Red as the maximum with more blue than green gives a negative angle: magenta yields -60 and
  // becomes 300.
  if (h < 0) h += 360;
  return {int(h), lightness, saturation};
}

void HLSToRGB(float hue, float saturation, float lightness, RGBA& colour) {
  colour.alpha = 255;
  if (saturation == 0) {
    colour.red = colour.green = colour.blue = uint8_t(int(lightness * 255));
    return;
  }
  // m2 is the highest channel level and m1 the lowest. Hue 30, saturation 1 and lightness 0.5 give
  // m2 = 1 and m1 = 0, hence (255, 127, 0).
  const float m2 = lightness <= 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
  const float m1 = 2 * lightness - m2;
  colour.red = uint8_t(int(HLSValue(m1, m2, hue + 120) * 255));
  colour.green = uint8_t(int(HLSValue(m1, m2, hue) * 255));
  colour.blue = uint8_t(int(HLSValue(m1, m2, hue - 120) * 255));
}

std::array<int, 3> RGBToCMY(const RGBA& colour) {
  return {100 - Percent(colour.red), 100 - Percent(colour.green), 100 - Percent(colour.blue)};
}

void CMYToRGB(int cyan, int magenta, int yellow, RGBA& colour) {
  colour.red = ClampedByte(255 - cyan * 255 / 100);
  colour.green = ClampedByte(255 - magenta * 255 / 100);
  colour.blue = ClampedByte(255 - yellow * 255 / 100);
}

std::array<int, 4> RGBToCMYKPercent(const RGBA& colour) {
  const auto [c, m, y] = RGBToCMY(colour);
  // The cap at 50 means any colour whose shared dark part is half or more gets a last value of 0;
  // black gives (50, 50, 50, 0) and white four times 100.
  const int x = std::min({c, m, y, 50});
  return {100 - c + x, 100 - m + x, 100 - y + x, 2 * (50 - x)};
}

void CMYKPercentToRGB(int c1, int c2, int c3, int k, RGBA& colour) {
  const int d = (255 - k * 255 / 100) / 2;
  colour.red = ClampedByte(c1 * 255 / 100 - d);
  colour.green = ClampedByte(c2 * 255 / 100 - d);
  colour.blue = ClampedByte(c3 * 255 / 100 - d);
}

std::array<int, 4> RGBToCMYK255(const RGBA& colour) {
  const int x = std::min({255 - colour.red, 255 - colour.green, 255 - colour.blue, 127});
  // Since x never exceeds a channel's distance to 255, no sum overflows. The last value is always
  // odd, so (255 - k) / 2 gives back x exactly and the round trip loses nothing.
  return {colour.red + x, colour.green + x, colour.blue + x, 255 - 2 * x};
}

void CMYK255ToRGB(int c1, int c2, int c3, int k, RGBA& colour) {
  const int d = (255 - k) / 2;
  colour.red = ClampedByte(c1 - d);
  colour.green = ClampedByte(c2 - d);
  colour.blue = ClampedByte(c3 - d);
}

std::array<int, 3> RGBToYIQ(const RGBA& colour) { return Times(kYIQ, colour.red, colour.green, colour.blue); }

void YIQToRGB(int y, int i, int q, RGBA& colour) {
  static const YIQInverse inverse;
  const auto [r, g, b] = Times(inverse.m, y, i, q);
  colour.red = ClampedByte(r);
  colour.green = ClampedByte(g);
  colour.blue = ClampedByte(b);
}

RGBA HueAtPosition(float position) {
  int index = 0;
  float fraction = 0;
  FDistributionDelta(position, 1.0f, 7, index, fraction);
  return RGBABetween(kHueTable[index], kHueTable[index + 1], fraction);
}

uint32_t LightnessRamp(RGBA hue, float amount) {
  uint8_t channels[3] = {hue.red, hue.green, hue.blue};
  // The upper half raises only the zero channels, the lower half dims only the full ones: pure red
  // gives (255, 127, 127) at 0.75 and (127, 0, 0) at 0.25.
  if (amount > 0.5f) {
    const auto u = uint8_t(int((amount - 0.5f) * 510));
    for (auto& c : channels)
      if (c == 0) c = u;
  } else {
    const auto u = uint8_t(int(255 - (0.5f - amount) * 510));
    for (auto& c : channels) c = c == 255 ? u : 0;
  }
  return uint32_t(channels[0]) | uint32_t(channels[1]) << 8 | uint32_t(channels[2]) << 16;
}

RGBA UniformColor(int row, int column) {
  // Each 2 × 2 block shares red and green and varies blue through 0, 85, 170 and 255. Row 5,
  // column 3 gives (73, 36, 255).
  const int blue = 85 * (2 * (row & 1) + (column & 1));
  return {kLevels[(row / 2) & 7], kLevels[(column / 2) & 7], uint8_t(blue), 255};
}

RGBA Uniform2Color(int row, int column) {
  // Here blue changes by quadrant, and red and green run through all eight levels within it. Row
  // 5, column 11 gives (182, 109, 85).
  const int blue = 85 * (2 * (row >= 8) + (column >= 8));
  return {kLevels[row & 7], kLevels[column & 7], uint8_t(blue), 255};
}

RGBA BlendColor(RGBA top_left, RGBA top_right, RGBA bottom_left, RGBA bottom_right, int row, int column) {
  // Dividing by 15, the last index, makes the outermost cells hit the corner colours exactly.
  const float across = float(column) / 15, down = float(row) / 15;
  auto channel = [&](uint8_t RGBA::*c) {
    const uint8_t top = Blend(top_left.*c, top_right.*c, across);
    const uint8_t bottom = Blend(bottom_left.*c, bottom_right.*c, across);
    return Blend(top, bottom, down);
  };
  return {channel(&RGBA::red), channel(&RGBA::green), channel(&RGBA::blue), channel(&RGBA::alpha)};
}
