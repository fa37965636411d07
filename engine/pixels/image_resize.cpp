#include "engine/pixels/image_resize.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The taps the loops read: AxisWeights in floats, with every target
// reading `stride` taps when fixedCount is set.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;
  int stride = 0;
  bool fixedCount = false;
};

// The weights of source indices lo .. lo + w.size() - 1 for target i; the
// zero weights at both ends are dropped so the loops read no more than
// needed.
void StoreRun(AxisWeights& axis, int i, int lo, const std::vector<double>& w) {
  int first = 0, last = int(w.size()) - 1;
  while (first < last && std::abs(w[size_t(first)]) <= 1e-9) ++first;
  while (last > first && std::abs(w[size_t(last)]) <= 1e-9) --last;
  axis.first[size_t(i)] = lo + first;
  axis.count[size_t(i)] = last - first + 1;
  double* out = &axis.weights[size_t(i) * size_t(axis.stride)];
  for (int s = first; s <= last; ++s) out[s - first] = w[size_t(s)];
}

AxisWeights NewAxisWeights(int to, int stride) {
  AxisWeights axis;
  axis.stride = stride;
  axis.first.resize(size_t(to));
  axis.count.resize(size_t(to));
  axis.weights.assign(size_t(to) * size_t(stride), 0.0);
  return axis;
}

// Target pixel i covers [i × from / to, (i + 1) × from / to) of the source;
// each source pixel weighs its covered share. Used for both directions.
AxisWeights AreaWeights(int from, int to) {
  const double scale = double(from) / to;
  const int stride = int(std::ceil(scale)) + 2;
  AxisWeights axis = NewAxisWeights(to, stride);
  std::vector<double> w;
  for (int i = 0; i < to; ++i) {
    const double begin = i * scale;
    const double end = std::min(double(from), (i + 1) * scale);
    const int lo = std::min(from - 1, int(begin));
    w.clear();
    for (int s = lo; s < from && s < end && s - lo < stride; ++s) {
      w.push_back((std::min(end, s + 1.0) - std::max(begin, double(s))) / (end - begin));
    }
    if (w.empty()) w.push_back(1.0);
    StoreRun(axis, i, lo, w);
  }
  return axis;
}

// Lays every target's taps out in floats with the same count, the largest
// any target needs, shifting a window that would pass the last source index
// to the left (its extra weights are zeros), so that the loops over taps
// have a fixed length. Taps of a source narrower than that count keep their
// own counts.
Taps FixedCount(const AxisWeights& axis, int from) {
  const int count = *std::max_element(axis.count.begin(), axis.count.end());
  Taps taps;
  if (count > from) {
    taps.first = axis.first;
    taps.count = axis.count;
    taps.stride = axis.stride;
    taps.weights.assign(axis.weights.begin(), axis.weights.end());
    return taps;
  }
  const size_t targets = axis.first.size();
  taps.stride = count;
  taps.fixedCount = true;
  taps.first.resize(targets);
  taps.count.assign(targets, count);
  taps.weights.assign(targets * size_t(count), 0.0f);
  for (size_t i = 0; i < targets; ++i) {
    const int first = std::min(axis.first[i], from - count);
    const int shift = axis.first[i] - first;
    taps.first[i] = first;
    for (int t = 0; t < axis.count[i]; ++t) {
      taps.weights[i * size_t(count) + size_t(t + shift)] = float(axis.weights[i * size_t(axis.stride) + size_t(t)]);
    }
  }
  return taps;
}

// Catmull-Rom cubic weights at the fraction t between the second and
// third of four neighbours.
void CubicWeights(double t, double (&w)[4]) {
  w[0] = t * (t * (2 - t) - 1) / 2;
  w[1] = (t * t * (3 * t - 5) + 2) / 2;
  w[2] = t * (t * (4 - 3 * t) + 1) / 2;
  w[3] = t * t * (t - 1) / 2;
}

