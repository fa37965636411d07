/*
 * Holds the process-wide metrics record and turns inch lengths into whole pixels. Readers get a
 * const reference to the record, SetScreenMetrics overwrites it in place and moves the generation
 * on, and both pixel conversions end in RoundToInt32.
 */
#include "engine/geometry/screen_metrics.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

ScreenMetrics& CurrentMetrics() {
  static ScreenMetrics metrics = ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight,
                                                            kDefaultDpi, kDefaultDpi);
  return metrics;
}

uint64_t metricsGeneration = 1;

// Not-a-number fails the first test and infinity the second, so FromDisplay divides by a positive,
// finite value.
float UsableDpi(float dpi) { return dpi > 0 && std::isfinite(dpi) ? dpi : kDefaultDpi; }

}  // namespace

int32_t RoundToInt32(double value) {
  if (std::isnan(value)) return 0;
  double rounded = std::round(value);
  // Saturates before the cast, since converting an out-of-range double to int32_t is undefined:
  // 3e9 gives 2147483647.
  if (rounded >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (rounded <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(rounded);
}

ScreenMetrics ScreenMetrics::FromDisplay(int32_t width, int32_t height, float dpiX, float dpiY) {
  ScreenMetrics m;
  m.screenWidth = width;
  m.screenHeight = height;
  m.pixelsPerInchX = UsableDpi(dpiX);
  m.pixelsPerInchY = UsableDpi(dpiY);
  m.pixelSize = float(1.0 / m.pixelsPerInchX);
  // At 96 dots per inch entry 0 is 1/96 and entry 11 is 12/96 = 0.125.
  for (int k = 0; k < kPixelUnitCount; ++k) m.pixelUnit[k] = float((k + 1) / double(m.pixelsPerInchX));
  return m;
}

int32_t ScreenMetrics::PixelX(float length) const {
  return RoundToInt32(double(scaleX) * pixelsPerInchX * length);
}

int32_t ScreenMetrics::PixelY(float length) const {
  return RoundToInt32(double(scaleY) * pixelsPerInchY * length);
}

const ScreenMetrics& GetScreenMetrics() { return CurrentMetrics(); }

void SetScreenMetrics(const ScreenMetrics& metrics) {
  CurrentMetrics() = metrics;
  ++metricsGeneration;
}

uint64_t ScreenMetricsGeneration() { return metricsGeneration; }
