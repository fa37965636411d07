// Surface kinds drawn in a world: a sphere lit head-on is brightest where it
// faces the light and darker towards its outline, so its normals point
// outwards and its faces turn the right side to the eye.
#include <gtest/gtest.h>

#include <memory>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr EngineModule kKindDrawModules[] = {kDrawingModule, k3DModule};
constexpr int kSide = 128;

class SurfaceKindFrame : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kKindDrawModules); }
  void SetUp() override {
    gc_.logicalPitchX = 96;
    gc_.logicalPitchY = 96;
    SetCurrentDrawGC(&gc_);
    os::WindowParams params;
    params.rect = {0, 0, kSide, kSide};
    window_ = display_.CreateWindow(params);
    gc_.ConnectDrawable(window_.get());
    ASSERT_TRUE(gc_.BeginBuffer(kSide / 96.0f, kSide / 96.0f, true, nullptr));
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("Perspective")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
    world_->width = PixelCode(kSide);
    world_->height = PixelCode(kSide);
    world_->style &= ~kView3DUse3DAcc;
    world_->eye = XYZ{0, 0, 100};
    world_->bkgColor = RGBA{0, 0, 255, 255};
    world_->Initialize();
  }
  void TearDown() override {
    if (world_) TreeNode::Free(world_);
    gc_.EndBuffer();
    gc_.DisconnectDrawable();
    SetCurrentDrawGC(nullptr);
  }
  os::Color32 At(int x, int y) { return gc_.Device()->DeviceBitmap()->GetPixel(x, y); }
  void DrawFrame() {
    XY at{0, 0};
    WH size = world_->Size();
    world_->DrawSelf(at, size);
  }

  AppContext context_;
  os::HeadlessDisplay display_;
  std::unique_ptr<os::Window> window_;
  WinDrawGC gc_;
  Model3D* world_ = nullptr;
};

TEST_F(SurfaceKindFrame, ASphereLitHeadOnShadesFromItsMiddleToItsOutline) {
  auto* sun = dynamic_cast<DirectionalLight*>(context_.GetObjectClass("DirectionalLight")->NewObject("sun", world_));
  ASSERT_NE(sun, nullptr);
  sun->direction = XYZ{0, 0, -1};
  auto* ball = dynamic_cast<Sphere*>(context_.GetObjectClass("Sphere")->NewObject("ball", nullptr));
  ASSERT_NE(ball, nullptr);
  ball->r = 20;
  ball->i_num = 24;
  ball->j_num = 32;
  ball->Initialize();
  auto* shape = new Shape3D("body", world_);
  auto* paint = new Material("paint", shape);
  paint->diffuse = RGBA{255, 0, 0, 255};
  paint->ambient = RGBA{0, 0, 0, 255};
  paint->AddRefObject(shape);
  shape->material = paint;
  shape->SetSurface(ball);
  shape->Initialize();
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

}  // namespace
