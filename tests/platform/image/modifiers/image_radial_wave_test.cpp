// Radial waves: pixels move along the rays from the centre by the wave's
// height; strength 0 moves nothing, random waves come from the engine's
// generator.
#include "engine/platform/image/modifiers/image_radial_wave.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/top_down_picture.h"

namespace radial_wave_testing {

using filter_testing::Numbered;
using filter_testing::TopDownPicture;

// Runs the modifier on small pictures whose pixels encode their own position, so a moved pixel
// tells where it was read from. The fixture owns the modifier; tests set strength and wavenum,
// then use Run for the plain pass or RunObject for an object's picture. Untouched copies serve as
// the reference. The last test builds the modifier from a script instead.
class ImageRadialWaveFilter : public ::testing::Test {
 protected:
  ~ImageRadialWaveFilter() override { TreeNode::Free(wave); }
  ImageRadialWave* wave = new ImageRadialWave(0, nullptr, nullptr);
};

TEST_F(ImageRadialWaveFilter, StrengthZeroLeavesThePictureUnchanged) {
  wave->strength = 0;
  const TopDownPicture before = Numbered(15, 11);
  TopDownPicture picture = before;
  picture.Run(*wave);
  EXPECT_EQ(picture, before);
  ASSERT_TRUE(picture.RunObject(*wave));
  EXPECT_EQ(picture, before);
}

TEST_F(ImageRadialWaveFilter, WaveMovesPixelsAlongTheirRays) {
  wave->strength = 400;
  wave->wavenum = 1;
  const TopDownPicture before = Numbered(21, 21);
  TopDownPicture picture = before;
  picture.Run(*wave);
  EXPECT_EQ(picture.At(10, 10), before.At(10, 10)) << "the centre stays";
  // At angle 0 the wave is at its crest: the pixel 4 right of the centre
  // reads farther out on the same row.
  const RGBA moved = picture.At(10, 14);
  // At takes the row first, then the column. Green holds the row a pixel was read from and red its
  // column, so green 10 means the row was kept and red above 14 a source farther from the centre.
  EXPECT_EQ(moved.green, 10) << "along the ray";
  EXPECT_GT(moved.red, 14);
}

TEST_F(ImageRadialWaveFilter, RandomWaveIsTheSameForTheSameSeed) {
  // A wavenum of 0 asks for a random wave, so the generator is seeded before each run to draw the
  // same one twice.
  wave->wavenum = 0;
  wave->strength = 300;
  const TopDownPicture before = Numbered(20, 20);
  TopDownPicture first = before, second = before;
  EngineSRand(11);
  first.Run(*wave);
  EngineSRand(11);
  second.Run(*wave);
  // Without this check two pictures left unchanged would pass the comparison below.
  EXPECT_NE(first, before);
  EXPECT_EQ(first, second);
}

TEST_F(ImageRadialWaveFilter, ObjectPictureTakesTheBackgroundOutside) {
  // Strong enough that the pixel 10 right of the centre, in the last column, reads from outside
  // the 21 columns.
  wave->strength = 2000;
  wave->wavenum = 1;
  wave->background = RGBA{7, 7, 7, 7};
  TopDownPicture picture = Numbered(21, 21);
  ASSERT_TRUE(picture.RunObject(*wave));
  EXPECT_EQ(picture.width, 21);
  EXPECT_EQ(picture.At(10, 20), wave->background) << "read from beyond the right edge";
}

TEST(ImageRadialWaveScriptClass, ScriptsSetTheWave) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object w: ImageRadialWave { wavenum = 3; strength = 12; center = (0.1, 0.9); }"), 0);
  auto* wave = dynamic_cast<ImageRadialWave*>(NamedObjectOf(host.Root()->MyChild("w")));
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->wavenum, 3);
  EXPECT_EQ(wave->strength, 12);
  EXPECT_FLOAT_EQ(wave->center.y, 0.9f);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageRadialWave"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->DisplayName(), "Radial Wave");
  host.Root()->FreeChildren();
}

}  // namespace radial_wave_testing
