// Colour words and their conversions. A colour word is 0x02BBGGRR (red in
// the low byte, the palette-relative flag 0x02 on top); 0 means no colour.
// Readers use only the low three bytes: words without the flag (system
// colours, integer literals) read the same.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/os/types.h"
#include "engine/pixels/color_hsv.h"

constexpr uint32_t kPaletteFlag = 0x02000000;

constexpr uint32_t AllocColor(uint32_t r, uint32_t g, uint32_t b) {
  return kPaletteFlag + ((b & 0xFF) << 16) + ((g & 0xFF) << 8) + (r & 0xFF);
}
constexpr void DecomposeColor(uint32_t c, uint32_t& r, uint32_t& g, uint32_t& b) {
  r = c & 0xFF;
  g = (c >> 8) & 0xFF;
  b = (c >> 16) & 0xFF;
}
constexpr RGB Color2RGB(uint32_t c) { return RGB{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)}; }
// The four bytes as the word 0xAABBGGRR.
constexpr uint32_t RGBAWord(RGBA c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
}
constexpr RGBA RGBAFromWord(uint32_t w) {
  return RGBA{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}
// A colour word as the canvas's pixel value (opaque).
constexpr os::Color32 ToColor32(uint32_t c) {
  return os::Color32::FromRGB(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}
