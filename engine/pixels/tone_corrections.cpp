/*
 * Corrects tones in two passes over one area: the first gathers statistics, the second rewrites
 * the pixels in place, so the counting has to be complete before the first byte changes. Levels
 * and equalisation count into an ImageHistogram, turn it into the byte tables of a ChannelLUT and
 * map the area onto itself. The contrast stretch and the two colour corrections keep level counts
 * of their own and compute the new bytes in a callback of RewriteArea.
 */
#include "engine/pixels/tone_corrections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/pixels/color_hls.h"

namespace tone_detail {

using Counts = std::array<int64_t, 256>;

bool Stopped(const unsigned long* stop) { return stop && (*stop & kToneStopBit); }

// A cursor over the descriptor's area, read from the buffer; false when the
// area is empty or the descriptor unusable.
bool AreaCursor(const PixelBufferDescriptor* d, RegionCursor& cursor) {
  if (!d || d->x2 <= d->x1 || d->y2 <= d->y1) return false;
  // x2 and y2 lie just outside the area: x1 = 2 and x2 = 5 give 3 columns.
  return InitImageRegion(&cursor, d, d->x1, d->y1, d->x2 - d->x1, d->y2 - d->y1, false) != nullptr;
}

uint8_t* RowOf(const RegionCursor& cursor, int y) { return cursor.first + y * cursor.stride; }

bool ColourPixels(const RegionCursor& cursor) { return cursor.bytesPerPixel == 3 || cursor.bytesPerPixel == 4; }

// Pixels with alpha 0 count in no statistics.
bool Counted(const uint8_t* pixel, int bytesPerPixel) { return bytesPerPixel != 4 || pixel[3] != 0; }

// The first level from 0 upwards at which the running count reaches `cut`,
// and the first from 255 downwards; `fallback` where none does.
int LowCut(const Counts& counts, int64_t cut, int fallback) {
  int64_t sum = 0;
  for (int level = 0; level < 256; ++level) {
    sum += counts[size_t(level)];
    if (sum >= cut) return level;
  }
  return fallback;
}
int HighCut(const Counts& counts, int64_t cut, int fallback) {
  int64_t sum = 0;
  for (int level = 255; level >= 0; --level) {
    sum += counts[size_t(level)];
    if (sum >= cut) return level;
  }
  return fallback;
}

// The level whose count makes the running sum exceed `half`; -1 when none.
int MiddleLevel(const Counts& counts, int64_t half) {
  int64_t sum = 0;
  for (int level = 0; level < 256; ++level) {
    sum += counts[size_t(level)];
    // Half itself is not enough: with counts 2, 1, 1 and half = 2, level 0 is passed and level 1
    // is the answer.
    if (sum > half) return level;
  }
  return -1;
}

int64_t AreaPixels(const RegionCursor& cursor) { return int64_t(cursor.width) * cursor.height; }

uint8_t TruncatedByte(double v) { return uint8_t(std::clamp(int(v), 0, 255)); }

// Applies `rewrite` to every pixel of the area, testing the stop word
// before each row.
template <class Rewrite>
void RewriteArea(const RegionCursor& cursor, const unsigned long* stop, Rewrite rewrite) {
  for (int y = 0; y < cursor.height; ++y) {
    if (Stopped(stop)) return;
    uint8_t* pixel = RowOf(cursor, y);
    for (int x = 0; x < cursor.width; ++x, pixel += cursor.bytesPerPixel) rewrite(pixel);
  }
}

// Needs bytesPerPixel + 1 rows, as SetHistogramRows makes them. A four-byte pixel counts its alpha
// in row 4 and falls through to the colour rows. Pixels with alpha 0 count here too, unlike in the
// passes that ask Counted.
void AccumulateHistogram(ImageHistogram& histogram, const uint8_t* pixel, int bytesPerPixel) {
  auto& rows = histogram.rows;
  switch (bytesPerPixel) {
    case 1:
      rows[0][pixel[0]] += 1;
      break;
    case 2:
      rows[0][pixel[0]] += 1;
      rows[1][pixel[1]] += 1;
      break;
    case 4:
      rows[4][pixel[3]] += 1;
      [[fallthrough]];
    case 3:
      rows[0][std::max({pixel[0], pixel[1], pixel[2]})] += 1;
      rows[1][pixel[0]] += 1;
      rows[2][pixel[1]] += 1;
      rows[3][pixel[2]] += 1;
      break;
    default:
      break;
  }
}

// Lightness counts of the contrast stretch; false when a stop ended them.
bool CountLightness(const RegionCursor& cursor, const unsigned long* stop, Counts& counts) {
  // AutoContrastImage passes an array it has not initialised.
  counts.fill(0);
  for (int y = 0; y < cursor.height; ++y) {
    if (Stopped(stop)) return false;
    const uint8_t* pixel = RowOf(cursor, y);
    for (int x = 0; x < cursor.width; ++x, pixel += cursor.bytesPerPixel) {
      if (Counted(pixel, cursor.bytesPerPixel)) ++counts[size_t(PixelLightness(pixel))];
    }
  }
  return true;
}

// The darkest and brightest colours of the automatic colour correction:
// each pixel counts at the mean lightness of its 3 x 3 neighbourhood in the
// area, and the first pixel counted at a level gives that level its colour
// (the neighbourhood's mean).
struct LevelColours {
  Counts counts{};
  std::array<std::array<int, 3>, 256> colour{};
  std::array<bool, 256> recorded{};
};

// The window is cut at the edges of the area, so in a 3 x 3 area a corner averages 4 pixels and
// the centre 9; hence the counted n. The level is the mean of the lightnesses, not the lightness
// of the mean colour. Transparent neighbours enter the means, as the caller tests the centre pixel
// alone.
void CountNeighbourhood(const RegionCursor& cursor, int x, int y, LevelColours& levels) {
  int n = 0, lightness = 0, sums[3] = {0, 0, 0};
  for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, cursor.height - 1); ++yy) {
    for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, cursor.width - 1); ++xx) {
      const uint8_t* p = RowOf(cursor, yy) + xx * cursor.bytesPerPixel;
      ++n;
      lightness += PixelLightness(p);
      for (int k = 0; k < 3; ++k) sums[k] += p[k];
    }
  }
  const size_t level = size_t(lightness / n);
  ++levels.counts[level];
  // Later pixels of a level raise its count but not its colour, so the colour depends on the scan
  // order.
  if (levels.recorded[level]) return;
  levels.recorded[level] = true;
  for (int k = 0; k < 3; ++k) levels.colour[level][size_t(k)] = sums[k] / n;
}

