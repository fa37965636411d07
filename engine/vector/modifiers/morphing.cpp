/*
 * Warps 2D points by pairs of segments: each pair becomes a similarity matrix, each point is moved
 * by every matrix, and the moved copies are averaged with weights that rise towards the end lines.
 * The free functions and the modifier share this path, with LinePairs run once for a set of points
 * and Warp for each point. The modifier first makes sure that it has lines, deriving them from its
 * polygons if need be, then descends through groups to the single strokes.
 */
#include "engine/vector/modifiers/morphing.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"

namespace {

// The weight of a point that lies on an end line.
constexpr float kOnLineWeight = 1000.0f;

// The matrices come from TransfigMatrix and go back through MemFree; the default deleter of
// unique_ptr would use delete instead.
struct MatrixFree {
  void operator()(Matrix3* m) const { MemFree(m); }
};

// One pair of segments: the similarity from start to end and the end line.
struct LinePair {
  std::unique_ptr<Matrix3, MatrixFree> move;
  XY endFrom;
  XY endTo;
};

// Segments lie four floats apart and their two ends two floats apart: the far end (end 1) of
// segment 2 starts at 4 * 2 + 2 = 10.
XY SegmentEnd(std::span<const float> lines, size_t i, size_t end) {
  const size_t at = 4 * i + 2 * end;
  return XY{lines[at], lines[at + 1]};
}

std::vector<LinePair> LinePairs(std::span<const float> startLines, std::span<const float> endLines) {
  std::vector<LinePair> pairs;
  // Segments without a partner and incomplete ones at the end are ignored: blocks of 12 and 9
  // floats give 9 / 4 = 2 pairs.
  const size_t k = std::min(startLines.size(), endLines.size()) / 4;
  pairs.reserve(k);
  for (size_t i = 0; i < k; ++i) {
    const XY e1 = SegmentEnd(endLines, i, 0);
    const XY e2 = SegmentEnd(endLines, i, 1);
    Matrix3* m = TransfigMatrix(SegmentEnd(startLines, i, 0), SegmentEnd(startLines, i, 1), e1, e2);
    if (m) pairs.push_back(LinePair{std::unique_ptr<Matrix3, MatrixFree>(m), e1, e2});
  }
  return pairs;
}

// The distance is taken from the moved copy, not from p, and the weight is its inverse square:
// copies at distances 1 and 2 weigh 1 and 0.25, so the first makes up 0.8 of the average. A copy
// exactly on its end line would divide by zero and gets the fixed weight instead. Without pairs
// the sum of weights would be 0, so the point is returned unmoved.
XY Warp(const std::vector<LinePair>& pairs, XY p) {
  if (pairs.empty()) return p;
  double sx = 0, sy = 0, sw = 0;
  for (const LinePair& pair : pairs) {
    XY q = p;
    ::Transform(*pair.move, q);
    const float d = DistanceToLine(q, pair.endFrom, pair.endTo);
    const float h = d * d;
    const double w = h == 0 ? kOnLineWeight : 1.0 / h;
    sx += w * q.x;
    sy += w * q.y;
    sw += w;
  }
  return XY{float(sx / sw), float(sy / sw)};
}

// The closed ring of segments through a polygon's first n points.
void* RingLines(std::span<const float> polygon, size_t n) {
  std::vector<float> lines(4 * n);
  for (size_t i = 0; i < n; ++i) {
    // The modulus closes the ring: with n = 4 the last segment runs from point 3 back to point 0.
    const size_t j = (i + 1) % n;
    lines[4 * i] = polygon[2 * i];
    lines[4 * i + 1] = polygon[2 * i + 1];
    lines[4 * i + 2] = polygon[2 * j];
    lines[4 * i + 3] = polygon[2 * j + 1];
  }
  return NewFloatsBlock(lines);
}

// The element-wise blend of two blocks over the shorter; none when either
// is none or empty.
void* BlendBlocks(void* a, void* b, float t) {
  const std::span<float> from = FloatsOfBlock(a);
  const std::span<float> to = FloatsOfBlock(b);
  std::vector<float> mixed(std::min(from.size(), to.size()));
  for (size_t j = 0; j < mixed.size(); ++j) mixed[j] = from[j] + t * (to[j] - from[j]);
  return NewFloatsBlock(mixed);
}

void WarpOutline(std::span<const float> startLines, std::span<const float> endLines, Outline& outline,
                 bool controlPoints) {
  auto* curve = dynamic_cast<OutlineCurve*>(&outline);
  if (curve && controlPoints && curve->PointNumber() > 0) {
    std::vector<XYZ> controls = curve->ControlPoints();
    // The warp is planar, so x and y are moved in a flat copy and each control point keeps its own
    // z.
    std::vector<XY> flat;
    flat.reserve(controls.size());
    for (const XYZ& p : controls) flat.push_back(XY{p.x, p.y});
    WarpByLinePairs(startLines, endLines, flat);
    for (size_t i = 0; i < controls.size(); ++i) controls[i] = XYZ{flat[i].x, flat[i].y, controls[i].z};
    curve->SetControlPoints(controls);
    return;
  }
  auto* points = const_cast<GeoStream*>(outline.GetDrawPoints());
  const int d = outline.Dimension();
  const int n = PointCount(points, d);
  if (n == 0) return;
  const std::vector<LinePair> pairs = LinePairs(startLines, endLines);
  for (int i = 0; i < n; ++i) {
    // Points are d floats apart and only the first two change, so a third coordinate stays as it
    // is.
    float* at = points->Elements() + size_t(i) * size_t(d);
    const XY moved = Warp(pairs, XY{at[0], at[1]});
    at[0] = moved.x;
    at[1] = moved.y;
  }
  outline.ClearSidePoints();
}

}  // namespace

