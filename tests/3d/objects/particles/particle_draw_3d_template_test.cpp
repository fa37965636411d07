// A 3D template drawn on its particle: with SimpleTranslate it faces the
// viewer unturned, however the view is turned; "frame_animation" follows
// the particle's frame. An explosion's fragments show the broken object's
// texture.
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/core/random.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/vector/vector_module.h"
#include "engine/script/load/script_loader.h"
#include "tests/3d/scene/world_frame_support.h"

namespace particle_draw_3d_template_test {
namespace {

constexpr int kSide = world_frame_test::kFrameSide;

class TemplateFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};
    RegisterModules(modules);
  }
  // A bar 60 long along x on the particle, seen with x up.
  ParticleEmitter* BarSeenSideways(const char* fields = "") {
    world_->bkgColor = RGBA{0, 0, 0, 255};
    world_->up = XYZ{1, 0, 0};
    NamedObject* bar = CreateObjectFromDynamicSpec(
        "Shape3D { object shape : Box { size = (60, 4, 4); }; surface = shape; draw_style = (Hidden); }", world_,
        "bar", 3);
    const std::string emitter =
        std::string("ParticleEmitter { particle = bar; emit_number = 1; min_gen = 1; max_gen = 1; speed = 0;"
                    " attraction = 0; min_life = 100000; max_life = 100000; direction = (1, 0, 0); ") +
        fields + " }";
    auto* jet = dynamic_cast<ParticleEmitter*>(CreateObjectFromDynamicSpec(emitter.c_str(), world_, "jet", 3));
    EXPECT_TRUE(bar && jet);
    if (!jet) return nullptr;
    world_->Initialize();
    EngineSRand(7);
    jet->Start();
    EXPECT_NE(jet->particles, nullptr);
    return jet->particles ? jet : nullptr;
  }
  // How many pixels of the middle row and of the middle column are lit.
  std::pair<int, int> Extents() {
    int wide = 0, tall = 0;
    for (int k = 0; k < kSide; ++k) {
      wide += At(k, kSide / 2).r > 40;
      tall += At(kSide / 2, k).r > 40;
    }
    return {wide, tall};
  }
};

TEST_F(TemplateFrame, ASimpleTranslateTemplateFacesTheViewerUnturned) {
  ParticleEmitter* turned = BarSeenSideways();
  ASSERT_NE(turned, nullptr);
  FillPicture(kWhite);
  DrawFrame();
  const auto [turnedWide, turnedTall] = Extents();
  EXPECT_GT(turnedTall, 3 * turnedWide) << "the view stands the bar up";

  turned->style |= kParticleSimpleTranslate;
  FillPicture(kWhite);
  DrawFrame();
  const auto [wide, tall] = Extents();
  EXPECT_GT(wide, 3 * tall) << "the bar lies as it was made";
  EXPECT_NEAR(float(wide), float(turnedTall), 3.0f) << "at the same distance from the eye";
}

TEST_F(TemplateFrame, TheFrameAnimationFollowsTheFrameOfEachParticleDrawn) {
  NamedObject* log = CreateObjectFromDynamicSpec("Object { v : Int = -1; }", world_, "log", 3);
  ASSERT_NE(log, nullptr);
  ASSERT_NE(CreateObjectFromDynamicSpec("KPAnimation { actor = log; style = Loop; object s : KPSection { steps = 10;"
                                        " object v : KPInteger { key = (0, 9); }; }; }",
                                        world_, "keys", 3),
            nullptr);
  ParticleEmitter* jet = BarSeenSideways("frame_animation = keys;");
  ASSERT_NE(jet, nullptr);
  for (int frame : {3, 16}) {
    jet->particles->frame = frame;
    DrawFrame();
    TaggedValue v;
    ASSERT_TRUE(log->GetAttributeValue("v", v));
    EXPECT_EQ(v.value.i, frame % 10) << frame;
  }
}

TEST_F(TemplateFrame, TheFragmentsOfAnExplosionShowTheBrokenObjectsTexture) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  auto* board = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec(
      "Shape3D { object face : Plane { x_size = 60; y_size = 60; }; surface = face;"
      " object paint : Material { object tex : Texture { }; diffuse_map = tex; }; material = paint; }",
      world_, "board", 3));
  ASSERT_NE(board, nullptr);
  auto* paint = dynamic_cast<Material*>(board->GetMaterial());
  auto* tex = paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr;
  ASSERT_NE(tex, nullptr);
  std::vector<uint8_t> red;
  for (int k = 0; k < 16; ++k) red.insert(red.end(), {230, 20, 20, 255});
  ASSERT_TRUE(tex->SetTexture(std::move(red), 4, 4, kV3dTextureRGBA, false));
  auto* blast = dynamic_cast<ParticleExplosion*>(
      CreateObjectFromDynamicSpec("ParticleExplosion { obj = board; speed = 0; attraction = 0; }", world_, "blast", 3));
  ASSERT_NE(blast, nullptr);
  world_->Initialize();
  board->draw_style |= kDrawStyleHidden;
  blast->ExplodeTarget();
  ASSERT_GT(blast->particle_count, 0);
  FillPicture(os::Color32::FromRGB(0, 0, 0));
  DrawFrame();
  const os::Color32 middle = At(kSide / 2 + 3, kSide / 2 + 3);
  EXPECT_GT(middle.r, 120);
  EXPECT_LT(middle.g, 80);
  EXPECT_LT(middle.b, 80);
}

}  // namespace
}  // namespace particle_draw_3d_template_test
