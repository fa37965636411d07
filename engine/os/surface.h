// A 32-bit top-down pixel buffer (B, G, R, x per pixel): a window's back
// buffer, an off-screen bitmap or the target of an OpenGL context.
#pragma once

#include <cstdint>
#include <memory>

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

 private:
  Surface(int width, int height, int stride, uint8_t* data)
      : width_(width), height_(height), stride_(stride), data_(data) {}
  int width_;
  int height_;
  int stride_;
  uint8_t* data_;
};

}  // namespace os
