// Photos fitted into the holes of picture frames.
#include "engine/pixels/frame_hole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr RGBA kWood{120, 60, 20, 255};
constexpr RGBA kHole{0, 255, 0, 0};

// A w x h frame with a hole of the key colour over the box (inclusive).
std::vector<RGBA> Frame(int w, int h, RECT hole) {
  std::vector<RGBA> frame(size_t(w) * size_t(h), kWood);
  for (int y = hole.top; y <= hole.bottom; ++y)
    for (int x = hole.left; x <= hole.right; ++x) frame[size_t(y) * size_t(w) + size_t(x)] = kHole;
  return frame;
}

PixelBlock Picture(int w, int h, RGBA (*pixel)(int x, int y)) {
  PixelBlock block = NewPixelBlock(size_t(w) * size_t(h) * 4);
  RGBA* p = reinterpret_cast<RGBA*>(block.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
  return block;
}

TEST(FrameHole, MaskBoxKeyAndMarginLimit) {
  const std::vector<RGBA> frame = Frame(200, 120, RECT{50, 30, 149, 89});
  RECT box{};
  RGBA key{};
  PixelBlock mask = CreateFrameHoleMask(frame.data(), box, 200, 120, 0, key);
  ASSERT_TRUE(mask);
  EXPECT_EQ(key, kHole);
  EXPECT_EQ(box, (RECT{50, 30, 149, 89}));
  EXPECT_EQ(mask[size_t(60) * 200 + 100], 255);
  EXPECT_EQ(mask[size_t(60) * 200 + 10], 0);
  // A margin of 100 is limited to min(200, 120) / 4 = 30.
  mask = CreateFrameHoleMask(frame.data(), box, 200, 120, 100, key);
  EXPECT_EQ(box, (RECT{20, 0, 179, 119}));
  EXPECT_GT(mask[size_t(60) * 200 + 45], 0) << "softened edge";
  EXPECT_LT(mask[size_t(60) * 200 + 50], 255);
}

TEST(FrameHole, NoHoleLeavesThePicture) {
  std::vector<RGBA> frame(size_t(40) * 40, kWood);
  frame[size_t(20) * 40 + 20] = RGBA{1, 2, 3, 255};  // the centre, but opaque
  RECT box{};
  RGBA key{};
  PixelBlock mask = CreateFrameHoleMask(frame.data(), box, 40, 40, 3, key);
  ASSERT_TRUE(mask);
  EXPECT_GT(box.left, box.right);
  PixelBlock picture = Picture(8, 8, [](int, int) { return RGBA{9, 9, 9, 255}; });
  const uint8_t* before = picture.get();
  int w = 8, h = 8;
  FitImageIntoFrameHole(picture, w, h, frame.data(), mask.get(), 40, 40, box);
  EXPECT_EQ(picture.get(), before);
  EXPECT_EQ(w, 8);
}

TEST(FrameHole, AWidePhotoIsCroppedToTheMiddleColumnsThenScaled) {
  EXPECT_EQ(FrameHoleCrop(400, 300, 100, 100), (RECT{50, 0, 350, 300}));
  EXPECT_EQ(FrameHoleCrop(300, 400, 100, 100), (RECT{0, 50, 300, 350}));
  EXPECT_EQ(FrameHoleCrop(404, 400, 100, 100), (RECT{0, 0, 404, 400})) << "within 0.05";

  // Red tells the photo's column: x / 2.
  const std::vector<RGBA> frame = Frame(140, 140, RECT{20, 20, 119, 119});
  RECT box{};
  RGBA key{};
  PixelBlock mask = CreateFrameHoleMask(frame.data(), box, 140, 140, 0, key);
  PixelBlock photo = Picture(400, 300, [](int x, int) { return RGBA{uint8_t(x / 2), 0, 0, 255}; });
  int w = 400, h = 300;
  FitImageIntoFrameHole(photo, w, h, frame.data(), mask.get(), 140, 140, box);
  ASSERT_EQ(w, 140);
  ASSERT_EQ(h, 140);
  const RGBA* out = reinterpret_cast<const RGBA*>(photo.get());
  // Hole column 0 averages photo columns 50 to 52, the last 347 to 349.
  EXPECT_EQ(out[size_t(60) * 140 + 20].red, 25);
  EXPECT_NEAR(out[size_t(60) * 140 + 119].red, 173, 1);
  EXPECT_EQ(out[size_t(60) * 140 + 10], kWood) << "the frame outside the hole";
}

TEST(FrameHole, MaskValuesBlendAndSolidOnesCopyThePicture) {
  const std::vector<RGBA> frame = Frame(4, 1, RECT{0, 0, 3, 0});
  std::vector<RGBA> framed = frame;
  for (RGBA& p : framed) p = RGBA{200, 100, 0, 255};
  const uint8_t mask[4] = {252, 255, 0, 51};
  PixelBlock picture = Picture(4, 1, [](int, int) { return RGBA{0, 0, 250, 77}; });
  int w = 4, h = 1;
  FitImageIntoFrameHole(picture, w, h, framed.data(), mask, 4, 1, RECT{0, 0, 3, 0});
  const RGBA* out = reinterpret_cast<const RGBA*>(picture.get());
  EXPECT_EQ(out[0], (RGBA{0, 0, 250, 77}));
  EXPECT_EQ(out[1], (RGBA{0, 0, 250, 77}));
  EXPECT_EQ(out[2], (RGBA{200, 100, 0, 255}));
  EXPECT_EQ(out[3], (RGBA{160, 80, 50, 77}));
}

// Borders are counted alike on every side: a frame of 10 x 10 pixels with
// borders 2 (left), 3 (right), 1 (bottom row) and 4 (top rows).
TEST(FrameHole, MarginsCountTheBorderPixelsOnEachSide) {
  const std::vector<RGBA> frame = Frame(10, 10, RECT{2, 1, 6, 5});
  EXPECT_EQ(GetFrameHoleMargins(frame.data(), 10, 10), (std::array<int, 4>{2, 3, 1, 4}));
  // A hole that reaches the edges leaves no border; the limit is alpha 60.
  std::vector<RGBA> open(size_t(6) * 4, RGBA{0, 0, 0, 60});
  EXPECT_EQ(GetFrameHoleMargins(open.data(), 6, 4), (std::array<int, 4>{0, 0, 0, 0}));
  // An opaque centre is all border: the centre pixel counts on each side.
  std::vector<RGBA> solid(size_t(6) * 4, RGBA{0, 0, 0, 61});
  EXPECT_EQ(GetFrameHoleMargins(solid.data(), 6, 4), (std::array<int, 4>{4, 3, 3, 2}));
  EXPECT_EQ(GetFrameHoleMargins(nullptr, 6, 4), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(GetFrameHoleMargins(solid.data(), 0, 4), (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
