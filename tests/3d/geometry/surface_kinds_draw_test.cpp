// Surface kinds drawn in a world: a sphere lit head-on is brightest where it
// faces the light and darker towards its outline, so its normals point
// outwards and its faces turn the right side to the eye.
#include <gtest/gtest.h>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/scene/world_frame_support.h"

namespace {

constexpr int kSide = world_frame_test::kFrameSide;

// The world frame on a blue background.
class SurfaceKindFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  void SetUp() override {
    OffscreenWorldFrame::SetUp();
    if (world_) world_->bkgColor = RGBA{0, 0, 255, 255};
  }
  void AddSun() {
    auto* sun = dynamic_cast<DirectionalLight*>(context_.GetObjectClass("DirectionalLight")->NewObject("sun", world_));
    ASSERT_NE(sun, nullptr);
    sun->direction = XYZ{0, 0, -1};
  }
  // A sphere shape of radius r at `centre`, painted `colour` when one is given.
  Shape3D* AddBall(const char* name, float r, XYZ centre, const RGBA* colour) {
    auto* ball = dynamic_cast<Sphere*>(context_.GetObjectClass("Sphere")->NewObject("ball", nullptr));
    if (!ball) return nullptr;
    ball->r = r;
    ball->i_num = 24;
    ball->j_num = 32;
    ball->Initialize();
    auto* shape = new Shape3D(name, world_);
    shape->center = centre;
    if (colour) {
      auto* paint = new Material("paint", shape);
      paint->diffuse = *colour;
      paint->ambient = RGBA{0, 0, 0, 255};
      paint->AddRefObject(shape);
      shape->material = paint;
    }
    shape->SetSurface(ball);
    shape->Initialize();
    return shape;
  }
};

TEST_F(SurfaceKindFrame, ASphereLitHeadOnShadesFromItsMiddleToItsOutline) {
  AddSun();
  const RGBA red{255, 0, 0, 255};
  ASSERT_NE(AddBall("body", 20, XYZ{0, 0, 0}, &red), nullptr);
  DrawFrame();

  const os::Color32 middle = At(kSide / 2, kSide / 2);
  EXPECT_GT(middle.r, 200) << "facing the light";
  EXPECT_LT(middle.b, 40);
  // Towards the outline the surface turns away from the light.
  const XY rim = world_->Get2DPos(XYZ{18, 0, 0});
  const int rimX = int(gc_.PixelX(rim.x));
  ASSERT_GT(rimX, kSide / 2 + 4);
  ASSERT_LT(rimX, kSide - 4);
  const os::Color32 edge = At(rimX, kSide / 2);
  EXPECT_LT(edge.r, middle.r - 60) << "the rim is darker";
  EXPECT_LT(edge.b, 40) << "still the sphere";
  EXPECT_EQ(At(2, 2), os::Color32::FromRGB(0, 0, 255)) << "the background around it";
}

// A material's colours end with the shape it paints: a plain shape drawn
// after a red one is grey, not red.
TEST_F(SurfaceKindFrame, AShapeWithoutMaterialDoesNotTakeThePreviousShapesColour) {
  AddSun();
  const RGBA red{255, 0, 0, 255};
  Shape3D* painted = AddBall("painted", 12, XYZ{-20, 0, 0}, &red);
  ASSERT_NE(painted, nullptr);
  AsMaterial(painted->material)->ambient = red;
  ASSERT_NE(AddBall("plain", 12, XYZ{20, 0, 0}, nullptr), nullptr);
  DrawFrame();

  const auto middleOf = [this](XYZ centre) {
    const XY at = world_->Get2DPos(centre);
    return At(int(gc_.PixelX(at.x)), int(gc_.PixelY(at.y)));
  };
  const os::Color32 red_middle = middleOf(XYZ{-20, 0, 0});
  EXPECT_GT(red_middle.r, 200);
  EXPECT_LT(red_middle.g, 40);
  const os::Color32 plain = middleOf(XYZ{20, 0, 0});
  EXPECT_GT(plain.r, 150) << "lit grey drawn over the blue background";
  EXPECT_NEAR(plain.r, plain.g, 8) << "no red left over";
  EXPECT_NEAR(plain.b, plain.g, 8);
}

}  // namespace
