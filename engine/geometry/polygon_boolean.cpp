#include "engine/geometry/polygon_boolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/geometry/segment_sweep.h"

namespace {

constexpr uint32_t kFirstRegion = 1;
constexpr uint32_t kSecondRegion = 2;
// Pairs of segments tested for meeting, and grid entries, before the work
// is refused as too large for one call.
constexpr uint64_t kMaxPairTests = uint64_t(1) << 24;
constexpr uint64_t kMaxGridEntries = uint64_t(1) << 26;
constexpr int kCutPasses = 3;
// Crossings are kept to this many bits below the largest coordinate.
constexpr int kCrossingBits = 36;

struct Segment {
  SweepPoint a;  // in contour order
  SweepPoint b;
  uint32_t region;
};

// A point where a segment is cut, at `t` along it.
struct Cut {
  uint32_t segment;
  double t;
  SweepPoint at;
  bool crossing;  // at a computed (rounded) crossing, not at another's end
};

void SegmentsOf(std::span<const std::vector<XY>> contours, uint32_t region, std::vector<Segment>& out) {
  for (const auto& contour : contours) {
    const size_t n = contour.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const XY& p = contour[i];
      const XY& q = contour[(i + 1) % n];
      if (p == q || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
        continue;
      out.push_back({{p.x, p.y}, {q.x, q.y}, region});
    }
  }
}

int CutSign(double v) { return (v > 0) - (v < 0); }

double Along(const Segment& s, SweepPoint p) {
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  return ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (dx * dx + dy * dy);
}

// Cuts s at p when p, on its line, lies strictly between its ends.
bool CutInside(uint32_t index, const Segment& s, SweepPoint p, std::vector<Cut>& cuts, bool crossing = false) {
  if (p == s.a || p == s.b) return false;
  const double t = Along(s, p);
  if (!(t > 0 && t < 1)) return false;
  cuts.push_back({index, t, p, crossing});
  return true;
}

bool SharesEnd(const Segment& s, const Segment& t) { return s.a == t.a || s.a == t.b || s.b == t.a || s.b == t.b; }

// Records where two segments cut each other; true when they meet at all.
// Crossings are rounded to multiples of `quantum`, so that the crossings of
// several segments through one point, each computed a little differently,
// become one point.
bool CutPair(uint32_t i, uint32_t j, const std::vector<Segment>& segments, double quantum, std::vector<Cut>& cuts) {
  const Segment& s = segments[i];
  const Segment& t = segments[j];
  if (std::max(s.a.x, s.b.x) < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) < std::min(s.a.x, s.b.x) ||
      std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
    return false;
  const int o1 = CutSign(Orientation(s.a, s.b, t.a));
  const int o2 = CutSign(Orientation(s.a, s.b, t.b));
  const int o3 = CutSign(Orientation(t.a, t.b, s.a));
  const int o4 = CutSign(Orientation(t.a, t.b, s.b));
  bool met = SharesEnd(s, t);
  if (o1 == 0 && o2 == 0) {
    met |= CutInside(i, s, t.a, cuts);
    met |= CutInside(i, s, t.b, cuts);
    met |= CutInside(j, t, s.a, cuts);
    met |= CutInside(j, t, s.b, cuts);
    return met;
  }
  if (o1 == 0) met |= CutInside(i, s, t.a, cuts);
  if (o2 == 0) met |= CutInside(i, s, t.b, cuts);
  if (o3 == 0) met |= CutInside(j, t, s.a, cuts);
  if (o4 == 0) met |= CutInside(j, t, s.b, cuts);
  if (o1 * o2 < 0 && o3 * o4 < 0) {
    const double dx = s.b.x - s.a.x;
    const double dy = s.b.y - s.a.y;
    const double ex = t.b.x - t.a.x;
    const double ey = t.b.y - t.a.y;
    const double u = ((t.a.x - s.a.x) * ey - (t.a.y - s.a.y) * ex) / (dx * ey - dy * ex);
    SweepPoint p{s.a.x + u * dx, s.a.y + u * dy};
    p.x = std::clamp(p.x, std::max(std::min(s.a.x, s.b.x), std::min(t.a.x, t.b.x)),
                     std::min(std::max(s.a.x, s.b.x), std::max(t.a.x, t.b.x)));
    p.y = std::clamp(p.y, std::max(std::min(s.a.y, s.b.y), std::min(t.a.y, t.b.y)),
                     std::min(std::max(s.a.y, s.b.y), std::max(t.a.y, t.b.y)));
    p = {std::round(p.x / quantum) * quantum, std::round(p.y / quantum) * quantum};
    CutInside(i, s, p, cuts, true);
    CutInside(j, t, p, cuts, true);
    met = true;
  }
  return met;
}

// A uniform grid over the segments: each cell lists the segments that may
// pass through it, so only segments sharing a cell are tested.
class SegmentGrid {
 public:
  SegmentGrid(const std::vector<Segment>& segments) : segments_(segments) {
    double x0 = segments.front().a.x, y0 = segments.front().a.y, x1 = x0, y1 = y0;
    for (const Segment& s : segments)
      for (const SweepPoint& p : {s.a, s.b}) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
    originX_ = x0;
    originY_ = y0;
    extentX_ = std::max(x1 - x0, 1e-30);
    extentY_ = std::max(y1 - y0, 1e-30);
    slack_ = 1e-9 * (extentX_ + extentY_);
    int side = std::clamp(int(std::ceil(std::sqrt(double(segments.size()) / 2))), 1, 2048);
    while (!Fill(side) && side > 1) side /= 2;
  }

