/*
 * Generates the points and triangles of a sphere subdivided from an icosahedron, and of the
 * tetrahedron, octahedron, icosahedron and dodecahedron. For the sphere, GeneratePoints settles
 * the level, writes unit points ring by ring from the bottom pole to the top and scales them by r.
 * GenerateFaces repeats the same ring layout from level alone and joins neighbouring rings, so the
 * two must agree on order and sizes. GeneratePoints has to run first when level is negative,
 * because it replaces that value with the chosen one.
 */
#include "engine/3d/geometry/geo_sphere.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr float kSectorAngle = 1.2566371f;  // a fifth of a turn

// One ring of the subdivided sphere: its first point and size, and where its
// points stand round the y axis, in fifths of a turn: point m at
// (offset + 2m) / denominator. Consecutive rings are joined by following
// both rings round at once.
struct SphereRing {
  int32_t start;
  int32_t size;
  int64_t offset;
  int64_t denominator;
  // Wraps round, so the place after the last point is the ring's first point and the joining
  // closes without a special case.
  int32_t Point(int32_t m) const { return start + m % size; }
};

// Whether point m of ring a stands before point n of ring b (-1), with it
// (0) or after it (1).
int CompareRingPlaces(const SphereRing& a, int32_t m, const SphereRing& b, int32_t n) {
  // Cross-multiplies in integers, so equal places compare as exactly equal. Point 1 of a ring with
  // offset 0 and denominator 2 and point 2 of one with offset 0 and denominator 4 both stand at 1:
  // 2 * 4 = 4 * 2.
  const int64_t left = (a.offset + 2 * int64_t(m)) * b.denominator;
  const int64_t right = (b.offset + 2 * int64_t(n)) * a.denominator;
  return left < right ? -1 : left > right ? 1 : 0;
}

// The triangles between a lower ring and the ring above it: each step takes
// the next point of the ring whose next point comes first round the axis
// (of two that come together, the one of the ring that is behind).
void JoinRings(const SphereRing& lower, const SphereRing& upper, FaceListBuilder& faces) {
  // Each pass advances one ring by one point and adds one triangle, so rings of 5 and 10 points
  // give 15. Both kinds of triangle run the same way round, counter-clockwise seen from outside in
  // right-handed axes.
  int32_t i = 0, j = 0;
  while (i < lower.size || j < upper.size) {
    bool upperStep = i == lower.size;
    if (i < lower.size && j < upper.size) {
      const int next = CompareRingPlaces(upper, j + 1, lower, i + 1);
      // From a ring of 5 to one of 10, the upper ring steps to 0.5 first. Both next points then
      // stand at 1, and the lower ring, still at 0, steps; the tie rule thus gives the regular
      // pattern of three triangles per fifth.
      upperStep = next < 0 || (next == 0 && CompareRingPlaces(upper, j, lower, i) < 0);
    }
    if (upperStep) {
      faces.Triangle(lower.Point(i), upper.Point(j + 1), upper.Point(j));
      ++j;
    } else {
      faces.Triangle(lower.Point(i), lower.Point(i + 1), upper.Point(j));
      ++i;
    }
  }
}

XYZ Scaled(const XYZ& p, float f) { return XYZ{p.x * f, p.y * f, p.z * f}; }

template <size_t N>
XYZStream* PointsOf(const XYZ (&list)[N]) {
  XYZStream* p = NewXYZStream(int(N));
  if (p)
    for (size_t k = 0; k < N; ++k) (*p)[int(k)] = list[k];
  return p;
}

IntegerStream* TrianglesOf(std::initializer_list<int32_t> corners) {
  FaceListBuilder faces(corners.size() / 3 * 4);
  for (auto c = corners.begin(); c + 2 < corners.end(); c += 3) faces.Triangle(c[0], c[1], c[2]);
  return faces.Release();
}

}  // namespace

// ---- GeoSphere -------------------------------------------------------------------

GeoSphere::GeoSphere(unsigned long classId, const char* name, NamedObject* parent)
    : PrimitiveFace(classId, name, parent) {
  shape_hint = kShapeHintSphere;
}

