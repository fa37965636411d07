// Filled areas cut into triangles and areas combined. Tessellation: stars of
// 10^3, 10^4 and 10^5 vertices, 200 nested square frames and a run of glyph
// outlines of Arial (GetTextoutline), each cut by the engine's even-odd
// tessellator beside the GLU tessellator (GLU_TESS_WINDING_ODD, triangles
// only); before the runs one line per shape prints both triangle areas
// against the even-odd area of the contours, which must agree within 1e-5.
// Booleans: intersections, unions and differences of random star-shaped
// polygons of 100, 1000 and 10000 corners on an integer grid (so that edges
// touch and run along each other), and of a polygon with itself moved by a
// few units (shared collinear edges), beside Clipper (libpolyclipping,
// even-odd fill, its integer grid 1024 times finer so that its rounding of
// crossings stays small); before the runs one line per case prints both
// areas and contour counts. After
// the runs: "<work>: engine / <anchor> ratio = <x>" from CPU times.
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/polygon_boolean.h"
#include "engine/geometry/polygon_tessellation.h"
#include "engine/os/font.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/draw/glyph_outline.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

using Contours = std::vector<std::vector<XY>>;

// One ring whose even corners lie at radius 100 and odd ones at 50, so 1000 vertices make 500
// points. The first corner is not repeated at the end.
Contours Star(int vertices) {
  std::vector<XY> star;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2 * M_PI * i / vertices;
    const double r = i % 2 ? 50 : 100;
    star.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return {star};
}

// Square k runs from k to 400 - k on both axes, so the outermost is 400 wide and the last, from
// 199 to 201, still has a side of 2. All are wound the same way; the even-odd rule alone turns
// every second one into a hole.
Contours Frames() {
  Contours frames;
  for (int k = 0; k < 200; ++k) {
    const float lo = float(k);
    const float hi = float(400 - k);
    frames.push_back({{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}});
  }
  return frames;
}

// The even-odd area of contours that do not cross, and of nested squares.
double NestedArea(const Contours& contours) {
  double area = 0;
  // Needs the contours in order from the outside in: even ones are added, odd ones subtracted. The
  // first two frames give 400 * 400 - 398 * 398 = 1596.
  for (size_t k = 0; k < contours.size(); ++k) area += (k % 2 ? -1 : 1) * std::fabs(ContourArea(contours[k]));
  return area;
}

// A glyph's contours are wound one way outside and the other way in holes.
struct GlyphRun {
  Contours contours;
  // The sum of the glyphs' filled areas, against which both tessellators are checked.
  double area = 0;
};

// Sets up the script context, value types and font classes before the first node is made, then
// turns each character into outlines and copies their points into plain rings. The nodes are freed
// again, so the result does not refer to them.
GlyphRun Glyphs() {
  static ScriptContext context;
  RegisterKernelValueTypes();
  InitializeFontClasses();
  auto* font = new FontNode("bench", nullptr);
  os::FontRequest request;
  request.face = "Arial";
  request.height = -200;
  font->SetFont(os::Font::Open(request));
  GlyphRun run;
  float x = 0;
  for (const char c : std::string("The quick brown fox jumps over the lazy dog 0123456789")) {
    auto* holder = new Dictionary("glyph", nullptr);
    WH cell{0, 0};
    GetTextoutline(static_cast<unsigned char>(c), font, holder, 1, cell);
    double glyphArea = 0;
    for (Outline* contour : OutlineChildren(holder)) {
      contour->step = 8;
      const GeoStream* points = contour->GetDrawPoints();
      std::vector<XY> ring;
      for (int i = 0; i < PointCount(points, 2); ++i) {
        const XYZ p = PathPoint(points, 2, i);
        // Shifts the glyph by the widths of the cells before it, so that the characters stand side
        // by side.
        ring.push_back({p.x + x, p.y});
      }
      // Drops an end point that repeats the start, so rings are left open like those of Star and
      // Frames. The size test keeps a ring of one point from being emptied.
      if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
      // Signed areas are summed over the glyph and made positive only afterwards, because a hole
      // has the opposite sign. An outer ring of 50 with a hole of -20 gives 30, where absolute
      // values per ring would give 70.
      glyphArea += ContourArea(ring);
      run.contours.push_back(std::move(ring));
    }
    run.area += std::fabs(glyphArea);
    x += cell.w;
    // Done only after the points were copied into rings, which no longer need the holder.
    TreeNode::Free(holder);
  }
  TreeNode::Free(font);
  return run;
}

// ---- GLU ----------------------------------------------------------------------------------