// Target pixel i samples the source at i × from / to − 0.5 with the four
// neighbours around it; indices beyond the edges repeat the edge pixels.
AxisWeights CubicAxisWeights(int from, int to) {
  AxisWeights axis = NewAxisWeights(to, 4);
  std::vector<double> w;
  for (int i = 0; i < to; ++i) {
    const double s = double(i) * from / to - 0.5;
    const int k = int(std::floor(s));
    double cubic[4];
    CubicWeights(s - k, cubic);
    const int lo = std::clamp(k - 1, 0, from - 1);
    w.assign(size_t(std::clamp(k + 2, 0, from - 1) - lo + 1), 0.0);
    for (int n = 0; n < 4; ++n) w[size_t(std::clamp(k - 1 + n, 0, from - 1) - lo)] += cubic[n];
    StoreRun(axis, i, lo, w);
  }
  return axis;
}

AxisWeights IdentityWeights(int n) {
  AxisWeights axis = NewAxisWeights(n, 1);
  for (int i = 0; i < n; ++i) {
    axis.first[size_t(i)] = i;
    axis.count[size_t(i)] = 1;
    axis.weights[size_t(i)] = 1.0;
  }
  return axis;
}

// Rounded and limited to a byte; written without branches so that the
// loops over rows vectorise.
uint8_t ToByte(float v) { return uint8_t(std::min(std::max(v + 0.5f, 0.0f), 255.0f)); }

// Every target pixel of a row from `K` source pixels (taps of a fixed
// count, see FixedCount), unrolled.
template <int N, int K>
void FixedHorizontalPass(const float* __restrict source, const Taps& taps, int width, float* __restrict out) {
  const int* first = taps.first.data();
  const float* w = taps.weights.data();
  for (int i = 0; i < width; ++i, out += N, w += taps.stride) {
    const float* p = source + size_t(first[i]) * N;
    float acc[N] = {};
    for (int t = 0; t < K; ++t) {
      for (int c = 0; c < N; ++c) acc[c] += w[t] * p[t * N + c];
    }
    for (int c = 0; c < N; ++c) out[c] = acc[c];
  }
}

template <int N>
void HorizontalPass(const float* __restrict source, const Taps& taps, int width, float* __restrict out) {
  switch (taps.fixedCount ? taps.stride : 0) {
    case 1: return FixedHorizontalPass<N, 1>(source, taps, width, out);
    case 2: return FixedHorizontalPass<N, 2>(source, taps, width, out);
    case 3: return FixedHorizontalPass<N, 3>(source, taps, width, out);
    case 4: return FixedHorizontalPass<N, 4>(source, taps, width, out);
    case 5: return FixedHorizontalPass<N, 5>(source, taps, width, out);
    default: break;
  }
  const int* first = taps.first.data();
  const int* count = taps.count.data();
  const float* weights = taps.weights.data();
  for (int i = 0; i < width; ++i, out += N) {
    const float* p = source + size_t(first[i]) * N;
    const float* w = weights + size_t(i) * size_t(taps.stride);
    float acc[N] = {};
    for (int t = 0; t < count[i]; ++t, p += N) {
      for (int c = 0; c < N; ++c) acc[c] += w[t] * p[c];
    }
    for (int c = 0; c < N; ++c) out[c] = acc[c];
  }
}

// acc = weight x row for the first row of a sum, acc += weight x row after.
template <typename In>
void AccumulateRow(const In* __restrict row, float weight, size_t n, float* __restrict acc, bool first) {
  if (first) {
    for (size_t k = 0; k < n; ++k) acc[k] = weight * float(row[k]);
  } else {
    for (size_t k = 0; k < n; ++k) acc[k] += weight * float(row[k]);
  }
}

void StoreRow(const float* __restrict values, size_t n, uint8_t* __restrict out) {
  for (size_t k = 0; k < n; ++k) out[k] = ToByte(values[k]);
}

// One target row of bytes from K rows of floats and their weights, in one
// pass.
template <int K>
void FixedCombineRows(const float* const* lines, const float* w, size_t n, uint8_t* __restrict out) {
  const float* __restrict r[K];
  for (int t = 0; t < K; ++t) r[t] = lines[t];
  for (size_t k = 0; k < n; ++k) {
    float v = 0;
    for (int t = 0; t < K; ++t) v += w[t] * r[t][k];
    out[k] = ToByte(v);
  }
}

