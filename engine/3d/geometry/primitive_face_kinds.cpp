// The primitive kinds' points and faces: pyramid, tube, torus, cylinder, box
// and plane. Every quad is counter-clockwise seen from outside, except the
// torus's, whose normals point into its tube.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "engine/3d/geometry/primitive_face.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/matrix.h"

namespace {

constexpr float kPrimitiveTurn = 6.2831852f;
constexpr float kPrimitiveQuarterTurn = 1.5707963f;

// A ring of `count` points at height y and radius r about the y axis, the
// first on +z, turning towards +x.
void PutRing(XYZStream& p, int32_t first, int32_t stride, int32_t count, float y, float r) {
  // The division needs a count above 0, which the callers check first. With 4 points the step is a
  // quarter turn and the ring runs +z, +x, -z, -x, counter-clockwise seen from above. The face
  // generators rely on that direction. A stride above 1 leaves gaps for another ring, as the tube
  // uses.
  const float step = kPrimitiveTurn / float(count);
  for (int32_t j = 0; j < count; ++j) {
    const float a = float(j) * step;
    p[first + j * stride] = XYZ{std::sin(a) * r, y, std::cos(a) * r};
  }
}

}  // namespace

// ---- Pyramid ----------------------------------------------------------------------

Pyramid::Pyramid(unsigned long classId, const char* name, NamedObject* parent) : PrimitiveFace(classId, name, parent) {}

// The extra point is the apex. The sum is made in 64 bits, so the largest 32-bit edge count cannot
// wrap round to a negative number and slip under the limit.
bool Pyramid::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &edges && !PrimitivePointsAllowed(this, "edges", int64_t(IncomingInt(value, edges)) + 1))
    return false;
  return PrimitiveFace::AllowAttrChange(member, value);
}

XYZStream* Pyramid::GeneratePoints() {
  // The field is public and can be set without passing AllowAttrChange, so the limit is tested
  // again before edges + 1 is computed in 32 bits. Point 0 is the apex and points 1 to edges are
  // the base ring; GenerateFaces counts on that layout.
  if (edges <= 0 || int64_t(edges) + 1 > kMaxPrimitivePoints) return nullptr;
  XYZStream* p = NewXYZStream(edges + 1);
  if (!p) return nullptr;
  (*p)[0] = XYZ{0, h / 2, 0};
  PutRing(*p, 1, 1, edges, -h / 2, r);
  return p;
}

IntegerStream* Pyramid::GenerateFaces() {
  if (edges <= 0) return nullptr;
  // Each side takes 4 entries and the base fan 4 * (edges - 2), so 8 per edge is enough: 4 edges
  // need 16 + 8 = 24 of the 32 reserved.
  FaceListBuilder faces(size_t(edges) * 8);
  if (!(style & kFaceNoBottom)) {
    std::vector<int32_t> base;
    // The ring runs counter-clockwise seen from above, so the base lists it backwards to face
    // downwards.
    for (int32_t i = edges; i >= 1; --i) base.push_back(i);
    faces.Polygon(base);
  }
  // The last side closes the ring by going back to point 1: with 4 edges it is the triangle 0, 4,
  // 1.
  for (int32_t i = 0; i < edges; ++i) faces.Triangle(0, i + 1, i + 1 < edges ? i + 2 : 1);
  return faces.Release();
}

// ---- GeoTube ----------------------------------------------------------------------

GeoTube::GeoTube(unsigned long classId, const char* name, NamedObject* parent) : PrimitiveFace(classId, name, parent) {
  shape_hint = kShapeHintCylinder;
}

bool GeoTube::ShapesMesh(const void* member) const {
  return member == &edges || member == &height_step || member == &length || member == &inner_r_top ||
         member == &inner_r_bottom || member == &outer_r_top || member == &outer_r_bottom;
}