struct GluTriangles {
  std::vector<double> vertices;  // x, y of each triangle corner
  // Owns the vertices that GluCombine makes. GLU keeps pointers to them until the polygon ends;
  // growing the outer vector moves the inner ones but leaves their number buffers where they are.
  std::vector<std::vector<double>> extra;
};

// Gets back the data pointer given to gluTessVertex, or the one GluCombine returned, and stores x
// and y. The second argument is the result object passed to gluTessBeginPolygon.
void GLAPIENTRY GluVertex(void* data, void* polygon) {
  auto* out = static_cast<GluTriangles*>(polygon);
  const auto* v = static_cast<const double*>(data);
  out->vertices.push_back(v[0]);
  out->vertices.push_back(v[1]);
}
void GLAPIENTRY GluBegin(GLenum, void*) {}
void GLAPIENTRY GluEnd(void*) {}
// Empty but needed: with an edge flag callback registered, GLU emits separate triangles and no
// fans or strips. GluArea relies on this when it reads the corners three at a time.
void GLAPIENTRY GluEdgeFlag(GLboolean, void*) {}
// GLU calls this where edges cross or vertices are merged and needs a vertex that outlives the
// call, so the coordinates are copied into extra and the address of the copy is returned.
void GLAPIENTRY GluCombine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* polygon) {
  auto* out = static_cast<GluTriangles*>(polygon);
  out->extra.push_back({coords[0], coords[1], coords[2]});
  *outData = out->extra.back().data();
}

// Feeds the rings to GLU as one polygon, so that the winding rule applies across all of them; the
// callbacks fill the result. The rings must stay unchanged until gluTessEndPolygon, as GLU holds
// pointers into them.
GluTriangles GluTessellate(GLUtesselator* tess, const std::vector<std::vector<double>>& rings) {
  GluTriangles out;
  out.extra.reserve(1 << 16);
  gluTessBeginPolygon(tess, &out);
  for (const auto& ring : rings) {
    gluTessBeginContour(tess);
    // Steps over x, y, z triples. The same address serves as the position and as the data handed
    // to GluVertex; the casts are there because GLU takes non-const pointers.
    for (size_t i = 0; i < ring.size(); i += 3)
      gluTessVertex(tess, const_cast<double*>(&ring[i]), const_cast<double*>(&ring[i]));
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  return out;
}

// The caller must release the result with gluDeleteTess. One tessellator can be used for many
// polygons, since its properties and callbacks stay set.
GLUtesselator* NewGluTessellator() {
  GLUtesselator* tess = gluNewTess();
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  // Gives the plane of the input, so GLU does not have to work out a normal from the vertices.
  gluTessNormal(tess, 0, 0, 1);
  // The _DATA kinds of the callbacks pass on the polygon pointer, through which GluVertex and
  // GluCombine reach their result without a global.
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(GluBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(GluVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(GluEnd));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(GluEdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(GluCombine));
  return tess;
}

// Flattens each ring into doubles with z = 0, the form that gluTessVertex reads.
std::vector<std::vector<double>> GluRings(const Contours& contours) {
  std::vector<std::vector<double>> rings;
  for (const auto& c : contours) {
    std::vector<double> ring;
    for (const XY& p : c) ring.insert(ring.end(), {p.x, p.y, 0});
    rings.push_back(std::move(ring));
  }
  return rings;
}

// Adds half the absolute cross product of two sides per triangle, six numbers at a time. The
// corners (0,0), (4,0), (0,3) give |4 * 3 - 0 * 0| / 2 = 6. Taking absolute values makes the
// winding irrelevant, but overlapping triangles would count twice.
double GluArea(const GluTriangles& t) {
  double area = 0;
  for (size_t i = 0; i + 6 <= t.vertices.size(); i += 6) {
    const double* v = &t.vertices[i];
    area += std::fabs((v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0])) / 2;
  }
  return area;
}

// ---- Clipper ------------------------------------------------------------------------------

constexpr double kClipperScale = 1024;

// Scales to Clipper's integers: 3 becomes 3072. The conversion cuts off fractions, but the
// polygons compared here have whole coordinates, so their corners are carried over exactly.
ClipperLib::Paths ClipperPaths(const Contours& contours) {
  ClipperLib::Paths paths;
  for (const auto& c : contours) {
    ClipperLib::Path path;
    for (const XY& p : c)
      path.push_back({ClipperLib::cInt(p.x * kClipperScale), ClipperLib::cInt(p.y * kClipperScale)});
    paths.push_back(std::move(path));
  }
  return paths;
}

ClipperLib::Paths ClipperCombine(const ClipperLib::Paths& a, const ClipperLib::Paths& b, PolygonOperation op) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(a, ClipperLib::ptSubject, true);
  clipper.AddPaths(b, ClipperLib::ptClip, true);
  // The first set is the subject and the second the clip, which decides what is taken from what in
  // a difference. Any operation other than kAnd and kOr is treated as a difference.
  const ClipperLib::ClipType type = op == PolygonOperation::kAnd  ? ClipperLib::ctIntersection
                                    : op == PolygonOperation::kOr ? ClipperLib::ctUnion
                                                                  : ClipperLib::ctDifference;
  ClipperLib::Paths out;
  clipper.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  return out;
}

