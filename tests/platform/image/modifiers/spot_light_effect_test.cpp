// Light effects: the intensity of the spot at the aimed point, far away and
// at the lamp, the brightening and the mix of the light colour, the radial
// lamp's curve, and the script classes.
#include "engine/platform/image/modifiers/spot_light_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using filter_testing::FilterPixelAt;
using filter_testing::OwnedFilter;
using filter_testing::RectPass;
using filter_testing::SpeckledPicture;

// Width and height differ, so an exchange of columns and rows would show in the comparisons.
constexpr int kLitW = 16;
constexpr int kLitH = 12;

TEST(LightEffectFilter, ImageExposeAloneGivesTheBrightenedPixel) {
  OwnedFilter<SpotLightEffect> spot;
  // Without a share of the light colour, only the brightening by the intensity is left to check.
  spot->lightExpose = 0;
  spot->imageExpose = 100;
  const std::vector<RGBA> picture = SpeckledPicture(kLitW, kLitH);
  const std::vector<RGBA> out = RectPass(*spot, picture, kLitW, kLitH);
  for (int y = 0; y < kLitH; ++y) {
    for (int x = 0; x < kLitW; ++x) {
      // The intensity is read after the pass because it depends on what the pass set up for this
      // picture size. An intensity of 0.5 gives the factor 1.5: a channel of 100 becomes 150, and
      // 200 would become 300 and stops at 255.
      const float factor = 1 + spot->SpotIntensity(x, y);
      const RGBA before = FilterPixelAt(picture, kLitW, kLitH, x, y);
      auto lit = [&](uint8_t v) { return uint8_t(std::clamp(int(float(v) * factor), 0, 255)); };
      const RGBA expected{lit(before.red), lit(before.green), lit(before.blue), before.alpha};
      ASSERT_EQ(FilterPixelAt(out, kLitW, kLitH, x, y), expected) << x << "," << y;
    }
  }
}

TEST(LightEffectFilter, FullUnderTheAimedPointAmbientFarAwayAndOneAtTheLamp) {
  OwnedFilter<SpotLightEffect> spot;
  const std::vector<RGBA> picture(size_t(40 * 40), RGBA{100, 100, 100, 255});
  // The result is dropped; the pass is run so that the intensities below are worked out for a 40 x
  // 40 area. It has to be repeated after each change of settings.
  RectPass(*spot, picture, 40, 40);
  float cosine = 0;
  // cosine is an output. At the aimed point the angle to the axis is 0 and the cosine 1, so the
  // cone takes nothing away and the spot's intensity equals that of the distance alone.
  const float under = spot->DistanceIntensity(20, 20, cosine);
  EXPECT_EQ(cosine, 1);
  EXPECT_FLOAT_EQ(spot->SpotIntensity(20, 20), under);
  EXPECT_LT(spot->SpotIntensity(39, 39), under / 2) << "the focus narrows the light";
  spot->ambient = 30;
  RectPass(*spot, picture, 40, 40);
  // In the far corner the intensity is the ambient share, 30 / 100.
  EXPECT_FLOAT_EQ(spot->SpotIntensity(39, 39), 0.3f);

  spot->brightness = 100;
  // Positions are fractions of the area, so 0.5 of 40 puts the lamp at (20, 20). With height 0 the
  // distance to that point is 0 and the division by it has no finite result.
  spot->lightPos = XY{0.5f, 0.5f};
  spot->lampHeight = 0;
  RectPass(*spot, picture, 40, 40);
  EXPECT_FLOAT_EQ(spot->DistanceIntensity(20, 20, cosine), 1) << "an endless quotient counts as 1";
}

TEST(LightEffectFilter, LightColourMixesInAndWeightZeroKeepsThePixel) {
  OwnedFilter<SpotLightEffect> spot;
  spot->lightColor = RGBA{255, 0, 0, 255};
  spot->imageExpose = 0;
  spot->lightExpose = 100;
  // Full ambient light brings the intensity to 1 all over, so with lightExpose 100 nothing of the
  // pixel's own colour remains, wherever it lies.
  spot->ambient = 100;
  const std::vector<RGBA> picture(size_t(kLitW * kLitH), RGBA{10, 200, 30, 255});
  const std::vector<RGBA> out = RectPass(*spot, picture, kLitW, kLitH);
  EXPECT_EQ(FilterPixelAt(out, kLitW, kLitH, 3, 3), (RGBA{255, 0, 0, 255})) << "the light alone";
  std::vector<RGBA> none(size_t(kLitW * kLitH), RGBA{0, 0, 0, 0});
  // The right and bottom edges of the rectangle are inclusive, hence the - 1. Weight 0 keeps each
  // pixel although the light is at full strength.
  EXPECT_EQ(RectPass(*spot, picture, kLitW, kLitH, RECT{0, 0, kLitW - 1, kLitH - 1}, {none.data(), kLitW, kLitH}), picture);
}

