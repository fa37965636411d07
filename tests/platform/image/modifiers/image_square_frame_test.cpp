// Square frames: the growth by the border widths less the covers, the
// picture inside the frame pieces, the paper mask's alpha, the tiled edges
// and the three script classes of the one native class.
#include "engine/platform/image/modifiers/image_square_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/image/modifiers/image_paper.h"
#include "tests/platform/image/modifiers/frame_picture_fixture.h"

namespace {

using frame_testing::FramedPicture;
using frame_testing::ResultAt;

// Two opaque colours that share no red or blue value, so one result pixel shows whether it came
// from the frame or from the framed picture.
constexpr RGBA kFrameRed{220, 20, 20, 255};
constexpr RGBA kFrameBlue{20, 20, 220, 255};

class SquareFrameTest : public ::testing::Test {
 protected:
  // Compiles a script with a single object named f and keeps a pointer to it in frame. A failed
  // cast leaves null, and the kind is then compared as -1. Both checks here are non-fatal, so a
  // caller has to assert on the returned pointer before it uses frame.
  ImageSquareFrame* Make(SquareFrameKind kind, const char* className) {
    EXPECT_EQ(frames.host.Compile(std::string("object f: ") + className + " { }"), 0);
    frame = dynamic_cast<ImageSquareFrame*>(NamedObjectOf(frames.host.Root()->MyChild("f")));
    EXPECT_EQ(frame ? frame->kind : -1, kind);
    return frame;
  }
  // Needs a successful Make first, since frame starts as null. ModifyObjectImage takes w and h by
  // reference, so after a successful run they hold the size of the result and must be used to
  // index out. The reset keeps an earlier result from being read when a run is refused.
  bool Run(const FramedPicture& in) {
    w = in.w;
    h = in.h;
    out.reset();
    return frame->ModifyObjectImage(out, in.pixels.data(), w, h);
  }

  frame_testing::FrameHost frames;
  // Looked up in the script's object tree and never freed by the fixture.
  ImageSquareFrame* frame = nullptr;
  PixelBlock out;
  int w = 0, h = 0;
};

TEST_F(SquareFrameTest, SquareBorderGrowsByItsDefaultBorders) {
  ASSERT_TRUE(Make(kSquareBorder, "ImageSquareBorder"));
  int sw = 100, sh = 100, dx = 0, dy = 0;
  frame->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 100) << "without a frame picture nothing grows";
  // A refused run returns false, so out has no picture to look at.
  EXPECT_FALSE(Run(FramedPicture(100, 100, kFrameBlue)));
  frame->border = frames.Share(FramedPicture(60, 60, kFrameRed), frame);
  // The first call left the sizes at 100 and the offsets at 0, so the same variables serve again:
  // 100 + 20 + 20 = 140, and the origin moves 20 left and 20 up.
  frame->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 140);
  EXPECT_EQ(sh, 140);
  EXPECT_EQ(dx, -20);
  EXPECT_EQ(dy, -20);
  ASSERT_TRUE(Run(FramedPicture(100, 100, kFrameBlue)));
  ASSERT_EQ(w, 140);
  ASSERT_EQ(h, 140);
  // The picture fills 20 to 119 on both axes. Pixels 21 and 118 lie one inside its first and last
  // pixel, away from the seam with the frame.
  EXPECT_EQ(ResultAt(out, w, h, 21, 21), kFrameBlue) << "the picture at (20, 20)";
  EXPECT_EQ(ResultAt(out, w, h, 118, 118), kFrameBlue);
  EXPECT_EQ(ResultAt(out, w, h, 0, 0), kFrameRed);
  EXPECT_EQ(ResultAt(out, w, h, 70, 5), kFrameRed) << "the first-rows edge";
  EXPECT_EQ(ResultAt(out, w, h, 135, 70), kFrameRed) << "the right edge";
  EXPECT_EQ(ResultAt(out, w, h, 139, 139), kFrameRed);
  // The placement is a fraction of the grown picture: the left border of 20 in a width of 140.
  EXPECT_FLOAT_EQ(frame->resultPlacement.x, 20.0f / 140);
}

// The frame's margins around its clear centre are the border widths; the
// covers let the frame lie over the picture's edge, at most a margin deep.
TEST_F(SquareFrameTest, SquareFrameTakesItsMarginsAndCoversFromThePicture) {
  ASSERT_TRUE(Make(kSquareFrame, "ImageSquareFrame"));
  frame->border = frames.Share(frame_testing::HollowFrame(60, 60, 15, kFrameRed), frame);
  struct Case {
    int cover, size, offset;
  };
  // The size is 100 + 2 x (15 - cover) and the offset is -(15 - cover). Cover 0 gives 130, cover 5
  // gives 120, and cover 100 is limited to the margin of 15, which leaves 100 and no offset.
  for (const Case& c : {Case{0, 130, -15}, Case{5, 120, -10}, Case{100, 100, 0}}) {
    frame->leftCover = frame->rightCover = frame->topCover = frame->bottomCover = c.cover;
    int sw = 100, sh = 100, dx = 0, dy = 0;
    frame->ModifySize(sw, sh, dx, dy);
    EXPECT_EQ(sw, c.size) << "cover " << c.cover;
    EXPECT_EQ(dx, c.offset);
    ASSERT_TRUE(Run(FramedPicture(100, 100, kFrameBlue)));
    EXPECT_EQ(w, c.size);
    // The result is square in each case, so w / 2 serves as the middle row as well as the middle
    // column.
    EXPECT_EQ(ResultAt(out, w, h, 0, w / 2), kFrameRed);
    EXPECT_EQ(ResultAt(out, w, h, w / 2, w / 2), kFrameBlue) << "the centre of the frame is not drawn";
  }
}

