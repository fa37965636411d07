/*
 * Turns a 2D path into the left and right side points of a thick pen, and collapses loops in a
 * path. The builder first thins the path to kept points with an angle and a distance each, then
 * splits them into sections that bend one way. In each section it builds the side points of both
 * ends and of a middle point, and pulls inner points together where the rungs cross. Sections
 * share their end points, so a side point is built once and later steps change it in place.
 */
#include "engine/geometry/pen_outline.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/vector_geometry.h"

namespace {

constexpr float kUnset = 100000.0f;
constexpr double kFullTurn = kEngineTwoPi;
// Joins are cut at this many half widths from the point.
constexpr float kMiterLimit = 4.0f;
constexpr double kMergeTurn = 0.05;

// The difference of two angles as the shorter way round: from 6.2 to 0.1 gives −6.1, which becomes
// about +0.18, a small turn and not nearly a full one back.
double WrappedTurn(double g) {
  if (g > kEnginePi) g -= kFullTurn;
  if (g < -kEnginePi) g += kFullTurn;
  return g;
}

bool SamePoint(const XY& a, const XY& b) { return a.x == b.x && a.y == b.y; }

// A run of points bending one way. It starts where the section before it ended; `turn` is the
// signed sum of its turns, without the one at `end` that opens the next section.
struct Section {
  int end;
  double turn;
};

// The work of one pen outline: the points kept, their segment angles and
// distances, and the side points built once each.
class PenBuilder {
 public:
  explicit PenBuilder(const PenShape& pen) : pen_(pen), amplitude_(pen.stretch * pen.halfWidth * 0.01f) {}

  PenSides Build(std::span<const XY> points, bool merge, bool thin) {
    Keep(points, merge, thin);
    const int n = int(kept_.size());
    if (n < 2) return {};
    closed_ = SamePoint(kept_.front(), kept_.back());
    // No segment leaves the last point, so it takes the angle of the one arriving. On a closed
    // path this is also the angle that point 0 is joined to.
    angles_[size_t(n - 1)] = angles_[size_t(n - 2)];
    distances_[size_t(n - 1)] = total_;
    sides_.left.assign(size_t(n), XY{kUnset, kUnset});
    sides_.right.assign(size_t(n), XY{kUnset, kUnset});
    int start = 0;
    for (const Section& section : Sections()) {
      SideSection(start, section);
      start = section.end;
    }
    // The sides are moved out and the kept points are not cleared, so a builder serves one call.
    return std::move(sides_);
  }

 private:
  void Keep(std::span<const XY> points, bool merge, bool thin) {
    if (points.size() < 2) return;
    const float tolerance = std::min(pen_.halfWidth / 2, 1.0f);
    kept_.push_back(points[0]);
    angles_.push_back(0.0);
    distances_.push_back(0.0f);
    XY last = points[0];
    double previous = 0.0;
    float distance = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
      const XY p = points[i];
      const XY d{p.x - last.x, p.y - last.y};
      const bool isLast = i + 1 == points.size();
      // The last point stays, however near, while only the first has been kept: a path of two or
      // more points then has at least one segment.
      if (thin && std::fabs(d.x) < tolerance && std::fabs(d.y) < tolerance && !(isLast && kept_.size() < 2)) continue;
      const double angle = AngleWithX(d);
      // `previous` stays at the last kept segment's angle, so small turns add up: with angles 0,
      // 0.03 and 0.06 the second is merged and the third kept. The first point is not replaced,
      // and the last is added rather than merged.
      if (merge && kept_.size() >= 2 && !isLast && std::fabs(angle - previous) < kMergeTurn) {
        kept_.back() = p;
      } else {
        previous = angle;
        distance += Distance(last, p);
        // The entry of the point before is overwritten, so an angle belongs to the segment leaving
        // its point. (0,0), (10,0), (10,10) gives distances 10, 20, 20.
        angles_.back() = angle;
        distances_.back() = distance;
        kept_.push_back(p);
        angles_.push_back(angle);
        distances_.push_back(distance);
      }
      last = p;
    }
    total_ = distance;
  }