bool CountLevelColours(const RegionCursor& cursor, const unsigned long* stop, LevelColours& levels) {
  for (int y = 0; y < cursor.height; ++y) {
    if (Stopped(stop)) return false;
    const uint8_t* pixel = RowOf(cursor, y);
    for (int x = 0; x < cursor.width; ++x, pixel += cursor.bytesPerPixel) {
      if (Counted(pixel, cursor.bytesPerPixel)) CountNeighbourhood(cursor, x, y, levels);
    }
  }
  return true;
}

// One colour byte c between the dark value c1 and the bright value c2,
// spread over dmin ... dmax. Where the dark and the bright value are the
// same (an area of one colour) the byte keeps its value within dmin ...
// dmax.
uint8_t AutoColourByte(int c, int c1, int c2, int dmin, int dmax) {
  // AutoColorImage passes dmin <= c1 and dmax >= c2, so the bounds are in order here. The case
  // must come first: c2 - c1 would be 0 below.
  if (c1 == c2 && c == c1) return uint8_t(std::clamp(c, dmin, dmax));
  // Three straight pieces: with c1 = 50, c2 = 200, dmin = 40 and dmax = 220, byte 25 gives 20, 125
  // gives 130 and 225 gives 235. No divisor is 0: the first piece has c1 < c2, the second c2 < c
  // <= 255, and the last is reached only with c1 above 0, even where c1 exceeds c2.
  double v;
  if (c1 <= c && c <= c2)
    v = double(c - c1) / (c2 - c1) * (dmax - dmin) + dmin;
  else if (c > c2 && c > c1)
    v = 255 - double(255 - c) / (255 - c2) * (255 - dmax);
  else
    v = double(c) / c1 * dmin;
  return TruncatedByte(v);
}

struct ByteSpread {
  int low = 0;
  int mid = 0;
  int high = 255;
};

