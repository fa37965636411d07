/*
 * Turns a rainbow fill into four-cornered patches with a colour at each corner, laid out around
 * the unit square. RainbowQuads chooses by style between bands along the line from start to end,
 * rings around start and wedges around start. For bands and rings the ColorEvolvement gives the
 * lengths between neighbouring colours; for wedges its distribution gives shares of the turn. The
 * result is empty without colours, for other styles, or when the patches would exceed
 * os::kMostShadedPatches.
 */
#include "engine/vector/fills/rainbow_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"
#include "engine/os/shaded_patches.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/v_fill.h"

namespace {

constexpr double kFullTurn = 6.2831852;
// A polygon ring runs a little past the full turn so that it closes.
constexpr double kRingTurn = 6.2841852;
constexpr int kConicalSteps = 300;
// The most corners a polygon rainbow's rings take.
constexpr int kMostEdges = 4096;

struct StreamFree {
  void operator()(void* block) const { MemFree(block); }
};

XY Rotated(XY p, XY about, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - about.x, dy = p.y - about.y;
  return XY{float(about.x + dx * c - dy * s), float(about.y + dx * s + dy * c)};
}

ShadedQuad Quad(XY a, XY b, XY c, XY d, RGBA ca, RGBA cb, RGBA cc, RGBA cd) {
  return ShadedQuad{{a, b, c, d}, {ca, cb, cc, cd}};
}

// Band lengths between start and end, one per pair of neighbouring colours.
std::vector<float> BandLengths(ColorEvolvement& evolve, XY start, XY end, size_t count) {
  std::unique_ptr<FloatStream, StreamFree> lengths(evolve.SetDistribution(start, end));
  // Three colours give two lengths. A missing length stays 0 and a negative one becomes 0, so a
  // band never runs backwards.
  std::vector<float> out(count > 1 ? count - 1 : 0, 0.0f);
  if (!lengths) return out;
  for (size_t k = 0; k < out.size() && int(k) < lengths->count; ++k) out[k] = std::max(0.0f, (*lengths)[int(k)]);
  return out;
}

// Works in a frame turned about start so that the axis is level: the bands are upright rectangles
// there, and the band lambda turns them back by a. With start (0.25, 0) and end (0.75, 0) the
// extent is 0 to 1 both ways; the first colour fills 0 to 0.25, and bands adding up to 0.5 leave
// 0.75 to 1 to the last.
std::vector<ShadedQuad> LinearQuads(const RainbowShape& shape, std::span<const RGBA> given, ColorEvolvement& evolve) {
  std::vector<RGBA> colours(given.begin(), given.end());
  const XY start = shape.start;
  // When start and end coincide, the reversal gives the part before start the last given colour
  // and the part after the bands the first.
  if (start == shape.end) std::reverse(colours.begin(), colours.end());
  const double a = std::atan2(shape.end.y - start.y, shape.end.x - start.x);
  float x0 = start.x, x1 = start.x, y0 = start.y, y1 = start.y;
  for (XY p : {XY{0, 0}, XY{1, 0}, XY{1, 1}, XY{0, 1}, shape.end}) {
    const XY r = Rotated(p, start, -a);
    x0 = std::min(x0, r.x);
    x1 = std::max(x1, r.x);
    y0 = std::min(y0, r.y);
    y1 = std::max(y1, r.y);
  }
  auto band = [&](float from, float to, RGBA near, RGBA far) {
    return Quad(Rotated({from, y0}, start, a), Rotated({to, y0}, start, a), Rotated({to, y1}, start, a),
                Rotated({from, y1}, start, a), near, far, far, near);
  };
  std::vector<ShadedQuad> quads;
  quads.push_back(band(x0, start.x, colours.front(), colours.front()));
  const std::vector<float> lengths = BandLengths(evolve, start, shape.end, colours.size());
  float x = start.x;
  for (size_t k = 0; k < lengths.size(); ++k) {
    quads.push_back(band(x, x + lengths[k], colours[k], colours[k + 1]));
    x += lengths[k];
  }
  // The bands may run past x1; the max then gives the closing patch no width instead of a negative
  // one.
  quads.push_back(band(x, std::max(x, x1), colours.back(), colours.back()));
  return quads;
}

// With n colours there are n rings, n - 1 between neighbouring colours and an outer one, hence the
// limit on colours times edges: 3 colours and 30 edges make 90 patches.
std::vector<ShadedQuad> PolygonQuads(const RainbowShape& shape, std::span<const RGBA> colours,
                                     ColorEvolvement& evolve) {
  const int edges = std::clamp(shape.edges, 3, kMostEdges);
  const XY start = shape.start;
  const double a = std::atan2(shape.end.y - start.y, shape.end.x - start.x);
  auto ring = [&](double radius, int j) {
    const double angle = a + j * kRingTurn / edges;
    return XY{float(start.x + radius * std::cos(angle)), float(start.y + radius * std::sin(angle))};
  };
  // One ring of quads per band and the outer ring; refused before any is
  // made when they would be more than the device paints.
  if (colours.size() * size_t(edges) > os::kMostShadedPatches) return {};
  const std::vector<float> lengths = BandLengths(evolve, start, shape.end, colours.size());
  std::vector<double> radii{0.0};
  for (float length : lengths) radii.push_back(radii.back() + length);
  radii.push_back(std::hypot(start.x, start.y) + 1.5);
  std::vector<ShadedQuad> quads;
  for (size_t k = 0; k + 1 < radii.size(); ++k) {
    // The clamped index serves the outer ring, which has no next colour: with two colours, ring 0
    // runs from the first to the second and ring 1 is the second throughout.
    const RGBA inner = colours[std::min(k, colours.size() - 1)];
    const RGBA outer = colours[std::min(k + 1, colours.size() - 1)];
    for (int j = 0; j < edges; ++j)
      quads.push_back(Quad(ring(radii[k], j), ring(radii[k], j + 1), ring(radii[k + 1], j + 1), ring(radii[k + 1], j),
                           inner, inner, outer, outer));
  }
  return quads;
}

// The colours of one sweep, running from colour k towards colour k + 1.
RGBA SweepColour(RGBA from, RGBA to, int step, int steps) {
  auto channel = [&](uint8_t f, uint8_t t) { return uint8_t(int(f + float(step) * float(int(t) - int(f)) / float(steps))); };
  return RGBA{channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue),
              channel(from.alpha, to.alpha)};
}