  // Calls visit(i, j) for every pair sharing a cell; false when there are
  // too many.
  template <typename Visit>
  bool EachPair(Visit&& visit) const {
    uint64_t tests = 0;
    for (size_t c = 0; c + 1 < starts_.size(); ++c) {
      const uint64_t k = starts_[c + 1] - starts_[c];
      tests += k * k / 2;
    }
    if (tests > kMaxPairTests) return false;
    for (size_t c = 0; c + 1 < starts_.size(); ++c) {
      const uint32_t begin = starts_[c];
      const uint32_t end = starts_[c + 1];
      for (uint32_t m = begin; m < end; ++m)
        for (uint32_t n = m + 1; n < end; ++n) visit(std::min(cells_[m], cells_[n]), std::max(cells_[m], cells_[n]));
    }
    return true;
  }

  // The same for the pairs of a segment ending at one of the points with
  // the others of the point's cell.
  template <typename Visit>
  bool EachPairAt(std::span<const SweepPoint> points, Visit&& visit) const {
    uint64_t tests = 0;
    for (const SweepPoint& p : points) {
      const size_t c = CellOf(p);
      const uint32_t begin = starts_[c];
      const uint32_t end = starts_[c + 1];
      for (uint32_t m = begin; m < end; ++m) {
        const Segment& s = segments_[cells_[m]];
        if (!(s.a == p || s.b == p)) continue;
        tests += end - begin;
        if (tests > kMaxPairTests) return false;
        for (uint32_t n = begin; n < end; ++n)
          if (n != m) visit(std::min(cells_[m], cells_[n]), std::max(cells_[m], cells_[n]));
      }
    }
    return true;
  }

 private:
  int CellIndex(double offset, double size) const {
    return int(std::clamp(std::floor(offset / size), 0.0, double(side_ - 1)));
  }
  size_t CellOf(SweepPoint p) const {
    return size_t(CellIndex(p.x - originX_, extentX_ / side_)) * size_t(side_) +
           size_t(CellIndex(p.y - originY_, extentY_ / side_));
  }

  // The cells a segment may touch, column by column.
  template <typename Visit>
  void Cover(const Segment& s, int side, Visit&& visit) const {
    const double cw = extentX_ / side;
    const double ch = extentY_ / side;
    const auto cell = [&](double offset, double size) {
      return int(std::clamp(std::floor(offset / size), 0.0, double(side - 1)));
    };
    const auto column = [&](double x) { return cell(x - originX_, cw); };
    const auto row = [&](double y) { return cell(y - originY_, ch); };
    const SweepPoint& l = s.a.x <= s.b.x ? s.a : s.b;
    const SweepPoint& r = s.a.x <= s.b.x ? s.b : s.a;
    const int c0 = column(l.x - slack_);
    const int c1 = column(r.x + slack_);
    const double slope = r.x > l.x ? (r.y - l.y) / (r.x - l.x) : 0;
    for (int c = c0; c <= c1; ++c) {
      double ya = l.y, yb = r.y;
      if (r.x > l.x) {
        const double xa = std::max(l.x, originX_ + c * cw);
        const double xb = std::min(r.x, originX_ + (c + 1) * cw);
        ya = l.y + (xa - l.x) * slope;
        yb = l.y + (xb - l.x) * slope;
      }
      const int r0 = row(std::min(ya, yb) - slack_);
      const int r1 = row(std::max(ya, yb) + slack_);
      for (int q = r0; q <= r1; ++q) visit(size_t(c) * size_t(side) + size_t(q));
    }
  }

