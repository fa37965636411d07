// Colour arithmetic of the colour dialogue and the colour field: RGB to and
// from HLS, CMY, the two CMYK forms and YIQ, the hue ramp, the lightness
// ramps of the colour wheel, the two 16 × 16 uniform palettes and the
// four-corner blend. Integer results truncate toward zero.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/geo_types.h"

// Hue 0..359, lightness 0..100, saturation 0..100, in that order.
std::array<int, 3> RGBToHLS(const RGBA& colour);
// Hue in degrees, saturation and lightness 0..1; sets alpha 255.
void HLSToRGB(float hue, float saturation, float lightness, RGBA& colour);

// Cyan, magenta, yellow 0..100. The conversions to RGB keep alpha.
std::array<int, 3> RGBToCMY(const RGBA& colour);
void CMYToRGB(int cyan, int magenta, int yellow, RGBA& colour);

// Four values 0..100: the channels lifted by the shared dark part and twice
// what of the dark part stays below half.
std::array<int, 4> RGBToCMYKPercent(const RGBA& colour);
void CMYKPercentToRGB(int c1, int c2, int c3, int k, RGBA& colour);
// The same in 0..255.
std::array<int, 4> RGBToCMYK255(const RGBA& colour);
void CMYK255ToRGB(int c1, int c2, int c3, int k, RGBA& colour);

// Luma and the two chroma values (I and Q may be negative), single precision.
std::array<int, 3> RGBToYIQ(const RGBA& colour);
// Y, I and Q that no RGB colour gives can lead outside 0..255: each channel
// is clamped into a byte. Keeps alpha.
void YIQToRGB(int y, int i, int q, RGBA& colour);

// The fully saturated hue at p of the ramp red, magenta, blue, cyan, green,
// yellow, red (p 0..1; the hue angle is 360 × (1 − p)).
RGBA HueAtPosition(float position);

// The colour wheel's lightness ramp of a pure hue (channels 0 or 255 only):
// black at 0, the hue at 0.5, white at 1. A screen colour 0x00BBGGRR.
uint32_t LightnessRamp(RGBA hue, float amount);

// The grid palettes of 16 × 16 distinct colours, row and column 0..15.
RGBA UniformColor(int row, int column);
RGBA Uniform2Color(int row, int column);

// A colour of the 16 × 16 grid whose corners are the four colours, alpha
// included.
RGBA BlendColor(RGBA top_left, RGBA top_right, RGBA bottom_left, RGBA bottom_right, int row, int column);
