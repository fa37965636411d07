// Operations on raw pixel buffers that pictures share: buffer sizes and the
// conversion of RGBA pixels into native 24-bit rows.
#pragma once

#include <cstdint>
#include <span>

#include "engine/pixels/image_struct.h"

// The byte size of a picture buffer: rows of `kind` bits a pixel (1 padded
// to 2 bytes with deviceMask, else to 4; 4, 8, 24 and 25 padded to 4; 32 to
// 34 unpadded) times the height. 0 for other kinds or sizes beyond the
// limits.
int64_t RetrieveImageSize(int width, int height, int kind, bool deviceMask);

// The RGBA pixels as new native 24-bit rows (blue, green, red) padded to 4
// bytes, whose size goes to rowBytes. Null when `source` holds fewer than
// width x height pixels.
PixelBlock ConvertToNativePixels(std::span<const RGBA> source, int& rowBytes, int width, int height);
// The same into `destination`; false when either buffer is too small.
bool ConvertCopyToNativePixels(std::span<const RGBA> source, std::span<uint8_t> destination, int& rowBytes, int width,
                               int height);
