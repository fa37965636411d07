// A 1-bit mask: one bit per pixel, as the transparency masks and monochrome
// bitmaps of the drawing layer. Bits are packed from the high bit of a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/os/types.h"

namespace os {

class Surface;

class Mask1 {
 public:
  Mask1() = default;
  // An all-zero mask; negative sizes give an empty mask.
  Mask1(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Get(int x, int y) const;  // false outside
  void Set(int x, int y, bool on);  // nothing outside

  // Bit 1 where the pixel's colour (its three colour bytes) differs from key.
  static Mask1 FromSurface(const Surface& surface, Color32 key);

  // Bytes per row of a w-pixel mask whose rows are padded to `align` bytes.
  static size_t RowBytes(int width, int align);
  // Reads rows padded to `align` bytes, the last row first when bottomUp.
  // Empty when the buffer is too small or a size is negative.
  static std::optional<Mask1> FromRows(const uint8_t* data, size_t size, int width, int height, int align,
                                       bool bottomUp);
  std::vector<uint8_t> ToRows(int align, bool bottomUp) const;

  // The device-independent 1-bit layout: rows padded to 4 bytes, bottom row first.
  static std::optional<Mask1> FromDib1(const uint8_t* data, size_t size, int width, int height) {
    return FromRows(data, size, width, height, 4, true);
  }
  std::vector<uint8_t> ToDib1() const { return ToRows(4, true); }

  bool operator==(const Mask1&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  std::vector<uint8_t> bits_;
};

}  // namespace os
