// The block of a dropped point stream kept for the next points: outlines
// drop their derived points on every change and build them again on the
// next request, mostly as many as before, so the new points are written
// into the old block instead of a new one.
#pragma once

#include <memory>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

struct GeoStreamFree {
  void operator()(GeoStream* stream) const;
};
using OwnedGeoStream = std::unique_ptr<GeoStream, GeoStreamFree>;

class StreamSpare {
 public:
  // Takes the stream's block (emptying `stream`) when it is larger than the
  // one kept; a smaller one is freed.
  void Keep(OwnedGeoStream& stream);
  // A stream of the points in `dimension` floats each, in the kept block
  // when it holds them, else in a new one; null for no points or more than
  // the most a curve may generate.
  OwnedGeoStream Fill(std::span<const XYZ> points, int dimension);
  void Free() { block_.reset(); }

 private:
  OwnedGeoStream block_;
};

// How many blocks outlines made for derived points since the start: a
// count that stays put while points are rebuilt shows the blocks reused.
long PointStreamBlocksMade();
