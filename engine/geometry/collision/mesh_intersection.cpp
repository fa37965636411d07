/*
 * Sweeps a sphere of the record's radius from `from` to `to` against grid meshes and indexed face
 * sets. A face is laid into the plane z = 0, the path is cut at height radius, and that point is
 * tested against the face's 2D polygon; grids also test their edges. Among the hits the one
 * farthest from `to` is preferred, since it comes earliest on the path. The winner is written to
 * the record after the walk and the whole step is moved back, except that a collapsed grid cell
 * answers at once and leaves the step in place.
 */
#include "engine/geometry/collision/mesh_intersection.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/collision/sphere_intersection.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

using OwnedGeoStream = OwnedBlock<GeoStream>;

// The closed 2D polygon of the points' x and y.
OwnedGeoStream Polygon(std::span<const XYZ> points) {
  OwnedGeoStream polygon(NewGeoStream(int(points.size()) * 2));
  if (!polygon) return polygon;
  float* f = polygon->Elements();
  for (XYZ p : points) {
    *f++ = p.x;
    *f++ = p.y;
  }
  return polygon;
}

// The hit word and index of the point against the polygon, with the
// application's interior setting and no tolerance.
uint32_t PolygonHit(std::span<const XYZ> points, XYZ q, int& index) {
  OwnedGeoStream polygon = Polygon(points);
  // When the polygon cannot be allocated the word stays 0, which callers read as a miss.
  uint32_t hit = 0;
  index = 0;
  if (polygon) CommonHitTest(polygon.get(), q.x, q.y, hit, GetHitSettings().interiorTest, 0, index);
  return hit;
}

void MoveStepBack(CollisionStruct& record, float distance) {
  // The direction is taken before either end changes, and both ends shift by the same distance, so
  // the step keeps its length: z from 10 to 0 moved by 3 becomes 13 to 3.
  XYZ back = Minus(record.from, record.to);
  record.from = MovedAlong(record.from, back, distance);
  record.to = MovedAlong(record.to, back, distance);
}

}  // namespace

// Lays the edge along +y with a at the origin, so the test becomes one against an upright cylinder
// of radius R. An entry beyond the edge's ends is not a hit in itself; then the path has to pass
// closer than R to one of the two end points. `out` is written only when the result is true.
bool CollisionEdge(float R, XYZ a, XYZ b, XYZ from, XYZ to, XYZ& out) {
  XYZ along = Minus(b, a);
  CollisionFrame frame;
  translation_3d(-a.x, -a.y, -a.z, frame.in);
  Matrix4 turn;
  if (RotationOnto(along, XYZ{0, 1, 0}, turn)) array_multiplication_444(turn, frame.in, frame.in);
  if (!frame.Complete()) return false;
  XYZ f = frame.In(from), t = frame.In(to);
  XYZ q;
  if (!CylinderEntryPointY(q, R, 0, f, t)) return false;
  // The frame only shifts and turns, so the length measured outside it also holds inside.
  float length = Length(along);
  if (q.y >= 0 && q.y <= length) {
    out = frame.Out(q);
    return true;
  }
  for (XYZ end : {XYZ{0, length, 0}, zeroPoint3}) {
    XYZ foot;
    float dist;
    if (DistanceToLine(end, f, t, foot, dist) && dist < R) {
      out = frame.Out(foot);
      return true;
    }
  }
  return false;
}