void CombineRows(const float* const* lines, const float* w, int count, size_t n, std::vector<float>& summed,
                 uint8_t* out) {
  switch (count) {
    case 1: return FixedCombineRows<1>(lines, w, n, out);
    case 2: return FixedCombineRows<2>(lines, w, n, out);
    case 3: return FixedCombineRows<3>(lines, w, n, out);
    case 4: return FixedCombineRows<4>(lines, w, n, out);
    default: break;
  }
  for (int t = 0; t < count; ++t) AccumulateRow(lines[t], w[t], n, summed.data(), t == 0);
  StoreRow(summed.data(), n, out);
}

// Rows first, then across: for pictures that lose rows (each target row is
// summed from its source rows, then resampled across once).
template <int N>
void SeparableRowsFirst(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
                        int newHeight, const Taps& columns, const Taps& rows) {
  const size_t wide = size_t(from.width) * N;
  std::vector<float> summed(wide);
  std::vector<float> across(size_t(newWidth) * N);
  const int64_t stride = from.Stride();
  for (int j = 0; j < newHeight; ++j) {
    const float* w = &rows.weights[size_t(j) * size_t(rows.stride)];
    for (int t = 0; t < rows.count[size_t(j)]; ++t) {
      AccumulateRow(source + stride * (rows.first[size_t(j)] + t), w[t], wide, summed.data(), t == 0);
    }
    HorizontalPass<N>(summed.data(), columns, newWidth, across.data());
    StoreRow(across.data(), across.size(), out + outStride * j);
  }
}

// Across first, then rows: for pictures that gain rows (each source row is
// resampled across once and kept in a small ring while target rows use it).
template <int N>
void SeparableColumnsFirst(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride,
                           int newWidth, int newHeight, const Taps& columns, const Taps& rows) {
  const size_t wide = size_t(newWidth) * N;
  const size_t ring = size_t(rows.stride) + 1;
  std::vector<float> cache(ring * wide);
  std::vector<int> cachedRow(ring, -1);
  std::vector<float> summed(wide);
  std::vector<const float*> lines(size_t(rows.stride));
  // The source row in floats: converted in one vectorised pass rather than
  // tap by tap.
  std::vector<float> sourceRow(size_t(from.width) * N);
  const int64_t stride = from.Stride();
  for (int j = 0; j < newHeight; ++j) {
    const float* w = &rows.weights[size_t(j) * size_t(rows.stride)];
    for (int t = 0; t < rows.count[size_t(j)]; ++t) {
      const int r = rows.first[size_t(j)] + t;
      const size_t slot = size_t(r) % ring;
      float* line = &cache[slot * wide];
      if (cachedRow[slot] != r) {
        AccumulateRow(source + stride * r, 1.0f, sourceRow.size(), sourceRow.data(), true);
        HorizontalPass<N>(sourceRow.data(), columns, newWidth, line);
        cachedRow[slot] = r;
      }
      lines[size_t(t)] = line;
    }
    CombineRows(lines.data(), w, rows.count[size_t(j)], wide, summed, out + outStride * j);
  }
}

template <int N>
void Separable(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
               int newHeight, const Taps& columns, const Taps& rows) {
  if (from.height < newHeight) {
    SeparableColumnsFirst<N>(source, from, out, outStride, newWidth, newHeight, columns, rows);
  } else {
    SeparableRowsFirst<N>(source, from, out, outStride, newWidth, newHeight, columns, rows);
  }
}

void WeightedAnyWidth(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
                      int newHeight, const Taps& columns, const Taps& rows) {
  switch (from.bytesPerPixel) {
    case 1: return Separable<1>(source, from, out, outStride, newWidth, newHeight, columns, rows);
    case 3: return Separable<3>(source, from, out, outStride, newWidth, newHeight, columns, rows);
    default: return Separable<4>(source, from, out, outStride, newWidth, newHeight, columns, rows);
  }
}

__attribute__((flatten)) void WeightedPlain(const uint8_t* source, const PixelLayout& from, uint8_t* out,
                                            int64_t outStride, int newWidth, int newHeight, const Taps& columns,
                                            const Taps& rows) {
  WeightedAnyWidth(source, from, out, outStride, newWidth, newHeight, columns, rows);
}

// The row sums run eight floats a step.
__attribute__((flatten, target("avx2"))) void WeightedAvx2(const uint8_t* source, const PixelLayout& from,
                                                           uint8_t* out, int64_t outStride, int newWidth,
                                                           int newHeight, const Taps& columns, const Taps& rows) {
  WeightedAnyWidth(source, from, out, outStride, newWidth, newHeight, columns, rows);
}