TEST(LightEffectFilter, OddSettingsStillGiveColours) {
  OwnedFilter<SpotLightEffect> spot;
  const std::vector<RGBA> picture = SpeckledPicture(kLitW, kLitH);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  spot->lampHeight = nan;
  const std::vector<RGBA> unlit = RectPass(*spot, picture, kLitW, kLitH);
  const RGBA before = FilterPixelAt(picture, kLitW, kLitH, 5, 5);
  // An undefined distance fails the test of a finite quotient: full light.
  const float e = 0.8f, f = (1 - e) * 0.5f;
  // White light enters with 0.8, and the pixel, doubled by an intensity of 1 and held at 255, with
  // 0.1. A channel of 100 gives 204 + 20 = 224. The comparisons allow 1 for rounding.
  auto full = [&](uint8_t v) { return e * 255 + f * float(std::min(2 * v, 255)); };
  const RGBA shown = FilterPixelAt(unlit, kLitW, kLitH, 5, 5);
  EXPECT_NEAR(shown.red, full(before.red), 1);
  EXPECT_NEAR(shown.green, full(before.green), 1);
  EXPECT_NEAR(shown.blue, full(before.blue), 1);
  // Squaring a height this large overflows to infinity, and the centre has an undefined coordinate
  // as well. Only the size of the result is checked: the pass has to finish, but its colours are
  // left open.
  for (float value : {huge, -huge}) {
    spot->lampHeight = value;
    spot->center = XY{value, nan};
    spot->ambient = 1000000;
    EXPECT_EQ(RectPass(*spot, picture, kLitW, kLitH).size(), picture.size()) << value;
  }
}

TEST(LightEffectFilter, ObjectImageLightsLikeAPass) {
  OwnedFilter<SpotLightEffect> spot;
  spot->lightPos = XY{0.2f, 0.1f};
  spot->lightColor = RGBA{40, 90, 250, 255};
  const std::vector<RGBA> picture = SpeckledPicture(kLitW, kLitH);
  const std::vector<RGBA> passed = RectPass(*spot, picture, kLitW, kLitH);
  PixelBlock out;
  // Width and height are passed as variables because the call takes them by reference and a filter
  // may change them.
  int w = kLitW, h = kLitH;
  ASSERT_TRUE(spot->ModifyObjectImage(out, picture.data(), w, h));
  const auto* colors = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_EQ(std::vector<RGBA>(colors, colors + picture.size()), passed);
  // A picture without columns is refused with false instead of giving an empty result.
  w = 0;
  PixelBlock none;
  EXPECT_FALSE(spot->ModifyObjectImage(none, picture.data(), w, h));
}

TEST(LightEffectScriptClasses, RadialLampHidesTheConeAndFollowsItsCurve) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object s: SpotLightEffect { focus = 3; cut_off = 30; ambient = 5;"
                         " light_color = (10, 20, 30, 255); } object r: RadialLightEffect { brightness = 60; }"),
            0);
  auto* spot = dynamic_cast<SpotLightEffect*>(NamedObjectOf(host.Root()->MyChild("s")));
  auto* radial = dynamic_cast<RadialLightEffect*>(NamedObjectOf(host.Root()->MyChild("r")));
  ASSERT_TRUE(spot && radial);
  EXPECT_EQ(spot->focus, 3);
  EXPECT_EQ(spot->ambient, 5);
  EXPECT_EQ(spot->lightColor, (RGBA{10, 20, 30, 255}));
  EXPECT_EQ(radial->brightness, 60);
  // The script does not set this one, so 80 is the initial value.
  EXPECT_EQ(radial->lightExpose, 80);
  const std::vector<RGBA> picture(size_t(kLitW * kLitH), RGBA{90, 90, 90, 255});
  // As with the spot, the pass must come first, since both intensities depend on the size it sets
  // up.
  RectPass(*radial, picture, kLitW, kLitH);
  for (int y = 0; y < kLitH; y += 3) {
    for (int x = 0; x < kLitW; x += 3) {
      float cosine = 0;
      EXPECT_FLOAT_EQ(radial->RadialIntensity(x, y), radial->DistanceIntensity(x, y, cosine))
          << "a constant curve of 1 has no falloff about the axis";
    }
  }
  host.Root()->FreeChildren();
  // The class is looked up in the registry and outlives the script's objects, which are already
  // freed.
  auto* type = dynamic_cast<ImageModifierClassType*>(RegisteredType("RadialLightEffect"));
  ASSERT_NE(type, nullptr);
  ObjType* spotType = RegisteredType("SpotLightEffect");
  for (const char* hidden : {"focus", "cut_off"}) {
    // The radial class hides the two cone attributes while the spot class still shows them, so the
    // hiding must not reach the shared members themselves.
    EXPECT_TRUE(type->MemberDisabled(nullptr, type->SearchMember(hidden), nullptr, nullptr)) << hidden;
    EXPECT_FALSE(spotType->MemberDisabled(nullptr, spotType->SearchMember(hidden), nullptr, nullptr)) << hidden;
  }
  EXPECT_FALSE(type->MemberDisabled(nullptr, type->SearchMember("ambient"), nullptr, nullptr));
  EXPECT_STREQ(type->ClassifiedGroup(), "Light");
  EXPECT_STREQ(type->DisplayName(), "Radial Light");
}

}  // namespace
