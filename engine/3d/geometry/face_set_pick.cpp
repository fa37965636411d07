// What a face set answers about the space it fills: the face, edge or point
// under a window point, the nearest face along a ray and the height of the
// highest face below a point.
#include "engine/3d/geometry/face_set_pick.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/face_set_texcoord.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_pick.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/app/app_context.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"

namespace {

XYZ CornerDifference(XYZ a, XYZ b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The comparison is exact, so even a tiny difference between two corners counts as a direction and
// only coinciding corners give a null vector.
bool VectorIsNull(XYZ v) { return v.x == 0 && v.y == 0 && v.z == 0; }

XYZ CornerCross(XYZ a, XYZ b) {
  XYZ out{};
  CrossProduct(a, b, out);
  return out;
}

// The polygon of the points' (x, y), or their (z, x) with `zx`.
OwnedBlock<GeoStream> FacePolygon(std::span<const XYZ> corners, bool zx) {
  // Two numbers are stored per corner: a quad takes eight, and corner k sits at 2k and 2k + 1. A
  // failed allocation comes back as an empty block, which both callers check before the hit test.
  OwnedBlock<GeoStream> outline(NewGeoStream(int(corners.size()) * 2));
  if (!outline) return outline;
  for (size_t k = 0; k < corners.size(); ++k) {
    (*outline)[int(2 * k)] = zx ? corners[k].z : corners[k].x;
    (*outline)[int(2 * k + 1)] = zx ? corners[k].x : corners[k].y;
  }
  return outline;
}

// The matrix of a pick or ray test: `matrix` times the node's world
// placement, or either alone; null for neither (`out` holds the product).
Matrix4* FacePickMatrix(Object3D& node, Matrix4* matrix, Matrix4& out) {
  Matrix4 placement;
  const bool placed = node.GetGeometryMatrix(placement);
  // Points pass through the node's placement first and through `matrix` second, so the order of
  // the factors matters.
  if (matrix && placed) array_multiplication_444(*matrix, placement, out);
  else if (matrix) std::memcpy(out, *matrix, sizeof(Matrix4));
  else if (placed) std::memcpy(out, placement, sizeof(Matrix4));
  else return nullptr;
  // The result points at the caller's own `out`, which therefore has to live as long as the
  // pointer is used.
  return &out;
}

// (x, y, z) through the inverse of the matrix, unchanged without one or
// when it cannot be inverted.
XYZ UnprojectedByPick(const Matrix4* matrix, XYZ p) {
  if (!matrix) return p;
  Matrix4 inverse;
  // The inversion overwrites its argument, so it runs on a copy and the pick matrix stays usable
  // for later calls.
  std::memcpy(inverse, *matrix, sizeof(Matrix4));
  if (GetInverseMatrix(inverse)) Transform(inverse, p);
  return p;
}

// One face under a window point: its corners (point numbers, own space and
// through the pick matrix), the hit word and corner or edge number that
// CommonHitTest gave, and the depth there.
struct FaceUnderPoint {
  // The three lists run in parallel: entry k of each describes the same corner, and `number`
  // indexes all of them. For an edge, `number` is its first corner and the next one is its second,
  // wrapping round: edge 3 of a quad joins corners 3 and 0.
  std::vector<int32_t> ids;
  std::vector<XYZ> model;
  std::vector<XYZ> seen;
  uint32_t code = 0;
  int number = 0;
  float depth = kNoPick;
};

// False when an entry of the range names no point.
bool CollectFaceCorners(FaceSet& faces, Matrix4* matrix, int32_t first, int32_t end, FaceUnderPoint& hit) {
  // Corners are appended, so the hit passed in has to start empty. After a failure it is left
  // partly filled and its lists no longer cover the whole face.
  const XYZStream* p = faces.GetPoints();
  const int32_t count = ElementCount(p);
  if (first < 0 || end > ElementCount(faces.index)) return false;
  for (int32_t k = first; k < end; ++k) {
    const int32_t id = (*faces.index)[k];
    if (id < 0 || id >= count) return false;
    hit.ids.push_back(id);
    hit.model.push_back((*p)[id]);
    XYZ seen = (*p)[id];
    if (matrix) Transform(*matrix, seen);
    hit.seen.push_back(seen);
  }
  return true;
}

// The depth of the projected face under (x, y) for a hit word.
float ProjectedFaceDepth(std::span<const XYZ> seen, uint32_t code, int number, XY point) {
  const int n = int(seen.size());
  if (n == 0) return kNoPick;
  // A hit word may carry several bits. Corner goes before edge and edge before inside, the same
  // precedence as in RecordedFaceKind and FaceHitDetail, so depth, recorded points and detail all
  // describe one element.
  if (code & kHitVertex) return seen[size_t(number % n)].z;
  if (code & kHitEdge) return EdgeDepth(seen[size_t(number % n)], seen[size_t((number + 1) % n)], point.x, point.y);
  if (!(code & kHitInside)) return kNoPick;
  // A polygon of more than four corners takes its depth from the first four alone.
  if (n >= 4) return PlaneDepthAt(point.x, point.y, seen[0], seen[1], seen[2], seen[3]);
  if (n < 3) return kNoPick;
  // Solves the triangle's plane for z. With corners (0,0,5), (1,0,6) and (0,1,5) the normal is
  // along (-1,0,1), so at x = 0.5, y = 0 the depth is 5 - (-0.5 / 1) = 5.5. The sign and length of
  // the normal cancel in the division.
  XYZ normal = CornerCross(CornerDifference(seen[1], seen[0]), CornerDifference(seen[2], seen[0]));
  if (VectorIsNull(normal)) return kNoPick;
  Normalization(normal);
  // A triangle seen exactly edge-on has no single depth at the point; returning here keeps the
  // division below from dividing by zero.
  if (normal.z == 0) return 0;
  return seen[0].z - (normal.x * (point.x - seen[0].x) + normal.y * (point.y - seen[0].y)) / normal.z;
}

// Whether the face of entries [first, end) lies under the point; fills the
// hit when it does.
bool TestFaceUnderPoint(FaceSet& faces, XY point, Matrix4* matrix, float tolerance, int32_t first, int32_t end, FaceUnderPoint& hit) {
  if (end <= first || !CollectFaceCorners(faces, matrix, first, end, hit)) return false;
  OwnedBlock<GeoStream> outline = FacePolygon(hit.seen, false);
  if (!outline) return false;
  int number = 0;
  CommonHitTest(outline.get(), point.x, point.y, hit.code, GetHitSettings().interiorTest, tolerance, number);
  if (!hit.code) return false;
  // Folds the number into the corner range so that it can index the lists: on a quad, 4 becomes 0
  // and a negative number becomes 0. The size is not zero here, because an empty range was turned
  // away at the start.
  hit.number = number < 0 ? 0 : number % int(hit.seen.size());
  hit.depth = ProjectedFaceDepth(hit.seen, hit.code, hit.number, point);
  // A hit without a usable depth, such as the inside of a degenerate triangle, counts as a miss.
  return hit.depth != kNoPick;
}

// The point numbers that make up the element hit, and its kind.
unsigned long RecordedFaceKind(const FaceUnderPoint& hit, std::vector<int>& ids) {
  // Relies on `number` having been folded below the corner count by TestFaceUnderPoint; only the
  // edge's second corner needs wrapping here.
  const int n = int(hit.ids.size());
  if (hit.code & kHitVertex) {
    ids = {hit.ids[size_t(hit.number)]};
    return kPickFlagNode;
  }
  if (hit.code & kHitEdge) {
    ids = {hit.ids[size_t(hit.number)], hit.ids[size_t((hit.number + 1) % n)]};
    return kPickFlagEdge;
  }
  ids.assign(hit.ids.begin(), hit.ids.end());
  return kPickFlagInside;
}

// The position, normal and texture coordinate at the hit, in the face
// set's own space.
void FaceHitDetail(FaceSet& faces, XY point, Matrix4* matrix, const FaceUnderPoint& hit, XYZ& position, XYZ& normal,
                XY& texcoord) {
  const int n = int(hit.ids.size());
  XYZStream* vertexNormals = faces.GetVertexNormals();
  auto vertexNormal = [&](int corner) {
    const int32_t id = hit.ids[size_t(corner)];
    // The normals may be fewer than the points; a corner beyond their end gets a null normal.
    return id < ElementCount(vertexNormals) ? (*vertexNormals)[id] : XYZ{0, 0, 0};
  };
  auto* texture = dynamic_cast<Texture*>(faces.GetTexture());
  // Without a Texture there are no coordinates, and `texcoord` keeps whatever the caller put in
  // it.
  OwnedBlock<XYStream> coords(texture ? PointTexCoordsByWrap(faces.GetPoints(), texture) : nullptr);
  auto coord = [&](int corner) {
    const int32_t id = hit.ids[size_t(corner)];
    return id < ElementCount(coords.get()) ? (*coords)[id] : XY{0, 0};
  };
  // A corner's position is read straight from the model, which avoids the rounding of a trip
  // through the inverse matrix. This branch returns before the final Normalization, so the stored
  // vertex normal is handed out unchanged.
  if (hit.code & kHitVertex) {
    position = hit.model[size_t(hit.number)];
    if (coords) texcoord = coord(hit.number);
    normal = vertexNormal(hit.number);
    return;
  }
  const XYZ seen{point.x, point.y, hit.depth};
  position = UnprojectedByPick(matrix, seen);
  if (hit.code & kHitEdge) {
    const int a = hit.number, b = (hit.number + 1) % n;
    if (coords) texcoord = EdgeTexCoord(point, hit.seen[size_t(a)], hit.seen[size_t(b)], coord(a), coord(b));
    // An edge takes the mean of its two end normals, while the inside of a face uses the geometric
    // normal of its corners and ignores the vertex normals.
    const XYZ na = vertexNormal(a), nb = vertexNormal(b);
    normal = XYZ{(na.x + nb.x) / 2, (na.y + nb.y) / 2, (na.z + nb.z) / 2};
  } else if (n == 3) {
    // The triangle is measured in model space, to match the position that was just unprojected.
    // The quad below works with the window point instead, so it needs the corners as seen.
    const XYZ corners[3] = {hit.model[0], hit.model[1], hit.model[2]};
    if (coords) texcoord = GetTriangleTexCoord({coord(0), coord(1), coord(2)}, corners, position);
    normal = CornerCross(CornerDifference(corners[1], corners[0]), CornerDifference(corners[2], corners[0]));
  } else if (n >= 4) {
    const XYZ quad[4] = {hit.seen[0], hit.seen[1], hit.seen[2], hit.seen[3]};
    if (coords) texcoord = QuadShares(point, quad).Blend({coord(0), coord(1), coord(2), coord(3)});
    normal = GetNormal(hit.model[0], hit.model[1], hit.model[2], hit.model[3]);
  }
  Normalization(normal);
}

// Calls visit(first, end) for every face closed by a terminator.
template <class Visit>
void ForEachClosedFace(FaceSet& faces, Visit&& visit) {
  const int32_t entries = ElementCount(faces.index);
  ForEachFace(faces.index, ElementCount(faces.GetPoints()), [&](int32_t, int32_t first, int32_t end) {
    // A last face that runs to the end of the index has no entry at `end` and is skipped. With
    // three points, a terminator and three more points there are 7 entries: the first face ends at
    // 3 and is visited, the second ends at 7 and is not.
    if (end < entries) visit(first, end);
  });
}

}  // namespace

// ---- Polygon arithmetic

XYZ GetPolygonNormal(const Matrix4* matrix, std::span<const XYZ> corners) {
  if (corners.empty()) return XYZ{0, 0, 0};
  auto at = [&](size_t k) {
    XYZ p = corners[k];
    if (matrix) Transform(*matrix, p);
    return p;
  };
  const XYZ origin = at(0);
  XYZ first{0, 0, 0};
  size_t k = 1;
  // Finds the first corner that differs from the origin. The step of k still runs after `first` is
  // set, so the second loop goes on with the following corner.
  for (; k < corners.size() && VectorIsNull(first); ++k) {
    const XYZ d = CornerDifference(at(k), origin);
    if (VectorIsNull(d)) continue;
    first = d;
    Normalization(first);
  }
  // Corners in the same direction as `first` are passed over. For (0,0,0), (2,0,0), (4,0,0),
  // (0,3,0), `first` is (1,0,0), the third corner repeats it, and the fourth gives the cross
  // product with (0,1,0). Both factors have unit length, so the length of the result is the sine
  // of the angle between them.
  for (; k < corners.size(); ++k) {
    XYZ d = CornerDifference(at(k), origin);
    if (VectorIsNull(d)) continue;
    Normalization(d);
    if (!SamePoint(d, first)) return CornerCross(first, d);
  }
  return XYZ{0, 0, 0};
}

float GetPolygonPlaneHeight(float x, float z, std::span<const XYZ> corners) {
  if (corners.empty()) return kNoPick;
  const XYZ p = corners[0];
  XYZ n = GetPolygonNormal(nullptr, corners);
  if (VectorIsNull(n)) return p.y;
  // Unit length makes the threshold below a test of steepness alone, whatever the size of the
  // polygon.
  Normalization(n);
  if (std::fabs(n.y) < 0.0001f) return p.y;
  // Solves the plane for y. A face through (0,0,0), (2,2,0) and (0,0,2) rises with x: its normal
  // is along (1,-1,0), and x = 1, z = 0 gives 0 - (1 / -1) = 1.
  return p.y - ((z - p.z) * n.z + (x - p.x) * n.x) / n.y;
}

bool GetHeightInPolygon(float x, float z, std::span<const XYZ> corners, float& height) {
  const int n = int(corners.size());
  OwnedBlock<GeoStream> outline = FacePolygon(corners, true);
  if (n == 0 || !outline) return false;
  uint32_t code = 0;
  int number = 0;
  const HitSettings& settings = GetHitSettings();
  // The outline holds (z, x) pairs, so the point is passed in the same swapped order; exchanging
  // the two would test a mirrored position.
  CommonHitTest(outline.get(), z, x, code, settings.interiorTest, settings.hitTolerance, number);
  // An empty polygon has already returned, so the remainder is never taken by zero.
  number = number < 0 ? 0 : number % n;
  if (code & kHitVertex) height = corners[size_t(number)].y;
  else if (code & kHitEdge) height = EdgeHeight(corners[size_t(number)], corners[size_t((number + 1) % n)], XYZ{x, 0, z});
  else if (code & kHitInside) height = GetPolygonPlaneHeight(x, z, corners);
  else return false;
  return true;
}

XY GetTriangleTexCoord(const XY (&coords)[3], const XYZ (&corners)[3], XYZ position) {
  float loX = corners[0].x, hiX = loX, loY = corners[0].y, hiY = loY;
  float loU = coords[0].x, hiU = loU, loV = coords[0].y, hiV = loV;
  for (int k = 1; k < 3; ++k) {
    loX = std::min(loX, corners[k].x), hiX = std::max(hiX, corners[k].x);
    loY = std::min(loY, corners[k].y), hiY = std::max(hiY, corners[k].y);
    loU = std::min(loU, coords[k].x), hiU = std::max(hiU, coords[k].x);
    loV = std::min(loV, coords[k].y), hiV = std::max(hiV, coords[k].y);
  }
  // Example: corners spanning x 0 to 4 with u 0.2 to 0.6 give u = 0.2 + 1/4 * 0.4 = 0.3 at x = 1.
  // A triangle with almost no extent on an axis takes the first corner's value, which avoids
  // dividing by nearly zero. The position's z plays no part.
  const float u = hiX - loX < 0.00001f ? coords[0].x : loU + (position.x - loX) / (hiX - loX) * (hiU - loU);
  const float v = hiY - loY < 0.00001f ? coords[0].y : loV + (position.y - loY) / (hiY - loY) * (hiV - loV);
  return XY{u, v};
}

// ---- Face set

NamedDrawingObject* FaceSet::PickSelf(XY point, Matrix4* matrix, unsigned long, float& depth, XYZ& position,
                                      XYZ& normal, XY& texcoord, bool detail) {
  if (!g_appContext || ElementCount(GetPoints()) == 0) return nullptr;
  Matrix4 product;
  Matrix4* m = FacePickMatrix(*this, matrix, product);
  XYZWHD bounds{0, 0, 0, 0, 0, 0};
  BoundBoxBeforeTransform(bounds, 0);
  const float tolerance = GetHitSettings().hitTolerance;
  unsigned long flags = 0;
  // The bounding box is a cheap rejection before any face is projected; a miss here leaves the
  // pick record untouched.
  if (!PickOnBox(point, tolerance, m, bounds, flags)) return nullptr;
  PickStruct& record = g_appContext->pickInfo;
  // The record is shared through the app context and may hold an earlier pick. Its kind is cleared
  // for the test and put back on a miss; depth and indices need no restoring, since PickFace and
  // PickPoint write them only when they accept a hit.
  const unsigned long savedKind = record.hitKind;
  record.hitKind = 0;
  // The detail is worked out once, for the face that is kept.
  int32_t keptFirst = -1, keptEnd = -1;
  ForEachClosedFace(*this, [&](int32_t first, int32_t end) {
    // PickFace accepts a face only if it beats the recorded depth, so the last accepted range is
    // the winning one.
    if (PickFace(point, m, first, end, position, normal, texcoord, false)) keptFirst = first, keptEnd = end;
  });
  FaceUnderPoint kept;
  if (keptFirst >= 0 && detail && TestFaceUnderPoint(*this, point, m, tolerance, keptFirst, keptEnd, kept))
    FaceHitDetail(*this, point, m, kept, position, normal, texcoord);
  // Single points are tried only when no face took the pick.
  if (keptFirst < 0 && PickPoint(point, m, tolerance)) record.hitKind = kPickFlagNode;
  else if (keptFirst < 0) {
    record.hitKind = savedKind;
    return nullptr;
  }
  depth = record.depth;
  return this;
}

bool FaceSet::PickFace(XY point, Matrix4* matrix, int32_t first, int32_t end, XYZ& position, XYZ& normal,
                       XY& texcoord, bool detail) {
  FaceUnderPoint hit;
  if (!g_appContext) return false;
  if (!TestFaceUnderPoint(*this, point, matrix, GetHitSettings().hitTolerance, first, end, hit)) return false;
  PickStruct& record = g_appContext->pickInfo;
  // The greater depth wins and a tie keeps the earlier pick: with 0.4 recorded, another 0.4 is
  // refused and 0.5 replaces it. An empty record takes the first hit.
  if (record.depth != PickStruct::kNone && !(hit.depth > record.depth)) return false;
  record.depth = hit.depth;
  record.hitKind = RecordedFaceKind(hit, record.hitIndices);
  if (detail) FaceHitDetail(*this, point, matrix, hit, position, normal, texcoord);
  return true;
}

float FaceSet::GetFaceDepth(XY point, Matrix4* matrix, uint32_t code, int32_t first, int32_t end, int number) {
  FaceUnderPoint face;
  // No hit test runs here; the caller supplies the hit word and number. A negative number is
  // refused because its remainder would index before the first corner, while one that is too large
  // wraps round.
  if (end <= first || number < 0 || !CollectFaceCorners(*this, matrix, first, end, face)) return kNoPick;
  return ProjectedFaceDepth(face.seen, code, number, point);
}

bool IndexedGeometry::PickPoint(XY point, Matrix4* matrix, float tolerance) {
  if (!g_appContext || !points) return false;
  int32_t best = -1;
  float bestDepth = kNoPick;
  unsigned long bestFlags = 0;
  for (int32_t k = 0, n = ElementCount(points); k < n; ++k) {
    // The depth is that of the point as seen, comparable with the faces'.
    XYZ seen = (*points)[k];
    if (matrix) Transform(*matrix, seen);
    unsigned long flags = 0;
    float depth = kNoPick;
    // Of the points within tolerance the greatest depth is kept, and the lowest-numbered one on a
    // tie.
    if (!PickOnNode(point, tolerance, seen, flags, depth) || (best >= 0 && !(depth > bestDepth))) continue;
    best = k, bestDepth = depth, bestFlags = flags;
  }
  PickStruct& record = g_appContext->pickInfo;
  // The best point still has to beat what the record already holds; otherwise the record is left
  // as it was.
  if (best < 0 || (record.depth != PickStruct::kNone && !(record.depth < bestDepth))) return false;
  record.hitIndices = {best};
  record.hitKind = bestFlags;
  record.depth = bestDepth;
  return true;
}

bool FaceSet::GetHeight(XYZ point, float& height) {
  XYZStream* shared = GetPoints();
  if (!shared || !index) return false;
  // The placement is applied to a copy, so the face set's own points stay in their own space.
  std::vector<XYZ> placed(shared->Elements(), shared->Elements() + ElementCount(shared));
  Matrix4 placement;
  if (GetGeometryMatrix(placement))
    for (XYZ& p : placed) Transform(placement, p);
  float best = kNoPick;
  std::vector<XYZ> corners;
  ForEachFace(index, int32_t(placed.size()), [&](int32_t, int32_t first, int32_t end) {
    corners.clear();
    for (int32_t k = first; k < end; ++k) corners.push_back(placed[size_t((*index)[k])]);
    float h = 0;
    // Only heights strictly below the point count, and the highest of them wins: faces at 1, 3 and
    // 7 under a point at y = 5 give 3.
    if (GetHeightInPolygon(point.x, point.z, corners, h) && h < point.y && (best == kNoPick || h > best)) best = h;
  });
  if (best == kNoPick) return false;
  height = best;
  return true;
}

bool FaceSet::GetRayHitPosition(Matrix4* matrix, XYZ& position, XYZ& normal, XY& texcoord, float& distance) {
  if (ElementCount(GetPoints()) == 0 || !index) return false;
  Matrix4 product;
  Matrix4* m = FacePickMatrix(*this, matrix, product);
  // The matrix is expected to bring the ray onto the z axis, starting at the origin. Every face is
  // then tested at (0, 0) with no tolerance, and the depth found is the distance along the ray.
  const XY axis{0, 0};
  FaceUnderPoint nearest;
  bool found = false;
  ForEachClosedFace(*this, [&](int32_t first, int32_t end) {
    FaceUnderPoint hit;
    // Faces at or behind the start of the ray are dropped. Unlike PickSelf, the smallest depth
    // wins here.
    if (!TestFaceUnderPoint(*this, axis, m, 0, first, end, hit) || !(hit.depth > 0)) return;
    if (found && !(hit.depth < nearest.depth)) return;
    nearest = std::move(hit);
    found = true;
  });
  if (!found) return false;
  // For a corner hit FaceHitDetail would give the corner itself. The position is worked out
  // separately below, so that it lies on the ray at `distance` for every kind of hit.
  XYZ unused{};
  FaceHitDetail(*this, axis, m, nearest, unused, normal, texcoord);
  distance = nearest.depth;
  position = UnprojectedByPick(m, XYZ{0, 0, distance});
  // Seen from inside the face set's box the faces turn their backs.
  XYZWHD bounds{0, 0, 0, 0, 0, 0};
  BoundBoxBeforeTransform(bounds, 0);
  if (m) Transform(m, bounds);
  // The ray starts at the origin, so this asks whether the start lies strictly inside the
  // transformed box. A box with no extent on some axis cannot contain it, and the normal of a flat
  // face set is not turned.
  if (bounds.x < 0 && bounds.x + bounds.w > 0 && bounds.y < 0 && bounds.y + bounds.h > 0 && bounds.z < 0 &&
      bounds.z + bounds.d > 0)
    normal = XYZ{-normal.x, -normal.y, -normal.z};
  return true;
}
