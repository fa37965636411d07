// Ridge frames built from corner and edge pieces, and the tabs of tab bars.
#include "engine/ui/controls/paint/frame_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/controls/paint/button_paint.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Draws frame pieces and tabs on a bitmap and checks the light and shadow lines pixel by pixel.
// DrawRidgeFrame joins corners and edges into one frame of the size set here, and Map turns that
// surface into text for failure messages. The remaining tests paint a single piece or tab at a
// time, on a surface constructed just before the call.
constexpr int kFrameW = 60;
constexpr int kFrameH = 40;
constexpr int kCorner = 8;

// A frame of thickness d pixels from the eight pieces: each edge runs d
// pixels into the corners it joins, whose ends it closes.
void DrawRidgeFrame(int d) {
  const float t = Px(float(d));
  const float c = Px(kCorner);
  const float w = Px(kFrameW);
  const float h = Px(kFrameH);
  DrawTopLeftCorner(XY{0, 0}, WH{c, c}, t, 0);
  DrawTopRightCorner(XY{w - c, 0}, WH{c, c}, t, 0);
  DrawBottomLeftCorner(XY{0, h - c}, WH{c, c}, t, 0);
  DrawBottomRightCorner(XY{w - c, h - c}, WH{c, c}, t, 0);
  // The edges follow the corners so that their overlap paints over the corner ends. With d = 3 the
  // top edge covers columns 5 to 54, which reaches three columns into the corners at 0 to 7 and 52
  // to 59.
  DrawTopEdge(XY{c - t, 0}, WH{w - 2 * c + 2 * t, t}, 0, 1, 1);
  DrawBottomEdge(XY{c - t, h - t}, WH{w - 2 * c + 2 * t, t}, 0, 1, 1);
  DrawLeftEdge(XY{0, c - t}, WH{t, h - 2 * c + 2 * t}, 0, 1, 1);
  DrawRightEdge(XY{w - t, c - t}, WH{t, h - 2 * c + 2 * t}, 0, 1, 1);
}

// One letter stands for each pixel and one text line for each row; a question mark is a colour
// outside the four expected ones.
std::string Map(PaintSurface& s) {
  std::string map;
  for (int y = 0; y < kFrameH; ++y) {
    for (int x = 0; x < kFrameW; ++x) {
      const os::Color32 c = s.At(x, y);
      map += c == kPaintWhite ? 'W' : c == kPaintBlack ? 'B' : c == kPaintDimGrey ? 'd' : c == kGreen ? '.' : '?';
    }
    map += '\n';
  }
  return map;
}

TEST(FramePieces, AThreePixelFrameHasContinuousLitAndShadedEdges) {
  PaintSurface s(kFrameW, kFrameH);
  s.Fill(kGreen);
  DrawRidgeFrame(3);
  const std::string map = Map(s);
  // The outer loops leave out the top right and bottom left pixels, where a lit line meets a
  // shaded one and either colour could win.
  for (int x = 0; x < kFrameW - 1; ++x) EXPECT_EQ(s.At(x, 0), kPaintWhite) << "outer top at " << x << "\n" << map;
  for (int y = 0; y < kFrameH - 1; ++y) EXPECT_EQ(s.At(0, y), kPaintWhite) << "outer left at " << y << "\n" << map;
  for (int x = 1; x < kFrameW; ++x) EXPECT_EQ(s.At(x, kFrameH - 1), kPaintBlack) << "outer bottom at " << x;
  for (int y = 1; y < kFrameH; ++y) EXPECT_EQ(s.At(kFrameW - 1, y), kPaintBlack) << "outer right at " << y;
  // Inside, the colours are reversed: the top band runs from white in row 0 to black in row 2, the
  // bottom band from white in row 37 to black in row 39. That reversal makes the frame a ridge.
  for (int x = 3; x < kFrameW - 3; ++x) EXPECT_EQ(s.At(x, 2), kPaintBlack) << "inner top at " << x << "\n" << map;
  for (int x = 3; x < kFrameW - 3; ++x) EXPECT_EQ(s.At(x, kFrameH - 3), kPaintWhite) << "inner bottom at " << x;
  for (int y = 3; y < kFrameH - 3; ++y) EXPECT_EQ(s.At(kFrameW - 3, y), kPaintWhite) << "inner right at " << y;
  for (int y = 3; y < kFrameH - 3; ++y) EXPECT_EQ(s.At(2, y), kPaintBlack) << "inner left at " << y;
}