bool GeoSphere::AllowAttrChange(void* member, TaggedValue& value) {
  // Negative levels pass this test, as they ask ChooseLevel to pick one. The limit is also spelled
  // out in the message and has to be changed together with the constant.
  if (member == &level && IncomingInt(value, level) > kMaxGeoSphereLevel) {
    RefusePrimitiveValue(this, "level", "above 200");
    return false;
  }
  return PrimitiveFace::AllowAttrChange(member, value);
}

void GeoSphere::WhenAttributeChanged(void* member) {
  if (member == &r || member == &style) {
    ClearPoints();
  } else if (member == &level && Realized()) {
    // A new level changes the number of points and the faces, so edits to the old index no longer
    // fit. A new r or style clears just the points.
    DropIndexEdits();
    ClearPoints();
  }
  PrimitiveAttributeChanged(member);
}

XYZStream* GeoSphere::GetVertexNormals() {
  OwnedBlock<XYZStream>& cache = VertexNormalCache();
  if (cache) return cache.get();
  XYZStream* p = GetPoints();
  const int32_t n = ElementCount(p);
  if (r == 0 || n == 0) return nullptr;
  cache.reset(NewXYZStream(n));
  if (!cache) return nullptr;
  // The sphere is centred on the origin, so a generated point divided by r is its unit normal:
  // with r = 2, (0, -2, 0) gives (0, -1, 0). A zero r was turned away above.
  for (int32_t k = 0; k < n; ++k) (*cache)[k] = Scaled((*p)[k], 1 / r);
  return cache.get();
}

// The points lie on the unit sphere, as 0.866 and 0.5 squared add up to 1. The order is bottom
// pole, lower five, upper five turned by half a sector, top pole; Subdivide and MakeLevelOneFaces
// rely on it.
void GeoSphere::MakeBaseIcosahedron(XYZ (&base)[12]) {
  const float c = float(std::cos(0.52359876666666672));
  base[0] = XYZ{0, -1, 0};
  for (int k = 0; k < 5; ++k) {
    const float a = float(k) * kSectorAngle;
    base[1 + k] = XYZ{c * std::sin(a), -0.5f, c * std::cos(a)};
    base[6 + k] = XYZ{c * std::sin(a + kSectorAngle / 2), 0.5f, c * std::cos(a + kSectorAngle / 2)};
  }
  base[11] = XYZ{0, 1, 0};
}

void GeoSphere::ChooseLevel() {
  // The choice is written into level itself, so later calls keep it even if r changes.
  if (level >= 0) return;
  const float bounds[] = {0.1f, 0.4f, 0.6f, 0.8f, 1.0f, 2.0f};
  level = 7;
  for (int k = 0; k < 6; ++k)
    if (r < bounds[k]) {
      // The bounds are exclusive: r = 0.5 is first below 0.6 and gives level 3, and r = 2 passes
      // none and keeps 7.
      level = k + 1;
      break;
    }
}

XYZ GeoSphere::InBetween(const XYZ& a, const XYZ& b, float t) {
  XYZ p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  // Pushes the point from the straight line out to the unit sphere.
  Normalization(p);
  return p;
}

void GeoSphere::SubdivideEdge(const XYZ& a, const XYZ& b, int32_t k, XYZStream& out, int32_t& fill) {
  // Writes just the points between the ends, k - 1 of them. The callers write the corners
  // themselves, so shared ends are not stored twice.
  for (int32_t m = 1; m < k; ++m) out[fill++] = InBetween(a, b, float(m) / float(k));
}

void GeoSphere::SubdivideBottomCap(const XYZ& pole, const XYZ (&lower)[5], int32_t n, XYZStream& out,
                                   int32_t& fill) {
  out[fill++] = pole;
  // Ring k gets five corners with k - 1 points after each, 5k in all. At k = n, t is 1 and the
  // ring runs through the lower base points.
  for (int32_t k = 1; k <= n; ++k)
    for (int i = 0; i < 5; ++i) {
      const float t = float(k) / float(n);
      const XYZ corner = InBetween(pole, lower[i], t);
      out[fill++] = corner;
      SubdivideEdge(corner, InBetween(pole, lower[(i + 1) % 5], t), k, out, fill);
    }
}

