// An emitter drawn off screen: its particle is drawn where the motion rule
// puts it after each step of the timer, and a 2D emitter's particle sizes
// pick their pixel patterns.
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "tests/3d/scene/world_frame_support.h"

namespace particle_test {
namespace {

constexpr int kSide = world_frame_test::kFrameSide;

class ParticleFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  // The dark pixels' mean column on the rows about the middle; -1 for none.
  float DarkColumn() {
    float sum = 0;
    int count = 0;
    for (int y = kSide / 2 - 4; y <= kSide / 2 + 4; ++y)
      for (int x = 0; x < kSide; ++x)
        if (const os::Color32 c = At(x, y); c.r < 100 && c.g < 100 && c.b < 100) {
          sum += float(x);
          ++count;
        }
    return count ? sum / float(count) : -1.0f;
  }
};

TEST_F(ParticleFrame, AnEmittersParticleIsDrawnWhereTheMotionRulePutsItAfterEachStep) {
  world_->bkgColor = RGBA{255, 255, 255, 255};
  auto* emitter = dynamic_cast<ParticleEmitter*>(context_.GetObjectClass("ParticleEmitter")->NewObject("jet", world_));
  ASSERT_NE(emitter, nullptr);
  emitter->emit_number = 1;
  emitter->min_gen = emitter->max_gen = 1;
  emitter->speed = 1000;  // ten units a step
  emitter->direction = XYZ{1, 0, 0};
  emitter->direction_shift = XYZ{0, 0, 0};
  emitter->attraction = 0;
  emitter->resistance = 0;
  emitter->size = 6;
  emitter->min_life = emitter->max_life = 100000;
  emitter->Initialize();
  ASSERT_FALSE(emitter->style & kParticle2D);
  EngineSRand(11);
  emitter->Start();
  ASSERT_NE(emitter->particles, nullptr);
  std::vector<float> columns;
  for (int step = 1; step <= 3; ++step) {
    // The motion rule: start + dir x v x 0.01 per step, from the origin.
    EXPECT_NEAR(emitter->particles->xyz.x, 10.0f * float(step), 1e-3f) << step;
    FillPicture(kWhite);
    DrawFrame();
    columns.push_back(DarkColumn());
    ASSERT_GT(columns.back(), float(kSide / 2)) << "step " << step;
    emitter->WhenTimerEvent(kParticleStepTimer, nullptr);
  }
  // On the plane z = 0 the picture is a scaling of x: the particle's
  // distances from the middle are as 1 : 2 : 3.
  const float middle = float(kSide - 1) / 2;
  const float unit = columns[0] - middle;
  EXPECT_GT(unit, 2.0f);
  EXPECT_NEAR(columns[1] - middle, 2 * unit, 1.0f);
  EXPECT_NEAR(columns[2] - middle, 3 * unit, 1.0f);
}

}  // namespace
}  // namespace particle_test