// Compiled also for AVX2, taken where the processor has it. The choice is
// made at the first call rather than by the loader (an indirect function),
// whose resolver would run before the sanitizers' run-time is ready.
void Weighted(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
              int newHeight, const Taps& columns, const Taps& rows) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  (avx2 ? WeightedAvx2 : WeightedPlain)(source, from, out, outStride, newWidth, newHeight, columns, rows);
}

// Shrinking by whole factors on both axes (at least one above 1): every
// target pixel is the rounded average of a block of kx x ky source pixels,
// summed in integers. The block may hold at most kMaxBoxPixels pixels.
constexpr int kMaxBoxPixels = 1 << 16;

bool WholeFactorShrink(const PixelLayout& from, int newWidth, int newHeight) {
  if (from.width % newWidth != 0 || from.height % newHeight != 0) return false;
  const int64_t block = int64_t(from.width / newWidth) * (from.height / newHeight);
  return block > 1 && block <= kMaxBoxPixels;
}

// (x + d / 2) / d as a multiplication and a shift, exact for every sum x of
// d bytes (x <= 255 x d) with d up to kMaxBoxPixels.
class RoundingDivider {
 public:
  explicit RoundingDivider(uint32_t d) : half_(d / 2) {
    const int l = std::bit_width(d - 1);  // d <= 2^l
    shift_ = 2 * l + 8;                   // x + d / 2 < 2^(l + 8)
    multiplier_ = ((uint64_t(1) << shift_) + d - 1) / d;
  }
  uint32_t operator()(uint32_t x) const { return uint32_t((uint64_t(x + half_) * multiplier_) >> shift_); }

 private:
  uint32_t half_;
  int shift_;
  uint64_t multiplier_;
};

// ky source rows summed column by column into `sums` (Sum: 16 bits while
// ky x 255 fits).
template <typename Sum>
void SumRows(const uint8_t* __restrict row, int64_t stride, int ky, size_t wide, Sum* __restrict sums) {
  for (size_t k = 0; k < wide; ++k) sums[k] = row[k];
  for (int t = 1; t < ky; ++t) {
    row += stride;
    for (size_t k = 0; k < wide; ++k) sums[k] = Sum(sums[k] + row[k]);
  }
}

// A target row from the column sums: KX of them (kx when KX is 0) make a
// pixel. Blocks of a power-of-two size divide by a shift.
template <int N, int KX, bool PowerOfTwo, typename Sum>
void SumColumns(const Sum* __restrict sums, int kx, int newWidth, const RoundingDivider& divide, int shift,
                uint8_t* __restrict target) {
  const int blockWidth = KX ? KX : kx;
  const uint32_t half = PowerOfTwo ? (1u << shift) >> 1 : 0;
  for (int i = 0; i < newWidth; ++i, sums += size_t(blockWidth) * N, target += N) {
    uint32_t acc[N] = {};
    for (int t = 0; t < blockWidth; ++t) {
      for (int c = 0; c < N; ++c) acc[c] += sums[t * N + c];
    }
    for (int c = 0; c < N; ++c) target[c] = uint8_t(PowerOfTwo ? (acc[c] + half) >> shift : divide(acc[c]));
  }
}

template <int N, typename Sum>
void BoxShrink(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
               int newHeight) {
  const int kx = from.width / newWidth;
  const int ky = from.height / newHeight;
  const int64_t stride = from.Stride();
  const size_t wide = size_t(from.width) * N;
  std::vector<Sum> sums(wide);
  const uint32_t block = uint32_t(kx * ky);
  const RoundingDivider divide(block);
  const bool powerOfTwo = std::has_single_bit(block);
  const int shift = std::countr_zero(block);
  for (int j = 0; j < newHeight; ++j) {
    SumRows(source + stride * int64_t(j) * ky, stride, ky, wide, sums.data());
    uint8_t* target = out + outStride * j;
    if (kx == 2 && powerOfTwo) {
      SumColumns<N, 2, true>(sums.data(), kx, newWidth, divide, shift, target);
    } else if (kx == 4 && powerOfTwo) {
      SumColumns<N, 4, true>(sums.data(), kx, newWidth, divide, shift, target);
    } else {
      SumColumns<N, 0, false>(sums.data(), kx, newWidth, divide, shift, target);
    }
  }
}

