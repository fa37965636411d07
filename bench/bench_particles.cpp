// Particle steps: an emitter in a 3D world holding 10,000 free particles
// (no template, no attraction point, no track) takes one evolution step
// (ParticleSystem::EvolveParticles) per iteration, without and with the
// pair tests of style ParticleCollision, beside a plain loop that applies
// the same motion rule (move from the previous position along the direction
// by the speed plus the constant pull, then measure direction and damped
// speed from the distance moved) to a flat array of the same particles.
// The report ends with the lines "<work>: engine / <anchor> ratio = <x>"
// and the time per step. The particles of the pair run are all born at one
// point, so that the pairs of the first step touch (up to 5 x 10^7):
// the grid cannot thin that walk, which shows what such a cloud costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/random.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr int kParticles = 10000;
constexpr int32_t kLife = 1 << 30;

// An emitter of kParticles free particles inside a world.
struct EmitterScene {
  explicit EmitterScene(bool pairs) {
    world = RegisteredType("World3D")->NewObject("world", nullptr);
    emitter = dynamic_cast<ParticleEmitter*>(RegisteredType("ParticleEmitter")->NewObject("jet", world));
    emitter->min_gen = emitter->max_gen = kParticles;
    emitter->min_life = emitter->max_life = kLife;
    emitter->direction_shift = XYZ{30, 30, 30};
    emitter->speed = 2;
    if (pairs) emitter->style |= kParticleCollision;
    emitter->Initialize();
    EngineSRand(1);
    emitter->emissions_left = 1;
    emitter->EmitParticles();
  }
  ~EmitterScene() { TreeNode::Free(world); }
  EmitterScene(const EmitterScene&) = delete;
  EmitterScene& operator=(const EmitterScene&) = delete;

  NamedObject* world = nullptr;
  ParticleEmitter* emitter = nullptr;
};

void EngineStep(benchmark::State& state, bool pairs) {
  EmitterScene scene(pairs);
  if (scene.emitter->particle_count != kParticles) {
    state.SkipWithError("the emitter made too few particles");
    return;
  }
  for (auto _ : state) scene.emitter->EvolveParticles(false);
  state.counters["particles"] = double(scene.emitter->particle_count);
}

// The same particles as flat records.
struct FlatParticle {
  XYZ xyz, start, dir, pull;
  float v;
  int32_t age;
};

void PlainStep(benchmark::State& state) {
  EmitterScene scene(false);
  std::vector<FlatParticle> flat;
  flat.reserve(kParticles);
  ParticleNode* p = scene.emitter->particles;
  do {
    flat.push_back({p->xyz, p->start, p->dir, p->attraction_dir, p->v, p->age});
    p = p->Next();
  } while (p != scene.emitter->particles);
  const float resistance = scene.emitter->resistance, a = 0.00049f * scene.emitter->attraction;
  const int32_t interval = scene.emitter->interval;
  for (auto _ : state) {
    for (FlatParticle& f : flat) {
      f.age += interval;
      const float travel = f.v * 0.01f;
      f.xyz = XYZ{f.start.x + f.dir.x * travel + a * f.pull.x, f.start.y + f.dir.y * travel + a * f.pull.y,
                  f.start.z + f.dir.z * travel + a * f.pull.z};
      const float dx = f.xyz.x - f.start.x, dy = f.xyz.y - f.start.y, dz = f.xyz.z - f.start.z;
      const float m = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (m > 0.0001f) {
        f.dir = XYZ{dx / m, dy / m, dz / m};
        f.v = (1 - resistance) * m * 100;
      } else {
        f.v = 0;
      }
      f.start = f.xyz;
    }
    benchmark::DoNotOptimize(flat.data());
  }
}

// The runs' names as the reporter sees them, settings included.
constexpr const char* kEngine = "Step/engine/repeats:5";
constexpr const char* kPairs = "Step/engine_pairs/iterations:1/repeats:3";
constexpr const char* kPlain = "Step/plain_loop/repeats:5";

class ParticleReporter : public bench::ComparisonReporter {
 public:
  ParticleReporter()
      : ComparisonReporter({{"particle step, 10^4 particles", kEngine, kPlain},
                            {"particle step with pair tests, 10^4 particles", kPairs, kPlain}},
                           "plain loop") {}
  void Finalize() override {
    ComparisonReporter::Finalize();
    for (const char* name : {kEngine, kPairs, kPlain})
      if (const auto found = Times().find(name); found != Times().end())
        std::printf("%s: %.3f ms per step\n", name, found->second);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const EngineModule modules[] = {kDrawingModule, k3DModule};
  RegisterModules(modules);
  AppContext context;
  benchmark::RegisterBenchmark("Step/engine", [](benchmark::State& s) { EngineStep(s, false); })
      ->Repetitions(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Step/engine_pairs", [](benchmark::State& s) { EngineStep(s, true); })
      ->Iterations(1)
      ->Repetitions(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Step/plain_loop", PlainStep)->Repetitions(5)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  ParticleReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
