// Fire: the flames' reach and the picture's place, the phase that moves
// the flames, the engine generator behind the seed paths, the front mask,
// the colour evolve, the refused attributes and the script class.
#include "engine/platform/image/modifiers/image_fire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

// Runs the fire filter on an opaque blue square over clear ground and checks the size, place and
// repeatability of the flames rather than their exact look. The flames depend on the filter's
// phase, which a successful pass advances, and on the engine's random generator, so tests that
// compare two passes control both. The output may be larger than the input: the fixture's Run
// keeps the resulting size in w and h, and later index arithmetic relies on those. The blue makes
// untouched picture pixels easy to recognise under the flames.
constexpr RGBA kFireBlue{40, 60, 220, 255};

// A w x h picture, an opaque square of `side` pixels in its middle on a
// clear ground (rows bottom-up).
std::vector<RGBA> FireShape(int w, int h, int side) {
  std::vector<RGBA> pixels(size_t(w) * size_t(h), RGBA{0, 0, 0, 0});
  // The square is centred by integer division: a side of 12 in 30 covers rows and columns 9 to 20.
  for (int y = (h - side) / 2; y < (h + side) / 2; ++y)
    for (int x = (w - side) / 2; x < (w + side) / 2; ++x) pixels[size_t(y * w + x)] = kFireBlue;
  return pixels;
}

// The filter is freed in the destructor's body, before the host member is destroyed. The pointer
// may be replaced during a test as long as the old filter is freed first.
class FireTest : public ::testing::Test {
 protected:
  ~FireTest() override { TreeNode::Free(fire); }
  std::vector<RGBA> Run(const std::vector<RGBA>& in, int inW, int inH) {
    // The members go in as the input size and are changed in place by the filter, so after a
    // successful run they hold the output size. An empty vector stands for a refused pass.
    w = inW;
    h = inH;
    PixelBlock out;
    if (!fire->ModifyObjectImage(out, in.data(), w, h)) return {};
    const auto* pixels = reinterpret_cast<const RGBA*>(out.get());
    return std::vector<RGBA>(pixels, pixels + size_t(w) * size_t(h));
  }

  testing_support::DrawableScriptHost host;
  ImageFire* fire = new ImageFire(0, "blaze", nullptr);
  int w = 0, h = 0;
};

TEST_F(FireTest, EveryPassMovesTheFlames) {
  const std::vector<RGBA> shape = FireShape(30, 30, 12);
  EngineSRand(11);
  const std::vector<RGBA> first = Run(shape, 30, 30);
  // Seeding again with the same number makes both passes draw the same random sequence, which
  // leaves the phase as the one difference between them.
  EngineSRand(11);
  const std::vector<RGBA> second = Run(shape, 30, 30);
  ASSERT_FALSE(first.empty());
  // The phase starts at 0 and has reached 0.2 after the two passes.
  EXPECT_FLOAT_EQ(fire->phase, 0.2f);
  EXPECT_NE(first, second) << "the same input and seed, another phase";
}

// The seed paths draw from the engine's generator: with the same seed and
// phase the flames are the same, with another seed they differ.
TEST_F(FireTest, SeedPathsDrawFromTheEngineGenerator) {
  const std::vector<RGBA> shape = FireShape(30, 30, 12);
  auto runFromStart = [&](uint32_t seed) {
    // Each pass moves the phase on, so without this reset two runs with equal seeds would still
    // differ.
    fire->phase = 0;
    EngineSRand(seed);
    return Run(shape, 30, 30);
  };
  const std::vector<RGBA> a = runFromStart(5);
  EXPECT_EQ(runFromStart(5), a);
  EXPECT_NE(runFromStart(6), a);
}

TEST_F(FireTest, ReachGrowsThePictureTheWayModifySizeSays) {
  struct Case {
    double angle;
    int width, height, x, y;
  };
  const Case cases[] = {
      {1.5707963267948966, 20 + 6, 10 + 10, 3, 0},  // up: the picture in the first rows, centred
      {2.35619445, 20 + 7, 10 + 7, 0, 0},
      {0.0, 20 + 9, 10, 9, 0},  // left: trunc(-9.5) is -9
  };
  for (const Case& c : cases) {
    fire->angle = c.angle;
    // Reach gives the output size together with the place of the picture's first pixel in it, with
    // y counted in memory rows from the bottom.
    const ImageFire::Geometry g = fire->Reach(20, 10);
    EXPECT_EQ(g.width, c.width) << c.angle;
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.x, c.x);
    EXPECT_EQ(g.y, c.y);
    int sw = 20, sh = 10, dx = 0, dy = 0;
    fire->ModifySize(sw, sh, dx, dy);
    const std::vector<RGBA> out = Run(FireShape(20, 10, 6), 20, 10);
    EXPECT_EQ(sw, w);
    EXPECT_EQ(sh, h);
    EXPECT_EQ(dx, -c.x);
    // The offset from ModifySize counts from the top while the geometry's y counts from the
    // bottom, so dy is the space left above the picture. For flames going up this is 20 - 0 - 10 =
    // 10 rows, hence -10; for flames going left it is 10 - 0 - 10 = 0.
    EXPECT_EQ(dy, -(c.height - c.y - 10));
  }
}

