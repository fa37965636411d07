// Button faces on a bitmap device: flat and bevelled forms, the palette
// chosen by the face's brightness, and the capsule's choice of form.
#include "engine/ui/controls/paint/button_paint.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Paints button faces on a white bitmap and reads single pixels back, so that an expectation pins
// one line of an outline, bevel or face. The painters take no target: they draw on the
// PaintSurface constructed last, so a surface has to exist before the call and is read afterwards.
// Position and size give the box, the two words the edge and face colours, and the last argument
// the look flags. The closing test runs the painters through their looks and counts the changed
// pixels inside and outside the box.
TEST(PaintButtonRect, EightPixelsDrawFlatNineTheBevel) {
  PaintSurface flat(40, 40);
  // The box covers columns 10 to 17 and rows 10 to 29, yet the flat outline closes at row 28, so
  // row 29 keeps the white ground.
  PaintButtonRect(XY{Px(10), Px(10)}, WH{Px(8), Px(20)}, GreyWord(0), GreyWord(192), 0);
  EXPECT_EQ(flat.At(10, 15), kPaintBlack) << "the flat outline";
  EXPECT_EQ(flat.At(12, 15), kPaintSilver) << "the face inside it";
  EXPECT_EQ(flat.At(12, 27), kPaintSilver);
  EXPECT_EQ(flat.At(12, 28), kPaintBlack) << "the outline's bottom";
  EXPECT_EQ(flat.At(12, 29), kPaintWhite) << "no bevel below it";

  PaintSurface bevel(40, 40);
  // One pixel wider, the last column is 18. The edge is 192 here because a black one would turn
  // the black bottom line into the shadow colour, as blackEdge shows further down.
  PaintButtonRect(XY{Px(10), Px(10)}, WH{Px(9), Px(20)}, GreyWord(192), GreyWord(192), 0);
  EXPECT_EQ(bevel.At(12, 10), kPaintWhite) << "outer top";
  EXPECT_EQ(bevel.At(10, 15), kPaintLightGrey) << "outer left";
  EXPECT_EQ(bevel.At(11, 15), kPaintLightGrey) << "inner left";
  EXPECT_EQ(bevel.At(12, 29), kPaintBlack) << "outer bottom";
  EXPECT_EQ(bevel.At(12, 28), kPaintDimGrey) << "inner bottom";
  EXPECT_EQ(bevel.At(18, 15), kPaintDimGrey) << "outer right";
  EXPECT_EQ(bevel.At(14, 15), kPaintSilver) << "face";

  PaintSurface flagged(40, 40);
  PaintButtonRect(XY{Px(10), Px(10)}, WH{Px(20), Px(20)}, GreyWord(0), GreyWord(192), kPaintFlat);
  EXPECT_EQ(flagged.At(10, 15), kPaintBlack) << "the flat flag draws flat at any size";
}

TEST(PaintButtonRect, NothingAtOnePixel) {
  PaintSurface s(20, 20);
  // Edge and face are both black, so a single stray pixel would raise the count.
  PaintButtonRect(XY{Px(2), Px(2)}, WH{Px(1), Px(10)}, GreyWord(0), GreyWord(0), 0);
  EXPECT_EQ(CountNotWhite(s.Bitmap()), 0);
}

TEST(PaintButtonRect, TheFacesBrightnessChoosesThePalette) {
  struct Case {
    uint8_t face;
    os::Color32 left, bottom, right;
  };
  // Between 120 and 150 only the right line changes; between 200 and 201 the left, bottom and
  // right lines change together.
  const Case cases[] = {
      {120, kPaintLightGrey, kPaintBlack, kPaintBlack},  {150, kPaintLightGrey, kPaintBlack, kPaintDimGrey},
      {200, kPaintLightGrey, kPaintBlack, kPaintDimGrey}, {201, kPaintWhite, kPaintDimGrey, Grey(168)},
      {255, kPaintWhite, kPaintDimGrey, Grey(168)},
  };
  for (const Case& c : cases) {
    PaintSurface s(40, 40);
    // An edge of 192 keeps out the swaps that white and black edges cause. The box ends at row and
    // column 24, and the probes at 10 stay clear of its corners.
    PaintButtonRect(XY{Px(5), Px(5)}, WH{Px(20), Px(20)}, GreyWord(192), GreyWord(c.face), 0);
    // The cast prints the face as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(s.At(10, 5), kPaintWhite) << int(c.face);
    EXPECT_EQ(s.At(5, 10), c.left) << int(c.face);
    EXPECT_EQ(s.At(10, 24), c.bottom) << int(c.face);
    EXPECT_EQ(s.At(24, 10), c.right) << int(c.face);
  }
}

TEST(PaintButtonRect, AnOutlineNeverTakesTheColourOfTheEdge) {
  PaintSurface whiteEdge(40, 40);
  PaintButtonRect(XY{Px(5), Px(5)}, WH{Px(20), Px(20)}, GreyWord(255), GreyWord(192), 0);
  EXPECT_EQ(whiteEdge.At(10, 5), kPaintLightGrey) << "the top line swaps to the other light colour";

  PaintSurface blackEdge(40, 40);
  PaintButtonRect(XY{Px(5), Px(5)}, WH{Px(20), Px(20)}, GreyWord(0), GreyWord(192), 0);
  EXPECT_EQ(blackEdge.At(10, 24), kPaintDimGrey) << "the bottom line swaps to the shadow";
}

