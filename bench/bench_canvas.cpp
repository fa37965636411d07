// Draws 10^4 small rectangles, lines and texts through os::Canvas and through
// plain Cairo calls doing the same work, and prints the time ratio of each pair.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/canvas.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kShapes = 10000;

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
    for (int i = 0; i < kShapes; ++i) v.push_back({next() % (kWidth - 40), next() % (kHeight - 40), next() % 30 - 15, next() % 30 - 15});
    return v;
  }();
  return items;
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
constexpr os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);

std::shared_ptr<os::Font> BenchFont() {
  os::FontRequest r;
  r.face = "Arial";
  r.height = -12;
  return os::Font::Open(r);
}

void CanvasRectangles(benchmark::State& state) {
  Target t;
  os::Canvas canvas(*t.surface);
  canvas.SetPen(os::Pen::Solid(kBlack));
  canvas.SetBrush(os::Brush::Solid(kWhite));
  for (auto _ : state) {
    for (const Item& it : Items()) canvas.Rectangle({it.x, it.y, it.x + 16, it.y + 12});
  }
}

void CairoRectangles(benchmark::State& state) {
  Target t;
  cairo_set_line_width(t.cr, 1);
  for (auto _ : state) {
    for (const Item& it : Items()) {
      cairo_rectangle(t.cr, it.x + 1, it.y + 1, 14, 10);
      cairo_set_source_rgb(t.cr, 1, 1, 1);
      cairo_fill(t.cr);
      cairo_rectangle(t.cr, it.x + 0.5, it.y + 0.5, 15, 11);
      cairo_set_source_rgb(t.cr, 0, 0, 0);
      cairo_stroke(t.cr);
    }
  }
}

void CanvasLines(benchmark::State& state) {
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

void CanvasTexts(benchmark::State& state) {
  Target t;
  os::Canvas canvas(*t.surface);
  canvas.SetFont(BenchFont());
  canvas.SetTextColor(kBlack);
  canvas.SetBackgroundMode(os::BackgroundMode::Transparent);
  for (auto _ : state) {
    for (const Item& it : Items()) canvas.TextOut(it.x, it.y, "Hello");
  }
}

void CairoTexts(benchmark::State& state) {
  Target t;
  cairo_set_antialias(t.cr, CAIRO_ANTIALIAS_GRAY);
  cairo_select_font_face(t.cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(t.cr, 12);
  cairo_set_source_rgb(t.cr, 0, 0, 0);
  for (auto _ : state) {
    for (const Item& it : Items()) {
      cairo_move_to(t.cr, it.x, it.y + 11);
      cairo_show_text(t.cr, "Hello");
    }
  }
}

BENCHMARK(CanvasRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(CairoRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasLines)->Unit(benchmark::kMillisecond);
BENCHMARK(CairoLines)->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(CairoTexts)->Unit(benchmark::kMillisecond);

// The console report, then "canvas / cairo" for each pair.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* what : {"Rectangles", "Lines", "Texts"}) {
      const auto canvas = times_.find(std::string("Canvas") + what);
      const auto cairo = times_.find(std::string("Cairo") + what);
      if (canvas == times_.end() || cairo == times_.end() || cairo->second <= 0) continue;
      std::printf("%-10s canvas / cairo = %.2f\n", what, canvas->second / cairo->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
