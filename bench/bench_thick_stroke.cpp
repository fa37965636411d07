// Thick strokes beside Cairo: a wavy path stroked with pens of 6, 12, 24
// and 40 pixels and Bevel (flat caps), Miter (square caps) and Round (round
// caps) corners. The engine builds the side points of the pen and the
// stroke's polygons and fills each polygon into an 8-bit mask by pixel
// centres, as OpenGL fills them on the device; the anchor is cairo_stroke
// of the same path into an A8 surface, both without anti-aliasing. A
// second line a corner style gives the engine's geometry alone (side
// points and polygons, no pixels) against the same anchor. Before the runs the two masks of
// every pen are compared: the pixels both cover over those either covers
// must exceed 0.99 (the path turns by at most 90 degrees, so no miter is
// cut). After the runs one line per corner style prints
// "<work>: engine / cairo_stroke ratio = <x>" from CPU times. On a busy
// machine run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/geometry/pen_outline.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/draw/thick_stroke.h"

namespace {

constexpr int kSide = 512;
constexpr float kWidths[] = {6, 12, 24, 40};
constexpr double kAgreement = 0.99;

struct Corner {
  const char* name;
  uint16_t corner;
  int16_t caps;
  cairo_line_join_t join;
  cairo_line_cap_t cap;
};
constexpr Corner kCorners[] = {
    {"Bevel", kBevelCorner, kFlatCap, CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_CAP_BUTT},
    {"Miter", kMiterCorner, kSquareCap, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_SQUARE},
    {"Round", kRoundCorner, kRoundCap, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_CAP_ROUND},
};

// A wave across the surface and back, its segments at least twice the
// pen's width, turning by at most 90 degrees.
std::vector<XY> WavePath(float width) {
  const float step = std::max(24.0f, 2.0f * width);
  std::vector<XY> path;
  for (int row = 0; row < 3; ++row) {
    const float y = 90.0f + 160.0f * float(row);
    const bool back = row % 2 == 1;
    for (float x = 50; x <= kSide - 50; x += step) {
      const int i = int(path.size());
      path.push_back(XY{back ? kSide - x : x, y + 0.6f * step * float(i % 2 == 0 ? -1 : 1)});
    }
  }
  return path;
}

const std::vector<std::vector<XY>>& Paths() {
  static const std::vector<std::vector<XY>> paths = [] {
    std::vector<std::vector<XY>> v;
    for (float w : kWidths) v.push_back(WavePath(w));
    return v;
  }();
  return paths;
}

// ---- The engine ------------------------------------------------------------

using EngineMask = std::vector<uint8_t>;

// OpenGL's fill of one convex polygon (its primitives are quads, fans and
// convex polygons): in each row the pixels whose centres lie between the
// leftmost and the rightmost crossing of its edges. Each edge walks its own
// rows, its x stepping by its slope.
// The first pixel whose centre lies at or after v, within [0, kSide].
int PixelFrom(float v) {
  const float c = v - 0.5f;
  if (!(c > 0)) return 0;
  if (c >= float(kSide)) return kSide;
  const int whole = int(c);
  return float(whole) < c ? whole + 1 : whole;
}

void FillConvex(const StrokeVertex* v, size_t n, EngineMask& mask) {
  static float left[kSide], right[kSide];
  float top = v[0].point.y, bottom = top;
  for (size_t i = 1; i < n; ++i) {
    top = std::min(top, v[i].point.y);
    bottom = std::max(bottom, v[i].point.y);
  }
  const int firstRow = PixelFrom(top);
  const int endRow = PixelFrom(bottom);
  for (int y = firstRow; y < endRow; ++y) left[y] = 1e9f, right[y] = -1e9f;
  for (size_t i = 0; i < n; ++i) {
    XY a = v[i].point, b = v[(i + 1) % n].point;
    if (a.y > b.y) std::swap(a, b);
    const int r0 = PixelFrom(a.y);
    const int r1 = PixelFrom(b.y);
    if (r0 >= r1) continue;
    const float slope = (b.x - a.x) / (b.y - a.y);
    float x = a.x + (float(r0) + 0.5f - a.y) * slope;
    for (int y = r0; y < r1; ++y, x += slope) {
      left[y] = std::min(left[y], x);
      right[y] = std::max(right[y], x);
    }
  }
  for (int y = firstRow; y < endRow; ++y) {
    const int x0 = PixelFrom(left[y]);
    const int x1 = PixelFrom(right[y]);
    if (x0 < x1) std::memset(&mask[size_t(y) * kSide + size_t(x0)], 255, size_t(x1 - x0));
  }
}

void FillPieces(const StrokePieces& pieces, EngineMask& mask) {
  for (const StrokePiece& piece : pieces.pieces) {
    const std::span<const StrokeVertex> v = pieces.VerticesOf(piece);
    switch (piece.kind) {
      case StrokePieceKind::kQuadStrip:
        for (size_t i = 0; i + 3 < v.size(); i += 2) {
          const StrokeVertex quad[4] = {v[i], v[i + 1], v[i + 3], v[i + 2]};
          FillConvex(quad, 4, mask);
        }
        break;
      case StrokePieceKind::kPolygon:
      case StrokePieceKind::kTriangleFan:
        FillConvex(v.data(), v.size(), mask);
        break;
      case StrokePieceKind::kLineStrip:
      case StrokePieceKind::kLines:
        break;
    }
  }
}

void StrokeGeometry(const std::vector<XY>& path, float width, const Corner& corner, StrokePieces& pieces) {
  PenShape pen;
  pen.halfWidth = width / 2;
  // As the outline's side points are built for drawing: merged and thinned.
  const PenSides sides = BuildPenSides(path, pen, true, true);
  StrokeAndFillStyle style;
  style.cornerStyle = corner.corner;
  style.lineCaps = corner.caps;
  const ThickStrokeInput input{sides.left, sides.right, path.front(), path.back(), {1, 0}, {1, 0}};
  BuildThickStroke(style, input, pieces);
}

void EngineStroke(const std::vector<XY>& path, float width, const Corner& corner, StrokePieces& pieces,
                  EngineMask& mask) {
  StrokeGeometry(path, width, corner, pieces);
  FillPieces(pieces, mask);
}

// ---- Cairo -------------------------------------------------------------------

struct CairoMask {
  CairoMask() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_miter_limit(cr, 4);
  }
  ~CairoMask() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoMask(const CairoMask&) = delete;
  CairoMask& operator=(const CairoMask&) = delete;
  uint8_t* Row(int y) { return cairo_image_surface_get_data(surface) + size_t(y) * size_t(cairo_image_surface_get_stride(surface)); }
  void Clear() {
    cairo_surface_flush(surface);
    std::memset(Row(0), 0, size_t(cairo_image_surface_get_stride(surface)) * kSide);
    cairo_surface_mark_dirty(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

void CairoStroke(const std::vector<XY>& path, float width, const Corner& corner, CairoMask& mask) {
  cairo_set_line_width(mask.cr, width);
  cairo_set_line_join(mask.cr, corner.join);
  cairo_set_line_cap(mask.cr, corner.cap);
  cairo_move_to(mask.cr, path[0].x, path[0].y);
  for (size_t i = 1; i < path.size(); ++i) cairo_line_to(mask.cr, path[i].x, path[i].y);
  cairo_stroke(mask.cr);
}

// ---- Agreement and runs -----------------------------------------------------------

// Pixels both cover over the pixels either covers.
double Agreement(const Corner& corner, float width, const std::vector<XY>& path) {
  EngineMask engine(size_t(kSide) * kSide);
  StrokePieces pieces;
  CairoMask cairo;
  cairo.Clear();
  EngineStroke(path, width, corner, pieces, engine);
  CairoStroke(path, width, corner, cairo);
  cairo_surface_flush(cairo.surface);
  long both = 0, either = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool e = engine[size_t(y) * kSide + size_t(x)] >= 128;
      const bool c = cairo.Row(y)[x] >= 128;
      both += e && c;
      either += e || c;
    }
  }
  return either ? double(both) / double(either) : 1.0;
}

bool CheckAgreement() {
  bool good = true;
  for (const Corner& corner : kCorners) {
    for (size_t i = 0; i < std::size(kWidths); ++i) {
      const double a = Agreement(corner, kWidths[i], Paths()[i]);
      std::printf("coverage %s %g px: %.4f\n", corner.name, double(kWidths[i]), a);
      good = good && a > kAgreement;
    }
  }
  return good;
}

void EngineStrokes(benchmark::State& state, const Corner& corner) {
  EngineMask mask(size_t(kSide) * kSide);
  StrokePieces pieces;
  for (auto _ : state) {
    std::memset(mask.data(), 0, mask.size());
    for (size_t i = 0; i < std::size(kWidths); ++i) EngineStroke(Paths()[i], kWidths[i], corner, pieces, mask);
    benchmark::DoNotOptimize(mask.data());
  }
}

void EngineGeometry(benchmark::State& state, const Corner& corner) {
  StrokePieces pieces;
  for (auto _ : state) {
    for (size_t i = 0; i < std::size(kWidths); ++i) {
      StrokeGeometry(Paths()[i], kWidths[i], corner, pieces);
      benchmark::DoNotOptimize(pieces.vertices.data());
    }
  }
}

void CairoStrokes(benchmark::State& state, const Corner& corner) {
  CairoMask mask;
  for (auto _ : state) {
    mask.Clear();
    for (size_t i = 0; i < std::size(kWidths); ++i) CairoStroke(Paths()[i], kWidths[i], corner, mask);
    cairo_surface_flush(mask.surface);
    benchmark::DoNotOptimize(mask.Row(0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!CheckAgreement()) {
    std::fprintf(stderr, "bench_thick_stroke: the engine's strokes do not cover what cairo_stroke covers\n");
    return 1;
  }
  std::vector<bench::Comparison> comparisons;
  for (const Corner& corner : kCorners) {
    const std::string name = std::string("Strokes") + corner.name;
    benchmark::RegisterBenchmark((name + "/engine").c_str(), EngineStrokes, corner)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/geometry").c_str(), EngineGeometry, corner)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/cairo").c_str(), CairoStrokes, corner)->Unit(benchmark::kMicrosecond);
    comparisons.push_back({std::string("thick strokes ") + corner.name, name + "/engine", name + "/cairo"});
    comparisons.push_back({std::string("thick stroke geometry ") + corner.name, name + "/geometry", name + "/cairo"});
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ComparisonReporter reporter(comparisons, "cairo_stroke");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
