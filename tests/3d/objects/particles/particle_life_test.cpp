// The life of single particles: waking, attraction targets, evolution,
// turbulence, trails and the key steps of a system's step.
#include <cmath>
#include <cstring>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "engine/script/types/value_blocks.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace particle_life_test {
namespace {

// Drives single steps of a particle's life by calling the system's methods directly, mostly on
// particles that Add places by hand instead of emitting them. World compiles a script with one
// system and a log object, whose counters the script's handlers raise so that a test can see them
// run. Nothing is drawn; the tests read the particle's fields after each call, and where timing
// matters they step the system themselves or fire the fake timers.
class ParticleLife : public walk_test::WalkFixture {
 protected:
  // T picks the class the named member must have; a failed compile, an unknown name or another
  // class ends in a null result that each test asserts on.
  template <class T = ParticleSystem>
  T* World(const std::string& members, const char* name) {
    const std::string body = "object log : Object { n : Int = 0; sum : Int = 0; };\n"
                             "object world : World3D { " +
                             members + " };";
    EXPECT_EQ(CompileBodyInto(root_, body, text_), 0) << body;
    NamedObject* world = Child(root_, "world");
    return world ? dynamic_cast<T*>(Child(world, name)) : nullptr;
  }
  static ParticleNode* Add(ParticleSystem* system, XYZ at) {
    auto* p = new ParticleNode;
    p->xyz = p->start = at;
    p->life = 10000;
    // The system takes the node over, and the test does not free it. The count is raised by hand
    // to match the list.
    system->AppendParticle(p);
    ++system->particle_count;
    return p;
  }
  static void* XYZBlock(std::initializer_list<XYZ> points) {
    ObjType* stream = KernelType(kKernelXYZScaleStream);
    // The block is made for exactly this many points, which are then copied in as raw bytes, so
    // its elements must have the layout of XYZ.
    void* block = NewStreamBlock(stream->ElementType(), false, uint32_t(points.size()));
    std::memcpy(ViewStream(stream, block).data, points.begin(), points.size() * sizeof(XYZ));
    return block;
  }
};

TEST_F(ParticleLife, WakingWithoutChanceLaunchesTheFirstMinNumberParticles) {
  auto* system = World("object jet : ParticleSystem { };", "jet");
  ASSERT_NE(system, nullptr);
  std::vector<ParticleNode*> all;
  for (int i = 0; i < 10; ++i) {
    all.push_back(Add(system, XYZ{float(i), 0, 0}));
    all.back()->flags |= kParticleAsleep;
    // A start that differs from the position shows later whether the launch rewrote it.
    all.back()->start = XYZ{-5, -5, -5};
  }
  // With the last argument false the chance of 0.5 is not rolled: the first 8 in list order wake,
  // and the other two sleep on.
  system->WakeParticles(0.5f, 8, false);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(all[size_t(i)]->Asleep(), i >= 8) << i;
    if (i >= 8) continue;
    EXPECT_EQ(all[size_t(i)]->start.x, float(i)) << "a launch starts where the particle is";
    EXPECT_NEAR(std::hypot(all[size_t(i)]->dir.x, all[size_t(i)]->dir.y, all[size_t(i)]->dir.z), 1.0f, 1e-5f);
  }
}

TEST_F(ParticleLife, KeyStepsTenAndTwentyFireOnKeyStepOnceEach) {
  auto* system = World("object jet : ParticleSystem { func OnKeyStep(step : Int) { log.n = log.n + 1; "
                       "log.sum = log.sum * 100 + step; } };",
                       "jet");
  ASSERT_NE(system, nullptr);
  void* block = NewStreamBlock(KernelType(kKernelInt), false, 2);
  const int32_t steps[] = {10, 20};
  std::memcpy(ViewStream(KernelType(kKernelIntegers), block).data, steps, sizeof steps);
  system->key_steps = block;
  // This already counts as step 1, which is why the loop below begins at 2.
  system->StartParticles(0);  // the first step
  for (int step = 2; step <= 30; ++step) {
    system->StepParticles(false, false);
    // The count changes on the key step itself: 0 up to step 9, 1 from step 10 and 2 from step 20,
    // with nothing more up to 30.
    const int expected = step < 10 ? 0 : step < 20 ? 1 : 2;
    EXPECT_EQ(LogInt("n"), expected) << step;
  }
  // The sum keeps the order: 0 x 100 + 10 = 10, then 10 x 100 + 20 = 1020. The reverse order would
  // give 2010.
  EXPECT_EQ(LogInt("sum"), 1020) << "step 10, then step 20";
}

