// The drawn file, object and folder icons.
#include "engine/ui/controls/paint/icon_paint.h"

#include <gtest/gtest.h>

#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

TEST(PaintFileIcon, APageWithItsFaceOutlineAndShadow) {
  PaintSurface s(40, 40);
  s.Fill(kGreen);
  PaintFileIcon(XY{Px(10), Px(10)}, WH{Px(16), Px(16)}, AllocColor(255, 255, 255), 1);
  EXPECT_EQ(s.At(16, 18), kPaintWhite) << "face";
  EXPECT_EQ(s.At(11, 18), kPaintDimGrey) << "left outline";
  EXPECT_EQ(s.At(24, 18), kPaintBlack) << "right edge";
  EXPECT_EQ(s.At(25, 10), kGreen) << "the cut corner";
}

TEST(PaintObjectIcon, TheFaceIsLightYellowWhateverTheColour) {
  PaintSurface s(40, 40);
  PaintObjectIcon(XY{Px(10), Px(10)}, WH{Px(16), Px(16)}, AllocColor(255, 0, 0), 0);
  EXPECT_EQ(s.At(17, 18), os::Color32::FromRGB(255, 255, 128));
}

TEST(PaintFileFolder, TheOpenFolderAddsItsFlap) {
  PaintSurface closed(40, 40);
  PaintFileFolder(XY{Px(10), Px(10)}, WH{Px(16), Px(14)}, AllocColor(255, 255, 128), 0);
  PaintSurface open(40, 40);
  PaintFileFolder(XY{Px(10), Px(10)}, WH{Px(16), Px(14)}, AllocColor(255, 255, 128), 1);
  EXPECT_EQ(closed.At(18, 18), os::Color32::FromRGB(255, 255, 128));
  EXPECT_EQ(closed.At(18, 15), kPaintWhite) << "the white line under the tab";
  int flap = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) flap += open.At(x, y) == os::Color32::FromRGB(255, 255, 220);
  EXPECT_GT(flap, 4);
}

}  // namespace
