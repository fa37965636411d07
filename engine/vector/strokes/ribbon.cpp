/*
 * Sums the path's length up to each point, then lays the caps and tiles end to end over that total
 * as stretches, each with its own range of u. Cut turns a stretch into a strip by interpolating
 * its two ends and keeping the path points strictly between them. Neighbouring strips repeat the
 * point where they meet, so u can jump back to the start anchor there.
 */
#include "engine/vector/strokes/ribbon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShortestCap = 0.00001f;

struct Stretch {
  float from;
  float to;
  float uFrom;
  float uTo;
};

XY Between(XY a, XY b, float f) { return XY{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }

// The points of the path from length `from` to length `to`, ends included.
RibbonStrip Cut(std::span<const XY> path, std::span<const float> lengths, const Stretch& s) {
  RibbonStrip strip;
  auto pointAt = [&](float at) {
    const size_t k = size_t(std::upper_bound(lengths.begin(), lengths.end(), at) - lengths.begin());
    if (k == 0) return path.front();
    if (k >= lengths.size()) return path.back();
    const float span = lengths[k] - lengths[k - 1];
    return Between(path[k - 1], path[k], span > 0 ? (at - lengths[k - 1]) / span : 0);
  };
  auto add = [&](XY p, float at) {
    strip.centres.push_back(p);
    strip.u.push_back(s.uFrom + (s.uTo - s.uFrom) * (at - s.from) / (s.to - s.from));
  };
  add(pointAt(s.from), s.from);
  auto k = size_t(std::upper_bound(lengths.begin(), lengths.end(), s.from) - lengths.begin());
  for (; k < lengths.size() && lengths[k] < s.to; ++k) add(path[k], lengths[k]);
  add(pointAt(s.to), s.to);
  return strip;
}

}  // namespace

float RibbonStartAnchor(float anchor) { return std::clamp(anchor, 0.0f, 0.4f); }

float RibbonEndAnchor(float anchor) { return std::clamp(anchor, 0.6f, 1.0f); }

std::vector<RibbonStrip> CutRibbon(std::span<const XY> path, const RibbonLayout& layout) {
  if (path.size() < 2) return {};
  std::vector<float> lengths(path.size(), 0.0f);
  for (size_t k = 1; k < path.size(); ++k)
    lengths[k] = lengths[k - 1] + std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y);
  const float length = lengths.back();
  if (!(length > 0) || !(layout.tileLength > 0) || !std::isfinite(length)) return {};
  // With the tile no longer than the path and the anchors clamped, the caps take at most 0.8 of a
  // tile, so middle and tile - caps both stay above zero.
  const float tile = std::min(layout.tileLength, length);
  const float start = RibbonStartAnchor(layout.startAnchor), end = RibbonEndAnchor(layout.endAnchor);
  const float startCap = tile * start, endCap = tile * (1 - end), caps = startCap + endCap;
  const float middle = length - caps;
  int count = layout.repeat;
  // Rounds to the nearest whole number of tiles: length 10, tile 3 and anchors 0.2 and 0.8 leave a
  // middle of 8.8 for tiles of 1.8, about 4.9, so 5 tiles of 1.76 each. The limit comes before the
  // cast to keep the value within int.
  if (count <= 0) count = std::max(1, int(std::min(float(kMostRibbonTiles), middle / (tile - caps) + 0.5f)));
  count = std::min(count, kMostRibbonTiles);
  std::vector<Stretch> stretches;
  if (startCap >= kShortestCap) stretches.push_back(Stretch{0, startCap, 0, start});
  const float step = middle / float(count);
  for (int i = 0; i < count; ++i)
    stretches.push_back(Stretch{startCap + step * float(i), startCap + step * float(i + 1), start, end});
  if (endCap >= kShortestCap) stretches.push_back(Stretch{length - endCap, length, end, 1});
  std::vector<RibbonStrip> strips;
  strips.reserve(stretches.size());
  // Cut divides by to - from, so a stretch that rounding has closed to nothing must not reach it.
  for (const Stretch& s : stretches)
    if (s.to > s.from) strips.push_back(Cut(path, lengths, s));
  return strips;
}
