// Colour zones, colour rings and colour rays: the colour laid around the
// centre by distance and angle, its weight and blend mode, the pulsing
// ring alphas, the generated rings and rays and the script classes.
#include "engine/platform/image/modifiers/image_color_zone.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/pixels/blend_pixel.h"
#include "engine/platform/image/modifiers/image_color_ray.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/top_down_picture.h"

namespace color_zone_testing {

using filter_testing::Numbered;
using filter_testing::TopDownPicture;

// On black the laid colour can be read straight off the pixel: white at weight 16 gives 16 in each
// channel.
constexpr RGBA kBlack{0, 0, 0, 255};

// Owns one filter for the length of a test and frees it through TreeNode::Free, even when a failed
// ASSERT leaves the test early.
template <class T>
class Owned {
 public:
  Owned() : filter(new T(0, nullptr, nullptr)) {}
  ~Owned() { TreeNode::Free(filter); }
  // A copy would hold the same pointer, and the filter would be freed twice.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() { return filter; }
  T& operator*() { return *filter; }
  T* filter;
};

TEST(ColorZoneFilter, RingColourIsLaidByItsAlphaAndTheAmount) {
  Owned<ImageColorZone> zone;
  // The expected 16 below rests on this initial amount: 80 x 20 / 100.
  EXPECT_EQ(zone->amount, 20);
  TopDownPicture picture(5, 4, kBlack);
  picture.Run(*zone);
  // White of alpha 80 at 20 %: weight 16.
  EXPECT_EQ(picture.At(2, 3), (RGBA{16, 16, 16, 255}));
  zone->amount = 300;
  // Run changes the picture in place, so the second pass needs a fresh black one or the two layers
  // would add up.
  picture = TopDownPicture(5, 4, kBlack);
  picture.Run(*zone);
  EXPECT_EQ(picture.At(0, 0), (RGBA{80, 80, 80, 255})) << "the amount counts up to 100 %";
}

TEST(ColorZoneFilter, CentreHeightCountsFromTheBottom) {
  Owned<ImageColorZone> zone;
  zone->center = XY{0, 0};
  TopDownPicture picture(6, 4, kBlack);
  picture.Run(*zone, 1, 0, 5, 4);
  EXPECT_EQ(zone->field.cx, 0);
  // A centre height of 0 lands on 4, the full height of the picture: the field counts rows
  // downward while the centre attribute counts upward.
  EXPECT_EQ(zone->field.cy, 4) << "the requested area's bottom edge";
}

TEST(ColorZoneFilter, BlendModesAndTheObjectPictureAlpha) {
  Owned<ImageColorZone> zone;
  zone->amount = 100;
  // In this mode the ring's alpha enters twice: 255 x 6400 / 65535 = 24.9, cut to 24, and 100 + 24
  // = 124.
  zone->blendMode = kBlendAdd;
  TopDownPicture picture(3, 3, RGBA{100, 100, 100, 10});
  picture.Run(*zone);
  // Add at the strength 80 x 80 / 65535.
  EXPECT_EQ(picture.At(1, 1), (RGBA{124, 124, 124, 10})) << "the walk keeps the alpha";
  // The object form lays the same colour but may raise the alpha: the larger of the pixel's 10 and
  // the ring's 80 is kept, unless lockAlpha is set.
  TopDownPicture object(3, 3, RGBA{100, 100, 100, 10});
  ASSERT_TRUE(object.RunObject(*zone));
  EXPECT_EQ(object.At(1, 1), (RGBA{124, 124, 124, 80})) << "the larger alpha";
  zone->lockAlpha = 1;
  object = TopDownPicture(3, 3, RGBA{100, 100, 100, 10});
  ASSERT_TRUE(object.RunObject(*zone));
  EXPECT_EQ(object.At(1, 1).alpha, 10);
}

TEST(ColorZoneFilter, ColourRingAlphasPulseOverSixBandsAtLeast) {
  Owned<ImageColorRing> ring;
  EXPECT_EQ(ring->amount, 100);
  ring->bandwidth = 3;
  // With one row of 25 pixels the centre is column 12 and the radial length 12, so that a distance
  // can be read as a difference of columns. At takes the row first.
  TopDownPicture picture(25, 1, kBlack);
  picture.Run(*ring);
  // The 3 set above was raised to the least allowed value and stored back.
  EXPECT_EQ(ring->bandwidth, 6);
  EXPECT_EQ(ring->radialLength, 12);
  // White of alpha 100 at the centre (column 12) and 6 out, none 3 out.
  EXPECT_EQ(picture.At(0, 12).red, 100);
  EXPECT_EQ(picture.At(0, 18).red, 100);
  EXPECT_EQ(picture.At(0, 6).red, 100);
  EXPECT_EQ(picture.At(0, 15).red, 0);
  EXPECT_EQ(picture.At(0, 9).red, 0);
  TopDownPicture object(25, 1, kBlack);
  ASSERT_TRUE(object.RunObject(*ring));
  // The pixels are opaque, so taking the larger alpha changes nothing and both forms must agree
  // exactly.
  EXPECT_EQ(object, picture);
}

TEST(ColorZoneFilter, NeatRaysAreTheSameEveryPass) {
  Owned<ImageColorRay> rays;
  rays->rayNum = 6;
  rays->rayWidth = 0.05f;
  TopDownPicture first(41, 41, kBlack), second(41, 41, kBlack);
  first.Run(*rays);
  // The generator is not seeded before either pass, so equal pictures mean that neat rays do not
  // depend on its state.
  second.Run(*rays);
  // Keeps the comparison below from passing on two pictures that no ray has touched.
  EXPECT_NE(first, TopDownPicture(41, 41, kBlack));
  EXPECT_EQ(first, second);
}

TEST(ColorZoneFilter, ShortLongRaysAlternateTheirLengths) {
  Owned<ImageColorRay> rays;
  // No rings, so a coloured pixel can only belong to a ray.
  rays->ringNum = 0;
  rays->rayNum = 4;
  rays->rayWidth = 0.1f;
  // Rays to the right, down, left and up from the centre (30, 30); the
  // radial length is 43.
  TopDownPicture neat(61, 61, kBlack);
  neat.Run(*rays);
  // Both points lie 28 pixels from the centre, to the right and below, well within the length of
  // 43, so in the neat style both rays reach them.
  EXPECT_NE(neat.At(30, 58), kBlack);
  EXPECT_NE(neat.At(58, 30), kBlack);
  rays->style = kRayShortLong;
  TopDownPicture alternating(61, 61, kBlack);
  alternating.Run(*rays);
  EXPECT_NE(alternating.At(30, 58), kBlack) << "the first ray is long";
  EXPECT_NE(alternating.At(40, 30), kBlack) << "the second is half as long";
  // Half of 43 is about 21: the short ray passes the point 10 pixels down but ends before the one
  // 28 pixels down.
  EXPECT_EQ(alternating.At(58, 30), kBlack);
}

TEST(ColorZoneFilter, DrawnRaysFollowTheEngineGenerator) {
  Owned<ImageColorRay> rays;
  rays->style = kRayRagged;
  rays->rayNum = 5;
  rays->ringNum = 3;
  rays->ringShift = 300;
  rays->rayShift = 300;
  rays->subrayNum = 3;
  rays->rayWidth = 0.1f;
  TopDownPicture first(41, 41, kBlack), second(41, 41, kBlack), third(41, 41, kBlack);
  EngineSRand(3);
  first.Run(*rays);
  EngineSRand(3);
  second.Run(*rays);
  // Not seeded again, so this pass goes on with the sequence and must give another picture; that
  // shows the rays are really drawn from the generator.
  third.Run(*rays);
  EXPECT_EQ(first, second) << "the same seed, the same picture";
  EXPECT_NE(second, third);
}

TEST(ColorZoneFilter, RayCountsAreHeldInRange) {
  Owned<ImageColorRay> rays;
  // Negative counts are raised to 0, which leaves nothing to lay on the picture.
  rays->rayNum = -4;
  rays->ringNum = -1;
  const TopDownPicture before(20, 20, kBlack);
  TopDownPicture picture = before;
  picture.Run(*rays);
  EXPECT_EQ(rays->rayNum, 0);
  EXPECT_EQ(picture, before) << "no rings, no rays";
  // The two counts multiply to 2^49, far beyond a 32-bit int. The pass is given up as a whole:
  // even the single ring asked for below is not laid.
  rays->rayNum = 1 << 29;
  rays->subrayNum = 1 << 20;
  rays->ringNum = 1;
  picture.Run(*rays);
  EXPECT_EQ(picture, before) << "refused";
  // The radial length stays 0 after a refused pass, unlike the 12 that the ring test finds after a
  // normal one.
  EXPECT_EQ(rays->radialLength, 0);
}

TEST(ColorZoneScriptClass, ScriptsMakeZonesRingsAndRays) {
  testing_support::DrawableScriptHost host;
  DefineImageTypes();
  InitializeImageObjectClasses();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // Zone and ring share the amount attribute, and the values here differ from the initial 20 and
  // 100, so a setting that got lost would show.
  ASSERT_EQ(host.Compile("object z: ImageColorZone { amount = 40; lock_alpha = True; blend_mode = Screen; }"
                         " object r: ImageColorRing { bandwidth = 8; swirl = 2; amount = 60; }"
                         " object y: ImageColorRay { style = ShortLong; ray_num = 9; ray_start = 90;"
                         " ring_width = 0.2; ray_center = 0.25; }"),
            0);
  auto* zone = dynamic_cast<ImageColorZone*>(NamedObjectOf(host.Root()->MyChild("z")));
  auto* ring = dynamic_cast<ImageColorRing*>(NamedObjectOf(host.Root()->MyChild("r")));
  auto* rays = dynamic_cast<ImageColorRay*>(NamedObjectOf(host.Root()->MyChild("y")));
  ASSERT_NE(zone, nullptr);
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(rays, nullptr);
  EXPECT_EQ(zone->amount, 40);
  EXPECT_EQ(zone->lockAlpha, 1);
  EXPECT_EQ(zone->blendMode, kBlendScreen);
  EXPECT_EQ(ring->bandwidth, 8);
  EXPECT_EQ(ring->swirl, 2);
  EXPECT_EQ(ring->amount, 60);
  EXPECT_EQ(rays->style, kRayShortLong);
  EXPECT_EQ(rays->rayNum, 9);
  EXPECT_NEAR(rays->rayStart, 1.5707963, 1e-6) << "degrees in the script, radians inside";
  EXPECT_FLOAT_EQ(rays->ringWidth, 0.2f);
  EXPECT_FLOAT_EQ(rays->rayCentre, 0.25f);
  TopDownPicture picture = Numbered(30, 30);
  picture.Run(*rays);
  // The ray lengths are working data of one pass: they are built for it and empty again once it
  // ends.
  EXPECT_EQ(rays->rayLengths.size(), 0u) << "the lengths go with the pass";
  const auto& listed = ListedImageFilterClasses();
  // Scripts can create the zone, but it is missing from the list of filters, where the ray appears
  // exactly once.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "ImageColorZone"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "ImageColorRay"), 1);
  host.Root()->FreeChildren();
}

}  // namespace color_zone_testing
