// A run of a point stream chosen by fractions of its point count, and the
// closeness test of pen drawing.
#pragma once

#include <memory>

#include "engine/geometry/geo_stream.h"

// |a − b| < 0.001.
bool NearlyEqual(float a, float b);

struct SubStreamFree {
  void operator()(GeoStream* stream) const;
};

// The points from index ⌊from · n⌋ up to (not including) ⌊to · n⌋ of a
// stream of n points of `dimension` floats (fractions at or below 0 mean 0,
// at or above 1 mean n): the stream itself when that is all of it, a copy
// otherwise; no points when the run is empty.
struct SubStreamRun {
  const GeoStream* points = nullptr;
  std::unique_ptr<GeoStream, SubStreamFree> copy;
};
SubStreamRun SubStream(const GeoStream* points, int dimension, float from, float to);
