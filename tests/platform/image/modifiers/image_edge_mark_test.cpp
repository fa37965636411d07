// The edge mark: contours of a dark square, flat pictures, the thresholds,
// thinning, weights, refused parameters and the script class.
#include "engine/platform/image/modifiers/image_edge_mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

// Runs the edge mark filter on small synthetic pictures and looks for pixels that took the edge
// colour. Pure red occurs in none of the source pictures, so comparing with it is enough to
// recognise a painted pixel. The fixture's Run lends a picture to the filter, makes one pass and
// copies the result out; Square and OnMarkedSquareRing supply the picture and the contour expected
// of it. The filter object is kept across the runs of a test, so attributes set for one run hold
// for the next until they are set again. The script tests build their filter through a host
// instead.
constexpr RGBA kMarkRed{255, 0, 0, 255};

class EdgeMarkTest : public ::testing::Test {
 protected:
  // The filter is a tree node held by a raw pointer, so the fixture owns it and gives it back
  // through TreeNode::Free.
  ~EdgeMarkTest() override { TreeNode::Free(mark); }
  // The picture must hold w x h pixels: the result is copied out by the input's pixel count. An
  // empty Weights runs the filter without any mixing mask, and the area lent is the whole picture.
  std::vector<RGBA> Run(const std::vector<RGBA>& pixels, int w, int h, const ModifierLoan::Weights& weights = {}) {
    ModifierLoan loan(*mark, pixels.data(), w, h, 0, 0, w, h, weights);
    EXPECT_TRUE(loan.Lent());
    loan.Modify();
    PixelBlock result = loan.TakeResult();
    const auto* out = reinterpret_cast<const RGBA*>(result.get());
    // The pixels are copied into a vector because the block that holds them is released when this
    // function returns.
    return std::vector<RGBA>(out, out + pixels.size());
  }
  // A white picture of side `side` with a black square from `from` to `to`.
  static std::vector<RGBA> Square(int side, int from, int to) {
    // Both bounds are inclusive: from 20 to 39 gives a square 20 pixels wide.
    std::vector<RGBA> pixels(size_t(side * side), RGBA{255, 255, 255, 255});
    for (int y = from; y <= to; ++y)
      for (int x = from; x <= to; ++x) pixels[size_t(y * side + x)] = RGBA{0, 0, 0, 255};
    return pixels;
  }
  ImageEdgeMark* mark = new ImageEdgeMark(0, nullptr, nullptr);
};

// Whether (x, y) lies on the outermost ring of the square from `from` to `to`.
bool OnMarkedSquareRing(int x, int y, int from, int to) {
  // The ring lies inside the square, on its dark pixels. For 20 to 39 it has 4 x 20 - 4 = 76
  // pixels, the number the thinning test starts from.
  const bool inside = x >= from && x <= to && y >= from && y <= to;
  return inside && (x == from || x == to || y == from || y == to);
}

int CountEdgeMarked(const std::vector<RGBA>& pixels) {
  int count = 0;
  for (const RGBA& p : pixels) count += p == kMarkRed;
  return count;
}

