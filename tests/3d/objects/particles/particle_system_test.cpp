// Particle systems as a script builds them: a system finds out at
// Initialize whether it is 2D, clamps what it must, arms its automatic
// start; an emitter emits (or skips an emission at its limit) and moves its
// particles step by step on the timer; an explosion breaks a surface shape
// into one fragment per grid cell.
#include <cmath>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"
#include "tests/3d/objects/particles/particle_count.h"

namespace particle_test {
namespace {

// Compiles small script bodies into the fixture's root, picks the particle object out by name and
// checks what Initialize, emission and the timers left in it. Some tests drive a single step by
// hand, setting emissions_left or the target and then calling EmitParticles or ExplodeTarget;
// others call Start and fire the armed timers through context_. Script handlers report by counting
// in an object named log, which LogInt reads back. The particles hang in a list from the system's
// particles pointer, and particle_count is checked next to LiveParticles so that the two cannot
// drift apart.
class ParticleFixture : public walk_test::WalkFixture {
 protected:
  // The name is looked up in the child called world if the root has one, then in the root itself,
  // so one call serves both 2D and 3D bodies. A missing object and one of another type both come
  // back as null, since dynamic_cast passes null through. A compile error is an EXPECT and does
  // not end the test, so callers assert on the result before they use it.
  template <class T = ParticleSystem>
  T* Compile(const std::string& body, const char* name) {
    EXPECT_EQ(CompileBodyInto(root_, body, text_), 0) << body << text_;
    NamedObject* world = Child(root_, "world");
    NamedObject* found = Child(world ? world : root_, name);
    if (!found) found = Child(root_, name);
    return dynamic_cast<T*>(found);
  }
};

TEST_F(ParticleFixture, OutsideAWorldASystemIsTwoDimensionalAndLosesTheThreeDMark) {
  auto* flat = Compile(R"yobj(object spray : ParticleEmitter { };)yobj", "spray");
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->style & kParticle2D);
  EXPECT_FALSE(flat->ObjTag() & kTag3DMark);
  EXPECT_TRUE(flat->ObjTag() & kTagParticleSystem);
  auto* deep = Compile(R"yobj(object world : World3D { object jet : ParticleEmitter { }; };)yobj", "jet");
  ASSERT_NE(deep, nullptr);
  EXPECT_FALSE(deep->style & kParticle2D);
  EXPECT_TRUE(deep->ObjTag() & kTag3DMark);
  // Tested for equality, where the lines above test single bits: one mark too many fails here as
  // well.
  EXPECT_EQ(deep->ObjTag3D(), kTag3DParticleEmitter | kTag3DParticleGroup);
}

TEST_F(ParticleFixture, InitializeClampsThePenetrationRateAndGivesATrailOneRecord) {
  const struct {
    const char* fields;
    float rate;
    int trail;
  } cases[] = {
      {"penetration_rate = 1.5;", 1.0f, 0},
      {"penetration_rate = -0.2;", 0.0f, 0},
      {"penetration_rate = 0.25; style = (Trail);", 0.25f, 1},
      {"style = (Trail); trail_length = 4;", 0.0f, 4},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The four systems share one root, so each gets its own name (s0 to s3) for the lookup to find
    // the right one.
    const std::string name = "s" + std::to_string(n++);
    auto* system = Compile("object " + name + " : ParticleSystem { " + c.fields + " };", name.c_str());
    ASSERT_NE(system, nullptr) << c.fields;
    EXPECT_FLOAT_EQ(system->penetration_rate, c.rate) << c.fields;
    EXPECT_EQ(system->trail_length, c.trail) << c.fields;
  }
}

// A start_time of 0 still goes through the timer, with a delay of 50, while -1 arms nothing even
// though AutoStart is set.
TEST_F(ParticleFixture, AutoStartWaitsFiftyMillisecondsForStartTimeZeroAndNeverForMinusOne) {
  auto* soon = Compile(R"yobj(object soon : ParticleEmitter { style = (AutoStart); start_time = 0; };)yobj", "soon");
  auto* never = Compile(R"yobj(object never : ParticleEmitter { style = (AutoStart); start_time = -1; };)yobj", "never");
  ASSERT_TRUE(soon && never);
  const auto armed = context_.ArmedFor(soon);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].code, kParticleStartTimer);
  EXPECT_EQ(armed[0].delay, 50u);
  EXPECT_TRUE(context_.ArmedFor(never).empty());
}

