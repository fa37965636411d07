// Filled outlines turned into regions: a 64-pointed star, a 720-sided
// circle and a frame (two nested squares of an XorRegion group), each made
// a region by the outline on a 2D device of one pixel per unit
// (Outline::GetClipRegion: the points traced through the device's point
// pipeline, the path scan-converted into pixman rectangles), beside the
// same polygon, its corners on the whole pixels the device puts them on,
// filled by Cairo without anti-aliasing into an A1 mask that pixman reads
// into a pixman_region32 (the fill rule even-odd, as the device's). Before the runs one line per shape prints how many pixels the
// two regions share; after them one line per shape prints
// "<work>: engine / <anchor> ratio = <x>" from CPU times. On a busy machine
// run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

constexpr int kSide = 512;

using Polygon = std::vector<XYZ>;

Polygon Star() {
  Polygon p;
  for (int i = 0; i <= 128; ++i) {
    const double a = i * 3.14159265358979 / 64;
    const double r = i % 2 ? 120 : 240;
    p.push_back(XYZ{float(256 + r * std::cos(a)), float(256 + r * std::sin(a)), 0});
  }
  return p;
}

Polygon Circle() {
  Polygon p;
  for (int i = 0; i <= 720; ++i) {
    const double a = i * 3.14159265358979 / 360;
    p.push_back(XYZ{float(256 + 250 * std::cos(a)), float(256 + 250 * std::sin(a)), 0});
  }
  return p;
}

Polygon Square(float left, float side) {
  return {{left, left, 0}, {left + side, left, 0}, {left + side, left + side, 0}, {left, left + side, 0}, {left, left, 0}};
}

// The engine's side: outlines under a holder, a current graphics context of
// one pixel per unit whose device has a bitmap.
class OutlineScene : public DrawGC {
 public:
  OutlineScene() {
    RegisterKernelValueTypes();
    holder = new Dictionary("holder", nullptr);
    logicalPitchX = logicalPitchY = 1;
    device.CreateDeviceBitmap(kSide, kSide);
    SetCurrentDrawGC(this);
    star = Line(Star(), holder);
    circle = Line(Circle(), holder);
    frame = new OutlineGroup(nullptr, holder);
    frame->style |= kOutlineXorRegion;
    Line(Square(16, 480), frame);
    Line(Square(96, 320), frame);
  }
  ~OutlineScene() override {
    SetCurrentDrawGC(nullptr);
    TreeNode::Free(holder);
  }
  DrawDeviceInterface* GetDrawDevice() override { return &device; }

  static OutlineCurveLine* Line(const Polygon& points, NamedObject* parent) {
    auto* line = new OutlineCurveLine(nullptr, parent);
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }

  ScriptContext context;
  Dictionary* holder = nullptr;
  WinDrawDevice device;
  Outline* star = nullptr;
  Outline* circle = nullptr;
  OutlineGroup* frame = nullptr;
};

OutlineScene& Scene() {
  static OutlineScene scene;
  return scene;
}

// The anchor's side: one A1 surface, cleared before every fill.
struct CairoMask {
  CairoMask() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_A1, kSide, kSide);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  }
  ~CairoMask() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // The polygons filled and read into `out` (initialised here).
  void Fill(const std::vector<Polygon>& polygons, pixman_region32_t* out) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::memset(data, 0, size_t(stride) * kSide);
    cairo_surface_mark_dirty(surface);
    for (const Polygon& p : polygons) {
      cairo_move_to(cr, p[0].x, p[0].y);
      for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_surface_flush(surface);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a1, kSide, kSide, reinterpret_cast<uint32_t*>(data), stride);
    pixman_region32_init_from_image(out, image);
    pixman_image_unref(image);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

CairoMask& Mask() {
  static CairoMask mask;
  return mask;
}

// The corners on whole pixels, rounded as the device rounds them.
Polygon OnPixels(Polygon p) {
  for (XYZ& q : p) q = XYZ{float(RoundPixel(q.x)), float(RoundPixel(q.y)), 0};
  return p;
}

const std::vector<Polygon>& StarPolygons() {
  static const std::vector<Polygon> v{OnPixels(Star())};
  return v;
}
const std::vector<Polygon>& CirclePolygons() {
  static const std::vector<Polygon> v{OnPixels(Circle())};
  return v;
}
const std::vector<Polygon>& FramePolygons() {
  static const std::vector<Polygon> v{Square(16, 480), Square(96, 320)};
  return v;
}

void EngineRegion(benchmark::State& state, Outline* outline) {
  for (auto _ : state) {
    std::optional<os::Region> region = outline->GetClipRegion(0, 0, WH{1, 1});
    benchmark::DoNotOptimize(region);
  }
}

void CairoRegion(benchmark::State& state, const std::vector<Polygon>& polygons) {
  for (auto _ : state) {
    pixman_region32_t region;
    Mask().Fill(polygons, &region);
    benchmark::DoNotOptimize(region);
    pixman_region32_fini(&region);
  }
}

void StarEngine(benchmark::State& s) { EngineRegion(s, Scene().star); }
void CircleEngine(benchmark::State& s) { EngineRegion(s, Scene().circle); }
void FrameEngine(benchmark::State& s) { EngineRegion(s, Scene().frame); }
void StarCairo(benchmark::State& s) { CairoRegion(s, StarPolygons()); }
void CircleCairo(benchmark::State& s) { CairoRegion(s, CirclePolygons()); }
void FrameCairo(benchmark::State& s) { CairoRegion(s, FramePolygons()); }

// The share of the pixels of either region that both hold.
void PrintAgreement(const char* work, Outline* outline, const std::vector<Polygon>& polygons) {
  const std::optional<os::Region> engine = outline->GetClipRegion(0, 0, WH{1, 1});
  pixman_region32_t anchor;
  Mask().Fill(polygons, &anchor);
  long both = 0, either = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool a = engine && engine->Contains(x, y);
      const bool b = pixman_region32_contains_point(&anchor, x, y, nullptr);
      both += a && b;
      either += a || b;
    }
  }
  pixman_region32_fini(&anchor);
  std::printf("%s: pixels in both regions / in either = %.4f\n", work, either ? double(both) / double(either) : 1.0);
}

const std::vector<bench::Comparison> kComparisons = {
    {"star to region", "Star/engine", "Star/cairo"},
    {"circle to region", "Circle/engine", "Circle/cairo"},
    {"frame to region", "Frame/engine", "Frame/cairo"},
};

}  // namespace

int main(int argc, char** argv) {
  PrintAgreement("star", Scene().star, StarPolygons());
  PrintAgreement("circle", Scene().circle, CirclePolygons());
  PrintAgreement("frame", Scene().frame, FramePolygons());
  const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
      {"Star/engine", StarEngine},     {"Star/cairo", StarCairo},   {"Circle/engine", CircleEngine},
      {"Circle/cairo", CircleCairo}, {"Frame/engine", FrameEngine}, {"Frame/cairo", FrameCairo},
  };
  for (const auto& [name, fn] : benchmarks) benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ComparisonReporter reporter(kComparisons, "Cairo A1 fill into pixman_region32");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
