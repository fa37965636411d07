/*
 * Reorders a face set's index by repeated edge collapse. Faces are split into fan triangles, which
 * are entered with their edges into tables looked up by point number; costs are then worked out,
 * and the cheapest edge is collapsed until the triangles or the living edges run out. Dead
 * triangles and edges stay in their vectors with a cleared flag, so positions in those vectors
 * serve as lasting identifiers. The face set then overwrites its own index with the result and
 * drops what it had derived from the old faces.
 */
#include "engine/3d/geometry/face_set_collapse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/3d/geometry/face_set.h"
#include "engine/geometry/vector_geometry.h"

namespace {

// The collapses rewrite `corner`, while `original` keeps the point numbers as given, which are the
// ones written to the order.
struct CollapseTriangle {
  std::array<int32_t, 3> original;
  std::array<int32_t, 3> corner;
  bool alive = true;
  bool Has(int32_t point) const { return std::find(corner.begin(), corner.end(), point) != corner.end(); }
};

struct CollapseEdge {
  int32_t a, b;
  bool alive = true;
  float cost = 0;
};

class EdgeCollapser {
 public:
  explicit EdgeCollapser(const XYZStream& points) : points_(points) {}

  // Adds the triangle unless a corner repeats or it is there already.
  void AddTriangle(int32_t a, int32_t b, int32_t c) {
    if (a == b || b == c || a == c) return;
    // Sorting makes turns and windings equal: (4, 2, 7) and (7, 4, 2) both give the key (2, 4, 7).
    // The triangle itself keeps the corner order it came with.
    std::array<int32_t, 3> key{a, b, c};
    std::sort(key.begin(), key.end());
    if (!seen_.insert(key).second) return;
    const size_t t = triangles_.size();
    triangles_.push_back(CollapseTriangle{{a, b, c}, {a, b, c}});
    for (int32_t p : {a, b, c}) trianglesAt_[p].push_back(t);
    AddEdge(a, b), AddEdge(b, c), AddEdge(c, a);
  }

  std::vector<int32_t> Order() {
    // Costs wait until every triangle has been added, since each depends on the triangles around
    // its edge.
    for (CollapseEdge& e : edges_) e.cost = Cost(e);
    std::vector<size_t> removed;
    while (removed.size() < triangles_.size()) {
      const size_t cheapest = Cheapest();
      // Without a living edge there is nothing valid to collapse, so the loop ends even when the
      // removal count has not been reached.
      if (cheapest == edges_.size()) break;
      Collapse(cheapest, removed);
    }
    std::vector<int32_t> order;
    order.reserve(removed.size() * 3);
    for (auto t = removed.rbegin(); t != removed.rend(); ++t)
      order.insert(order.end(), triangles_[*t].original.begin(), triangles_[*t].original.end());
    return order;
  }

 private:
  // Smaller number first, so that an edge is found from either of its ends.
  static std::pair<int32_t, int32_t> Key(int32_t a, int32_t b) { return {std::min(a, b), std::max(a, b)}; }

  void AddEdge(int32_t a, int32_t b) {
    if (edgeOf_.count(Key(a, b))) return;
    edgeOf_[Key(a, b)] = edges_.size();
    edgesAt_[a].push_back(edges_.size());
    edgesAt_[b].push_back(edges_.size());
    edges_.push_back(CollapseEdge{a, b});
  }

  float Area(const CollapseTriangle& t) const {
    const XYZ p = points_[t.corner[0]], q = points_[t.corner[1]], r = points_[t.corner[2]];
    XYZ n{};
    CrossProduct(XYZ{q.x - p.x, q.y - p.y, q.z - p.z}, XYZ{r.x - p.x, r.y - p.y, r.z - p.z}, n);
    return 0.5f * float(Distance(n));
  }

  // The length plus half the area of each living triangle on the edge.
  float Cost(const CollapseEdge& e) const {
    float cost = Distance(points_[e.a], points_[e.b]);
    if (auto at = trianglesAt_.find(e.a); at != trianglesAt_.end())
      for (size_t t : at->second)
        if (triangles_[t].alive && triangles_[t].Has(e.b)) cost += 0.5f * Area(triangles_[t]);
    return cost;
  }

  bool HasTriangles(const CollapseEdge& e) const {
    // Looking under one end is enough: a living triangle is listed under each of its corners, and
    // Collapse adds it to the kept point's list when it changes a corner.
    auto at = trianglesAt_.find(e.a);
    if (at == trianglesAt_.end()) return false;
    return std::any_of(at->second.begin(), at->second.end(),
                       [&](size_t t) { return triangles_[t].alive && triangles_[t].Has(e.b); });
  }