TEST_F(FireTest, FrontMaskZeroLeavesThePictureOverTheFlames) {
  fire->frontMask = 0;
  fire->angle = 1.5707963267948966;
  const std::vector<RGBA> out = Run(FireShape(20, 20, 10), 20, 20);
  ASSERT_EQ(w, 26);
  // The output is 26 wide with the picture 3 columns in, so this is the picture's pixel (10, 10),
  // inside the square that covers 5 to 14.
  EXPECT_EQ(out[size_t(10 * w + 3 + 10)], kFireBlue) << "the picture's middle";
  fire->frontMask = 100;
  // This is the picture's pixel (5, 6), on the square's left edge. The width is 26 before and
  // after this pass, so it does not matter whether the index or the call is evaluated first.
  EXPECT_NE(Run(FireShape(20, 20, 10), 20, 20)[size_t(6 * w + 3 + 5)], kFireBlue) << "the flames show over the edge";
}

TEST_F(FireTest, ClearPictureGetsOnlyTheStartColourAndNoFlames) {
  const std::vector<RGBA> clear(100, RGBA{0, 0, 0, 0});
  for (const RGBA& p : Run(clear, 10, 10)) ASSERT_EQ(p, (RGBA{0, 0, 0, 0}));
  const RGBA colours[] = {RGBA{250, 100, 0, 255}, RGBA{0, 0, 0, 255}};
  // With two colours set, clear pixels no longer come out as plain zeros: they take the first
  // colour but keep an alpha of 0, so nothing becomes visible.
  fire->colorEvolve.SetValue(colours, {});
  const std::vector<RGBA> evolved = Run(clear, 10, 10);
  ASSERT_FALSE(evolved.empty());
  EXPECT_EQ(evolved[0], (RGBA{250, 100, 0, 0})) << "the evolve's first colour";
  // This run is made for the size it leaves in w. Even without flame length the width grows from
  // 10 to 14.
  fire->flameLength = 0;
  const std::vector<RGBA> still = Run(FireShape(10, 10, 4), 10, 10);
  EXPECT_EQ(w, 10 + 4) << "no reach but the wave";
}

TEST_F(FireTest, AttributesOutOfRangeAreRefusedAndLogged) {
  struct Case {
    // The lambdas capture nothing, so they convert to this plain function pointer.
    const char* text;
    void (*set)(ImageFire&);
  };
  const Case cases[] = {
      {"flame_length -1", [](ImageFire& f) { f.flameLength = -1; }},
      {"flame_length 1001", [](ImageFire& f) { f.flameLength = 1001; }},
      {"wave 5000", [](ImageFire& f) { f.wave = 5000; }},
      {"intensity 101", [](ImageFire& f) { f.intensity = 101; }},
      {"fuzziness 500", [](ImageFire& f) { f.fuzziness = 500; }},
  };
  for (const Case& c : cases) {
    // A new filter for every case keeps the previous bad attribute from causing the refusal, and
    // it starts with phase 0, which is checked below.
    TreeNode::Free(fire);
    fire = new ImageFire(0, "blaze", nullptr);
    c.set(*fire);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Run(FireShape(10, 10, 4), 10, 10).empty()) << c.text;
    const std::string logged = testing::internal::GetCapturedStderr();
    // The message names the class, the object by the name given to its constructor, and the
    // attribute with its refused value.
    EXPECT_NE(logged.find(std::string("ImageFire \"blaze\": ") + c.text), std::string::npos) << logged;
    EXPECT_EQ(w, 10);
    EXPECT_FLOAT_EQ(fire->phase, 0) << "a refused pass does not move the flames";
    int sw = 10, sh = 10, dx = 0, dy = 0;
    // ModifySize has to agree with the refusal: it announces no growth for a pass that will not
    // produce a larger picture.
    fire->ModifySize(sw, sh, dx, dy);
    EXPECT_EQ(sw, 10);
    EXPECT_EQ(dy, 0);
  }
}

TEST(FireScriptClass, ScriptsSetTheFlames) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageFire"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Stylize");
  EXPECT_STREQ(cls->DisplayName(), "Smoke");
  // The class is registered and scripts can create it, yet it is not listed, unlike the relief
  // filters of the same group.
  EXPECT_FALSE(cls->Listed());
  ASSERT_EQ(host.Compile("object f: ImageFire { flame_length = 14; wave = 2; front_mask = 50; }"), 0);
  auto* fire = dynamic_cast<ImageFire*>(NamedObjectOf(host.Root()->MyChild("f")));
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->flameLength, 14);
  EXPECT_EQ(fire->wave, 2);
  EXPECT_EQ(fire->frontMask, 50);
  // The script leaves flame_width out, so the field shows what the object itself started with.
  EXPECT_EQ(fire->flameWidth, 10) << "the initial value, not the registered default";
  EXPECT_EQ(fire->innerColor, (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(fire->ModifyPriority(), 6);
  EXPECT_FALSE(fire->SupportImageModify());
  host.Root()->FreeChildren();
}

}  // namespace
