// Vignette: the linear fade from its start for each shape, reverse and the
// alpha fade, the fade curve's table and its limits, colour arrays and the
// script class.
#include "engine/platform/image/modifiers/vignette.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::GreyPixel;
using colour_filter_testing::RunPass;

class VignetteFilter : public ::testing::Test {
 protected:
  testing_support::DrawableScriptHost host;
  FilterOwner<Vignette> vignette{new Vignette(0, nullptr, nullptr)};
};

// The pixel at column c and row r (from the top) of a pass's result.
RGBA At(const std::vector<RGBA>& pixels, int width, int height, int c, int r) {
  // Pictures are stored with the bottom row first, so row 0 from the top is the last row in
  // memory.
  return pixels[size_t(height - 1 - r) * size_t(width) + size_t(c)];
}

TEST_F(VignetteFilter, RectangleFadeFiftyOnAHundredSquare) {
  // FadeAt needs the centre and half-sizes that Setup derives from the area, so Setup comes first
  // whenever FadeAt is called without a pass.
  vignette->Setup(100, 100);
  // The corner lies at distance 1 and a fade of 50 starts at 0.5, which leaves 0.5 x 255 = 127.5.
  // At (25, 75) both axes are 25 / 50 = 0.5 from the centre, exactly on the start, so the fade is
  // 0.
  EXPECT_FLOAT_EQ(vignette->FadeAt(0, 0, 255), 127.5f);
  EXPECT_FLOAT_EQ(vignette->FadeAt(25, 75, 255), 0.0f);
  const std::vector<RGBA> out = RunPass(*vignette, std::vector<RGBA>(100 * 100, GreyPixel(255)), 100, 100);
  EXPECT_EQ(At(out, 100, 100, 0, 0), GreyPixel(128)) << "black written with weight 127";
  for (const int place : {25, 50, 75}) {
    EXPECT_EQ(At(out, 100, 100, place, 25), GreyPixel(255));
    EXPECT_EQ(At(out, 100, 100, 75, place), GreyPixel(255));
  }
  // Column 24 is one step past the start: 26 / 50 = 0.52 leaves 0.02 x 255, about 5, enough to
  // change the pixel.
  EXPECT_NE(At(out, 100, 100, 24, 50), GreyPixel(255));
  EXPECT_NE(At(out, 100, 100, 50, 76), GreyPixel(255));
}

TEST_F(VignetteFilter, ShapesMeasureTheirDistances) {
  // With a fade of 100 the fade starts at the centre, so the expected values are simply 255 times
  // the distance.
  vignette->fade = 100;
  struct ShapeCase {
    VignetteShape shape;
    int c, r;
    float expected;
  };
  // A 40 x 20 area: centre (20, 10), half-sizes 20 and 10.
  const ShapeCase cases[] = {
      {kVignetteEllipse, 20, 10, 0.0f},    {kVignetteEllipse, 40, 10, 127.5f}, {kVignetteEllipse, 20, 0, 127.5f},
      {kVignetteCircle, 30, 10, 127.5f},   {kVignetteCircle, 20, 0, 127.5f},   {kVignetteRectangle, 30, 15, 127.5f},
      {kVignetteRectangle, 0, 10, 255.0f}, {kVignetteSquare, 25, 10, 127.5f},  {kVignetteSquare, 20, 5, 127.5f},
      {VignetteShape(7), 20, 10, 255.0f},
  };
  // The cases tell the scales apart. The rectangle divides each axis by its own half-size. The
  // circle divides both by 20 and the square both by 10: 5 / 10 is 0.5 at (25, 10). The ellipse is
  // only at 0.5 at the middle of an edge, 20 / 40 and 10 / 20. An unknown shape fades fully, even
  // at the centre.
  for (const ShapeCase& c : cases) {
    vignette->shape = c.shape;
    vignette->Setup(40, 20);
    EXPECT_FLOAT_EQ(vignette->FadeAt(c.c, c.r, 255), c.expected) << "shape " << c.shape << " at " << c.c << "," << c.r;
  }
  vignette->shape = kVignetteEllipse;
  // The centre moves from column 20 to 0, which makes (0, 10) the point without fade.
  vignette->x_offset = -20;
  vignette->Setup(40, 20);
  EXPECT_FLOAT_EQ(vignette->FadeAt(0, 10, 255), 0.0f) << "the offset moves the centre";
}

TEST_F(VignetteFilter, ReverseAndAlphaFadeTurnTheFadeOver) {
  vignette->fade = 100;
  const std::vector<RGBA> pixels(9, GreyPixel(200, 200));
  // A 3 x 3 rectangle: the corners fade fully, the centre not at all.
  vignette->alpha_fade = 1;
  std::vector<RGBA> out = RunPass(*vignette, pixels, 3, 3);
  EXPECT_EQ(At(out, 3, 3, 0, 0), GreyPixel(200, 0));
  EXPECT_EQ(At(out, 3, 3, 1, 1), GreyPixel(200, 200));
  vignette->reverse = 1;
  out = RunPass(*vignette, pixels, 3, 3);
  EXPECT_EQ(At(out, 3, 3, 0, 0), GreyPixel(200, 200));
  EXPECT_EQ(At(out, 3, 3, 1, 1), GreyPixel(200, 0));
  vignette->alpha_fade = 0;
  // Red is the lowest byte of the colour, so 0x0000FF is pure red. A colour fade leaves the
  // pixel's alpha of 200 alone.
  vignette->color = 0x0000FF;
  out = RunPass(*vignette, pixels, 3, 3);
  EXPECT_EQ(At(out, 3, 3, 0, 0), GreyPixel(200, 200));
  EXPECT_EQ(At(out, 3, 3, 1, 1), (RGBA{255, 0, 0, 200}));
  EXPECT_EQ(colour_filter_testing::RunPixelPass(*vignette, {1, 2, 3}, 24), (std::vector<uint8_t>{255, 0, 0}))
      << "a one-pixel area is its own centre";
}

