// Relief filters: the emboss value of flat areas and steps, the direction
// of the comparison, the amount and the weights, the stop request, the
// stamp's and the find-edge's colours, and their script classes.
#include "engine/platform/image/modifiers/image_emboss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/types/type_enum.h"
#include "tests/platform/drawable_script_fixture.h"

namespace emboss_testing {
namespace {

// Checks the three relief filters by exact pixel values on pictures small enough to work out by
// hand. The value behind them is half the compared pixel's brightness plus half of 255 less the
// pixel's own, each half rounded down, so equal pixels give 127. Relief turns a picture written
// top-down into bottom-up rows, makes one pass and turns the result back, which lets the tests
// state positions as they are seen. The emboss filter shows that value directly, while the stamp
// and the find-edge choose colours by it. Most pass tests share kStep, a column whose brightness
// drops from 200 to 0 halfway.
RGBA Level(uint8_t v, uint8_t alpha = 255) { return RGBA{v, v, v, alpha}; }

// The area of a pass.
struct Area {
  // A width of 0 stands for the whole picture, so a default Area needs no size from the caller.
  int x = 0, y = 0, w = 0, h = 0;
};

// One pass over a picture given top-down (the whole picture without an
// area), its result top-down.
std::vector<RGBA> Relief(ImageModifier& m, std::vector<RGBA> topDown, int w, int h,
                         const ModifierLoan::Weights& weights = {}, Area area = {}) {
  std::vector<RGBA> rows(topDown.size());
  // Row y from the top goes to memory row h - 1 - y: in a picture of four rows the first one shown
  // is stored as row 3.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[size_t((h - 1 - y) * w + x)] = topDown[size_t(y * w + x)];
  if (area.w == 0) area = Area{0, 0, w, h};
  // The area is handed on unturned because its y counts from the top, as in the picture shown,
  // even though the pixels lent are stored bottom-up. An area at y 2 with height 3 in 6 rows
  // changes the shown rows 2 to 4.
  ModifierLoan loan(m, rows.data(), w, h, area.x, area.y, area.w, area.h, weights);
  EXPECT_TRUE(loan.Lent());
  loan.Modify();
  const PixelBlock result = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  std::vector<RGBA> shown(topDown.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shown[size_t(y * w + x)] = out[size_t((h - 1 - y) * w + x)];
  return shown;
}

// A column of four pixels: two of brightness 200 over two of 0.
const std::vector<RGBA> kStep = {Level(200), RGBA{0, 200, 100, 255}, Level(0, 90), Level(0)};

// The fixture owns the three filters and frees them as tree nodes. A test that needs one of them
// leaves the others at their initial values.
class EmbossTest : public ::testing::Test {
 protected:
  ~EmbossTest() override {
    TreeNode::Free(emboss);
    TreeNode::Free(stamp);
    TreeNode::Free(edges);
  }
  ImageEmboss* emboss = new ImageEmboss(0, nullptr, nullptr);
  ImageStamp* stamp = new ImageStamp(0, nullptr, nullptr);
  ImageFindEdge* edges = new ImageFindEdge(0, nullptr, nullptr);
};

TEST_F(EmbossTest, FlatAreasBecomeGrey127WhateverTheirBrightnessAndHeight) {
  // The area (2, 2, 4 x 3) of an 8 x 6 picture: its compared pixels lie
  // inside the picture for heights up to 2 either way.
  for (int height : {2, 0, -2}) {
    // The brightness cancels out even with odd values: 77 gives 38 + 89 = 127 and 1 gives 0 + 127
    // = 127.
    for (uint8_t v : {0, 1, 77, 200, 255}) {
      emboss->reliefHeight = height;
      const std::vector<RGBA> out = Relief(*emboss, std::vector<RGBA>(48, Level(v, 40)), 8, 6, {}, Area{2, 2, 4, 3});
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool inArea = x >= 2 && x < 6 && y >= 2 && y < 5;
          // The alpha of 40 is expected inside the area as well as outside it, since the emboss
          // replaces the colour channels and keeps the pixel's alpha.
          EXPECT_EQ(out[size_t(y * 8 + x)], Level(inArea ? 127 : v, 40))
              << "height " << height << ", brightness " << int(v) << " at " << x << "," << y;
        }
      }
    }
  }
  // The loop left the height at -2. At 0 even the step in kStep vanishes, because no pixel is
  // compared with a neighbour.
  emboss->reliefHeight = 0;
  EXPECT_EQ(Relief(*emboss, kStep, 1, 4), (std::vector<RGBA>{Level(127), Level(127), Level(127, 90), Level(127)}))
      << "height 0 compares each pixel with itself";
}

TEST_F(EmbossTest, AComparedPixelOutsideThePictureCountsAs128) {
  // The angle keeps its initial 45 degrees; a height of 2 then gives 2 x 0.707 = 1.41 in each
  // direction, which comes to one whole pixel.
  emboss->reliefHeight = 2;
  // Angle 45 degrees: one row up and one column left.
  const std::vector<RGBA> out = Relief(*emboss, std::vector<RGBA>(4, Level(255)), 2, 2);
  // Only the bottom right pixel has its compared pixel inside the picture and gives 127 + 0. The
  // other three compare 255 with the assumed 128: 64 + 0 = 64.
  EXPECT_EQ(out, (std::vector<RGBA>{Level(64), Level(64), Level(64), Level(127)}));
}

TEST_F(EmbossTest, TheComparedPixelLiesHeightAwayAlongTheAngle) {
  emboss->reliefHeight = 1;
  emboss->angle = 0;
  // Each row against the one above it; above the picture counts as 128.
  std::vector<RGBA> out = Relief(*emboss, kStep, 1, 4);
  // From the top: 200 against the assumed 128 gives 64 + 27 = 91, 200 against 200 gives 100 + 27 =
  // 127, 0 against 200 gives 100 + 127 = 227, and 0 against 0 gives 127. The second pixel counts
  // as 200 by its largest channel, green.
  EXPECT_EQ(out, (std::vector<RGBA>{Level(64 + 27), Level(127), Level(100 + 127, 90), Level(127)}));
  // At 90 degrees against the column to the left, outside this picture.
  emboss->angle = M_PI / 2;
  out = Relief(*emboss, kStep, 1, 4);
  // The picture is one column wide, so every compared pixel lies outside and counts as 128:
  // brightness 200 gives 91 and brightness 0 gives 64 + 127 = 191.
  EXPECT_EQ(out, (std::vector<RGBA>{Level(91), Level(91), Level(64 + 127, 90), Level(191)}));
}

TEST_F(EmbossTest, AmountAndWeightsMixTheGreyIn) {
  emboss->angle = 0;
  emboss->reliefHeight = 1;
  emboss->amount = 0;
  EXPECT_EQ(Relief(*emboss, kStep, 1, 4), kStep) << "amount 0 changes nothing";
  // Amounts above 100 are limited, not refused: the third pixel reaches the full value 227 and
  // does not overshoot.
  emboss->amount = 150;
  const std::vector<RGBA> full = Relief(*emboss, kStep, 1, 4);
  EXPECT_EQ(full[2], Level(227, 90)) << "150 acts as 100";
  // A mask of 128 on the bottom memory row (the last row shown) only.
  const std::vector<uint8_t> mask = {128, 0, 0, 0};
  emboss->amount = 100;
  // The mask is read in memory order, so its first byte belongs to the last row shown. There the
  // grey 127 is mixed into black: 127 x 128 / 255 = 63.75, rounded down to 63. The zero bytes
  // leave the rows above alone.
  const std::vector<RGBA> masked = Relief(*emboss, kStep, 1, 4, ModifierLoan::Weights{nullptr, 0, 0, mask.data()});
  EXPECT_EQ(masked[0], kStep[0]);
  EXPECT_EQ(masked[3], Level(127 * 128 / 255)) << "grey 127 mixed into 0 by 128";
}

TEST_F(EmbossTest, AStopBeforeThePassLeavesThePicture) {
  // The stop bit is set before the pass begins, so the filter finds the request at once and no
  // pixel is changed.
  ModifierStop stop{kModifierStopBit};
  emboss->stop = &stop;
  EXPECT_EQ(Relief(*emboss, kStep, 1, 4), kStep);
  // The filter holds a pointer to a local variable, so it is cleared before that variable goes out
  // of scope.
  emboss->stop = nullptr;
  EXPECT_FALSE(emboss->SupportObjectModify());
  EXPECT_TRUE(emboss->IsAreaDependent());
}

TEST_F(EmbossTest, StampMapsTheValueBetweenPaperAndItsSideColours) {
  const std::vector<RGBA> flat(4, Level(60));
  // Height 0 makes the relief value 127 everywhere, so the results below depend on tolerance and
  // sharpness alone.
  stamp->reliefHeight = 0;
  stamp->tolerance = 100;
  // The value 127 lies just under the threshold of 128 that a tolerance of 100 stands for, so it
  // falls on the paper side.
  EXPECT_EQ(Relief(*stamp, flat, 2, 2), std::vector<RGBA>(4, stamp->paperColor)) << "threshold 128: all paper";
  stamp->tolerance = 0;
  stamp->sharpness = 0;
  EXPECT_EQ(Relief(*stamp, flat, 2, 2)[0], Level(191)) << "half paper, half high";
  stamp->sharpness = 0.5f;
  // Sharpness moves the mixed colour further towards the side colour: from 191, half of the
  // remaining 64 is 32, which gives 223.
  EXPECT_EQ(Relief(*stamp, flat, 2, 2)[0], Level(223)) << "then half way on to the high colour";
  // A tolerance outside 0 ... 100 is refused.
  for (int tolerance : {101, 5000, -1}) {
    stamp->tolerance = tolerance;
    // Unlike the emboss amount, a tolerance out of range is not limited: the pass leaves the
    // picture as it was.
    EXPECT_EQ(Relief(*stamp, flat, 2, 2), flat) << tolerance;
  }
}

TEST_F(EmbossTest, FindEdgePaintsTheValuesOutsideTheToleranceBand) {
  edges->angle = 0;
  edges->reliefHeight = 1;
  // These are the filter's initial colours, which the test does not set. Both are opaque, and the
  // results are compared with them whole, so the painted colour also replaces the alpha of 90 in
  // the third pixel.
  const RGBA edge{0, 0, 0, 255}, paper{255, 255, 255, 255};
  struct Case {
    uint16_t style;
    int tolerance;
    std::vector<RGBA> expected;
  };
  // The emboss values are 91, 127, 227 and 127.
  const Case cases[] = {{kFindAllEdges, 0, {edge, paper, edge, paper}},
                        {kFindLightEdgesOnly, 0, {paper, paper, edge, paper}},
                        {kFindDarkEdgesOnly, 0, {edge, paper, paper, paper}},
                        {kFindAllEdges, 30, {paper, paper, edge, paper}}};
  // The value 91 lies 36 below the middle and 227 lies 100 above it. At tolerance 30 the first is
  // no longer an edge, so the tolerance is not a plain distance in grey levels.
  for (const Case& c : cases) {
    edges->style = c.style;
    edges->tolerance = c.tolerance;
    EXPECT_EQ(Relief(*edges, kStep, 1, 4), c.expected) << "style " << c.style << ", tolerance " << c.tolerance;
  }
}

TEST(EmbossScriptClasses, ScriptsMakeTheReliefFiltersUnderStylize) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object e: ImageEmboss { angle = 90; height = 3; amount = 50; }"
                         " object s: ImageStamp { tolerance = 20; paper_color = (1, 2, 3, 4); sharpness = 0.25; }"
                         " object f: ImageFindEdge { style = DarkEdgeOnly; edge_color = (9, 8, 7, 255); }"),
            0);
  auto* e = dynamic_cast<ImageEmboss*>(NamedObjectOf(host.Root()->MyChild("e")));
  auto* s = dynamic_cast<ImageStamp*>(NamedObjectOf(host.Root()->MyChild("s")));
  auto* f = dynamic_cast<ImageFindEdge*>(NamedObjectOf(host.Root()->MyChild("f")));
  ASSERT_TRUE(e && s && f);
  // The script gives the angle in degrees and the field holds radians, so 90 arrives as half of
  // pi.
  EXPECT_NEAR(e->angle, M_PI / 2, 1e-6);
  EXPECT_EQ(e->reliefHeight, 3);
  EXPECT_EQ(e->amount, 50);
  EXPECT_EQ(s->tolerance, 20);
  EXPECT_EQ(s->paperColor, (RGBA{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(s->sharpness, 0.25f);
  EXPECT_EQ(s->highColor, (RGBA{255, 255, 255, 255})) << "the constructor's colour";
  EXPECT_EQ(f->style, kFindDarkEdgesOnly);
  EXPECT_EQ(f->edgeColor, (RGBA{9, 8, 7, 255}));
  // The script sets no angle for f, so this is the constructor's 45 degrees in radians.
  EXPECT_NEAR(f->angle, 0.78539815, 1e-7);
  for (const char* name : {"ImageEmboss", "ImageFindEdge", "ImageStamp"}) {
    auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType(name));
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_STREQ(cls->ClassifiedGroup(), "Stylize");
    EXPECT_TRUE(cls->Listed());
  }
  EXPECT_EQ(RegisteredType("ImageStamp")->SuperClass(), RegisteredType("ImageEmboss"));
  EXPECT_STREQ(dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageFindEdge"))->DisplayName(), "Find Edge");
  host.Root()->FreeChildren();
}

}  // namespace
}  // namespace emboss_testing
