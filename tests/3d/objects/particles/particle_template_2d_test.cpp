// A 2D template drawn on its particles: "frame_animation" follows the
// particle's frame, and a MotionBlur trail draws the template down the
// trail before the particle.
#include <vector>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/core/random.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/vector/vector_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"
#include "tests/vector/vector_pixels_test_support.h"

namespace particle_template_2d_test {
namespace {

// A drawable of 6 x 6 units (unless stretched) that keeps where it was
// drawn and at what size.
class DrawLog : public NamedDrawingObject {
 public:
  DrawLog(unsigned long classId, const char* name, NamedObject* parent) : NamedDrawingObject(classId, name, parent) {}
  WH MySize() override { return extent; }
  // The factors multiply the current extent, so they add up over calls: after a stretch by 2 the
  // width is 12 until a stretch by 0.5 brings it back to 6. Whoever stretches the template has to
  // undo it.
  void Strech(float fx, float fy) override { extent = WH{extent.w * fx, extent.h * fy}; }
  void DrawSelf(XY& pos, WH& size) override {
    // The centre is kept, not the corner, so that drawings of different sizes can be compared by
    // place: a 6 x 3 drawing at (22, 28.5) is logged as (25, 30).
    drawings.push_back(XY{pos.x + size.w / 2, pos.y + size.h / 2});
    sizes.push_back(size);
  }
  using NamedDrawingObject::DrawSelf;
  WH extent{6, 6};
  std::vector<XY> drawings;
  std::vector<WH> sizes;
};

// The walk-through modules and the keyframe animations.
constexpr EngineModule kTemplateTestModules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};

class Template2D : public walk_test::WalkFixture {
 protected:
  // Hides the base fixture's set-up of the same name, so this list, with the animation module in
  // it, is the one registered.
  static void SetUpTestSuite() { RegisterModules(kTemplateTestModules); }
  // One unit a pixel.
  Template2D() : saved_(GetScreenMetrics()) {
    // The constructor runs for each test but the type stays registered between them, hence the
    // check.
    if (!RegisteredType("DrawLog")) new MakingClass<DrawLog>("DrawLog", KernelType(kKernelDrawable));
    ScreenMetrics unit = saved_;
    unit.pixelSize = 1;
    unit.pixelsPerInchX = unit.pixelsPerInchY = 1;
    unit.scaleX = unit.scaleY = 1;
    SetScreenMetrics(unit);
  }
  // The screen metrics are global, so the saved ones go back for the tests that follow.
  ~Template2D() override { SetScreenMetrics(saved_); }
  // Sets up one particle that stays put: speed and attraction are 0, and emit_pos (0.5, 0.5) falls
  // on (50, 30) in the area Draw uses. The animation keys write 0 to 9 into log.v, which starts at
  // -1, a value no frame produces, so an animation that was never moved shows up.
  ParticleEmitter* Compile(const std::string& fields) {
    EXPECT_EQ(CompileBodyInto(root_,
                              "object log : Object { v : Int = -1; };\n"
                              "object keys : KPAnimation { actor = log; style = Loop;"
                              " object s : KPSection { steps = 10; object v : KPInteger { key = (0, 9); }; }; };\n"
                              "object dot : DrawLog { };\n"
                              "object spray : ParticleEmitter { particle = dot; emit_number = 1; min_gen = 1;"
                              " max_gen = 1; emit_pos = (0.5, 0.5, 0); speed = 0; attraction = 0;"
                              " min_life = 100000; max_life = 100000; " +
                                  fields + " };",
                              text_),
              0)
        << text_;
    auto* emitter = dynamic_cast<ParticleEmitter*>(Child(root_, "spray"));
    dot_ = dynamic_cast<DrawLog*>(Child(root_, "dot"));
    EXPECT_TRUE(emitter && dot_);
    if (!emitter || !dot_) return nullptr;
    EngineSRand(3);
    emitter->Start();
    EXPECT_NE(emitter->particles, nullptr);
    return emitter->particles ? emitter : nullptr;
  }
  void Draw(ParticleEmitter* emitter) {
    XY origin{0, 0};
    WH area{100, 60};
    emitter->DrawSelf(origin, area);
  }

  ScreenMetrics saved_;
  PixelDrawGC gc_{100, 60};
  DrawLog* dot_ = nullptr;
};

TEST_F(Template2D, TheFrameAnimationIsMovedToEachParticlesFrame) {
  ParticleEmitter* emitter = Compile("frame_animation = keys;");
  ASSERT_NE(emitter, nullptr);
  // Ten steps carry the keys 0 to 9, so the value equals the frame number within a round. Frame 13
  // lies past the end and, with the Loop style, reads as 3.
  for (int frame : {4, 7, 13}) {
    emitter->particles->frame = frame;
    Draw(emitter);
    EXPECT_EQ(LogInt("v"), frame % 10) << frame;
  }
}

TEST_F(Template2D, AMotionBlurTrailDrawsTheTemplateDownTheTrailOldestFirstThenTheParticle) {
  ParticleEmitter* emitter = Compile("style = (Trail, MotionBlur); trail_length = 3;");
  ASSERT_NE(emitter, nullptr);
  ParticleNode* p = emitter->particles;
  p->scale = XYZ{2, 1, 1};
  // The newest record comes first, so drawing goes from the back of the vector: (0.25, 0.5) lands
  // on (25, 30) and is drawn before (0.5, 0.5). The last field sets the size: the record with 2 is
  // drawn at half the size of the one with 4, 6 x 3 against 12 x 6.
  p->trail = {TrailRecord{0.5f, 0.5f, 0, RGBA{255, 0, 0, 255}, 4},
              TrailRecord{0.25f, 0.5f, 0, RGBA{255, 0, 0, 255}, 2}};
  Draw(emitter);
  ASSERT_EQ(dot_->drawings.size(), 3u);
  const struct {
    XY centre;
    WH size;
  } expected[] = {{XY{25, 30}, WH{6, 3}}, {XY{50, 30}, WH{12, 6}}, {XY{50, 30}, WH{12, 6}}};
  // The last entry is the particle itself; its scale of 2 in x turns the 6 x 6 template into 12 x
  // 6.
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(dot_->drawings[k].x, expected[k].centre.x, 1e-3f) << k;
    EXPECT_NEAR(dot_->drawings[k].y, expected[k].centre.y, 1e-3f) << k;
    EXPECT_NEAR(dot_->sizes[k].w, expected[k].size.w, 1e-3f) << k;
    EXPECT_NEAR(dot_->sizes[k].h, expected[k].size.h, 1e-3f) << k;
  }
  EXPECT_NEAR(dot_->extent.w, 6, 1e-4f) << "the template keeps its own size";
}

}  // namespace
}  // namespace particle_template_2d_test