uint8_t SpreadByte(int c, const ByteSpread& s) {
  if (c < s.low) return 0;
  if (c > s.high) return 255;
  // Here mid < c <= high, so the divisor is at least 1. With low 20, mid 100 and high 200, byte
  // 150 gives 191, and 60, by the last line, 64.
  if (c > s.mid) return TruncatedByte(double(c - s.mid) / (s.high - s.mid) * 127 + 128);
  // With mid == low only c == low arrives here, and the division below would be 0 / 0.
  if (s.mid == s.low) return 0;
  return TruncatedByte(double(c - s.low) / (s.mid - s.low) * 128);
}

}  // namespace tone_detail

int PixelLightness(const uint8_t* pixel) {
  return (std::max({pixel[0], pixel[1], pixel[2]}) + std::min({pixel[0], pixel[1], pixel[2]})) / 2;
}

int FillChannelLUT(ChannelLUT& lut, ChannelFunction function, const void* context, int count) {
  count = std::clamp(count, 0, 4);
  lut.tables.assign(size_t(count), {});
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < 256; ++j) {
      const double y = function(context, count, i, float(j) / 255.0f) * 255 + 0.5;
      // The limits are tested before the cast, since converting a double beyond the byte's range
      // is undefined.
      lut.tables[size_t(i)][size_t(j)] = y < 0 ? 0 : y >= 255 ? 255 : uint8_t(y);
    }
  }
  return count;
}

void FillChannelLUTFromPartitions(ChannelLUT& lut, const std::vector<std::array<int, 257>>& partitions) {
  lut.tables.assign(partitions.size(), {});
  for (size_t i = 0; i < partitions.size(); ++i) {
    const std::array<int, 257>& part = partitions[i];
    // m carries over from one v to the next, which needs boundaries that never fall. Equal
    // boundaries skip a level: with part[1] = part[2] = 10 and part[3] = 40, value 10 goes
    // straight to 2. The first and last elements of a partition are not read.
    int m = 1;
    for (int v = 0; v < 256; ++v) {
      if (v < part[1]) {
        lut.tables[i][size_t(v)] = 0;
        continue;
      }
      while (m < 255 && v >= part[size_t(m) + 1]) ++m;
      lut.tables[i][size_t(v)] = uint8_t(m);
    }
  }
}

bool ApplyChannelLUT(const RegionCursor& source, const RegionCursor& destination, const ChannelLUT& lut,
                     const unsigned long* stop) {
  const int count = lut.Count();
  // A pixel size that does not fit the tables also answers true, with nothing written; false is
  // kept for a stop.
  if (count < 1 || count > 4 || source.bytesPerPixel != count || destination.bytesPerPixel != count) return true;
  const int width = std::min(source.width, destination.width);
  const int height = std::min(source.height, destination.height);
  const auto mapRun = [&](const uint8_t* from, uint8_t* to, int64_t pixels) {
    for (int64_t i = 0; i < pixels; ++i, from += count, to += count) {
      // Each byte is read before its own place is written and needs no neighbour, so
      // AutoLevelImage can pass one cursor as both regions.
      for (int k = 0; k < count; ++k) to[k] = lut.tables[size_t(k)][from[k]];
    }
  };
  const int64_t rowBytes = int64_t(width) * count;
  // Strides equal to the packed row leave no gaps between rows. The single run tests the stop word
  // once, not per row.
  const bool oneRun = width == source.descriptor->width && width == destination.descriptor->width &&
                      source.stride == rowBytes && destination.stride == rowBytes;
  if (oneRun) {
    if (tone_detail::Stopped(stop)) return false;
    mapRun(source.first, destination.first, int64_t(width) * height);
    return true;
  }
  for (int y = 0; y < height; ++y) {
    if (tone_detail::Stopped(stop)) return false;
    mapRun(tone_detail::RowOf(source, y), tone_detail::RowOf(destination, y), width);
  }
  return true;
}

void SetHistogramRows(int bytesPerPixel, ImageHistogram& histogram) {
  const size_t rows = size_t(std::clamp(bytesPerPixel, 0, 4) + 1);
  if (histogram.rows.size() != rows) histogram.rows.assign(rows, {});
}

void CountRegionHistogram(ImageHistogram& histogram, const RegionCursor& region) {
  SetHistogramRows(region.bytesPerPixel, histogram);
  for (auto& row : histogram.rows) row.fill(0);
  for (int y = 0; y < region.height; ++y) {
    const uint8_t* pixel = tone_detail::RowOf(region, y);
    for (int x = 0; x < region.width; ++x, pixel += region.bytesPerPixel)
      tone_detail::AccumulateHistogram(histogram, pixel, region.bytesPerPixel);
  }
}