bool GeoTube::AllowAttrChange(void* member, TaggedValue& value) {
  // Only the member being changed is read from the new value; the other count keeps its stored
  // value, so the product is the one the mesh would have. A height_step below 2 counts as 2
  // because GeneratePoints raises it: 12 edges with a height_step of 1 are checked as 2 * 12 * 2 =
  // 48 points.
  const int32_t e = member == &edges ? IncomingInt(value, edges) : edges;
  const int32_t s = member == &height_step ? IncomingInt(value, height_step) : height_step;
  if ((member == &edges || member == &height_step) &&
      !PrimitivePointsAllowed(this, member == &edges ? "edges" : "height_step",
                              2 * int64_t(std::max(e, 0)) * std::max(s, 2)))
    return false;
  return PrimitiveFace::AllowAttrChange(member, value);
}

XYZStream* GeoTube::GeneratePoints() {
  // The raised count is written back to the field, not just used here: GenerateFaces returns null
  // for a value below 2, and the steps below divide by s - 1.
  if (height_step < 2) height_step = 2;
  const int32_t e = edges, s = height_step;
  if (e <= 0 || 2 * int64_t(e) * s > kMaxPrimitivePoints) return nullptr;
  XYZStream* p = NewXYZStream(2 * e * s);
  if (!p) return nullptr;
  const float rise = length / float(s - 1);
  const float outerStep = (outer_r_top - outer_r_bottom) / float(s - 1);
  const float innerStep = (inner_r_top - inner_r_bottom) / float(s - 1);
  // Outer points get the even numbers and inner points the odd ones. With 12 edges, level 0 fills
  // 0 to 23, and level 1 starts with outer point 24 and inner point 25. The radii change evenly
  // from bottom to top.
  for (int32_t k = 0; k < s; ++k) {
    const float y = -length / 2 + float(k) * rise;
    PutRing(*p, 2 * k * e, 2, e, y, outer_r_bottom + float(k) * outerStep);
    PutRing(*p, 2 * k * e + 1, 2, e, y, inner_r_bottom + float(k) * innerStep);
  }
  return p;
}

IntegerStream* GeoTube::GenerateFaces() {
  const int32_t e = edges, s = height_step;
  if (e <= 0 || s < 2) return nullptr;
  // These two must match the numbering in GeneratePoints. The remainder closes the ring: with 12
  // edges, outer(1, 12) is 24, the same point as outer(1, 0).
  auto outer = [e](int32_t k, int32_t j) { return 2 * (k * e + j % e); };
  auto inner = [e](int32_t k, int32_t j) { return 2 * (k * e + j % e) + 1; };
  // A quad becomes two triangles of 4 entries. Two end rings of e quads and s - 1 steps with two
  // walls of e quads make 2 * e * s quads, so 16 * e * s entries are exactly enough.
  FaceListBuilder faces(size_t(e) * size_t(s) * 16);
  if (!(style & kFaceNoBottom))
    for (int32_t j = 0; j < e; ++j) faces.Quad(outer(0, j), inner(0, j), inner(0, j + 1), outer(0, j + 1));
  if (!(style & kFaceNoTop))
    for (int32_t j = 0; j < e; ++j)
      faces.Quad(outer(s - 1, j), outer(s - 1, j + 1), inner(s - 1, j + 1), inner(s - 1, j));
  for (int32_t k = 1; k < s; ++k) {
    // The two walls wind in opposite directions, so the outer one faces away from the axis and the
    // inner one faces towards it.
    for (int32_t j = 0; j < e; ++j) faces.Quad(outer(k - 1, j), outer(k - 1, j + 1), outer(k, j + 1), outer(k, j));
    for (int32_t j = 0; j < e; ++j) faces.Quad(inner(k - 1, j), inner(k, j), inner(k, j + 1), inner(k - 1, j + 1));
  }
  return faces.Release();
}

// ---- GeoTorus ---------------------------------------------------------------------

GeoTorus::GeoTorus(unsigned long classId, const char* name, NamedObject* parent)
    : PrimitiveFace(classId, name, parent) {
  shape_hint = kShapeHintCylinder;
}