  // False, leaving the grid empty, when the segments would need more
  // entries than the limit.
  bool Fill(int side) {
    side_ = side;
    starts_.assign(size_t(side) * size_t(side) + 1, 0);
    uint64_t total = 0;
    for (const Segment& s : segments_) {
      Cover(s, side, [&](size_t c) { ++starts_[c + 1]; ++total; });
      if (total > kMaxGridEntries && side > 1) {
        starts_.assign(1, 0);
        return false;
      }
    }
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    cells_.resize(starts_.back());
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (uint32_t i = 0; i < segments_.size(); ++i) Cover(segments_[i], side, [&](size_t c) { cells_[next[c]++] = i; });
    return true;
  }

  const std::vector<Segment>& segments_;
  double originX_ = 0, originY_ = 0, extentX_ = 1, extentY_ = 1, slack_ = 0;
  int side_ = 1;
  std::vector<uint32_t> starts_;
  std::vector<uint32_t> cells_;
};

bool PointLess(const SweepPoint& a, const SweepPoint& b) { return SweepBefore(a, b); }

// The pieces of the segments between their cuts, as sweep segments over
// shared vertices; pieces lying on each other are merged (their regions
// cancel by exclusive or).
std::vector<SweepSegment> Pieces(const std::vector<Segment>& segments, std::vector<Cut>& cuts) {
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.t < b.t;
  });
  std::vector<SweepSegment> pieces;
  pieces.reserve(segments.size() + cuts.size());
  size_t c = 0;
  for (uint32_t i = 0; i < segments.size(); ++i) {
    SweepPoint from = segments[i].a;
    const auto add = [&](SweepPoint to) {
      if (to == from) return;
      SweepPoint l = from, r = to;
      if (SweepBefore(r, l)) std::swap(l, r);
      pieces.push_back({l, r, segments[i].region, 0, 0});
      from = to;
    };
    for (; c < cuts.size() && cuts[c].segment == i; ++c) add(cuts[c].at);
    add(segments[i].b);
  }
  std::sort(pieces.begin(), pieces.end(), [](const SweepSegment& a, const SweepSegment& b) {
    if (a.left != b.left) return PointLess(a.left, b.left);
    return PointLess(a.right, b.right);
  });
  size_t kept = 0;
  for (size_t i = 0; i < pieces.size();) {
    SweepSegment merged = pieces[i];
    size_t j = i + 1;
    for (; j < pieces.size() && pieces[j].left == merged.left && pieces[j].right == merged.right; ++j)
      merged.regions ^= pieces[j].regions;
    if (merged.regions) pieces[kept++] = merged;
    i = j;
  }
  pieces.resize(kept);
  return pieces;
}

bool InsideResult(uint32_t regions, PolygonOperation operation) {
  const bool first = regions & kFirstRegion;
  const bool second = regions & kSecondRegion;
  switch (operation) {
    case PolygonOperation::kAnd:
      return first && second;
    case PolygonOperation::kOr:
      return first || second;
    case PolygonOperation::kDiff:
      return first && !second;
  }
  return false;
}

// Drops corners where a contour goes straight on.
std::vector<XY> WithoutStraightCorners(const std::vector<SweepPoint>& ring) {
  std::vector<SweepPoint> kept;
  kept.reserve(ring.size());
  for (const SweepPoint& p : ring) {
    while (kept.size() >= 2 && Orientation(kept[kept.size() - 2], kept.back(), p) == 0) kept.pop_back();
    kept.push_back(p);
  }
  while (kept.size() >= 3 && Orientation(kept[kept.size() - 2], kept.back(), kept.front()) == 0) kept.pop_back();
  while (kept.size() >= 3 && Orientation(kept.back(), kept[0], kept[1]) == 0) kept.erase(kept.begin());
  std::vector<XY> out;
  if (kept.size() < 3) return out;
  out.reserve(kept.size());
  for (const SweepPoint& p : kept) out.push_back({float(p.x), float(p.y)});
  return out;
}

