// Scrolling a long column: a 640 x 480 frame in a window (on the X server
// of DISPLAY, else on the headless display) holds 5,000 labels one under
// the other and a vertical scroll bar.
// One wheel notch scrolls 3 rows of 8 pixels (24 pixels). The engine's way
// moves the window's pixels and repaints only the strip the move uncovered;
// the anchor repaints the whole frame after every notch, as a scroll
// without the pixel move does. Prints "scroll 100 notches: engine / full
// repaint ratio = <x>" from CPU times and the notches per second of both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_window.h"
#include "engine/app/app_context.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/ui_module.h"

namespace {

using bench::kPitch;
using bench::Px;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kLabels = 5000;
constexpr int kNotches = 100;
// One notch: the wheel's 3 steps of 8 rows for rows of one pixel.
constexpr long kRowsPerNotch = 3 * 8;

struct ScrollScene {
  ScrollScene() {
    static constexpr EngineModule kModules[] = {kDrawingModule, kUiModule};
    static const bool registered = (RegisterModules(kModules), true);
    (void)registered;
    context = std::make_unique<AppContext>();
    context->display = display.get();
    context->LoadAppFonts();
    gc.logicalPitchX = kPitch;
    gc.logicalPitchY = kPitch;
    SetCurrentDrawGC(&gc);
    SetScreenMetrics(ScreenMetrics::FromDisplay(kWidth, kHeight, kPitch, kPitch));
    window = new WinOSObject("scroll");
    window->PositionConfigure(0, 0, 1);
    window->width = Px(kWidth);
    window->height = Px(kHeight);
    window->style = kWinStylePopup;
    window->background = AllocColor(255, 255, 255);
    screen = new bench::ScreenDrawable(window, "screen", WH{Px(kWidth), Px(kHeight)});
    window->owner = screen;
    window->RealizeWindow();
    column = new Frame(context->GetObjectClass("Frame")->ClassID(), "column", screen);
    column->x = 0;
    column->y = 0;
    column->width = Px(kWidth);
    column->height = Px(kHeight);
    column->layout = kLayVertical;
    column->show_style = kShowVScroll;
    column->bkg_color = AllocColor(255, 255, 255);
    for (int i = 0; i < kLabels; ++i) {
      auto* label = new Label(context->GetObjectClass("Label")->ClassID(), nullptr, column);
      label->SetText(("Row " + std::to_string(i)).c_str(), 0);
      label->Initialize();
    }
    column->Initialize();
    column->ConfigureChildren(nullptr);
    window->StartDraw();
    XY pos{0, 0};
    WH size = screen->MySize();
    screen->Draw(pos, size, window);
    window->EndDraw();
  }
  ~ScrollScene() {
    TreeNode::Free(screen);
    TreeNode::Free(window);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }
  // A hundred notches down the column from its top.
  void Notches(bool wholeRepaint) {
    for (int n = 0; n < kNotches; ++n) {
      if (wholeRepaint)
        column->ResetStartXY(column->start_xy.x, column->start_xy.y + kRowsPerNotch * column->RowHeight(), true, true);
      else
        column->Scroll(kScrollLinesDown, kRowsPerNotch);
    }
  }
  void Rewind() { column->ResetStartXY(0, 0, true, true); }

  std::unique_ptr<os::Display> display = os::Display::Open();
  std::unique_ptr<AppContext> context;
  WinDrawGC gc;
  WinOSObject* window = nullptr;
  bench::ScreenDrawable* screen = nullptr;
  Frame* column = nullptr;
};

void Run(benchmark::State& state, bool wholeRepaint) {
  ScrollScene scene;
  NamedDrawingObject* bar = DrawableOf(scene.column->vscroll);
  if (!bar || (bar->draw_style & kDrawStyleHidden)) {
    state.SkipWithError("the column shows no scroll bar");
    return;
  }
  for (auto _ : state) {
    scene.Notches(wholeRepaint);
    state.PauseTiming();
    scene.Rewind();
    state.ResumeTiming();
  }
  state.counters["notches_per_s"] =
      benchmark::Counter(double(kNotches) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void EngineScroll(benchmark::State& state) { Run(state, false); }
void FullRepaint(benchmark::State& state) { Run(state, true); }

BENCHMARK(EngineScroll)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(3);

class ScrollReporter : public bench::RatioReporter {
 public:
  ScrollReporter() : RatioReporter("median", true) {}
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto engine = Times().find("EngineScroll");
    const auto full = Times().find("FullRepaint");
    if (engine == Times().end() || full == Times().end() || full->second <= 0 || engine->second <= 0) return;
    std::printf("\n");
    PrintRatio("scroll 100 notches", "full repaint", engine->second, full->second, 3);
    // CPU times are in the benchmarks' unit, milliseconds, for 100 notches.
    std::printf("notches per second: engine %.0f, full repaint %.0f\n", kNotches * 1000.0 / engine->second,
                kNotches * 1000.0 / full->second);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ScrollReporter reporter;
  return bench::RunBenchmarks(argc, argv, reporter);
}