TEST(FramePieces, AThinnerCornerDrawsAsThreePixels) {
  PaintSurface thin(20, 20);
  DrawTopLeftCorner(XY{0, 0}, WH{Px(10), Px(10)}, Px(1), AllocColor(255, 0, 0));
  PaintSurface three(20, 20);
  DrawTopLeftCorner(XY{0, 0}, WH{Px(10), Px(10)}, Px(3), AllocColor(255, 0, 0));
  // Without this, two blank surfaces would count as a match.
  EXPECT_GT(CountNotWhite(three.Bitmap()), 0);
  EXPECT_TRUE(SamePixels(thin.Bitmap(), three.Bitmap()));
}

TEST(FramePieces, FourPixelArmsAreFilledAlongTheirWholeLength) {
  PaintSurface s(20, 20);
  s.Fill(kGreen);
  // The arms are 12 pixels long and 4 thick. Row 1 and column 1 lie just inside the outer line, so
  // they must show the fill and no green gap.
  DrawTopLeftCorner(XY{0, 0}, WH{Px(12), Px(12)}, Px(4), AllocColor(255, 0, 0));
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  for (int i = 1; i < 10; ++i) {
    EXPECT_EQ(s.At(1, i), red) << i;
    EXPECT_EQ(s.At(i, 1), red) << i;
  }
}

TEST(FramePieces, AnEdgesFillKeepsItsLitLine) {
  PaintSurface s(40, 20);
  s.Fill(kGreen);
  // Six rows from 5 end at row 10: one white, three filled, then the grey and black shadow lines.
  DrawTopEdge(XY{Px(5), Px(5)}, WH{Px(20), Px(6)}, AllocColor(255, 0, 0), 0, 0);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_EQ(s.At(10, 5), kPaintWhite) << "the white top line stays";
  for (int y = 6; y < 9; ++y) EXPECT_EQ(s.At(10, y), red) << y;
  EXPECT_EQ(s.At(10, 9), kPaintDimGrey);
  EXPECT_EQ(s.At(10, 10), kPaintBlack);
}

TEST(PaintTags, AWhiteFaceKeepsTheTopLineVisible) {
  PaintSurface grey(40, 30);
  // The tab covers columns 5 to 24 and rows 5 to 19. Its last row shows the face instead of a
  // line, so the tab runs into the page below.
  PaintTopTag(XY{Px(5), Px(5)}, WH{Px(20), Px(15)}, 0, GreyWord(192), 0);
  EXPECT_EQ(grey.At(12, 5), kPaintWhite) << "outer top";
  EXPECT_EQ(grey.At(12, 12), kPaintSilver) << "face";
  EXPECT_EQ(grey.At(24, 12), kPaintBlack) << "outer right";
  EXPECT_EQ(grey.At(23, 12), kPaintDimGrey) << "inner right";
  EXPECT_EQ(grey.At(12, 19), kPaintSilver) << "open at the bottom";

  PaintSurface white(40, 30);
  // White on white would lose the top line, so it turns light grey, much as a button's outline
  // avoids the colour of its edge.
  PaintTopTag(XY{Px(5), Px(5)}, WH{Px(20), Px(15)}, 0, GreyWord(255), 0);
  EXPECT_EQ(white.At(12, 5), kPaintLightGrey);

  PaintSurface disabled(40, 30);
  PaintTopTag(XY{Px(5), Px(5)}, WH{Px(20), Px(15)}, 0, GreyWord(192), kPaintDisabled);
  EXPECT_EQ(disabled.At(24, 12), Grey(148));
}

TEST(PaintTags, TheOtherTagsOpenTowardsTheirPage) {
  PaintSurface bottom(40, 30);
  // Same box as the top tab, with the ends exchanged: row 19 is now closed and row 5 open.
  PaintBottomTag(XY{Px(5), Px(5)}, WH{Px(20), Px(15)}, 0, GreyWord(192), 0);
  EXPECT_EQ(bottom.At(12, 19), kPaintBlack) << "the closed bottom faces down";
  EXPECT_EQ(bottom.At(12, 5), kPaintSilver) << "open at the top";

  PaintSurface left(40, 30);
  // The side tabs are 15 wide and 20 tall, so their columns run from 5 to 19 and row 12 crosses
  // them away from the corners.
  PaintLeftTag(XY{Px(5), Px(5)}, WH{Px(15), Px(20)}, 0, GreyWord(192), 0);
  EXPECT_EQ(left.At(5, 12), kPaintWhite) << "the closed left side faces left";
  EXPECT_EQ(left.At(19, 12), kPaintSilver) << "open to the right";

  PaintSurface right(40, 30);
  PaintRightTag(XY{Px(5), Px(5)}, WH{Px(15), Px(20)}, 0, GreyWord(192), 0);
  EXPECT_EQ(right.At(19, 12), kPaintBlack) << "the closed right side faces right";
  EXPECT_EQ(right.At(5, 12), kPaintSilver) << "open to the left";
}

}  // namespace
