// A 32-bit top-down pixel buffer (B, G, R, x per pixel): a window's back
// buffer, an off-screen bitmap or the target of an OpenGL context.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/os/types.h"

namespace os {

class Surface {
 public:
  // Null when the size is negative or too large to allocate; 0 × 0 is allowed.
  static std::unique_ptr<Surface> Create(int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }  // bytes per row
  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(data_ + size_t(y) * stride_); }
  const uint32_t* Row(int y) const { return reinterpret_cast<const uint32_t*>(data_ + size_t(y) * stride_); }
  IRect Bounds() const { return IRect{0, 0, width_, height_}; }

  Color32 GetPixel(int x, int y) const;  // transparent black outside
  void SetPixel(int x, int y, Color32 c);  // nothing outside
  void Fill(Color32 c);

  // The device-independent 24-bit layout: rows of blue, green and red bytes,
  // each padded to a multiple of 4 bytes, the bottom row first. The row range
  // [top, top + count) is clamped to the surface; count < 0 means to the end.
  static size_t Dib24RowBytes(int width);
  std::vector<uint8_t> ToDib24(int top = 0, int count = -1) const;
  // Writes that range from such rows (fourth bytes become 255); false, with
  // nothing written, when the buffer is too small.
  bool FromDib24(const uint8_t* data, size_t size, int top = 0, int count = -1);
  // The 1-bit layout (rows padded to 4 bytes, bottom row first) over the
  // whole surface, 0 bits in `zero` and 1 bits in `one`.
  bool FromDib1(const uint8_t* data, size_t size, Color32 zero, Color32 one);

 private:
  Surface(int width, int height, int stride, uint8_t* data)
      : width_(width), height_(height), stride_(stride), data_(data) {}
  int width_;
  int height_;
  int stride_;
  uint8_t* data_;
};

}  // namespace os