template <int N>
void BoxShrinkAnySum(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
                     int newHeight) {
  if (from.height / newHeight <= 0xFFFF / 255) {
    BoxShrink<N, uint16_t>(source, from, out, outStride, newWidth, newHeight);
  } else {
    BoxShrink<N, uint32_t>(source, from, out, outStride, newWidth, newHeight);
  }
}

void BoxShrinkAnyWidth(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
                       int newHeight) {
  switch (from.bytesPerPixel) {
    case 1: return BoxShrinkAnySum<1>(source, from, out, outStride, newWidth, newHeight);
    case 3: return BoxShrinkAnySum<3>(source, from, out, outStride, newWidth, newHeight);
    default: return BoxShrinkAnySum<4>(source, from, out, outStride, newWidth, newHeight);
  }
}

__attribute__((flatten)) void BoxShrinkPlain(const uint8_t* source, const PixelLayout& from, uint8_t* out,
                                             int64_t outStride, int newWidth, int newHeight) {
  BoxShrinkAnyWidth(source, from, out, outStride, newWidth, newHeight);
}

__attribute__((flatten, target("avx2"))) void BoxShrinkAvx2(const uint8_t* source, const PixelLayout& from,
                                                            uint8_t* out, int64_t outStride, int newWidth,
                                                            int newHeight) {
  BoxShrinkAnyWidth(source, from, out, outStride, newWidth, newHeight);
}

// 32-bit pictures shrunk by 2 or 4 across in blocks of a power-of-two size,
// in one pass over the source rows: within each 16-byte lane the bytes are
// regrouped so that neighbouring pixels' bytes of one channel sit side by
// side, one multiply-add by ones sums them in pairs, and the pairs are
// summed down the block's rows in 16 bits (see Fits32BitBlocks). The
// general loops above sum every row into a buffer first and then across
// it pixel by pixel, which costs several times as much for four channels.
template <int KX>
__attribute__((target("avx2"))) void BoxShrink32Avx2(const uint8_t* source, int64_t stride, int ky, int newWidth,
                                                     int newHeight, uint8_t* out, int64_t outStride) {
  constexpr int kOutPixels = 8;  // written per step
  constexpr int kChunks = KX;    // 32-byte loads per source row and step
  const int shift = std::countr_zero(unsigned(KX * ky));
  const uint32_t half = (1u << shift) >> 1;
  // KX 4: channel c of pixels 0..3 of a lane to bytes 4c..4c + 3; KX 2:
  // channel c of pixels 0, 1 to bytes 2c, 2c + 1 and of pixels 2, 3 to
  // bytes 8 + 2c, 9 + 2c.
  const __m256i regroup =
      KX == 4 ? _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6,
                                 10, 14, 3, 7, 11, 15)
              : _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9,
                                 13, 10, 14, 11, 15);
  // Packing works within 16-byte lanes; this puts the pixels back in order.
  const __m256i order = KX == 4 ? _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7) : _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  const __m256i ones = _mm256_set1_epi8(1);
  const __m256i rounding = _mm256_set1_epi16(int16_t(half));
  const __m128i count = _mm_cvtsi32_si128(shift);
  const int vectorPixels = newWidth / kOutPixels * kOutPixels;
  for (int j = 0; j < newHeight; ++j) {
    const uint8_t* rows = source + stride * int64_t(j) * ky;
    uint8_t* target = out + outStride * j;
    for (int i = 0; i < vectorPixels; i += kOutPixels) {
      const uint8_t* at = rows + size_t(i) * KX * 4;
      __m256i sums[kChunks];
      for (int k = 0; k < kChunks; ++k) sums[k] = _mm256_setzero_si256();
      for (int t = 0; t < ky; ++t, at += stride) {
        for (int k = 0; k < kChunks; ++k) {
          const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * k));
          sums[k] = _mm256_add_epi16(sums[k], _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, regroup), ones));
        }
      }
      __m256i low, high;
      if constexpr (KX == 4) {
        low = _mm256_hadd_epi16(sums[0], sums[1]);
        high = _mm256_hadd_epi16(sums[2], sums[3]);
      } else {
        low = sums[0];
        high = sums[1];
      }
      low = _mm256_srl_epi16(_mm256_add_epi16(low, rounding), count);
      high = _mm256_srl_epi16(_mm256_add_epi16(high, rounding), count);
      const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + size_t(i) * 4), packed);
    }
    for (int i = vectorPixels; i < newWidth; ++i) {
      for (int c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (int t = 0; t < ky; ++t)
          for (int x = 0; x < KX; ++x) sum += rows[stride * t + (int64_t(i) * KX + x) * 4 + c];
        target[size_t(i) * 4 + size_t(c)] = uint8_t((sum + half) >> shift);
      }
    }
  }
}

