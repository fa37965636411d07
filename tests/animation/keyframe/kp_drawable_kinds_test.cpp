#include "engine/animation/keyframe/kp_drawable_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/keyframe/kp_section.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/vector_module.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

// The path outlines come with the vector module.
constexpr EngineModule kDrawableKindModules[] = {kDrawingModule, kVectorModule, kAnimationModule};

class KPDrawableKindTest : public KeyframeTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDrawableKindModules); }

  // Interpolator "v" of a section of `steps` steps under a new animation.
  template <class Kind>
  Kind* MakeKind(const std::string& interpolator, int steps, KPSection*& section) {
    const std::string name = "a" + std::to_string(++made_);
    NamedObject* animation = Make(name.c_str(), "KPAnimation { object s : KPSection { steps = " + std::to_string(steps) +
                                           "; object v : " + interpolator + "; }; }");
    section = animation ? Find<KPSection>(animation, "s") : nullptr;
    return section ? Find<Kind>(section, "v") : nullptr;
  }

  int made_ = 0;
};

TEST_F(KPDrawableKindTest, TwoScaleKeysSpreadOverElevenStepsGrowByATenthEachStep) {
  KPSection* section = nullptr;
  auto* scale = MakeKind<KPScale>("KPScale { scale = (1, 1, 2, 2); }", 11, section);
  ASSERT_NE(scale, nullptr);
  XYZ unused{};
  for (int a = 0; a < 11; ++a) {
    section->counter = a;
    const XYZ at = scale->PointAt(section, unused);
    EXPECT_NEAR(at.x, 1.0f + 0.1f * float(a), 1e-5) << a;
    EXPECT_NEAR(at.y, 1.0f + 0.1f * float(a), 1e-5) << a;
    EXPECT_EQ(at.z, 1.0f);
  }
  // Without keys the scale is unset, and the actor keeps its size.
  auto* bare = MakeKind<KPScale>("KPScale { }", 2, section);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->PointAt(section, unused).x, 100000.0f);
}

TEST_F(KPDrawableKindTest, ARotationFromNoneToAHalfTurnTurnsEvenlyOverTheSection) {
  KPSection* section = nullptr;
  // Script angles are written in degrees.
  auto* rotation = MakeKind<KPRotate>("KPRotate { rotate = (0, 180); }", 5, section);
  ASSERT_NE(rotation, nullptr);
  for (int a = 0; a < 5; ++a) {
    section->counter = a;
    EXPECT_NEAR(rotation->AngleAt(section), 3.14159265 * a / 4, 1e-6) << a;
  }
  // The section applies its rotation after every other kind.
  EXPECT_EQ(section->FinalInterpolator(), static_cast<InterpolatorInterface*>(rotation));
}

TEST_F(KPDrawableKindTest, TheAxisOfARotationFollowsItsKeys) {
  KPSection* section = nullptr;
  XYZ unused{};
  auto expectAxis = [&](KPRotate* rotation, int step, XYZ want) {
    section->counter = step;
    const XYZ got = rotation->PointAt(section, unused);
    EXPECT_NEAR(got.x, want.x, 1e-6) << step;
    EXPECT_NEAR(got.y, want.y, 1e-6) << step;
    EXPECT_NEAR(got.z, want.z, 1e-6) << step;
  };
  // Two axis keys spread like the two angle keys: halfway at the middle.
  auto* blended = MakeKind<KPRotate>("KPRotate { rotate = (0, 90); axis = (1, 0, 0, 0, 1, 0); }", 3, section);
  ASSERT_NE(blended, nullptr);
  expectAxis(blended, 0, XYZ{1, 0, 0});
  expectAxis(blended, 1, XYZ{0.5f, 0.5f, 0});
  expectAxis(blended, 2, XYZ{0, 1, 0});
  // Three axis keys against two angle keys are spread over their own count.
  auto* more = MakeKind<KPRotate>("KPRotate { rotate = (0, 90); axis = (1, 0, 0, 0, 1, 0, 0, 0, 1); }", 5, section);
  ASSERT_NE(more, nullptr);
  expectAxis(more, 2, XYZ{0, 1, 0});
  // Without axis keys the turn is about z; without angle keys the axis is
  // left to the object (unset), and keyframes without keys give none.
  auto* plain = MakeKind<KPRotate>("KPRotate { rotate = (0, 90); }", 3, section);
  ASSERT_NE(plain, nullptr);
  expectAxis(plain, 1, XYZ{0, 0, 1});
  auto* bare = MakeKind<KPRotate>("KPRotate { }", 3, section);
  ASSERT_NE(bare, nullptr);
  expectAxis(bare, 1, XYZ{100000.0f, 100000.0f, 100000.0f});
  auto* keyed = MakeKind<KPRotate>("KPRotate { keyframes = (1, 3); }", 3, section);
  ASSERT_NE(keyed, nullptr);
  expectAxis(keyed, 1, XYZ{0, 0, 0});
  // A keyframe's own axis, and past the last keyframe the last axis.
  auto* framed =
      MakeKind<KPRotate>("KPRotate { keyframes = (1, 3); rotate = (0, 90); axis = (1, 0, 0, 0, 1, 0); }", 5, section);
  ASSERT_NE(framed, nullptr);
  expectAxis(framed, 0, XYZ{1, 0, 0});
  expectAxis(framed, 1, XYZ{0.5f, 0.5f, 0});
  expectAxis(framed, 4, XYZ{0, 1, 0});
}