XY GetGridTexturePoint(uint32_t hit, int index, int row, int column, const XYMatrix* texture) {
  if (!texture || texture->PointCount() == 0) return zeroPoint;
  auto at = [texture](int r, int c) {
    // Clamping lets a texture grid smaller than the mesh repeat its last row or column instead of
    // being read out of bounds.
    r = std::clamp(r, 0, texture->rows - 1);
    c = std::clamp(c, 0, texture->columns - 1);
    return texture->Points()[int64_t(r) * texture->columns + c];
  };
  // The cell's corners in the order of its hit polygon: A, B, D, C.
  const XY corners[4] = {at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row + 1, column)};
  int i = std::clamp(index, 0, 3);
  if (hit & kHitVertex) return corners[i];
  if (hit & kHitEdge) {
    // Edge i runs from corner i to the next one, and edge 3 closes from C to A. With A (0, 0), B
    // (1, 0), D (1, 1) and C (0, 1), edge 1 gives (1, 0.5); a hit inside the cell gives the mean
    // (0.5, 0.5).
    XY p = corners[i], q = corners[(i + 1) % 4];
    return XY{(p.x + q.x) / 2, (p.y + q.y) / 2};
  }
  return XY{(corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4,
            (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4};
}

namespace {

// One walk over a grid for one record. It holds references to both and never resets its candidate,
// so an object serves a single Run within the call that made it.
class GridWalk {
 public:
  GridWalk(CollisionStruct& record, const XYZMatrix& grid, const XYMatrix* texture)
      : record_(record), grid_(grid), texture_(texture) {}

  uint8_t Run();

 private:
  struct Candidate {
    // Distance from `to` back to the best hit, which for edges includes their weight. Starting at
    // -1 means that no hit has been taken yet.
    float best = -1;
    XYZ normal = zeroVector3;
    XYZ contact = zeroPoint3;
    XY texture = zeroPoint;
  };

  XYZ At(int row, int column) const { return grid_.Points()[int64_t(row) * grid_.columns + column]; }
  XYZ CellNormal(int row, int column) const {
    // The third argument is the corner below A and the fourth the one diagonally opposite. The
    // result stays unnormalised, so Run can recognise a collapsed cell by an exact zero.
    return GetNormal(At(row, column), At(row, column + 1), At(row + 1, column), At(row + 1, column + 1));
  }
  XYZ UnitCellNormal(int row, int column) const {
    XYZ n = CellNormal(row, column);
    Normalization(n);
    return n;
  }
  XY EdgeTexture(int r0, int c0, int r1, int c1) const;
  bool DegenerateCell(int row, int column);
  void HitCell(int row, int column, XYZ n);
  void HitEdge(int r0, int c0, int r1, int c1, XYZ normal, float weight);

  CollisionStruct& record_;
  const XYZMatrix& grid_;
  const XYMatrix* texture_;
  Candidate candidate_;
};

// A cell that has collapsed to a line or a point answers at once when `to`
// lies within the radius of a corner or of an edge.
bool GridWalk::DegenerateCell(int row, int column) {
  const int corners[4][2] = {{row, column}, {row, column + 1}, {row + 1, column}, {row + 1, column + 1}};
  for (const auto& c : corners) {
    XYZ p = At(c[0], c[1]);
    // Only the end of the step is tested here, not the path. back_off becomes the depth of
    // overlap: radius 2 and distance 0.5 give 1.5.
    float dist = Distance(p, record_.to);
    if (dist <= record_.radius) {
      record_.contact = p;
      record_.normal = PointNormal(c[0], c[1], &grid_);
      record_.back_off = record_.radius - dist;
      return true;
    }
  }
  // A-B, B-D, D-C, C-A
  const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (const auto& e : edges) {
    const int* p = corners[e[0]];
    const int* q = corners[e[1]];
    XYZ foot;
    float dist;
    if (!DistanceToLine(record_.to, At(p[0], p[1]), At(q[0], q[1]), foot, dist) || dist > record_.radius) continue;
    XYZ n = Plus(PointNormal(p[0], p[1], &grid_), PointNormal(q[0], q[1], &grid_));
    Normalization(n);
    record_.normal = n;
    record_.back_off = record_.radius - dist;
    record_.contact = foot;
    return true;
  }
  return false;
}

// Tests the face of one cell and keeps the hit in candidate_ if it beats the earlier ones; the
// record itself is not written.
void GridWalk::HitCell(int row, int column, XYZ n) {
  CollisionFrame frame;
  bool turned;
  if (!MakePlaneFrame(At(row, column), n, record_.from, frame, turned)) return;
  XYZ f = frame.In(record_.from), t = frame.In(record_.to);
  // The frame puts the start at z >= 0, so a positive product means that the step ends before the
  // sphere reaches the plane. With radius 1 and a start at 5, an end at 3 gives 10 and is dropped,
  // while an end at 0.5 gives -2.5 and goes on.
  if ((t.z - record_.radius) * f.z > 0) return;
  XYZ q = PathAtHeight(t, f, record_.radius);
  if (q.x == kUnsetValue) return;
  // The corners go round the cell as A, B, D, C, because grid order would make the outline cross
  // itself. A is repeated to close it, and a hit on that last point is counted as index 0 below.
  const XYZ polygon[5] = {frame.In(At(row, column)), frame.In(At(row, column + 1)), frame.In(At(row + 1, column + 1)),
                          frame.In(At(row + 1, column)), frame.In(At(row, column))};
  int index;
  uint32_t hit = PolygonHit(polygon, q, index);
  if (hit == 0) return;
  if (index == kHitLastPoint) index = 0;
  q = frame.Out(q);
  float dist = Distance(record_.to, q);
  if (dist <= candidate_.best) return;
  candidate_.best = dist;
  candidate_.contact = q;
  candidate_.normal = turned ? Negated(n) : n;
  if (hit & kHitVertex) {
    // index 0, 1, 2, 3: A, B, D, C
    const int vertex[4][2] = {{row, column}, {row, column + 1}, {row + 1, column + 1}, {row + 1, column}};
    const int* v = vertex[std::clamp(index, 0, 3)];
    // Several cells can meet at a corner, so the normal averaged over them replaces that of this
    // one cell.
    candidate_.normal = PointNormal(v[0], v[1], &grid_);
  }
  candidate_.texture = GetGridTexturePoint(hit, index, row, column, texture_);
}

XY GridWalk::EdgeTexture(int r0, int c0, int r1, int c1) const {
  // With kHitVertex and index 0 the lookup returns the texture coordinate of exactly the grid
  // point named.
  XY p = GetGridTexturePoint(kHitVertex, 0, r0, c0, texture_);
  XY q = GetGridTexturePoint(kHitVertex, 0, r1, c1, texture_);
  return XY{(p.x + q.x) / 2, (p.y + q.y) / 2};
}

void GridWalk::HitEdge(int r0, int c0, int r1, int c1, XYZ normal, float weight) {
  XYZ point;
  if (!CollisionEdge(record_.radius, At(r0, c0), At(r1, c1), record_.from, record_.to, point)) return;
  float dist = Distance(record_.to, point);
  if (dist <= candidate_.best) return;
  // The plain distance is compared but the weighted one is stored: an inner edge hit 2 away is
  // kept as 3, so a later edge must be more than 3 away to replace it.
  candidate_.best = weight * dist;
  candidate_.normal = normal;
  candidate_.contact = point;
  candidate_.texture = EdgeTexture(r0, c0, r1, c1);
}

uint8_t GridWalk::Run() {
  int rows = grid_.rows, columns = grid_.columns;
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i + 1 < columns; ++i) {
      // All faces come before the edges, so an edge has to beat the best face hit. A collapsed
      // cell has no plane to test and ends the walk at once if it is touched, whatever candidate
      // was found before.
      XYZ n = CellNormal(j, i);
      if (!IsZero(n))
        HitCell(j, i, n);
      else if (DegenerateCell(j, i))
        return 1;
    }
  // Inner edges lie between two cells; on the first row or column the cell
  // across a closed seam is the second.
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i + 1 < columns; ++i) {
      // Unit normals are summed so that both cells count equally whatever their size. With 5
      // closed rows the cells are 0 to 3, so the one across the seam from cell 0 is rows - 2 = 3.
      XYZ own = UnitCellNormal(j, i);
      XYZ rowNormal = own;
      if (j > 0)
        rowNormal = Plus(own, UnitCellNormal(j - 1, i));
      else if (grid_.closedRows)
        rowNormal = Plus(own, UnitCellNormal(rows - 2, i));
      HitEdge(j, i, j, i + 1, rowNormal, 1.5f);
      XYZ columnNormal = own;
      if (i > 0)
        columnNormal = Plus(own, UnitCellNormal(j, i - 1));
      else if (grid_.closedColumns)
        columnNormal = Plus(own, UnitCellNormal(j, columns - 2));
      HitEdge(j, i, j + 1, i, columnNormal, 1.5f);
    }
  // The loop above visits only the first row line and first column line of each cell, so the last
  // line in each direction is added here, with weight 1.
  for (int i = 0; i + 1 < columns; ++i) {
    XYZ n = UnitCellNormal(rows - 2, i);
    if (grid_.closedRows) n = Plus(n, UnitCellNormal(0, i));
    HitEdge(rows - 1, i, rows - 1, i + 1, n, 1);
  }
  for (int j = 0; j + 1 < rows; ++j) {
    XYZ n = UnitCellNormal(j, columns - 2);
    if (grid_.closedColumns) n = Plus(n, UnitCellNormal(j, 0));
    HitEdge(j, columns - 1, j + 1, columns - 1, n, 1);
  }
  if (candidate_.best <= 0) return 0;
  Normalization(candidate_.normal);
  record_.normal = candidate_.normal;
  record_.contact = candidate_.contact;
  record_.tex_u = candidate_.texture.x;
  record_.tex_v = candidate_.texture.y;
  // The weight can make the distance longer than the step, so it is capped: for a step of 10, a
  // stored 12 moves it back by 10.2.
  MoveStepBack(record_, std::min(candidate_.best, 1.02f * Distance(record_.to, record_.from)));
  return 1;
}

}  // namespace

