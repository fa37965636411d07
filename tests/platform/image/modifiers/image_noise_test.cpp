// Gaussian noise: the share of pixels chosen, one value for the three
// channels or one each, the whole-array form that moves the alpha, and the
// engine generator's seed giving the same picture again.
#include "engine/platform/image/modifiers/image_noise.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;
using colour_filter_testing::RunObjectImage;

// Runs the modifier over a uniform grey 16 x 16 picture and counts the pixels that come out
// different. The fixture owns the modifier and the grey picture; a test sets fields on the
// modifier, then sends the picture through FilterPass or through RunObjectImage, two routes that
// treat density and Hue differently. The noise is drawn from the engine's shared generator, so the
// counts are held to wide bounds instead of exact numbers, and the seed matters only where two
// pictures are compared.
constexpr int kNoiseSide = 16;

class ImageNoiseFilter : public ::testing::Test {
 protected:
  // The modifier is a tree node and goes through TreeNode::Free. The generator is shared by the
  // whole process, so it is seeded with 1 again; otherwise the seed 77 set by one test would carry
  // over into the tests run after it.
  ~ImageNoiseFilter() override {
    TreeNode::Free(noise);
    EngineSRand(1);
  }
  // Compares index by index with grey, so out must not be longer than grey. A pixel counts once,
  // however many of its channels differ.
  int Changed(const std::vector<RGBA>& out) const {
    int changed = 0;
    for (size_t i = 0; i < out.size(); ++i) changed += out[i] != grey[i];
    return changed;
  }
  ImageNoise* noise = new ImageNoise(0, nullptr, nullptr);
  // The alpha 200 differs from the colour value 128, which lets a test tell moved alphas from
  // moved colours. From 128 the noise has about the same room downwards and upwards before a byte
  // reaches its end.
  std::vector<RGBA> grey = std::vector<RGBA>(kNoiseSide * kNoiseSide, RGBA{128, 128, 128, 200});
};

TEST_F(ImageNoiseFilter, DensityChoosesTheShareOfPixels) {
  noise->density = 0;
  EXPECT_EQ(Changed(FilterPass(*noise, grey, kNoiseSide, kNoiseSide)), 0);
  noise->density = 100;
  const std::vector<RGBA> out = FilterPass(*noise, grey, kNoiseSide, kNoiseSide);
  // 256 x 9 / 10 = 230 pixels must differ, not all 256, as a chosen pixel whose noise comes to
  // nothing counts as unchanged.
  EXPECT_GT(Changed(out), kNoiseSide * kNoiseSide * 9 / 10);
  for (const RGBA& p : out) {
    EXPECT_EQ(p.red, p.green) << "without Hue one value moves all three channels";
    EXPECT_EQ(p.red, p.blue);
    EXPECT_EQ(p.alpha, 200);
  }
  noise->density = 50;
  // Around the expected 128 of 256 pixels, the bounds 64 and 192 leave ample room for chance.
  const int half = Changed(FilterPass(*noise, grey, kNoiseSide, kNoiseSide));
  EXPECT_GT(half, kNoiseSide * kNoiseSide / 4);
  EXPECT_LT(half, kNoiseSide * kNoiseSide * 3 / 4);
}

TEST_F(ImageNoiseFilter, HueGivesEachChannelItsOwnValue) {
  noise->density = 100;
  noise->style = kNoiseHue;
  int differing = 0;
  // The whole condition is added as 0 or 1, because += binds more loosely than ||.
  for (const RGBA& p : FilterPass(*noise, grey, kNoiseSide, kNoiseSide)) differing += p.red != p.green || p.green != p.blue;
  EXPECT_GT(differing, kNoiseSide * kNoiseSide / 2);
}

TEST_F(ImageNoiseFilter, TinyLevelChangesNothing) {
  noise->density = 100;
  noise->level = 0.01f;
  EXPECT_EQ(Changed(FilterPass(*noise, grey, kNoiseSide, kNoiseSide)), 0);
  noise->style = kNoiseHue;
  EXPECT_EQ(Changed(RunObjectImage(*noise, grey, kNoiseSide, kNoiseSide)), 0);
}

TEST_F(ImageNoiseFilter, WholeArrayMovesAlphaWithoutHueAndColoursWithIt) {
  // Density 0 leaves the picture alone in FilterPass, so the changes found below show that this
  // route does not consult it.
  noise->density = 0;
  std::vector<RGBA> picture = grey;
  picture[0].alpha = 0;
  const std::vector<RGBA> alphaOnly = RunObjectImage(*noise, picture, kNoiseSide, kNoiseSide);
  ASSERT_EQ(alphaOnly.size(), picture.size());
  EXPECT_EQ(alphaOnly[0].alpha, 0) << "a transparent pixel stays transparent";
  // The transparent pixel counts as moved too, as its 0 is not 200; one pixel hardly matters
  // against the bound of 230.
  int alphasMoved = 0;
  for (const RGBA& p : alphaOnly) {
    EXPECT_EQ(p.red, 128);
    EXPECT_EQ(p.blue, 128);
    alphasMoved += p.alpha != 200;
  }
  EXPECT_GT(alphasMoved, kNoiseSide * kNoiseSide * 9 / 10) << "no density test on the whole array";
  noise->style = kNoiseHue;
  int coloursMoved = 0;
  for (const RGBA& p : RunObjectImage(*noise, picture, kNoiseSide, kNoiseSide)) {
    EXPECT_EQ(p.red, p.green) << "on the whole array Hue moves the three channels together";
    coloursMoved += p.red != 128;
  }
  EXPECT_GT(coloursMoved, kNoiseSide * kNoiseSide * 9 / 10);
}

TEST_F(ImageNoiseFilter, SameSeedSamePicture) {
  noise->style = kNoiseHue;
  EngineSRand(77);
  const std::vector<RGBA> first = FilterPass(*noise, grey, kNoiseSide, kNoiseSide);
  // Drawn without seeding again, so it continues the sequence that first began; seeding before it
  // would make the two equal.
  const std::vector<RGBA> other = FilterPass(*noise, grey, kNoiseSide, kNoiseSide);
  EngineSRand(77);
  EXPECT_EQ(FilterPass(*noise, grey, kNoiseSide, kNoiseSide), first);
  EXPECT_NE(other, first) << "the generator moves on between passes";
}

TEST_F(ImageNoiseFilter, ScriptsSetStyleLevelAndDensity) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object n: ImageNoise { style = (Hue, Alpha); level = 20.5; density = 75; }"), 0);
  auto* made = dynamic_cast<ImageNoise*>(NamedObjectOf(host.Root()->MyChild("n")));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->style, kNoiseHue | kNoiseAlpha);
  EXPECT_FLOAT_EQ(made->level, 20.5f);
  EXPECT_FLOAT_EQ(made->density, 75.0f);
  auto* cls = dynamic_cast<ImageModifierClassType*>(made->MyClass());
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Noise");
  EXPECT_STREQ(cls->DisplayName(), "Gaussian Noise");
  host.Root()->FreeChildren();
}

}  // namespace
