// What the image benchmarks beside ImageMagick share: MagickCore started
// on one thread for the length of main, its pictures owned, and the run of
// one engine / ImageMagick pair.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_ratio.h"

// MagickCore's macros clash with nothing above; it comes last.
#include <magick/MagickCore.h>

namespace bench {

struct MagickImageDeleter {
  void operator()(Image* image) const {
    if (image) DestroyImage(image);
  }
};
using MagickImagePtr = std::unique_ptr<Image, MagickImageDeleter>;

// MagickCore from construction to destruction, limited to one thread so
// that both sides of a comparison run on one core.
class MagickSession {
 public:
  explicit MagickSession(const char* program) {
    MagickCoreGenesis(program, MagickFalse);
    SetMagickResourceLimit(ThreadResource, 1);
  }
  ~MagickSession() { MagickCoreTerminus(); }
  MagickSession(const MagickSession&) = delete;
  MagickSession& operator=(const MagickSession&) = delete;
};

// Runs "<name>/engine" beside "<name>/imagemagick" and prints the ratio
// line of the work.
inline int RunBesideImageMagick(int argc, char** argv, const char* work, const std::string& name,
                                void (*engine)(benchmark::State&), void (*magick)(benchmark::State&)) {
  MagickSession session(argv[0]);
  benchmark::RegisterBenchmark((name + "/engine").c_str(), engine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/imagemagick").c_str(), magick)->Unit(benchmark::kMillisecond);
  ComparisonReporter reporter({{work, name + "/engine", name + "/imagemagick", "imagemagick"}});
  return RunBenchmarks(argc, argv, reporter);
}

}  // namespace bench
