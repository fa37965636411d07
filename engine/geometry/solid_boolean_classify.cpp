// Linking, classifying and collecting the kept polygons.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "engine/core/memory.h"
#include "engine/geometry/solid_boolean.h"

namespace solid_boolean_classify {

constexpr double kNear = 1e-7;
constexpr double kFlat = 1e-13;
constexpr double kJitterStep = 2e-6;

// A polygon with an index strictly inside the box widened by 1e-13.
bool ReachesInto(const BoolPolygon& p, const DoublePointList& points, const XYZWHD& box) {
  for (int32_t index : p.indices) {
    const Double3& q = points[index];
    if (q.x > box.x - kFlat && q.x < box.x + box.w + kFlat && q.y > box.y - kFlat && q.y < box.y + box.h + kFlat &&
        q.z > box.z - kFlat && q.z < box.z + box.d + kFlat)
      return true;
  }
  return false;
}

void ClassifyOutsideBox(BoolSolid& solid, const XYZWHD& box) {
  for (BoolPolygon& p : solid.ring)
    if (!ReachesInto(p, solid.points, box)) p.SetClass(false);
}

// A ray direction w with two directions u, v across it (u, v, w a right-
// handed orthonormal frame); polygons are projected on (u, v).
struct RayAxes {
  Double3 u;
  Double3 v;
  Double3 w;
};

double Along(const Double3& p, const Double3& axis) { return p.x * axis.x + p.y * axis.y + p.z * axis.z; }

RayAxes AxesAlong(Double3 w) {
  NormalizeDoubleVector3D(w);
  Double3 u, v;
  DoubleCrossProduct(Double3{0, 0, 1}, w, u);
  if (DoubleLength3D(u) < kNear) u = Double3{1, 0, 0};
  NormalizeDoubleVector3D(u);
  DoubleCrossProduct(w, u, v);
  return RayAxes{u, v, w};
}

// The ray runs up along z; when it keeps grazing points it turns to slanted
// directions, which meet the edges of axis-aligned faces only by chance.
const RayAxes& RayDirection(size_t k) {
  static const RayAxes directions[] = {RayAxes{Double3{1, 0, 0}, Double3{0, 1, 0}, Double3{0, 0, 1}},
                                       AxesAlong(Double3{0.3090169943749474, 0.5257311121191336, 0.7925870913568494}),
                                       AxesAlong(Double3{-0.6180339887498949, 0.1740053062357223, 0.7666533519736216})};
  return directions[k];
}
constexpr size_t kRayDirections = 3;

// The polygons of the other solid by where they lie across the z axis: a
// grid over x and y whose cells list, in ring order, the polygons whose
// bounds (widened beyond any nudge of a ray test and the reach of a
// coincidence) cover the cell. A ray up the z axis meets only the polygons
// of its cell; those it skips it would have passed over without effect.
class RayIndex {
 public:
  explicit RayIndex(BoolRing& ring) {
    if (ring.empty()) return;
    low_ = Double2{ring.front().min.x, ring.front().min.y};
    Double2 high = low_;
    for (BoolPolygon& q : ring) {
      longest_ = std::max(longest_, q.Count());
      low_ = Double2{std::min(low_.x, q.min.x - kMargin), std::min(low_.y, q.min.y - kMargin)};
      high = Double2{std::max(high.x, q.max.x + kMargin), std::max(high.y, q.max.y + kMargin)};
    }
    side_ = std::clamp(int(std::sqrt(double(ring.size()))), 1, 256);
    step_ = Double2{(high.x - low_.x) / side_, (high.y - low_.y) / side_};
    if (!(step_.x > 0) || !(step_.y > 0) || !std::isfinite(step_.x) || !std::isfinite(step_.y)) {
      side_ = 0;
      return;
    }
    cells_.resize(size_t(side_) * size_t(side_));
    for (BoolPolygon& q : ring) {
      const int x0 = Column(q.min.x - kMargin, low_.x, step_.x), x1 = Column(q.max.x + kMargin, low_.x, step_.x);
      const int y0 = Column(q.min.y - kMargin, low_.y, step_.y), y1 = Column(q.max.y + kMargin, low_.y, step_.y);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells_[size_t(y) * size_t(side_) + size_t(x)].push_back(&q);
    }
  }