// The limit may be overshot: the first emission brings the count from 0 to 6, the first value
// above 5. The second finds the count already over the limit, so it changes neither the list nor
// emissions_left and raises no OnEmit.
TEST_F(ParticleFixture, AnEmissionPastMaxNumIsSkippedWithoutOnEmit) {
  auto* emitter = Compile<ParticleEmitter>(R"yobj(
    object log : Object { emits : Int = 0; };
    object world : World3D {
      object jet : ParticleEmitter { max_num = 5; min_gen = 6; max_gen = 6; func OnEmit() { log.emits = log.emits + 1; } };
    };
  )yobj",
                                           "jet");
  ASSERT_NE(emitter, nullptr);
  // Start is not called here, so the test hands the emitter its remaining emissions itself.
  emitter->emissions_left = 3;
  emitter->EmitParticles();
  EXPECT_EQ(LogInt("emits"), 1);
  EXPECT_EQ(emitter->particle_count, 6);
  EXPECT_EQ(LiveParticles(emitter), 6);
  EXPECT_EQ(emitter->emissions_left, 2);
  emitter->EmitParticles();
  EXPECT_EQ(LogInt("emits"), 1);
  EXPECT_EQ(emitter->particle_count, 6);
  EXPECT_EQ(emitter->emissions_left, 2);
}

// The life range spans 4000000000, more than a 32-bit signed integer can hold, and max_gen and
// trail_length are the largest such integer. Plain int arithmetic on these ranges would overflow.
TEST_F(ParticleFixture, HugeCountsAndTimesFromAScriptStayWithinTheLimits) {
  auto* emitter = Compile<ParticleEmitter>(R"yobj(
    object world : World3D {
      object jet : ParticleEmitter {
        min_gen = 0; max_gen = 2147483647; max_num = 10; min_life = -2000000000; max_life = 2000000000;
        split_age_shift = 100000000; emit_shift = 100000000; trail_length = 2147483647; style = (Trail);
      };
    };
  )yobj",
                                           "jet");
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->trail_length, kMaxTrailLength);
  emitter->emissions_left = 1;
  emitter->EmitParticles();
  // The emission stops once the count exceeds "max_num".
  EXPECT_EQ(emitter->particle_count, 11);
  EXPECT_EQ(LiveParticles(emitter), 11);
  // Each particle carries its own trail records, so the clamped length, not the scripted one, must
  // decide how many are allocated.
  EXPECT_EQ(emitter->particles->trail.size(), size_t(kMaxTrailLength));
}

TEST_F(ParticleFixture, AStartedEmitterMovesItsParticlesOnTheStepTimerAsTheMotionRuleSays) {
  auto* emitter = Compile<ParticleEmitter>(R"yobj(
    object world : World3D {
      object jet : ParticleEmitter {
        emit_number = 1; min_gen = 1; max_gen = 1; speed = 100; direction = (1, 0, 0);
        direction_shift = (0, 0, 0); attraction = 0; resistance = 0; min_life = 100000; max_life = 100000;
      };
    };
  )yobj",
                                           "jet");
  ASSERT_NE(emitter, nullptr);
  // Seeded before Start, because the first emission draws its random values there.
  EngineSRand(7);
  emitter->Start();
  ASSERT_NE(emitter->particles, nullptr);
  // The start's step moves the new particle once: one unit along x.
  EXPECT_NEAR(emitter->particles->xyz.x, 1.0f, 1e-5f);
  // Counting begins at 2 because Start has already made step 1; each Fire adds one more, so x
  // equals the step number.
  for (int step = 2; step <= 4; ++step) {
    ASSERT_TRUE(context_.Fire());
    EXPECT_NEAR(emitter->particles->xyz.x, float(step), 1e-4f) << step;
    EXPECT_NEAR(emitter->particles->xyz.y, 0.0f, 1e-5f);
    EXPECT_NEAR(emitter->particles->v, 100.0f, 1e-2f);
  }
  // Start's own step counts towards the age: one from Start and three from the loop.
  EXPECT_EQ(emitter->particles->age, 4 * emitter->interval);
  // The spin stays within one full turn, either way round.
  const struct {
    // 6.2 + 0.2 = 6.4 passes 2 pi (6.2831853) and comes out as 0.1168147; 0.1 - 0.3 = -0.2 gains a
    // full turn and becomes 6.0831853; 1.5 is in range and stays.
    float angle, rate, after;
  } spins[] = {{6.2f, 0.2f, 0.1168148f}, {0.1f, -0.3f, 6.0831852f}, {1.0f, 0.5f, 1.5f}};
  for (const auto& spin : spins) {
    emitter->particles->spin_angle = spin.angle;
    emitter->particles->spin_rate = spin.rate;
    ASSERT_TRUE(context_.Fire());
    EXPECT_NEAR(emitter->particles->spin_angle, spin.after, 1e-5f) << spin.angle << " + " << spin.rate;
  }
}

