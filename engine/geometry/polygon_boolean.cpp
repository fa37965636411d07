#include "engine/geometry/polygon_boolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>

#include "engine/geometry/segment_sweep.h"

namespace {

constexpr uint32_t kFirstRegion = 1;
constexpr uint32_t kSecondRegion = 2;
// Pairs of segments tested for meeting before the work is refused as too
// large for one call.
constexpr uint64_t kMaxPairTests = uint64_t(1) << 24;
// Fewer strips are used where the segments would need more entries (one
// strip always fits: it holds each segment once).
constexpr uint64_t kMaxStripEntries = kMaxBooleanSegments;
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

// Horizontal strips over the segments, each swept from left to right:
// within a strip a segment covers only the x-interval of its part inside
// the strip, so steep segments are tested only against their neighbours
// there. A pair is visited in the strip where its intervals begin to
// overlap, not again in the strips above while they still do.
class SegmentStrips {
 public:
  explicit SegmentStrips(const std::vector<Segment>& segments) : segments_(segments) {
    double y0 = segments.front().a.y, y1 = y0, x0 = segments.front().a.x, x1 = x0;
    for (const Segment& s : segments)
      for (const SweepPoint& p : {s.a, s.b}) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
    originY_ = y0;
    extentY_ = std::max(y1 - y0, 1e-30);
    slack_ = 1e-9 * (std::max(x1 - x0, 1e-30) + extentY_);
    int count = std::clamp(int(std::ceil(std::sqrt(double(segments.size())))), 1, 4096);
    while (!Fill(count) && count > 1) count /= 2;
  }

  // Calls visit(i, j), i < j, for the pairs whose parts in some strip
  // overlap in x and of which at least one is `chosen`; false when
  // that takes too many tests.
  // The pairs are counted as they are visited, so that a call refused
  // costs no more than the limit.
  template <typename Visit>
  bool EachPair(const std::vector<char>& chosen, Visit&& visit) const {
    uint64_t tests = 0;
    std::vector<const Entry*> active;
    for (size_t strip = 0; strip + 1 < starts_.size(); ++strip) {
      active.clear();
      for (uint32_t e = starts_[strip]; e < starts_[strip + 1]; ++e) {
        const Entry& entry = entries_[e];
        const bool chosenHere = chosen[entry.segment];
        // The entries whose intervals end before this one begins leave;
        // the others meet it.
        size_t kept = 0;
        for (const Entry* other : active) {
          if (other->here.right < entry.here.left) continue;
          active[kept++] = other;
          if ((chosenHere || chosen[other->segment]) && !entry.below.Overlaps(other->below))
            visit(std::min(entry.segment, other->segment), std::max(entry.segment, other->segment));
        }
        active.resize(kept);
        tests += kept + 1;
        if (tests > kMaxPairTests) return false;
        active.push_back(&entry);
      }
    }
    return true;
  }

 private:
  struct Interval {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    bool Overlaps(const Interval& other) const { return left <= other.right && other.left <= right; }
  };
  struct Entry {
    Interval here;
    Interval below;  // the segment's interval in the strip below (empty when it has none)
    uint32_t segment;
  };

  int StripOf(double y, int count) const {
    // Truncating the clamped offset rounds down as floor would.
    return int(std::clamp((y - originY_) / (extentY_ / count), 0.0, double(count - 1)));
  }

  // The strips a segment passes, each with the x-interval of its part there.
  template <typename Visit>
  void Cover(const Segment& s, int count, Visit&& visit) const {
    const SweepPoint& low = s.a.y <= s.b.y ? s.a : s.b;
    const SweepPoint& high = s.a.y <= s.b.y ? s.b : s.a;
    const int first = StripOf(low.y - slack_, count);
    const int last = StripOf(high.y + slack_, count);
    const double xMin = std::min(low.x, high.x) - slack_;
    const double xMax = std::max(low.x, high.x) + slack_;
    if (first == last) {
      visit(first, Interval{xMin, xMax});
      return;
    }
    const double height = extentY_ / count;
    const double slope = (high.x - low.x) / (high.y - low.y);
    for (int strip = first; strip <= last; ++strip) {
      const double ya = std::max(low.y, originY_ + strip * height - slack_);
      const double yb = std::min(high.y, originY_ + (strip + 1) * height + slack_);
      const double xa = low.x + (ya - low.y) * slope;
      const double xb = low.x + (yb - low.y) * slope;
      visit(strip, Interval{std::max(xMin, std::min(xa, xb) - slack_), std::min(xMax, std::max(xa, xb) + slack_)});
    }
  }

