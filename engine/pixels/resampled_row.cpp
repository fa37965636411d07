/*
 * Keeps a sliding window of four resampled rows: each call drops the oldest, moves the others up
 * and fills the last with one source row brought to the result width.
 */
#include "engine/pixels/resampled_row.h"

#include <algorithm>

#include "engine/pixels/image_resize.h"

void GetResampledRow(std::span<double> (&rows)[4], int sourceRow, int resultWidth, const RegionCursor& source,
                     std::vector<double>& rowScratch, std::vector<uint8_t>& byteScratch) {
  // Only the spans move; the oldest row's memory is reused for the new one.
  std::span<double> oldest = rows[0];
  rows[0] = rows[1];
  rows[1] = rows[2];
  rows[2] = rows[3];
  rows[3] = oldest;
  const int bytes = source.bytesPerPixel;
  const size_t values = size_t(resultWidth) * size_t(bytes);
  if (resultWidth <= 0 || !source.descriptor || source.width <= 0 || rows[3].size() < values) return;
  // Past the last row the previous call's row, now rows[2], is repeated, so calls must go through
  // the rows in order.
  if (sourceRow >= source.height) {
    std::copy_n(rows[2].begin(), values, rows[3].begin());
    return;
  }
  sourceRow = std::max(sourceRow, 0);
  const int m = source.width;
  byteScratch.resize(size_t(m) * size_t(bytes));
  GetRegionRow(&source, byteScratch.data(), source.x, source.y + sourceRow, m);
  rowScratch.assign(byteScratch.begin(), byteScratch.end());
  // The resizer's weights: cubic when widening, covered shares when
  // narrowing, a copy when the widths are equal.
  const AxisWeights axis = ResampleAxisWeights(m, resultWidth);
  double* out = rows[3].data();
  for (int i = 0; i < resultWidth; ++i) {
    const double* w = &axis.weights[size_t(i) * size_t(axis.stride)];
    // Points at the first source pixel that contributes to result pixel i.
    const double* p = &rowScratch[size_t(axis.first[size_t(i)]) * size_t(bytes)];
    for (int c = 0; c < bytes; ++c) {
      double sum = 0;
      for (int t = 0; t < axis.count[size_t(i)]; ++t) sum += w[t] * p[size_t(t) * size_t(bytes) + size_t(c)];
      // Stored without rounding or limiting to 0 to 255.
      out[size_t(i) * size_t(bytes) + size_t(c)] = sum;
    }
  }
}