TEST_F(KPDrawableKindTest, DirectionsTurnOverAtMostSixStepsBeforeACorner) {
  // A run of ten, then a change: the last six turn in sevenths.
  std::vector<XYZ> ways(10, XYZ{1, 0, 0});
  ways.push_back(XYZ{0, 1, 0});
  SpreadRepeatedPoints(ways, false);
  EXPECT_EQ(ways[3].x, 1.0f);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(ways[size_t(3 + k)].x, 1.0f - float(k) / 7, 1e-6) << k;
    EXPECT_NEAR(ways[size_t(3 + k)].y, float(k) / 7, 1e-6) << k;
  }
  // A run of three turns over two; a run of two does not turn.
  std::vector<XYZ> short_run{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  SpreadRepeatedPoints(short_run, false);
  EXPECT_NEAR(short_run[1].x, 2.0f / 3, 1e-6);
  EXPECT_NEAR(short_run[2].x, 1.0f / 3, 1e-6);
  std::vector<XYZ> pair{{1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  SpreadRepeatedPoints(pair, false);
  EXPECT_EQ(pair[1].x, 1.0f);
  // A closed path turns its last run toward the first entry.
  std::vector<XYZ> loop{{0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  SpreadRepeatedPoints(loop, true);
  EXPECT_NEAR(loop[3].x, 1.0f / 3, 1e-6);
  EXPECT_NEAR(loop[3].y, 2.0f / 3, 1e-6);
}

TEST_F(KPDrawableKindTest, AMotionFollowsItsPathAndTurnsBeforeTheCorner) {
  KPSection* section = nullptr;
  auto* motion = MakeKind<KPMotion>("KPMotion { object way : Line { points = (0, 0, 10, 0, 10, 10); }; }", 20, section);
  ASSERT_NE(motion, nullptr);
  ASSERT_NE(motion->path, nullptr);
  XYZ direction{};
  section->counter = 2;
  XYZ at = motion->PointAt(section, direction);
  EXPECT_NEAR(at.x, 2, 1e-4);
  EXPECT_NEAR(at.y, 0, 1e-4);
  // Directions are the path's, not scaled to one.
  EXPECT_GT(direction.x, 0);
  EXPECT_EQ(direction.y, 0);
  // Just before the corner the direction is already turning.
  section->counter = 9;
  motion->PointAt(section, direction);
  EXPECT_GT(direction.x, 0);
  EXPECT_GT(direction.y, direction.x);
  section->counter = 15;
  at = motion->PointAt(section, direction);
  EXPECT_NEAR(at.x, 10, 1e-4);
  EXPECT_NEAR(at.y, 5, 1e-4);
  EXPECT_EQ(direction.x, 0);
  EXPECT_GT(direction.y, 0);
  // Half the steps: each goes twice as far.
  section->steps = 10;
  section->counter = 2;
  at = motion->PointAt(section, direction);
  EXPECT_NEAR(at.x, 4, 1e-4);
  // A changed path is sampled again.
  auto* way = dynamic_cast<OutlineCurve*>(motion->path);
  ASSERT_NE(way, nullptr);
  way->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {0, 20, 0}});
  at = motion->PointAt(section, direction);
  EXPECT_NEAR(at.x, 0, 1e-4);
  EXPECT_NEAR(at.y, 4, 1e-4);
}

TEST_F(KPDrawableKindTest, AMotionWithoutAPathLeavesTheActorWhereItIs) {
  KPSection* section = nullptr;
  auto* motion = MakeKind<KPMotion>("KPMotion { }", 4, section);
  ASSERT_NE(motion, nullptr);
  XYZ direction{7, 7, 7};
  EXPECT_EQ(motion->PointAt(section, direction).x, 100000.0f);
  EXPECT_EQ(direction.x, 7.0f);
  EXPECT_EQ(motion->Dimension(), 2);
}

}  // namespace
