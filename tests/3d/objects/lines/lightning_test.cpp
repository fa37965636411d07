// Lightning bolts: the walk towards the hit position, the forks and their
// bound, the flash's growth and fading passed on to the forks, the forks
// on screen, and the new bolt after every drawing of an Electric one.
#include "engine/3d/objects/lines/lightning.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/scene/material.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/animators/animate_flashing.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

// The flashing animator comes with the animation classes.
constexpr EngineModule kLightningTestModules[] = {kDrawingModule, kFilesModule, kVectorModule, kAnimationModule,
                                                  k3DModule};

class LightningTest : public SurfaceDrawFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLightningTestModules); }
  Lightning* NewBolt(const std::string& fields) {
    const std::string name = "bolt" + std::to_string(++made_);
    return MakeAs<Lightning>(name.c_str(), "Lightning { " + fields + " }", world_);
  }
  static std::vector<XYZ> Points(Lightning& bolt) {
    auto* curve = dynamic_cast<OutlineCurve*>(bolt.GetOutline());
    return curve ? curve->ControlPoints() : std::vector<XYZ>{};
  }
  static AnimateFlashing& Flash(Lightning& bolt) { return *dynamic_cast<AnimateFlashing*>(bolt.flash_animate); }
  // The animator at a frame of a running flash, told to the lightning.
  static void FlashAt(Lightning& bolt, int frame, float intensity) {
    AnimateFlashing& flash = Flash(bolt);
    flash.running = true;
    flash.frame = frame;
    flash.intensity = intensity;
    bolt.WhenAttributeChanged(&flash);
  }
  int made_ = 0;
};

TEST_F(LightningTest, WithoutSpreadTheBoltIsTheStraightLine) {
  for (const char* style : {"lightning_style = (FixedEnd);", ""}) {
    Lightning* bolt = NewBolt(std::string("shift = 0; steps = 5; ") + style);
    ASSERT_NE(bolt, nullptr);
    int forks = 0;
    bolt->GenerateBolt(forks);
    const std::vector<XYZ> points = Points(*bolt);
    ASSERT_EQ(points.size(), 5u) << style;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(points[size_t(k)], (XYZ{0, 100.0f - 25.0f * float(k), 0})) << style << k;
    EXPECT_EQ(bolt->GetOutline()->Dimension(), 3);
    EXPECT_TRUE(bolt->GetOutline()->flags & kObjInternal);
  }
  // A start on the hit position: every point lies there; one step is the
  // start alone.
  Lightning* still = NewBolt("start = (1, 2, 3); hit_pos = (1, 2, 3); steps = 4;");
  int forks = 0;
  still->GenerateBolt(forks);
  EXPECT_EQ(Points(*still), std::vector<XYZ>(4, XYZ{1, 2, 3}));
  Lightning* single = NewBolt("steps = 0;");
  single->GenerateBolt(forks);
  EXPECT_EQ(Points(*single), (std::vector<XYZ>{{0, 100, 0}}));
  // A step count beyond the cap gives the capped count, not a huge walk.
  Lightning* huge = NewBolt("steps = 2000000000;");
  huge->GenerateBolt(forks);
  EXPECT_EQ(Points(*huge).size(), size_t(kMaxBoltSteps));
}

TEST_F(LightningTest, ForksAreBoundedByMaxForksAndNeverLeaveTheLastPoint) {
  // Without spread every step heads straight on, at angle 0, inside the
  // window (-0.1, 0.1): every step but the last may fork.
  struct Case {
    int maxForks, forks;
  };
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{20, 4}}) {
    Lightning* bolt = NewBolt("shift = 0; steps = 6; fork_angle = 0; thick = 120004; lightning_style = (Fork); max_forks = " +
                              std::to_string(c.maxForks) + ";");
    int forks = 0;
    bolt->GenerateBolt(forks);
    EXPECT_EQ(forks, c.forks) << c.maxForks;
    const std::vector<Lightning*> made = bolt->Forks();
    ASSERT_EQ(int(made.size()), c.forks) << c.maxForks;
    for (size_t k = 0; k < made.size(); ++k) {
      Lightning* fork = made[k];
      EXPECT_TRUE(fork->flags & kObjInternal);
      // A fork has no animator and does not fork again.
      EXPECT_EQ(fork->flash_animate, nullptr);
      EXPECT_EQ(fork->lightning_style, 0u);
      EXPECT_FLOAT_EQ(fork->forkPosition, float(k + 1) / 6.0f);
      // Half as wide: 4 pixels give 2.
      EXPECT_EQ(fork->thick, 120002.0f);
      EXPECT_NE(fork->GetOutline(), nullptr);
    }
  }
}

