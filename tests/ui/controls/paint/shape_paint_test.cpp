// Shaped boxes, bars, dots and text decorations on a bitmap device.
#include "engine/ui/controls/paint/shape_paint.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// The pixels a painting call leaves on a fresh 60 x 40 surface.
template <class Paint>
std::unique_ptr<PaintSurface> Painted(Paint paint) {
  auto surface = std::make_unique<PaintSurface>(60, 40);
  paint();
  return surface;
}

const XY kTextBox[4] = {{Px(10), Px(10)}, {Px(50), Px(10)}, {Px(50), Px(30)}, {Px(10), Px(30)}};

TEST(DrawTextDeco, TheBoxDrawsAloneWhateverElseIsAsked) {
  const auto box = Painted([] { DrawTextDeco(kDecoBox, kTextBox, Px(1), GreyWord(0)); });
  const auto all = Painted(
      [] { DrawTextDeco(kDecoBox | kDecoUnderline | kDecoLineThrough | kDecoOverline, kTextBox, Px(1), GreyWord(0)); });
  EXPECT_GT(CountNotWhite(box->Bitmap()), 100);
  EXPECT_TRUE(SamePixels(box->Bitmap(), all->Bitmap()));
  EXPECT_EQ(box->At(30, 20), kPaintWhite) << "no line through the middle";
}

TEST(DrawTextDeco, LinesUnderOverAndThrough) {
  const auto through = Painted([] { DrawTextDeco(kDecoLineThrough, kTextBox, Px(1), GreyWord(0)); });
  EXPECT_EQ(through->At(30, 20), kPaintBlack);
  EXPECT_EQ(through->At(30, 30), kPaintWhite);
  const auto under = Painted([] { DrawTextDeco(kDecoUnderline | kDecoOverline, kTextBox, Px(1), GreyWord(0)); });
  EXPECT_EQ(under->At(30, 30), kPaintBlack);
  EXPECT_EQ(under->At(30, 10), kPaintBlack);
  EXPECT_EQ(under->At(10, 20), kPaintWhite) << "no sides without the box";
  const auto wave = Painted([] { DrawTextDeco(kDecoUnderline | kDecoWave, kTextBox, Px(2), GreyWord(0)); });
  int offLine = 0;
  for (int x = 10; x < 50; ++x) offLine += !(wave->At(x, 28) == kPaintWhite) || !(wave->At(x, 32) == kPaintWhite);
  EXPECT_GT(offLine, 0) << "the wave leaves the straight line";
}

// The count of lines in column 25 across a horizontal bar on green.
int BarLineCount(PaintSurface& s) {
  int n = 0;
  for (int y = 10; y < 30; ++y) n += !(s.At(25, y) == kGreen);
  return n;
}

// A bar painted on a green surface.
template <class Paint>
std::unique_ptr<PaintSurface> OnGreen(Paint paint) {
  auto surface = std::make_unique<PaintSurface>(60, 40);
  surface->Fill(kGreen);
  paint();
  return surface;
}

TEST(PaintShadedLine, AtFourPixelsTheRaisedBarHasTwoLinesTheSunkenFour) {
  const auto raised = OnGreen([] { PaintShadedLine(XY{Px(10), Px(20)}, XY{Px(40), Px(20)}, 0, Px(4)); });
  const auto sunken = OnGreen([] { PaintEmbossLine(XY{Px(10), Px(20)}, XY{Px(40), Px(20)}, 0, Px(4)); });
  const auto wide = OnGreen([] { PaintShadedLine(XY{Px(10), Px(20)}, XY{Px(40), Px(20)}, 0, Px(6)); });
  EXPECT_EQ(BarLineCount(*raised), 2);
  EXPECT_EQ(BarLineCount(*sunken), 4);
  EXPECT_EQ(BarLineCount(*wide), 4);
}

