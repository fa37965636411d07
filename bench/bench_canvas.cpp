// The canvas's everyday work beside its anchors: 10^4 filled rectangles,
// polygons, lines and 20-character texts drawn through os::Canvas and through
// Cairo calls doing the same work at their best (one path and one fill per
// shape, glyphs laid out once and shown with cairo_show_glyphs in the same
// face), and rectangles filled through an XOR pen beside the same rectangles
// filled solid. After the runs one line per comparison prints
// "<work>: engine / <anchor> ratio = <x>" (below 1: the engine is faster),
// from CPU times. On a busy machine run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true: the ratios then use medians of
// runs spread over the same stretch of time.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/canvas.h"
#include "bench/bench_ratio.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kShapes = 10000;
constexpr std::string_view kText = "Animation engine 123";  // 20 characters

struct Item {
  int x, y, dx, dy;
};

// The same pseudo-random positions for both sides.
const std::vector<Item>& Items() {
  static const std::vector<Item> items = [] {
    std::vector<Item> v;
    uint32_t state = 12345;
    auto next = [&] {
      state = state * 214013u + 2531011u;
      return int(state >> 16 & 0x7FFF);
    };
    for (int i = 0; i < kShapes; ++i) {
      v.push_back({next() % (kWidth - 40), next() % (kHeight - 40), next() % 30 - 15, next() % 30 - 15});
    }
    return v;
  }();
  return items;
}

// A five-pointed star 20 pixels across, filled alternate (its centre stays empty).
std::vector<os::IPoint> Star(const Item& it) {
  return {{it.x + 10, it.y}, {it.x + 16, it.y + 19}, {it.x, it.y + 7}, {it.x + 20, it.y + 7}, {it.x + 4, it.y + 19}};
}

struct Target {
  std::unique_ptr<os::Surface> surface = os::Surface::Create(kWidth, kHeight);
  cairo_surface_t* cs = cairo_image_surface_create_for_data(surface->Data(), CAIRO_FORMAT_RGB24, kWidth, kHeight,
                                                            surface->Stride());
  cairo_t* cr = cairo_create(cs);
  Target() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
  ~Target() {
    cairo_destroy(cr);
    cairo_surface_destroy(cs);
  }
};

constexpr os::Color32 kBlack = os::Color32::FromRGB(0, 0, 0);
constexpr os::Color32 kFillColour = os::Color32::FromRGB(40, 160, 220);

std::shared_ptr<os::Font> BenchFont() {
  os::FontRequest r;
  r.face = "Arial";
  r.height = -12;
  return os::Font::Open(r);
}

// ---- Filled rectangles ----

void EngineRectangles(benchmark::State& state, os::Rop2 op) {
  Target t;
  os::Canvas canvas(*t.surface);
  canvas.SetPen(os::Pen::None());
  canvas.SetBrush(os::Brush::Solid(kFillColour));
  canvas.SetRop2(op);
  for (auto _ : state) {
    // A null pen leaves out the right and bottom edges: 16 x 12 pixels.
    for (const Item& it : Items()) canvas.Rectangle({it.x, it.y, it.x + 17, it.y + 13});
  }
}

void EngineSolidRectangles(benchmark::State& state) { EngineRectangles(state, os::Rop2::CopyPen); }
void EngineXorRectangles(benchmark::State& state) { EngineRectangles(state, os::Rop2::XorPen); }

void CairoRectangles(benchmark::State& state) {
  Target t;
  cairo_set_source_rgb(t.cr, 40 / 255.0, 160 / 255.0, 220 / 255.0);
  for (auto _ : state) {
    for (const Item& it : Items()) {
      cairo_rectangle(t.cr, it.x, it.y, 16, 12);
      cairo_fill(t.cr);
    }
  }
}

// ---- Polygons ----

void EnginePolygons(benchmark::State& state) {
  Target t;
  os::Canvas canvas(*t.surface);
  canvas.SetPen(os::Pen::None());
  canvas.SetBrush(os::Brush::Solid(kFillColour));
  canvas.SetPolyFillMode(os::FillMode::Alternate);
  for (auto _ : state) {
    for (const Item& it : Items()) {
      const std::vector<os::IPoint> star = Star(it);
      canvas.Polygon(star.data(), star.size());
    }
  }
}