void WarpByLinePairs(std::span<const float> startLines, std::span<const float> endLines, std::span<XY> points) {
  const std::vector<LinePair> pairs = LinePairs(startLines, endLines);
  for (XY& p : points) p = Warp(pairs, p);
}

void WarpPairByLinePairs(std::span<const float> startLines, std::span<const float> endLines, XY& a, XY& b) {
  const std::vector<LinePair> pairs = LinePairs(startLines, endLines);
  a = Warp(pairs, a);
  b = Warp(pairs, b);
}

void Morphing::Clearance() {
  // Each pointer is nulled once its block is freed, so a later call neither reads nor frees it
  // again.
  for (void** owned : {&startLines, &endLines, &startPoints, &endPoints}) {
    MemFree(*owned);
    *owned = nullptr;
  }
  Modifier::Clearance();
}

// The polygons are consulted only while both line blocks are missing; once the rings are stored,
// later calls use those. Both rings are cut to the shorter polygon so that their segments pair up:
// with 5 and 4 points, each ring has 4 segments.
bool Morphing::EnsureLines() {
  if (!startLines && !endLines && startPoints && endPoints) {
    const std::span<float> from = FloatsOfBlock(startPoints);
    const std::span<float> to = FloatsOfBlock(endPoints);
    const size_t n = std::min(from.size(), to.size()) / 2;
    if (n > 0) {
      startLines = RingLines(from, n);
      endLines = RingLines(to, n);
    }
  }
  return startLines && endLines;
}

void Morphing::Modify(Outline*& outline, unsigned char /*onGroup*/) {
  if (!outline || !EnsureLines()) return;
  if (!outline->IsSingleStroke()) {
    for (Outline* child : OutlineChildren(outline)) Modify(child, static_cast<unsigned char>(0));
    return;
  }
  WarpOutline(FloatsOfBlock(startLines), FloatsOfBlock(endLines), *outline, style & kModifierControlPoint);
}

Modifier* Morphing::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Morphing* blend = NewModifierInBetween(this, t, other, made, parent, side);
  // Without a blend, side holds the modifier that stands for this fraction: this one or the other.
  if (!blend) return side;
  auto* to = static_cast<Morphing*>(other);
  // The blended blocks are new ones that belong to the in-between, so its Clearance leaves the
  // blocks of both sources alone.
  blend->startLines = BlendBlocks(startLines, to->startLines, t);
  blend->endLines = BlendBlocks(endLines, to->endLines, t);
  blend->startPoints = BlendBlocks(startPoints, to->startPoints, t);
  blend->endPoints = BlendBlocks(endPoints, to->endPoints, t);
  return blend;
}