TEST(PaintButtonRect, PressedAndDisabledLooks) {
  PaintSurface pressed(40, 40);
  PaintButtonRect(XY{Px(5), Px(5)}, WH{Px(20), Px(20)}, GreyWord(192), GreyWord(192), kPaintPressed);
  EXPECT_EQ(pressed.At(10, 5), kPaintBlack);
  EXPECT_EQ(pressed.At(10, 24), kPaintWhite);

  PaintSurface disabled(40, 40);
  // Same box and colours as blackEdge, whose bottom line is kPaintDimGrey; the flag alone turns it
  // into 148.
  PaintButtonRect(XY{Px(5), Px(5)}, WH{Px(20), Px(20)}, GreyWord(0), GreyWord(192), kPaintDisabled);
  EXPECT_EQ(disabled.At(10, 24), Grey(148));
  EXPECT_EQ(disabled.At(24, 10), Grey(168));
}

TEST(PaintButtonOval, EqualSidesDrawTheCircleAndTheCapsulesKeepTheirAxis) {
  auto painted = [](void (*painter)(XY, WH, uint32_t, uint32_t, unsigned)) {
    // Held by pointer, so that both surfaces outlive the lambda and can be compared side by side.
    auto s = std::make_unique<PaintSurface>(40, 40);
    painter(XY{Px(4), Px(4)}, WH{Px(24), Px(24)}, GreyWord(0), GreyWord(192), 0);
    return s;
  };
  const auto oval = painted(PaintButtonOval);
  const auto circle = painted(PaintButtonCircle);
  // Two blank bitmaps would also be equal, so the oval must first be shown to have drawn.
  EXPECT_GT(CountNotWhite(oval->Bitmap()), 100);
  EXPECT_TRUE(SamePixels(oval->Bitmap(), circle->Bitmap()));

  PaintSurface tall(40, 40);
  // Each box is shorter along its capsule's axis than across it, and then nothing is drawn. One
  // blank surface answers for both calls.
  PaintButtonOvalH(XY{Px(4), Px(4)}, WH{Px(10), Px(24)}, GreyWord(0), GreyWord(192), 0);
  PaintButtonOvalV(XY{Px(4), Px(4)}, WH{Px(24), Px(10)}, GreyWord(0), GreyWord(192), 0);
  EXPECT_EQ(CountNotWhite(tall.Bitmap()), 0);

  PaintSurface wide(60, 40);
  PaintButtonOval(XY{Px(4), Px(4)}, WH{Px(40), Px(20)}, GreyWord(0), GreyWord(192), 0);
  EXPECT_EQ(wide.At(24, 14), kPaintSilver) << "the face of the capsule";
}

TEST(PaintButtonTriangles, TheFaceFillsAndTheBevelLightsTheTop) {
  PaintSurface up(40, 40);
  // Thirty pixels from 4 end at 33, so row 33 is the base of the triangle and column 19 runs
  // through its middle.
  PaintButtonTriUp(XY{Px(4), Px(4)}, WH{Px(30), Px(30)}, GreyWord(0), GreyWord(192), 0);
  EXPECT_EQ(up.At(19, 25), kPaintSilver) << "face";
  EXPECT_EQ(up.At(19, 33), kPaintDimGrey) << "the bottom in the second colour";

  PaintSurface down(40, 40);
  PaintButtonTriDown(XY{Px(4), Px(4)}, WH{Px(30), Px(30)}, GreyWord(0), GreyWord(192), kPaintPressed);
  EXPECT_EQ(down.At(19, 4), kPaintDimGrey) << "pressed: the top in the second colour";

  PaintSurface small(40, 40);
  PaintButtonRombus(XY{Px(4), Px(4)}, WH{Px(20), Px(20)}, GreyWord(0), GreyWord(192), kPaintFlat);
  EXPECT_EQ(small.At(14, 14), kPaintSilver);
  EXPECT_EQ(small.At(14, 4), kPaintWhite) << "the rhombus ignores the flat flag: its top is lit";
}

}  // namespace

namespace {

// Every painter, in each of its looks, draws something and nothing outside
// its box.
TEST(WidgetPainters, EveryLookStaysInsideItsBox) {
  using Painter = void (*)(XY, WH, uint32_t, uint32_t, unsigned);
  struct Case {
    const char* name;
    Painter paint;
    int w, h;
  };
  // The H capsule needs a box wider than tall and the V capsule the reverse; otherwise they draw
  // nothing and the inside count fails.
  const Case cases[] = {
      {"rect", PaintButtonRect, 30, 20},        {"circle", PaintButtonCircle, 24, 24},
      {"oval H", PaintButtonOvalH, 40, 20},     {"oval V", PaintButtonOvalV, 20, 40},
      {"left", PaintButtonTriLeft, 24, 24},     {"right", PaintButtonTriRight, 24, 24},
      {"up", PaintButtonTriUp, 24, 24},         {"down", PaintButtonTriDown, 24, 24},
      {"rhombus", PaintButtonRombus, 24, 24},
  };
  const unsigned looks[] = {0, kPaintPressed, kPaintFlat, kPaintDisabled, kPaintPressed | kPaintDisabled};
  constexpr int kAt = 10;
  for (const Case& c : cases) {
    for (unsigned flags : looks) {
      PaintSurface s(64, 64);
      // White is one of the bevel's own colours, so a white ground would hide highlights. Green
      // marks the pixels no painter touched.
      s.Fill(kGreen);
      c.paint(XY{Px(kAt), Px(kAt)}, WH{Px(float(c.w)), Px(float(c.h))}, GreyWord(0), GreyWord(192), flags);
      int inside = 0, outside = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          if (s.At(x, y) == kGreen) continue;
          const bool in = x >= kAt && x < kAt + c.w && y >= kAt && y < kAt + c.h;
          (in ? inside : outside) += 1;
        }
      // More pixels than one full row of the box must change, so a lone line does not pass.
      EXPECT_GT(inside, c.w) << c.name << " flags " << flags;
      EXPECT_EQ(outside, 0) << c.name << " flags " << flags;
    }
  }
}

}  // namespace