TEST_F(VignetteFilter, TheFadeCurveGivesATableForThePass) {
  // The curve rises from 0 to 100 percent over the distance.
  const float ramp[] = {0, 1, 1, 0};
  // The points are pairs of x and y with y counted downwards, so (0, 1) to (1, 0) is a rising
  // line.
  vignette->fade_curve.base.SetEvolvePoints(ramp, kCurveStraightLines, 100, 100, 0);
  vignette->Setup(100, 100);
  // The diagonal of 100 x 100, rounded.
  EXPECT_EQ(vignette->FadeTableLength(), 141u);
  EXPECT_FLOAT_EQ(vignette->FadeAt(50, 50, 255), 0.0f);
  // Column 0 is at the edge of the shape, near entry 100 of 140, which gives about 182. The margin
  // of 8 leaves room for the steps of the table.
  EXPECT_NEAR(vignette->FadeAt(0, 50, 255), 255 * 100.0 / 140, 8);
  vignette->EndModify();
  EXPECT_EQ(vignette->FadeTableLength(), 0u);
  // No Setup is called here: the pass builds its own table and drops it at the end, so the length
  // is 0 again afterwards.
  const std::vector<RGBA> out = RunPass(*vignette, std::vector<RGBA>(100 * 100, GreyPixel(255)), 100, 100);
  EXPECT_EQ(vignette->FadeTableLength(), 0u) << "the table lives for the pass";
  EXPECT_EQ(At(out, 100, 100, 50, 50), GreyPixel(255));
  EXPECT_LT(At(out, 100, 100, 0, 50).red, 100);

  // A centre far outside the area keeps the table to a bounded length.
  vignette->x_offset = 2000000000;
  vignette->Setup(100, 100);
  // The length stops at 1048576 entries instead of growing with the distance to the centre. Places
  // beyond the end take the full fade.
  EXPECT_EQ(vignette->FadeTableLength(), size_t(1) << 20);
  EXPECT_FLOAT_EQ(vignette->FadeAt(0, 0, 255), 255.0f);
}

TEST_F(VignetteFilter, ColourArraysFadeLikeAPass) {
  const std::vector<RGBA> out =
      colour_filter_testing::RunObjectImage(*vignette, std::vector<RGBA>(16, GreyPixel(255, 9)), 4, 4);
  // Centre (2, 2), half-sizes 2: the first element lies at distance 1.
  EXPECT_EQ(out[0], GreyPixel(127, 9));
  EXPECT_EQ(out[2 * 4 + 2], GreyPixel(255, 9));
  vignette->alpha_fade = 1;
  // The alpha of 127 is what a fade of 127.5 leaves of 255; half of the pixel's own 200 would be
  // 100.
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*vignette, std::vector<RGBA>(16, GreyPixel(255, 200)), 4, 4)[0],
            GreyPixel(255, 127));
  // The fade is measured from the centre of the area, so filtering a picture in pieces would give
  // each piece a vignette of its own.
  EXPECT_TRUE(vignette->IsAreaDependent());
}

TEST(VignetteFilterScriptClass, ScriptsSetTheShapeAndTheColour) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object v: Vignette { shape = Circle; color = (0, 0, 255); fade = 80; x_offset = 3;"
                         " reverse = True; }"
                         " object w: Vignette { }"),
            0);
  auto* set = dynamic_cast<Vignette*>(NamedObjectOf(host.Root()->MyChild("v")));
  auto* initial = dynamic_cast<Vignette*>(NamedObjectOf(host.Root()->MyChild("w")));
  ASSERT_NE(set, nullptr);
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(set->shape, kVignetteCircle);
  // Blue is the third byte, so (0, 0, 255) reads 0xFF0000. The mask leaves the top byte out of the
  // check.
  EXPECT_EQ(set->color & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(set->fade, 80);
  EXPECT_EQ(set->x_offset, 3);
  EXPECT_EQ(set->reverse, 1);
  EXPECT_EQ(set->alpha_fade, 0);
  EXPECT_EQ(initial->shape, kVignetteRectangle);
  EXPECT_EQ(initial->fade, 50);
  // Without curve points the curve is a constant 100, and the linear fade of the earlier tests
  // applies.
  EXPECT_FLOAT_EQ(initial->fade_curve.constValue, 100.0f);
  EXPECT_EQ(initial->fade_curve.base.curvePoints, nullptr);
  host.Root()->FreeChildren();
}

}  // namespace
