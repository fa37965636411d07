// The HLS round trip of the colour dialogue beside ImageMagick's: an image
// of all 2^24 colours (4096 × 4096) converted to hue, lightness and
// saturation and back, by RGBToHLS and HLSToRGB and by MagickCore's HSL
// colour space (TransformImageColorspace there and back, one thread). After
// the runs one line prints "HLS round trip: engine / imagemagick ratio = <x>"
// (below 1: the engine is faster) and, for each, how many pixels came back
// with a channel more than one unit away from where they started.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/magick_bench.h"
#include "engine/ui/controls/colour/colour_models.h"


namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

// Every colour once, red in the low byte of the index.
const std::vector<RGBA>& AllColours() {
  static const std::vector<RGBA> colours = [] {
    std::vector<RGBA> out(kPixels);
    for (size_t i = 0; i < kPixels; ++i) out[i] = RGBA{uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), 255};
    return out;
  }();
  return colours;
}

void EngineRoundTrip(const std::vector<RGBA>& in, std::vector<RGBA>& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    const auto [hue, lightness, saturation] = RGBToHLS(in[i]);
    HLSToRGB(float(hue), float(saturation) / 100, float(lightness) / 100, out[i]);
  }
}

bench::MagickImagePtr MagickImage(const std::vector<RGBA>& colours) {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr image(ConstituteImage(kSide, kSide, "RGBA", CharPixel, colours.data(), error));
  DestroyExceptionInfo(error);
  return image;
}

bool MagickRoundTrip(Image* image) {
  return TransformImageColorspace(image, HSLColorspace) == MagickTrue &&
         TransformImageColorspace(image, sRGBColorspace) == MagickTrue;
}

std::vector<RGBA> MagickPixels(Image* image) {
  std::vector<RGBA> out(kPixels);
  ExceptionInfo* error = AcquireExceptionInfo();
  ExportImagePixels(image, 0, 0, kSide, kSide, "RGBA", CharPixel, out.data(), error);
  DestroyExceptionInfo(error);
  return out;
}

size_t FarOff(const std::vector<RGBA>& from, const std::vector<RGBA>& back) {
  size_t count = 0;
  for (size_t i = 0; i < from.size(); ++i) {
    const auto off = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > 1; };
    if (off(from[i].red, back[i].red) || off(from[i].green, back[i].green) || off(from[i].blue, back[i].blue)) ++count;
  }
  return count;
}

void RoundTripEngine(benchmark::State& state) {
  const std::vector<RGBA>& colours = AllColours();
  std::vector<RGBA> back(kPixels);
  for (auto _ : state) {
    EngineRoundTrip(colours, back);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void RoundTripImageMagick(benchmark::State& state) {
  const std::vector<RGBA>& colours = AllColours();
  for (auto _ : state) {
    state.PauseTiming();
    bench::MagickImagePtr image = MagickImage(colours);
    state.ResumeTiming();
    if (!image || !MagickRoundTrip(image.get())) {
      state.SkipWithError("ImageMagick could not convert the image");
      break;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void PrintFarOff() {
  const std::vector<RGBA>& colours = AllColours();
  std::vector<RGBA> back(kPixels);
  EngineRoundTrip(colours, back);
  std::printf("HLS round trip: pixels more than one unit off: engine %zu", FarOff(colours, back));
  bench::MagickImagePtr image = MagickImage(colours);
  if (image && MagickRoundTrip(image.get())) std::printf(", imagemagick %zu", FarOff(colours, MagickPixels(image.get())));
  std::printf(" (of %zu)\n", kPixels);
}

}  // namespace

int main(int argc, char** argv) {
  bench::MagickSession session(argv[0]);
  benchmark::RegisterBenchmark("HLSRoundTrip/engine", RoundTripEngine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HLSRoundTrip/imagemagick", RoundTripImageMagick)->Unit(benchmark::kMillisecond);
  bench::ComparisonReporter reporter(
      {{"HLS round trip", "HLSRoundTrip/engine", "HLSRoundTrip/imagemagick", "imagemagick"}});
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  if (status == 0) PrintFarOff();
  return status;
}