std::vector<ShadedQuad> ConicalQuads(const RainbowShape& shape, std::span<const RGBA> colours,
                                     ColorEvolvement& evolve) {
  const XY start = shape.start;
  const double a = std::atan2(shape.end.y - start.y, shape.end.x - start.x);
  float radius = 0;
  for (XY corner : {XY{0, 0}, XY{1, 0}, XY{1, 1}, XY{0, 1}})
    radius = std::max(radius, std::hypot(corner.x - start.x, corner.y - start.y));
  auto rim = [&](double angle) {
    return XY{float(start.x + radius * std::cos(angle)), float(start.y + radius * std::sin(angle))};
  };
  std::span<const float> shares;
  if (void* block = evolve.distribution) {
    const StreamView view = ViewStream(KernelType(kKernelFloats), block);
    shares = {reinterpret_cast<const float*>(view.data), view.count};
  }
  std::vector<ShadedQuad> quads;
  double from = a;
  const std::vector<ConicalSweep> sweeps = ConicalSweeps(int(colours.size()), shares);
  size_t wedges = 0;
  for (const ConicalSweep& sweep : sweeps) wedges += size_t(std::max(sweep.steps, 0));
  if (wedges > os::kMostShadedPatches) return {};
  for (size_t k = 0; k < sweeps.size(); ++k) {
    const ConicalSweep& sweep = sweeps[k];
    // Fewer than two steps make no wedge, and one step would divide by zero below. Since from is
    // not moved, the next sweep starts at the same angle.
    if (sweep.steps < 2) continue;
    const double step = sweep.angle / (sweep.steps - 1);
    double angle = from;
    for (int j = 0; j + 1 < sweep.steps; ++j) {
      // Shares adding up to more than 1 stop at one full turn: the wedges past it have no width.
      const double next = std::min(angle + step, a + kFullTurn);
      const RGBA c0 = SweepColour(colours[k], colours[k + 1], j, sweep.steps);
      const RGBA c1 = SweepColour(colours[k], colours[k + 1], j + 1, sweep.steps);
      // The centre is given twice, so the patch is a triangle whose two sides at start carry the
      // two colours.
      quads.push_back(Quad(start, rim(angle), rim(next), start, c0, c0, c1, c1));
      angle = next;
    }
    from = angle;
  }
  return quads;
}

}  // namespace

// Gives one sweep per pair of neighbouring colours, so ConicalQuads can read colours[k + 1] for
// each. Three colours with the single share 0.25 give a quarter turn in 75 steps and then, for
// lack of a second share, half a turn in 150.
std::vector<ConicalSweep> ConicalSweeps(int count, std::span<const float> shares) {
  std::vector<ConicalSweep> sweeps;
  if (count < 2) return sweeps;
  for (int k = 0; k + 1 < count; ++k) {
    if (size_t(k) < shares.size()) {
      const double share = std::clamp(double(shares[size_t(k)]), 0.0, 1.0);
      sweeps.push_back({kFullTurn * share, int(share * kConicalSteps)});
    } else {
      sweeps.push_back({kFullTurn / (count - 1), kConicalSteps / (count - 1)});
    }
  }
  return sweeps;
}

std::vector<ShadedQuad> RainbowQuads(const RainbowShape& shape, std::span<const RGBA> colours,
                                     ColorEvolvement& evolve) {
  // Past this test there is at least one colour, which LinearQuads needs for front() and back()
  // and PolygonQuads for size() - 1.
  if (colours.empty() || colours.size() > os::kMostShadedPatches) return {};
  switch (shape.style) {
    case kVFillLinear:
      return LinearQuads(shape, colours, evolve);
    case kVFillPolygon:
      return PolygonQuads(shape, colours, evolve);
    case kVFillConical:
      return ConicalQuads(shape, colours, evolve);
    default:
      return {};
  }
}