  std::vector<Section> Sections() const {
    const int n = int(kept_.size());
    std::vector<Section> sections;
    double previous = angles_[0];
    int state = 0;
    double turn = 0.0;
    for (int j = 1; j < n; ++j) {
      const double g = WrappedTurn(angles_[size_t(j)] - previous);
      previous = angles_[size_t(j)];
      if (g == 0.0) continue;
      const int sign = g > 0 ? 1 : -1;
      // A section ends where the bend changes sign or its sum would pass a full turn. Angles 0,
      // 0.5, 1, 0.7, 0.7 give the sections {3, 1.0} and {4, −0.3}.
      if (state == -sign || (state == sign && std::fabs(turn + g) > kFullTurn)) {
        sections.push_back({j, turn});
        turn = 0.0;
      }
      state = sign;
      turn += g;
    }
    if (sections.empty() || sections.back().end != n - 1) sections.push_back({n - 1, turn});
    return sections;
  }

  float Thickness(int i) const {
    float w = pen_.halfWidth;
    if (amplitude_ > 0) {
      double c = angles_[size_t(i)] - pen_.calligraphyAngle;
      if (c < 0) c += kFullTurn;
      if (c > kFullTurn) c -= kFullTurn;
      // Opposite directions count alike, so the angle folds into 0 … π/2. Half width 10 with
      // stretch 50 gives 15 along the pen angle, 12.5 at 45° and 10 across it.
      if (c > kEnginePi) c -= kEnginePi;
      if (c > kEngineHalfPi) c = kEnginePi - c;
      w += amplitude_ * float(1.0 - c / kEngineHalfPi);
    }
    if (pen_.thickness) w *= pen_.thickness(distances_[size_t(i)], total_) * 0.01f;
    return w;
  }

  // The point at distance w square to the angle: +y for angle 0, and the other side for a negative
  // w.
  static XY Across(const XY& p, double angle, float w) {
    return XY{p.x - w * float(std::sin(angle)), p.y + w * float(std::cos(angle))};
  }

  // Where the side line through `at` (angle a) meets the previous segment's
  // side line through `before` (angle b), cut at the miter limit.
  static XY Joined(const XY& p, const XY& at, double a, const XY& before, double b, float limit) {
    // Nearly parallel side lines meet far away or nowhere, so the plain offset point serves; the
    // determinant test below catches a half turn the same way.
    if (std::fabs(a - b) < 0.001) return at;
    const double ax = std::cos(a), ay = std::sin(a), bx = std::cos(b), by = std::sin(b);
    const double det = bx * ay - by * ax;
    if (std::fabs(det) < 1e-9) return at;
    // before + t·(bx, by) = at + s·(ax, ay)
    const double t = ((at.x - before.x) * ay - (at.y - before.y) * ax) / det;
    const XY x{float(before.x + t * bx), float(before.y + t * by)};
    // For p (10,0), width 1 and a turn from 0 to π/2, the right lines y = 1 and x = 9 meet at
    // (9,1), within the limit. A farther meeting point is drawn back towards p.
    const float reach = Distance(p, x);
    if (reach <= limit) return x;
    return XY{p.x + (x.x - p.x) * limit / reach, p.y + (x.y - p.y) * limit / reach};
  }

  void Sides(int i) {
    const size_t k = size_t(i);
    // A point already built must not be built again, as that would undo what Repair has moved.
    if (sides_.left[k].x != kUnset || sides_.right[k].x != kUnset) return;
    const int n = int(kept_.size());
    if (closed_ && i == n - 1) {
      Sides(0);
      sides_.left[k] = sides_.left[0];
      sides_.right[k] = sides_.right[0];
      return;
    }
    const XY p = kept_[k];
    const float w = Thickness(i);
    const double angle = angles_[k];
    XY right = Across(p, angle, w);
    XY left = Across(p, angle, -w);
    const int before = i > 0 ? i - 1 : (closed_ ? n - 1 : -1);
    if (before >= 0) {
      const float w0 = Thickness(before);
      const double angle0 = angles_[size_t(before)];
      right = Joined(p, right, angle, Across(p, angle0, w0), angle0, kMiterLimit * w0);
      left = Joined(p, left, angle, Across(p, angle0, -w0), angle0, kMiterLimit * w0);
    }
    sides_.left[k] = left;
    sides_.right[k] = right;
  }

