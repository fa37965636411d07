// Brightness and contrast: contrast about the picture's average grey, the
// limits of its attributes, the tones, and the script class.
#include "engine/platform/image/modifiers/image_bc_modifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

class BrightContrastTest : public ::testing::Test {
 protected:
  ~BrightContrastTest() override { TreeNode::Free(bc); }
  // One pass over a picture of the greys (rows bottom-up, one row).
  std::vector<RGBA> Run(std::vector<RGBA> pixels) {
    // Without an area the loan covers the whole picture, here a single row as long as the vector,
    // so the average is taken over exactly the pixels passed in.
    ModifierLoan loan(*bc, pixels.data(), int(pixels.size()), 1);
    EXPECT_TRUE(loan.Lent());
    loan.Modify();
    PixelBlock result = loan.TakeResult();
    const auto* out = reinterpret_cast<const RGBA*>(result.get());
    return std::vector<RGBA>(out, out + pixels.size());
  }
  ImageBCModifier* bc = new ImageBCModifier(0, nullptr, nullptr);
};

RGBA Grey(uint8_t v, uint8_t alpha = 255) { return RGBA{v, v, v, alpha}; }

TEST_F(BrightContrastTest, ContrastStretchesAboutTheAverageGrey) {
  bc->contrast = 100;
  // The average is (140 + 116 + 128) / 3 = 128; the alpha of 30 does not weigh on it. With factor
  // 4, 140 moves to 128 + 12 * 4 = 176 and 116 to 128 - 12 * 4 = 80.
  const std::vector<RGBA> out = Run({Grey(140, 30), Grey(116), Grey(128)});
  EXPECT_EQ(bc->average, Grey(128));
  EXPECT_FLOAT_EQ(bc->contrastFactor, 4.0f);
  EXPECT_EQ(out[0], Grey(176, 30)) << "alpha is left alone";
  EXPECT_EQ(out[1], Grey(80));
  EXPECT_EQ(out[2], Grey(128));
  bc->contrast = -100;
  Run({Grey(128)});
  // 100 / 3 is an integer division giving 33, so the lowest contrast has factor 0.67 and not two
  // thirds.
  EXPECT_FLOAT_EQ(bc->contrastFactor, 1.0f - 100 / 3 * 0.01f);
}

TEST_F(BrightContrastTest, AttributesAreLimitedAndZeroChangesNothing) {
  const std::vector<RGBA> greys = {Grey(0), Grey(77), Grey(255), RGBA{10, 200, 30, 40}};
  EXPECT_EQ(Run(greys), greys);
  EXPECT_FALSE(bc->IsAreaDependent());
  // By the same integer division 1 / 3 is 0, which leaves the factor at 1. The filter still
  // reports itself area dependent, because that follows from a contrast other than 0 and not from
  // the factor.
  bc->contrast = -1;
  EXPECT_EQ(Run(greys), greys) << "contrast -1 gives factor 1";
  EXPECT_TRUE(bc->IsAreaDependent());
  bc->contrast = 0;
  // The pass limits bright to 100 and writes the limit back to the attribute. So 100 becomes 200,
  // and 200 + 100 stops at 255.
  bc->bright = 150;
  EXPECT_EQ(Run({Grey(100), Grey(200)}), (std::vector<RGBA>{Grey(200), Grey(255)}));
  EXPECT_EQ(bc->bright, 100);
}

TEST_F(BrightContrastTest, OverallToneUsesBrightOtherTonesTheCurves) {
  bc->brightShadow = 50;
  EXPECT_EQ(Run({Grey(60)}), (std::vector<RGBA>{Grey(60)})) << "Overall ignores the curves";
  bc->tone = kToneMidtones;
  // Were bright applied, 60 would become 160. A result strictly between the two shows that the
  // curves lifted the pixel and bright did not.
  bc->bright = 100;
  const RGBA lifted = Run({Grey(60)})[0];
  EXPECT_GT(lifted.red, 60);
  EXPECT_LT(lifted.red, 160) << "the other tones ignore bright";
  EXPECT_EQ(lifted.red, lifted.blue);
}

TEST_F(BrightContrastTest, ObjectImageTakesTheAverageOfItsOwnColours) {
  bc->contrast = 100;
  const std::vector<RGBA> in = {Grey(110), Grey(130)};
  PixelBlock out;
  int w = 2, h = 1;
  // This path needs no loan and fills `out` itself; the assertion keeps a failed call from being
  // read below. The average is (110 + 130) / 2 = 120, so factor 4 moves each grey from 10 to 40
  // away: 80 and 160.
  ASSERT_TRUE(bc->ModifyObjectImage(out, in.data(), w, h));
  const auto* colors = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_EQ(colors[0], Grey(80));
  EXPECT_EQ(colors[1], Grey(160));
}

TEST(BrightContrastScriptClass, ScriptsMakeAndSetTheFilter) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The script's bright_midtone sets the member brightMidtone. The function returns 1 because the
  // contrast is not 0, which makes the filter area dependent.
  ASSERT_EQ(host.Compile("object bc: ImageBrightContrast { contrast = 100; bright = -20; tone = Shadows;"
                         " bright_midtone = 1.5; pressure = 40; }"
                         " func run(): Int { if (bc.IsAreaDependent()) { return 1; } return 0; }"),
            0);
  auto* bc = dynamic_cast<ImageBCModifier*>(NamedObjectOf(host.Root()->MyChild("bc")));
  ASSERT_NE(bc, nullptr);
  EXPECT_EQ(bc->contrast, 100);
  EXPECT_EQ(bc->bright, -20);
  EXPECT_EQ(bc->tone, kToneShadows);
  EXPECT_DOUBLE_EQ(bc->brightMidtone, 1.5);
  EXPECT_EQ(bc->pressure, 40);
  EXPECT_EQ(host.RunInt(), 1);
  host.Root()->FreeChildren();
}

}  // namespace
