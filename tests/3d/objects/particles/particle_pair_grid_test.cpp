// The pair walk of a step: the grid meets the pairs the walk over the whole
// ring meets, in the same order, and a handler that clears the system in
// the middle of a step ends the step without touching the freed particles.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/eval/eval_nodes.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace particle_pair_grid_test {
namespace {

// Order-dependent traces of the pair events: how many, and a sum that
// weighs each event by its place.
constexpr const char* kCountingHandler =
    "func OnParticleCollision(particle1 : Particle, particle2 : Particle) { log.n = log.n + 1; "
    "log.v = log.v * 0.75 + particle1.v + 2 * particle2.v; particle2.v = particle2.v * 0.5; }";

// The layouts a walk can go wrong on: a loose cloud, every particle at the origin, two far groups,
// and a flat cloud with a few coordinates of enormous size.
enum class Cloud { kSpread, kOnePoint, kClusters, kStrays };

struct ParticleImage {
  XYZ xyz, dir;
  float v;
  int32_t age;
  // The bytes are compared, so 0 and -0 count as different and a NaN equals the same NaN. That
  // only works while the struct has no padding: a member that brings some in would make equal
  // images differ at random.
  bool operator==(const ParticleImage& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

class ParticlePairWalk : public walk_test::WalkFixture {
 protected:
  template <class T = ParticleSystem>
  T* Compile(const std::string& body, const char* name) {
    // The log object is compiled beside the world, where the handlers reach it by name. A failed
    // compile is reported with its source but does not stop the test; callers have to check the
    // returned pointer, which is null for a missing child or one of another type.
    EXPECT_EQ(CompileBodyInto(root_, "object log : Object { n : Int = 0; v : Float = 0; };\n" + body, text_), 0)
        << body;
    NamedObject* world = Child(root_, "world");
    return dynamic_cast<T*>(world ? Child(world, name) : nullptr);
  }
  // The same cloud, seed and count give the same particles each time, which is what lets two runs
  // be compared bit by bit. The draws inside braces are made from left to right by the rules of
  // the language; moved into a function call's arguments their order would no longer be fixed.
  static void Fill(ParticleSystem* system, Cloud cloud, unsigned seed, int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float u = GEO_SCALAR_X(1);
    for (int i = 0; i < count; ++i) {
      auto* p = new ParticleNode;
      XYZ at{0, 0, 0};
      if (cloud == Cloud::kSpread) at = XYZ{16 * u * unit(random), 16 * u * unit(random), 16 * u * unit(random)};
      if (cloud == Cloud::kClusters) {
        // Odd particles go to +40 units and even ones to -40, in x and z together, so the groups
        // stay far apart: particle 0 has x between -45 and -35 and z at -40.
        const float side = i % 2 ? 40 * u : -40 * u;
        at = XYZ{side + 5 * u * unit(random), 5 * u * unit(random), side};
      }
      if (cloud == Cloud::kStrays) {
        at = XYZ{6 * u * unit(random), 6 * u * unit(random), 0};
        // Particles 3, 10, 17 and so on get an x that no integer type could hold, and 5, 16, 27
        // and so on such a y; particle 38 gets both. The rest stay close together, so there are
        // still pairs to meet.
        if (i % 7 == 3) at.x = 1e30f;
        if (i % 11 == 5) at.y = -3e33f;
      }
      p->xyz = p->start = at;
      p->dir = XYZ{unit(random), unit(random), unit(random)};
      Normalization(p->dir);
      // The draw lies between -1 and 1, so the speed runs from 50 to 250 units and the size below
      // from 0.5 to 2.5; neither reaches zero.
      p->v = 100 * u * (1.5f + unit(random));
      p->size = 1.5f + unit(random);
      p->age = 500 + int32_t(i % 3) * 50;
      // The life is far above the ages of 500 to 600, so that no particle dies of age in the few
      // steps of a test.
      p->life = 1 << 30;
      system->AppendParticle(p);
      // The count is kept by hand next to the append; the two have to stay together.
      ++system->particle_count;
    }
  }
  // The log outlives a run, so without this the second run would go on from the first one's
  // numbers. The assertion leaves only this helper when it fails, not the calling test.
  void ResetLog() {
    NamedObject* log = Child(root_, "log");
    TaggedValue n(KernelType(kKernelInt), ZeroValue());
    TaggedValue v(KernelType(kKernelFloat), ZeroValue());
    ASSERT_TRUE(log && log->SetAttributeValue("n", n) && log->SetAttributeValue("v", v));
  }
  static std::vector<ParticleImage> Images(ParticleSystem* system) {
    std::vector<ParticleImage> images;
    // The particles form a ring, so the walk ends on coming back to the head, and an empty system,
    // whose head is null, gives an empty list. The images keep the ring's order, which makes the
    // comparison cover that order too.
    if (ParticleNode* p = system->particles) do {
        images.push_back(ParticleImage{p->xyz, p->dir, p->v, p->age});
        p = p->Next();
      } while (p != system->particles);
    return images;
  }
};

TEST_F(ParticlePairWalk, TheGridMeetsThePairsOfTheWholeRingInTheSameOrder) {
  auto* system = Compile(std::string("object world : World3D { object jet : ParticleSystem { style = ParticleCollision; ") +
                             kCountingHandler + " }; };",
                         "jet");
  ASSERT_NE(system, nullptr);
  const struct {
    Cloud cloud;
    int count;
  } cases[] = {{Cloud::kSpread, 150}, {Cloud::kOnePoint, 40}, {Cloud::kClusters, 100}, {Cloud::kStrays, 80}};
  for (const auto& c : cases)
    for (unsigned seed : {1u, 2u, 3u}) {
      std::vector<ParticleImage> after[2];
      int events[2] = {0, 0};
      float trace[2] = {0, 0};
      for (int run = 0; run < 2; ++run) {
        system->ClearParticles();
        ResetLog();
        // Run 0 uses the grid and run 1 walks the whole ring, which serves as the reference.
        system->pair_grid.enabled = run == 0;
        Fill(system, c.cloud, seed, c.count);
        // The engine's own random numbers start afresh for each run, after the filling; otherwise
        // the second run would draw other numbers than the first and could differ for that reason
        // alone.
        EngineSRand(seed);
        for (int step = 0; step < 4; ++step) system->EvolveParticles(false);
        after[run] = Images(system);
        events[run] = LogInt("n");
        // The trace tells orders apart: pairs with speeds (1, 1) and then (2, 1) give 3 * 0.75 + 4
        // = 6.25, in the other order 4 * 0.75 + 3 = 6. The handler also halves the second
        // particle's speed, so an event changes what later ones see.
        trace[run] = LogFloat("v");
      }
      const std::string name = "cloud " + std::to_string(int(c.cloud)) + " seed " + std::to_string(seed);
      // Without a single event the comparisons below would agree on nothing, so the reference run
      // must have met pairs.
      EXPECT_GT(events[1], 0) << name;
      EXPECT_EQ(events[0], events[1]) << name;
      EXPECT_EQ(std::memcmp(&trace[0], &trace[1], sizeof(float)), 0) << name;
      EXPECT_TRUE(after[0] == after[1]) << name;
    }
}

// The step goes on to the next particle and to its own bookkeeping; before,
// it went on with the particle the handler had freed.
TEST_F(ParticlePairWalk, AHandlerThatClearsTheSystemMidStepEndsTheStep) {
  const struct {
    const char* handler;
    const char* style;
    float speed;  // 400 runs from above into the ball; 0 stays, the particles touching
  } cases[] = {
      {"func OnParticleCollision(particle1 : Particle, particle2 : Particle) { Clear(); }", "style = ParticleCollision;",
       0},
      {"func OnShieldCollision(par : Particle) { Clear(); }", "", 400},
      {"func OnSplit(par : Particle) { Clear(); }", "style = Split;", 0},
  };
  // The log is compiled once and shared by the cases, while each case gets a world of its own
  // name, world0 to world2, under the same root.
  ASSERT_EQ(CompileBodyInto(root_, "object log : Object { n : Int = 0; v : Float = 0; };", text_), 0);
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    const std::string world = "world" + std::to_string(number++);
    ASSERT_EQ(CompileBodyInto(root_,
                              "object " + world +
                                  " : World3D { object ball : Shape3D { object round : Sphere { r = 2; }; "
                                  "surface = round; }; object jet : ParticleEmitter { shield = ball; " +
                                  c.style + " func OnEvolveStep(step : Int) { log.n = log.n + 1; } " + c.handler +
                                  " }; };",
                              text_),
              0);
    auto* emitter = dynamic_cast<ParticleEmitter*>(Child(Child(root_, world.c_str()), "jet"));
    ASSERT_NE(emitter, nullptr);
    // The flag is added with an or, so the collision or split style that the script has set stays
    // in force.
    emitter->style |= kParticleEvolveCallback;
    ResetLog();
    const float u = GEO_SCALAR_X(1);
    for (int i = 0; i < 4; ++i) {
      auto* p = new ParticleNode;
      // Four particles stand one unit apart in x above the ball and point down at it, so more of
      // them are still to come when the first handler clears the system.
      p->xyz = p->start = XYZ{float(i) * u, 0, 5};
      p->dir = XYZ{0, 0, -1};
      p->v = c.speed;
      p->size = 2;
      p->age = 500;
      p->life = 1 << 30;
      emitter->AppendParticle(p);
      ++emitter->particle_count;
    }
    emitter->EvolveParticles(false);
    EXPECT_EQ(emitter->particles, nullptr);
    EXPECT_EQ(emitter->particle_count, 0);
    // OnEvolveStep adds to the log, which was reset just before, so 1 means that it came exactly
    // once although the particles were gone by then.
    EXPECT_EQ(LogInt("n"), 1) << "the step's own event still comes";
  }
}

}  // namespace
}  // namespace particle_pair_grid_test
