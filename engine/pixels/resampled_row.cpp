#include "engine/pixels/resampled_row.h"

#include <algorithm>
#include <cmath>
#include <utility>

void ExpandRowCubic(const double* padded, int from, double* out, int to, int step) {
  // p(j) is padded[(j + 2) x step], j from -2 to from + 1.
  const auto p = [&](int j) { return double(int(padded[size_t(j + 2) * size_t(step)])); };
  for (int i = 0; i < to; ++i) {
    const double s = double(i) * from / to - 0.5;
    const int k = int(s + 2) - 2;
    const double d = s - k;
    const double p0 = p(k - 1), p1 = p(k), p2 = p(k + 1), p3 = p(k + 2);
    out[size_t(i) * size_t(step)] =
        (d * (d * (d * (-p0 + 3 * p1 - 3 * p2 + p3) + (2 * p0 - 5 * p1 + 4 * p2 - p3)) + (p2 - p0)) + 2 * p1) / 2;
  }
}

void ShrinkRowBox(const double* padded, int from, double* out, int to, int step) {
  const double* p = padded + 2 * size_t(step);
  const double q = double(from) / to;
  for (int i = 0; i < to; ++i) {
    const double start = i * q;
    const double end = std::min((i + 1) * q, double(from));
    int j = int(start);
    double sum = 0;
    // The partly covered first pixel, the whole ones, the partly covered
    // last one.
    double position = start;
    while (position < end && j < from) {
      const double next = std::min(double(j + 1), end);
      sum += p[size_t(j) * size_t(step)] * (next - position);
      position = next;
      ++j;
    }
    out[size_t(i) * size_t(step)] = sum / q;
  }
}

void GetResampledRow(std::span<double> (&rows)[4], int sourceRow, int resultWidth, const RegionCursor& source,
                     std::vector<double>& rowScratch, std::vector<uint8_t>& byteScratch) {
  std::span<double> oldest = rows[0];
  rows[0] = rows[1];
  rows[1] = rows[2];
  rows[2] = rows[3];
  rows[3] = oldest;
  const int bytes = source.bytesPerPixel;
  const size_t values = size_t(resultWidth) * size_t(bytes);
  if (resultWidth <= 0 || !source.descriptor || rows[3].size() < values) return;
  if (sourceRow >= source.height) {
    std::copy_n(rows[2].begin(), values, rows[3].begin());
    return;
  }
  sourceRow = std::max(sourceRow, 0);
  const int m = source.width;
  byteScratch.resize(size_t(m) * size_t(bytes));
  GetRegionRow(&source, byteScratch.data(), source.x, source.y + sourceRow, m);
  rowScratch.resize(size_t(m + 4) * size_t(bytes));
  for (int i = -2; i < m + 2; ++i) {
    const int from = std::clamp(i, 0, m - 1);
    for (int c = 0; c < bytes; ++c)
      rowScratch[size_t(i + 2) * size_t(bytes) + size_t(c)] = byteScratch[size_t(from) * size_t(bytes) + size_t(c)];
  }
  double* out = rows[3].data();
  for (int c = 0; c < bytes; ++c) {
    if (resultWidth > m)
      ExpandRowCubic(rowScratch.data() + c, m, out + c, resultWidth, bytes);
    else if (resultWidth < m)
      ShrinkRowBox(rowScratch.data() + c, m, out + c, resultWidth, bytes);
    else
      for (int i = 0; i < m; ++i) out[size_t(i) * size_t(bytes) + size_t(c)] = rowScratch[size_t(i + 2) * size_t(bytes) + size_t(c)];
  }
}