// A star-shaped polygon of n corners on the integer grid, 40·√n wide.
std::vector<XY> RandomPolygon(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI);
  // For 100 corners this is 20 * 10 = 200, so radii lie between 40 and 200. The centre is at
  // (half, half), which keeps all coordinates between 0 and 2 * half.
  const int half = int(20 * std::sqrt(double(n)));
  std::uniform_int_distribution<int> radius(half / 5, half);
  std::vector<double> angles(size_t(n), 0.0);
  for (double& a : angles) a = angle(random);
  // Sorted angles make the ring go round its centre once; in drawing order the edges would
  // criss-cross.
  std::sort(angles.begin(), angles.end());
  std::vector<XY> polygon;
  for (double a : angles) {
    const int r = radius(random);
    const XY p{float(std::lround(half + r * std::cos(a))), float(std::lround(half + r * std::sin(a)))};
    // Rounding can put two successive corners on the same grid point. The second is dropped to
    // avoid an edge of no length, so the polygon may have fewer than n corners.
    if (polygon.empty() || !(polygon.back() == p)) polygon.push_back(p);
  }
  return polygon;
}

// Works on its own copy and shifts x alone. A horizontal edge stays on its line: one from (0,5) to
// (10,5) moved by 3 shares the stretch from 3 to 10 with the original.
std::vector<XY> Moved(std::vector<XY> polygon, float dx) {
  for (XY& p : polygon) p.x += dx;
  return polygon;
}

// ---- The cases ----------------------------------------------------------------------------

struct TessCase {
  std::string name;
  Contours contours;
  // The expected even-odd area, worked out from the contours and not by either tessellator.
  double area;
};

// Built once at the first call and kept for the whole run. The registered benchmarks look cases up
// by index, so the order and number must not change after registration.
std::vector<TessCase>& TessCases() {
  static std::vector<TessCase> cases = [] {
    std::vector<TessCase> out;
    for (int n : {1000, 10000, 100000}) {
      Contours star = Star(n);
      // Has to be computed before the next statement moves the star's contours away; the frames'
      // area is taken early for the same reason.
      const double area = std::fabs(ContourArea(star[0]));
      out.push_back({"Star" + std::to_string(n), std::move(star), area});
    }
    Contours frames = Frames();
    const double framesArea = NestedArea(frames);
    out.push_back({"Frames", std::move(frames), framesArea});
    GlyphRun glyphs = Glyphs();
    out.push_back({"Glyphs", std::move(glyphs.contours), glyphs.area});
    return out;
  }();
  return cases;
}

// The order of the two operands matters for kDiff, which takes the second from the first.
struct BoolCase {
  std::string name;
  Contours first;
  Contours second;
  PolygonOperation operation;
};

// Gives 18 cases: three sizes, three operations, and for each a second random polygon or the first
// one moved by 3. The names combine these, as in "AndRandom100" or "DiffMoved10000".
std::vector<BoolCase>& BoolCases() {
  static std::vector<BoolCase> cases = [] {
    std::vector<BoolCase> out;
    const std::pair<const char*, PolygonOperation> ops[] = {
        {"And", PolygonOperation::kAnd}, {"Or", PolygonOperation::kOr}, {"Diff", PolygonOperation::kDiff}};
    for (int n : {100, 1000, 10000}) {
      // The seeds depend on the size and differ between the two polygons, 107 and 111 for 100
      // corners, so the shapes repeat from run to run with the same standard library.
      const std::vector<XY> a = RandomPolygon(n, 7u + unsigned(n));
      const std::vector<XY> b = RandomPolygon(n, 11u + unsigned(n));
      for (const auto& [opName, op] : ops) {
        out.push_back({std::string(opName) + "Random" + std::to_string(n), {a}, {b}, op});
        out.push_back({std::string(opName) + "Moved" + std::to_string(n), {a}, {Moved(a, 3)}, op});
      }
    }
    return out;
  }();
  return cases;
}

