/*
 * Gives the pixel routines row and column access to a described buffer. InitImageRegion checks the
 * descriptor, clips the region and fills a cursor; the Get and Set functions then work from the
 * descriptor that the cursor points to, so descriptor and buffer must outlive the cursor. A read
 * asks TilesOf each time whether the tiles can serve it and otherwise uses the buffer, while a
 * write goes straight to the buffer. The coordinates passed to these functions are not checked
 * against the region.
 */
#include "engine/pixels/pixel_region.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/image_in_blocks.h"
#include "engine/pixels/image_struct.h"

namespace {

constexpr int kMaxRowAlignment = 64;

// The offset is worked out in 64 bits, as a large picture can pass the range of int. With 3 bytes
// a pixel and a stride of 12, pixel (3, 2) lies at 2 x 12 + 3 x 3 = 33.
uint8_t* PixelAt(uint8_t* buffer, int x, int y, int64_t stride, int bytesPerPixel) {
  return buffer + y * stride + int64_t(x) * bytesPerPixel;
}
const uint8_t* PixelAt(const uint8_t* buffer, int x, int y, int64_t stride, int bytesPerPixel) {
  return buffer + y * stride + int64_t(x) * bytesPerPixel;
}

// The descriptor's tiles when the cursor reads from them and they hold a
// picture of the descriptor's size and pixels.
const ImageInBlocks* TilesOf(const RegionCursor* cursor) {
  const PixelBufferDescriptor& d = *cursor->descriptor;
  const ImageInBlocks* tiles = cursor->fromTiles ? d.blocks : nullptr;
  // Tiles of another size or pixel format would break the row flip and the line length the readers
  // count on, so they are passed over and the read falls back to the buffer.
  if (!tiles || tiles->Width() != d.width || tiles->Height() != d.height || tiles->BytesPerPixel() != d.bytesPerPixel)
    return nullptr;
  return tiles;
}

}  // namespace

int64_t PixelRowStride(int width, int bytesPerPixel, int alignment) {
  if (width <= 0 || bytesPerPixel <= 0) return 0;
  // Five pixels of 3 bytes make 15 bytes; with an alignment of 4 the remainder is 3, so the stride
  // is 15 + 4 - 3 = 16.
  const int64_t bytes = int64_t(width) * bytesPerPixel;
  if (alignment <= 1 || bytes % alignment == 0) return bytes;
  return bytes + alignment - bytes % alignment;
}

bool ValidDescriptor(const PixelBufferDescriptor& d) {
  return d.data && ImagePixelCount(d.width, d.height) > 0 && d.bytesPerPixel >= 1 && d.bytesPerPixel <= 4 &&
         d.rowAlignment >= 1 && d.rowAlignment <= kMaxRowAlignment && d.x1 >= 0 && d.y1 >= 0 && d.x2 <= d.width &&
         d.y2 <= d.height;
}

RegionCursor* InitImageRegion(RegionCursor* cursor, const PixelBufferDescriptor* descriptor, int x, int y, int width,
                              int height, bool useTiles) {
  if (!cursor) return nullptr;
  *cursor = RegionCursor{};
  if (!descriptor || !ValidDescriptor(*descriptor)) return nullptr;
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // The sum is formed in 64 bits so that a large x plus width cannot wrap before it is limited.
  // For x = -3 and width 10 in a picture 5 wide, left is 0, right is min(7, 5) = 5 and the region
  // is 5 wide.
  const int right = int(std::min<int64_t>(int64_t(x) + width, descriptor->width));
  const int bottom = int(std::min<int64_t>(int64_t(y) + height, descriptor->height));
  if (right <= left || bottom <= top) return nullptr;
  cursor->descriptor = descriptor;
  cursor->bytesPerPixel = descriptor->bytesPerPixel;
  cursor->rowAlignment = descriptor->rowAlignment;
  // The stride is that of the whole picture, not of the region: adding it to `first` leads to the
  // same column one row on.
  cursor->stride = PixelRowStride(descriptor->width, descriptor->bytesPerPixel, descriptor->rowAlignment);
  cursor->first = PixelAt(descriptor->data, left, top, cursor->stride, cursor->bytesPerPixel);
  cursor->x = left;
  cursor->y = top;
  cursor->width = right - left;
  cursor->height = bottom - top;
  cursor->fromTiles = useTiles;
  return cursor;
}

void GetImageRegionBox(const PixelBufferDescriptor* descriptor, int& x1, int& y1, int& x2, int& y2) {
  x1 = descriptor->x1;
  y1 = descriptor->y1;
  x2 = descriptor->x2;
  y2 = descriptor->y2;
}

void ReadPixelRun(const uint8_t* buffer, uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                  int alignment) {
  const int64_t stride = PixelRowStride(width, bytesPerPixel, alignment);
  // Only the n pixels are copied, never row padding. n becomes a size_t here, so it must not be
  // negative.
  std::memcpy(line, PixelAt(buffer, x, y, stride, bytesPerPixel), size_t(n) * size_t(bytesPerPixel));
}

