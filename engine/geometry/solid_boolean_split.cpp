// Splitting: each polygon of the first solid is tested against the
// polygons of the second; a pair whose planes cross inside both polygons
// is cut along the crossing line, in a frame where the first polygon lies
// in the plane z = 0.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/geometry/solid_boolean.h"

namespace solid_boolean_split {

constexpr double kNear = 1e-7;
constexpr double kFlat = 1e-13;
// The pass ends at a split against the last polygon of the other ring once
// this many steps were made.
constexpr int kSplitStepLimit = 10000;

// Where a polygon crosses a line or a plane: the point in the frame (z is
// 0), the index of the vertex it lies on (-1 for a new point) and the index
// of the vertex at the start of its edge.
struct Cut {
  Double2 point{0, 0};
  int32_t vertex = -1;
  int32_t edge = -1;
};

struct Cuts {
  Cut cut[3];
  int found = 0;
};

// A polygon's points in the frame, in index order.
struct FramePolygon {
  std::vector<Double3> points;
  const std::vector<int32_t>* indices = nullptr;

  int32_t Count() const { return int32_t(points.size()); }
  int32_t Index(int32_t k) const { return (*indices)[size_t(k)]; }
  // The first position of a point index.
  int32_t Position(int32_t index) const {
    return int32_t(std::find(indices->begin(), indices->end(), index) - indices->begin());
  }
  Cut VertexCut(int32_t k) const { return Cut{Double2{points[size_t(k)].x, points[size_t(k)].y}, Index(k), Index(k)}; }
};

FramePolygon ToFrame(const BoolPolygon& polygon, const DoublePointList& points, const DoubleMatrix44& m) {
  FramePolygon framed{{}, &polygon.indices};
  framed.points.reserve(polygon.indices.size());
  for (int32_t index : polygon.indices) {
    Double3 p = points[index];
    TransformDoublePoint3D(m, p);
    framed.points.push_back(p);
  }
  return framed;
}

bool Near2(Double3 a, Double3 b) { return std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear; }
bool Near3(Double3 a, Double3 b) { return Near2(a, b) && std::fabs(a.z - b.z) < kNear; }

// Whether the cut lies on the vertex at position k: the same point, or a
// point at the same place (surfaces keep separate points along their seams
// and at their poles).
bool OnVertex(const Cut& cut, const FramePolygon& polygon, int32_t k) {
  if (cut.vertex == polygon.Index(k)) return true;
  const Double3& p = polygon.points[size_t(k)];
  if (std::fabs(cut.point.x - p.x) >= kNear || std::fabs(cut.point.y - p.y) >= kNear) return false;
  // A new point lies in the plane z = 0.
  if (cut.vertex < 0) return std::fabs(p.z) < kNear;
  return std::fabs(polygon.points[size_t(polygon.Position(cut.vertex))].z - p.z) < kNear;
}

// A vertex cut at position k: the first cut, or a second one on another
// vertex. True when this made the second cut.
bool AddVertexCut(Cuts& cuts, const FramePolygon& polygon, int32_t k) {
  if (cuts.found == 0) {
    cuts.cut[cuts.found++] = polygon.VertexCut(k);
    return false;
  }
  if (cuts.found == 1 && !OnVertex(cuts.cut[0], polygon, k)) {
    cuts.cut[cuts.found++] = polygon.VertexCut(k);
    return true;
  }
  return false;
}

// The cut at parameter t strictly inside the edge from position k - 1 to k:
// an end point when it lies that near, else a new point.
Cut EdgeCut(const FramePolygon& polygon, int32_t k, double t, bool withZ) {
  const Double3 p = polygon.points[size_t(k - 1)], q = polygon.points[size_t(k)];
  Double3 x;
  DoubleInBetween(x, p, q, t);
  const auto near = [withZ](Double3 u, Double3 v) { return withZ ? Near3(u, v) : Near2(u, v); };
  if (near(x, p)) return polygon.VertexCut(k - 1);
  if (near(x, q)) return polygon.VertexCut(k);
  return Cut{Double2{x.x, x.y}, -1, polygon.Index(k - 1)};
}

// The two crossings of a polygon in the plane z = 0 with the line
// nx x + ny y = l.
bool CrossPolygonWithLine(const FramePolygon& polygon, double l, double nx, double ny, Cuts& cuts) {
  for (int32_t k = 1; k < polygon.Count(); ++k) {
    const Double3 p = polygon.points[size_t(k - 1)], q = polygon.points[size_t(k)];
    const double d = (q.x - p.x) * nx + (q.y - p.y) * ny;
    if (std::fabs(d) <= kFlat) continue;
    const double t = (l - p.x * nx - p.y * ny) / d;
    if (std::fabs(t) < kNear) {
      if (AddVertexCut(cuts, polygon, k - 1)) return true;
    } else if (std::fabs(t - 1) < kNear) {
      if (AddVertexCut(cuts, polygon, k)) return true;
    } else if (t > 0 && t < 1) {
      if (cuts.found >= 2) return true;
      cuts.cut[cuts.found++] = EdgeCut(polygon, k, t, false);
      if (cuts.found == 2) return true;
    }
  }
  return cuts.found == 2;
}

// The two crossings of a polygon with the plane z = 0; false for a third.
bool CrossPolygonWithPlane(const FramePolygon& polygon, Cuts& cuts) {
  for (int32_t k = 1; k < polygon.Count(); ++k) {
    const Double3 p = polygon.points[size_t(k - 1)], q = polygon.points[size_t(k)];
    if ((p.z > kFlat && q.z > kFlat) || (p.z < -kFlat && q.z < -kFlat)) continue;
    // An edge between two points at one place (a pole, a seam) is no edge.
    if (Near3(p, q)) continue;
    const double d = p.z - q.z;
    if (std::fabs(d) <= kFlat) {
      if (std::fabs(p.z) >= kNear) continue;
      // The edge lies in the plane.
      cuts.cut[0] = Cut{Double2{p.x, p.y}, polygon.Index(k - 1), -1};
      cuts.cut[1] = Cut{Double2{q.x, q.y}, polygon.Index(k), -1};
      cuts.found = 2;
      return true;
    }
    const double t = p.z / d;
    if (std::fabs(t) < kNear) {
      if (cuts.found == 2 && !OnVertex(cuts.cut[1], polygon, k - 1)) {
        cuts.cut[1] = polygon.VertexCut(k - 1);
        cuts.found = 3;
        return false;
      }
      AddVertexCut(cuts, polygon, k - 1);
    } else if (std::fabs(t - 1) < kNear) {
      AddVertexCut(cuts, polygon, k);
    } else if (t > 0 && t < 1) {
      if (cuts.found >= 2) return false;
      cuts.cut[cuts.found++] = EdgeCut(polygon, k, t, true);
    }
  }
  return cuts.found == 2;
}

// Whether two segments on one line share a point.
bool CutSegmentsOverlap(Double2 s0, Double2 s1, Double2 u0, Double2 u1) {
  const double angle = DoubleAngleWithX(Double2{s1.x - s0.x, s1.y - s0.y});
  if (angle != 0) {
    DoubleMatrix33 turn;
    MakeDoubleRotation2D(-angle, turn);
    for (Double2* p : {&s0, &s1, &u0, &u1}) TransformDoublePoint2D(turn, *p);
  }
  const double tries[4][3] = {{s1.x - u0.x, u0.x - s0.x, 0},
                              {s1.x - u1.x, u1.x - s0.x, 0},
                              {u1.x - s0.x, s0.x - u0.x, 0},
                              {u1.x - u0.x, s1.x - u0.x, 0}};
  for (const auto& attempt : tries) {
    if (attempt[0] == 0 || attempt[1] / attempt[0] >= 0) return true;
  }
  return false;
}

// The index of a cut point added earlier within 1e-7 of p (reused: true),
// else of p appended (reused: false). Converted vertices are not searched.
int32_t FindOrAddCutPoint(DoublePointList& points, Double3 p, int32_t baseCount, bool& reused) {
  for (int32_t k = baseCount; k < points.Count(); ++k) {
    if (Near3(points[k], p)) {
      reused = true;
      return k;
    }
  }
  reused = false;
  return points.Append(p);
}

bool StandSideBySide(const std::vector<int32_t>& s, int32_t c0, int32_t c1) {
  for (size_t k = 1; k < s.size(); ++k)
    if ((s[k - 1] == c0 && s[k] == c1) || (s[k - 1] == c1 && s[k] == c0)) return true;
  return false;
}

void FinishPiece(BoolPolygon& piece, const DoublePointList& points) {
  piece.flags |= kBoolBoundary;
  piece.ComputeBounds(points);
}

// Splits the polygon along its two cuts into two pieces appended to
// `pieces`; a cut along an existing edge only marks it boundary.
void SplitPolygon(BoolPolygon& polygon, Cuts& cuts, const DoubleMatrix44& inverse, BoolRing& pieces, BoolSolid& solid) {
  bool reused = true;
  for (int c = 0; c < 2; ++c) {
    Cut& cut = cuts.cut[c];
    if (cut.vertex != -1) continue;
    Double3 p{cut.point.x, cut.point.y, 0};
    TransformDoublePoint3D(inverse, p);
    cut.vertex = FindOrAddCutPoint(solid.points, p, solid.basePointCount, reused);
  }
  const std::vector<int32_t>& s = polygon.indices;
  const int32_t c0 = cuts.cut[0].vertex, c1 = cuts.cut[1].vertex;
  const int32_t e0 = cuts.cut[0].edge, e1 = cuts.cut[1].edge;
  const auto k0It = std::find(s.begin(), s.end(), e0);
  const auto k1It = k0It == s.end() ? s.end() : std::find(k0It, s.end(), e1);
  if ((reused && (c0 == c1 || StandSideBySide(s, c0, c1))) || k1It == s.end()) {
    polygon.flags |= kBoolBoundary;
    return;
  }
  const size_t k0 = size_t(k0It - s.begin()), k1 = size_t(k1It - s.begin());
  BoolPolygon& first = solid.NewPolygon(pieces);
  first.indices.assign(s.begin(), s.begin() + std::ptrdiff_t(k0));
  if (e0 != c0) first.indices.push_back(e0);
  first.indices.insert(first.indices.end(), {c0, c1});
  first.indices.insert(first.indices.end(), s.begin() + std::ptrdiff_t(k1 + 1), s.end());
  FinishPiece(first, solid.points);
  BoolPolygon& second = solid.NewPolygon(pieces);
  second.indices.push_back(c0);
  for (size_t k = k0 + 1; k < k1 && k < s.size(); ++k) second.indices.push_back(s[k]);
  if (e1 != c1) second.indices.push_back(e1);
  second.indices.insert(second.indices.end(), {c1, c0});
  FinishPiece(second, solid.points);
}

// The frame in which polygon a lies in the plane z = 0.
DoubleMatrix44 FrameOf(Double3 normal, Double3 origin) {
  DoubleMatrix44 move;
  MakeDoubleTranslation(-origin.x, -origin.y, -origin.z, move);
  const Double3 up{0, 0, 1};
  const double angle = DoubleVectorAngle(normal, up);
  DoubleMatrix44 turn;
  if (angle > 3.1415926 && angle < 3.1415927) {
    MakeDoubleAxisRotation(3.1415926, Double3{1, 0, 0}, turn);
  } else if (angle != 0) {
    Double3 axis;
    DoubleCrossProduct(normal, up, axis);
    MakeDoubleAxisRotation(angle, axis, turn);
  } else {
    return move;
  }
  DoubleMatrix44 frame;
  MultiplyDoubleMatrix44(turn, move, frame);
  return frame;
}

bool IsUnset(Double3 n) { return n.x == kDoubleUnset || n.y == kDoubleUnset || n.z == kDoubleUnset; }

void LinkTested(BoolPolygon& p, BoolPolygon& q) {
  p.AddTested(q.serial);
  q.AddTested(p.serial);
}

// Records the pair as intersected: the pieces (or the polygons themselves
// where a side was not split) learn each other.
void RecordTested(BoolPolygon& a, BoolPolygon& b, BoolRing& piecesA, BoolRing& piecesB) {
  if (!piecesA.empty()) {
    for (BoolPolygon& pa : piecesA) {
      if (piecesB.empty()) {
        LinkTested(pa, b);
        continue;
      }
      for (BoolPolygon& pb : piecesB) pa.AddTested(pb.serial);
    }
    if (!piecesB.empty()) {
      for (BoolPolygon& pb : piecesB)
        for (BoolPolygon& pa : piecesA) pb.AddTested(pa.serial);
    }
  } else {
    for (BoolPolygon& pb : piecesB) LinkTested(a, pb);
  }
}

bool SplitPolygonPair(BoolPolygon& a, BoolPolygon& b, BoolRing& piecesA, BoolRing& piecesB, BoolSolid& solidA,
                      BoolSolid& solidB) {
  const Double3 nA = a.GetNormal(solidA.points), nB = b.GetNormal(solidB.points);
  if (IsUnset(nA) || IsUnset(nB)) return false;
  DoubleMatrix44 frame = FrameOf(nA, PolygonPoint(a, solidA.points, 0));
  const FramePolygon framedA = ToFrame(a, solidA.points, frame);
  const FramePolygon framedB = ToFrame(b, solidB.points, frame);
  Double3 b0 = PolygonPoint(b, solidB.points, 0), nBFramed = nB;
  TransformDoubleVector3D(frame, b0, nBFramed);
  double zMin = framedB.points.front().z, zMax = zMin;
  for (const Double3& p : framedB.points) {
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
  }
  if (zMax < -kFlat || zMin > kFlat || zMax - zMin < kFlat) return false;
  const Double3 b0Framed = framedB.points.front();
  const double l = nBFramed.x * b0Framed.x + nBFramed.y * b0Framed.y + nBFramed.z * b0Framed.z;
  Cuts cutsA, cutsB;
  if (!CrossPolygonWithLine(framedA, l, nBFramed.x, nBFramed.y, cutsA)) return false;
  if (!CrossPolygonWithPlane(framedB, cutsB)) return false;
  if (!CutSegmentsOverlap(cutsA.cut[0].point, cutsA.cut[1].point, cutsB.cut[0].point, cutsB.cut[1].point)) return false;
  InvertDoubleMatrix44(frame);
  SplitPolygon(a, cutsA, frame, piecesA, solidA);
  SplitPolygon(b, cutsB, frame, piecesB, solidB);
  RecordTested(a, b, piecesA, piecesB);
  return !piecesA.empty() || !piecesB.empty();
}

bool BoundsApart(const BoolPolygon& a, const BoolPolygon& b) {
  return a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y || a.min.z > b.max.z ||
         b.min.z > a.max.z;
}

bool IntersectPolygonPair(BoolPolygon& a, BoolPolygon& b, BoolRing& piecesA, BoolRing& piecesB, BoolSolid& solidA,
                          BoolSolid& solidB) {
  if (BoundsApart(a, b) || a.HasTested(b.serial)) return false;
  return SplitPolygonPair(a, b, piecesA, piecesB, solidA, solidB);
}

// The polygons of the second solid in a grid of boxes over their bounds,
// each cell listing the polygons whose bounds reach into it. A polygon of
// the first solid meets only the polygons it shares a cell with; the pairs
// it skips have bounds apart, which IntersectPolygonPair passes over
// without effect. The ring order is kept in `order`.
class RingIndex {
 public:
  explicit RingIndex(BoolRing& ring) : ring_(ring) {
    Renumber();
    if (ring.empty()) return;
    low_ = ring.front().min;
    Double3 high = ring.front().max;
    for (const BoolPolygon& q : ring) {
      low_ = Double3{std::min(low_.x, q.min.x), std::min(low_.y, q.min.y), std::min(low_.z, q.min.z)};
      high = Double3{std::max(high.x, q.max.x), std::max(high.y, q.max.y), std::max(high.z, q.max.z)};
    }
    side_ = std::clamp(int(std::cbrt(double(ring.size())) * 1.5), 1, 64);
    extent_ = Double3{Extent(low_.x, high.x), Extent(low_.y, high.y), Extent(low_.z, high.z)};
    cells_.resize(size_t(side_) * size_t(side_) * size_t(side_));
    for (BoolPolygon& q : ring) Insert(q);
  }

