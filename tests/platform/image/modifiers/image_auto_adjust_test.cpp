// Automatic contrast and levels: the correction each `enhance` value
// chooses over the whole area, the weighing against the saved copy, and
// the script class.
#include "engine/platform/image/modifiers/image_auto_adjust.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

// Each test gets a fresh filter, so attributes set in one test do not carry over to the next.
class AutoAdjustTest : public ::testing::Test {
 protected:
  ~AutoAdjustTest() override { TreeNode::Free(adjust); }
  // One pass over a picture of width x height pixels of one colour.
  std::vector<RGBA> RunFlat(int w, int h, RGBA colour, const ModifierLoan::Weights& weights = {}) {
    const std::vector<RGBA> pixels(size_t(w * h), colour);
    ModifierLoan loan(*adjust, pixels.data(), w, h, 0, 0, w, h, weights);
    // A fatal ASSERT cannot be used in a function that returns a value, so a refused loan is
    // reported here and the pass goes on.
    EXPECT_TRUE(loan.Lent());
    loan.Modify();
    PixelBlock result = loan.TakeResult();
    const auto* out = reinterpret_cast<const RGBA*>(result.get());
    // The pixels are copied out because `out` points into `result`, which ends with this function.
    return std::vector<RGBA>(out, out + pixels.size());
  }
  ImageAutoAdjust* adjust = new ImageAutoAdjust(0, nullptr, nullptr);
};

TEST_F(AutoAdjustTest, FlatGreyAreasAreChangedByEveryCorrection) {
  struct Case {
    uint16_t enhance;
    int w, h;
    RGBA expected;
  };
  const RGBA grey{120, 120, 120, 200};
  // The size matters for contrast: 40 x 25 = 1000 pixels turn black, while 37 x 27 = 999 keep
  // their grey. Auto colour keeps it too. The alpha of 200 shows which corrections touch it:
  // equalize sets it to 255, the others leave it. The value 99 gives the same result as
  // kEnhanceLevel.
  const Case cases[] = {
      {kEnhanceLevel, 7, 5, RGBA{0, 0, 0, 200}}, {kEnhanceContrast, 40, 25, RGBA{0, 0, 0, 200}},
      {kEnhanceContrast, 37, 27, grey},          {kEnhanceEqualize, 7, 5, RGBA{255, 255, 255, 255}},
      {kEnhanceAutoColor, 7, 5, grey},           {99, 7, 5, RGBA{0, 0, 0, 200}},
  };
  for (const Case& c : cases) {
    adjust->enhance = c.enhance;
    const std::vector<RGBA> out = RunFlat(c.w, c.h, grey);
    EXPECT_EQ(out.front(), c.expected) << "enhance " << c.enhance;
    EXPECT_EQ(out.back(), c.expected) << "every pixel of the area, enhance " << c.enhance;
  }
}

TEST_F(AutoAdjustTest, WeightsMixTheCorrectionWithTheSavedCopy) {
  adjust->enhance = kEnhanceLevel;
  const std::vector<RGBA> none(12, RGBA{0, 0, 0, 0});
  const RGBA grey{90, 90, 90, 255};
  EXPECT_EQ(RunFlat(4, 3, grey, {none.data(), 4, 3, nullptr}).front(), grey);
  // The mask carries no size of its own, so it needs one byte for each of the 4 x 3 pixels. At
  // full weight the grey would become 0; weight 128 leaves 90 * (255 - 128) / 255 = 44.8, rounded
  // down to 44.
  const std::vector<uint8_t> half(12, 128);
  EXPECT_EQ(RunFlat(4, 3, grey, {nullptr, 0, 0, half.data()}).front(), (RGBA{44, 44, 44, 255}));
}

TEST_F(AutoAdjustTest, OnlyTheAreaIsCorrected) {
  adjust->enhance = kEnhanceLevel;
  std::vector<RGBA> pixels(16, RGBA{90, 90, 90, 255});
  ModifierLoan loan(*adjust, pixels.data(), 4, 4, 1, 0, 2, 3, {});
  loan.Modify();
  PixelBlock result = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  // Rows are bottom-up: the area's rows 0 ... 2 are memory rows 3 ... 1.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // The area starts at column 1 and is 2 wide, and its 3 rows count from the top, so memory
      // row 0, the bottom one, stays outside.
      const bool inside = x >= 1 && x <= 2 && y >= 1;
      EXPECT_EQ(out[y * 4 + x].red, inside ? 0 : 90) << x << ", " << y;
    }
}

TEST_F(AutoAdjustTest, AStopLeavesThePictureUnchanged) {
  // The stop bit is set before the pass begins. Equalize would turn a flat area white with alpha
  // 255, so an unchanged pixel proves that no correction was written.
  ModifierStop stop{kModifierStopBit};
  adjust->stop = &stop;
  adjust->enhance = kEnhanceEqualize;
  EXPECT_EQ(RunFlat(3, 3, RGBA{5, 6, 7, 8}).front(), (RGBA{5, 6, 7, 8}));
  // The filter outlives this local, as the fixture frees it after the test body, so the pointer is
  // cleared before `stop` goes out of scope.
  adjust->stop = nullptr;
}

TEST(AutoAdjustScriptClass, ScriptsChooseTheCorrection) {
  testing_support::DrawableScriptHost host;
  // The classes must be registered before Compile, since the script names ImageAutoAdjust as a
  // type.
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object a: ImageAutoAdjust { enhance = Equalize; }"
                         " func run(): Int { if (a.IsAreaDependent()) { return 1; } return 0; }"),
            0);
  auto* adjust = dynamic_cast<ImageAutoAdjust*>(NamedObjectOf(host.Root()->MyChild("a")));
  ASSERT_NE(adjust, nullptr);
  EXPECT_EQ(adjust->enhance, kEnhanceEqualize);
  EXPECT_EQ(host.RunInt(), 1);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageAutoAdjust"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Adjust");
  EXPECT_STREQ(cls->DisplayName(), "Auto Contrast & Level");
  EXPECT_TRUE(cls->Listed());
  // The filter belongs to the script's tree here, so it is freed with the root's children and not
  // by a TreeNode::Free of its own.
  host.Root()->FreeChildren();
}

}  // namespace
