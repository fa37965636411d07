// A picture made from what an off-screen device shows.
#include "engine/platform/draw/image_from_device.h"

#include <algorithm>

#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/image_create.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"

namespace {

// The top-left width x height pixels of the bitmap as 24-bit rows padded
// to 4 bytes, the bottom row first.
PixelBlock ReadDib24(const os::Surface& bitmap, int width, int height) {
  // Five pixels take 15 bytes, padded to a row of 16.
  const size_t rowBytes = size_t(RowBytes(width, 24, 4));
  PixelBlock bits = NewPixelBlock(rowBytes * size_t(height));
  if (!bits) return nullptr;
  for (int y = 0; y < height; ++y) {
    // The rows are flipped: with a height of 3, bitmap row 0 lands in output row 2 and row 2 in
    // output row 0.
    uint8_t* out = bits.get() + size_t(height - 1 - y) * rowBytes;
    const uint32_t* in = bitmap.Row(y);
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = uint8_t(in[x]);
      out[1] = uint8_t(in[x] >> 8);
      out[2] = uint8_t(in[x] >> 16);
    }
    // The pixel loop leaves out just past the last pixel, so this zeroes the padding up to the
    // row's end: one byte for a width of 5, none for a width of 4.
    std::fill(out, bits.get() + size_t(height - y) * rowBytes, uint8_t(0));
  }
  return bits;
}

}  // namespace

ImageStruct* CreateImage(DrawDeviceContext* context) {
  if (!context || !context->GetDrawDevice()) return nullptr;
  const os::Surface* bitmap = context->GetDrawDevice()->DeviceBitmap();
  if (!bitmap) return nullptr;
  const DrawGC& gc = CurrentDrawGC();
  // The context may convert to more pixels than the bitmap has, and reading stays inside it. A
  // negative size becomes 0.
  const int width = int(std::clamp(gc.PixelX(context->width), 0L, long(bitmap->Width())));
  const int height = int(std::clamp(gc.PixelY(context->height), 0L, long(bitmap->Height())));
  if (ImagePixelCount(width, height) == 0) return nullptr;
  PixelBlock bits = ReadDib24(*bitmap, width, height);
  if (!bits) return nullptr;
  // The holder frees the picture on an early exit until release hands it to the caller.
  ImagePtr image(CreateEmptyImage());
  image->SetImage(DibInfo::Make(width, height, 24), std::move(bits));
  image->width = width;
  image->height = height;
  return image.release();
}