void CopyPixelRun(uint8_t* buffer, const uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                  int alignment) {
  const int64_t stride = PixelRowStride(width, bytesPerPixel, alignment);
  std::memcpy(PixelAt(buffer, x, y, stride, bytesPerPixel), line, size_t(n) * size_t(bytesPerPixel));
}

void ReadPixelColumn(const uint8_t* buffer, uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                     int alignment) {
  const int64_t stride = PixelRowStride(width, bytesPerPixel, alignment);
  const uint8_t* from = PixelAt(buffer, x, y, stride, bytesPerPixel);
  // The buffer side steps by a whole row and the line side by one pixel, which leaves the column
  // packed in `line`.
  for (int i = 0; i < n; ++i, from += stride, line += bytesPerPixel) std::memcpy(line, from, size_t(bytesPerPixel));
}

void WritePixelColumn(uint8_t* buffer, const uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                      int alignment) {
  const int64_t stride = PixelRowStride(width, bytesPerPixel, alignment);
  uint8_t* to = PixelAt(buffer, x, y, stride, bytesPerPixel);
  for (int i = 0; i < n; ++i, to += stride, line += bytesPerPixel) std::memcpy(to, line, size_t(bytesPerPixel));
}

void GetRegionRow(const RegionCursor* cursor, uint8_t* line, int x, int y, int n) {
  const PixelBufferDescriptor& d = *cursor->descriptor;
  if (const ImageInBlocks* tiles = TilesOf(cursor)) {
    // Tiles count rows from the top.
    tiles->GetBits(line, d.data, int(cursor->stride), x, d.height - y - 1, n, 1, true, 1);
    return;
  }
  ReadPixelRun(d.data, line, x, y, n, d.width, d.bytesPerPixel, d.rowAlignment);
}

void GetRegionColumn(const RegionCursor* cursor, uint8_t* line, int x, int y, int n) {
  const PixelBufferDescriptor& d = *cursor->descriptor;
  // For height 10, y = 2 and n = 3 the tiles are read from row 10 - 2 - 3 = 5; tile rows 5, 6, 7
  // are buffer rows 4, 3, 2.
  if (const ImageInBlocks* tiles = TilesOf(cursor)) {
    // Read top-down from the tiles, which gives the buffer rows y + n - 1
    // down to y: turned round into buffer order.
    tiles->GetBits(line, d.data, int(cursor->stride), x, d.height - y - n, 1, n, true, 1);
    const size_t size = size_t(cursor->bytesPerPixel);
    // Whole pixels are exchanged, so the bytes inside each keep their order; with odd n the middle
    // pixel stays.
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap_ranges(line + size_t(i) * size, line + size_t(i + 1) * size, line + size_t(j) * size);
    return;
  }
  ReadPixelColumn(d.data, line, x, y, n, d.width, d.bytesPerPixel, d.rowAlignment);
}

void SetRegionRow(const RegionCursor* cursor, const uint8_t* line, int x, int y, int n) {
  const PixelBufferDescriptor& d = *cursor->descriptor;
  CopyPixelRun(d.data, line, x, y, n, d.width, d.bytesPerPixel, d.rowAlignment);
}

void SetRegionColumn(const RegionCursor* cursor, const uint8_t* line, int x, int y, int n) {
  const PixelBufferDescriptor& d = *cursor->descriptor;
  WritePixelColumn(d.data, line, x, y, n, d.width, d.bytesPerPixel, d.rowAlignment);
}

void MultiplyAlpha(uint8_t* pixels, int count, int bytesPerPixel) {
  // A single byte has no separate alpha. From 2 bytes up the last one counts as alpha, also in
  // 3-byte pixels.
  if (!pixels || bytesPerPixel < 2) return;
  const int colours = bytesPerPixel - 1;
  for (int i = 0; i < count; ++i, pixels += bytesPerPixel) {
    const int alpha = pixels[colours];
    // Colour 200 at alpha 128 becomes 25600 / 255 = 100; the alpha byte itself is not changed.
    for (int c = 0; c < colours; ++c) pixels[c] = uint8_t(pixels[c] * alpha / 255);
  }
}

void SeparateAlpha(uint8_t* pixels, int count, int bytesPerPixel) {
  if (!pixels || bytesPerPixel < 2) return;
  const int colours = bytesPerPixel - 1;
  for (int i = 0; i < count; ++i, pixels += bytesPerPixel) {
    const int alpha = pixels[colours];
    // Alpha 0 would divide by zero, and 255 would change nothing.
    if (alpha == 0 || alpha == 255) continue;
    // Truncation makes the round trip inexact: 100 at alpha 128 gives 25500 / 128 = 199, not 200.
    // The limit matters when a colour exceeds its alpha: 200 at alpha 100 would give 510.
    for (int c = 0; c < colours; ++c) pixels[c] = uint8_t(std::min(pixels[c] * 255 / alpha, 255));
  }
}
