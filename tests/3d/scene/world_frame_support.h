// A world drawn the way a drawable is drawn into a raster image: on an
// off-screen buffer of kFrameSide x kFrameSide pixels with a rendering
// context, the world a perspective view of the whole buffer seen from
// (0, 0, 100).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/script/load/script_loader.h"

namespace world_frame_test {

constexpr int kFrameSide = 128;

// `Context` is the application context the test runs in (its timers, for
// one).
template <class Context>
class OffscreenWorldFrameIn : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, k3DModule};
    RegisterModules(modules);
  }
  void SetUp() override {
    gc_.logicalPitchX = 96;
    gc_.logicalPitchY = 96;
    SetCurrentDrawGC(&gc_);
    os::WindowParams params;
    params.rect = {0, 0, kFrameSide, kFrameSide};
    window_ = display_.CreateWindow(params);
    gc_.ConnectDrawable(window_.get());
    ASSERT_TRUE(gc_.BeginBuffer(kFrameSide / 96.0f, kFrameSide / 96.0f, true, nullptr));
    ASSERT_NE(Device().GLContext(), nullptr);
    FillPicture(kWhite);
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("Perspective")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
    world_->width = PixelCode(kFrameSide);
    world_->height = PixelCode(kFrameSide);
    world_->style &= ~kView3DUse3DAcc;
    world_->eye = XYZ{0, 0, 100};
    world_->Initialize();
  }
  void TearDown() override {
    if (world_) TreeNode::Free(world_);
    gc_.EndBuffer();
    gc_.DisconnectDrawable();
    SetCurrentDrawGC(nullptr);
  }

  WinDrawDevice& Device() { return *gc_.Device(); }
  os::Surface& Picture() { return *Device().DeviceBitmap(); }
  // What lies under the world before it draws.
  void FillPicture(os::Color32 colour) {
    os::GLContext& context = *Device().GLContext()->Context();
    context.AcquireForCPU();
    Picture().Fill(colour);
    context.MarkCpuDirty(Picture().Bounds());
  }
  // One frame through the drawable entry; the picture is the CPU's after.
  void DrawFrame() {
    XY at{0, 0};
    WH size = world_->Size();
    world_->DrawSelf(at, size);
  }
  // The pixel at (x, y) from the top-left corner.
  os::Color32 At(int x, int y) { return Picture().GetPixel(x, y); }
  // A square "board" of the given side in the world, facing the viewer,
  // whose material's texture is 4 x 4 pixels of one colour; null (with the
  // test failed) when it could not be made.
  Object3D* TexturedBoard(int side, RGBA colour) {
    const std::string size = std::to_string(side);
    auto* board = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec(
        ("Shape3D { object face : Plane { x_size = " + size + "; y_size = " + size +
         "; }; surface = face; object paint : Material { object tex : Texture { }; diffuse_map = tex; };"
         " material = paint; }")
            .c_str(),
        world_, "board", 3));
    auto* paint = board ? dynamic_cast<Material*>(board->GetMaterial()) : nullptr;
    auto* tex = paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr;
    if (!tex || !Paint(*tex, colour)) {
      ADD_FAILURE() << "no textured board of side " << side;
      return nullptr;
    }
    return board;
  }
  // Makes the texture 4 x 4 pixels of one colour.
  static bool Paint(Texture& texture, RGBA colour) {
    std::vector<uint8_t> pixels;
    for (int k = 0; k < 16; ++k) pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue, colour.alpha});
    return texture.SetTexture(std::move(pixels), 4, 4, kV3dTextureRGBA, false);
  }
  // Runs `body` with the device's rendering context current.
  template <class Body>
  void InGL(Body body) {
    Device().BeginDraw3D();
    body();
    Device().EndDraw3D();
  }

  static constexpr os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);
  Context context_;
  os::HeadlessDisplay display_;
  std::unique_ptr<os::Window> window_;
  WinDrawGC gc_;
  Model3D* world_ = nullptr;
};

class OffscreenWorldFrame : public OffscreenWorldFrameIn<AppContext> {};

}  // namespace world_frame_test