bool GeoTorus::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &edges || member == &section_edges) {
    const int32_t e = member == &edges ? IncomingInt(value, edges) : edges;
    const int32_t s = member == &section_edges ? IncomingInt(value, section_edges) : section_edges;
    // Both counts must be positive before the product means anything, since two negative counts
    // would multiply to a positive number. Counts of 0 or less are not refused at this point;
    // GeneratePoints returns null for them.
    if (e > 0 && s > 0 &&
        !PrimitivePointsAllowed(this, member == &edges ? "edges" : "section_edges", int64_t(e) * s))
      return false;
  }
  return PrimitiveFace::AllowAttrChange(member, value);
}

XYZStream* GeoTorus::GeneratePoints() {
  const int32_t e = edges, s = section_edges;
  if (e <= 0 || s <= 0 || int64_t(e) * s > kMaxPrimitivePoints) return nullptr;
  XYZStream* p = NewXYZStream(e * s);
  if (!p) return nullptr;
  // The tube's radius is half the gap between the radii and its centre line lies midway: 5 and 10
  // give 2.5 and 7.5. The absolute value lets inner_r exceed outer_r without a negative tube
  // radius.
  const float rho = std::fabs(outer_r - inner_r) / 2;
  const float bigR = (inner_r + outer_r) / 2;
  const float sigma = kPrimitiveTurn / float(s);
  const float along = kPrimitiveTurn / float(e);
  for (int32_t k = 0; k < e; ++k) {
    // A section is laid out round the origin in the xy plane, then turned and moved onto the
    // centre line. The quarter turn puts the first section on +x: for k = 0 the turn is zero and
    // the shift is (7.5, 0, 0) by default, so its first point (2.5, 0, 0) lands at (10, 0, 0), on
    // the outer radius.
    const float a = float(k) * along + kPrimitiveQuarterTurn;
    Matrix4 turn, move, ring;
    rotation_y(a - kPrimitiveQuarterTurn, turn);
    translation_3d(bigR * std::sin(a), 0, bigR * std::cos(a), move);
    array_multiplication_444(move, turn, ring);
    for (int32_t i = 0; i < s; ++i) {
      XYZ q{rho * std::cos(float(i) * sigma), rho * std::sin(float(i) * sigma), 0};
      Transform(ring, q);
      (*p)[k * s + i] = q;
    }
  }
  return p;
}

IntegerStream* GeoTorus::GenerateFaces() {
  const int32_t e = edges, s = section_edges;
  if (e <= 0 || s <= 0) return nullptr;
  FaceListBuilder faces(size_t(e) * size_t(s) * 8);
  for (int32_t k = 0; k < e; ++k) {
    // The mesh closes both along the ring and round the section. With 20 edges and 8 section
    // edges, the last quad is 159, 152, 0, 7, joining section 19 to section 0.
    const int32_t next = k + 1 < e ? k + 1 : 0;
    for (int32_t i = 0; i < s; ++i) {
      const int32_t in = (i + 1) % s;
      faces.Quad(k * s + i, k * s + in, next * s + in, next * s + i);
    }
  }
  return faces.Release();
}

// ---- GeoCylinder ------------------------------------------------------------------

GeoCylinder::GeoCylinder(unsigned long classId, const char* name, NamedObject* parent)
    : PrimitiveFace(classId, name, parent) {
  shape_hint = kShapeHintCylinder;
}

bool GeoCylinder::AllowAttrChange(void* member, TaggedValue& value) {
  // A value below 2 is refused here, where the tube would raise it, because GeneratePoints gives
  // nothing for it and has no correction of its own.
  if (member == &height_step && IncomingInt(value, height_step) <= 1) {
    RefusePrimitiveValue(this, "height_step", "below 2");
    return false;
  }
  if (member == &edges || member == &height_step) {
    const int32_t e = member == &edges ? IncomingInt(value, edges) : edges;
    const int32_t s = member == &height_step ? IncomingInt(value, height_step) : height_step;
    if (e > 0 && !PrimitivePointsAllowed(this, member == &edges ? "edges" : "height_step", int64_t(e) * s))
      return false;
  }
  return PrimitiveFace::AllowAttrChange(member, value);
}