void CairoPolygons(benchmark::State& state) {
  Target t;
  cairo_set_source_rgb(t.cr, 40 / 255.0, 160 / 255.0, 220 / 255.0);
  cairo_set_fill_rule(t.cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (auto _ : state) {
    for (const Item& it : Items()) {
      const std::vector<os::IPoint> star = Star(it);
      cairo_move_to(t.cr, star[0].x, star[0].y);
      for (size_t i = 1; i < star.size(); ++i) cairo_line_to(t.cr, star[i].x, star[i].y);
      cairo_close_path(t.cr);
      cairo_fill(t.cr);
    }
  }
}

// ---- Lines ----

void EngineLines(benchmark::State& state) {
  Target t;
  os::Canvas canvas(*t.surface);
  canvas.SetPen(os::Pen::Solid(kBlack));
  for (auto _ : state) {
    for (const Item& it : Items()) {
      canvas.MoveTo(it.x + 20, it.y + 20);
      canvas.LineTo(it.x + 20 + it.dx, it.y + 20 + it.dy);
    }
  }
}

void CairoLines(benchmark::State& state) {
  Target t;
  cairo_set_line_width(t.cr, 1);
  cairo_set_source_rgb(t.cr, 0, 0, 0);
  for (auto _ : state) {
    for (const Item& it : Items()) {
      cairo_move_to(t.cr, it.x + 20.5, it.y + 20.5);
      cairo_line_to(t.cr, it.x + 20.5 + it.dx, it.y + 20.5 + it.dy);
      cairo_stroke(t.cr);
    }
  }
}

// ---- Texts ----

void EngineTexts(benchmark::State& state) {
  Target t;
  os::Canvas canvas(*t.surface);
  canvas.SetFont(BenchFont());
  canvas.SetTextColor(kBlack);
  canvas.SetBackgroundMode(os::BackgroundMode::Transparent);
  for (auto _ : state) {
    for (const Item& it : Items()) canvas.TextOut(it.x, it.y, kText);
  }
}

// Cairo draws from the engine font's own file at the same em size; the text
// is turned into glyphs once, and each text only moves them.
void CairoTexts(benchmark::State& state) {
  Target t;
  const std::shared_ptr<os::Font> font = BenchFont();
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font->FilePath().c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, 0);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  cairo_set_font_face(t.cr, face);
  cairo_set_font_size(t.cr, font->Metrics().emHeight);
  cairo_set_source_rgb(t.cr, 0, 0, 0);
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(t.cr);
  cairo_glyph_t* laidOut = nullptr;
  int count = 0;
  cairo_scaled_font_text_to_glyphs(scaled, 0, 0, kText.data(), int(kText.size()), &laidOut, &count, nullptr,
                                   nullptr, nullptr);
  const std::vector<cairo_glyph_t> base(laidOut, laidOut + count);
  cairo_glyph_free(laidOut);
  std::vector<cairo_glyph_t> glyphs(base.size());
  const double ascent = font->Metrics().ascent;
  for (auto _ : state) {
    for (const Item& it : Items()) {
      for (size_t i = 0; i < base.size(); ++i) {
        glyphs[i] = {base[i].index, it.x + base[i].x, it.y + ascent + base[i].y};
      }
      cairo_show_glyphs(t.cr, glyphs.data(), int(glyphs.size()));
    }
  }
  cairo_font_face_destroy(face);
}

std::vector<bench::Comparison> Comparisons() {
  return {
    {"filled rectangles", "FilledRectangles/engine", "FilledRectangles/cairo", "cairo"},
    {"polygon fills", "Polygons/engine", "Polygons/cairo", "cairo"},
    {"lines", "Lines/engine", "Lines/cairo", "cairo"},
    {"texts", "Texts/engine", "Texts/cairo", "cairo"},
    {"XOR-pen rectangle fills", "XorRectangles/engine", "FilledRectangles/engine", "engine solid fill"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
      {"FilledRectangles/engine", EngineSolidRectangles},
      {"FilledRectangles/cairo", CairoRectangles},
      {"XorRectangles/engine", EngineXorRectangles},
      {"Polygons/engine", EnginePolygons},
      {"Polygons/cairo", CairoPolygons},
      {"Lines/engine", EngineLines},
      {"Lines/cairo", CairoLines},
      {"Texts/engine", EngineTexts},
      {"Texts/cairo", CairoTexts},
  };
  for (const auto& [name, fn] : benchmarks) benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
  bench::ComparisonReporter reporter(Comparisons());
  return bench::RunBenchmarks(argc, argv, reporter);
}