void GeoSphere::SubdivideTopCap(const XYZ& pole, const XYZ (&upper)[5], int32_t n, XYZStream& out, int32_t& fill) {
  // Counts down so that the points go on rising from the band to the pole, which ends up last.
  for (int32_t k = n; k >= 1; --k)
    for (int i = 0; i < 5; ++i) {
      const float t = float(k) / float(n);
      const XYZ corner = InBetween(pole, upper[i], t);
      out[fill++] = corner;
      SubdivideEdge(corner, InBetween(pole, upper[(i + 1) % 5], t), k, out, fill);
    }
  out[fill++] = pole;
}

void GeoSphere::SubdivideBand(const XYZ (&lower)[5], const XYZ (&upper)[5], int32_t n, XYZStream& out,
                              int32_t& fill) {
  // Rows 0 and n belong to the caps and are left out. A row has n points per sector: p, n - k - 1
  // between, q, and k - 1 between; the following corner is written by the next sector.
  for (int32_t k = 1; k < n; ++k) {
    const float t = float(k) / float(n);
    for (int i = 0; i < 5; ++i) {
      const int next = (i + 1) % 5;
      const XYZ p = InBetween(lower[i], upper[i], t);
      const XYZ q = InBetween(lower[next], upper[i], t);
      const XYZ following = InBetween(lower[next], upper[next], t);
      out[fill++] = p;
      SubdivideEdge(p, q, n - k, out, fill);
      out[fill++] = q;
      SubdivideEdge(q, following, k, out, fill);
    }
  }
}

XYZStream* GeoSphere::Subdivide(const XYZ (&base)[12], int32_t n) {
  // Each cap has 1 + 5n(n + 1)/2 points and the band 5n(n - 1). For n = 2 that is 16 + 10 + 16 =
  // 42.
  XYZStream* out = NewXYZStream(10 * n * n + 2);
  if (!out) return nullptr;
  const XYZ lower[5] = {base[1], base[2], base[3], base[4], base[5]};
  const XYZ upper[5] = {base[6], base[7], base[8], base[9], base[10]};
  int32_t fill = 0;
  SubdivideBottomCap(base[0], lower, n, *out, fill);
  SubdivideBand(lower, upper, n, *out, fill);
  SubdivideTopCap(base[11], upper, n, *out, fill);
  return out;
}

IntegerStream* GeoSphere::MakeLevelOneFaces() {
  return TrianglesOf({0, 2, 1,  0, 3, 2,  0, 4, 3,  0, 5, 4,  0, 1, 5,   1, 2, 6,  2, 3, 7,
                      3, 4, 8,  4, 5, 9,  5, 1, 10, 6, 2, 7,  7, 3, 8,  8, 4, 9,   9, 5, 10,
                      10, 1, 6, 11, 9, 10, 11, 8, 9, 11, 7, 8, 11, 6, 7, 11, 10, 6});
}

XYZStream* GeoSphere::GeneratePoints() {
  // Must come before level is read, since a negative level is replaced here.
  ChooseLevel();
  if (level > kMaxGeoSphereLevel) return nullptr;
  XYZ base[12];
  MakeBaseIcosahedron(base);
  XYZStream* p = level >= 2 ? Subdivide(base, level) : PointsOf(base);
  if (!p) return nullptr;
  Matrix4 grow;
  // Scaling comes last because InBetween brings points back to unit length and would undo an
  // earlier scale.
  scale_3d(r, r, r, grow);
  Transform(grow, p);
  return p;
}