bool ComputeAreaHistogram(ImageHistogram& histogram, const PixelBufferDescriptor& descriptor) {
  RegionCursor cursor;
  if (!tone_detail::AreaCursor(&descriptor, cursor)) return false;
  CountRegionHistogram(histogram, cursor);
  return true;
}

double GetHistogramValue(const ImageHistogram& histogram, int row, int level) {
  if (row < 0 || size_t(row) >= histogram.rows.size() || level < 0 || level > 255) return 0;
  return histogram.rows[size_t(row)][size_t(level)];
}

double GetChannelHistogramValue(const ImageHistogram& histogram, int channel, int level) {
  return GetHistogramValue(histogram, histogram.rows.size() > 3 ? channel + 1 : channel, level);
}

double SumHistogramRange(const ImageHistogram& histogram, int first, int last) {
  double sum = 0;
  for (int level = first; level <= last; ++level) sum += GetHistogramValue(histogram, 0, level);
  return sum;
}

double LevelsFunction(const void* context, int count, int table, float x) {
  const auto& rows = *static_cast<const LevelRows*>(context);
  // The rows to apply, in order, -1 for none. A lone table uses row 0; otherwise a colour byte
  // takes its own row and then row 0: table 1 of 3 uses row 2, then 0.
  int applied[2] = {0, -1};
  if (count != 1) {
    applied[0] = table + 1;
    // The alpha byte of two- and four-byte pixels takes its own row alone.
    const bool alpha = table == count - 1 && (count == 2 || count == 4);
    applied[1] = alpha ? -1 : 0;
  }
  double value = x;
  for (int r : applied) {
    if (r < 0) continue;
    double d = value * 255 - rows.lowIn[r];
    // With equal input ends d stays a distance in levels, which makes a hard step: at 100 and 100,
    // with the other values at their defaults, level 100 gives 0 and 101 gives 255.
    if (rows.lowIn[r] != rows.highIn[r]) d /= rows.highIn[r] - rows.lowIn[r];
    // A negative base with a fractional exponent would give NaN, so the sign is set aside. Gamma 2
    // turns 0.25 into 0.5; gamma 0 skips the curve.
    if (rows.gamma[r] != 0) d = d >= 0 ? std::pow(d, 1 / rows.gamma[r]) : -std::pow(-d, 1 / rows.gamma[r]);
    // The value may leave 0 ... 1 and enters the next row that way; FillChannelLUT limits only the
    // final result.
    value = (rows.lowOut[r] + d * (rows.highOut[r] - rows.lowOut[r])) / 255;
  }
  return value;
}

void FillLevelsLUT(ChannelLUT& lut, const LevelRows& rows, int count) {
  FillChannelLUT(lut, LevelsFunction, &rows, count);
}

bool InitLevelsState(LevelsState& state, const PixelBufferDescriptor& descriptor) {
  state.rows = LevelRows{};
  // Only the address is kept, so the descriptor has to outlive any use of state.descriptor.
  state.descriptor = &descriptor;
  return ComputeAreaHistogram(state.histogram, descriptor);
}

void AutoLevelsChannel(LevelsState& state, const ImageHistogram& histogram, int row) {
  if (row < 0 || row > 4) return;
  LevelRows& rows = state.rows;
  rows.gamma[row] = 1.0;
  rows.lowOut[row] = 0;
  rows.highOut[row] = 255;
  const double total = SumHistogramRange(histogram, 0, 255);
  if (total == 0) {
    rows.lowIn[row] = rows.highIn[row] = 0;
    return;
  }
  constexpr double kShare = 0.006;
  // The search starts at the ends themselves (no pixels below level 0 or
  // above 255), so that a byte whose own end level holds more than the
  // share keeps that end instead of taking the next level in use.
  double below = 0;
  // Stops at the first level that would move the share further from 0.6 %. With 1000 pixels and
  // counts 2, 3, 10 at levels 0, 1, 2 the aim is 6: sums 2 and 5 come nearer, 15 does not, so
  // lowIn is 2. The strict comparison passes over levels without pixels.
  for (int i = 0; i < 256; ++i) {
    if (i > 0) below += GetHistogramValue(histogram, row, i - 1);
    const double h = GetHistogramValue(histogram, row, i);
    if (std::abs((below + h) / total - kShare) > std::abs(below / total - kShare)) {
      rows.lowIn[row] = i;
      break;
    }
  }
  double above = 0;
  for (int n = 255; n >= 0; --n) {
    if (n < 255) above += GetHistogramValue(histogram, row, n + 1);
    const double h = GetHistogramValue(histogram, row, n);
    if (std::abs((above + h) / total - kShare) > std::abs(above / total - kShare)) {
      rows.highIn[row] = n;
      break;
    }
  }
}

