// The border filter: the growth of the picture by the rim and the glow,
// the size and place its ModifySize reports, the light and dark rims, the
// random styles under a seeded generator, and its script class.
#include "engine/platform/image/modifiers/image_border.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/types/type_enum.h"
#include "tests/platform/drawable_script_fixture.h"

namespace border_testing {
namespace {

// Neither black, white nor clear, so the rims and the empty pixels can be told from the picture.
constexpr RGBA kRed{200, 0, 0, 255};

// Holds the size the filter reports after the pass, not the size that went in; pixels stays empty
// when the filter hands back no buffer.
struct Bordered {
  std::vector<RGBA> pixels;  // rows bottom-up
  int width = 0;
  int height = 0;
};

// GoogleTest builds a new fixture for each test, so each starts with a border that has its initial
// attributes, and a test sets only what it depends on.
class BorderTest : public ::testing::Test {
 protected:
  ~BorderTest() override { TreeNode::Free(border); }
  Bordered Run(const std::vector<RGBA>& in, int w, int h) {
    PixelBlock out;
    Bordered b{{}, w, h};
    // The width and height go in by reference and come back grown, so the copy below must use the
    // fields of b and not w and h.
    EXPECT_TRUE(border->ModifyObjectImage(out, in.data(), b.width, b.height));
    const auto* p = reinterpret_cast<const RGBA*>(out.get());
    // The casts come before the multiplication, so that the pixel count is worked out in size_t
    // and not in int.
    if (p) b.pixels.assign(p, p + size_t(b.width) * size_t(b.height));
    return b;
  }
  // The size and offsets ModifySize reports for a picture of w x h.
  void Reported(int w, int h, int& rw, int& rh, int& dx, int& dy) {
    rw = w;
    rh = h;
    dx = dy = 0;
    // The offsets start from 0, so whatever they hold after the call was put there by the filter.
    border->ModifySize(rw, rh, dx, dy);
  }
  ImageBorder* border = new ImageBorder(0, nullptr, nullptr);
};

TEST_F(BorderTest, TheRimsLieOnEitherSideOfTheOpaquePart) {
  border->angle = 0;
  // The growth is 2 columns but the two rims take 2 columns each, so they hide 2 of the 4 red
  // ones: 2 black + 2 red + 2 white = 6.
  const Bordered b = Run(std::vector<RGBA>(16, kRed), 4, 4);
  ASSERT_EQ(b.width, 6);
  ASSERT_EQ(b.height, 4);
  const RGBA black{0, 0, 0, 255}, white{255, 255, 255, 255};
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(std::vector<RGBA>(b.pixels.begin() + y * 6, b.pixels.begin() + y * 6 + 6),
              (std::vector<RGBA>{black, black, kRed, kRed, white, white}))
        << "row " << y;
  // The placement gives the old width as a share of the new one, 4 of 6 columns.
  EXPECT_FLOAT_EQ(border->resultPlacement.w, 4.0f / 6);
}

TEST_F(BorderTest, ModifySizeReportsTheGrowthThePictureGets) {
  // The expected rows fit a vertical part of opposite sign with a half added before truncation: 90
  // degrees and height 2 give -2 + 0.5 = -1.5, cut to 1 row, while 270 degrees give 2.5, cut to 2
  // rows. The glowing styles at height 0 grow by the glow step alone, 10 + 5 = 15.
  struct Case {
    double degrees;
    int height;
    uint16_t style;
    int grownWidth, grownHeight;
  };
  // 45 degrees and height 2: one column (the row part rounds to 0); the
  // rounding truncates toward 0, so that 180 degrees and height 3 give 2.
  const Case cases[] = {{45, 2, kBorderEmboss, 11, 8}, {0, 3, kBorderEmboss, 13, 8},     {180, 3, kBorderEmboss, 12, 8},
                        {90, 2, kBorderEmboss, 10, 9}, {270, 2, kBorderEmboss, 10, 10},  {0, 0, kBorderEmboss, 10, 8},
                        {0, 0, kBorderGlowing, 15, 8}, {0, -4, kBorderMotionBlur, 15, 8}};
  // Amount 0 keeps the picture's own colours where it lies.
  border->amount = 0;
  const RGBA mark{7, 7, 7, 255};
  for (const Case& c : cases) {
    border->angle = c.degrees * M_PI / 180;
    // The pass may change this attribute, as the negative height shows, so it is set anew for each
    // case.
    border->reliefHeight = c.height;
    border->style = c.style;
    border->glowStep = 5;
    std::vector<RGBA> in(80, kRed);
    in[0] = mark;  // the first pixel of memory row 0 shows where the picture went
    const Bordered b = Run(in, 10, 8);
    EXPECT_EQ(b.width, c.grownWidth) << c.degrees;
    EXPECT_EQ(b.height, c.grownHeight) << c.degrees;
    int rw = 0, rh = 0, dx = 0, dy = 0;
    // ModifySize is asked with the original size, and must foretell the size that the real pass
    // has just produced.
    Reported(10, 8, rw, rh, dx, dy);
    EXPECT_EQ(rw, b.width) << c.degrees;
    EXPECT_EQ(rh, b.height) << c.degrees;
    // The picture's first memory row lies -dx columns right of the new
    // picture's and its top -dy rows down: its bottom-left pixel is at
    // memory row height - 8 + dy.
    const size_t corner = size_t(b.height - 8 + dy) * size_t(b.width) + size_t(-dx);
    // Growth to the left or at the top shows as a negative offset. For a new height of 10, a dy of
    // -2 puts the picture's first memory row at row 0, and a dy of 0 puts it at row 2.
    EXPECT_TRUE(dx <= 0 && dy <= 0) << c.degrees;
    const RGBA& seen = b.pixels[corner];
    // Only the colour is compared; what the filter does to the alpha is left open here.
    EXPECT_TRUE(seen.red == mark.red && seen.green == mark.green && seen.blue == mark.blue) << c.degrees;
  }
  // This reads what the last case left behind, so the case with height -4 has to stay at the end
  // of the table.
  EXPECT_EQ(border->reliefHeight, 0) << "a negative height is stored as 0";
}

TEST_F(BorderTest, TheEmbossStyleSmoothsItsAlphaEdges) {
  // A diagonal staircase of opaque pixels.
  border->angle = 0;
  border->reliefHeight = 1;
  std::vector<RGBA> in(64, RGBA{0, 0, 0, 0});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x <= y; ++x) in[size_t(y * 8 + x)] = kRed;
  // This pass runs under the initial style, before the style is changed for the second one.
  const Bordered smooth = Run(in, 8, 8);
  border->style = kBorderCorrode;
  border->glowStep = 0;
  // Angle and height stay as they were: the loop below uses one index for both results, so the two
  // pictures must have the same size.
  const Bordered rough = Run(in, 8, 8);
  int graded = 0;
  for (size_t i = 0; i < smooth.pixels.size(); ++i) {
    const int a = smooth.pixels[i].alpha;
    // The input holds only the alphas 0 and 255, so a value in between can only come from the
    // smoothing.
    if (a > 0 && a < 255) ++graded;
    EXPECT_TRUE(rough.pixels[i].alpha == 0 || rough.pixels[i].alpha == 255);
  }
  EXPECT_GT(graded, 0);
}

TEST_F(BorderTest, RandomStylesRepeatUnderTheSameSeed) {
  border->angle = M_PI / 4;
  border->reliefHeight = 3;
  border->amount = 50;
  // A 6 x 6 opaque block with 2 clear pixels on each side, so that the rims meet clear pixels and
  // not only the picture's edge.
  std::vector<RGBA> in(100, RGBA{0, 0, 0, 0});
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x) in[size_t(y * 10 + x)] = kRed;
  // The loop relies on the style codes being consecutive, from Ragged = 1 to SunBeam = 9.
  for (uint16_t style = kBorderRagged; style <= kBorderSunBeam; ++style) {
    border->style = style;
    EngineSRand(7);
    const Bordered first = Run(in, 10, 10);
    // Seeding again restarts the sequence; without it the second pass would go on drawing where
    // the first one stopped.
    EngineSRand(7);
    const Bordered second = Run(in, 10, 10);
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    EXPECT_TRUE(first.pixels == second.pixels) << "style " << style;
    border->style = kBorderEmboss;
    const Bordered plain = Run(in, 10, 10);
    // Three styles are exempt from having to differ from the plain rim. Results of another width
    // are skipped too, since they would be unequal by their size alone and prove nothing.
    if (style != kBorderPiled && style != kBorderErode && style != kBorderCorrode && plain.width == first.width) {
      EXPECT_FALSE(first.pixels == plain.pixels) << "style " << style << " adds to the plain rim";
    }
  }
}

