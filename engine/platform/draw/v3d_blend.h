// The per-pixel colour blends that images drawn with a blend mode go
// through: one pixel of three bytes moved toward a colour by one of the
// modes below. Plain CPU code, shared by the OpenGL image drawing and
// anything else that blends pixels the same way.
//
// Modes: 0 (and every mode above 18) the colour itself, 1 add, 2 subtract,
// 3 difference, 4 multiply, 5 screen, 6 overlay, 7 exclusion, 8 darken,
// 9 lighten, 10 colour dodge, 11 colour burn, 12 soft light, 13 hard light,
// 14 hue, 15 saturation, 16 hue and saturation, 17 value, 18 dissolve.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/platform/draw/color.h"

constexpr int kBlendModeDissolve = 18;

// How the colour is adjusted before blending and how strongly it blends.
struct BlendParameters {
  // Non-zero: the factors scale hue, saturation and value; zero: red,
  // green and blue.
  float hsv = 0;
  std::array<float, 3> factors{1, 1, 1};
  // 0 leaves the pixel, 1 blends fully.
  float strength = 1;
};

// Moves pixel (red, green, blue bytes) toward `colour` by `mode`.
void BlendRGBBits(std::span<uint8_t, 3> pixel, RGB colour, const BlendParameters& parameters, int mode);
// The same for a pixel stored blue, green, red; `colour` is still an RGB
// colour.
void BlendBGRBits(std::span<uint8_t, 3> pixel, RGB colour, const BlendParameters& parameters, int mode);

// The soft-light tables: D[x] = x (255 - x) / 255 rounded, and the
// lightening curve.
const std::array<uint8_t, 256>& DarkeningTable();
const std::array<uint8_t, 256>& LighteningTable();
