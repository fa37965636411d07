#include "engine/pixels/image_resize.h"

#include <algorithm>
#include <cmath>

namespace {

// One destination pixel's share of the source along one axis: the source
// indices it covers and the weight of each.
struct Span1D {
  int first = 0;
  std::vector<double> weights;
};

// The coverage of [i × scale, (i + 1) × scale) over whole source pixels.
std::vector<Span1D> Coverage(int from, int to) {
  const double scale = double(from) / to;
  std::vector<Span1D> spans(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const double begin = i * scale;
    const double end = std::min(double(from), (i + 1) * scale);
    Span1D& span = spans[size_t(i)];
    span.first = std::min(from - 1, int(std::floor(begin)));
    for (int s = span.first; s < from && s < end; ++s) {
      const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
      span.weights.push_back(covered / (end - begin));
    }
    if (span.weights.empty()) span.weights.push_back(1.0);
  }
  return spans;
}

}  // namespace

std::vector<uint8_t> ImageResize32(std::span<const uint8_t> pixels, int width, int height, int newWidth,
                                   int newHeight) {
  if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0) return {};
  const size_t rowBytes = size_t(width) * 4;
  if (pixels.size() / rowBytes < size_t(height)) return {};

  const std::vector<Span1D> columns = Coverage(width, newWidth);
  const std::vector<Span1D> rows = Coverage(height, newHeight);
  std::vector<uint8_t> out(size_t(newWidth) * size_t(newHeight) * 4);
  uint8_t* target = out.data();
  for (const Span1D& row : rows) {
    for (const Span1D& column : columns) {
      double sum[4] = {};
      for (size_t r = 0; r < row.weights.size(); ++r) {
        const uint8_t* line = pixels.data() + (size_t(row.first) + r) * rowBytes;
        for (size_t c = 0; c < column.weights.size(); ++c) {
          const double weight = row.weights[r] * column.weights[c];
          const uint8_t* p = line + (size_t(column.first) + c) * 4;
          for (int k = 0; k < 4; ++k) sum[k] += weight * p[k];
        }
      }
      for (int k = 0; k < 4; ++k) *target++ = uint8_t(std::clamp(std::lround(sum[k]), 0L, 255L));
    }
  }
  return out;
}