TEST_F(SquareFrameTest, PaperMaskKeepsTheSizeAndLimitsTheAlpha) {
  ASSERT_TRUE(Make(kPaperMask, "ImagePaperMask"));
  // With no borders the mask has nothing to grow by, which is why 50 x 40 comes back unchanged
  // below.
  EXPECT_EQ(frame->leftBorder, 0);
  EXPECT_EQ(frame->ModifyPriority(), 1);
  // The mask's colours are black yet the result stays blue, so only its alpha counts. Stretched to
  // 50 x 40, each mask pixel covers 5 x 4 pixels: the opaque one covers the corner, and (25, 20)
  // falls on one with alpha 128.
  FramedPicture mask(10, 10, RGBA{0, 0, 0, 128});
  mask.At(0, 0) = RGBA{0, 0, 0, 255};
  frame->border = frames.Share(mask, frame);
  ASSERT_TRUE(Run(FramedPicture(50, 40, kFrameBlue)));
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(ResultAt(out, w, h, 25, 20), (RGBA{20, 20, 220, 128}));
  EXPECT_EQ(ResultAt(out, w, h, 0, 0), kFrameBlue) << "the mask's opaque corner, scaled";
}

TEST(SquareFrameEdges, TiledEdgeIsDrawnInOverlappingCopies) {
  // A length of 24 holds 2.4 pieces of 10, so two are drawn, 12 apart. Each is 12 + 0.9 long, so
  // the first reaches 0.9 into the second and no gap shows at the joint.
  const auto copies = ImageSquareFrame::EdgeCopies(24, 10, 0.9, true);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_DOUBLE_EQ(copies[0].offset, 0);
  EXPECT_DOUBLE_EQ(copies[0].length, 12.9);
  EXPECT_DOUBLE_EQ(copies[1].offset, 12);
  EXPECT_EQ(ImageSquareFrame::EdgeCopies(4, 10, 0.9, true).size(), 1u) << "at least once";
  // Without tiling one piece covers the whole edge and the overlap is not added.
  const auto stretched = ImageSquareFrame::EdgeCopies(24, 10, 0.9, false);
  ASSERT_EQ(stretched.size(), 1u);
  EXPECT_DOUBLE_EQ(stretched[0].length, 24);
}

TEST_F(SquareFrameTest, OutOfRangeBordersAreRefusedAndLogged) {
  ASSERT_TRUE(Make(kSquareBorder, "ImageSquareBorder"));
  frame->border = frames.Share(FramedPicture(60, 60, kFrameRed), frame);
  frame->rightBorder = 100000;
  // Capturing has to begin before the run, because the message is written while the border is
  // being checked.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Run(FramedPicture(10, 10, kFrameBlue)));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ImageSquareBorder \"f\": right_border 100000"),
            std::string::npos);
  int sw = 10, sh = 10, dx = 0, dy = 0;
  // The size calculation refuses the same border, so it does not announce a growth that the
  // drawing would not deliver.
  frame->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 10);
  // The border is put back in range first, so that the negative cover is the only odd value left.
  frame->rightBorder = 20;
  frame->topCover = -1;
  EXPECT_TRUE(Run(FramedPicture(10, 10, kFrameBlue))) << "covers count for the square frame only";
}

TEST_F(SquareFrameTest, ScalingTheFrameScalesItsCoversAndBorders) {
  ASSERT_TRUE(Make(kSquareBorder, "ImageSquareBorder"));
  // The first factor scales left and right, the second top and bottom. Borders of 20 become 30 and
  // 10. Covers of 5 become 7.5 and 2.5, stored as 7 and 2.
  frame->ScaleFrameSizes(1.5f, 0.5f, 0, 0);
  EXPECT_EQ(frame->leftBorder, 30);
  EXPECT_EQ(frame->rightBorder, 30);
  EXPECT_EQ(frame->topBorder, 10);
  EXPECT_EQ(frame->leftCover, 7) << "7.5 truncated";
  EXPECT_EQ(frame->bottomCover, 2);
}

TEST(SquareFrameScriptClasses, ThreeClassesShareTheNativeClass) {
  frame_testing::FrameHost frames;
  struct Row {
    const char* name;
    const char* title;
  };
  for (const Row& row : {Row{"ImageSquareFrame", "Image Square Frame"},
                         Row{"ImageSquareBorder", "Image Sqaure Paper Border"},
                         Row{"ImagePaperMask", "Image Paper Mask"}}) {
    auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType(row.name));
    ASSERT_NE(cls, nullptr) << row.name;
    EXPECT_STREQ(cls->DisplayName(), row.title);
    EXPECT_STREQ(cls->ClassifiedGroup(), "Paper");
    EXPECT_FALSE(cls->Listed());
  }
  // Each object sets only some attributes, so the others show the defaults: a's right cover stays
  // 5 although its left one is 2.
  ASSERT_EQ(frames.host.Compile("object a: ImageSquareFrame { left_cover = 2; tile_border = True; }"
                                " object b: ImageSquareBorder { top_border = 9; }"),
            0);
  auto* a = dynamic_cast<ImageSquareFrame*>(NamedObjectOf(frames.host.Root()->MyChild("a")));
  auto* b = dynamic_cast<ImageSquareFrame*>(NamedObjectOf(frames.host.Root()->MyChild("b")));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->leftCover, 2);
  EXPECT_EQ(a->rightCover, 5);
  EXPECT_EQ(a->tileBorder, 1);
  EXPECT_EQ(b->topBorder, 9);
  // Both objects have the same native type, so the kind has to come from the script class that
  // made them.
  EXPECT_EQ(b->kind, kSquareBorder);
  EXPECT_EQ(a->ClassID(), ClassIdByName("ImageSquareFrame"));
}

}  // namespace
