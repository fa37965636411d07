// The 2D drawing device beside the bare canvas it draws with: 10^4 short
// texts and 10^5 points in logical units through WinDrawDevice (the point
// pipeline, the colour and pen handling, the forwarding checks) and the same
// pixels drawn straight on an os::Canvas. The points are drawn one call each
// and as one array. After the runs one line per comparison prints
// "<work>: engine / <anchor> ratio = <x>" from CPU times: the device's
// overhead is the ratio less 1. On a busy machine run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/os/canvas.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTexts = 10000;
constexpr int kPoints = 100000;
constexpr float kPitch = 96.0f;
constexpr std::string_view kText = "Frame 12";  // a short label
constexpr uint32_t kColour = AllocColor(40, 160, 220);
constexpr os::Color32 kPixel = ToColor32(kColour);

// Pixel positions, the same for both sides; the device gets them as
// logical units that round back to the same pixels.
std::vector<os::IPoint> Positions(int count, int margin) {
  std::vector<os::IPoint> v;
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 214013u + 2531011u;
    return int(state >> 16 & 0x7FFF);
  };
  for (int i = 0; i < count; ++i) v.push_back({next() % (kWidth - margin), next() % (kHeight - margin)});
  return v;
}

std::vector<XY> Logical(const std::vector<os::IPoint>& pixels) {
  std::vector<XY> v;
  for (const os::IPoint& p : pixels) v.push_back(XY{p.x / kPitch, p.y / kPitch});
  return v;
}

const std::vector<os::IPoint>& TextPixels() {
  static const auto v = Positions(kTexts, 80);
  return v;
}
const std::vector<XY>& TextPoints() {
  static const auto v = Logical(TextPixels());
  return v;
}
const std::vector<os::IPoint>& PointPixels() {
  static const auto v = Positions(kPoints, 1);
  return v;
}
const std::vector<XY>& PointPoints() {
  static const auto v = Logical(PointPixels());
  return v;
}

std::shared_ptr<os::Font> BenchFont() {
  os::FontRequest r;
  r.face = "Arial";
  r.height = -12;
  return os::Font::Open(r);
}

// A device with a bitmap of its own under a 96-dpi graphics context.
struct DeviceTarget {
  DeviceTarget() {
    gc.logicalPitchX = kPitch;
    gc.logicalPitchY = kPitch;
    SetCurrentDrawGC(&gc);
    device.CreateDeviceBitmap(kWidth, kHeight);
    device.GetDrawDevice()->SetFont(BenchFont());
  }
  ~DeviceTarget() { SetCurrentDrawGC(nullptr); }
  DrawGC gc;
  WinDrawDevice device;
};

struct CanvasTarget {
  CanvasTarget() { canvas.SetFont(BenchFont()); }
  std::unique_ptr<os::Surface> surface = os::Surface::Create(kWidth, kHeight);
  os::Canvas canvas{*surface};
};

void DeviceTexts(benchmark::State& state) {
  DeviceTarget t;
  for (auto _ : state) {
    for (const XY& p : TextPoints()) t.device.DrawText(p.x, p.y, kText.data(), int(kText.size()), kColour);
  }
}

// What the device does per text, by hand: colours, transparent background,
// the text, the default colours back.
void CanvasTexts(benchmark::State& state) {
  CanvasTarget t;
  for (auto _ : state) {
    for (const os::IPoint& p : TextPixels()) {
      t.canvas.SetTextColor(kPixel);
      t.canvas.SetBackgroundMode(os::BackgroundMode::Transparent);
      t.canvas.TextOut(p.x, p.y, kText);
      t.canvas.SetTextColor(os::Color32::FromRGB(0, 0, 0));
    }
  }
}

void DevicePoints(benchmark::State& state) {
  DeviceTarget t;
  for (auto _ : state) {
    for (const XY& p : PointPoints()) t.device.DrawPoint(p.x, p.y, kColour);
  }
}

void DevicePointArray(benchmark::State& state) {
  DeviceTarget t;
  const std::vector<XY>& points = PointPoints();
  for (auto _ : state) t.device.DrawPoints(0, 0, points.data(), int(points.size()), kColour);
}

void CanvasPoints(benchmark::State& state) {
  CanvasTarget t;
  for (auto _ : state) {
    for (const os::IPoint& p : PointPixels()) t.canvas.SetPixel(p.x, p.y, kPixel);
  }
}

// The same logical points turned into pixels by hand, as a caller of the
// bare canvas would have to.
void CanvasLogicalPoints(benchmark::State& state) {
  CanvasTarget t;
  DrawGC gc;
  gc.logicalPitchX = kPitch;
  gc.logicalPitchY = kPitch;
  for (auto _ : state) {
    for (const XY& p : PointPoints()) t.canvas.SetPixel(int(gc.PixelX(p.x)), int(gc.PixelY(p.y)), kPixel);
  }
}

const std::vector<bench::Comparison> kComparisons = {
    {"device texts", "Texts/device", "Texts/canvas"},
    {"device points", "Points/device", "Points/canvas"},
    {"device point array", "PointArray/device", "Points/canvas"},
    {"device points from logical units", "Points/device", "LogicalPoints/canvas"},
    {"device point array from logical units", "PointArray/device", "LogicalPoints/canvas"},
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
      {"Texts/device", DeviceTexts},   {"Texts/canvas", CanvasTexts},
      {"Points/device", DevicePoints}, {"PointArray/device", DevicePointArray},
      {"Points/canvas", CanvasPoints}, {"LogicalPoints/canvas", CanvasLogicalPoints},
  };
  for (const auto& [name, fn] : benchmarks) benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ComparisonReporter reporter(kComparisons, "bare canvas");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