TEST_F(EdgeMarkTest, ADarkSquareGetsAOnePixelClosedContour) {
  mark->edgeColor = kMarkRed;
  const std::vector<RGBA> out = Run(Square(60, 20, 39), 60, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(out[size_t(y * 60 + x)] == kMarkRed, OnMarkedSquareRing(x, y, 20, 39)) << x << ", " << y;
  // The pass writes the thresholds it used back into the filter, so they can be read after Run.
  // With hysteresis left at its initial setting the low one is half the high one.
  EXPECT_DOUBLE_EQ(mark->lowThreshold, mark->highThreshold / 2);
}

TEST_F(EdgeMarkTest, ThinningDropsEverySecondPixelAndHysteresisOffJoinsTheThresholds) {
  mark->edgeColor = kMarkRed;
  mark->thinFactor = 2;
  const int thinned = CountEdgeMarked(Run(Square(60, 20, 39), 60, 60));
  // The full contour has 76 pixels, so keeping every second one leaves 38; up to 42 are accepted.
  EXPECT_GE(thinned, 76 / 2);
  EXPECT_LE(thinned, 76 / 2 + 4);
  // Thinning is switched off again so that the next run differs from the plain one by hysteresis
  // alone. That run is made for the thresholds it leaves behind, and its picture is dropped.
  mark->thinFactor = 0;
  mark->hysteresis = 0;
  Run(Square(60, 20, 39), 60, 60);
  EXPECT_EQ(mark->lowThreshold, mark->highThreshold);
}

TEST_F(EdgeMarkTest, FlatPicturesAndTheAreasEdgesAreNotPainted) {
  mark->edgeColor = kMarkRed;
  const std::vector<RGBA> flat(40 * 30, RGBA{70, 120, 200, 255});
  EXPECT_EQ(Run(flat, 40, 30), flat);
  // The square's contour runs along the area's first row and column,
  // which are never painted.
  const std::vector<RGBA> out = Run(Square(60, 0, 19), 60, 60);
  for (int x = 0; x < 60; ++x) EXPECT_NE(out[size_t(x)], kMarkRed) << x;
  // The pixel (19, 1) lies on the square's right side, one row in from the border. It shows that
  // the contour was found, so the unpainted first row is not just the result of a pass that did
  // nothing.
  EXPECT_EQ(out[size_t(1 * 60 + 19)], kMarkRed);
}

TEST_F(EdgeMarkTest, WeightsMixTheEdgeColourIn) {
  mark->edgeColor = kMarkRed;
  const std::vector<RGBA> square = Square(60, 20, 39);
  const std::vector<RGBA> none(square.size(), RGBA{0, 0, 0, 0});
  // The first form of weights is a colour picture with its own size. With all of its pixels zero
  // nothing of the edge colour gets through, though the contour is found as before.
  EXPECT_EQ(Run(square, 60, 60, {none.data(), 60, 60, nullptr}), square);
  const std::vector<uint8_t> half(square.size(), 128);
  const std::vector<RGBA> mixed = Run(square, 60, 60, {nullptr, 0, 0, half.data()});
  // The pixel (25, 20) is on the ring's first row and black in the source. A weight of 128 gives
  // 255 x 128 / 255 = 128 of red, while green and blue stay 0.
  EXPECT_EQ(mixed[size_t(20 * 60 + 25)], (RGBA{128, 0, 0, 255}));
}

TEST_F(EdgeMarkTest, ParametersOutsideTheirRangesRefuseThePass) {
  mark->edgeColor = kMarkRed;
  const std::vector<RGBA> square = Square(60, 20, 39);
  struct Case {
    int border;
    int window;
    float smooth;
  };
  for (const Case& c :
       {Case{-1, 7, 0.9f}, Case{ImageEdgeMark::kLargestBorder + 1, 7, 0.9f},
        Case{25, ImageEdgeMark::kLargestWindow + 1, 0.9f}, Case{25, -2, 0.9f}, Case{25, 7, 1.5f}, Case{25, 7, -1.0f}}) {
    mark->border = c.border;
    mark->windowSize = c.window;
    mark->smoothFactor = c.smooth;
    // A refused pass shows as an unchanged picture; an accepted one would leave red on the
    // contour.
    EXPECT_EQ(Run(square, 60, 60), square) << c.border << ", " << c.window << ", " << c.smooth;
  }
  // The same filter has just refused six passes, so this run also shows that a refusal does not
  // last once the values are valid again.
  mark->border = 0;
  mark->windowSize = 3;
  mark->smoothFactor = 0.9f;
  EXPECT_GT(CountEdgeMarked(Run(square, 60, 60)), 0) << "the smallest border still finds edges";
}

TEST(EdgeMarkScriptClass, ARefusedPassIsLogged) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // Compile accepts a border of 5000: the range is checked when a pass is made, not when the
  // attribute is set.
  ASSERT_EQ(host.Compile("object m: ImageEdgeMark { border = 5000; }"), 0);
  auto* mark = dynamic_cast<ImageEdgeMark*>(NamedObjectOf(host.Root()->MyChild("m")));
  ASSERT_NE(mark, nullptr);
  const std::vector<RGBA> pixels(64, RGBA{10, 20, 30, 255});
  testing::internal::CaptureStderr();
  {
    // The loan ends with this block, before the log is read and before the root's children, the
    // filter among them, are freed.
    ModifierLoan loan(*mark, pixels.data(), 8, 8);
    loan.Modify();
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("edge mark border of 5000"), std::string::npos);
  host.Root()->FreeChildren();
}

TEST(EdgeMarkScriptClass, ScriptsSetTheDetector) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The values are chosen to be recognised one by one after compiling; False arrives in the
  // integer field hysteresis as 0.
  ASSERT_EQ(host.Compile("object m: ImageEdgeMark { style = Hue; smooth_factor = 0.5; ratio = 0.9; window_size = 5;"
                         " thin_factor = 3; border = 10; hysteresis = False; edge_color = (0, 0, 255, 255); }"),
            0);
  auto* mark = dynamic_cast<ImageEdgeMark*>(NamedObjectOf(host.Root()->MyChild("m")));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->style, kEdgeHue);
  EXPECT_FLOAT_EQ(mark->smoothFactor, 0.5f);
  EXPECT_FLOAT_EQ(mark->ratio, 0.9f);
  EXPECT_EQ(mark->windowSize, 5);
  EXPECT_EQ(mark->thinFactor, 3);
  EXPECT_EQ(mark->border, 10);
  EXPECT_EQ(mark->hysteresis, 0);
  EXPECT_EQ(mark->edgeColor, (RGBA{0, 0, 255, 255}));
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageEdgeMark"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->DisplayName(), "Mark Edge");
  EXPECT_STREQ(cls->ClassifiedGroup(), "Stylize");
  host.Root()->FreeChildren();
}

}  // namespace