// Prints a "NO" for a mismatch but does not stop the program, so the lines have to be read before
// the ratios are relied on. A fault text from the engine is appended when there is one.
void PrintTessAgreement() {
  GLUtesselator* tess = NewGluTessellator();
  for (const TessCase& c : TessCases()) {
    const TessellationResult engine = TessellateEvenOdd(c.contours);
    const double engineArea = StripListArea(engine.strips);
    const double gluArea = GluArea(GluTessellate(tess, GluRings(c.contours)));
    // The tolerance is relative to the expected area: the star of 1000 vertices has about 15707.9,
    // so a deviation of up to about 0.157 passes.
    const auto within = [&](double a) { return std::fabs(a - c.area) <= 1e-5 * c.area ? "yes" : "NO"; };
    std::printf("%s: even-odd area %.6f, engine %.6f (within 1e-5: %s), GLU %.6f (within 1e-5: %s)%s%s\n",
                c.name.c_str(), c.area, engineArea, within(engineArea), gluArea, within(gluArea),
                engine.fault.empty() ? "" : ", fault: ", engine.fault.c_str());
  }
  gluDeleteTess(tess);
}

// Runs both libraries on each case and prints the figures side by side without judging them.
void PrintBoolAgreement() {
  for (const BoolCase& c : BoolCases()) {
    const PolygonBooleanResult engine = CombinePolygons(c.first, c.second, c.operation);
    double engineArea = 0;
    // The areas are signed and summed as they are, so a contour wound the other way, such as a
    // hole, is subtracted.
    for (const auto& contour : engine.contours) engineArea += ContourArea(contour);
    const ClipperLib::Paths clipper = ClipperCombine(ClipperPaths(c.first), ClipperPaths(c.second), c.operation);
    double clipperArea = 0;
    // Area grows with the square of the scale, so it is divided by 1024 * 1024 to return to the
    // polygons' own units.
    for (const auto& path : clipper) clipperArea += ClipperLib::Area(path) / (kClipperScale * kClipperScale);
    std::printf("%s: area engine %.3f, Clipper %.3f; contours engine %zu, Clipper %zu\n", c.name.c_str(),
                engineArea, clipperArea, engine.contours.size(), clipper.size());
  }
}

// Registers an engine and a reference benchmark for each case and adds the matching pair to
// comparisons. The names in a pair must equal the registered ones for the reporter to find both
// times.
void RegisterAll(std::vector<bench::Comparison>& comparisons) {
  for (size_t i = 0; i < TessCases().size(); ++i) {
    const std::string& name = TessCases()[i].name;
    // The lambda captures the index by value, because it runs long after this loop has ended, and
    // fetches the case again from the static list.
    benchmark::RegisterBenchmark((name + "/engine").c_str(), [i](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(TessellateEvenOdd(TessCases()[i].contours));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/glu").c_str(), [i](benchmark::State& state) {
      GLUtesselator* tess = NewGluTessellator();
      // The conversion and the tessellator are prepared before the loop, so only GLU's own work
      // and its callbacks are timed.
      const auto rings = GluRings(TessCases()[i].contours);
      for (auto _ : state) benchmark::DoNotOptimize(GluTessellate(tess, rings));
      gluDeleteTess(tess);
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({"tessellate " + name, name + "/engine", name + "/glu", "GLU"});
  }
  for (size_t i = 0; i < BoolCases().size(); ++i) {
    const std::string& name = BoolCases()[i].name;
    benchmark::RegisterBenchmark((name + "/engine").c_str(), [i](benchmark::State& state) {
      const BoolCase& c = BoolCases()[i];
      for (auto _ : state) benchmark::DoNotOptimize(CombinePolygons(c.first, c.second, c.operation));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/clipper").c_str(), [i](benchmark::State& state) {
      const BoolCase& c = BoolCases()[i];
      // Scaling to Clipper's grid stays outside the loop; adding the paths to a new Clipper object
      // is inside it.
      const ClipperLib::Paths a = ClipperPaths(c.first);
      const ClipperLib::Paths b = ClipperPaths(c.second);
      for (auto _ : state) benchmark::DoNotOptimize(ClipperCombine(a, b, c.operation));
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({"combine " + name, name + "/engine", name + "/clipper", "Clipper"});
  }
}

}  // namespace

// The agreement checks run first and also build the static cases, so no benchmark pays for that.
// The reporter is made after RegisterAll because it takes the filled list of comparisons.
int main(int argc, char** argv) {
  PrintTessAgreement();
  PrintBoolAgreement();
  std::vector<bench::Comparison> comparisons;
  RegisterAll(comparisons);
  bench::ComparisonReporter reporter(comparisons);
  return bench::RunBenchmarks(argc, argv, reporter);
}
