// Recovers the alpha of a picture from two renderings of it, one over a
// white and one over a black background: where the two agree the picture
// is opaque, where they differ by the whole distance between the
// backgrounds it is fully transparent.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// `white` and `black` are 24-bit pictures of w x h (rows padded to four
// bytes, blue first) drawn over the levels whiteLevel and blackLevel. The
// answer is w x h x 4 bytes in the same row order, red first, with the
// alpha in the last byte. Fully transparent pixels take the colour word
// `colour` (0x00BBGGRR), or the white picture's colour when it is 0. Empty
// when the pictures are smaller than w x h or the levels are equal.
std::vector<uint8_t> ExtractRGBAFromTwoBackgrounds(std::span<const uint8_t> white, std::span<const uint8_t> black,
                                                   int w, int h, int whiteLevel, int blackLevel, uint32_t colour);