uint8_t CollisionGrid(CollisionStruct& record, const XYZMatrix* grid, const XYMatrix* texture) {
  // Below two rows or columns there is no cell, and the indices rows - 2 and columns - 2 in Run
  // would turn negative.
  if (!grid || grid->rows < 2 || grid->columns < 2) return 0;
  return GridWalk(record, *grid, texture).Run();
}

// Needs the face's normal in record.normal on entry, since it defines the plane, and may flip it
// towards the mover even when the result is a miss. Returns the distance from `to` to the contact,
// or -1 for a miss.
float CollisionFace(CollisionStruct& record, std::span<const XYZ> face) {
  if (face.empty()) return -1;
  CollisionFrame frame;
  bool turned;
  if (!MakePlaneFrame(face[0], record.normal, record.from, frame, turned)) return -1;
  if (turned) record.normal = Negated(record.normal);
  XYZ f = frame.In(record.from), t = frame.In(record.to);
  if ((t.z - record.radius) * f.z > 0) return -1;
  std::vector<XYZ> polygon(face.begin(), face.end());
  for (XYZ& p : polygon) p = frame.In(p);
  XYZ q = PathAtHeight(t, f, record.radius);
  int index;
  if (PolygonHit(polygon, q, index) == 0) return -1;
  // The contact is the path point at height radius above the plane, so it marks the mover's centre
  // on touching and not a point of the face itself.
  record.contact = frame.Out(q);
  return Distance(record.to, record.contact);
}

