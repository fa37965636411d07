// New pictures: from RGBA or native pixels, a colour, a 1-bit pattern, a
// bitmap, or another picture re-encoded for writing files; and a new
// picture registered as shared data. Every result is a new image that the
// caller owns (DeleteImageStruct), or null.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

namespace os {
class Surface;
}
class DataPool;
class DataShared;

// Deletes a picture through DeleteImageStruct, so that shared ones are
// only marked.
struct ImageStructDelete {
  void operator()(ImageStruct* image) const { DeleteImageStruct(image); }
};
// A picture that the holder owns.
using ImagePtr = std::unique_ptr<ImageStruct, ImageStructDelete>;

// A picture of width x height with a 24-bit header that adopts `bits` as
// its native pixels (24-bit rows padded to 4, bottom row first) and `rgba`
// as its RGBA pixels; with RGBA pixels their alpha counts. Without bits but
// with RGBA pixels and `makeNative`, the native pixels are made from them.
// Null when the size is outside the image limits.
ImageStruct* CreateImage(PixelBlock rgba, PixelBlock bits, int width, int height, bool makeNative);

// A picture of width x height from `pixels`, or, when null, from new pixels
// filled with `colour`. With `alpha` the pixels are RGBA pixels whose alpha
// counts (and with `makeNative` 24-bit native pixels are made from them);
// without, they are 24-bit native pixels, filled only when the colour's
// alpha is not 0. Null when the size is outside the image limits.
ImageStruct* CreateImage(PixelBlock pixels, int width, int height, bool alpha, RGBA colour, bool makeNative);

// A picture of width x height from 1-bit pattern rows of width / 8 bytes
// each, without padding, the bottom row first: a 1 bit is the foreground,
// a 0 bit the background. An opaque foreground over an opaque or clear
// background gives 24-bit native pixels (a clear background shows white
// and is masked out); other colours give RGBA pixels. Null when the width
// is not a positive multiple of 8, the height is not positive, or the
// pattern is shorter than its rows.
ImageStruct* CreateImage(std::span<const uint8_t> pattern, int width, int height, RGBA foreground, RGBA background);

// The bitmap's picture as 24-bit native pixels; null for a null or empty
// bitmap.
ImageStruct* CreateImage(const os::Surface* bitmap);

// `source` re-encoded with `bits` bits a pixel and `compression` for
// writing a file: the source itself when it already has them (the caller
// must not delete it twice), else a new picture. 32 bits give the RGBA
// pixels in the file order (blue, green, red, alpha); 24 bits 24-bit native
// pixels; 1, 4 and 8 bits indices into a colour table of black and white,
// the 16 standard colours or a 256-colour cube with greys. Null for a null
// source, for other bit counts, or for indices with a compression other
// than 0.
ImageStruct* CreateImage(uint16_t compression, int bits, ImageStruct* source);

// A picture made as CreateImage(pixels, width, height, alpha, colour, true),
// registered in `pool` under `name` as an "ImageStruct" without a user.
// Null when the picture cannot be made.
DataShared* CreateSharedImage(DataPool& pool, const char* name, PixelBlock pixels, int width, int height, bool alpha,
                              RGBA colour);
