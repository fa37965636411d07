// Colour balance: the values kept per tone, the level tables built from all
// of them, the lightness kept on request, and the script class.
#include "engine/platform/image/modifiers/image_color_bal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/pixels/color_hls.h"
#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::GreyPixel;
using colour_filter_testing::RunPass;

// Sets an attribute as a script does.
template <class Field>
void Set(ImageColorBal& balance, Field& field, int value) {
  // Storing the value is not enough: the balance learns from the address which attribute changed,
  // and then files the value under the current tone or shows the values of a new tone.
  field = Field(value);
  balance.WhenAttributeChanged(&field);
}

TEST(ColourBalance, ZeroValuesLeaveColoursAlone) {
  FilterOwner<ImageColorBal> balance(new ImageColorBal(0, nullptr, nullptr));
  const std::vector<RGBA> colours = {GreyPixel(0), {12, 200, 99, 3}, GreyPixel(255)};
  EXPECT_EQ(RunPass(*balance, colours, 3, 1), colours);
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*balance, colours, 3, 1), colours);
}

TEST(ColourBalance, EachToneKeepsItsValuesAndAPassUsesThemAll) {
  FilterOwner<ImageColorBal> balance(new ImageColorBal(0, nullptr, nullptr));
  EXPECT_EQ(balance->tone, kToneMidtones);
  // The tone is chosen before the value, because a value belongs to the tone that is current when
  // it is set.
  Set(*balance, balance->tone, kToneShadows);
  Set(*balance, balance->cyan_red, 50);
  Set(*balance, balance->tone, kToneHighlights);
  // The visible attribute now shows the highlights' own 0; the 50 stays stored for the shadows.
  EXPECT_EQ(balance->cyan_red, 0);
  Set(*balance, balance->cyan_red, -30);
  Set(*balance, balance->yellow_blue, 40);
  Set(*balance, balance->tone, kToneShadows);
  EXPECT_EQ(balance->cyan_red, 50);
  EXPECT_EQ(balance->yellow_blue, 0);

  // The pass runs with the shadows current, yet the highlights' values must count as well.
  const RGBA out = RunPass(*balance, {GreyPixel(60)}, 1, 1)[0];
  uint8_t red[256], blue[256];
  // The first three arguments are the values for shadows, midtones and highlights. Green was never
  // set, so its 60 passes through unchanged.
  BuildToneTable(50, 0, -30, red);
  BuildToneTable(0, 0, 40, blue);
  EXPECT_EQ(out, (RGBA{red[60], 60, blue[60], 255}));
  // At level 60 the shadows' +50 outweighs the highlights' -30.
  EXPECT_GT(out.red, 60);
  EXPECT_GT(out.blue, 60);
}

TEST(ColourBalance, OverallShowsTheMidtones) {
  FilterOwner<ImageColorBal> balance(new ImageColorBal(0, nullptr, nullptr));
  Set(*balance, balance->magenta_green, 25);
  Set(*balance, balance->tone, kToneOverall);
  EXPECT_EQ(balance->magenta_green, 25);
  // Overall has no values of its own: what is set under it is found again under the midtones.
  Set(*balance, balance->magenta_green, -25);
  Set(*balance, balance->tone, kToneMidtones);
  EXPECT_EQ(balance->magenta_green, -25);
}

TEST(ColourBalance, PreservedLuminanceKeepsEachColoursLightness) {
  FilterOwner<ImageColorBal> balance(new ImageColorBal(0, nullptr, nullptr));
  Set(*balance, balance->cyan_red, 100);
  const std::vector<RGBA> colours = {{40, 90, 160, 255}, {200, 30, 30, 255}};
  const std::vector<RGBA> free = RunPass(*balance, colours, 2, 1);
  // Written directly and not through Set: the pass reads this flag itself, and it is not a value
  // kept per tone.
  balance->preserve_luminence = 1;
  const std::vector<RGBA> kept = RunPass(*balance, colours, 2, 1);
  for (size_t i = 0; i < colours.size(); ++i) {
    const int before = RGBLightness(colours[i].red, colours[i].green, colours[i].blue);
    // Shows that the shift would lighten both colours when left free; otherwise the next check
    // could pass without any correction.
    EXPECT_GT(RGBLightness(free[i].red, free[i].green, free[i].blue), before);
    // One level of difference is allowed for rounding on the way to lightness and back.
    EXPECT_LE(std::abs(RGBLightness(kept[i].red, kept[i].green, kept[i].blue) - before), 1) << i;
  }
}

TEST(ColourBalance, TransferCopiesTheValuesOfEveryTone) {
  FilterOwner<ImageColorBal> from(new ImageColorBal(0, nullptr, nullptr));
  FilterOwner<ImageColorBal> to(new ImageColorBal(0, nullptr, nullptr));
  Set(*from, from->tone, kToneShadows);
  Set(*from, from->yellow_blue, 12);
  // The target stays on its initial midtones, so the copied shadow value has to be looked up in
  // levels, by tone first and then by value, where 2 is yellow_blue.
  from->TransferAttributes(to.get(), nullptr);
  EXPECT_EQ(to->levels[kToneShadows][2], 12);
}

TEST(ColourBalanceScriptClass, ScriptsSetTheToneAndTheValues) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The tone comes first in the script, so -20 is filed under the highlights and the midtones keep
  // their 0.
  ASSERT_EQ(host.Compile("object cb: ImageColorBal { tone = Highlights; yellow_blue = -20;"
                         " preserve_luminence = True; }"),
            0);
  auto* balance = dynamic_cast<ImageColorBal*>(NamedObjectOf(host.Root()->MyChild("cb")));
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->tone, kToneHighlights);
  EXPECT_EQ(balance->yellow_blue, -20);
  EXPECT_EQ(balance->preserve_luminence, 1);
  EXPECT_EQ(balance->levels[kToneHighlights][2], -20);
  EXPECT_EQ(balance->levels[kToneMidtones][2], 0);
  host.Root()->FreeChildren();
}

}  // namespace
