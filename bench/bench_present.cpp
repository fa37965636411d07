// Frames per second of full-window presents of a 1024 x 768 window: the
// engine's paint of a window object (background into the shared back
// buffer, then the back buffer to the window) beside the bare os-layer
// put of a ready picture to the same window. Needs a display (Xvfb); with
// WYM_HEADLESS=1 it measures the headless back end.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_ratio.h"
#include "engine/os/display.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class PaintingOwner : public NamedDrawingObject {
 public:
  PaintingOwner() : NamedDrawingObject(0, "owner", nullptr) {}
  int WhenEvent(WinObject*, int, WinEventStruct*) override { return 0; }
};

struct Scene {
  Scene() {
    display = os::Display::Open();
    context.display = display.get();
    gc.logicalPitchX = 1;
    gc.logicalPitchY = 1;
    SetCurrentDrawGC(&gc);
    window = new WinOSObject("present");
    window->owner = owner;
    window->PositionConfigure(0, 0, 1);
    window->width = kWidth;
    window->height = kHeight;
    window->style = kWinStylePopup;
    window->RealizeWindow();
  }
  ~Scene() {
    TreeNode::Free(window);
    TreeNode::Free(owner);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }
  PlatformContext context;
  std::unique_ptr<os::Display> display;
  WinDrawGC gc;
  // Objects live in the context's name table: made on the heap and freed
  // through the tree before the context goes.
  PaintingOwner* owner = new PaintingOwner;
  WinOSObject* window = nullptr;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void EnginePresents(benchmark::State& state) {
  Scene& scene = TheScene();
  os::Window* window = scene.window->WindowID();
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  unsigned long colour = 0;
  for (auto _ : state) {
    scene.window->SetBackgroundColor(colour++ & 0xFFFFFF);
    window->Invalidate(nullptr);
    window->Update();
    scene.display->Flush();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void PlainPuts(benchmark::State& state) {
  Scene& scene = TheScene();
  os::Window* window = scene.window->WindowID();
  std::unique_ptr<os::Surface> picture = os::Surface::Create(kWidth, kHeight);
  if (!window || !picture) {
    state.SkipWithError("no window");
    return;
  }
  uint8_t level = 0;
  for (auto _ : state) {
    picture->Fill(os::Color32::FromRGB(level++, 0, 0));
    window->Present(*picture, nullptr);
    scene.display->Flush();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

class RatioReporter : public bench::RatioReporter {
 public:
  RatioReporter() : bench::RatioReporter("median", true) {}
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    const auto engine = Times().find("FullWindowPresent/engine");
    const auto anchor = Times().find("FullWindowPresent/plain_put");
    if (engine != Times().end() && anchor != Times().end() && anchor->second > 0)
      PrintRatio("full-window present 1024x768", "plain put", engine->second, anchor->second, 2);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("FullWindowPresent/engine", EnginePresents)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("FullWindowPresent/plain_put", PlainPuts)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
