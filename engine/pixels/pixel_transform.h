// Geometric operations on raw pixel buffers: quarter and half turns,
// shears, crops, flips and the combined transform of transformed pictures.
//
// A buffer holds `height` rows of `width` pixels of a kind: 8, 24 or 32 bits
// (one, three or four bytes); aligned rows are padded to 4 bytes, others
// packed. Functions that answer a PixelBlock leave their input untouched
// and set width and height to the new buffer's size; a null answer means
// the input stands as it is (nothing to do, a kind left alone, a buffer
// shorter than its size or a result beyond the image limits), the sizes
// then unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

// A pixel position; the corners of a picture being transformed.
struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};
using PixelCorners = std::array<PixelPoint, 4>;

// Result row i, column j = source row j, column width - 1 - i.
PixelBlock ImageRotate90(int& width, int& height, int kind, std::span<const uint8_t> data, bool aligned);
// Result row i, column j = source row height - 1 - i, column width - 1 - j.
PixelBlock ImageRotate180(int& width, int& height, int kind, std::span<const uint8_t> data, bool aligned);
// Result row i, column j = source row height - 1 - j, column i.
PixelBlock ImageRotate270(int& width, int& height, int kind, std::span<const uint8_t> data, bool aligned);

// |shift| columns wider: row i moves right by round(i x |shift| / (height -
// 1)) (for a positive shift |shift| less that), zero pixels around it.
// Each corner's x grows by the offset of its row. Null for shift 0.
PixelBlock XShearImage(int& width, int& height, int kind, std::span<const uint8_t> data, int shift,
                       PixelCorners* corners, bool aligned);
// |shift| rows higher: column j moves by round(j x |shift| / (width - 1))
// rows (for a negative shift |shift| less that). Each corner's y grows by
// the offset of its column. Null for shift 0.
PixelBlock YShearImage(int& width, int& height, int kind, std::span<const uint8_t> data, int shift,
                       PixelCorners* corners, bool aligned);
// The part from `from` up to `to` (exclusive), both limited to the picture;
// null when that is the whole picture or nothing.
PixelBlock CropToRect(int& width, int& height, int kind, std::span<const uint8_t> data, PixelPoint from,
                      PixelPoint to, bool aligned);
// CropToRect to the bounding box of the corners.
PixelBlock CropImage(int& width, int& height, int kind, std::span<const uint8_t> data, const PixelCorners& corners,
                     bool aligned);
// Scale (negative components flip), shear and rotate (radians) in one go,
// then crop to the turned corners. `shear` is rewritten in proportion to
// the scaled picture (x times height / width, y times width / height).
// Quarter and half turns are exact copies; other angles are three shears.
// changed tells whether a new buffer is answered.
PixelBlock ImageTransform(int& width, int& height, int kind, std::span<const uint8_t> data, XY& scale, XY& shear,
                          double angle, bool& changed, bool aligned);

// Swaps the rows in place (rows of width x bitsPerPixel / 8 bytes, padded
// to 4 when aligned); nothing when the buffer is shorter.
void UpSideDownImage(std::span<uint8_t> data, int width, int height, int bitsPerPixel, bool aligned);
// Swaps the pixels of each row in place (8, 24 or 32 bits a pixel).
void MirrorImage(std::span<uint8_t> data, int width, int height, int bitsPerPixel, bool aligned);
