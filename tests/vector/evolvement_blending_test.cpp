// Copies and blends of evolving values for shapes made in between.
#include "engine/vector/evolvement_blending.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The tests fill evolving number and colour lists, run the copy, blend and tint functions on them,
// and read the results back as plain vectors. The function under test writes to its first
// argument, and the sources follow. Small helpers hide how the lists are stored, so that the
// checks compare values only.
class EvolvementBlending : public testing::Test {
 protected:
  static void Values(FloatEvolvement& e, std::vector<float> values) {
    e.maxValue = 100;
    e.base.values = NewFloatStream(int(values.size()));
    std::copy(values.begin(), values.end(), e.base.values->Elements());
  }
  static std::vector<float> ValuesOf(const FloatEvolvement& e) {
    const int n = ElementCount(e.base.values);
    // An empty list returns before Elements() is called.
    return n ? std::vector<float>(e.base.values->Elements(), e.base.values->Elements() + n) : std::vector<float>{};
  }
  static std::vector<RGBA> ColoursOf(const ColorEvolvement& e) {
    if (!e.colors) return {};
    // The view only points into the stream, so the colours are copied out into a vector.
    const StreamView view = ViewStream(KernelType(kKernelColorStream), e.colors);
    const auto* first = reinterpret_cast<const RGBA*>(view.data);
    return std::vector<RGBA>(first, first + view.count);
  }

  AppContext context_;
};

TEST_F(EvolvementBlending, TheLongerListLeadsAndSamplesTheOther) {
  FloatEvolvement a, b, mixed;
  a.constValue = 10;
  b.constValue = 30;
  Values(a, {0, 10, 20});
  Values(b, {40, 40});
  mixed.maxValue = 100;
  // The result has a's three places. The list b is 40 throughout, so the values are (0 + 40) / 2 =
  // 20, then 25, then (20 + 40) / 2 = 30.
  BlendFloatEvolvement(mixed, a, b, 0.5f);
  EXPECT_FLOAT_EQ(mixed.constValue, 20);
  const std::vector<float> values = ValuesOf(mixed);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_FLOAT_EQ(values[0], 20) << "halfway to b's constant run";
  EXPECT_FLOAT_EQ(values[2], 30);
  EXPECT_EQ(mixed.base.widths, nullptr) << "a has no spacing to pass on";
}

TEST_F(EvolvementBlending, OneSidedListsAreCopied) {
  FloatEvolvement a, b, mixed;
  Values(b, {1, 2});
  // With no list in a there is nothing to blend with: b's values come through whole, not scaled by
  // 0.25.
  BlendFloatEvolvement(mixed, a, b, 0.25f);
  EXPECT_EQ(ValuesOf(mixed), (std::vector<float>{1, 2}));
  FloatEvolvement copy;
  CopyFloatEvolvement(copy, b);
  EXPECT_EQ(ValuesOf(copy), (std::vector<float>{1, 2}));
  EXPECT_NE(copy.base.values, b.base.values) << "a list of its own";
}

TEST_F(EvolvementBlending, ColoursBlendCopyAndTint) {
  ColorEvolvement a, b, mixed, copy, tinted;
  const RGBA two[] = {RGBA{255, 0, 0, 255}, RGBA{0, 0, 255, 255}};
  const RGBA one[] = {RGBA{0, 0, 0, 255}};
  a.SetValue(two, {});
  b.SetValue(one, {});
  // The single black of b serves both places of a, so 255 falls to about 127 in each.
  BlendColorEvolvement(mixed, a, b, 0.5f);
  const std::vector<RGBA> colours = ColoursOf(mixed);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_NEAR(colours[0].red, 127, 1);
  EXPECT_NEAR(colours[1].blue, 127, 1);
  CopyColorEvolvement(copy, a);
  EXPECT_EQ(ColoursOf(copy), ColoursOf(a));
  // A tint of full strength replaces each colour by the tint itself.
  TintColorEvolvement(tinted, a, RGBA{255, 255, 255, 255}, 1.0f);
  EXPECT_EQ(ColoursOf(tinted), (std::vector<RGBA>{{255, 255, 255, 255}, {255, 255, 255, 255}}));
  ColorEvolvement empty, untouched;
  // Tinting an empty list must not create a colour.
  TintColorEvolvement(untouched, empty, RGBA{1, 1, 1, 1}, 0.5f);
  EXPECT_TRUE(ColoursOf(untouched).empty());
}

}  // namespace