TEST_F(BorderTest, TheFilterWorksOnObjectPicturesOnly) {
  EXPECT_FALSE(border->SupportImageModify());
  EXPECT_TRUE(border->SupportObjectModify());
  EXPECT_EQ(border->ModifyPriority(), 3);
  PixelBlock out;
  int w = 0, h = 4;
  // An empty picture is refused, here with a width of 0 and no pixels at all.
  EXPECT_FALSE(border->ModifyObjectImage(out, nullptr, w, h));
  std::vector<RGBA> in(4, kRed);
  // Each pair has one value just above the limit and the other well inside it, so that each limit
  // is tested by itself.
  for (const auto& [height, glow] : {std::pair{101, 10}, std::pair{5, 101}}) {
    border->reliefHeight = height;
    border->glowStep = glow;
    border->style = kBorderSunBeam;
    // Both calls below take the size by reference, so it is set again for each pair.
    w = h = 2;
    EXPECT_FALSE(border->ModifyObjectImage(out, in.data(), w, h)) << "height and glow step above 100 are refused";
    int dx = 0, dy = 0;
    border->ModifySize(w, h, dx, dy);
    // ModifySize refuses the same values by leaving size and offset alone, in step with the pass
    // that makes no picture.
    EXPECT_EQ(w, 2);
    EXPECT_EQ(dx, 0);
  }
  // Exactly 100 is still accepted. The style is SunBeam from the loop above, so the width grows by
  // 100 for the height and 100 for the glow step.
  border->reliefHeight = 100;
  border->glowStep = 100;
  border->angle = 0;
  w = h = 2;
  ASSERT_TRUE(border->ModifyObjectImage(out, in.data(), w, h));
  EXPECT_EQ(w, 2 + 200);
}