TEST_F(ParticleLife, TurbulenceTurnsThePhaseByATwentiethTurnAndPushesAcrossTheMotion) {
  auto* system = World("object jet : ParticleSystem { turbulence_step = 20; };", "jet");
  ASSERT_NE(system, nullptr);
  ParticleNode* p = Add(system, XYZ{1, 2, 3});
  p->dir = XYZ{0, 1, 0};
  system->ApplyTurbulence(p);
  // A turn of 2 pi in 20 steps is 0.314159 a step.
  EXPECT_NEAR(p->turbulence_phase, 0.31415926f, 1e-6f);
  // Strength 1 % of a unit at phase 0: along +x, upright motion.
  EXPECT_NEAR(p->xyz.x, 1.01f, 1e-5f);
  EXPECT_NEAR(p->xyz.z, 3.0f, 1e-6f);
  // With the first call this makes 41 steps, a little over two turns, so the phase has to wrap to
  // stay below 2 pi.
  for (int i = 0; i < 40; ++i) {
    system->ApplyTurbulence(p);
    EXPECT_GE(p->turbulence_phase, 0.0f);
    EXPECT_LE(p->turbulence_phase, 6.2831852f + 1e-5f);
  }
  // Moving along +x the push lies in the plane across x.
  ParticleNode* q = Add(system, XYZ{0, 0, 0});
  q->dir = XYZ{1, 0, 0};
  system->ApplyTurbulence(q);
  EXPECT_NEAR(q->xyz.x, 0.0f, 1e-5f);
  // Only the length of the push is checked, since its angle within the plane depends on the phase.
  EXPECT_NEAR(std::hypot(q->xyz.y, q->xyz.z), 0.01f, 1e-5f);
}

TEST_F(ParticleLife, AttractionTargetsAreTakenInOrderAndWrapAndABlackHoleHasNoPull) {
  auto* system = World("object jet : ParticleSystem { attraction = 2; };", "jet");
  ASSERT_NE(system, nullptr);
  // Three targets for four particles, so the fourth takes the first target again. The third lies
  // only 0.01 from the particle, inside the black hole's radius.
  system->attraction_pos = XYZBlock({XYZ{10, 0, 0}, XYZ{0, 10, 0}, XYZ{0, 0, 0.01f}});
  const float expectedX[] = {10, 0, 0, 10};
  for (int i = 0; i < 4; ++i) {
    ParticleNode* p = Add(system, XYZ{0, 0, 0});
    system->AimAttraction(p);
    EXPECT_EQ(p->attraction_pos.x, expectedX[i]) << i;
    // The direction keeps the full offset to the target, 10 and not 1.
    EXPECT_EQ(p->attraction_dir.x, expectedX[i]) << "the pull is not normalised";
    if (i == 2) {
      EXPECT_EQ(p->attraction, 0.0f) << "closer than blackhole_radius";
    }
    if (i == 0) {
      // The target is 10 away, so d^2 is 100 and the pull is 100 x 2 / 100 = 2.
      EXPECT_FLOAT_EQ(p->attraction, 100 * 2.0f / 100) << "100 x attraction / d^2";
    }
  }
}

TEST_F(ParticleLife, FlatnessDampsOneAxisAndFlatnessAboveAllGivesTheSmallestFactor) {
  auto* system = World("object jet : ParticleSystem { };", "jet");
  ASSERT_NE(system, nullptr);
  ParticleNode* p = Add(system, XYZ{0, 0, 0});
  p->base_scale = XYZ{2, 3, 4};
  // Sizes are percentages of base_scale: 150 turns 2 into 3 and 4 into 6.
  system->size_evolve.constValue = 150;
  system->EvolveParticleScale(p);
  EXPECT_NEAR(p->scale.x, 3.0f, 1e-5f);
  EXPECT_NEAR(p->scale.z, 6.0f, 1e-5f);
  system->xflatness_evolve.constValue = 50;
  system->yflatness_evolve.constValue = 150;
  system->EvolveParticleScale(p);
  // A flatness of 50 leaves half of the axis: 1.5 x 0.5 x 2 = 1.5.
  EXPECT_NEAR(p->scale.x, 1.5f * 0.5f * 2, 1e-5f);
  // A flatness of 150 would give a negative factor. The smallest factor replaces the whole
  // product, size included: 0.0001 x 3, not 0.00015 x 3.
  EXPECT_NEAR(p->scale.y, 0.0001f * 3, 1e-7f);
}

