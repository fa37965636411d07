// Lighten and darken: the same share of 255 on every channel, up or down,
// over areas and whole colour arrays, and their two script classes of one
// native class.
#include "engine/platform/image/modifiers/lighten.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;
using colour_filter_testing::RunObjectImage;

// Two pixels with different alphas, 30 and 255, and channels at and near both limits. The tests
// use them to see channels stop at 0 and 255 while the alpha stays as it is. The filter is freed
// by the destructor, whatever the outcome of a test.
class LightenFilter : public ::testing::Test {
 protected:
  ~LightenFilter() override { TreeNode::Free(lighten); }
  Lighten* lighten = new Lighten(0, nullptr, nullptr);
  std::vector<RGBA> picture = {RGBA{0, 100, 200, 30}, RGBA{255, 1, 128, 255}};
};

TEST_F(LightenFilter, FullAmountReachesTheLimitsInEveryChannel) {
  const struct {
    int amount;
    uint8_t darken;
    // A negative amount reverses the direction, so -100 with darken set ends at 255 and without it
    // at 0. An amount of 1000 gives the same result as 100, with no wrap-around in a channel.
    uint8_t expected;
  } cases[] = {{100, 0, 255}, {100, 1, 0}, {1000, 0, 255}, {-100, 0, 0}, {-100, 1, 255}};
  for (const auto& c : cases) {
    lighten->amount = c.amount;
    lighten->darken = c.darken;
    // Both ways of running the filter have to agree, on an area and on a whole colour array.
    for (const auto& out : {FilterPass(*lighten, picture, 2, 1), RunObjectImage(*lighten, picture, 2, 1)}) {
      ASSERT_EQ(out.size(), 2u);
      EXPECT_EQ(out[0], (RGBA{c.expected, c.expected, c.expected, 30})) << c.amount << " darken " << int(c.darken);
      EXPECT_EQ(out[1], (RGBA{c.expected, c.expected, c.expected, 255}));
    }
  }
}

TEST_F(LightenFilter, AmountIsAShareOf255) {
  lighten->amount = 10;
  // A tenth of 255 is 25.5, cut to 25, and it is added to each channel. Darkening takes the same
  // 25 away: 255 becomes 230, 128 becomes 103, and 1 stops at 0.
  EXPECT_EQ(FilterPass(*lighten, picture, 2, 1)[0], (RGBA{25, 125, 225, 30}));
  lighten->darken = 1;
  EXPECT_EQ(RunObjectImage(*lighten, picture, 2, 1)[1], (RGBA{230, 0, 103, 255}));
}

TEST_F(LightenFilter, CoverageCountsOnlyWithWeights) {
  // Half of 255 is cut to 127, so the full change takes 100 to 227.
  lighten->amount = 50;
  const std::vector<RGBA> grey(4, RGBA{100, 100, 100, 255});
  ImageInBlocks coverage(2, 2, 1, 128);
  EXPECT_EQ(FilterPass(*lighten, grey, 2, 2, {}, {}, &coverage)[0], (RGBA{227, 227, 227, 255}))
      << "without weights or a mask the full change, whatever the coverage";
  const std::vector<uint8_t> mask(4, 128);
  // The mask's 128 at half pressure gives the weight 64, and (100 x 191 + 227 x 64) / 255 is cut
  // to 131. A new coverage is used so that the first pass has no influence on this one.
  lighten->pressure = 50;
  ImageInBlocks fresh(2, 2, 1, 128);
  const std::vector<RGBA> out = FilterPass(*lighten, grey, 2, 2, {}, {nullptr, 0, 0, mask.data()}, &fresh);
  // The mask's 128 through the coverage at half pressure: weight 64.
  EXPECT_EQ(out[0].red, (100 * (255 - 64) + 227 * 64) / 255);
}

TEST(LightenScriptClass, DarkenAndLightenShareTheNativeClass) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // Neither object sets darken in the script, so the 0 and 1 read below come from the class each
  // was made with.
  ASSERT_EQ(host.Compile("object up: Lighten { amount = 40; } object down: Darken { amount = 100; }"), 0);
  auto* up = dynamic_cast<Lighten*>(NamedObjectOf(host.Root()->MyChild("up")));
  auto* down = dynamic_cast<Lighten*>(NamedObjectOf(host.Root()->MyChild("down")));
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(up->amount, 40);
  EXPECT_EQ(up->darken, 0);
  EXPECT_EQ(down->darken, 1);
  // Both objects have one native type, so the identifier has to follow the script class and cannot
  // be fixed for the type.
  EXPECT_EQ(down->ClassID(), ClassIdByName("Darken")) << "a Darken object reports its own script class";
  EXPECT_EQ(up->ClassID(), ClassIdByName("Lighten"));
  const std::vector<RGBA> grey(1, RGBA{90, 90, 90, 255});
  // 90 - 255 stops at 0, and the alpha keeps its 255.
  EXPECT_EQ(FilterPass(*down, grey, 1, 1)[0], (RGBA{0, 0, 0, 255}));
  host.Root()->FreeChildren();
}

}  // namespace
