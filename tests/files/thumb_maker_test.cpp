// The thumbnail maker: pictures are brought to the cell size, reduced
// decodes that came out small are enlarged to it, small pictures are kept.
#include "engine/files/thumb_maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/files/thumb_test_support.h"

namespace {

using thumb_testing::kCell;
using thumb_testing::ThumbTest;
using thumb_testing::WritePicture;

TEST(ThumbResize, LargePicturesShrinkReducedDecodesGrowSmallPicturesStay) {
  const struct {
    int w, h, sourceW, sourceH;
    double factor;
  } cases[] = {
      {60, 40, 60, 40, 1.0},        // smaller than the cell: kept
      {50, 38, 4000, 3000, 1.6},    // a reduced decode below the cell
      {200, 100, 200, 100, 0.4},    // wider than the cell
      {100, 300, 100, 300, 80.0 / 300},
      {80, 60, 80, 60, 1.0},        // fits exactly
      {0, 10, 0, 10, 1.0},          // empty
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ThumbResizeFactor(c.w, c.h, c.sourceW, c.sourceH, kCell), c.factor) << c.w << "x" << c.h;
}

class ThumbMakerTest : public ThumbTest {};

TEST_F(ThumbMakerTest, AReducedDecodeOfABigPictureIsEnlargedToTheCell) {
  ImagePtr small(CreateImage(PixelBlock(), 50, 38, false, RGBA{9, 9, 9, 255}, true));
  small->fullWidth = 4000;
  small->fullHeight = 3000;
  ImagePtr fitted = FitThumbImage(std::move(small), kCell);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->Width(), 80);
  EXPECT_EQ(fitted->Height(), 61);

  ImagePtr little(CreateImage(PixelBlock(), 60, 40, false, RGBA{9, 9, 9, 255}, true));
  ImageStruct* same = little.get();
  EXPECT_EQ(FitThumbImage(std::move(little), kCell).get(), same);
}

TEST_F(ThumbMakerTest, PicturesOfEveryKindComeOutWithinTheCell) {
  ThumbCache cache(Owner(), kCell, kCell);
  const struct {
    const char* name;
    int width, height, thumbW, thumbH;
  } cases[] = {
      {"wide.jpg", 800, 600, 80, 60},     // decoded at an eighth, then fitted
      {"tall.jiff", 300, 600, 40, 80},    // "jiff" is read as JPEG
      {"small.png", 60, 40, 60, 40},      // not enlarged
      {"big.bmp", 400, 100, 80, 20},
  };
  for (const auto& c : cases) {
    const std::string path = folder / c.name;
    ASSERT_TRUE(WritePicture(path, c.width, c.height, RGBA{10, 20, 30, 255})) << c.name;
    WH full{};
    ImagePtr thumb = MakeFileThumbImage(path, kCell, full, cache, nullptr);
    ASSERT_TRUE(thumb) << c.name;
    EXPECT_EQ(thumb->Width(), c.thumbW) << c.name;
    EXPECT_EQ(thumb->Height(), c.thumbH) << c.name;
    EXPECT_FLOAT_EQ(full.w, float(c.width) * cache.PixelUnit()) << c.name;
    EXPECT_FLOAT_EQ(full.h, float(c.height) * cache.PixelUnit()) << c.name;
  }
}

TEST_F(ThumbMakerTest, UnreadableAndUnknownFilesGiveNoThumbnail) {
  ThumbCache cache(Owner(), kCell, kCell);
  std::ofstream(folder / "broken.jpg") << "not a picture";
  std::ofstream(folder / "notes.txt") << "text";
  for (const char* name : {"broken.jpg", "notes.txt", "missing.png"}) {
    WH full{1, 1};
    EXPECT_FALSE(MakeFileThumbImage(folder / name, kCell, full, cache, nullptr)) << name;
    EXPECT_EQ(full.w, 0.0f);
  }
}

}  // namespace
