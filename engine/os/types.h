// Plain values of the Linux layer: integer points and rectangles (right and
// bottom exclusive) and 32-bit colours stored as B, G, R, A bytes.
#pragma once

#include <cstdint>

namespace os {

struct IPoint {
  int x = 0;
  int y = 0;
  bool operator==(const IPoint&) const = default;
};

struct IRect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const IRect&) const = default;
};

// A pixel as it lies in memory in a Surface: blue, green, red, alpha.
struct Color32 {
  uint8_t b = 0;
  uint8_t g = 0;
  uint8_t r = 0;
  uint8_t a = 255;
  static constexpr Color32 FromRGB(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Color32{b, g, r, a};
  }
  uint32_t Packed() const { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24; }
  static constexpr Color32 FromPacked(uint32_t v) {
    return Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }
  bool operator==(const Color32&) const = default;
};

}  // namespace os
