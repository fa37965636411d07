// Picking point and line sets: their points, the edges of their polylines
// and the node drawn at each point.
#include <algorithm>
#include <vector>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/point_set.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/app/app_context.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"

namespace {

// The record's hit kind is cleared while a set tests itself, so that a hit
// of its own can be told from one found before; a miss puts it back.
class OwnHitScope {
 public:
  // A hit kind of 0 stands for "nothing found yet" while the scope lives. The record's depth is
  // left as it was, so a hit found earlier still limits what may take the record.
  explicit OwnHitScope(PickStruct& record) : record_(record), saved_(record.hitKind) { record.hitKind = 0; }
  ~OwnHitScope() {
    if (record_.hitKind == 0) record_.hitKind = saved_;
  }
  OwnHitScope(const OwnHitScope&) = delete;
  OwnHitScope& operator=(const OwnHitScope&) = delete;
  bool Hit() const { return record_.hitKind != 0; }

 private:
  PickStruct& record_;
  unsigned long saved_;
};

// The point number at position k of a chain.
int32_t ChainPoint(const IntegerStream* index, int32_t first, int32_t k) {
  // With an index, k counts index entries; without one, it counts points. For first 4 and k 2 the
  // result is the number stored in entry 6, or simply point 6.
  return index ? (*index)[first + k] : first + k;
}

}  // namespace

// One copy serves all the points, so the node itself is never moved. Its own centre is kept as an
// offset: a centre of (1, 0, 0) and a point at (5, 2, 0) place the copy at (6, 2, 0).
bool PickNodeAtPoints(const XYZStream& points, Object3D& node, XY point, Matrix4* matrix) {
  auto* copy = dynamic_cast<Object3D*>(node.Copy(nullptr, nullptr, 0, 1));
  if (!copy) return false;
  copy->flags |= kObjInternal;
  // Read from the node, because the copy's centre is overwritten in each round and adding to it
  // would pile the points up.
  const XYZ base = node.center;
  bool hit = false;
  for (int32_t k = 0, n = ElementCount(&points); k < n && !hit; ++k) {
    copy->center = XYZ{base.x + points[k].x, base.y + points[k].y, base.z + points[k].z};
    copy->PlacementChanged();
    float value = kNoPick;
    XYZ position{}, normal{};
    XY texcoord{};
    hit = copy->Pick(point, matrix, 0, value, position, normal, texcoord, false) != nullptr;
  }
  // The loop ends through its condition and not by a return, so the copy is released after a hit
  // as well as after a miss.
  copy->RemoveForDelete();
  TreeNode::Free(copy);
  return hit;
}

bool PickPointChain(const XYZStream& points, const IntegerStream* index, int32_t first, int32_t end, XY point,
                    Matrix4* matrix) {
  if (!g_appContext) return false;
  const int32_t count = ElementCount(&points);
  if (!index && end <= 0) end = count;
  const int32_t length = end - first;
  // An edge needs two points. The end is exclusive and may therefore equal the element count;
  // these checks come before the first read of index or points.
  if (first < 0 || length < 2 || (!index && end > count) || (index && end > ElementCount(index))) return false;
  OwnedBlock<GeoStream> chain(NewGeoStream(3 * length));
  if (!chain) return false;
  for (int32_t k = 0; k < length; ++k) {
    const int32_t id = ChainPoint(index, first, k);
    // One entry that names no point gives up the whole chain, before the pick record has been
    // touched.
    if (id < 0 || id >= count) return false;
    XYZ seen = points[id];
    if (matrix) Transform(*matrix, seen);
    (*chain)[3 * k] = seen.x;
    (*chain)[3 * k + 1] = seen.y;
    (*chain)[3 * k + 2] = seen.z;
  }
  const float tolerance = GetHitSettings().hitTolerance;
  uint32_t flags = 0;
  float depth = kNoPick;
  int at = 0;
  XYZ hit{};
  if (!EdgeHitTest3D(chain.get(), point.x, point.y, tolerance, tolerance, tolerance, flags, depth, at, hit))
    return false;
  PickStruct& record = g_appContext->pickInfo;
  // A greater depth is nearer. Against a recorded 5, a hit at 6 takes the record, while one at 5
  // leaves the earlier hit in place.
  if (record.depth != PickStruct::kNone && !(depth > record.depth)) return false;
  at = std::clamp(at, 0, length - 1);
  record.hitIndices.clear();
  // The record gets point numbers, not chain positions. An edge hit at position 1 of a chain over
  // points 7, 3, 9 stores 3 and 9.
  record.hitIndices.push_back(ChainPoint(index, first, at));
  if (flags & kHitEdge) {
    record.hitIndices.push_back(ChainPoint(index, first, std::min(at + 1, length - 1)));
    record.hitKind = kPickFlagEdge;
  } else {
    record.hitKind = kPickFlagNode;
  }
  record.depth = depth;
  return true;
}