XYZStream* GeoCylinder::GeneratePoints() {
  const int32_t e = edges, s = height_step;
  // At least two rings are needed, as the height and radius steps divide by s - 1.
  if (e <= 0 || s < 2 || int64_t(e) * s > kMaxPrimitivePoints) return nullptr;
  XYZStream* p = NewXYZStream(e * s);
  if (!p) return nullptr;
  const float rise = h / float(s - 1);
  const float widen = (r_top - r_bottom) / float(s - 1);
  // Ring k takes the points k * e to k * e + e - 1, bottom first; by default 0 to 11 lie at y = -5
  // and 12 to 23 at y = 5. A radius of 0 still writes e points, all in one place, so the face
  // numbering is the same for a cone.
  for (int32_t k = 0; k < s; ++k) PutRing(*p, k * e, 1, e, float(k) * rise - h / 2, r_bottom + float(k) * widen);
  return p;
}

IntegerStream* GeoCylinder::GenerateFaces() {
  const int32_t e = edges, s = height_step;
  // With a single edge, jn below would equal j and each side quad would collapse to a line.
  if (e < 2 || s < 2) return nullptr;
  FaceListBuilder faces(size_t(e) * size_t(s) * 8 + 8 * size_t(e));
  std::vector<int32_t> cap;
  if (!(style & kFaceNoBottom)) {
    // Backwards for the bottom and forwards for the top, so that each cap faces out of the
    // cylinder.
    for (int32_t j = e - 1; j >= 0; --j) cap.push_back(j);
    faces.Polygon(cap);
  }
  if (!(style & kFaceNoTop)) {
    cap.clear();
    for (int32_t j = 0; j < e; ++j) cap.push_back((s - 1) * e + j);
    faces.Polygon(cap);
  }
  for (int32_t k = 1; k < s; ++k)
    for (int32_t j = 0; j < e; ++j) {
      // The remainder joins the last column to the first: with 12 edges and two rings, the last
      // quad is 11, 0, 12, 23.
      const int32_t jn = (j + 1) % e;
      faces.Quad((k - 1) * e + j, (k - 1) * e + jn, k * e + jn, k * e + j);
    }
  return faces.Release();
}

// ---- GeoBox -----------------------------------------------------------------------

GeoBox::GeoBox(unsigned long classId, const char* name, NamedObject* parent) : PrimitiveFace(classId, name, parent) {
  shape_hint = kShapeHintBox;
}

bool GeoBox::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &level) {
    const int32_t n = IncomingInt(value, level);
    if (n <= 0) {
      RefusePrimitiveValue(this, "level", "not above 0");
      return false;
    }
    // The count is n + 1 rings of 4n points plus two insides of (n - 1)² points, which adds up to
    // 6n² + 2: 8 for level 1, 24 + 2 = 26 for level 2.
    if (!PrimitivePointsAllowed(this, "level", 6 * int64_t(n) * n + 2)) return false;
  }
  return PrimitiveFace::AllowAttrChange(member, value);
}

void GeoBox::WhenAttributeChanged(void* member) {
  // A new level renumbers the points, so face edits made for the old level would name other
  // points. A new size moves the points but keeps their numbers, and the edits stay.
  if (member == &level && Realized()) DropIndexEdits();
  PrimitiveFace::WhenAttributeChanged(member);
}

