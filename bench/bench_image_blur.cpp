// The Gaussian blur filter and the wave filter on a 4096 × 4096 picture
// beside ImageMagick's blur and wave (MagickCore, one thread). The blur runs
// at radius 3, 10 and 30 beside BlurImage with sigma (2R + 1) / 3.33, the
// sigma of the engine's curve; the wave shifts columns by 10 pixels over a
// wavelength of 20 beside WaveImage with the same amplitude and wavelength.
// After the runs one line a work prints "<work>: engine / imagemagick ratio
// = <x>" (below 1: the engine is faster), and the blurs print how closely
// the two pictures agree (PSNR over red, green and blue).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/magick_bench.h"
#include "engine/platform/image/modifiers/image_deform.h"
#include "engine/platform/image/modifiers/image_gaussian_blur.h"


namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;
constexpr int kRadii[] = {3, 10, 30};
constexpr int kWaveHeight = 10;
constexpr int kWaveStep = 20;

// Squares of gradients with a little noise: edges, flat parts and detail.
const std::vector<RGBA>& Picture() {
  static const std::vector<RGBA> picture = [] {
    std::vector<RGBA> out(kPixels);
    uint32_t state = 1;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        state = state * 1103515245u + 12345u;
        const int noise = int((state >> 16) & 15);
        const bool odd = ((x >> 6) ^ (y >> 6)) & 1;
        out[size_t(y) * kSide + size_t(x)] =
            RGBA{uint8_t(odd ? 200 - (x & 63) : 40 + (y & 63) + noise), uint8_t((x * 3 + y) >> 6 & 255),
                 uint8_t(odd ? noise * 8 : 255 - noise * 4), 255};
      }
    }
    return out;
  }();
  return picture;
}

template <class Filter>
struct FilterHolder {
  FilterHolder() : filter(new Filter(0, nullptr, nullptr)) {}
  ~FilterHolder() { TreeNode::Free(filter); }
  Filter* filter;
};

// One pass of the filter over the whole picture; the copy the pass works on
// is made outside the timing.
template <class Filter>
void RunPasses(benchmark::State& state, Filter& filter) {
  const std::vector<RGBA>& picture = Picture();
  for (auto _ : state) {
    state.PauseTiming();
    ModifierLoan loan(filter, picture.data(), kSide, kSide);
    state.ResumeTiming();
    loan.Modify();
    benchmark::DoNotOptimize(loan.Lent());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

std::vector<RGBA> EngineBlur(int radius) {
  FilterHolder<ImageGaussianBlur> blur;
  blur.filter->radius = float(radius);
  ModifierLoan loan(*blur.filter, Picture().data(), kSide, kSide);
  loan.Modify();
  const PixelBlock result = loan.TakeResult();
  const auto* colors = reinterpret_cast<const RGBA*>(result.get());
  return std::vector<RGBA>(colors, colors + kPixels);
}

void BlurEngine(benchmark::State& state) {
  FilterHolder<ImageGaussianBlur> blur;
  blur.filter->radius = float(state.range(0));
  RunPasses(state, *blur.filter);
}

void WaveEngine(benchmark::State& state) {
  FilterHolder<ImageWave> wave;
  wave.filter->step = kWaveStep;
  wave.filter->waveHeight = kWaveHeight;
  RunPasses(state, *wave.filter);
}

bench::MagickImagePtr MagickImage() {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr image(ConstituteImage(kSide, kSide, "RGBA", CharPixel, Picture().data(), error));
  DestroyExceptionInfo(error);
  return image;
}

double MagickSigma(int radius) { return (2 * radius + 1) / 3.33; }

bench::MagickImagePtr MagickBlur(Image* image, int radius) {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr blurred(BlurImage(image, 0, MagickSigma(radius), error));
  DestroyExceptionInfo(error);
  return blurred;
}

bench::MagickImagePtr MagickWave(Image* image) {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr waved(WaveImage(image, kWaveHeight, kWaveStep, error));
  DestroyExceptionInfo(error);
  return waved;
}

template <class Work>
void RunMagick(benchmark::State& state, Work work) {
  bench::MagickImagePtr image = MagickImage();
  if (!image) {
    state.SkipWithError("ImageMagick could not make the picture");
    return;
  }
  for (auto _ : state) {
    bench::MagickImagePtr result = work(image.get());
    if (!result) {
      state.SkipWithError("ImageMagick could not run the work");
      break;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void BlurImageMagick(benchmark::State& state) {
  const int radius = int(state.range(0));
  RunMagick(state, [radius](Image* image) { return MagickBlur(image, radius); });
}

void WaveImageMagick(benchmark::State& state) { RunMagick(state, MagickWave); }

// The PSNR of the engine's blur against ImageMagick's over red, green and
// blue; negative when ImageMagick failed.
double BlurAgreement(int radius) {
  bench::MagickImagePtr image = MagickImage();
  bench::MagickImagePtr blurred = image ? MagickBlur(image.get(), radius) : nullptr;
  if (!blurred) return -1;
  std::vector<RGBA> theirs(kPixels);
  ExceptionInfo* error = AcquireExceptionInfo();
  ExportImagePixels(blurred.get(), 0, 0, kSide, kSide, "RGBA", CharPixel, theirs.data(), error);
  DestroyExceptionInfo(error);
  const std::vector<RGBA> ours = EngineBlur(radius);
  double squares = 0;
  for (size_t i = 0; i < kPixels; ++i) {
    const double r = ours[i].red - theirs[i].red, g = ours[i].green - theirs[i].green,
                 b = ours[i].blue - theirs[i].blue;
    squares += r * r + g * g + b * b;
  }
  const double mean = squares / (3.0 * double(kPixels));
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace

int main(int argc, char** argv) {
  bench::MagickSession session(argv[0]);
  std::vector<bench::Comparison> comparisons;
  for (int radius : kRadii) {
    const std::string suffix = "/" + std::to_string(radius);
    benchmark::RegisterBenchmark("GaussianBlur/engine", BlurEngine)->Arg(radius)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussianBlur/imagemagick", BlurImageMagick)
        ->Arg(radius)
        ->Unit(benchmark::kMillisecond);
    comparisons.push_back({"Gaussian blur radius " + std::to_string(radius), "GaussianBlur/engine" + suffix,
                           "GaussianBlur/imagemagick" + suffix, "imagemagick"});
  }
  benchmark::RegisterBenchmark("Wave/engine", WaveEngine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Wave/imagemagick", WaveImageMagick)->Unit(benchmark::kMillisecond);
  comparisons.push_back({"Wave", "Wave/engine", "Wave/imagemagick", "imagemagick"});
  bench::ComparisonReporter reporter(comparisons);
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  if (status == 0) {
    for (int radius : kRadii)
      std::printf("Gaussian blur radius %d: PSNR engine against imagemagick = %.1f dB\n", radius,
                  BlurAgreement(radius));
  }
  return status;
}
