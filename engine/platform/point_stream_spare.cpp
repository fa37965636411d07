#include "engine/platform/point_stream_spare.h"

#include <atomic>
#include <cstdint>

#include "engine/core/memory.h"
#include "engine/geometry/cubic_curve.h"

namespace {

std::atomic<long> blocksMade{0};

}  // namespace

void GeoStreamFree::operator()(GeoStream* stream) const { MemFree(stream); }

void StreamSpare::Keep(OwnedGeoStream& stream) {
  if (!stream) return;
  if (!block_ || ElementCount(block_.get()) < ElementCount(stream.get()))
    block_ = std::move(stream);
  else
    stream.reset();
}

// A block's count is what it holds now; a reused block may be larger, and
// is then taken for no more than that count next time.
OwnedGeoStream StreamSpare::Fill(std::span<const XYZ> points, int dimension) {
  if (points.empty() || int64_t(points.size()) > kMaxCurveSamples) return nullptr;
  const int floats = int(points.size()) * dimension;
  OwnedGeoStream stream;
  if (block_ && ElementCount(block_.get()) >= floats) {
    stream = std::move(block_);
    stream->count = floats;
  } else {
    stream.reset(NewGeoStream(floats));
    if (!stream) return nullptr;
    blocksMade.fetch_add(1, std::memory_order_relaxed);
  }
  float* f = stream->Elements();
  for (const XYZ& p : points) {
    *f++ = p.x;
    *f++ = p.y;
    if (dimension == 3) *f++ = p.z;
  }
  return stream;
}

long PointStreamBlocksMade() { return blocksMade.load(std::memory_order_relaxed); }