XYZStream* GeoBox::MakeCornerPoints() {
  XYZStream* p = NewXYZStream(8);
  if (!p) return nullptr;
  const float w = size.x / 2, hh = size.y / 2, d = size.z / 2;
  // Corners 0 to 3 go round the bottom and corner k + 4 lies straight above corner k.
  // MakeCornerFaces depends on both facts.
  const XYZ corners[8] = {{-w, -hh, -d}, {-w, -hh, d}, {w, -hh, d}, {w, -hh, -d},
                          {-w, hh, -d},  {-w, hh, d},  {w, hh, d},  {w, hh, -d}};
  for (int32_t k = 0; k < 8; ++k) (*p)[k] = corners[k];
  return p;
}

IntegerStream* GeoBox::MakeCornerFaces() {
  FaceListBuilder faces(48);
  faces.Quad(0, 1, 5, 4);
  faces.Quad(1, 2, 6, 5);
  faces.Quad(2, 3, 7, 6);
  faces.Quad(3, 0, 4, 7);
  if (!(style & kFaceNoTop)) faces.Quad(4, 5, 6, 7);
  if (!(style & kFaceNoBottom)) faces.Quad(0, 3, 2, 1);
  return faces.Release();
}

XYZStream* GeoBox::MakeGridPoints() {
  const int32_t n = level;
  const int64_t count = 6 * int64_t(n) * n + 2;
  if (n < 2 || count > kMaxPrimitivePoints) return nullptr;
  XYZStream* p = NewXYZStream(int(count));
  if (!p) return nullptr;
  // These are full sizes, halved where they are used, while MakeCornerPoints holds half sizes
  // under the same names.
  const float w = size.x, hh = size.y, d = size.z;
  const float ws = w / float(n), hs = hh / float(n), ds = d / float(n);
  int32_t at = 0;
  // Each of the four runs starts on a corner and stops one step before the next, so no corner is
  // written twice. At level 2 and size 10 the bottom ring starts (-5, -5, -5), (-5, -5, 0), (-5,
  // -5, 5), (0, -5, 5).
  for (int32_t k = 0; k <= n; ++k) {
    const float y = float(k) * hs - hh / 2;
    for (int32_t j = 0; j < n; ++j) (*p)[at++] = XYZ{-w / 2, y, float(j) * ds - d / 2};
    for (int32_t j = 0; j < n; ++j) (*p)[at++] = XYZ{float(j) * ws - w / 2, y, d / 2};
    for (int32_t j = 0; j < n; ++j) (*p)[at++] = XYZ{w / 2, y, d / 2 - float(j) * ds};
    for (int32_t j = 0; j < n; ++j) (*p)[at++] = XYZ{w / 2 - float(j) * ws, y, -d / 2};
  }
  // The loops skip the border, which the first and last rings already hold. The order, bottom
  // before top and rows along z before columns along x, is what lattice in GenerateFaces computes.
  for (const float y : {-hh / 2, hh / 2})
    for (int32_t i = 1; i < n; ++i)
      for (int32_t j = 1; j < n; ++j) (*p)[at++] = XYZ{float(j) * ws - w / 2, y, float(i) * ds - d / 2};
  return p;
}

XYZStream* GeoBox::GeneratePoints() { return level <= 1 ? MakeCornerPoints() : MakeGridPoints(); }

