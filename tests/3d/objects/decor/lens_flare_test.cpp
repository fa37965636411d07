// Lens flares: the crown turns back by rotate_speed hundredths of a radian
// per drawn frame and wraps into a full turn; a ray is a wedge whose half
// width grows with the distance from the centre; tints spread the ray
// colours within the byte range; refused sizes and counts keep the old
// value. Lens-flare groups spread their children along their line.
#include <set>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/decor/lens_flare.h"
#include "engine/3d/scene/model_3d.h"
#include "tests/3d/objects/decor/decor_test_support.h"

namespace decor_test {
namespace {

TEST(LensFlarePhase, TheCrownTurnsBackAHundredthOfARadianPerFrameAndWrapsBelowAFullTurn) {
  EXPECT_NEAR(NextFlarePhase(0.5, 1.0f), 0.49, 1e-9);
  const double wrapped = NextFlarePhase(0, 1.0f);
  EXPECT_NEAR(wrapped, 6.2831852 - 0.01, 1e-9);
  EXPECT_LT(wrapped, 6.2831852);
  // Turning forward wraps past a full turn back to the start.
  EXPECT_NEAR(NextFlarePhase(6.28, -1.0f), 0.0068148, 1e-6);
}

using LensFlares = DecorFixture;

TEST_F(LensFlares, ADefaultRayIsAWedgeFromTheCentreToOneAndAHalfSizes) {
  NamedObject* world = Make("w", "World3D { object f : LensFlare { } }");
  auto* flare = Child<LensFlare>(world, "f");
  ASSERT_NE(flare, nullptr);
  flare->MakeRaySurface();
  ASSERT_NE(flare->RaySurface(), nullptr);
  XYZMatrix* strip = flare->RaySurface()->points;
  ASSERT_EQ(strip->rows, 2);
  ASSERT_EQ(strip->columns, 2);
  // Half width at distance r: r x 2 pi / (24 x 10).
  ExpectPointNear(strip->Points()[0], XYZ{0, 0, 0});
  ExpectPointNear(strip->Points()[1], XYZ{15, 15 * 0.0261799f, 0});
  ExpectPointNear(strip->Points()[3], XYZ{15, -15 * 0.0261799f, 0});
  // A new width rebuilds the strip at the next draw.
  SetNumber(flare, "flare_width", 0.5, kKernelFloat);
  EXPECT_EQ(flare->RaySurface(), nullptr);
  flare->MakeRaySurface();
  ExpectPointNear(flare->RaySurface()->points->Points()[1], XYZ{15, 15 * 0.01308995f, 0});
}

TEST_F(LensFlares, TintsSpreadTheRayColoursWithinTheByteRange) {
  NamedObject* world = Make("w", "World3D { object f : LensFlare { } }");
  auto* flare = Child<LensFlare>(world, "f");
  EXPECT_EQ(flare->RayColour(), (RGBA{255, 255, 255, 255}));
  flare->red_tint = 300;
  std::set<int> reds;
  for (int i = 0; i < 60; ++i) {
    const RGBA c = flare->RayColour();
    reds.insert(c.red);
    EXPECT_EQ(c.green, 255);
    EXPECT_EQ(c.alpha, 255);
  }
  EXPECT_GT(reds.size(), 2u);
}

TEST_F(LensFlares, SizesAndCountsOutsideTheirRangeAreRefusedAndTheOldValueStays) {
  NamedObject* world = Make("w", "World3D { object f : LensFlare { } }");
  auto* flare = Child<LensFlare>(world, "f");
  testing::internal::CaptureStderr();
  SetNumber(flare, "flare_num", -1);
  SetNumber(flare, "flare_num", 1 << 20);
  SetNumber(flare, "flare_detail", 0);
  SetNumber(flare, "detail_level", 0);
  SetNumber(flare, "size", 0, kKernelFloat);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(flare->flare_num, 24);
  EXPECT_EQ(flare->flare_detail, 1);
  EXPECT_EQ(flare->detail_level, 1);
  EXPECT_EQ(flare->size, 10);
  EXPECT_NE(logged.find("LensFlare \"f\""), std::string::npos) << logged;
  SetNumber(flare, "flare_num", 0);
  EXPECT_EQ(flare->flare_num, 0);
  // Declared values out of range take the initial ones.
  testing::internal::CaptureStderr();
  NamedObject* declared = Make("d", "World3D { object f : LensFlare { flare_num = 999999999; size = -2; flare_detail = 0; } }");
  testing::internal::GetCapturedStderr();
  auto* bad = Child<LensFlare>(declared, "f");
  EXPECT_EQ(bad->flare_num, 24);
  EXPECT_EQ(bad->size, 10);
  EXPECT_EQ(bad->flare_detail, 1);
}

TEST_F(LensFlares, TheCentralPlaneTakesTheSizeItWasMadeWithAndTheDetailLevelItIsGiven) {
  NamedObject* world = Make("w", "World3D { object f : LensFlare { detail_level = 3; } }");
  auto* flare = Child<LensFlare>(world, "f");
  flare->MakeCentralPlane();
  auto* plane = dynamic_cast<Plane*>(flare->surface);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->x_size, 10);
  EXPECT_EQ(plane->i_num, 4);
  SetNumber(flare, "size", 20, kKernelFloat);
  SetNumber(flare, "detail_level", 5);
  EXPECT_EQ(flare->surface, plane);
  EXPECT_EQ(plane->x_size, 10);
  EXPECT_EQ(plane->j_num, 6);
}

TEST_F(LensFlares, TheWorldsSpecialPassesAndAMissingWorldDrawNothingAndLeaveTheCrownStill) {
  NamedObject* world = Make("w", "World3D { object f : LensFlare { flare_style = (Rotating); } }");
  auto* flare = Child<LensFlare>(world, "f");
  auto* model = dynamic_cast<Model3D*>(world);
  flare->DrawSelf(nullptr, 0, nullptr);
  for (int16_t mode : {1, 2, 3, 4, 7, 11, 12}) {
    model->renderMode = mode;
    flare->DrawSelf(model, 0, nullptr);
  }
  EXPECT_EQ(flare->Phase(), 0);
  EXPECT_EQ(flare->surface, nullptr);
}

using FlareGroups = DecorFixture;

TEST_F(FlareGroups, ChildrenSpreadEvenlyFromTheStartToTheEnd) {
  NamedObject* world = Make("w", "World3D { object g : LensFlareGroup { start_pos = (0, 0, 0); end_pos = (10, 20, 30); } }");
  auto* group = Child<LensFlareGroup>(world, "g");
  ASSERT_NE(group, nullptr);
  ExpectPointNear(group->ChildPosition(0, 1), XYZ{0, 0, 0});
  ExpectPointNear(group->ChildPosition(1, 2), XYZ{10, 20, 30});
  ExpectPointNear(group->ChildPosition(1, 3), XYZ{5, 10, 15});
  ExpectPointNear(group->ChildPosition(2, 3), XYZ{10, 20, 30});
  XYZWHD box{0, 0, 0, 2, 4, 6};
  group->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{-1, -2, -3, 12, 24, 36}));
}

}  // namespace
}  // namespace decor_test