  // The first living edge of least cost; edges_.size() for none.
  size_t Cheapest() const {
    size_t best = edges_.size();
    for (size_t e = 0; e < edges_.size(); ++e)
      if (edges_[e].alive && (best == edges_.size() || edges_[e].cost < edges_[best].cost)) best = e;
    return best;
  }

  // Moves the edge's second end onto its first: the triangles on both ends
  // go, the others take the kept end, and edges that meet are merged.
  void Collapse(size_t edge, std::vector<size_t>& removed) {
    const int32_t keep = edges_[edge].a, gone = edges_[edge].b;
    edges_[edge].alive = false;
    edgeOf_.erase(Key(keep, gone));
    // The loop appends to the list of `keep` while walking that of `gone`. These are different
    // vectors, and an insertion into an unordered_map leaves references to its elements valid.
    for (size_t t : trianglesAt_[gone]) {
      CollapseTriangle& triangle = triangles_[t];
      if (!triangle.alive || !triangle.Has(gone)) continue;
      if (triangle.Has(keep)) {
        triangle.alive = false;
        removed.push_back(t);
        continue;
      }
      std::replace(triangle.corner.begin(), triangle.corner.end(), gone, keep);
      trianglesAt_[keep].push_back(t);
    }
    for (size_t e : edgesAt_[gone]) {
      CollapseEdge& moved = edges_[e];
      if (!moved.alive) continue;
      const int32_t other = moved.a == gone ? moved.b : moved.a;
      edgeOf_.erase(Key(gone, other));
      // With 1 kept and 2 gone, edge 2-3 turns into 1-3. If 1-3 is already known, the moved edge
      // dies, so that one pair of points never has two entries.
      if (edgeOf_.count(Key(keep, other))) {
        moved.alive = false;
        continue;
      }
      (moved.a == gone ? moved.a : moved.b) = keep;
      edgeOf_[Key(keep, other)] = e;
      edgesAt_[keep].push_back(e);
    }
    // A removed triangle had its other two edges at the kept or the gone point, so the edges now
    // listed at `keep` are the ones to test for having lost their last triangle.
    for (size_t e : edgesAt_[keep])
      if (edges_[e].alive && !HasTriangles(edges_[e])) edges_[e].alive = false;
    // Triangles that took the kept end changed their areas.
    for (size_t t : trianglesAt_[keep]) {
      const CollapseTriangle& triangle = triangles_[t];
      if (!triangle.alive) continue;
      // All three edges are costed again, including the one opposite the kept point, because the
      // triangle's area counts in each of them.
      for (int k = 0; k < 3; ++k) {
        auto found = edgeOf_.find(Key(triangle.corner[size_t(k)], triangle.corner[size_t((k + 1) % 3)]));
        if (found != edgeOf_.end()) edges_[found->second].cost = Cost(edges_[found->second]);
      }
    }
  }

  const XYZStream& points_;
  std::vector<CollapseTriangle> triangles_;
  std::vector<CollapseEdge> edges_;
  std::set<std::array<int32_t, 3>> seen_;
  std::map<std::pair<int32_t, int32_t>, size_t> edgeOf_;
  std::unordered_map<int32_t, std::vector<size_t>> trianglesAt_;
  std::unordered_map<int32_t, std::vector<size_t>> edgesAt_;
};

}  // namespace

std::vector<int32_t> CollapseOrder(const IntegerStream* index, const XYZStream* points) {
  if (!points || !index) return {};
  EdgeCollapser collapser(*points);
  ForEachFace(index, ElementCount(points), [&](int32_t, int32_t first, int32_t end) {
    // A face 4 5 6 7 gives the triangles (4, 5, 6) and (4, 6, 7).
    for (int32_t k = first + 2; k < end; ++k) collapser.AddTriangle((*index)[first], (*index)[k - 1], (*index)[k]);
  });
  return collapser.Order();
}

bool FaceSet::BuildCollapseOrder() {
  const std::vector<int32_t> order = CollapseOrder(index, GetPoints());
  // The order must fit into the existing index, which is not enlarged. A single face 0 1 2 3 -1
  // takes five entries but its two triangles need six, so the result is false and nothing has been
  // changed. A missing index or missing points give an empty order and end here too.
  if (order.empty() || order.size() > size_t(ElementCount(index))) return false;
  std::copy(order.begin(), order.end(), index->Elements());
  // The faces have changed: what was derived from them goes.
  collisionIndex_.reset();
  ClearNormals();
  ClearTexCoord();
  WriteScriptArrays();
  return true;
}