namespace {

// The face set's points and face normals, in the world when it is placed.
struct PlacedFaces {
  std::vector<XYZ> points;
  std::vector<XYZ> normals;
};

PlacedFaces PlaceFaces(Object3DInterface& object, const XYZStream& points, const XYZStream& normals) {
  // Works on copies, so placing them leaves the face set's own streams unchanged.
  PlacedFaces placed{{points.Elements(), points.Elements() + points.count},
                     {normals.Elements(), normals.Elements() + normals.count}};
  Matrix4 placement;
  if (object.GetGeometryMatrix(placement)) {
    for (XYZ& p : placed.points) Transform(placement, p);
    for (XYZ& n : placed.normals) TransformVector(placement, n);
  }
  return placed;
}

}  // namespace

// Uses record.normal and record.contact as working space for each face, so they describe a contact
// only when the result is 1.
uint8_t CollisionFaceSet(CollisionStruct& record, Object3DInterface* faceSet) {
  FaceSetInterface* faces = faceSet ? faceSet->AsFaceSetInterface() : nullptr;
  if (!faces) return 0;
  const XYZStream* points = faces->GetPoints();
  const XYZStream* normals = faces->GetFaceNormals();
  const IntegerStream* indices = faces->FaceIndices();
  if (ElementCount(points) == 0 || ElementCount(normals) == 0 || ElementCount(indices) == 0) return 0;
  PlacedFaces placed = PlaceFaces(*faceSet, *points, *normals);
  float length = Distance(record.to, record.from);
  float best = -1;
  XYZ bestNormal = zeroVector3, bestContact = zeroPoint3;
  std::vector<XYZ> face;
  size_t faceNumber = 0;
  bool faceValid = true;
  // Indices 0, 1, 2, -1, 2, 1, 3, -1 give two faces with normals 0 and 1. A face is tested when
  // its negative index arrives, so trailing points without one are ignored.
  for (int k = 0, n = ElementCount(indices); k < n && faceNumber < placed.normals.size(); ++k) {
    int index = (*indices)[k];
    if (index >= 0) {
      // A face naming a point the set does not have is skipped.
      if (size_t(index) < placed.points.size())
        face.push_back(placed.points[size_t(index)]);
      else
        faceValid = false;
      continue;
    }
    // The normal is used up for a skipped face too, otherwise the following faces would get the
    // wrong ones.
    record.normal = placed.normals[faceNumber++];
    float d = faceValid ? CollisionFace(record, face) : -1;
    // A hit as far away as the step is long, or farther, is not on this step.
    if (d > 0 && d < length && d > best) {
      best = d;
      bestNormal = record.normal;
      bestContact = record.contact;
    }
    face.clear();
    faceValid = true;
  }
  // This covers both no hit (-1) and a contact so close to `to` that moving back would change
  // almost nothing.
  if (best <= 0.0001f) return 0;
  record.normal = bestNormal;
  record.contact = bestContact;
  MoveStepBack(record, best);
  return 1;
}
