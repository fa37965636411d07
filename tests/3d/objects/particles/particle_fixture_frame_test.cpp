// An emitter of a script fixture's world, started from a seed and stepped
// by a fake clock, draws its particles off screen where the test puts them:
// the same seed launches the same particles, and each flies on from its
// launch by the motion rule.
#include <string>
#include <vector>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/scene/world_frame_support.h"
#include "tests/support/fake_timer_queue.h"

namespace particle_fixture_frame_test {
namespace {

// Loads a fountain from a script fixture, takes over its world as the one to draw, and compares
// its particles with positions worked out from their launch. SetUp finds the emitter, Start seeds
// and starts it and copies each particle's launch, and each Fire of the fake clock then makes one
// step. DarkAround projects a computed point into the picture and looks for dark pixels there, so
// the motion and the drawing are checked against the same numbers.
const std::string kFixtures =
    std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/objects/")) + "/fixtures";
constexpr int kSide = world_frame_test::kFrameSide;
constexpr unsigned kSeed = 2024;

// Held by value, so a launch outlives Clear and is unaffected by later steps of the particle.
struct Launch {
  XYZ xyz, dir;
  float v;
};

class FountainFrame : public world_frame_test::OffscreenWorldFrameIn<testing_support::FakeTimerQueue<AppContext>> {
 protected:
  void SetUp() override {
    OffscreenWorldFrameIn::SetUp();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    // The path of this source cut before its last "/objects/" ends in tests/3d, so the fixture is
    // read from tests/3d/fixtures/particles.
    NamedObject* fountain =
        LoadObjFromSpec((kFixtures + "/particles/fountain.yobj").c_str(), root_, 0, nullptr, kLoadInitialize);
    ASSERT_NE(fountain, nullptr);
    auto* scripted = dynamic_cast<Model3D*>(Child(fountain, "world"));
    ASSERT_NE(scripted, nullptr);
    jet_ = dynamic_cast<ParticleEmitter*>(Child(scripted, "jet"));
    ASSERT_NE(jet_, nullptr);
    // The fixture's world is drawn in place of the frame's own.
    TreeNode::Free(world_);
    // The swap waits until the fixture's world and emitter are found, so a failed assertion above
    // leaves the frame with its own world.
    world_ = scripted;
    world_->style &= ~kView3DUse3DAcc;
    world_->bkgColor = RGBA{255, 255, 255, 255};
  }
  void TearDown() override {
    // The world now belongs to the tree under root_, which is freed below, so the base's pointer
    // is dropped first and the base cannot free it again.
    world_ = nullptr;
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
    OffscreenWorldFrameIn::TearDown();
  }
  static NamedObject* Child(NamedObject* parent, const char* name) { return NamedObjectOf(parent->MyChild(name)); }
  // Where the particles are after the start's step, seeded.
  std::vector<Launch> Start() {
    EngineSRand(kSeed);
    jet_->Start();
    std::vector<Launch> launches;
    // The particles form a ring: Next of the last one gives the first. The null test covers a
    // system without particles, and the do loop ends on reaching the head again.
    if (ParticleNode* p = jet_->particles) do {
        launches.push_back({p->xyz, p->dir, p->v});
        p = p->Next();
      } while (p != jet_->particles);
    return launches;
  }
  // Whether the picture is dark within a pixel of where `at` is seen.
  bool DarkAround(const XYZ& at) {
    const XY seen = world_->Get2DPos(at);
    // Adding 0.5 before the cut to int rounds to the nearest pixel. The bounds test below lets a
    // point at the edge, or outside the picture, be asked for.
    const int x = int(gc_.PixelX(seen.x) + 0.5f), y = int(gc_.PixelY(seen.y) + 0.5f);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (x + dx >= 0 && x + dx < kSide && y + dy >= 0 && y + dy < kSide) {
          const os::Color32 c = At(x + dx, y + dy);
          if (c.r < 100 && c.g < 100 && c.b < 100) return true;
        }
    return false;
  }
  int DarkPixels() {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += At(x, y).r < 100;
    return n;
  }

  NamedObject* root_ = nullptr;
  ParticleEmitter* jet_ = nullptr;
};

TEST_F(FountainFrame, TheParticlesOfASeededStartAreDrawnWhereTheirLaunchCarriesThem) {
  const std::vector<Launch> launches = Start();
  ASSERT_EQ(launches.size(), 6u);
  // Cleared first, so that the second start holds only its own six particles to compare.
  jet_->Clear();
  const std::vector<Launch> again = Start();
  ASSERT_EQ(again.size(), launches.size());
  for (size_t i = 0; i < launches.size(); ++i) {
    EXPECT_EQ(again[i].dir.x, launches[i].dir.x) << "the same seed launches the same particle " << i;
    EXPECT_EQ(again[i].dir.y, launches[i].dir.y) << i;
    EXPECT_EQ(again[i].v, launches[i].v) << i;
  }
  EXPECT_NE(launches[0].dir.y, launches[1].dir.y) << "the seed spreads the directions";
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(context_.Fire());
    FillPicture(kWhite);
    DrawFrame();
    ParticleNode* p = jet_->particles;
    for (size_t i = 0; i < launches.size(); ++i, p = p->Next()) {
      const Launch& l = launches[i];
      // Counted from the launch and not from the last step, so a drift would add up and show. With
      // v = 1000, step 2 lies 2 x 1000 x 0.01 = 20 units along dir.
      const float run = float(step) * l.v * 0.01f;
      const XYZ want{l.xyz.x + l.dir.x * run, l.xyz.y + l.dir.y * run, l.xyz.z + l.dir.z * run};
      EXPECT_NEAR(p->xyz.x, want.x, 1e-3f) << "step " << step << ", particle " << i;
      EXPECT_NEAR(p->xyz.y, want.y, 1e-3f) << "step " << step << ", particle " << i;
      EXPECT_TRUE(DarkAround(want)) << "step " << step << ", particle " << i;
    }
    // Allows under 40 dark pixels for each of the six particles, 240 in all, so larger stray marks
    // fail.
    EXPECT_LT(DarkPixels(), 6 * 40) << "nothing but the particles";
  }
}

}  // namespace
}  // namespace particle_fixture_frame_test
