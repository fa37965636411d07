#include "engine/pixels/image_rotation.h"

#include <cmath>
#include <cstring>

namespace {

// The largest side a turned picture may take, as for every capture.
constexpr int kMaxRotatedSide = 8192;

}  // namespace

std::vector<uint8_t> RotateImage(double angle, int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH) {
  newW = newH = 0;
  if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) * 4) return {};
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double outW = std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6);
  const double outH = std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6);
  if (outW < 1 || outH < 1 || outW > kMaxRotatedSide || outH > kMaxRotatedSide) return {};
  newW = int(outW);
  newH = int(outH);
  std::vector<uint8_t> out(size_t(newW) * size_t(newH) * 4);
  // Screen coordinates (y down) of pixel centres about the centres of both
  // pictures; each target pixel takes the source pixel it came from. Rows
  // are stored bottom first.
  const double cx = w * 0.5, cy = h * 0.5, ncx = newW * 0.5, ncy = newH * 0.5;
  for (int ty = 0; ty < newH; ++ty) {
    const double dy = ty + 0.5 - ncy;
    uint8_t* target = out.data() + size_t(newH - 1 - ty) * size_t(newW) * 4;
    for (int tx = 0; tx < newW; ++tx, target += 4) {
      const double dx = tx + 0.5 - ncx;
      const double sx = std::floor(c * dx + s * dy + cx);
      const double sy = std::floor(-s * dx + c * dy + cy);
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      const size_t from = (size_t(h - 1 - int(sy)) * size_t(w) + size_t(sx)) * 4;
      std::memcpy(target, pixels.data() + from, 4);
    }
  }
  return out;
}