  bool Usable() const { return side_ > 0; }
  int32_t Longest() const { return longest_; }
  const std::vector<BoolPolygon*>& At(double x, double y) const {
    static const std::vector<BoolPolygon*> kNone;
    if (x < low_.x || y < low_.y || x > low_.x + step_.x * side_ || y > low_.y + step_.y * side_) return kNone;
    return cells_[size_t(Column(y, low_.y, step_.y)) * size_t(side_) + size_t(Column(x, low_.x, step_.x))];
  }

 private:
  // Beyond the largest nudge (kMaxRayRestarts × 2e-6) and 1e-7.
  static constexpr double kMargin = 1e-4;

  // Coordinates beyond the grid, and those that are not numbers, fall in
  // its border cells.
  int Column(double v, double low, double step) const {
    const double t = (v - low) / step;
    if (!(t > 0)) return 0;
    return t >= side_ - 1 ? side_ - 1 : int(t);
  }

  Double2 low_{0, 0};
  Double2 step_{0, 0};
  int side_ = 0;
  int32_t longest_ = 0;
  std::vector<std::vector<BoolPolygon*>> cells_;
};

// The ray test of one point against the other solid along one axis, moving
// the points a ray grazes. The jitter of each point of the other solid is
// added to both of its plane coordinates.
class RayCount {
 public:
  RayCount(BoolSolid& other, Double3 start, int coincide, const RayIndex* index)
      : other_(other), start_(start), coincide_(coincide), index_(index && index->Usable() ? index : nullptr) {
    const int32_t longest = index_ ? index_->Longest() : LongestPolygon();
    projected_ = static_cast<DoubleStream*>(MemAlloc(sizeof(DoubleStream) + sizeof(double) * 2 * size_t(longest)));
  }
  ~RayCount() { MemFree(projected_); }
  RayCount(const RayCount&) = delete;
  RayCount& operator=(const RayCount&) = delete;

  int Classify(const BoolPolygon& p, const DoublePointList& pPoints) {
    if (!projected_) return 0;
    for (size_t pass = 0; pass <= kRayDirections; ++pass) {
      // The last pass runs along the last direction again and counts a
      // grazed point as no crossing, so that the test always ends.
      const bool mayRestart = pass < kRayDirections;
      const RayAxes& axes = RayDirection(mayRestart ? pass : kRayDirections - 1);
      jitter_.clear();
      largestJitter_ = 0;
      for (int restarts = 0; restarts <= kMaxRayRestarts; ++restarts) {
        int count = 0;
        const Outcome outcome = Count(p, pPoints, axes, mayRestart, count);
        if (outcome == Outcome::kCoincide) return coincide_;
        if (outcome == Outcome::kCounted) return count % 2;
      }
    }
    return 0;
  }

 private:
  enum class Outcome { kCounted, kCoincide, kRestart };

  int32_t LongestPolygon() const {
    int32_t longest = 0;
    for (const BoolPolygon& q : other_.ring) longest = std::max(longest, q.Count());
    return longest;
  }

  double Jitter(int32_t index) const {
    if (jitter_.empty()) return 0;
    return jitter_[size_t(index)];
  }
  void Nudge(int32_t index) {
    if (jitter_.empty()) jitter_.assign(size_t(other_.points.Count()), 0.0);
    jitter_[size_t(index)] += kJitterStep;
    largestJitter_ = std::max(largestJitter_, jitter_[size_t(index)]);
  }

  // Shortcuts of the tests below, which give the same answers: a polygon
  // can coincide with p only when p's bounds lie within 1e-7 of its own
  // (polygons of fewer than two indices coincide whatever their places);
  // a ray along z misses a polygon whose moved bounds lie clear of it.
  static bool MayCoincide(const BoolPolygon& p, const BoolPolygon& q) {
    if (p.Count() != q.Count()) return false;
    if (p.Count() < 2) return true;
    return p.min.x >= q.min.x - kNear && p.min.y >= q.min.y - kNear && p.min.z >= q.min.z - kNear &&
           p.max.x <= q.max.x + kNear && p.max.y <= q.max.y + kNear && p.max.z <= q.max.z + kNear;
  }
  bool Misses(const BoolPolygon& q, double tx, double ty) const {
    constexpr double kSlack = 1e-9;
    return tx < q.min.x - kSlack || ty < q.min.y - kSlack || tx > q.max.x + largestJitter_ + kSlack ||
           ty > q.max.y + largestJitter_ + kSlack;
  }