TEST(BorderScriptClass, ScriptsMakeTheUnlistedBorderUnderEmboss) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object b: ImageBorder { style = SunLight; glow_step = 4; low_color = (1, 2, 3, 200);"
                         " height = 5; }"),
            0);
  auto* b = dynamic_cast<ImageBorder*>(NamedObjectOf(host.Root()->MyChild("b")));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->style, kBorderSunLight);
  EXPECT_EQ(b->glowStep, 4);
  EXPECT_EQ(b->lowColor, (RGBA{1, 2, 3, 200}));
  EXPECT_EQ(b->reliefHeight, 5);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageBorder"));
  ASSERT_NE(cls, nullptr);
  // An unlisted class is still registered: the script above could create it by name.
  EXPECT_FALSE(cls->Listed());
  EXPECT_STREQ(cls->DisplayName(), "Border");
  EXPECT_EQ(cls->SuperClass(), RegisteredType("ImageEmboss"));
  // Joining name and code lets one comparison check the spelling, the order and the number of each
  // style.
  std::vector<std::string> names;
  auto* styles = dynamic_cast<TypeEnum*>(RegisteredType("ImageBorderStyle"));
  ASSERT_NE(styles, nullptr);
  for (NameEnumValue* e = styles->FirstEnumerator(); e; e = styles->NextEnumerator(e))
    names.push_back(std::string(e->Name()) + "=" + std::to_string(e->code));
  EXPECT_EQ(names, (std::vector<std::string>{"Emboss=0", "Ragged=1", "Frost=2", "Piled=3", "Erode=4", "Corrode=5",
                                             "Glowing=6", "SunLight=7", "MotionBlur=8", "SunBeam=9"}));
  host.Root()->FreeChildren();
}

}  // namespace
}  // namespace border_testing
