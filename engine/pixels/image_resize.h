// Resizing of pixel buffers: nearest pixel, span averaging, the filtered
// resampler (Catmull-Rom cubic when growing, area averaging when shrinking)
// and area averaging. Every form runs through one core, ResizePixels.
//
// A buffer holds rows of width pixels of 1, 3 or 4 bytes; aligned rows are
// padded to a multiple of 4 bytes, others packed. Row order does not matter
// here (the same arithmetic applies either way). Sizes are checked in 64
// bits: a side must be positive and the picture within kMaxImagePixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/image_struct.h"

// How a buffer is resized.
enum class ResizeFilter {
  kNearest,   // the source pixel under each target pixel
  kSpan,      // the integer average of the source pixels a target pixel spans
  kResample,  // cubic when growing, area averaging when shrinking, per axis
  kArea,      // every source pixel weighted by its share of the target pixel
};

// The shape of a pixel buffer.
struct PixelLayout {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;  // 1, 3 or 4
  bool aligned = false;   // rows padded to 4 bytes

  int64_t Stride() const;
  // Stride x height when the sides are positive and within the limits and
  // the pixel size is 1, 3 or 4; else 0.
  int64_t Bytes() const;
};

// The weights of the filtered resampler along one axis of `from` pixels
// brought to `to`: target i reads source indices first[i] .. first[i] +
// count[i] - 1 with the weights weights[i x stride ...]. Catmull-Rom cubic
// when growing (sampling at i x from / to - 0.5, the edge pixels repeated),
// covered shares when shrinking, one tap each when equal. Empty when a
// size is not positive.
struct AxisWeights {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<double> weights;
  int stride = 0;
};
AxisWeights ResampleAxisWeights(int from, int to);

// The one resizing core, writing into `out` (at least the new size's
// bytes); false, with `out` untouched, when a size is not positive, beyond
// the limits, or a buffer is short.
bool ResizePixelsInto(std::span<const uint8_t> source, const PixelLayout& from, int newWidth, int newHeight,
                      ResizeFilter filter, std::span<uint8_t> out);
// The same into a new buffer: `source` (at least from.Bytes() bytes) at newWidth x
// newHeight, in a new buffer with the same pixel size and row padding. Null
// when a size is not positive, beyond the limits, or the source is short.
PixelBlock ResizePixels(std::span<const uint8_t> source, const PixelLayout& from, int newWidth, int newHeight,
                        ResizeFilter filter);

// The picture buffer of kind `kind` (8, 24 or 32 bits; 25 counts as 24, 33
// and 34 as 32) resized to width x height, passed in and kept in the two
// sizes. Mode 0 nearest, 1 span averaging, 2 the filtered resampler, 3 and
// above area averaging. A new buffer with changed true; null with changed
// false when the source stands (same size, other kinds); null with both sizes
// set to 0 when the source or the size is refused.
PixelBlock ImageResize(int srcWidth, int srcHeight, int kind, std::span<const uint8_t> source, int& width,
                       int& height, bool& changed, int mode, bool aligned);
// The same for 24-bit rows padded to 4 bytes, as the texture and raster
// code passes them: mode 0 nearest, 2 the filtered resampler, any other mode
// span averaging.
PixelBlock ImageResize(int srcWidth, int srcHeight, std::span<const uint8_t> source, int& width, int& height,
                       bool& changed, int mode);
// The filtered resampler over pixels of `bytesPerPixel` bytes, rows padded
// to 4 bytes; changed is true when a buffer is returned.
PixelBlock ResampleImage(int srcWidth, int srcHeight, std::span<const uint8_t> source, int& width, int& height,
                         bool& changed, int bytesPerPixel);
// The channel averages (integer division) of the pixels `from` to `to`
// inclusive, `step` bytes apart from `first`, into out[0..2].
void AveragePixelRun(const uint8_t* first, int step, int from, int to, uint8_t* out);
// The largest power of two not above n; 1 for n <= 1.
int Max2ExponentVal(int n);

// The power-of-two sides a width x height texture picture is fitted to,
// each at most the largest power of two within `limit`: a side that is
// already one stays; otherwise the power below it, or the one above from
// one and a half times the power below on. Mode 2 takes the power above
// (a side that is a power of two: itself) whenever that is at most half the
// limit. Pictures narrower or lower than 2 pixels keep their sides.
void TextureSides(int width, int height, int mode, int limit, int& newWidth, int& newHeight);

// A 32-bit picture (four bytes a pixel, rows packed) at newWidth x
// newHeight by area averaging; empty when refused.
std::vector<uint8_t> ImageResize32(std::span<const uint8_t> pixels, int width, int height, int newWidth,
                                   int newHeight);