// Whether BoxShrink32Avx2 takes a shrink: 32-bit pixels, 2 or 4 across, a
// block of a power-of-two size and every block's sum of two neighbours'
// channel within 16 bits.
bool Fits32BitBlocks(const PixelLayout& from, int newWidth, int newHeight) {
  const int kx = from.width / newWidth;
  const int ky = from.height / newHeight;
  return from.bytesPerPixel == 4 && (kx == 2 || kx == 4) && std::has_single_bit(unsigned(ky)) &&
         kx * ky * 255 <= 0xFFFF;
}

// Picked as Weighted picks its form.
void BoxShrinkPicked(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
                     int newHeight) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && Fits32BitBlocks(from, newWidth, newHeight)) {
    const int ky = from.height / newHeight;
    const auto shrink = from.width / newWidth == 4 ? BoxShrink32Avx2<4> : BoxShrink32Avx2<2>;
    shrink(source, from.Stride(), ky, newWidth, newHeight, out, outStride);
    return;
  }
  (avx2 ? BoxShrinkAvx2 : BoxShrinkPlain)(source, from, out, outStride, newWidth, newHeight);
}

// Source index of each target index for nearest sampling and span
// averaging: trunc(i / f) with the scale f = to / from held as a float.
std::vector<int> SpanStarts(int from, int to) {
  const float scale = float(to) / float(from);
  const float inverse = 1.0f / scale;
  std::vector<int> starts(size_t(to) + 1);
  for (int i = 0; i <= to; ++i) starts[size_t(i)] = std::min(int(float(i) * inverse), from - 1);
  return starts;
}

void Nearest(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
             int newHeight) {
  const std::vector<int> columns = SpanStarts(from.width, newWidth);
  const std::vector<int> rows = SpanStarts(from.height, newHeight);
  const int n = from.bytesPerPixel;
  for (int j = 0; j < newHeight; ++j) {
    const uint8_t* line = source + from.Stride() * rows[size_t(j)];
    uint8_t* target = out + outStride * j;
    for (int i = 0; i < newWidth; ++i, target += n) std::memcpy(target, line + size_t(columns[size_t(i)]) * size_t(n), size_t(n));
  }
}

template <int N>
void AverageRun(const uint8_t* first, int64_t step, int from, int to, uint8_t* out) {
  int sum[N] = {};
  const uint8_t* p = first + step * from;
  for (int k = from; k <= to; ++k, p += step) {
    for (int c = 0; c < N; ++c) sum[c] += p[c];
  }
  const int count = to - from + 1;
  for (int c = 0; c < N; ++c) out[c] = uint8_t(sum[c] / count);
}

// Target index i averages source indices a = start(i) .. b = start(i + 1),
// b = a for the last one; a lone index is copied.
template <int N>
void SpanLine(const uint8_t* line, int64_t step, const std::vector<int>& starts, int to, uint8_t* out,
              int64_t outStep) {
  for (int i = 0; i < to; ++i, out += outStep) {
    const int a = starts[size_t(i)];
    const int b = i + 1 < to ? starts[size_t(i) + 1] : a;
    if (a == b) {
      std::memcpy(out, line + step * a, N);
    } else {
      AverageRun<N>(line, step, a, b, out);
    }
  }
}

