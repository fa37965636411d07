#include "engine/platform/draw/v3d_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/random.h"

namespace {

constexpr std::array<uint8_t, 256> MakeDarkeningTable() {
  std::array<uint8_t, 256> table{};
  for (int x = 0; x < 256; ++x) table[size_t(x)] = uint8_t((x * (255 - x) * 2 + 255) / 510);
  return table;
}

// The lightening curve: its first values one by one, then runs of equal
// values, each given by its value and its last index.
constexpr uint8_t kLighteningStart[] = {0,  3,  6,  9,  11, 14, 16, 19, 21, 23, 26, 28, 30, 32, 33,
                                        35, 37, 39, 40, 42, 43, 45, 46, 47, 48, 49, 51, 52, 53, 53,
                                        54, 55, 56, 57, 57, 58, 58, 59, 60, 61, 62, 63, 63, 63, 63};
struct Run {
  uint8_t value;
  uint8_t last;
};
constexpr Run kLighteningRuns[] = {
    {64, 71},  {63, 80},  {62, 88},  {61, 95},  {60, 100}, {59, 105}, {58, 109}, {57, 113}, {56, 117}, {55, 121},
    {54, 125}, {53, 128}, {52, 131}, {51, 135}, {50, 138}, {49, 141}, {48, 144}, {47, 147}, {46, 150}, {45, 153},
    {44, 155}, {43, 158}, {42, 161}, {41, 164}, {40, 167}, {39, 169}, {38, 171}, {37, 174}, {36, 176}, {35, 179},
    {34, 181}, {33, 184}, {32, 186}, {31, 189}, {30, 191}, {29, 193}, {28, 196}, {27, 198}, {26, 200}, {25, 203},
    {24, 205}, {23, 207}, {22, 209}, {21, 212}, {20, 214}, {19, 216}, {18, 218}, {17, 220}, {16, 222}, {15, 225},
    {14, 227}, {13, 229}, {12, 231}, {11, 233}, {10, 235}, {9, 237},  {8, 239},  {7, 241},  {6, 243},  {5, 245},
    {4, 247},  {3, 249},  {2, 251},  {1, 253},  {0, 255}};

constexpr std::array<uint8_t, 256> MakeLighteningTable() {
  std::array<uint8_t, 256> table{};
  size_t i = 0;
  for (uint8_t v : kLighteningStart) table[i++] = v;
  for (const Run& run : kLighteningRuns)
    while (i <= run.last) table[i++] = run.value;
  return table;
}

constexpr std::array<uint8_t, 256> kDarkening = MakeDarkeningTable();
constexpr std::array<uint8_t, 256> kLightening = MakeLighteningTable();

bool Changes(float factor) { return std::fabs(factor - 1.0f) > 0.001f; }

// A component times its factor, truncated and kept within 0..cap.
int Scaled(int component, float factor, int cap) {
  if (!Changes(factor)) return component;
  const float v = float(component) * factor;
  if (!(v > 0)) return 0;  // negative factors and NaN
  return v >= float(cap) ? cap : int(v);
}

struct Hsv {
  int hue;         // 0..360
  int saturation;  // 0..100
  int value;       // 0..100
};

Hsv ToHsv(RGB c) {
  int hsv[3];
  ConvertRGBToHSV(hsv, RGBA{c.red, c.green, c.blue, 255});
  return Hsv{hsv[0], hsv[1], hsv[2]};
}

RGB FromHsv(Hsv c) {
  RGB out{};
  ConvertHSVToRGB(double(c.hue), c.saturation / 100.0, c.value / 100.0, &out);
  return out;
}

RGB AdjustColor(RGB c, const BlendParameters& p) {
  if (p.hsv != 0) {
    Hsv hsv = ToHsv(c);
    hsv.hue = Scaled(hsv.hue, p.factors[0], 360);
    hsv.saturation = Scaled(hsv.saturation, p.factors[1], 100);
    hsv.value = Scaled(hsv.value, p.factors[2], 100);
    return FromHsv(hsv);
  }
  return RGB{uint8_t(Scaled(c.red, p.factors[0], 255)), uint8_t(Scaled(c.green, p.factors[1], 255)),
             uint8_t(Scaled(c.blue, p.factors[2], 255))};
}

int Limit(int v) { return std::clamp(v, 0, 255); }

// (1 - s) d + s m as a byte.
uint8_t Mix(int d, int m, float s) {
  const float v = (1.0f - s) * float(d) + s * float(m);
  if (!(v > 0)) return 0;
  return v >= 255.0f ? 255 : uint8_t(int(v));
}

int Overlay(int c, int d) {
  int m;
  if (c > 127) {
    m = d < 127 ? 2 * c * d / 255 : d + 2 * (c - 127) * (255 - d) / 255;
  } else {
    m = d < 127 ? d - 2 * (127 - c) * d / 255 : d + 2 * (127 - c) * (d - 255) / 255;
  }
  return Limit(m);
}

int ColorDodge(int c, int d) {
  if (c == 255) return d > 0 ? 255 : 0;
  return std::min(d * 255 / (255 - c), 255);
}

int ColorBurn(int c, int d) {
  if (c == 0) return d == 255 ? 255 : 0;
  return std::max(255 + (d - 255) * 255 / c, 0);
}

int SoftLight(int c, int d) {
  if (c < 127) return d - kDarkening[size_t(d)] * (128 - c) / 128;
  return d + kLightening[size_t(d)] * (c - 127) / 128;
}

int HardLight(int c, int d) {
  const int m = c > 127 ? 2 * c - 256 + (511 - 2 * c) * d / 255 : 2 * c * d / 255;
  return Limit(m);
}

// The new byte of one channel for the modes that work channel by channel.
uint8_t BlendChannel(int d, int c, float s, int mode) {
  switch (mode) {
    case 1:
      return uint8_t(Limit(int(float(d) + s * float(c))));
    case 2:
      return uint8_t(Limit(int(float(d) - s * float(c))));
    case 3:
      return Mix(d, std::abs(c - d), s);
    case 4:
      return Mix(d, c * d / 255, s);
    case 5:
      return Mix(d, d + (255 - d) * c / 255, s);
    case 6:
      return Mix(d, Overlay(c, d), s);
    case 7:
      return Mix(d, c + (255 - 2 * c) * d / 255, s);
    case 8:
      return Mix(d, std::min(c, d), s);
    case 9:
      return Mix(d, std::max(c, d), s);
    case 10:
      return Mix(d, ColorDodge(c, d), s);
    case 11:
      return Mix(d, ColorBurn(c, d), s);
    case 12:
      return Mix(d, SoftLight(c, d), s);
    case 13:
      return Mix(d, HardLight(c, d), s);
    default:
      return Mix(d, c, s);
  }
}

// The pixel with parts of its HSV form taken from the colour (modes 14-17).
RGB HsvTarget(RGB pixel, RGB colour, int mode) {
  Hsv p = ToHsv(pixel);
  const Hsv c = ToHsv(colour);
  if (mode == 14 || mode == 16) p.hue = c.hue;
  if (mode == 15 || mode == 16) p.saturation = c.saturation;
  if (mode == 17) p.value = c.value;
  return FromHsv(p);
}

// Blends an RGB pixel held in r, g, b toward an adjusted colour.
void BlendInto(uint8_t& r, uint8_t& g, uint8_t& b, RGB c, float strength, int mode) {
  // Strengths outside 0..1 (and NaN) would push bytes out of range.
  const float s = strength > 0 ? std::min(strength, 1.0f) : 0.0f;
  if (mode == kBlendModeDissolve) {
    if (double(EngineRand()) / kEngineRandMax <= 0.5) return;
    mode = 0;
  }
  if (mode >= 14 && mode <= 17) {
    c = HsvTarget(RGB{r, g, b}, c, mode);
    mode = 0;
  }
  r = BlendChannel(r, c.red, s, mode);
  g = BlendChannel(g, c.green, s, mode);
  b = BlendChannel(b, c.blue, s, mode);
}

}  // namespace

void BlendRGBBits(std::span<uint8_t, 3> pixel, RGB colour, const BlendParameters& parameters, int mode) {
  BlendInto(pixel[0], pixel[1], pixel[2], AdjustColor(colour, parameters), parameters.strength, mode);
}

void BlendBGRBits(std::span<uint8_t, 3> pixel, RGB colour, const BlendParameters& parameters, int mode) {
  BlendInto(pixel[2], pixel[1], pixel[0], AdjustColor(colour, parameters), parameters.strength, mode);
}

const std::array<uint8_t, 256>& DarkeningTable() { return kDarkening; }
const std::array<uint8_t, 256>& LighteningTable() { return kLightening; }