// Joins the kept boundary pieces (directed with the area on their left)
// into closed contours; where several leave one vertex, the one turning
// furthest to the right keeps touching areas apart.
std::vector<std::vector<XY>> Trace(const std::vector<SweepPoint>& from, const std::vector<SweepPoint>& to) {
  const size_t n = from.size();
  std::vector<uint32_t> order(n);
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return PointLess(from[a], from[b]); });
  const auto leaving = [&](const SweepPoint& p) {
    auto first = std::lower_bound(order.begin(), order.end(), p,
                                  [&](uint32_t a, const SweepPoint& q) { return PointLess(from[a], q); });
    auto last = std::upper_bound(first, order.end(), p,
                                 [&](const SweepPoint& q, uint32_t a) { return PointLess(q, from[a]); });
    return std::pair{first, last};
  };
  std::vector<char> used(n, 0);
  std::vector<std::vector<XY>> contours;
  std::vector<SweepPoint> ring;
  for (uint32_t start : order) {
    if (used[start]) continue;
    ring.clear();
    uint32_t edge = start;
    while (true) {
      used[edge] = 1;
      ring.push_back(from[edge]);
      if (to[edge] == from[start]) break;
      const auto [first, last] = leaving(to[edge]);
      const double back = std::atan2(from[edge].y - to[edge].y, from[edge].x - to[edge].x);
      double best = 10;
      uint32_t next = UINT32_MAX;
      for (auto it = first; it != last; ++it) {
        if (used[*it]) continue;
        double turn = std::fmod(back - std::atan2(to[*it].y - from[*it].y, to[*it].x - from[*it].x),
                                2 * std::numbers::pi);
        if (turn <= 0) turn += 2 * std::numbers::pi;
        if (turn < best) {
          best = turn;
          next = *it;
        }
      }
      if (next == UINT32_MAX) break;
      edge = next;
    }
    std::vector<XY> contour = WithoutStraightCorners(ring);
    if (!contour.empty()) contours.push_back(std::move(contour));
  }
  return contours;
}

}  // namespace

bool CutIntoPieces(std::span<const std::vector<XY>> first, std::span<const std::vector<XY>> second,
                   std::vector<SweepSegment>& pieces, bool& boundariesMeet, std::string& fault) {
  pieces.clear();
  boundariesMeet = false;
  std::vector<Segment> segments;
  SegmentsOf(first, kFirstRegion, segments);
  SegmentsOf(second, kSecondRegion, segments);
  if (segments.empty()) return true;
  if (segments.size() > kMaxBooleanSegments) {
    fault = "too many points to combine";
    return false;
  }
  double extent = 0;
  for (const Segment& s : segments)
    extent = std::max({extent, std::fabs(s.a.x), std::fabs(s.a.y), std::fabs(s.b.x), std::fabs(s.b.y)});
  const double quantum = std::ldexp(1.0, std::ilogb(std::max(extent, 1e-30)) - kCrossingBits);
  // Crossings are rounded, so pieces may cross again near them: a few more
  // passes cut the pieces that end at the last pass's crossings with their
  // neighbours there.
  std::vector<SweepPoint> crossings;
  for (int pass = 0; pass < kCutPasses; ++pass) {
    std::vector<Cut> cuts;
    const SegmentGrid grid(segments);
    const auto cut = [&](uint32_t i, uint32_t j) {
      if (CutPair(i, j, segments, quantum, cuts) && pass == 0 && (segments[i].region ^ segments[j].region))
        boundariesMeet = true;
    };
    if (!(pass == 0 ? grid.EachPair(cut) : grid.EachPairAt(crossings, cut))) {
      fault = "too many edges meet in one place to combine";
      return false;
    }
    crossings.clear();
    for (const Cut& c : cuts)
      if (c.crossing) crossings.push_back(c.at);
    std::sort(crossings.begin(), crossings.end(), PointLess);
    crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
    pieces = Pieces(segments, cuts);
    if (crossings.empty()) break;
    segments.clear();
    for (const SweepSegment& piece : pieces) segments.push_back({piece.left, piece.right, piece.regions});
  }
  return true;
}

PolygonBooleanResult CombinePolygons(std::span<const std::vector<XY>> first,
                                     std::span<const std::vector<XY>> second, PolygonOperation operation) {
  PolygonBooleanResult result;
  std::vector<SweepSegment> pieces;
  if (!CutIntoPieces(first, second, pieces, result.boundariesMeet, result.fault)) return result;
  SegmentSweep sweep(pieces);
  sweep.Run();
  std::vector<SweepPoint> from;
  std::vector<SweepPoint> to;
  for (const SweepSegment& piece : pieces) {
    const bool inBelow = InsideResult(piece.below, operation);
    const bool inAbove = InsideResult(piece.above, operation);
    if (inBelow == inAbove) continue;
    from.push_back(inAbove ? piece.left : piece.right);
    to.push_back(inAbove ? piece.right : piece.left);
  }
  result.contours = Trace(from, to);
  return result;
}

bool InsideEvenOdd(std::span<const std::vector<XY>> contours, XY point) {
  bool inside = false;
  for (const auto& contour : contours) {
    const size_t n = contour.size();
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
      const XY& a = contour[i];
      const XY& b = contour[j];
      if ((a.y > point.y) != (b.y > point.y) &&
          point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
  }
  return inside;
}

double ContourArea(std::span<const XY> contour) {
  double area = 0;
  const size_t n = contour.size();
  for (size_t i = 0; i < n; ++i) {
    const XY& a = contour[i];
    const XY& b = contour[(i + 1) % n];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  return area / 2;
}