// Target row = the byte-wise integer average of rows a..b of `rows`.
void AverageRows(const uint8_t* rows, int64_t stride, int a, int b, size_t length, uint8_t* __restrict out,
                 std::vector<int>& sums) {
  const uint8_t* first = rows + stride * a;
  const uint8_t* second = rows + stride * (a + 1);
  if (b == a + 1) {
    for (size_t k = 0; k < length; ++k) out[k] = uint8_t((first[k] + second[k]) >> 1);
    return;
  }
  sums.assign(first, first + length);
  for (int r = a + 1; r <= b; ++r) {
    const uint8_t* row = rows + stride * r;
    for (size_t k = 0; k < length; ++k) sums[k] += row[k];
  }
  const int count = b - a + 1;
  for (size_t k = 0; k < length; ++k) out[k] = uint8_t(sums[k] / count);
}

template <int N>
bool SpanAverage(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
                 int newHeight) {
  const std::vector<int> columns = SpanStarts(from.width, newWidth);
  const std::vector<int> rows = SpanStarts(from.height, newHeight);
  PixelBlock across = NewPixelBlock(size_t(outStride) * size_t(from.height));
  if (!across) return false;
  for (int y = 0; y < from.height; ++y) {
    SpanLine<N>(source + from.Stride() * y, N, columns, newWidth, across.get() + outStride * y, N);
  }
  // Down whole rows at a time, which keeps the reads in order.
  const size_t length = size_t(newWidth) * N;
  std::vector<int> sums;
  for (int i = 0; i < newHeight; ++i) {
    const int a = rows[size_t(i)];
    const int b = i + 1 < newHeight ? rows[size_t(i) + 1] : a;
    uint8_t* target = out + outStride * i;
    if (a == b) {
      std::memcpy(target, across.get() + outStride * a, length);
    } else {
      AverageRows(across.get(), outStride, a, b, length, target, sums);
    }
  }
  return true;
}

bool Span(const uint8_t* source, const PixelLayout& from, uint8_t* out, int64_t outStride, int newWidth,
          int newHeight) {
  switch (from.bytesPerPixel) {
    case 1: return SpanAverage<1>(source, from, out, outStride, newWidth, newHeight);
    case 3: return SpanAverage<3>(source, from, out, outStride, newWidth, newHeight);
    default: return SpanAverage<4>(source, from, out, outStride, newWidth, newHeight);
  }
}

// The bytes a pixel of an image kind takes for resizing; 0 for kinds left
// alone.
int ResizeKindBytes(int kind) {
  switch (kind) {
    case 8: return 1;
    case 24:
    case 25: return 3;
    case 32:
    case 33:
    case 34: return 4;
    default: return 0;
  }
}

ResizeFilter FilterOfMode(int mode) {
  if (mode <= 0) return ResizeFilter::kNearest;
  if (mode == 1) return ResizeFilter::kSpan;
  if (mode == 2) return ResizeFilter::kResample;
  return ResizeFilter::kArea;
}

}  // namespace

AxisWeights ResampleAxisWeights(int from, int to) {
  if (from <= 0 || to <= 0) return {};
  if (to > from) return CubicAxisWeights(from, to);
  if (to < from) return AreaWeights(from, to);
  return IdentityWeights(to);
}

int64_t PixelLayout::Stride() const {
  const int64_t packed = int64_t(width) * bytesPerPixel;
  return aligned ? (packed + 3) / 4 * 4 : packed;
}

int64_t PixelLayout::Bytes() const {
  if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) return 0;
  if (ImagePixelCount(width, height) == 0) return 0;
  return Stride() * height;
}

bool ResizePixelsInto(std::span<const uint8_t> source, const PixelLayout& from, int newWidth, int newHeight,
                      ResizeFilter filter, std::span<uint8_t> out) {
  const PixelLayout to{newWidth, newHeight, from.bytesPerPixel, from.aligned};
  const int64_t inBytes = from.Bytes();
  const int64_t outBytes = to.Bytes();
  if (inBytes == 0 || outBytes == 0 || int64_t(source.size()) < inBytes || int64_t(out.size()) < outBytes) {
    return false;
  }
  // Padding bytes are written as zeros, never left undefined.
  if (to.Stride() != int64_t(newWidth) * to.bytesPerPixel) std::memset(out.data(), 0, size_t(outBytes));
  const int64_t outStride = to.Stride();
  switch (filter) {
    case ResizeFilter::kNearest:
      Nearest(source.data(), from, out.data(), outStride, newWidth, newHeight);
      return true;
    case ResizeFilter::kSpan:
      return Span(source.data(), from, out.data(), outStride, newWidth, newHeight);
    case ResizeFilter::kResample:
    case ResizeFilter::kArea:
      break;
  }
  // Both weighted filters shrink by area averaging; whole factors need no
  // weights.
  if (WholeFactorShrink(from, newWidth, newHeight)) {
    BoxShrinkPicked(source.data(), from, out.data(), outStride, newWidth, newHeight);
    return true;
  }
  const auto axis = filter == ResizeFilter::kResample ? ResampleAxisWeights : AreaWeights;
  Weighted(source.data(), from, out.data(), outStride, newWidth, newHeight,
           FixedCount(axis(from.width, newWidth), from.width), FixedCount(axis(from.height, newHeight), from.height));
  return true;
}

