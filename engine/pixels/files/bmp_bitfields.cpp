/*
 * Turns 16- and 32-bit pixels into byte channels through bit masks. The masks must be chosen or
 * checked first, since MaskedChannel takes each one as a single unbroken run. UnpackMaskedRows
 * then applies them pixel by pixel, and an empty alpha mask gives 255.
 */
#include "engine/pixels/files/bmp_bitfields.h"

#include <bit>

namespace {

// Whether the set bits of the mask form one run.
bool Contiguous(uint32_t mask) {
  // Shifted down, a single run plus 1 is a power of two: 0x03E0 gives 31, then 32, while 5 gives
  // 6. The sum is 64 bits wide so that a full 32-bit mask does not wrap to 0.
  return mask == 0 || std::has_single_bit((uint64_t(mask) >> std::countr_zero(mask)) + 1);
}

uint32_t PixelAt(std::span<const uint8_t> row, int x, int bits) {
  if (bits == 16) return uint32_t(row[size_t(x) * 2]) | uint32_t(row[size_t(x) * 2 + 1]) << 8;
  const size_t at = size_t(x) * 4;
  return uint32_t(row[at]) | uint32_t(row[at + 1]) << 8 | uint32_t(row[at + 2]) << 16 | uint32_t(row[at + 3]) << 24;
}

}  // namespace

BmpMasks DefaultBmpMasks(int bits) {
  if (bits == 16) return {0x7C00, 0x03E0, 0x001F, 0};
  return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
}

bool ValidBmpMasks(const BmpMasks& masks, int bits) {
  // Shifting a 32-bit 1 by 32 is undefined, hence the separate case.
  const uint32_t pixel = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  if (!masks.red || !masks.green || !masks.blue) return false;
  uint32_t seen = 0;
  for (const uint32_t mask : {masks.red, masks.green, masks.blue, masks.alpha}) {
    if (!Contiguous(mask) || (mask & ~pixel) || (mask & seen)) return false;
    seen |= mask;
  }
  return true;
}

uint8_t MaskedChannel(uint32_t pixel, uint32_t mask, uint8_t fallback) {
  if (mask == 0) return fallback;
  const int width = std::popcount(mask);
  const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  if (width >= 8) return uint8_t(value >> (width - 8));
  uint32_t widened = 0;
  int filled = 0;
  // Repeats the value until at least 8 bits are filled: the 5-bit 16 becomes 528 in 10 bits, and
  // its top 8 give 132.
  for (; filled < 8; filled += width) widened = widened << width | value;
  return uint8_t(widened >> (filled - 8));
}

void UnpackMaskedRows(std::span<const uint8_t> in, size_t inRowBytes, int width, int height, int bits,
                      const BmpMasks& masks, std::span<uint8_t> out, size_t outRowBytes, bool withAlpha) {
  for (int y = 0; y < height; ++y) {
    const std::span<const uint8_t> row = in.subspan(size_t(y) * inRowBytes, inRowBytes);
    uint8_t* target = out.data() + size_t(y) * outRowBytes;
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = PixelAt(row, x, bits);
      const uint8_t red = MaskedChannel(pixel, masks.red, 0);
      const uint8_t green = MaskedChannel(pixel, masks.green, 0);
      const uint8_t blue = MaskedChannel(pixel, masks.blue, 0);
      if (withAlpha) {
        *target++ = red;
        *target++ = green;
        *target++ = blue;
        *target++ = MaskedChannel(pixel, masks.alpha, 255);
      } else {
        *target++ = blue;
        *target++ = green;
        *target++ = red;
      }
    }
  }
}
