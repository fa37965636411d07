// The window filters beside ImageMagick's: the 5 × 5 median (MedianFilter
// against StatisticImage with MedianStatistic 5 × 5) and the maximum and
// minimum of three 3 × 3 passes (MaxFilter and MinFilter with radius 3
// against dilate and erode with the square kernel "Square:3", 7 × 7), each
// on a 4096 × 4096 picture of random colours, MagickCore on one thread.
// Only the filters are timed: the copies that lend the picture and make
// ImageMagick's image are made with the timer paused. After the runs one
// line per filter prints "<work>: engine / imagemagick ratio = <x>" (below
// 1: the engine is faster) and each filter's result is checked against
// ImageMagick's, which must agree in every colour channel of every pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/magick_bench.h"
#include "engine/core/random.h"
#include "engine/platform/image/modifiers/max_filter.h"
#include "engine/platform/image/modifiers/median_filter.h"


namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

const std::vector<RGBA>& Picture() {
  static const std::vector<RGBA> picture = [] {
    EngineRandom random(2026);
    std::vector<RGBA> out(kPixels);
    for (RGBA& p : out) p = RGBA{uint8_t(random.Next()), uint8_t(random.Next()), uint8_t(random.Next()), 255};
    return out;
  }();
  return picture;
}

enum class Work { kMedian, kMax, kMin };

struct ModifierDeleter {
  void operator()(ImageModifier* modifier) const { TreeNode::Free(modifier); }
};
using ModifierPtr = std::unique_ptr<ImageModifier, ModifierDeleter>;

ModifierPtr EngineFilter(Work work) {
  if (work == Work::kMedian) return ModifierPtr(new MedianFilter(0, nullptr, nullptr));
  ImageModifier* filter = work == Work::kMax ? static_cast<ImageModifier*>(new MaxFilter(0, nullptr, nullptr))
                                             : new MinFilter(0, nullptr, nullptr);
  static_cast<ExtremeFilter*>(filter)->passes = 3;
  return ModifierPtr(filter);
}

std::vector<RGBA> EngineResult(Work work) {
  ModifierPtr filter = EngineFilter(work);
  ModifierLoan loan(*filter, Picture().data(), kSide, kSide);
  loan.Modify();
  const PixelBlock bits = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(bits.get());
  return std::vector<RGBA>(out, out + kPixels);
}

bench::MagickImagePtr MagickImage() {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr image(ConstituteImage(kSide, kSide, "RGBA", CharPixel, Picture().data(), error));
  DestroyExceptionInfo(error);
  return image;
}

bench::MagickImagePtr MagickFilter(const Image* image, Work work) {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr out;
  if (work == Work::kMedian) {
    out.reset(StatisticImage(image, MedianStatistic, 5, 5, error));
  } else {
    KernelInfo* square = AcquireKernelInfo("Square:3");
    out.reset(MorphologyImage(image, work == Work::kMax ? DilateMorphology : ErodeMorphology, 1, square, error));
    DestroyKernelInfo(square);
  }
  DestroyExceptionInfo(error);
  return out;
}

std::vector<RGBA> MagickPixels(const Image* image) {
  std::vector<RGBA> out(kPixels);
  ExceptionInfo* error = AcquireExceptionInfo();
  ExportImagePixels(image, 0, 0, kSide, kSide, "RGBA", CharPixel, out.data(), error);
  DestroyExceptionInfo(error);
  return out;
}

void RunEngine(benchmark::State& state, Work work) {
  ModifierPtr filter = EngineFilter(work);
  for (auto _ : state) {
    state.PauseTiming();
    ModifierLoan loan(*filter, Picture().data(), kSide, kSide);
    state.ResumeTiming();
    loan.Modify();
    state.PauseTiming();
    benchmark::DoNotOptimize(loan.TakeResult());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void RunMagick(benchmark::State& state, Work work) {
  bench::MagickImagePtr image = MagickImage();
  for (auto _ : state) {
    bench::MagickImagePtr out = MagickFilter(image.get(), work);
    if (!out) {
      state.SkipWithError("ImageMagick could not filter the image");
      break;
    }
    state.PauseTiming();
    out.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

// Pixels whose red, green or blue differ between the engine and
// ImageMagick.
size_t Disagreements(Work work) {
  const std::vector<RGBA> engine = EngineResult(work);
  bench::MagickImagePtr image = MagickImage();
  bench::MagickImagePtr filtered = image ? MagickFilter(image.get(), work) : nullptr;
  if (!filtered) return kPixels;
  const std::vector<RGBA> magick = MagickPixels(filtered.get());
  size_t count = 0;
  for (size_t i = 0; i < kPixels; ++i)
    count += engine[i].red != magick[i].red || engine[i].green != magick[i].green || engine[i].blue != magick[i].blue;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  bench::MagickSession session(argv[0]);
  const struct {
    const char* work;
    const char* engine;
    const char* magick;
    Work kind;
  } works[] = {{"Median 5x5", "WindowFilters/median/engine", "WindowFilters/median/imagemagick", Work::kMedian},
               {"Max radius 3", "WindowFilters/max/engine", "WindowFilters/max/imagemagick", Work::kMax},
               {"Min radius 3", "WindowFilters/min/engine", "WindowFilters/min/imagemagick", Work::kMin}};
  std::vector<bench::Comparison> comparisons;
  for (const auto& w : works) {
    const Work kind = w.kind;
    benchmark::RegisterBenchmark(w.engine, [kind](benchmark::State& s) { RunEngine(s, kind); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(w.magick, [kind](benchmark::State& s) { RunMagick(s, kind); })
        ->Unit(benchmark::kMillisecond);
    comparisons.push_back({w.work, w.engine, w.magick, "imagemagick"});
  }
  bench::ComparisonReporter reporter(comparisons);
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  if (status == 0)
    for (const auto& w : works)
      std::printf("%s: pixels that differ from imagemagick: %zu of %zu\n", w.work, Disagreements(w.kind), kPixels);
  return status;
}