// Three emissions 100 apart with lives of 400 leave particles alive after the last emission, so
// the two events fall at different moments and each must be raised exactly once.
TEST_F(ParticleFixture, TheLastEmissionRaisesOnLastEmitAndTheLastParticleOnEmitEndWhichStopsTheTimer) {
  auto* emitter = Compile<ParticleEmitter>(R"yobj(
    object log : Object { last : Int = 0; ended : Int = 0; };
    object world : World3D {
      object jet : ParticleEmitter {
        emit_number = 3; emit_interval = 100; min_gen = 2; max_gen = 2; min_life = 400; max_life = 400;
        func OnLastEmit() { log.last = log.last + 1; }
        func OnEmitEnd() { log.ended = log.ended + 1; }
      };
    };
  )yobj",
                                           "jet");
  ASSERT_NE(emitter, nullptr);
  emitter->Start();
  // Fire returns false when nothing is left to fire, which is the expected way out. The bound of
  // 100 makes a timer that keeps re-arming fail the checks below instead of hanging the test.
  for (int fired = 0; fired < 100 && context_.Fire(); ++fired) {
  }
  EXPECT_EQ(LogInt("last"), 1);
  EXPECT_EQ(LogInt("ended"), 1);
  EXPECT_EQ(emitter->emissions_left, 0);
  EXPECT_EQ(emitter->particles, nullptr);
  EXPECT_FALSE(emitter->Running());
  EXPECT_TRUE(context_.ArmedFor(emitter).empty());
}

// Three rows of four points enclose 2 x 3 = 6 cells, hence six fragments.
TEST_F(ParticleFixture, ExplodingASurfaceShapeOfFourByThreePointsMakesSixFragmentsAtTheirCornersMeans) {
  auto* explosion = Compile<ParticleExplosion>(R"yobj(
    object world : World3D { object blast : ParticleExplosion { }; };
  )yobj",
                                               "blast");
  ASSERT_NE(explosion, nullptr);
  Shape3D* shape = GridShape(Child(root_, "world"), "target", walk_test::NumberedGrid(3, 4, 6));
  ASSERT_NE(shape, nullptr);
  explosion->particle = shape;
  explosion->ExplodeTarget();
  EXPECT_EQ(explosion->particle_count, 6);
  ASSERT_EQ(LiveParticles(explosion), 6);
  auto* first = static_cast<ParticleFragment*>(explosion->particles);
  XYZ mean{0, 0, 0};
  // Each corner adds a quarter of itself, which gives the mean because a fragment has four
  // corners.
  for (const XYZ& corner : first->corners) mean = XYZ{mean.x + corner.x / 4, mean.y + corner.y / 4, mean.z + corner.z / 4};
  EXPECT_NEAR(first->center.x, mean.x, 1e-5f);
  EXPECT_NEAR(first->center.y, mean.y, 1e-5f);
  EXPECT_NEAR(first->center.z, mean.z, 1e-5f);
  // The pointer was assigned without AddRefObject, so it is cleared again before teardown and the
  // explosion keeps no hold on the shape.
  explosion->particle = nullptr;
}

}  // namespace
}  // namespace particle_test

namespace particle_test {
namespace {

// The picture has 3 x 2 = 6 pixels, one of them transparent, so a single emission yields five
// particles.
TEST_F(ParticleFixture, PixelOutMakesOneParticlePerOpaquePixelInItsColour) {
  const std::string picture = std::string(WYM_TEST_DATA) + "/particles/three_by_two.png";
  auto* emitter = Compile<ParticleEmitter>("object pic : Image { pixmap = \"" + picture +
                                               "\"; x = 0; y = 0; };\n"
                                               "object spray : ParticleEmitter { particle = pic; style = (PixelOut); "
                                               "};",
                                           "spray");
  ASSERT_NE(emitter, nullptr);
  ASSERT_TRUE(emitter->style & kParticle2D);
  emitter->emissions_left = 1;
  emitter->EmitParticles();
  ASSERT_EQ(LiveParticles(emitter), 5);
  EXPECT_EQ(emitter->particle_count, 5);
  // From the top row down, left to right; the transparent pixel is passed.
  const RGBA want[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {255, 255, 0, 255}};
  ParticleNode* p = emitter->particles;
  // The assertion on five live particles keeps this walk from running past the end of the list.
  for (const RGBA& colour : want) {
    EXPECT_EQ(p->base_color.red, colour.red);
    EXPECT_EQ(p->base_color.green, colour.green);
    EXPECT_EQ(p->base_color.blue, colour.blue);
    EXPECT_EQ(p->base_color.alpha, colour.alpha);
    p = p->Next();
  }
  // With one transparent pixel the top row still gives at least two particles, so the first two
  // lie in the same row and x must grow from one to the next.
  EXPECT_LT(emitter->particles->xyz.x, emitter->particles->Next()->xyz.x);
}

}  // namespace
}  // namespace particle_test