TEST(PaintConcaveDot, TheColourSitsInTheMiddleOfTheShadedRing) {
  const auto dot = Painted([] { PaintConcaveDot(XY{Px(10), Px(10)}, AllocColor(255, 0, 0)); });
  EXPECT_EQ(dot->At(12, 13), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(dot->At(10, 12), kPaintDimGrey);
  EXPECT_EQ(dot->At(10, 11), kPaintBlack);
  EXPECT_EQ(dot->At(15, 14), kPaintWhite);
  EXPECT_EQ(CountNotWhite(dot->Bitmap()), 21) << "seven white points on white";
}

TEST(PaintShape, TheBorderStyleChoosesTheLook) {
  const XY at{Px(10), Px(10)};
  const WH size{Px(30), Px(20)};
  struct Case {
    unsigned short style;
    uint32_t fill;
    os::Color32 topLeft;
  };
  const Case cases[] = {
      {kBorderNone, GreyWord(192), kPaintSilver},   // the fill alone
      {kBorderSimple, GreyWord(192), kPaintBlack},  // a bright fill gets a black outline
      {kBorderPlain, GreyWord(60), kPaintWhite},    // a dark fill a white one
      {kBorderExtrude, GreyWord(192), kPaintWhite}, // raised
      {3, GreyWord(192), kPaintBlack},              // any other style: sunken
  };
  for (const Case& c : cases) {
    const auto s = Painted([&] { PaintShape(kShapeRect, c.style, at, size, c.fill, 0); });
    EXPECT_EQ(s->At(15, 10), c.topLeft) << c.style;
  }
  const auto none = Painted([&] { PaintShape(kShapeRect, kBorderSimple, at, size, 0, 0); });
  EXPECT_EQ(CountNotWhite(none->Bitmap()), 0) << "no fill and no edge: nothing";
}

TEST(PaintQuad, AnAxisQuadIsTheRectangleFromItsTopLeftCorner) {
  const XY quad[4] = {{Px(40), Px(30)}, {Px(40), Px(10)}, {Px(10), Px(10)}, {Px(10), Px(30)}};
  const auto s = Painted([&] { PaintQuad(quad, GreyWord(0)); });
  EXPECT_EQ(CountNotWhite(s->Bitmap()), 30 * 20);
  const auto none = Painted([&] { PaintQuad(quad, 0); });
  EXPECT_EQ(CountNotWhite(none->Bitmap()), 0);
}

TEST(PaintCheck, SilverDrawsTheEngravedMark) {
  const auto black = Painted([] { PaintCheck(XY{Px(10), Px(10)}, WH{Px(14), Px(14)}, AllocColor(255, 0, 0)); });
  const auto silver = Painted([] { PaintCheck(XY{Px(10), Px(10)}, WH{Px(14), Px(14)}, GreyWord(192)); });
  int blackPixels = 0, dimPixels = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      blackPixels += black->At(x, y) == kPaintBlack;
      dimPixels += silver->At(x, y) == kPaintDimGrey;
    }
  EXPECT_GT(blackPixels, 8) << "any colour but silver draws black";
  EXPECT_GT(dimPixels, 8);
}

}  // namespace

namespace {

TEST(PaintShadedQuad, RaisedQuadsAreLitTopLeftAndShadedBottomRight) {
  const XY quad[4] = {{Px(10), Px(10)}, {Px(40), Px(10)}, {Px(40), Px(30)}, {Px(10), Px(30)}};
  const auto raised = OnGreen([&] { PaintShadedQuad(quad, GreyWord(192), 0); });
  EXPECT_EQ(raised->At(25, 10), kPaintWhite) << "top";
  EXPECT_EQ(raised->At(25, 9), kPaintLightGrey) << "one pixel further out";
  EXPECT_EQ(raised->At(25, 30), kPaintDimGrey) << "bottom";
  EXPECT_EQ(raised->At(25, 31), kPaintBlack);
  EXPECT_EQ(raised->At(25, 20), kPaintSilver) << "fill";
  const auto pressed = OnGreen([&] { PaintShadedQuad(quad, 0, kPaintPressed); });
  EXPECT_EQ(pressed->At(25, 10), kPaintDimGrey);
  EXPECT_EQ(pressed->At(25, 20), kGreen) << "no fill";
}

}  // namespace
