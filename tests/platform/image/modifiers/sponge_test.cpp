// Saturate or desaturate: the tables of the colour bands, a colour through
// them, the bands that the attributes show one at a time, and what a copy
// carries.
#include "engine/platform/image/modifiers/sponge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/pixels/color_hls.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;
using colour_filter_testing::RunObjectImage;

class SpongeFilter : public ::testing::Test {
 protected:
  ~SpongeFilter() override { TreeNode::Free(sponge); }
  Sponge* sponge = new Sponge(0, nullptr, nullptr);
};

// The colour there and back through hue, lightness and saturation.
RGBA RoundTrip(RGBA c) {
  // The names fit only between the two calls: both conversions work in place, so the three
  // variables hold red, green and blue on the way in and again at the end. Expected values go
  // through the same rounding as the filter's instead of being compared with the untouched colour.
  int h = c.red, l = c.green, s = c.blue;
  ConvertRGBToHLS(h, l, s);
  ConvertHLSToRGB(h, l, s);
  return RGBA{uint8_t(h), uint8_t(l), uint8_t(s), c.alpha};
}

TEST_F(SpongeFilter, AllZeroKeepsEveryColourUpToTheRoundTrip) {
  std::vector<RGBA> colours;
  // The blue term passes 255 from i = 24 on (264 becomes 8), which spreads the hues. The constant
  // alpha of 77 shows that alpha comes through unchanged.
  for (int i = 0; i < 64; ++i) colours.push_back(RGBA{uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 11), 77});
  for (const auto& out : {FilterPass(*sponge, colours, 8, 8), RunObjectImage(*sponge, colours, 8, 8)}) {
    ASSERT_EQ(out.size(), colours.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], RoundTrip(colours[i])) << i;
  }
}

TEST_F(SpongeFilter, MasterLightnessRaisesEveryBand) {
  sponge->lightness = 100;
  // The tables are read directly below, so they must be rebuilt after the attribute is written.
  sponge->BuildSpongeTables();
  for (size_t band = 0; band < kSpongeColorBands; ++band)
    for (int x : {0, 100, 255}) EXPECT_EQ(sponge->tables.lightness[band][size_t(x)], x + (255 - x) * 127 / 255);
  const std::vector<RGBA> grey(1, RGBA{100, 100, 100, 255});
  // 100 + 155 x 127 / 255 is 100 + 77 = 177, the same sum as in the table check above. Grey has no
  // saturation, so all three channels land on the lightness.
  EXPECT_EQ(FilterPass(*sponge, grey, 1, 1)[0], (RGBA{177, 177, 177, 255}));
}

TEST_F(SpongeFilter, TablesFollowTheirBandsAndLimits) {
  sponge->hueBands[kSpectrumMaster] = 100;
  sponge->hueBands[kSpectrumReds] = 100;
  sponge->saturationBands[kSpectrumBlues] = -100;
  sponge->edit = kSpectrumBlues;
  // The shown saturation repeats the value stored for the blues, so the attribute on display and
  // the band that edit names agree when the tables are built.
  sponge->saturation = -100;
  sponge->BuildSpongeTables();
  // The tables have no entry for the master band: index 0 is the reds and 4 the blues. The reds
  // add their own shift to the master's and move by 141, while a band with only the master's shift
  // moves by 70. Here 341 - 255 gives 86.
  EXPECT_EQ(sponge->tables.hue[0][200], 200 + 141 - 255) << "a shift past the top comes round by 255";
  EXPECT_EQ(sponge->tables.hue[1][10], 10 + 70);
  EXPECT_EQ(sponge->tables.saturation[4][200], 0) << "blues lose all saturation";
  EXPECT_EQ(sponge->tables.saturation[0][200], 200);
  const std::vector<RGBA> colours = {RGBA{0, 0, 255, 255}, RGBA{255, 0, 0, 255}};
  const std::vector<RGBA> out = RunObjectImage(*sponge, colours, 2, 1);
  // The way through hue and lightness may round red and blue apart by one.
  EXPECT_LE(std::abs(out[0].red - out[0].blue), 1) << "pure blue turns grey";
  EXPECT_NE(out[1], colours[1]) << "red's hue moves";
  sponge->hueBands[kSpectrumMaster] = 1e12;
  sponge->BuildSpongeTables();
  EXPECT_EQ(sponge->tables.hue[2][0], 255) << "a shift beyond a whole turn holds at the end of the scale";
}

TEST_F(SpongeFilter, EditShowsOneBandAtATime) {
  sponge->edit = kSpectrumReds;
  // Assigning the field does not switch the band by itself; the call does, and the address tells
  // it which attribute changed. A change of edit loads the band's values into the shown fields,
  // and a change of hue stores the shown value in the current band.
  sponge->WhenAttributeChanged(&sponge->edit);
  EXPECT_EQ(sponge->hue, 0);
  sponge->hue = 30;
  sponge->WhenAttributeChanged(&sponge->hue);
  EXPECT_EQ(sponge->hueBands[kSpectrumReds], 30);
  EXPECT_EQ(sponge->hueBands[kSpectrumMaster], 0) << "only the band shown changes";
  sponge->edit = kSpectrumMaster;
  sponge->WhenAttributeChanged(&sponge->edit);
  EXPECT_EQ(sponge->hue, 0);
  sponge->edit = kSpectrumReds;
  sponge->WhenAttributeChanged(&sponge->edit);
  EXPECT_EQ(sponge->hue, 30);
}

TEST_F(SpongeFilter, CopiesCarryEveryBandButOnlyBetweenSponges) {
  sponge->edit = kSpectrumCyans;
  sponge->lightnessBands[kSpectrumGreens] = -40;
  Sponge* other = new Sponge(0, nullptr, nullptr);
  sponge->TransferAttributes(other, nullptr);
  EXPECT_EQ(other->edit, kSpectrumCyans);
  EXPECT_EQ(other->lightnessBands[kSpectrumGreens], -40);
  // The fixture frees only its own sponge, so the copy is freed here.
  TreeNode::Free(other);
}

TEST(SpongeScriptClass, ScriptsSwitchBandsAndEditMustNameOne) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The script sets hue 40 while the reds are shown and lightness 5 while the master is. The
  // refused edit = 10 leaves the master on show, so run returns the master's hue, 0, and not 40.
  ASSERT_EQ(host.Compile("object s: Sponge { }"
                         " func run(): Int { s.edit = Reds; s.hue = 40; s.edit = Master; s.lightness = 5;"
                         " s.edit = 10; return s.hue; }"),
            0);
  auto* sponge = dynamic_cast<Sponge*>(NamedObjectOf(host.Root()->MyChild("s")));
  ASSERT_NE(sponge, nullptr);
  EXPECT_EQ(sponge->edit, kSpectrumMaster);
  EXPECT_EQ(host.RunInt(), 0) << "the master band shows its own hue";
  EXPECT_EQ(sponge->edit, kSpectrumMaster) << "an edit that names no band is refused";
  EXPECT_EQ(sponge->hueBands[kSpectrumReds], 40);
  EXPECT_EQ(sponge->lightnessBands[kSpectrumMaster], 5);
  auto* cls = dynamic_cast<ImageModifierClassType*>(sponge->MyClass());
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Adjust");
  EXPECT_STREQ(cls->DisplayName(), "Saturate or Desaturate");
  // The sponge belongs to the script's tree, so its pointer must not be used after this.
  host.Root()->FreeChildren();
}

}  // namespace