  // When the rungs (left to right side point) of i and m cross, the inner
  // side of i, and of i − 1, takes m's point there. Answers whether they
  // crossed; `leftInner` tells the side.
  bool Repair(int i, int m, bool propagate, bool& leftInner) {
    std::vector<XY>& left = sides_.left;
    std::vector<XY>& right = sides_.right;
    const size_t a = size_t(i), b = size_t(m);
    XY crossing;
    if (!GetIntersection(left[a], right[a], left[b], right[b], crossing, 0)) return false;
    // The side whose two points lie nearer each other is the inner one of the bend.
    leftInner = Distance(right[a], right[b]) > Distance(left[a], left[b]);
    std::vector<XY>& inner = leftInner ? left : right;
    const XY target = inner[b];
    const XY old = i > 0 ? inner[a - 1] : inner[a];
    inner[a] = target;
    if (i > 0) inner[a - 1] = target;
    // Earlier points lying where i − 1 lay move with it, so a collapsed run stays in one place.
    if (propagate)
      for (int q = i - 2; q >= 1; --q)
        if (SamePoint(inner[size_t(q)], old)) inner[size_t(q)] = target;
    return true;
  }

  // The first point by which more than half the section's turn is done. A straight section has no
  // such point and gives the one after its end, held to the last point.
  int Middle(int start, const Section& section) const {
    const int n = int(kept_.size());
    double turned = 0.0;
    for (int j = start + 1; j <= section.end; ++j) {
      turned += WrappedTurn(angles_[size_t(j)] - angles_[size_t(j - 1)]);
      if (std::fabs(turned) > std::fabs(section.turn) / 2) return std::min(j, n - 1);
    }
    return std::min(section.end + 1, n - 1);
  }

  // The points between `from` and `to` (exclusive) against their own
  // neighbour and `anchor`: collapsed onto the anchor's inner side when the
  // ends' rungs crossed.
  void SideRun(int from, int to, int anchor, int against, bool crossed, bool leftInner) {
    for (int j = from + 1; j < to; ++j) {
      Sides(j);
      if (crossed) {
        std::vector<XY>& inner = leftInner ? sides_.left : sides_.right;
        inner[size_t(j)] = inner[size_t(anchor)];
        continue;
      }
      bool side = false;
      Repair(j, j - 1, true, side);
      Repair(j, against, false, side);
    }
  }

  void SideSection(int h, const Section& section) {
    const int j = section.end;
    const int k = Middle(h, section);
    // The three anchor points must exist before Repair compares their rungs, and the points
    // between come last because they depend on whether those rungs crossed.
    Sides(k);
    if (h < k) Sides(h);
    if (k < j) Sides(j);
    bool leftHK = false, leftJK = false;
    const bool crossedHK = h < k && Repair(h, k, true, leftHK);
    const bool crossedJK = k < j && Repair(j, k, false, leftJK);
    // When the middle lies at or past the section's end, this run covers all the points between
    // and the next one is empty.
    SideRun(h, k, k, k, crossedHK, leftHK);
    SideRun(k, j, k, j, crossedJK, leftJK);
  }

  const PenShape& pen_;
  float amplitude_;
  std::vector<XY> kept_;
  std::vector<double> angles_;
  std::vector<float> distances_;
  float total_ = 0.0f;
  bool closed_ = false;
  PenSides sides_;
};

bool Slanted(const XY& a, const XY& b) { return a.x != b.x && a.y != b.y; }

}  // namespace

PenSides BuildPenSides(std::span<const XY> points, const PenShape& pen, bool merge, bool thin) {
  return PenBuilder(pen).Build(points, merge, thin);
}

// The number of points stays the same. Collapsed points form segments of no length, which Slanted
// passes over later on.
void RemoveLoops(std::span<XY> points) {
  const size_t n = points.size();
  if (n <= 4) return;
  for (size_t i = 3; i < n; ++i) {
    if (!Slanted(points[i - 1], points[i])) continue;
    // The neighbouring segment is left out, since it shares a point with this one. The last
    // segment also skips the first, which it touches when the path is closed.
    for (size_t j = i + 1 == n ? 2 : 1; j + 1 < i; ++j) {
      if (!Slanted(points[j - 1], points[j])) continue;
      XY crossing;
      if (!GetIntersection(points[i - 1], points[i], points[j - 1], points[j], crossing, 0)) continue;
      // If segment 4–5 crosses segment 1–2, points 2, 3 and 4 move to the crossing, and the path
      // runs from 1 through it to 5.
      for (size_t q = j; q < i; ++q) points[q] = crossing;
      break;
    }
  }
}
