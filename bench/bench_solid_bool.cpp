// The combination of two solids (engine/geometry/solid_boolean.h) beside
// CGAL's corefinement (Polygon_mesh_processing::corefine_and_compute_union,
// _intersection and _difference on a Surface_mesh of the Epick kernel):
// two geodesic spheres of level 7 (980 triangles each) offset by half a
// radius, and a box with a sphere over one of its corners. Both sides
// start from the same triangles; the engine's side builds its polygon
// rings, CGAL's side copies its meshes (corefinement changes them). After
// the runs the volumes of both results, the heap peaks of one combination
// and the lines "<work>: engine / CGAL ratio = <x>" (CPU time, then heap
// peak) print.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/heap_tally.h"
#include "engine/geometry/solid_boolean.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// An indexed triangle mesh that both sides of a comparison start from. Each face holds three
// indices into points, so triangles that meet at a corner must name the same index; ToSolid and
// ToMesh carry those indices over unchanged.
struct Triangles {
  std::vector<Double3> points;
  std::vector<std::array<int32_t, 3>> faces;  // wound outwards
};

// A geodesic sphere: each face of an icosahedron cut into level² triangles
// whose corners are pushed onto the sphere; shared corners are one point.
Triangles GeodesicSphere(Double3 centre, double radius, int level) {
  // The golden ratio: with it the twelve points below are the corners of a regular icosahedron
  // with edges of length 2. They lie about 1.902 from the origin, which does not matter because
  // the point lambda normalises each one.
  const double t = (1 + std::sqrt(5.0)) / 2;
  const Double3 base[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const int faces[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  Triangles out;
  // Maps a rounded position to its index in out.points. Neighbouring faces compute the points of
  // their common edge separately and may differ in the last bits; rounding to steps of 1e-9 lets
  // them find the same entry. At level 7 this leaves 492 points for 980 faces; without it the
  // surface would fall apart along the icosahedron's edges.
  std::map<std::tuple<long long, long long, long long>, int32_t> known;
  const auto point = [&](Double3 p) {
    const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const Double3 on{centre.x + radius * p.x / length, centre.y + radius * p.y / length,
                     centre.z + radius * p.z / length};
    const auto key = std::make_tuple(std::llround(on.x * 1e9), std::llround(on.y * 1e9), std::llround(on.z * 1e9));
    // The index offered is the size before the append, so it is right only because a fresh point
    // is pushed straight after. For a known key try_emplace leaves the old index in place.
    const auto [it, fresh] = known.try_emplace(key, int32_t(out.points.size()));
    if (fresh) out.points.push_back(on);
    return it->second;
  };
  for (const auto& f : faces) {
    const Double3 a = base[f[0]], b = base[f[1]], c = base[f[2]];
    const auto at = [&](int i, int j) {
      // i steps from a toward b, j from a toward c.
      const double u = double(i) / level, v = double(j) / level;
      // With i + j at most level the position stays within the flat face: at level 7, at(0, 0) is
      // a, at(7, 0) is b and at(0, 7) is c.
      return point(Double3{a.x + (b.x - a.x) * u + (c.x - a.x) * v, a.y + (b.y - a.y) * u + (c.y - a.y) * v,
                           a.z + (b.z - a.z) * u + (c.z - a.z) * v});
    };
    for (int i = 0; i < level; ++i) {
      // Row i has level - i triangles pointing one way and one fewer pointing the other. At level
      // 7 that is 28 + 21 = 49 for each icosahedron face. Both kinds keep the turning sense of a,
      // b, c, so the winding carries over from the table.
      for (int j = 0; i + j < level; ++j) {
        out.faces.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
        if (i + j + 1 < level) out.faces.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
      }
    }
  }
  return out;
}

// An axis-aligned cube as twelve triangles, with low as its smallest corner.
Triangles Box(Double3 low, double side) {
  Triangles out;
  // The bits of k choose the corner: 1 for x, 2 for y, 4 for z. So k = 5 is high in x and z and
  // low in y.
  for (int k = 0; k < 8; ++k)
    out.points.push_back(Double3{low.x + (k & 1 ? side : 0), low.y + (k & 2 ? side : 0), low.z + (k & 4 ? side : 0)});
  // Each quad is listed so that its normal points out: 0, 2, 3, 1 is the low z side and turns
  // toward negative z. Cutting it along the diagonal from its first to its third corner keeps that
  // winding in both halves.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    out.faces.push_back({q[0], q[1], q[2]});
    out.faces.push_back({q[0], q[2], q[3]});
  }
  return out;
}

// The bounding box as a low corner and extents, narrowed to float for Classify. There must be at
// least one point, since the first one seeds both limits.
XYZWHD BoxOf(const Triangles& solid) {
  Double3 low = solid.points.front(), high = low;
  for (const Double3& p : solid.points) {
    low = Double3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = Double3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return XYZWHD{float(low.x),          float(low.y),          float(low.z),
                float(high.x - low.x), float(high.y - low.y), float(high.z - low.z)};
}

// The points go in first and in order, because the rings use the same indices and ComputeBounds is
// handed the solid's points.
void ToSolid(const Triangles& from, BoolSolid& solid) {
  for (const Double3& p : from.points) solid.points.Append(p);
  for (const auto& f : from.faces) {
    BoolPolygon& p = solid.NewPolygon(solid.ring);
    // The ring is closed: its first index stands again at the end, so a triangle takes four
    // entries.
    p.indices = {f[0], f[1], f[2], f[0]};
    p.ComputeBounds(solid.points);
  }
  // Records how many points came from the input, before EngineCombination goes on to split the
  // polygons.
  solid.basePointCount = solid.points.Count();
}

Mesh ToMesh(const Triangles& from) {
  Mesh mesh;
  std::vector<Mesh::Vertex_index> vertices;
  vertices.reserve(from.points.size());
  for (const Double3& p : from.points) vertices.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
  for (const auto& f : from.faces)
    mesh.add_face(vertices[size_t(f[0])], vertices[size_t(f[1])], vertices[size_t(f[2])]);
  return mesh;
}

// The volume enclosed by the result's faces; faces taken from the second
// solid of a difference face the wrong way and count negatively, so that
// side is added with the opposite sign.
double VolumeOf(const BoolResult& result, int32_t firstFacesOfB, bool flipB) {
  double volume = 0;
  int32_t face = 0;
  size_t first = 0;
  for (size_t k = 0; k < result.faces.size(); ++k) {
    // A negative entry ends a face; the next face begins at the entry after it.
    if (result.faces[k] >= 0) continue;
    const size_t corners = k - first - 2;
    const double sign = flipB && face >= firstFacesOfB ? -1 : 1;
    const XYZ& o = result.points[size_t(result.faces[first])];
    for (size_t j = 1; j + 1 < corners; ++j) {
      const XYZ& p = result.points[size_t(result.faces[first + j])];
      const XYZ& q = result.points[size_t(result.faces[first + j + 1])];
      // Adds the signed volume of the tetrahedron between the origin and the triangle o, p, q,
      // which is o · (p × q) / 6. For (1,0,0), (0,1,0), (0,0,1) it is 1/6. The float coordinates
      // are widened before multiplying, so the products keep double precision.
      volume += sign *
                (double(o.x) * (double(p.y) * q.z - double(p.z) * q.y) -
                 double(o.y) * (double(p.x) * q.z - double(p.z) * q.x) +
                 double(o.z) * (double(p.x) * q.y - double(p.y) * q.x)) /
                6;
    }
    ++face;
    first = k + 1;
  }
  return volume;
}

// Counts the polygons of one solid that the operation keeps, going by their kBoolInside flags, so
// it belongs after Classify. The first solid keeps its inside part only for an intersection; the
// second keeps it for an intersection and a difference. Rings without indices do not count.
int32_t KeptFacesOf(const BoolSolid& solid, int32_t operation, bool first) {
  const bool inside = first ? operation == kBoolAnd : operation != kBoolOr;
  int32_t kept = 0;
  for (const BoolPolygon& p : solid.ring)
    if (!p.indices.empty() && bool(p.flags & kBoolInside) == inside) ++kept;
  return kept;
}

struct Work {
  const char* name;
  Triangles a;
  Triangles b;
  int32_t operation;
};

struct Figures {
  double volume = 0;
  int64_t peakBytes = 0;
};
// Keyed by benchmark name; Run fills it and the reporter reads it once the runs are over.
std::map<std::string, Figures> g_figures;

double EngineCombination(const Work& work) {
  BoolSolid a, b;
  ToSolid(work.a, a);
  ToSolid(work.b, b);
  SplitIntersectingPolygons(a, b);
  LinkAdjacentPolygons(a);
  LinkAdjacentPolygons(b);
  // The boxes come from the unsplit input triangles, and computing them is part of the timed work,
  // as are the conversion and the volume.
  Classify(a, b, BoxOf(work.a), BoxOf(work.b), work.operation);
  const BoolResult result = BuildResult(a, b, work.operation);
  // The count of kept faces of a tells VolumeOf where those of b begin, which relies on the result
  // listing a's faces first. It has an effect only for a difference.
  return VolumeOf(result, KeptFacesOf(a, work.operation, true), work.operation == kBoolDiff);
}

double CgalCombination(const Work& work) {
  Mesh a = ToMesh(work.a), b = ToMesh(work.b), out;
  bool made = false;
  if (work.operation == kBoolOr) made = PMP::corefine_and_compute_union(a, b, out);
  if (work.operation == kBoolAnd) made = PMP::corefine_and_compute_intersection(a, b, out);
  if (work.operation == kBoolDiff) made = PMP::corefine_and_compute_difference(a, b, out);
  // Corefinement answers false when it cannot give the result as a valid mesh; the volume then
  // shows as 0.
  return made ? PMP::volume(out) : 0;
}

template <double (*Combine)(const Work&)>
void Run(benchmark::State& state, const Work* work, const std::string& key) {
  for (auto _ : state) benchmark::DoNotOptimize(Combine(*work));
  Figures figures;
  {
    // One more combination runs after the timed loop, so that the tally does not burden the
    // timing. The peak is read while the tally still exists.
    bench::HeapTally tally;
    figures.volume = Combine(*work);
    figures.peakBytes = tally.Use().peakBytes;
  }
  g_figures[key] = figures;
}

class SolidReporter : public bench::ComparisonReporter {
 public:
  explicit SolidReporter(const std::vector<bench::Comparison>& comparisons)
      : ComparisonReporter(comparisons, "CGAL"), works_(comparisons) {}

  void Finalize() override {
    ComparisonReporter::Finalize();
    for (const bench::Comparison& c : works_) {
      // A benchmark that a filter left out has no entry, so the look-up yields zeros; the memory
      // ratio below is skipped when CGAL's peak is zero.
      const Figures engine = g_figures[c.engine], cgal = g_figures[c.anchor];
      std::printf("%-22s volume engine %10.4f  CGAL %10.4f   peak heap engine %8lld kB  CGAL %8lld kB\n",
                  c.work.c_str(), engine.volume, cgal.volume, static_cast<long long>(engine.peakBytes / 1024),
                  static_cast<long long>(cgal.peakBytes / 1024));
    }
    for (const bench::Comparison& c : works_) {
      const Figures engine = g_figures[c.engine], cgal = g_figures[c.anchor];
      if (cgal.peakBytes > 0)
        PrintRatio((c.work + " memory").c_str(), "CGAL", double(engine.peakBytes), double(cgal.peakBytes), 2);
    }
  }

 private:
  std::vector<bench::Comparison> works_;
};

}  // namespace

int main(int argc, char** argv) {
  const double r = 1;
  const Triangles sphere = GeodesicSphere(Double3{0, 0, 0}, r, 7);
  // Half a radius along a slanted direction, so that no corner lies on a
  // face of the other sphere by symmetry.
  const double along = r / 2 / std::sqrt(0.5);
  // The direction (0.5, 0.4, 0.3) has length √0.5, since 0.25 + 0.16 + 0.09 = 0.5. Dividing by it
  // makes the shift exactly half the radius, about (0.354, 0.283, 0.212).
  const Triangles shifted = GeodesicSphere(Double3{0.5 * along, 0.4 * along, 0.3 * along}, r, 7);
  const Triangles box = Box(Double3{-1, -1, -1}, 2);
  // Centred on the box's high corner. The radius of 1.2 is less than the side of 2, so the sphere
  // cuts only the three faces that meet there.
  const Triangles corner = GeodesicSphere(Double3{1, 1, 1}, 1.2, 7);
  // The registered benchmarks hold pointers to these elements until they run, so the vector must
  // outlive registration and must not grow afterwards.
  static const std::vector<Work> works = {
      {"spheres union", sphere, shifted, kBoolOr},        {"spheres intersection", sphere, shifted, kBoolAnd},
      {"spheres difference", sphere, shifted, kBoolDiff}, {"box sphere union", box, corner, kBoolOr},
      {"box sphere intersection", box, corner, kBoolAnd}, {"box sphere difference", box, corner, kBoolDiff},
  };
  std::vector<bench::Comparison> comparisons;
  for (const Work& work : works) {
    const std::string name = work.name;
    benchmark::RegisterBenchmark((name + "/engine").c_str(), Run<EngineCombination>, &work, name + "/engine")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/CGAL").c_str(), Run<CgalCombination>, &work, name + "/CGAL")
        ->Unit(benchmark::kMillisecond);
    // These names must match the registered ones and the keys given to Run, because the reporter
    // finds its figures by them.
    comparisons.push_back({name, name + "/engine", name + "/CGAL"});
  }
  SolidReporter reporter(comparisons);
  return bench::RunBenchmarks(argc, argv, reporter);
}