  // False, leaving the strips empty, when the segments would need more
  // entries than the limit.
  bool Fill(int count) {
    starts_.assign(size_t(count) + 1, 0);
    uint64_t total = 0;
    for (const Segment& s : segments_) {
      Cover(s, count, [&](int strip, const Interval&) { ++starts_[size_t(strip) + 1]; ++total; });
      if (total > kMaxStripEntries && count > 1) {
        starts_.assign(1, 0);
        return false;
      }
    }
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    entries_.resize(starts_.back());
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (uint32_t i = 0; i < segments_.size(); ++i) {
      Interval below;
      Cover(segments_[i], count, [&](int strip, const Interval& here) {
        entries_[next[size_t(strip)]++] = {here, below, i};
        below = here;
      });
    }
    for (size_t c = 0; c + 1 < starts_.size(); ++c)
      std::sort(entries_.begin() + starts_[c], entries_.begin() + starts_[c + 1],
                [](const Entry& a, const Entry& b) { return a.here.left < b.here.left; });
    return true;
  }

  const std::vector<Segment>& segments_;
  double originY_ = 0, extentY_ = 1, slack_ = 0;
  std::vector<uint32_t> starts_;
  std::vector<Entry> entries_;
};

bool PointLess(const SweepPoint& a, const SweepPoint& b) { return SweepBefore(a, b); }

// The pieces of the segments between their cuts, as sweep segments over
// shared vertices; pieces lying on each other are merged (their regions
// cancel by exclusive or).
std::vector<SweepSegment> Pieces(const std::vector<Segment>& segments, std::vector<Cut>& cuts) {
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
    if (a.segment != b.segment) return a.segment < b.segment;
    return a.t != b.t ? a.t < b.t : PointLess(a.at, b.at);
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

// Sweeps the pieces, setting their sides, unless two neighbours there meet
// other than at common ends; whether none did.
bool SweptWithoutMeeting(std::vector<SweepSegment>& pieces) {
  SegmentSweep sweep(pieces);
  sweep.stopAtCrossing = true;
  return sweep.Run();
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
      uint32_t next = UINT32_MAX;
      size_t unused = 0;
      for (auto it = first; it != last; ++it)
        if (!used[*it]) {
          next = *it;
          ++unused;
        }
      if (unused == 0) break;
      // Most vertices have one way on; only a choice needs the angles.
      if (unused == 1) {
        edge = next;
        continue;
      }
      const double back = std::atan2(from[edge].y - to[edge].y, from[edge].x - to[edge].x);
      double best = 10;
      next = UINT32_MAX;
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
                   std::vector<SweepSegment>& pieces, bool& boundariesMeet, std::string& fault, bool& swept) {
  pieces.clear();
  boundariesMeet = false;
  swept = false;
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
    const SegmentStrips strips(segments);
    const auto cut = [&](uint32_t i, uint32_t j) {
      if (CutPair(i, j, segments, quantum, cuts) && pass == 0 && (segments[i].region ^ segments[j].region))
        boundariesMeet = true;
    };
    // After the first pass only the pieces ending at its crossings are
    // tested again.
    std::vector<char> chosen(segments.size(), pass == 0);
    if (pass > 0)
      for (size_t i = 0; i < segments.size(); ++i)
        chosen[i] = std::binary_search(crossings.begin(), crossings.end(), segments[i].a, PointLess) ||
                    std::binary_search(crossings.begin(), crossings.end(), segments[i].b, PointLess);
    if (!strips.EachPair(chosen, cut)) {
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
    // Seldom does rounding make pieces cross: a sweep that finds no
    // neighbours meeting shows that none do, for less than another pass.
    if (pass + 1 < kCutPasses && SweptWithoutMeeting(pieces)) {
      swept = true;
      break;
    }
    segments.clear();
    for (const SweepSegment& piece : pieces) segments.push_back({piece.left, piece.right, piece.regions});
  }
  return true;
}

PolygonBooleanResult CombinePolygons(std::span<const std::vector<XY>> first,
                                     std::span<const std::vector<XY>> second, PolygonOperation operation) {
  PolygonBooleanResult result;
  std::vector<SweepSegment> pieces;
  bool swept = false;
  if (!CutIntoPieces(first, second, pieces, result.boundariesMeet, result.fault, swept)) return result;
  if (!swept) SegmentSweep(pieces).Run();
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
