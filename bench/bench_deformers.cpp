// The colour ripple over a full-HD frame beside pixman compositing a frame
// of the same size (the floor of touching every pixel once): the ripple
// weighs each pixel by its distance from the centre with one sine and
// blends it, a row at a time. The target is at least 30 frames a second.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/animation/animators/color_modifier.h"
#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct RippleScene {
  RippleScene() : pixels(size_t(kWidth) * kHeight, RGBA{90, 140, 200, 255}) {
    RegisterEngineModules();
    context = std::make_unique<AppContext>();
    ripple = dynamic_cast<ColorRipple*>(context->GetObjectClass("ColorRipple")->NewObject("ripple", nullptr));
    ripple->blendStyle = kBlendRedTint | kBlendGreenTint | kBlendBlueTint;
    ripple->blendColor = RGBA{255, 255, 255, 255};
    ripple->frequency = 12;
    ripple->attenuation = 0.5f;
    ripple->aniStyle = kAnimateEvolving;
    ripple->frames = 60;
  }
  ~RippleScene() {
    TreeNode::Free(ripple);
    context.reset();
  }

  // One frame: every row of the picture in the unit square of the frame.
  void Frame(int frame) {
    ripple->frame = frame % ripple->frames;
    const float dx = 1.0f / kWidth;
    for (int y = 0; y < kHeight; ++y)
      ripple->ModifyRow(0, float(y) / kHeight, dx, std::span<RGBA>(pixels.data() + size_t(y) * kWidth, kWidth));
    benchmark::DoNotOptimize(pixels.data());
  }

  std::unique_ptr<AppContext> context;
  ColorRipple* ripple = nullptr;
  std::vector<RGBA> pixels;
};

struct PixmanScene {
  PixmanScene()
      : source(pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, nullptr, 0)),
        target(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0)) {
    auto* bits = pixman_image_get_data(source);
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) bits[i] = 0x80'5A'8C'C8u + uint32_t(i & 0x3F);
  }
  ~PixmanScene() {
    pixman_image_unref(source);
    pixman_image_unref(target);
  }
  void Frame() {
    pixman_image_composite(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(pixman_image_get_data(target));
  }
  pixman_image_t* source;
  pixman_image_t* target;
};

void EngineRipple(benchmark::State& state) {
  RippleScene scene;
  int frame = 0;
  for (auto _ : state) scene.Frame(frame++);
}

void PixmanComposite(benchmark::State& state) {
  PixmanScene scene;
  for (auto _ : state) scene.Frame();
}

class RippleReporter : public bench::ComparisonReporter {
 public:
  RippleReporter()
      : ComparisonReporter({{"color ripple", "ColorRipple/engine", "ColorRipple/pixman"}}, "pixman composite") {}
  void Finalize() override {
    ComparisonReporter::Finalize();
    for (const char* name : {"ColorRipple/engine", "ColorRipple/pixman"}) {
      const auto t = Times().find(name);
      if (t != Times().end() && t->second > 0) std::printf("%s: %.0f frames per second\n", name, 1e6 / t->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ColorRipple/engine", EngineRipple)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ColorRipple/pixman", PixmanComposite)->Unit(benchmark::kMicrosecond);
  RippleReporter reporter;
  return bench::RunBenchmarks(argc, argv, reporter);
}
