// Characters as outline groups: contours, closing, the cell and the base
// line in both directions of y.
#include "engine/platform/draw/glyph_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/font_node_fonts.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/draw/arial_test_font.h"

namespace {

// Turns single characters into outline groups under a holder node and compares them with the
// outline the font itself reports. GetTextoutline adds one OutlineGroup for each contour, with the
// contour's curves as its children, and returns the number of contours. Groups, Curves and YRange
// walk that tree, so they see everything made since the holder was last emptied. The context is
// declared first and thus outlives the font and the holder, which the destructor frees.
class GlyphOutlineTest : public ::testing::Test {
 protected:
  GlyphOutlineTest() : font(testing_support::NewArialTestFont(32)) { holder = new Dictionary("holder", nullptr); }
  ~GlyphOutlineTest() override {
    TreeNode::Free(holder);
    TreeNode::Free(font);
  }

  std::vector<OutlineGroup*> Groups() {
    std::vector<OutlineGroup*> out;
    // A child of another type becomes a null entry and is not skipped, so the size still counts
    // every child and a test can check for null.
    for (TreeNode* node : ChildrenOf(holder)) out.push_back(dynamic_cast<OutlineGroup*>(NamedObjectOf(node)));
    return out;
  }
  static std::vector<OutlineCurve*> Curves(OutlineGroup* group) {
    std::vector<OutlineCurve*> out;
    for (TreeNode* node : ChildrenOf(group)) out.push_back(dynamic_cast<OutlineCurve*>(NamedObjectOf(node)));
    return out;
  }
  // The extreme y of every point made.
  void YRange(float& low, float& high) {
    // The bounds start the wrong way round, so the first point sets both; with no points low stays
    // above high.
    low = 1e9f;
    high = -1e9f;
    for (OutlineGroup* g : Groups())
      for (OutlineCurve* c : Curves(g))
        for (const XYZ& p : c->ControlPoints()) {
          low = std::min(low, p.y);
          high = std::max(high, p.y);
        }
  }

  ScriptContext context;
  FontNode* font = nullptr;
  Dictionary* holder = nullptr;
};

TEST_F(GlyphOutlineTest, ABlankMakesNothingAndLeavesTheCell) {
  // Values no glyph call has set, so the checks show that a call that makes nothing leaves the
  // cell as it was.
  WH cell{7, 9};
  EXPECT_EQ(GetTextoutline(' ', font, holder, 0, cell), 0);
  EXPECT_EQ(cell, (WH{7, 9}));
  EXPECT_EQ(holder->firstChild, nullptr);
  EXPECT_EQ(GetTextoutline('O', nullptr, holder, 0, cell), 0) << "no font";
  EXPECT_EQ(cell, (WH{7, 9}));
}

TEST_F(GlyphOutlineTest, OHasTwoClosedContoursOfLinesAndQuadraticSplines) {
  WH cell{0, 0};
  ASSERT_EQ(GetTextoutline('O', font, holder, 0, cell), 2);
  const std::optional<os::GlyphOutline> source = FontNode::FontID(font)->Outline('O');
  ASSERT_TRUE(source);
  // The cell is as wide as the advance to the next character, not as the drawn shape.
  EXPECT_FLOAT_EQ(cell.w, float(source->advanceX) * GetScreenMetrics().pixelUnit[0]);
  EXPECT_FLOAT_EQ(cell.h, font->Height());
  const std::vector<OutlineGroup*> groups = Groups();
  ASSERT_EQ(groups.size(), 2u);
  for (size_t g = 0; g < groups.size(); ++g) {
    ASSERT_NE(groups[g], nullptr);
    // All bits of the contour style must be set; other bits may be set as well.
    EXPECT_EQ(groups[g]->style & kGlyphContourStyle, kGlyphContourStyle);
    EXPECT_TRUE(groups[g]->IsSingleStroke());
    const std::vector<OutlineCurve*> curves = Curves(groups[g]);
    // The contours end where they start, so each record makes one curve and
    // no closing line is added.
    ASSERT_EQ(curves.size(), source->contours[g].curves.size());
    const XYZ start = curves.front()->ControlPoints().front();
    XYZ last = start;
    for (size_t i = 0; i < curves.size(); ++i) {
      const bool spline = source->contours[g].curves[i].kind == os::OutlineCurve::Kind::QSpline;
      auto* bspline = dynamic_cast<OutlineCurveBSpline*>(curves[i]);
      EXPECT_EQ(bspline != nullptr, spline);
      if (bspline) {
        EXPECT_EQ(bspline->splineKind, 2);
      }
      const std::vector<XYZ> points = curves[i]->ControlPoints();
      EXPECT_EQ(points.front(), last) << "each curve starts where the one before it ended";
      // A record leaves out its start point, which is where the curve before it ended, while the
      // curve holds it: a record of two points makes three control points.
      EXPECT_EQ(points.size(), source->contours[g].curves[i].points.size() + 1);
      EXPECT_TRUE(curves[i]->flags & kObjInitialized);
      last = points.back();
    }
    // Compared exactly: the contour returns to its very first point.
    EXPECT_EQ(last, start);
  }
}

TEST_F(GlyphOutlineTest, TheBaseLineLiesAtTheAscentFromTheTopOrFromTheBottom) {
  // "L" stands on the base line and reaches no lower.
  WH cell{0, 0};
  float low = 0;
  float high = 0;
  ASSERT_GT(GetTextoutline('L', font, holder, 0, cell), 0);
  YRange(low, high);
  // With 0, y counts downwards from the top, so the foot of the letter has the largest y. With a
  // height of 10 and an ascent of 8 it lies at 8.
  EXPECT_NEAR(high, font->Ascent(), 1e-5);
  EXPECT_LT(low, high);
  // Without this YRange would mix in the points of the first letter.
  holder->FreeChildren();
  ASSERT_GT(GetTextoutline('L', font, holder, 1, cell), 0);
  YRange(low, high);
  // With 1, y counts upwards from the bottom and the foot has the smallest y: 10 - 8 = 2 for the
  // same numbers.
  EXPECT_NEAR(low, font->Height() - font->Ascent(), 1e-5);
}

}  // namespace