void FillEqualizeLUT(ChannelLUT& lut, const ImageHistogram& histogram, int count) {
  const double perLevel = SumHistogramRange(histogram, 0, 255) / 256;
  std::vector<std::array<int, 257>> partitions(size_t(std::clamp(count, 0, 4)));
  for (size_t i = 0; i < partitions.size(); ++i) {
    const auto h = [&](int level) { return GetChannelHistogramValue(histogram, int(i), level); };
    std::array<int, 257>& part = partitions[i];
    part[0] = 0;
    part[256] = 256;
    // sum covers levels 0 ... j + 1. The step to j = 255 asks for level 256, which
    // GetHistogramValue answers with 0.
    double sum = h(0) + h(1);
    int j = 0;
    // The targets rise, so j never goes back, and for one j the choice of j + 1 holds once made.
    // The boundaries therefore never fall, as FillChannelLUTFromPartitions needs.
    for (int t = 1; t < 256; ++t) {
      const double target = t * perLevel;
      // The sum reaches the whole count by level 255, which lies above
      // every target.
      while (sum <= target && j < 255) {
        ++j;
        sum += h(j + 1);
      }
      part[size_t(t)] = (sum - h(j)) / 2 >= sum - target ? j + 1 : j;
    }
  }
  FillChannelLUTFromPartitions(lut, partitions);
}

void AutoLevelImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop) {
  RegionCursor cursor;
  if (!tone_detail::AreaCursor(descriptor, cursor)) return;
  LevelsState state;
  if (!InitLevelsState(state, *descriptor)) return;
  // Rows 0 and 4 keep the identity from InitLevelsState, so the alpha of four-byte pixels passes
  // through unchanged.
  for (int row = 1; row <= 3; ++row) AutoLevelsChannel(state, state.histogram, row);
  FillLevelsLUT(state.tables, state.rows, cursor.bytesPerPixel);
  ApplyChannelLUT(cursor, cursor, state.tables, stop);
}

void EqualizeImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop) {
  RegionCursor cursor;
  if (!tone_detail::AreaCursor(descriptor, cursor)) return;
  ImageHistogram histogram;
  CountRegionHistogram(histogram, cursor);
  ChannelLUT lut;
  // Each byte of the pixel gets its own table, alpha included.
  FillEqualizeLUT(lut, histogram, cursor.bytesPerPixel);
  ApplyChannelLUT(cursor, cursor, lut, stop);
}

void AutoContrastImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop) {
  RegionCursor cursor;
  if (!tone_detail::AreaCursor(descriptor, cursor) || !tone_detail::ColourPixels(cursor)) return;
  tone_detail::Counts counts;
  if (!tone_detail::CountLightness(cursor, stop, counts)) return;
  // Below 1000 pixels the cut is 0, so low is 0 and high 255; the stretch is then the identity and
  // the area stays as it is.
  const int64_t cut = int64_t(0.001 * double(tone_detail::AreaPixels(cursor)));
  const int low = tone_detail::LowCut(counts, cut, 0);
  const int high = tone_detail::HighCut(counts, cut, 255);
  tone_detail::RewriteArea(cursor, stop, [&](uint8_t* pixel) {
    int h = pixel[0], l = pixel[1], s = pixel[2];
    ConvertRGBToHLS(h, l, s);
    // With low 20 and high 220, lightness 120 becomes 100 * 255 / 200 = 127. The test for low ==
    // high prevents a division by 0. Should low exceed high, every lightness is caught by one of
    // the first two tests.
    const int stretched = l < low ? 0 : l > high ? 255 : low == high ? 0 : (l - low) * 255 / (high - low);
    // A pixel whose lightness stays keeps its colour: the way through hue
    // and saturation and back could move it by a unit.
    if (stretched == l) return;
    l = stretched;
    ConvertHLSToRGB(h, l, s);
    pixel[0] = tone_detail::TruncatedByte(h);
    pixel[1] = tone_detail::TruncatedByte(l);
    pixel[2] = tone_detail::TruncatedByte(s);
  });
}

void AutoColorImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop) {
  RegionCursor cursor;
  if (!tone_detail::AreaCursor(descriptor, cursor) || !tone_detail::ColourPixels(cursor)) return;
  tone_detail::LevelColours levels;
  if (!tone_detail::CountLevelColours(cursor, stop, levels)) return;
  // The levels are those at which at least one pixel was counted, so that
  // each has its colour also where the cut is 0 or more than the pixels
  // counted.
  const int64_t cut = std::max<int64_t>(int64_t(0.005 * double(tone_detail::AreaPixels(cursor))), 1);
  int darkLevel = tone_detail::LowCut(levels.counts, cut, -1);
  // When fewer pixels were counted than the cut asks for, the outermost level in use is taken
  // instead.
  if (darkLevel < 0) darkLevel = tone_detail::LowCut(levels.counts, 1, -1);
  int brightLevel = tone_detail::HighCut(levels.counts, cut, -1);
  if (brightLevel < 0) brightLevel = tone_detail::HighCut(levels.counts, 1, -1);
  // Still -1 means that every pixel has alpha 0.
  if (darkLevel < 0 || brightLevel < 0) return;
  const std::array<int, 3> dark = levels.colour[size_t(darkLevel)];
  const std::array<int, 3> bright = levels.colour[size_t(brightLevel)];
  // All three bytes share one output range, while each has its own input ends. Dark 10, 20, 30 and
  // bright 200, 210, 190 give 10 ... 210, so the dark colour becomes an even 10 and the bright one
  // an even 210.
  const int dmin = std::min({dark[0], dark[1], dark[2]});
  const int dmax = std::max({bright[0], bright[1], bright[2]});
  tone_detail::RewriteArea(cursor, stop, [&](uint8_t* pixel) {
    for (size_t k = 0; k < 3; ++k) pixel[k] = tone_detail::AutoColourByte(pixel[k], dark[k], bright[k], dmin, dmax);
  });
}

void AutoColor2Image(const PixelBufferDescriptor* descriptor, const unsigned long* stop) {
  RegionCursor cursor;
  if (!tone_detail::AreaCursor(descriptor, cursor) || !tone_detail::ColourPixels(cursor)) return;
  std::array<tone_detail::Counts, 3> counts{};
  int64_t counted = 0;
  for (int y = 0; y < cursor.height; ++y) {
    if (tone_detail::Stopped(stop)) return;
    const uint8_t* pixel = tone_detail::RowOf(cursor, y);
    for (int x = 0; x < cursor.width; ++x, pixel += cursor.bytesPerPixel) {
      if (!tone_detail::Counted(pixel, cursor.bytesPerPixel)) continue;
      ++counted;
      for (size_t k = 0; k < 3; ++k) ++counts[k][pixel[k]];
    }
  }
  if (counted == 0) return;
  const int64_t area = tone_detail::AreaPixels(cursor);
  const int64_t cut = int64_t(0.005 * double(area));
  std::array<tone_detail::ByteSpread, 3> spread;
  for (size_t k = 0; k < 3; ++k) {
    spread[k].low = tone_detail::LowCut(counts[k], cut, 0);
    spread[k].high = tone_detail::HighCut(counts[k], cut, 255);
    // With more than half the area transparent the middle is that of the
    // pixels counted.
    const int mid = tone_detail::MiddleLevel(counts[k], area / 2);
    // With an area of 1000 and 300 pixels counted, no sum exceeds 500, so the search is repeated
    // with 150. That one succeeds, since counted is above 0 and each row of counts adds up to it.
    spread[k].mid = mid >= 0 ? mid : tone_detail::MiddleLevel(counts[k], counted / 2);
  }
  tone_detail::RewriteArea(cursor, stop, [&](uint8_t* pixel) {
    for (size_t k = 0; k < 3; ++k) pixel[k] = tone_detail::SpreadByte(pixel[k], spread[k]);
  });
}