IntegerStream* GeoBox::GenerateFaces() {
  // The test must stay the same as in GeneratePoints, because the two layouts number their points
  // differently.
  if (level <= 1) return MakeCornerFaces();
  const int32_t n = level, ring = 4 * n;
  FaceListBuilder faces(size_t(6) * size_t(n) * size_t(n) * 8);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t j = 0; j < ring; ++j) {
      const int32_t jn = (j + 1) % ring;
      faces.Quad(k * ring + j, k * ring + jn, (k + 1) * ring + jn, (k + 1) * ring + j);
    }
  // A cap is the (n + 1) × (n + 1) lattice of row r (along z) and column c
  // (along x): its border lies on a ring, its inside on the cap's own points.
  const int32_t bottomInside = ring * (n + 1);
  // At level 3 a ring has 12 points, so the bottom's inside starts at 48 and the top's at 52, and
  // the points end at 55.
  const int32_t topInside = bottomInside + (n - 1) * (n - 1);
  auto lattice = [n](int32_t ringStart, int32_t inside, int32_t r, int32_t c) {
    // The ring runs up column 0, along row n, back down column n and then back along row 0, so the
    // last two sides count downwards. At level 2, with the ring at 0, (0, 1) is point 7, (1, 2) is
    // point 5 and the middle (1, 1) is the first inside point.
    if (r == 0) return ringStart + (c == 0 ? 0 : 4 * n - c);
    if (c == 0) return ringStart + r;
    if (r == n) return ringStart + n + c;
    if (c == n) return ringStart + 3 * n - r;
    return inside + (r - 1) * (n - 1) + (c - 1);
  };
  // The border cells from the corner at the ring's first point round the
  // cap, then the inner cells row by row.
  std::vector<std::pair<int32_t, int32_t>> cells;
  // Each run stops one cell short of the corner that the next run starts with, so a corner cell is
  // listed once. At level 3 the runs give 8 cells and the inner loop adds the ninth.
  for (int32_t c = 0; c < n - 1; ++c) cells.emplace_back(0, c);
  for (int32_t r = 0; r < n - 1; ++r) cells.emplace_back(r, n - 1);
  for (int32_t c = n - 1; c > 0; --c) cells.emplace_back(n - 1, c);
  for (int32_t r = n - 1; r > 0; --r) cells.emplace_back(r, 0);
  for (int32_t r = 1; r < n - 1; ++r)
    for (int32_t c = 1; c < n - 1; ++c) cells.emplace_back(r, c);
  if (!(style & kFaceNoBottom))
    for (auto [r, c] : cells) {
      auto at = [&](int32_t rr, int32_t cc) { return lattice(0, bottomInside, rr, cc); };
      faces.Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
    }
  if (!(style & kFaceNoTop))
    for (auto [r, c] : cells) {
      auto at = [&](int32_t rr, int32_t cc) { return lattice(n * ring, topInside, rr, cc); };
      // The same cells as the bottom's, with the second and fourth corners swapped so that the top
      // faces up.
      faces.Quad(at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1));
    }
  return faces.Release();
}

// ---- GeoPlane ---------------------------------------------------------------------

GeoPlane::GeoPlane(unsigned long classId, const char* name, NamedObject* parent)
    : PrimitiveFace(classId, name, parent) {
  shape_hint = kShapeHintPlane;
}

int32_t GeoPlane::DefaultWrapMode() { return ix_style == kIndexHexagon ? kWrapHexagonGrid : kWrapPlane; }

void GeoPlane::TransferAttributes(Object* target, Dictionary* map) {
  PrimitiveFace::TransferAttributes(target, map);
  // A target that is not a GeoPlane is left without a ratio.
  if (auto* plane = dynamic_cast<GeoPlane*>(target)) plane->ratio = ratio;
}

bool GeoPlane::AllowAttrChange(void* member, TaggedValue& value) {
  // Both counts are checked as at least 2, the value RaiseGridCounts would give them, so the
  // product matches the mesh that would be generated.
  if (member == &i_num || member == &j_num) {
    const int32_t rows = member == &i_num ? IncomingInt(value, i_num) : i_num;
    const int32_t columns = member == &j_num ? IncomingInt(value, j_num) : j_num;
    if (!PrimitivePointsAllowed(this, member == &i_num ? "i_num" : "j_num",
                                int64_t(std::max(rows, 2)) * std::max(columns, 2)))
      return false;
  }
  return PrimitiveFace::AllowAttrChange(member, value);
}

void GeoPlane::RaiseGridCounts() {
  i_num = std::max(i_num, 2);
  j_num = std::max(j_num, 2);
}