  // The polygons from `from` on in ring order whose bounds meet p's.
  std::vector<BoolPolygon*> Near(const BoolPolygon& p, double from) {
    std::vector<BoolPolygon*> found;
    ForCells(p, [&](std::vector<BoolPolygon*>& cell) {
      for (BoolPolygon* q : cell)
        if (q->order >= from && !BoundsApart(p, *q)) found.push_back(q);
    });
    std::sort(found.begin(), found.end(),
              [](const BoolPolygon* a, const BoolPolygon* b) { return a->order < b->order; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

  // `gone` leaves the grid; the pieces that take its place before `next`
  // (the end for none) join it.
  void Replace(BoolPolygon& gone, BoolRing& pieces, BoolRing::iterator next) {
    ForCells(gone, [&](std::vector<BoolPolygon*>& cell) {
      if (auto at = std::find(cell.begin(), cell.end(), &gone); at != cell.end()) cell.erase(at);
    });
    // The pieces are numbered between `gone` and `next`; the ring is
    // numbered anew when the numbers come too close.
    const auto stepAfter = [&] {
      const double high = next == ring_.end() ? gone.order + 1 : next->order;
      return (high - gone.order) / double(pieces.size() + 1);
    };
    double step = stepAfter();
    if (!(step > std::fabs(gone.order) * 1e-9)) {
      Renumber();
      step = stepAfter();
    }
    double at = gone.order;
    for (BoolPolygon& piece : pieces) {
      at += step;
      piece.order = at;
      Insert(piece);
    }
  }

 private:
  static double Extent(double low, double high) { return high > low ? high - low : 1; }

  void Renumber() {
    double k = 0;
    for (BoolPolygon& q : ring_) q.order = k++;
  }
  // Coordinates beyond the grid, and those that are not numbers, fall in
  // its border cells.
  int Cell(double v, double low, double extent) const {
    const double t = (v - low) / extent * side_;
    if (!(t > 0)) return 0;
    return t >= side_ - 1 ? side_ - 1 : int(t);
  }
  template <class Visit>
  void ForCells(const BoolPolygon& q, Visit&& visit) {
    if (cells_.empty()) return;
    const int x0 = Cell(q.min.x, low_.x, extent_.x), x1 = Cell(q.max.x, low_.x, extent_.x);
    const int y0 = Cell(q.min.y, low_.y, extent_.y), y1 = Cell(q.max.y, low_.y, extent_.y);
    const int z0 = Cell(q.min.z, low_.z, extent_.z), z1 = Cell(q.max.z, low_.z, extent_.z);
    for (int z = z0; z <= z1; ++z)
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          visit(cells_[(size_t(z) * size_t(side_) + size_t(y)) * size_t(side_) + size_t(x)]);
  }
  void Insert(BoolPolygon& q) {
    ForCells(q, [&](std::vector<BoolPolygon*>& cell) { cell.push_back(&q); });
  }

  BoolRing& ring_;
  Double3 low_{0, 0, 0};
  Double3 extent_{1, 1, 1};
  int side_ = 1;
  std::vector<std::vector<BoolPolygon*>> cells_;
};

// Replaces `gone` in its ring by the pieces; the pieces keep their places
// recorded, now in the ring.
void ReplaceByPieces(BoolRing& ring, BoolRing::iterator gone, BoolRing& pieces) {
  const auto after = ring.erase(gone);
  ring.splice(after, pieces);
}

}  // namespace solid_boolean_split

void SplitIntersectingPolygons(BoolSolid& solidA, BoolSolid& solidB) {
  using namespace solid_boolean_split;
  BoolRing& ringA = solidA.ring;
  BoolRing& ringB = solidB.ring;
  if (ringA.empty() || ringB.empty()) return;
  RingIndex index(ringB);
  auto a = ringA.begin();
  int steps = 0;
  for (;;) {
    // The walk runs from a's resume (else the first polygon) to the end of
    // ring B; the end of ring B stands for the wrap to its first polygon.
    const double from = a->resume ? a->resume->order : -1;
    bool aSplit = false;
    for (BoolPolygon* met : index.Near(*a, from)) {
      const auto b = met->self;
      const auto nextB = std::next(b);
      BoolRing piecesA, piecesB;
      IntersectPolygonPair(*a, *b, piecesA, piecesB, solidA, solidB);
      if (!piecesB.empty()) {
        BoolPolygon* gone = &*b;
        const auto afterA = std::next(a);
        if (afterA != ringA.end() && afterA->resume == gone) afterA->resume = &piecesB.front();
        for (BoolPolygon& p : ringA)
          if (p.resume == gone) p.resume = nullptr;
        index.Replace(*gone, piecesB, nextB);
        ReplaceByPieces(ringB, b, piecesB);
      }
      if (!piecesA.empty()) {
        const bool wrapped = nextB == ringB.end();
        for (BoolPolygon& piece : piecesA) piece.resume = wrapped ? nullptr : &*nextB;
        const auto first = piecesA.begin();
        ReplaceByPieces(ringA, a, piecesA);
        a = first;
        ++steps;
        if (wrapped && steps > kSplitStepLimit) return;
        aSplit = true;
        break;
      }
    }
    if (aSplit) continue;
    ++a;
    ++steps;
    if (a == ringA.end()) return;
  }
}