IntegerStream* GeoSphere::GenerateFaces() {
  const int32_t n = level;
  // Levels 0 and 1 use the twelve base points as they are, matching the choice in GeneratePoints.
  if (n <= 1) return MakeLevelOneFaces();
  if (n > kMaxGeoSphereLevel) return nullptr;
  FaceListBuilder faces(size_t(80) * size_t(n) * size_t(n));
  // The rings from the bottom: the caps' rings of 5k points, the band's
  // rows of 5n, their points counted in halves of a subdivision step.
  std::vector<SphereRing> rings;
  int32_t start = 1;
  // The step expression runs after k has grown, so it adds the size of the ring just stored. For n
  // = 2 the cap rings start at 1 and 6, the band at 16, the upper cap at 26 and 36, and the top
  // pole is 41.
  for (int32_t k = 1; k <= n; ++k, start += 5 * (k - 1)) rings.push_back({start, 5 * k, 0, 2 * k});
  for (int32_t k = 1; k < n; ++k, start += 5 * n) rings.push_back({start, 5 * n, k, 2 * n});
  for (int32_t k = n; k >= 1; --k, start += 5 * (k + 1)) rings.push_back({start, 5 * k, k, 2 * k});
  const int32_t top = start;
  for (int32_t l = 0; l < 5; ++l) faces.Triangle(0, 1 + (l + 1) % 5, 1 + l);
  for (size_t k = 1; k < rings.size(); ++k) JoinRings(rings[k - 1], rings[k], faces);
  for (int32_t l = 3; l >= 0; --l) faces.Triangle(top, top - 5 + l, top - 4 + l);
  // Closes the fan round the top pole, from the last point of the top ring back to its first.
  faces.Triangle(top, top - 1, top - 5);
  return faces.Release();
}

// ---- The polyhedra ---------------------------------------------------------------

XYZ Icosahedron::InBetween(const XYZ& a, const XYZ& b, float t) {
  // Leaves out the normalization, so points in between stay on the straight line from a to b.
  return XYZ{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

XYZStream* Tetrahedron::GeneratePoints() {
  // The sine of this angle is 1/3, so the base lies at -r/3. With r = 3, low is -1 and out about
  // 2.83, which puts the corners at distance 3 from the origin.
  const float beta = 0.33981558680534363f;
  const float low = -r * std::sin(beta), out = r * std::cos(beta);
  const XYZ list[4] = {{0, r, 0},
                       {0, low, out},
                       {out * std::sin(2.0943952f), low, out * std::cos(2.0943952f)},
                       {out * std::sin(4.1887903f), low, out * std::cos(4.1887903f)}};
  return PointsOf(list);
}

IntegerStream* Tetrahedron::GenerateFaces() { return TrianglesOf({0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2}); }

XYZStream* Octahedron::GeneratePoints() {
  const XYZ list[6] = {{0, r, 0}, {0, 0, r}, {r, 0, 0}, {0, 0, -r}, {-r, 0, 0}, {0, -r, 0}};
  return PointsOf(list);
}

IntegerStream* Octahedron::GenerateFaces() {
  return TrianglesOf({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4});
}

XYZStream* Dodecahedron::GeneratePoints() {
  // Both pairs are the sine and cosine of one angle times r, so the corners of both heights lie on
  // the sphere of radius r.
  const float s = r * std::sin(0.9424778742477874f), g = r * std::cos(0.9424778742477874f);
  const float e = r * std::cos(0.18849551830089634f), f = r * std::sin(0.18849551830089634f);
  XYZ list[20];
  for (int k = 0; k < 5; ++k) {
    const float a = float(k) * kSectorAngle, b = a + kSectorAngle / 2;
    // The four rings take five places each from the bottom up, and the upper two are turned by
    // half a sector. The pentagon table depends on this numbering.
    list[k] = XYZ{g * std::sin(a), -s, g * std::cos(a)};
    list[5 + k] = XYZ{e * std::sin(a), -f, e * std::cos(a)};
    list[10 + k] = XYZ{e * std::sin(b), f, e * std::cos(b)};
    list[15 + k] = XYZ{g * std::sin(b), s, g * std::cos(b)};
  }
  return PointsOf(list);
}

IntegerStream* Dodecahedron::GenerateFaces() {
  static constexpr int32_t kPentagons[12][5] = {
      {0, 4, 3, 2, 1},     {0, 1, 6, 10, 5},    {1, 2, 7, 11, 6},    {2, 3, 8, 12, 7},
      {3, 4, 9, 13, 8},    {4, 0, 5, 14, 9},    {10, 6, 11, 16, 15}, {11, 7, 12, 17, 16},
      {12, 8, 13, 18, 17}, {13, 9, 14, 19, 18}, {14, 5, 10, 15, 19}, {15, 16, 17, 18, 19}};
  FaceListBuilder faces(12 * 3 * 4);
  for (const auto& pentagon : kPentagons) faces.Polygon(pentagon);
  return faces.Release();
}
