/*
 * Holds a zeroed block of 32-bit pixels, width * 4 bytes to a row, and converts it to and from
 * 24-bit DIB data and from 1-bit data. The 24-bit conversions work on a range of rows that
 * RowRange cuts to the surface; their DIB rows run from the bottom up, so both count back from the
 * end of the range.
 */
#include "engine/os/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/os/mask1.h"

namespace os {

std::unique_ptr<Surface> Surface::Create(int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  const int64_t stride = int64_t(width) * 4;
  const int64_t bytes = stride * height;
  if (stride > INT32_MAX || bytes > (int64_t(1) << 32)) return nullptr;
  // A surface of no pixels still gets 4 bytes, because calloc of zero may return null and would
  // look like a failure.
  auto* data = static_cast<uint8_t*>(std::calloc(size_t(bytes ? bytes : 4), 1));
  if (!data) return nullptr;
  return std::unique_ptr<Surface>(new Surface(width, height, int(stride), data));
}

Surface::~Surface() { std::free(data_); }

Color32 Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{0, 0, 0, 0};
  return Color32::FromPacked(Row(y)[x]);
}

void Surface::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = c.Packed();
}

// White and black, the usual fills, have four equal bytes: those rows are
// set byte by byte, which the C library does many pixels at a time.
void Surface::Fill(Color32 c) {
  const uint32_t v = c.Packed();
  const uint32_t byte = v & 0xFF;
  const bool sameBytes = byte * 0x01010101u == v;
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = Row(y);
    if (sameBytes)
      std::memset(row, int(byte), size_t(width_) * sizeof(uint32_t));
    else
      std::fill_n(row, width_, v);
  }
}

namespace {

// The clamped row range [top, end) of a surface of `height` rows.
void RowRange(int height, int top, int count, int& first, int& end) {
  // The count runs from the clamped top, and a negative one means down to the last row: for 10
  // rows, top 8 and count 5 give [8, 10).
  first = std::clamp(top, 0, height);
  end = count < 0 ? height : int(std::clamp<int64_t>(int64_t(first) + count, first, height));
}

}  // namespace

size_t Surface::Dib24RowBytes(int width) {
  if (width <= 0) return 0;
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15, rounded up to 16.
  return (size_t(width) * 3 + 3) / 4 * 4;
}

std::vector<uint8_t> Surface::ToDib24(int top, int count) const {
  int first, end;
  RowRange(height_, top, count, first, end);
  const size_t rowBytes = Dib24RowBytes(width_);
  std::vector<uint8_t> out(rowBytes * size_t(end - first), 0);
  for (int y = first; y < end; ++y) {
    // For rows 2 to 4, end is 5: row 4 lands at offset 0 and row 2 comes last.
    uint8_t* dst = out.data() + size_t(end - 1 - y) * rowBytes;
    const uint32_t* src = Row(y);
    for (int x = 0; x < width_; ++x) {
      dst[3 * size_t(x)] = uint8_t(src[x]);
      dst[3 * size_t(x) + 1] = uint8_t(src[x] >> 8);
      dst[3 * x + 2] = uint8_t(src[x] >> 16);
    }
  }
  return out;
}

bool Surface::FromDib24(const uint8_t* data, size_t size, int top, int count) {
  int first, end;
  RowRange(height_, top, count, first, end);
  const size_t rowBytes = Dib24RowBytes(width_);
  // Dividing the size avoids overflow in a product, and a zero-width surface skips the test since
  // there is nothing to read. No pixel is changed when the data is too short.
  if (rowBytes && (!data || size / rowBytes < size_t(end - first))) return false;
  for (int y = first; y < end; ++y) {
    const uint8_t* src = data + size_t(end - 1 - y) * rowBytes;
    uint32_t* dst = Row(y);
    for (int x = 0; x < width_; ++x) {
      const uint8_t* rgb = src + 3 * size_t(x);
      // The 24-bit data has no alpha, so pixels come out opaque.
      dst[x] = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16 | 0xFF000000u;
    }
  }
  return true;
}

bool Surface::FromDib1(const uint8_t* data, size_t size, Color32 zero, Color32 one) {
  const std::optional<Mask1> mask = Mask1::FromDib1(data, size, width_, height_);
  if (!mask) return false;
  const uint32_t colors[2] = {zero.Packed(), one.Packed()};
  for (int y = 0; y < height_; ++y) {
    uint32_t* dst = Row(y);
    for (int x = 0; x < width_; ++x) dst[x] = colors[mask->Get(x, y) ? 1 : 0];
  }
  return true;
}

}  // namespace os