void GeoPlane::WhenAttributeChanged(void* member) {
  // GeoPlane does not override ShapesMesh, so it drops its generated mesh itself. These members go
  // straight to NamedObject and bypass the PrimitiveFace handling, which ix_style and the
  // remaining members still get.
  if (member == &x_size || member == &y_size || member == &i_num || member == &j_num || member == &keep_ratio) {
    RaiseGridCounts();
    if (Realized()) ClearPoints();
    NamedObject::WhenAttributeChanged(member);
    return;
  }
  if (member == &ix_style && Realized()) ClearPoints();
  PrimitiveAttributeChanged(member);
}

XYZStream* GeoPlane::GeneratePoints() {
  // Raised here as well as in GenerateFaces, so both work with the same counts, and the divisions
  // by columns - 1 and rows - 1 never meet zero.
  RaiseGridCounts();
  const int32_t rows = i_num, columns = j_num;
  if (int64_t(rows) * columns > kMaxPrimitivePoints) return nullptr;
  float x = x_size, y = y_size;
  if (keep_ratio) {
    // The height is a divisor in the comparison below, so one near zero or negative gives no
    // points.
    if (y < 1e-7f) return nullptr;
    auto* texture = dynamic_cast<Texture*>(GetTexture());
    const float c = texture ? texture->Aspect() : 1.0f;
    ratio = c;
    // The plane shrinks in one direction to fit inside x_size by y_size. For a 10 by 10 plane, an
    // aspect of 2 keeps the width and makes the height 5; an aspect of 0.5 makes the width 5. Only
    // the local sizes change, so the fields keep what was set.
    if (c < x / y)
      x = c * y;
    else if (c > 1e-6f)
      y = x / c;
  }
  XYZStream* p = NewXYZStream(rows * columns);
  if (!p) return nullptr;
  if (ix_style == kIndexHexagon) {
    const float e = x / float(columns - 1);
    const float rise = y / (float(rows) - 0.5f);
    for (int32_t i = 0; i < rows; ++i) {
      const float at = -y / 2 + float(i) * rise;
      const float shift = i % 2 == 0 ? e / 2 - e : 0.0f;
      (*p)[i * columns] = XYZ{-x / 2, at, 0};
      // Inner points of even rows sit half a column to the left of those in odd rows, while the
      // first and last points line up in all rows and keep the sides straight. With 3 columns and
      // a width of 2, even rows are at -1, -0.5, 0.5 and odd rows at -1, 0, 0.5.
      for (int32_t m = 1; m < columns - 1; ++m) (*p)[i * columns + m] = XYZ{-x / 2 + shift + float(m) * e, at, 0};
      (*p)[i * columns + columns - 1] = XYZ{-x / 2 + (float(columns) - 1.5f) * e, at, 0};
    }
    return p;
  }
  const float across = x / float(columns - 1), rise = y / float(rows - 1);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j)
      (*p)[i * columns + j] = XYZ{float(j) * across - x / 2, float(i) * rise - y / 2, 0};
  return p;
}

IntegerStream* GeoPlane::GenerateFaces() {
  RaiseGridCounts();
  const int32_t rows = i_num, columns = j_num;
  FaceListBuilder faces(size_t(rows) * size_t(columns) * 8);
  for (int32_t i = 0; i + 1 < rows; ++i)
    for (int32_t j = 0; j + 1 < columns; ++j) {
      // The corners run counter-clockwise seen from +z, row by row as GeneratePoints wrote them.
      // With 10 columns the first cell is 0, 1, 11, 10.
      const int32_t a = i * columns + j, b = a + 1, c = a + columns + 1, d = a + columns;
      if (ix_style != kIndexHexagon) {
        faces.Quad(a, b, c, d);
      } else if (i % 2 == 0) {
        // The diagonal alternates with the row shift: an even row's inner points lie left of the
        // next row's, so the cell is cut from b to d, and in odd rows from a to c. That puts each
        // inner triangle's tip over the middle of its base.
        faces.Triangle(a, b, d);
        faces.Triangle(b, c, d);
      } else {
        faces.Triangle(a, c, d);
        faces.Triangle(a, b, c);
      }
    }
  return faces.Release();
}
