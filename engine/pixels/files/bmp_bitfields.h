// Pixels of 16 and 32 bits whose channels lie under bit masks, as BMP files
// store them: the masks of a BITFIELDS or version 4 and 5 header, or the
// masks a file without them implies. Plain functions over byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct BmpMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;  // 0: every pixel opaque
};

// The masks of a file that gives none: 5-5-5 for 16 bits, 8-8-8 for 32
// bits (the fourth byte unused); no alpha.
BmpMasks DefaultBmpMasks(int bits);

// Whether the masks can be read at `bits` (16 or 32) bits a pixel: red,
// green and blue set, each mask one run of bits inside the pixel, no two
// masks sharing a bit.
bool ValidBmpMasks(const BmpMasks& masks, int bits);

// The value under a mask, widened to 8 bits by repeating its high bits (a
// 5-bit 31 gives 255); `fallback` for an empty mask.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask, uint8_t fallback);

// Unpacks rows of 16- or 32-bit pixels (`inRowBytes` apart) into rows
// `outRowBytes` apart: blue, green, red bytes when `withAlpha` is false,
// else red, green, blue, alpha. Rows keep their order; the spans hold
// `height` rows each.
void UnpackMaskedRows(std::span<const uint8_t> in, size_t inRowBytes, int width, int height, int bits,
                      const BmpMasks& masks, std::span<uint8_t> out, size_t outRowBytes, bool withAlpha);
