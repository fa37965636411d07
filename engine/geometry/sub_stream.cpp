/*
 * Turns two fractions into point indices by one shared rounding rule and hands out the points
 * between them, so runs that meet at the same fraction neither overlap nor leave a gap. With 10
 * points, 0.25 to 0.5 gives points 2, 3 and 4.
 */
#include "engine/geometry/sub_stream.h"

#include <algorithm>
#include <cmath>

#include "engine/core/memory.h"

namespace {

int SubStreamIndex(float fraction, int n) {
  // The negated test also sends NaN to 0.
  if (!(fraction > 0)) return 0;
  if (fraction >= 1) return n;
  return std::clamp(int(std::floor(double(fraction) * n)), 0, n);
}

}  // namespace

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < 0.001f; }

void SubStreamFree::operator()(GeoStream* stream) const { MemFree(stream); }

SubStreamRun SubStream(const GeoStream* points, int dimension, float from, float to) {
  SubStreamRun run;
  const int n = PointCount(points, dimension);
  const int f = SubStreamIndex(from, n);
  const int h = SubStreamIndex(to, n);
  if (f >= h) return run;
  // The borrowed stream leaves copy null, so the result is good only while the caller's stream
  // lives.
  if (f == 0 && h == n) {
    run.points = points;
    return run;
  }
  run.copy.reset(NewGeoStream((h - f) * dimension));
  // A failed allocation looks the same to the caller as an empty run.
  if (!run.copy) return run;
  std::copy_n(points->Elements() + size_t(f) * size_t(dimension), size_t(h - f) * size_t(dimension),
              run.copy->Elements());
  run.points = run.copy.get();
  return run;
}