PixelBlock ResizePixels(std::span<const uint8_t> source, const PixelLayout& from, int newWidth, int newHeight,
                        ResizeFilter filter) {
  const int64_t outBytes = PixelLayout{newWidth, newHeight, from.bytesPerPixel, from.aligned}.Bytes();
  if (outBytes == 0) return nullptr;
  PixelBlock out = NewPixelBlock(size_t(outBytes));
  if (!out || !ResizePixelsInto(source, from, newWidth, newHeight, filter, {out.get(), size_t(outBytes)})) {
    return nullptr;
  }
  return out;
}

void TextureSides(int width, int height, int mode, int limit, int& newWidth, int& newHeight) {
  const int m = Max2ExponentVal(limit);
  auto side = [&](int v) {
    if (v < 2) return v;
    const int lower = Max2ExponentVal(v);
    if (lower == v && !(mode == 2 && v <= m / 2)) return std::min(v, m);
    const int64_t upper = lower == v ? v : int64_t(lower) * 2;
    int64_t chosen = mode == 2 && upper <= m / 2 ? upper : (2 * int64_t(v) >= 3 * int64_t(lower) ? upper : lower);
    return int(std::min<int64_t>(chosen, m));
  };
  if (width < 2 || height < 2) {
    newWidth = width;
    newHeight = height;
    return;
  }
  newWidth = side(width);
  newHeight = side(height);
}

PixelBlock ImageResize(int srcWidth, int srcHeight, int kind, std::span<const uint8_t> source, int& width,
                       int& height, bool& changed, int mode, bool aligned) {
  changed = false;
  if (source.empty() || width <= 0 || height <= 0) {
    width = height = 0;
    return nullptr;
  }
  const int bytes = ResizeKindBytes(kind);
  if (bytes == 0 || (width == srcWidth && height == srcHeight)) return nullptr;
  PixelBlock out =
      ResizePixels(source, {srcWidth, srcHeight, bytes, aligned}, width, height, FilterOfMode(mode));
  if (!out) {
    width = height = 0;
    return nullptr;
  }
  changed = true;
  return out;
}

PixelBlock ImageResize(int srcWidth, int srcHeight, std::span<const uint8_t> source, int& width, int& height,
                       bool& changed, int mode) {
  return ImageResize(srcWidth, srcHeight, 24, source, width, height, changed, mode == 0 || mode == 2 ? mode : 1,
                     true);
}

PixelBlock ResampleImage(int srcWidth, int srcHeight, std::span<const uint8_t> source, int& width, int& height,
                         bool& changed, int bytesPerPixel) {
  changed = false;
  PixelBlock out =
      ResizePixels(source, {srcWidth, srcHeight, bytesPerPixel, true}, width, height, ResizeFilter::kResample);
  if (!out) {
    width = height = 0;
    return nullptr;
  }
  changed = true;
  return out;
}

void AveragePixelRun(const uint8_t* first, int step, int from, int to, uint8_t* out) {
  if (to < from) return;
  AverageRun<3>(first, step, from, to, out);
}

int Max2ExponentVal(int n) {
  int p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

std::vector<uint8_t> ImageResize32(std::span<const uint8_t> pixels, int width, int height, int newWidth,
                                   int newHeight) {
  const PixelBlock out = ResizePixels(pixels, {width, height, 4, false}, newWidth, newHeight, ResizeFilter::kArea);
  if (!out) return {};
  return {out.get(), out.get() + size_t(newWidth) * size_t(newHeight) * 4};
}