// All polylines are tested even after a hit, since a later one may lie nearer and take over the
// record.
bool PickIndexPolylines(const XYZStream& points, const IntegerStream& index, XY point, Matrix4* matrix) {
  bool hit = false;
  ForEachFace(&index, ElementCount(&points), [&](int32_t, int32_t first, int32_t end) {
    if (end - first >= 2 && PickPointChain(points, &index, first, end, point, matrix)) hit = true;
  });
  return hit;
}

NamedDrawingObject* PointSet::PickSelf(XY point, Matrix4* matrix, unsigned long, float& depth, XYZ&, XYZ&, XY&,
                                       bool) {
  if (!g_appContext || ElementCount(points) == 0) return nullptr;
  Matrix4 product;
  Matrix4* m = PointPickMatrix(matrix, product);
  Object3D* shown = NodeObject();
  bool hit = false;
  // Without a node, or with a particle system as the node, the points themselves are the target.
  if (!shown || shown->IsObjectOf("ParticleSystem")) {
    // Half the drawn size, so a size of 10 at a pixelSize of 1 reaches 5 around the point. The hit
    // tolerance is the lower limit, which keeps small points pickable.
    const float radius = GetScreenMetrics().pixelSize * size * 0.5f;
    hit = PickPoint(point, m, std::max(GetHitSettings().hitTolerance, radius));
  } else {
    hit = PickNodeAtPoints(*points, *shown, point, m);
  }
  if (!hit) return nullptr;
  depth = g_appContext->pickInfo.depth;
  return this;
}

// Tests run in the order box, points, edges, node, and each runs only while the ones before it
// leave the question open. A miss of the box ends the pick at once.
NamedDrawingObject* LineSet::PickSelf(XY point, Matrix4* matrix, unsigned long, float& depth, XYZ&, XYZ&, XY&,
                                      bool) {
  if (!g_appContext || ElementCount(points) == 0) return nullptr;
  Matrix4 product;
  Matrix4* m = PointPickMatrix(matrix, product);
  const float tolerance = GetHitSettings().hitTolerance;
  XYZWHD bounds{0, 0, 0, 0, 0, 0};
  BoundBoxBeforeTransform(bounds, 0);
  unsigned long boxFlags = 0;
  if (!PickOnBox(point, tolerance, m, bounds, boxFlags)) return nullptr;
  PickStruct& record = g_appContext->pickInfo;
  bool hit = PickPoint(point, m, tolerance);
  if (!hit) {
    OwnHitScope own(record);
    if (index)
      PickIndexPolylines(*points, *index, point, m);
    else
      PickPointChain(*points, nullptr, 0, 0, point, m);
    // Has to be read inside the block: when the scope ends, the hit kind of an older hit may be
    // put back.
    hit = own.Hit();
  }
  if (!hit && NodeObject()) hit = PickNodeAtPoints(*points, *NodeObject(), point, m);
  if (!hit) return nullptr;
  depth = record.depth;
  return this;
}
