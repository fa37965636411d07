// A decoded movie frame as engine pixel rows.
#pragma once

#include "engine/os/media_decoder.h"
#include "engine/pixels/image_struct.h"

// The top-left width x height pixels of the surface: with `withAlpha` four
// bytes a pixel (red, green, blue, alpha = opacity x 255), else three in
// the surface's order with rows padded to four bytes. Rows go bottom-up
// unless `flip` asks for top-down (for surfaces whose red lies above their
// blue). Written into `buffer` when given (it must hold the rows), else
// into a new block. Null for a missing or too small surface and for depths
// other than 16, 24 and 32 bits.
PixelBlock CopySurfaceToPixels(const os::VideoSurface* surface, int width, int height, bool withAlpha, bool flip,
                               float opacity, PixelBlock buffer = nullptr);

// Bytes of one output row.
size_t SurfacePixelRowBytes(int width, bool withAlpha);