  Outcome Count(const BoolPolygon& p, const DoublePointList& pPoints, const RayAxes& axes, bool mayRestart,
                int& count) {
    const double tu = Along(start_, axes.u), tv = Along(start_, axes.v), tw = Along(start_, axes.w);
    const bool upright = &axes == &RayDirection(0);
    if (upright && index_ && p.Count() >= 2) {
      for (BoolPolygon* q : index_->At(tu, tv)) {
        const Outcome outcome = Meet(p, pPoints, *q, axes, tu, tv, tw, true, mayRestart, count);
        if (outcome != Outcome::kCounted) return outcome;
      }
      return Outcome::kCounted;
    }
    for (BoolPolygon& q : other_.ring) {
      const Outcome outcome = Meet(p, pPoints, q, axes, tu, tv, tw, upright, mayRestart, count);
      if (outcome != Outcome::kCounted) return outcome;
    }
    return Outcome::kCounted;
  }

  // One polygon of the other solid against the ray: kCounted to go on.
  Outcome Meet(const BoolPolygon& p, const DoublePointList& pPoints, BoolPolygon& q, const RayAxes& axes, double tu,
               double tv, double tw, bool upright, bool mayRestart, int& count) {
    if (MayCoincide(p, q) && PolygonsCoincide(p, pPoints, q, other_.points)) return Outcome::kCoincide;
    double wMax = tw - 0.5, wMin = tw + 0.5;
    if (upright) {
      wMax = std::max(wMax, q.max.z);
      wMin = std::min(wMin, q.min.z);
    } else {
      for (int32_t index : q.indices) {
        const double w = Along(other_.points[index], axes.w);
        wMax = std::max(wMax, w);
        wMin = std::min(wMin, w);
      }
    }
    if (wMax < tw || (upright && Misses(q, tu, tv))) return Outcome::kCounted;
    projected_->count = 2 * q.Count();
    for (int32_t k = 0; k < q.Count(); ++k) {
      const int32_t index = q.indices[size_t(k)];
      const Double3& point = other_.points[index];
      projected_->Set(2 * k, Along(point, axes.u) + Jitter(index));
      projected_->Set(2 * k + 1, Along(point, axes.v) + Jitter(index));
    }
    int flags = 0, at = 0;
    HitTestDoublePolygon(projected_, tu, tv, flags, 1, 0, at);
    if (flags == kDoubleHitInside) {
      if (Crosses(q, axes, tu, tv, tw, wMin)) ++count;
    } else if ((flags == kDoubleHitVertex || flags == kDoubleHitEdge) && mayRestart) {
      Nudge(q.indices[size_t(at)]);
      if (flags == kDoubleHitEdge && at + 1 < q.Count()) Nudge(q.indices[size_t(at) + 1]);
      return Outcome::kRestart;
    }
    return Outcome::kCounted;
  }

  // Whether the ray from the test point meets q's plane at or beyond it.
  bool Crosses(BoolPolygon& q, const RayAxes& axes, double tu, double tv, double tw, double wMin) {
    if (wMin >= tw) return true;
    const Double3 n = q.GetNormal(other_.points);
    if (n.x == kDoubleUnset && n.y == kDoubleUnset && n.z == kDoubleUnset) return false;
    const double nu = Along(n, axes.u), nv = Along(n, axes.v), nw = Along(n, axes.w);
    if (nw == 0) return true;
    const Double3& last = other_.points[q.indices.back()];
    const double w = Along(last, axes.w) - (tu - Along(last, axes.u)) * nu / nw - (tv - Along(last, axes.v)) * nv / nw;
    return w >= tw;
  }

  BoolSolid& other_;
  Double3 start_;
  int coincide_;
  const RayIndex* index_;
  DoubleStream* projected_ = nullptr;
  std::vector<double> jitter_;
  double largestJitter_ = 0;
};

}  // namespace solid_boolean_classify

void LinkAdjacentPolygons(BoolSolid& solid) {
  const uint64_t n = uint64_t(solid.points.Count());
  std::unordered_map<uint64_t, BoolPolygon*> byEdge;
  byEdge.reserve(solid.ring.size() * 3);
  for (BoolPolygon& p : solid.ring) {
    for (size_t k = 1; k < p.indices.size(); ++k) {
      const uint64_t b = uint64_t(p.indices[k - 1]), c = uint64_t(p.indices[k]);
      const uint64_t key = std::min(b, c) * n + std::max(b, c);
      auto [it, fresh] = byEdge.try_emplace(key, &p);
      if (fresh) continue;
      it->second->neighbours.push_back(&p);
      p.neighbours.push_back(it->second);
    }
  }
}

