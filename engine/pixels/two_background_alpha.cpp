/*
 * Undoes two blends of one picture: the difference of the renderings gives the alpha, their sum
 * the colour.
 */
#include "engine/pixels/two_background_alpha.h"

#include <algorithm>
#include <cmath>

#include "engine/pixels/row_bytes.h"

namespace {

int Nearest(double v) { return int(std::lround(v)); }

}  // namespace

std::vector<uint8_t> ExtractRGBAFromTwoBackgrounds(std::span<const uint8_t> white, std::span<const uint8_t> black,
                                                   int w, int h, int whiteLevel, int blackLevel, uint32_t colour) {
  if (w <= 0 || h <= 0 || whiteLevel == blackLevel) return {};
  const size_t rowBytes = size_t(RowBytes(w, 24, 4));
  if (white.size() < rowBytes * size_t(h) || black.size() < rowBytes * size_t(h)) return {};
  const double range = whiteLevel - blackLevel;
  const double levels = whiteLevel + blackLevel;
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  uint8_t* o = out.data();
  for (int row = 0; row < h; ++row) {
    const uint8_t* wp = white.data() + rowBytes * size_t(row);
    const uint8_t* bp = black.data() + rowBytes * size_t(row);
    for (int col = 0; col < w; ++col, wp += 3, bp += 3, o += 4) {
      // The blue byte alone decides the alpha. Over levels 255 and 0, bytes 178 and 50 differ by
      // 128, so alpha is 127.
      const int alpha = std::clamp(255 - Nearest((wp[0] - bp[0]) * 255.0 / range), 0, 255);
      o[3] = uint8_t(alpha);
      if (alpha == 0) {
        if (colour) {
          o[0] = uint8_t(colour);
          o[1] = uint8_t(colour >> 8);
          o[2] = uint8_t(colour >> 16);
        } else {
          o[0] = wp[2];
          o[1] = wp[1];
          o[2] = wp[0];
        }
        continue;
      }
      // The input is blue first; the answer red first.
      for (int c = 0; c < 3; ++c) {
        // The backgrounds' part is taken from the sum and the rest divided by twice the alpha:
        // (228 * 255 - 128 * 255) / 254 is about 100.4, giving 100. Alpha 0 has left the loop body
        // above, so the divisor is not 0.
        const double value = ((wp[c] + bp[c]) * 255.0 - (255 - alpha) * levels) / (2.0 * alpha);
        o[2 - c] = uint8_t(std::clamp(Nearest(value), 0, 255));
      }
    }
  }
  return out;
}
