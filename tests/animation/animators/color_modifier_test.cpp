// The colour modifiers as scripts make them: the blend rules, the weights
// of the waves and fadings at the points their rules fix, rows of pixels
// weighed as single points are and as exact arithmetic weighs them, and the
// random weight's range.
#include "engine/animation/animators/color_modifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace {

// These tests call the modifiers directly with colours and points, so neither a timer queue nor
// the UI module is needed.
class ColorModifierKinds : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  template <typename Kind>
  Kind* MakeAs(const std::string& text) {
    const std::string name = "c" + std::to_string(++made_);
    // A description that makes another class gives null, just like one that fails. The text is
    // printed with the failure, and callers still have to check the pointer.
    auto* made = dynamic_cast<Kind*>(Make(name.c_str(), text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  int made_ = 0;
};

TEST_F(ColorModifierKinds, BlendStylesSetAlphaOrTintByTheWeight) {
  struct Case {
    uint32_t style;
    float w;
    RGBA want;
  };
  const RGBA colour{10, 20, 30, 255};
  const RGBA blend{255, 0, 100, 0};
  // 255 * 0.5 = 127.5 is cut to 127, and Reverse gives the rest, 255 - 127 = 128. A reversed tint
  // at weight 1 leaves red at 10. In the last case green goes halfway from 20 to 0 and blue from
  // 30 to 100, giving 10 and 65.
  const Case cases[] = {
      {0, 0.5f, {10, 20, 30, 127}},
      {kBlendReverse, 0.5f, {10, 20, 30, 128}},
      {kBlendRedTint, 1, {255, 20, 30, 255}},
      {kBlendRedTint | kBlendReverse, 1, {10, 20, 30, 255}},
      {kBlendGreenTint | kBlendBlueTint | kBlendAlpha, 0.5f, {10, 10, 65, 127}},
  };
  for (const Case& c : cases) {
    RGBA got = colour;
    BlendByWeight(got, c.w, c.style, blend);
    EXPECT_EQ(got.red, c.want.red) << c.style;
    EXPECT_EQ(got.green, c.want.green) << c.style;
    EXPECT_EQ(got.blue, c.want.blue) << c.style;
    EXPECT_EQ(got.alpha, c.want.alpha) << c.style;
  }
}

TEST_F(ColorModifierKinds, WavesAndFadingsWeighAsTheirRulesSay) {
  auto* ripple = MakeAs<ColorRipple>("ColorRipple { }");
  ASSERT_NE(ripple, nullptr);
  EXPECT_EQ(ripple->ModifierType(), 2ul);
  EXPECT_TRUE(ripple->ObjTag() & 0x40000000ul);
  EXPECT_FALSE(ripple->ObjTag() & 0x20000000ul);
  // At distance 0 the attenuation has no effect: 1 / 1 * (sin 0 + 1) / 2 = 0.5. Modify then gives
  // the alpha 127.5, cut to 127.
  EXPECT_FLOAT_EQ(ripple->Weight(ripple->Frame(), 0), 0.5f) << "amplitude 1, phase 0, at the centre";
  RGBA c{0, 0, 0, 255};
  XY middle{0.5f, 0.5f};
  ripple->Modify(middle, c);
  EXPECT_EQ(c.alpha, 127);

  auto* fading = MakeAs<ColorFading>("ColorFading { }");
  ASSERT_NE(fading, nullptr);
  // The divisor is attenuation * d * (d + 1) + 1, here 1 * 1 * 2 + 1 = 3.
  EXPECT_NEAR(fading->Weight(XYZ{1, 0, 0}, false), 1.0f / 3, 1e-6) << "Radial, attenuation 1, distance 1";
  EXPECT_EQ(fading->Weight(XYZ{0, 0, 0}, false), 1.0f) << "at the centre";
  // The same object is reconfigured from here on, so each expectation builds on the fields set
  // before it.
  fading->fadeStyle = kFadeOverall;
  fading->attenuation = 1.5f;
  EXPECT_EQ(fading->Weight(XYZ{9, 9, 9}, true), 1.0f) << "Overall is clamped";
  fading->fadeStyle = kFadeDepth;
  fading->attenuation = 1;
  // Only z counts: 1 gives the divisor 3 again, and the 5 in x must not change the result.
  EXPECT_NEAR(fading->Weight(XYZ{5, 0, 1}, true), 1.0f / 3, 1e-6) << "Depth measures z in 3D";
  fading->aniStyle = kAnimateEvolving;
  fading->frames = 1;
  // With a single frame there is no span to divide the frame number by, so this case needs an
  // answer of its own.
  EXPECT_EQ(fading->Weight(XYZ{0, 0, 2}, true), 0.0f) << "the only frame is t = 0";

  auto* wave = MakeAs<ColorWave>("ColorWave { ani_style = (Evolving, Periodic); frames = 5; }");
  ASSERT_NE(wave, nullptr);
  RGBA untouched{1, 2, 3, 255};
  XY p{0.9f, 0.1f};
  wave->Modify(p, untouched);
  EXPECT_EQ(untouched.alpha, 255) << "frame 0: the front has not left the line";
}

TEST_F(ColorModifierKinds, ARowIsWeighedAsItsPointsAre) {
  auto* ripple = MakeAs<ColorRipple>("ColorRipple { frequency = 3; attenuation = 0.5; blend_style = (RedTint); "
                                     "blend_color = (250, 0, 0, 255); }");
  auto* wave = MakeAs<ColorWave>("ColorWave { direction = 30; frequency = 2; }");
  auto* fading = MakeAs<ColorFading>("ColorFading { fade_style = Square; center = (0.5, 0.5, 0); cut_off = 0.1; }");
  ASSERT_TRUE(ripple && wave && fading);
  for (ColorModifier* m : std::vector<ColorModifier*>{ripple, wave, fading}) {
    // The step 1/16 is exact in binary, so the row's positions and the i / 16 below are the same
    // floats and the results can be compared for equality.
    std::vector<RGBA> row(16, RGBA{40, 80, 120, 255});
    m->ModifyRow(0.0f, 0.3f, 1.0f / 16, row);
    for (size_t i = 0; i < row.size(); ++i) {
      RGBA single{40, 80, 120, 255};
      XY p{float(i) / 16, 0.3f};
      m->Modify(p, single);
      EXPECT_EQ(row[i].red, single.red) << i;
      EXPECT_EQ(row[i].alpha, single.alpha) << i;
    }
  }
}

// The rows blend four pixels at once: every blend style, points beyond a
// periodic front and a row whose length is no multiple of four give, channel
// for channel, what the points give one at a time.
TEST_F(ColorModifierKinds, EveryBlendStyleOfARowMatchesItsPoints) {
  auto* ripple = MakeAs<ColorRipple>("ColorRipple { frequency = 5; center = (0.1, 0.4); "
                                     "blend_color = (250, 10, 128, 60); ani_style = (Evolving, Periodic); frames = 9; }");
  ASSERT_NE(ripple, nullptr);
  // Frame 1 of 9 puts the front partway out, so the row has points on both sides of it.
  ripple->frame = 1;
  const uint32_t styles[] = {0,
                             kBlendReverse,
                             kBlendRedTint | kBlendReverse,
                             kBlendAlpha | kBlendGreenTint | kBlendBlueTint,
                             kBlendAlpha | kBlendRedTint | kBlendGreenTint | kBlendBlueTint | kBlendReverse};
  // 19 is four groups of four and three points over, so the code for the remainder runs too.
  constexpr int kLength = 19;
  std::vector<RGBA> start;
  // The channels rise and fall at different rates and stay within 0 to 255 up to i = 18 (234, 129,
  // 118, 38), so swapped channels or pixels would show.
  for (int i = 0; i < kLength; ++i)
    start.push_back(RGBA{uint8_t(13 * i), uint8_t(255 - 7 * i), uint8_t(100 + i), uint8_t(200 - 9 * i)});
  int leftAlone = 0;
  for (uint32_t style : styles) {
    ripple->blendStyle = style;
    std::vector<RGBA> row = start;
    ripple->ModifyRow(0.05f, 0.4f, 1.0f / 20, row);
    for (int i = 0; i < kLength; ++i) {
      RGBA single = start[size_t(i)];
      // Start plus index times step, in float, so that the single point is rounded to the same
      // place as the one in the row.
      XY p{0.05f + float(i) * (1.0f / 20), 0.4f};
      ripple->Modify(p, single);
      EXPECT_EQ(row[size_t(i)], single) << "style " << style << ", point " << i;
      // Counted for style 0 alone, where an unchanged colour shows that the modifier skipped the
      // point. The checks at the end make sure that both kinds of point were compared.
      leftAlone += style == 0 && single == start[size_t(i)];
    }
  }
  EXPECT_GT(leftAlone, 0) << "some points lie beyond the front";
  EXPECT_LT(leftAlone, kLength) << "some points lie inside it";
}

// The rows' fast sine and vector loops against double-precision sin and
// sqrt: every channel of every pixel within one 8-bit step, over rows whose
// length is no multiple of the loops' pieces, on several frames.
TEST_F(ColorModifierKinds, RowsStayWithinOneStepOfExactArithmetic) {
  auto* ripple = MakeAs<ColorRipple>("ColorRipple { frequency = 12; attenuation = 0.5; center = (0.4, 0.6); "
                                     "blend_style = (RedTint, GreenTint, BlueTint); "
                                     "blend_color = (255, 255, 255, 255); ani_style = (Evolving); frames = 60; }");
  auto* wave = MakeAs<ColorWave>("ColorWave { frequency = 7; attenuation = 0.3; blend_style = (Alpha); "
                                 "ani_style = (Evolving); frames = 60; }");
  ASSERT_TRUE(ripple && wave);
  // The direction is set in radians on the field, so the reference below can use sin(0.7) and
  // cos(0.7) directly.
  wave->direction = 0.7;
  constexpr double kTurn = 6.283185307179586;
  // The shared wave rule in double precision. The inner value is held to 0 to 2 and then halved,
  // so the weight lies between 0 and 1.
  const auto weight = [](double amplitude, double attenuation, double d, double angle) {
    return std::clamp(amplitude / (attenuation * d * (d + 1) + 1) * (std::sin(angle) + 1), 0.0, 2.0) / 2;
  };
  const auto tint = [](double w, int own, int blend) { return int((1 - w) * own + w * blend); };
  const RGBA start{90, 140, 200, 255};
  constexpr int kWidth = 300;
  // The row runs from -0.1 to -0.1 + 299 / 250 = 1.096, so it passes both edges of the unit
  // square.
  constexpr double kDx = 1.0 / 250;
  int worst = 0;
  for (int frame : {0, 17, 59}) {
    ripple->frame = frame;
    wave->frame = frame;
    // Amplitude and phase depend on the current frame, so they are read after frame has been set.
    const ColorWaveFrame rf = ripple->Frame();
    const ColorWaveFrame wf = wave->Frame();
    for (int r = 0; r < 40; ++r) {
      const double y = r / 37.0 - 0.05;
      std::vector<RGBA> rippled(kWidth, start);
      std::vector<RGBA> waved(kWidth, start);
      ripple->ModifyRow(-0.1f, float(y), float(kDx), rippled);
      wave->ModifyRow(-0.1f, float(y), float(kDx), waved);
      for (int i = 0; i < kWidth; ++i) {
        // Worked out in float first, as the row does, and widened afterwards. The comparison then
        // measures the sine and the blending, not a difference in position.
        const double x = float(-0.1f + float(i) * float(kDx));
        const double d = std::hypot(x - 0.4, float(y) - 0.6);
        const double w = weight(rf.amplitude, 0.5, d, rf.phase + 12 * kTurn * d);
        worst = std::max({worst, std::abs(rippled[size_t(i)].red - tint(w, start.red, 255)),
                          std::abs(rippled[size_t(i)].green - tint(w, start.green, 255)),
                          std::abs(rippled[size_t(i)].blue - tint(w, start.blue, 255))});
        // The distance from the line through the centre (0.5, 0.5) at the angle 0.7. Its sign is
        // dropped, so the wave is the same on both sides.
        const double across = std::fabs((x - 0.5) * std::sin(0.7) - (float(y) - 0.5) * std::cos(0.7));
        // The phase is subtracted here but added for the ripple above; using the same sign for
        // both would miss by far more than a step.
        const double a = weight(wf.amplitude, 0.3, across, 7 * kTurn * across - wf.phase);
        worst = std::max(worst, std::abs(waved[size_t(i)].alpha - int(std::clamp(a * 255, 0.0, 255.0))));
      }
    }
  }
  // One step has to be allowed because values are cut to integers: 126.999 and 127.001 differ by
  // almost nothing and still become 126 and 127.
  EXPECT_LE(worst, 1);
}

TEST_F(ColorModifierKinds, TheRandomWeightStaysAnAlphaValue) {
  auto* plain = MakeAs<ColorModifier>("ColorModifier { }");
  ASSERT_NE(plain, nullptr);
  // low starts at the top and high at the bottom, so the first value drawn replaces both where it
  // differs.
  int low = 255;
  int high = 0;
  for (int i = 0; i < 2000; ++i) {
    RGBA c{0, 0, 0, 255};
    XY p{0, 0};
    plain->Modify(p, c);
    low = std::min(low, int(c.alpha));
    high = std::max(high, int(c.alpha));
  }
  // The limits leave 20 steps at either end, as random draws need not hit 0 or 255 exactly, while
  // a weight stuck in a narrow band would still fail.
  EXPECT_LT(low, 20);
  EXPECT_GT(high, 235);
}

}  // namespace
