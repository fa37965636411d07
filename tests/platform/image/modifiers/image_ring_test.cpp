// Rings: the bands of brightness around the centre, their least number,
// the flatness that stretches them, alpha fading and the script class.
#include "engine/platform/image/modifiers/image_ring.h"

#include <gtest/gtest.h>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/top_down_picture.h"

namespace ring_testing {

using filter_testing::Numbered;
using filter_testing::TopDownPicture;

// Draws rings on a uniform grey picture, where the brightness of a pixel shows directly the factor
// of its band. Tests set the fields of the fixture's modifier, run it and compare pixels by row
// and column with worked values, with other pixels at the same stretched distance, or with an
// untouched copy. Some settings change the modifier itself: a small bandwidth is raised and
// stored, and an evolving ring keeps its phase from one pass to the next.
constexpr RGBA kGrey{100, 100, 100, 200};

class ImageRingFilter : public ::testing::Test {
 protected:
  ~ImageRingFilter() override { TreeNode::Free(ring); }
  ImageRing* ring = new ImageRing(0, nullptr, nullptr);
};

TEST_F(ImageRingFilter, BandwidthThreeWorksWithSixBandsAndStoresSix) {
  ring->bandwidth = 3;
  ring->amount = 100;
  ring->center = XY{0, 0};
  TopDownPicture picture(14, 1, kGrey);
  picture.Run(*ring);
  EXPECT_EQ(ring->bandwidth, 6);
  // Band i of 6 scales by (cos(i x 60 degrees) - 0.5) + 1, from the centre
  // at column 0 along the row.
  const uint8_t expected[] = {150, 100, 0, 0, 0, 100};
  // The factors are 1.5, 1, 0, -0.5, 0 and 1; the negative one is limited to 0, and 100 x 1.5
  // gives 150. The 14 columns hold two whole turns of 6 bands and two pixels of a third.
  for (int c = 0; c < 14; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(picture.At(0, c).red, expected[c % 6], 1);
    EXPECT_EQ(picture.At(0, c).alpha, 200) << "the colour is scaled, the alpha kept";
  }
}

TEST_F(ImageRingFilter, AmountZeroChangesNothing) {
  ring->amount = 0;
  const TopDownPicture before = Numbered(12, 9);
  TopDownPicture picture = before;
  picture.Run(*ring);
  EXPECT_EQ(picture, before);
  // Runs on the picture that the plain pass has just left as it was, so the input is still the
  // original.
  ASSERT_TRUE(picture.RunObject(*ring));
  EXPECT_EQ(picture, before);
}

TEST_F(ImageRingFilter, FlatnessStretchesTheRings) {
  ring->amount = 100;
  ring->bandwidth = 7;
  // The centre of the 33 x 33 picture is (16, 16). With flatness 4, a pixel 8 columns to the right
  // counts as 8 / 4 = 2 away and matches the one 2 rows below; with -4 the two directions change
  // places.
  const struct {
    int flatness;
    int sameRow, sameColumn;  // at the same distance as 2 pixels below the centre
  } cases[] = {{4, 16, 24}, {-4, 24, 16}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.flatness);
    ring->flatness = each.flatness;
    TopDownPicture picture(33, 33, kGrey);
    picture.Run(*ring);
    const int stretched = each.flatness > 0 ? 18 : 16;
    const int across = each.flatness > 0 ? 16 : 18;
    EXPECT_EQ(picture.At(each.sameRow, each.sameColumn), picture.At(stretched, across));
    // Shows that the matching pixels lie in a band other than the centre's; on a picture without
    // rings the equality would hold as well.
    EXPECT_NE(picture.At(stretched, across), picture.At(16, 16));
  }
}

TEST_F(ImageRingFilter, AlphaFadeScalesTheAlphaOnly) {
  ring->amount = 100;
  ring->alphaFade = 1;
  ring->bandwidth = 6;
  ring->center = XY{0, 0};
  TopDownPicture picture(3, 1, kGrey);
  picture.Run(*ring);
  EXPECT_EQ(picture.At(0, 0), (RGBA{100, 100, 100, 255})) << "200 x 1.5, limited";
  // Band 2 has the factor 0, so the alpha vanishes while the colour stays 100.
  EXPECT_EQ(picture.At(0, 2), (RGBA{100, 100, 100, 0}));
  TopDownPicture object(3, 1, kGrey);
  ASSERT_TRUE(object.RunObject(*ring));
  EXPECT_EQ(object, picture);
}

TEST_F(ImageRingFilter, EvolvingTurnsTheBandsAQuarterAPass) {
  ring->evolving = 1;
  ring->amount = 100;
  ring->center = XY{0, 0};
  TopDownPicture first(6, 1, kGrey);
  first.Run(*ring);
  // The phase is advanced on the modifier by the pass, so the second run, on an equal new picture,
  // starts a quarter turn further.
  EXPECT_FLOAT_EQ(ring->phase, PolarField::kTwoPi / 4);
  TopDownPicture second(6, 1, kGrey);
  second.Run(*ring);
  EXPECT_NE(first, second);
}

TEST_F(ImageRingFilter, HugeBandwidthIsRefused) {
  ring->bandwidth = 1 << 30;
  const TopDownPicture before = Numbered(5, 5);
  TopDownPicture picture = before;
  // Run gives no result to test here, so an unchanged picture is the sign of the refusal.
  picture.Run(*ring);
  EXPECT_EQ(picture, before);
}

TEST(ImageRingScriptClass, ScriptsSetTheRing) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object r: ImageRing { bandwidth = 12; amount = 70; swirl = -2; alpha_fade = True; }"), 0);
  auto* ring = dynamic_cast<ImageRing*>(NamedObjectOf(host.Root()->MyChild("r")));
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->bandwidth, 12);
  EXPECT_EQ(ring->amount, 70);
  EXPECT_EQ(ring->swirl, -2);
  EXPECT_EQ(ring->alphaFade, 1);
  // The pass over the scripted ring, with its swirl and alpha fade, just has to finish; its pixels
  // are not compared.
  TopDownPicture picture = Numbered(10, 10);
  picture.Run(*ring);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageRing"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Color Effect");
  EXPECT_STREQ(cls->DisplayName(), "Ring");
  host.Root()->FreeChildren();
}

}  // namespace ring_testing