TEST_F(ParticleLife, ATrailNarrowsFromHeadToTailAndAOnePointTrailFollowsTheStart) {
  auto* system = World("object jet : ParticleSystem { trail_start_size = 1; trail_end_size = 0.25; };", "jet");
  ASSERT_NE(system, nullptr);
  ParticleNode* p = Add(system, XYZ{0, 0, 0});
  p->trail_points = 4;
  // Add does not launch the particle, so the sizes that the system's script names are set on the
  // particle by hand.
  p->trail_start_size = 1;
  p->trail_end_size = 0.25f;
  p->color = RGBA{10, 20, 30, 255};
  system->InitTrail(p);
  ASSERT_EQ(p->trail.size(), 4u);
  for (int step = 1; step <= 4; ++step) {
    // The start is moved up to the old position before each step, as the trail code may read both.
    p->start = p->xyz;
    p->xyz.x = float(step);
    system->AdvanceTrail(p);
  }
  // Four records have three gaps, so each step down the trail loses (1 - 0.25) / 3 = 0.25 of the
  // width.
  const float widths[] = {1, 0.75f, 0.5f, 0.25f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(p->trail[size_t(i)].width, widths[i], 1e-5f) << i;
    EXPECT_EQ(p->trail[size_t(i)].x, float(4 - i)) << "newest first";
  }
  EXPECT_EQ(p->trail[0].color.alpha, 255);
  EXPECT_EQ(p->trail[3].color.alpha, 0) << "alpha falls to trail_end_alpha";

  ParticleNode* one = Add(system, XYZ{0, 0, 0});
  one->trail_points = 1;
  system->InitTrail(one);
  one->start = XYZ{7, 8, 9};
  one->xyz = XYZ{1, 1, 1};
  system->AdvanceTrail(one);
  // The single record holds the start (7, 8, 9) and not the current position (1, 1, 1).
  EXPECT_EQ(one->trail[0].x, 7.0f);
  EXPECT_EQ(one->trail[0].z, 9.0f);
}

TEST_F(ParticleLife, TrailLengthsFromScriptsAreLimitedBeforeAllocation) {
  auto* system = World("object jet : ParticleSystem { };", "jet");
  ASSERT_NE(system, nullptr);
  ParticleNode* p = Add(system, XYZ{0, 0, 0});
  // A huge length is cut to kMaxTrailLength before any memory is taken for it. The negative one
  // below gives an empty trail and also drops the records of the first call.
  p->trail_points = 2000000000;
  system->InitTrail(p);
  EXPECT_EQ(p->trail.size(), size_t(kMaxTrailLength));
  p->trail_points = -3;
  system->InitTrail(p);
  EXPECT_TRUE(p->trail.empty());
}

TEST_F(ParticleLife, ColourShiftsStayWithinTheirRangesAndKeepAlphaUnderHSB) {
  auto* system = World("object jet : ParticleSystem { };", "jet");
  ASSERT_NE(system, nullptr);
  EngineSRand(3);
  // Blue gets a shift of 0 in the RGB calls and must come back as 128, and the odd alpha of 77
  // would show any change.
  const RGBA base{250, 5, 128, 77};
  for (int i = 0; i < 200; ++i) {
    const RGBA rgb = system->ShiftColor(base, 100, 100, 0, 0, false);
    EXPECT_EQ(rgb.blue, 128);
    EXPECT_EQ(rgb.alpha, 77);
    const RGBA hsb = system->ShiftColor(base, 100, 100, 100, 0, true);
    EXPECT_EQ(hsb.alpha, 77);
  }
  EXPECT_EQ(system->ShiftColor(base, 0, 0, 0, 0, true), base) << "no shift, no draw";
}

// Global, so that the hook can read it without capturing anything.
bool g_held = true;

TEST_F(ParticleLife, StartWhileAPreloadHoldsTheSystemIsRetriedEveryHalfSecond) {
  auto* system = World("object jet : ParticleSystem { };", "jet");
  ASSERT_NE(system, nullptr);
  g_held = true;
  // Stands in for a preload that is still running; Start asks it before it makes the first step.
  context_.timers.preloadPending = [](NamedObject*) { return g_held; };
  system->Start();
  EXPECT_EQ(system->step_count, 0);
  auto armed = context_.ArmedFor(system);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].code, kParticleStartTimer);
  EXPECT_EQ(armed[0].delay, 500u);
  ASSERT_TRUE(context_.Fire());
  EXPECT_EQ(system->step_count, 0) << "still held: asked again";
  // One timer and not two: the one that fired is used up, and the retry arms a single new one.
  EXPECT_EQ(context_.ArmedFor(system).size(), 1u);
  g_held = false;
  ASSERT_TRUE(context_.Fire());
  EXPECT_EQ(system->step_count, 1) << "released: started with its first step";
  // Taken out at the end, so that nothing asks the test's hook during teardown.
  context_.timers.preloadPending = nullptr;
}

}  // namespace
}  // namespace particle_life_test