TEST_F(LightningTest, AGrowingFlashDrawsItsShareAndPassesItToTheForks) {
  Lightning* bolt = NewBolt("lightning_style = (Grow);");
  ASSERT_NE(bolt->flash_animate, nullptr);
  EXPECT_EQ(Flash(*bolt).frames, 10);
  EXPECT_EQ(Flash(*bolt).interval, 20);
  EXPECT_EQ(Flash(*bolt).flashInterval, 800);
  EXPECT_EQ(Flash(*bolt).showStyle, uint16_t(FlashingMode::kHidden));
  bolt->material = context_.GetObjectClass("Material")->NewObject("paint", world_);
  bolt->material->AddRefObject(bolt);
  auto fork = [bolt](float position) {
    auto* made = new Lightning(nullptr, bolt);
    made->flags |= kObjInternal;
    made->forkPosition = position;
    made->Initialize();
    return made;
  };
  Lightning* early = fork(0.3f);
  Lightning* late = fork(0.5f);
  EXPECT_EQ(early->flash_animate, nullptr);
  Flash(*bolt).maxIntensity = 2;
  FlashAt(*bolt, 4, 1.0f);
  EXPECT_FLOAT_EQ(bolt->draw_end, 0.4f);
  EXPECT_NEAR(early->draw_end, 0.1f, 1e-6f);
  EXPECT_EQ(late->draw_end, 0.0f);
  EXPECT_EQ(bolt->currentColour.alpha, 127);
  EXPECT_EQ(early->currentColour.alpha, 127);
  EXPECT_FLOAT_EQ(AsMaterial(bolt->material)->transparency, 0.5f);
}

TEST_F(LightningTest, EachFlashStartsWithANewBolt) {
  Lightning* bolt = NewBolt("");
  FlashAt(*bolt, 3, 2.0f);
  int forks = 0;
  bolt->GenerateBolt(forks);
  ASSERT_NE(bolt->outline, nullptr);
  FlashAt(*bolt, 5, 2.0f);
  EXPECT_NE(bolt->outline, nullptr);
  FlashAt(*bolt, 0, 2.0f);
  EXPECT_EQ(bolt->outline, nullptr);
}

TEST_F(LightningTest, AHiddenFlashDrawsNothingUntilItRuns) {
  Lightning* bolt = NewBolt("start = (0, 16, 0); hit_pos = (32, 16, 0); shift = 0; steps = 9;");
  bolt->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);
  EXPECT_EQ(bolt->outline, nullptr);
  FlashAt(*bolt, 1, 2.0f);
  bolt->DrawSelf(world_, 0, nullptr);
  EXPECT_NE(At(16, 16), kWhite);
}

TEST_F(LightningTest, AForkedBoltDrawsItsForks) {
  // The bolt's own line is cut to nothing; what shows are the forks.
  const std::string fields =
      "start = (0, 16, 0); hit_pos = (32, 16, 0); shift = 0; steps = 9; fork_angle = 0; gene_length = 1;"
      " lightning_style = (Fork); max_forks = ";
  Lightning* bare = NewBolt(fields + "0;");
  FlashAt(*bare, 1, 2.0f);
  bare->draw_end = 0;
  bare->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);

  Lightning* forked = NewBolt(fields + "3;");
  FlashAt(*forked, 1, 2.0f);
  forked->draw_end = 0;
  forked->DrawSelf(world_, 0, nullptr);
  ASSERT_EQ(forked->Forks().size(), 3u);
  EXPECT_GT(CountNot(kWhite), 0);
}

TEST_F(LightningTest, ADeletedAnimatorIsForgottenAndTheBoltThenAlwaysShows) {
  Lightning* bolt = NewBolt("start = (0, 16, 0); hit_pos = (32, 16, 0); shift = 0; steps = 9;");
  NamedObject* flash = bolt->flash_animate;
  ASSERT_NE(flash, nullptr);
  flash->RemoveForDelete();
  TreeNode::Free(flash);
  EXPECT_EQ(bolt->flash_animate, nullptr);
  bolt->DrawSelf(world_, 0, nullptr);
  EXPECT_NE(At(16, 16), kWhite);
}

TEST_F(LightningTest, AnElectricBoltIsBuiltAnewAfterEachDrawing) {
  Lightning* bolt = NewBolt("lightning_style = (Electric, Fork); fork_angle = 0; shift = 0; steps = 5;");
  FlashAt(*bolt, 1, 2.0f);
  bolt->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(bolt->outline, nullptr);
  EXPECT_TRUE(bolt->Forks().empty());
  // The next bolt takes a new walk on the line of the last one.
  bolt->shift = 35;
  int forks = 0;
  bolt->GenerateBolt(forks);
  const std::vector<XYZ> first = Points(*bolt);
  NamedObject* line = bolt->outline;
  bolt->RegenerateBolt();
  bolt->GenerateBolt(forks);
  EXPECT_EQ(bolt->outline, line);
  EXPECT_NE(Points(*bolt), first);
  EXPECT_EQ(Points(*bolt).size(), 5u);
  EXPECT_EQ(Points(*bolt).front(), (XYZ{0, 100, 0}));
}

}  // namespace
