/*
 * Sizes native picture rows and repacks RGBA pixels into padded blue, green, red rows.
 * ConvertToNativePixels allocates the block, has ConvertCopyToNativePixels fill it and report the
 * row size, then clears the padding. Rows keep their order, so row y of the source is row y of the
 * output.
 */
#include "engine/pixels/pixel_buffer.h"

#include <algorithm>

#include "engine/pixels/row_bytes.h"

int64_t RetrieveImageSize(int width, int height, int kind, bool deviceMask) {
  if (ImagePixelCount(width, height) == 0) return 0;
  if (kind != 1 && kind != 4 && kind != 8 && kind != 24 && kind != 25 && (kind < 32 || kind > 34)) return 0;
  const int alignment = kind == 1 && deviceMask ? 2 : 4;
  return RowBytes(width, kind, alignment) * height;
}

bool ConvertCopyToNativePixels(std::span<const RGBA> source, std::span<uint8_t> destination, int& rowBytes, int width,
                               int height) {
  const int64_t count = ImagePixelCount(width, height);
  const int64_t stride = RowBytes(width, 24, 4);
  // Both buffers are measured before anything is written, so on false the destination and rowBytes
  // are unchanged.
  if (count == 0 || int64_t(source.size()) < count || int64_t(destination.size()) < stride * height) return false;
  rowBytes = int(stride);
  for (int y = 0; y < height; ++y) {
    const RGBA* from = source.data() + int64_t(y) * width;
    uint8_t* to = destination.data() + y * stride;
    for (int x = 0; x < width; ++x, to += 3) {
      to[0] = from[x].blue;
      to[1] = from[x].green;
      to[2] = from[x].red;
    }
  }
  return true;
}

PixelBlock ConvertToNativePixels(std::span<const RGBA> source, int& rowBytes, int width, int height) {
  if (ImagePixelCount(width, height) == 0) return nullptr;
  const int64_t size = RowBytes(width, 24, 4) * height;
  PixelBlock block = NewPixelBlock(size_t(size));
  if (!block || !ConvertCopyToNativePixels(source, {block.get(), size_t(size)}, rowBytes, width, height))
    return nullptr;
  // Padding bytes are not pixels; zero them so that the buffer is fully defined.
  const int64_t unpadded = int64_t(width) * 3;
  // The copy writes only width x 3 bytes a row: at width 5 it fills 15 of 16, and this clears the
  // last one.
  for (int y = 0; y < height; ++y)
    std::fill(block.get() + y * rowBytes + unpadded, block.get() + (y + 1) * rowBytes, 0);
  return block;
}
