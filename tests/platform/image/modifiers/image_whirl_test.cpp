// Whirls, whirl winds and ripples: which pixel of the saved copy turns
// onto each pixel, the radial length beyond which nothing turns, the
// random turns from the engine's generator, the grown object picture and
// the script classes.
#include "engine/platform/image/modifiers/image_whirl.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/top_down_picture.h"

namespace whirl_testing {

using filter_testing::Numbered;
using filter_testing::TopDownPicture;

// With only black and white in the picture, a turned pixel is recognised without any tolerance.
constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kBlack{0, 0, 0, 255};

// 21 x 21 black with a white 3 x 3 block around row 10, column 15: five
// pixels right of the centre (10, 10), whose radial length is 15.
TopDownPicture DotRightOfCentre() {
  TopDownPicture picture(21, 21, kBlack);
  // A block of 3 x 3 rather than one pixel leaves room for rounding: a source position that is off
  // by one still finds white.
  for (int r = 9; r <= 11; ++r)
    for (int c = 14; c <= 16; ++c) picture.At(r, c) = kWhite;
  return picture;
}

// Holds a filter for one test and releases it through TreeNode::Free. Copying is deleted because
// two owners would free the same node twice.
template <class T>
class Owned {
 public:
  Owned() : filter(new T(0, nullptr, nullptr)) {}
  ~Owned() { TreeNode::Free(filter); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() { return filter; }
  T& operator*() { return *filter; }
  T* filter;
};

TEST(ImageWhirlFilter, AmountZeroLeavesThePictureUnchanged) {
  Owned<ImageWhirl> whirl;
  whirl->amount = 0;
  const TopDownPicture before = Numbered(9, 7);
  TopDownPicture picture = before;
  picture.Run(*whirl);
  EXPECT_EQ(picture, before);
  // The object form is checked as well, since that is the one that may enlarge the picture. With
  // no amount it has to keep 9 x 7.
  EXPECT_TRUE(picture.RunObject(*whirl));
  EXPECT_EQ(picture, before) << "no turn, no growth";
}

TEST(ImageWhirlFilter, RingsTurnByTheirShareOfTheAmount) {
  Owned<ImageWhirl> whirl;
  // Ring 5 of 15 turns by a third of 270 degrees: a quarter turn.
  whirl->amount = 270;
  TopDownPicture picture = DotRightOfCentre();
  picture.Run(*whirl);
  // The turn grows with the distance from the centre: 270 x 5 / 15 = 90 degrees at the dot.
  EXPECT_EQ(whirl->radialLength, 15);
  // Five columns to the right becomes five rows up, from row 10, column 15 to row 5, column 10.
  // The dot's old place takes its colour from a black part of the same ring.
  EXPECT_EQ(picture.At(5, 10), kWhite) << "the dot turns a quarter turn up";
  EXPECT_EQ(picture.At(10, 15), kBlack);
  EXPECT_EQ(picture.At(10, 10), kBlack) << "the centre does not turn";
  EXPECT_TRUE(whirl->cosines.empty()) << "the tables go with the pass";
}

TEST(ImageWhirlFilter, WeightsMixTheTurnedColourIntoTheSavedOne) {
  Owned<ImageWhirl> whirl;
  whirl->amount = 270;
  TopDownPicture picture = DotRightOfCentre();
  // Only the alpha of a weight counts here. At 128 a pixel is 128 parts turned colour and 127
  // parts saved colour, so white over black gives 128 and black over white gives 127.
  const std::vector<RGBA> half(picture.pixels.size(), RGBA{0, 0, 0, 128});
  // The loan is given pointers into picture and half, so both have to stay alive and unresized
  // until the pass is done.
  ModifierLoan loan(*whirl, picture.pixels.data(), 21, 21, 0, 0, 21, 21, ModifierLoan::Weights{half.data(), 21, 21});
  loan.Modify();
  const PixelBlock result = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  // The result's rows run bottom-up, so row 5 from the top is memory row 20 - 5 = 15, and the
  // index is 15 x 21 + 10 = 325.
  EXPECT_EQ(out[size_t(20 - 5) * 21 + 10], (RGBA{128, 128, 128, 255})) << "half the turned white over black";
  EXPECT_EQ(out[size_t(20 - 10) * 21 + 15], (RGBA{127, 127, 127, 255})) << "half the turned black over white";
}

TEST(ImageWhirlFilter, PixelsBeyondTheRadialLengthStay) {
  Owned<ImageWhirl> whirl;
  // The centre is given as fractions of the area, so (0, 0) is its top left corner and the rings
  // spread over the picture from there.
  whirl->center = XY{0, 0};
  const TopDownPicture before = Numbered(21, 21);
  TopDownPicture picture = before;
  picture.Run(*whirl);
  EXPECT_EQ(picture.At(0, 0), before.At(0, 0)) << "the centre";
  EXPECT_EQ(picture.At(20, 20), before.At(20, 20)) << "28 pixels out, the radial length is 21";
  // No amount is set, so the default full turn applies: 360 x 15 / 21 is about 257 degrees.
  EXPECT_NE(picture.At(0, 15), before.At(0, 15)) << "ring 15 turns by 15/21 of a turn";
}

TEST(ImageWhirlFilter, ClippedAreaTurnsAboutItsOwnCentre) {
  Owned<ImageWhirl> whirl;
  whirl->amount = 270;
  TopDownPicture picture(21, 21, kBlack);
  for (int r = 9; r <= 11; ++r)
    for (int c = 4; c <= 6; ++c) picture.At(r, c) = kWhite;
  // The area asked for starts 10 columns left of the picture: its centre
  // is the picture's column 0, and ring 5 (the dot) turns a quarter turn
  // about it.
  picture.Run(*whirl, -10, 0, 21, 21);
  // The area covers columns -10 to 10 and its centre is column 0. Clipping removes the part left
  // of the picture, but the centre must still be that of the area asked for, not of what remains.
  EXPECT_EQ(whirl->field.cx, 0) << "the centre in the clipped area's columns";
  // The dot at row 10, column 5 lies five columns right of that centre, and a quarter turn takes
  // it to row 5, column 0.
  EXPECT_EQ(picture.At(5, 0), kWhite);
  EXPECT_EQ(picture.At(10, 5), kBlack);
}

TEST(ImageWhirlFilter, ObjectPictureGrowsToItsDiagonalAroundTheOldOne) {
  Owned<ImageWhirl> whirl;
  whirl->amount = 90;
  whirl->background = RGBA{1, 2, 3, 4};
  TopDownPicture picture(30, 40, kWhite);
  int w = 30, h = 40, dx = 0, dy = 0;
  // The diagonal of 30 x 40 is 50, so both sides grow to 50 and the corners have room to turn. The
  // offsets keep the old picture in the middle: (30 - 50) / 2 = -10 and (40 - 50) / 2 = -5.
  whirl->ModifySize(w, h, dx, dy);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(dx, -10);
  EXPECT_EQ(dy, -5);
  ASSERT_TRUE(picture.RunObject(*whirl));
  EXPECT_EQ(picture.width, 50);
  EXPECT_EQ(picture.height, 50);
  // The old picture lies in columns 10 to 39 and rows 5 to 44 of the grown one. The corner is
  // about 35 pixels from the centre, beyond the reach of a turn, so it gets the background.
  EXPECT_EQ(picture.At(0, 0), whirl->background) << "a corner no pixel turns onto";
  EXPECT_EQ(picture.At(25, 25), kWhite) << "the centre stays";
}

TEST(ImageWhirlFilter, WhirlWindDrawsFromTheEngineGenerator) {
  Owned<ImageWhirlWind> wind;
  EXPECT_EQ(wind->amount, 50);
  wind->amount = 720;
  const TopDownPicture before = Numbered(24, 24);
  TopDownPicture first = before, second = before, third = before;
  // The generator is seeded again before the second pass but not before the third, which goes on
  // with the numbers that follow. The third picture therefore differs although the filter's
  // settings are the same.
  EngineSRand(7);
  first.Run(*wind);
  EngineSRand(7);
  second.Run(*wind);
  third.Run(*wind);
  EXPECT_NE(first, before);
  EXPECT_EQ(first, second) << "the same seed, the same picture";
  EXPECT_NE(second, third) << "each pass draws anew";
}

TEST(ImageWhirlFilter, RippleWorksWithSixBandsAtLeastAndEvolves) {
  Owned<ImageRipple> ripple;
  EXPECT_EQ(ripple->amount, 50);
  ripple->bandwidth = 2;
  ripple->evolving = 1;
  TopDownPicture picture = Numbered(16, 16);
  picture.Run(*ripple);
  // The raised bandwidth is written back to the filter, so it is 6 for later passes too.
  EXPECT_EQ(ripple->bandwidth, 6);
  EXPECT_FLOAT_EQ(ripple->phase, PolarField::kTwoPi / 4);
  // The phase goes from a quarter to a half, three quarters, a full turn and then past it. Only
  // the last step starts again at 0, because a phase of exactly one turn is still kept.
  for (int i = 0; i < 4; ++i) picture.Run(*ripple);
  EXPECT_FLOAT_EQ(ripple->phase, 0) << "past a full turn the phase starts again";
}

TEST(ImageWhirlFilter, FadeCurveHoldsTheTurnBack) {
  testing_support::DrawableScriptHost host;
  Owned<ImageWhirl> whirl;
  whirl->amount = 270;
  // A fade of 0 all along (drawn at the bottom of its box): nothing turns.
  const float points[] = {0, 1, 1, 1};
  whirl->fade.base.SetEvolvePoints(std::span<const float>(points), 0, 100, 100, 0);
  // Without a curve the dot would turn as it does at this amount in the other tests, so the curve
  // has to be confirmed before the unchanged picture means anything.
  ASSERT_TRUE(HasCurve(whirl->fade));
  const TopDownPicture before = DotRightOfCentre();
  TopDownPicture picture = before;
  picture.Run(*whirl);
  EXPECT_EQ(picture, before);
}

TEST(ImageWhirlFilter, HugeRequestedAreaIsRefusedAndChangesNothing) {
  Owned<ImageWhirl> whirl;
  const TopDownPicture before = Numbered(8, 8);
  TopDownPicture picture = before;
  // Clipped to the picture this area would be just 8 x 8. The request is judged by the size asked
  // for, 1048576 on each side, and refused before a radial length is worked out.
  picture.Run(*whirl, 0, 0, 1 << 20, 1 << 20);
  EXPECT_EQ(whirl->radialLength, 0);
  EXPECT_EQ(picture, before);
}

TEST(ImageWhirlScriptClass, ScriptsMakeWhirlsRipplesAndWinds) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The ripple sets amount beside its own bandwidth and evolving, and the wind sets nothing, so
  // that its default of 50 can be read back.
  ASSERT_EQ(host.Compile("object w: ImageWhirl { amount = 90; center = (0.25, 0.75); flatness = 2; }"
                         " object r: ImageRipple { bandwidth = 9; evolving = True; amount = 30; }"
                         " object ww: ImageWhirlWind { }"
                         " func run(): Int { if (w.IsAreaDependent()) { return 1; } return 0; }"),
            0);
  auto* whirl = dynamic_cast<ImageWhirl*>(NamedObjectOf(host.Root()->MyChild("w")));
  auto* ripple = dynamic_cast<ImageRipple*>(NamedObjectOf(host.Root()->MyChild("r")));
  auto* wind = dynamic_cast<ImageWhirlWind*>(NamedObjectOf(host.Root()->MyChild("ww")));
  ASSERT_NE(whirl, nullptr);
  ASSERT_NE(ripple, nullptr);
  ASSERT_NE(wind, nullptr);
  EXPECT_EQ(whirl->amount, 90);
  // The pair in the script is stored as x and then y. Two different fractions would reveal an
  // exchange.
  EXPECT_FLOAT_EQ(whirl->center.x, 0.25f);
  EXPECT_FLOAT_EQ(whirl->center.y, 0.75f);
  EXPECT_EQ(whirl->flatness, 2);
  EXPECT_EQ(ripple->bandwidth, 9);
  EXPECT_EQ(ripple->evolving, 1);
  EXPECT_EQ(ripple->amount, 30) << "the whirl's attributes are the ripple's";
  EXPECT_EQ(wind->amount, 50);
  // The script function turns the answer into 1 or 0, so 1 means that the whirl reports itself as
  // dependent on its area.
  EXPECT_EQ(host.RunInt(), 1);
  auto* windClass = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageWhirlWind"));
  ASSERT_NE(windClass, nullptr);
  EXPECT_STREQ(windClass->ClassifiedGroup(), "Distort");
  EXPECT_STREQ(windClass->DisplayName(), "Whirl Wind");
  EXPECT_NE(RegisteredType("WhirlDir"), nullptr);
  host.Root()->FreeChildren();
}

}  // namespace whirl_testing
