// Sites: the cube around the point as box, and picks that go to the
// application's pick record.
#include "engine/3d/objects/lines/site_3d.h"

#include <gtest/gtest.h>

#include "engine/3d/scene/pick_3d.h"
#include "engine/app/app_context.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

class Site3DTest : public SurfaceDrawFixture {};

TEST_F(Site3DTest, TheBoxIsTheCubeOfTheRadiusAroundTheCentre) {
  auto* site = MakeAs<Site3D>("mark", "Site3D { center = (1, 2, 3); radius = 0.5; }", world_);
  ASSERT_NE(site, nullptr);
  XYZWHD box{};
  site->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0.5f, 1.5f, 2.5f, 1, 1, 1}));
  site->radius = 2;
  site->WhenAttributeChanged(&site->radius);
  site->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{-1, 0, 1, 4, 4, 4}));
  // A box without extent is not kept: it follows the centre.
  site->radius = 0;
  site->WhenAttributeChanged(&site->radius);
  site->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{1, 2, 3, 0, 0, 0}));
  site->center = XYZ{4, 5, 6};
  site->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{4, 5, 6, 0, 0, 0}));
  EXPECT_EQ(site->ObjTag3D(), 0x2000u);
}

TEST_F(Site3DTest, APickWithinTheRadiusIsRecordedAndAMissIsNotReported) {
  auto* site = MakeAs<Site3D>("mark", "Site3D { center = (10, 10, 0.5); radius = 2; }", world_);
  ASSERT_NE(site, nullptr);
  PickStruct& record = g_appContext->pickInfo;
  record = PickStruct{};
  float depth = kNoPickDepth;
  XYZ hit{}, normal{};
  XY tex{};
  EXPECT_EQ(site->Pick(XY{11, 9}, nullptr, 0, depth, hit, normal, tex, false), site);
  EXPECT_NE(record.hitKind, 0u);
  EXPECT_EQ(record.depth, 0.5f);
  // The caller's depth is left alone.
  EXPECT_EQ(depth, kNoPickDepth);
  // The hit code left in the record does not make a miss a pick.
  EXPECT_EQ(site->Pick(XY{20, 20}, nullptr, 0, depth, hit, normal, tex, false), nullptr);
}

}  // namespace
