#include "engine/os/surface.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace os {

std::unique_ptr<Surface> Surface::Create(int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  const int64_t stride = int64_t(width) * 4;
  const int64_t bytes = stride * height;
  if (stride > INT32_MAX || bytes > (int64_t(1) << 32)) return nullptr;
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

void Surface::Fill(Color32 c) {
  const uint32_t v = c.Packed();
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = Row(y);
    for (int x = 0; x < width_; ++x) row[x] = v;
  }
}

}  // namespace os