bool PolygonsCoincide(const BoolPolygon& p, const DoublePointList& pPoints, const BoolPolygon& q,
                      const DoublePointList& qPoints) {
  using namespace solid_boolean_classify;
  if (p.Count() != q.Count()) return false;
  for (int32_t i = 0; i + 1 < p.Count(); ++i) {
    const Double3& a = pPoints[p.indices[size_t(i)]];
    bool found = false;
    for (int32_t j = 0; j + 1 < q.Count() && !found; ++j) {
      const Double3& b = qPoints[q.indices[size_t(j)]];
      found = std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear && std::fabs(a.z - b.z) < kNear;
    }
    if (!found) return false;
  }
  return true;
}

namespace solid_boolean_classify {

int ClassifyByRay(const BoolPolygon& p, BoolSolid& solid, BoolSolid& other, int coincide, const RayIndex* index) {
  if (p.indices.empty()) return 0;
  Double3 start = PolygonTestPoint(p, solid.points);
  if (std::fabs(start.x) < kFlat) start.x = 0;
  RayCount ray(other, start, coincide, index);
  return ray.Classify(p, solid.points);
}

}  // namespace solid_boolean_classify

int ClassifyByRay(const BoolPolygon& p, BoolSolid& solid, BoolSolid& other, int coincide) {
  return solid_boolean_classify::ClassifyByRay(p, solid, other, coincide, nullptr);
}

void ClassifyPolygons(BoolSolid& solid, BoolSolid& other, int coincide) {
  const solid_boolean_classify::RayIndex index(other.ring);
  BoolRing& ring = solid.ring;
  for (auto p = ring.begin(); p != ring.end();) {
    auto next = std::next(p);
    if (!p->IsClassified()) p->SetClass(solid_boolean_classify::ClassifyByRay(*p, solid, other, coincide, &index) != 0);
    const bool inside = p->flags & kBoolInside;
    if (!p->IsBoundary()) {
      for (BoolPolygon* d : p->neighbours) {
        if (d->IsClassified() || d->IsBoundary()) continue;
        d->SetClass(inside);
        if (d->self != next) {
          ring.splice(next, ring, d->self);
          next = d->self;
        }
      }
      p->neighbours.clear();
      p->neighbours.shrink_to_fit();
    }
    p = next;
  }
}

void Classify(BoolSolid& a, BoolSolid& b, const XYZWHD& boxA, const XYZWHD& boxB, int32_t operation) {
  using namespace solid_boolean_classify;
  ClassifyOutsideBox(a, boxB);
  ClassifyOutsideBox(b, boxA);
  const bool diff = operation == kBoolDiff;
  ClassifyPolygons(a, b, diff ? 1 : 0);
  ClassifyPolygons(b, a, diff ? 0 : 1);
}

namespace solid_boolean_classify {

bool Kept(const BoolPolygon& p, bool keepInside) { return bool(p.flags & kBoolInside) == keepInside; }

void WriteKept(const BoolSolid& solid, bool keepInside, int32_t offset, std::vector<int32_t>& remap, BoolResult& out) {
  for (const BoolPolygon& p : solid.ring) {
    if (!Kept(p, keepInside) || p.indices.empty()) continue;
    const size_t start = out.faces.size();
    for (int32_t index : p.indices) {
      int32_t& to = remap[size_t(index) + size_t(offset)];
      if (to == -1) {
        const Double3& q = solid.points[index];
        to = int32_t(out.points.size());
        out.points.push_back(XYZ{float(q.x), float(q.y), float(q.z)});
      }
      out.faces.push_back(to);
    }
    out.faces.push_back(out.faces[start]);
    out.faces.push_back(-1);
  }
}

}  // namespace solid_boolean_classify

BoolResult BuildResult(const BoolSolid& a, const BoolSolid& b, int32_t operation) {
  using namespace solid_boolean_classify;
  BoolResult out;
  std::vector<int32_t> remap(size_t(a.points.Count()) + size_t(b.points.Count()), -1);
  const bool insideA = operation != kBoolOr && operation != kBoolDiff;
  const bool insideB = operation != kBoolOr;
  WriteKept(a, insideA, 0, remap, out);
  WriteKept(b, insideB, a.points.Count(), remap, out);
  return out;
}
