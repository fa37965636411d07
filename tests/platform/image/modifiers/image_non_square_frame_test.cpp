// Frames of any shape: the frame scaled so that its hole holds the
// picture, the smallest hole, the fit into a frame at its own size, and the
// hole found again when the frame changes.
#include "engine/platform/image/modifiers/image_non_square_frame.h"

#include <gtest/gtest.h>

#include "tests/platform/image/modifiers/frame_picture_fixture.h"

namespace {

using frame_testing::FramedPicture;
using frame_testing::ResultAt;

constexpr RGBA kHoleFrameRed{210, 30, 30, 255};
constexpr RGBA kHolePicture{30, 200, 30, 255};

// A w x h opaque frame with a clear square hole of `hole` pixels whose
// left column is `left` and top row `top`.
FramedPicture FrameWithHole(int w, int h, int left, int top, int hole) {
  FramedPicture frame(w, h, kHoleFrameRed);
  for (int y = top; y < top + hole; ++y)
    for (int x = left; x < left + hole; ++x) frame.At(x, y) = RGBA{0, 0, 0, 0};
  return frame;
}

class NonSquareFrameTest : public ::testing::Test {
 protected:
  NonSquareFrameTest() {
    EXPECT_EQ(frames.host.Compile("object f: ImageNonSquareFrame { }"), 0);
    frame = dynamic_cast<ImageNonSquareFrame*>(NamedObjectOf(frames.host.Root()->MyChild("f")));
  }
  bool Run(const FramedPicture& in) {
    w = in.w;
    h = in.h;
    out.reset();
    return frame->ModifyObjectImage(out, in.pixels.data(), w, h);
  }

  frame_testing::FrameHost frames;
  ImageNonSquareFrame* frame = nullptr;
  PixelBlock out;
  int w = 0, h = 0;
};

// A 64-pixel hole at (18, 10) of a 100 x 90 frame holds a 128 x 128
// picture when the frame is twice as large.
TEST_F(NonSquareFrameTest, FrameIsScaledSoThatItsHoleHoldsThePicture) {
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(Run(FramedPicture(128, 128, kHolePicture))) << "no frame picture";
  frame->border = frames.Share(FrameWithHole(100, 90, 18, 10, 64), frame);
  int sw = 128, sh = 128, dx = 0, dy = 0;
  frame->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 200);
  EXPECT_EQ(sh, 180);
  EXPECT_EQ(dx, -36);
  EXPECT_EQ(dy, -20);
  ASSERT_TRUE(Run(FramedPicture(128, 128, kHolePicture)));
  ASSERT_EQ(w, 200);
  ASSERT_EQ(h, 180);
  EXPECT_EQ(ResultAt(out, w, h, 36 + 64, 20 + 64), kHolePicture);
  EXPECT_EQ(ResultAt(out, w, h, 5, 5), kHoleFrameRed);
  EXPECT_EQ(ResultAt(out, w, h, 190, 170), kHoleFrameRed);
  EXPECT_FLOAT_EQ(frame->resultPlacement.x, 36.0f / 200);
  EXPECT_FLOAT_EQ(frame->resultPlacement.y, 20.0f / 180);
}

TEST_F(NonSquareFrameTest, HoleBelow64PixelsIsRefusedUnlessTheFrameFits) {
  ASSERT_NE(frame, nullptr);
  frame->border = frames.Share(FrameWithHole(100, 100, 18, 18, 63), frame);
  EXPECT_FALSE(Run(FramedPicture(40, 30, kHolePicture)));
  int sw = 40, sh = 30, dx = 0, dy = 0;
  frame->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 40);
  frame->fitFrame = 1;
  frame->WhenAttributeChanged(&frame->fitFrame);
  ASSERT_TRUE(Run(FramedPicture(40, 30, kHolePicture)));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(ResultAt(out, w, h, 50, 50), kHolePicture) << "the picture fills the hole";
  EXPECT_EQ(ResultAt(out, w, h, 2, 50), kHoleFrameRed);
}

TEST_F(NonSquareFrameTest, ANewFramePictureHasItsHoleFoundAgain) {
  ASSERT_NE(frame, nullptr);
  frame->border = frames.Share(FrameWithHole(100, 100, 18, 18, 64), frame);
  ASSERT_TRUE(Run(FramedPicture(64, 64, kHolePicture)));
  EXPECT_EQ(frame->holeBox.left, 18);
  UnregisterSharedData(frame->border, frame);
  frame->border = frames.Share(FrameWithHole(120, 120, 30, 30, 64), frame);
  frame->WhenAttributeChanged(&frame->border);
  EXPECT_EQ(frame->holeBox.left, -1);
  ASSERT_TRUE(Run(FramedPicture(64, 64, kHolePicture)));
  EXPECT_EQ(frame->holeBox.left, 30);
  EXPECT_EQ(w, 120);
}

}  // namespace
