// Pictures mapped through projective matrices: result size, resampling,
// premultiplied alpha, the background and the limits.
#include "engine/platform/image/image_transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/geometry/matrix.h"
#include "engine/pixels/image_proxy.h"
#include "engine/platform/image/image_create.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kGreenBackground{0, 255, 0, 77};

// An RGBA picture of w x h from rows given top row first.
ImagePtr RGBAImage(int w, int h, const std::vector<RGBA>& topDown) {
  PixelBlock block = NewPixelBlock(topDown.size() * 4);
  auto* out = reinterpret_cast<RGBA*>(block.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(h - 1 - y) * size_t(w) + size_t(x)] = topDown[size_t(y * w + x)];
  return ImagePtr(CreateImage(std::move(block), nullptr, w, h, false));
}

// The pixel (y from the top) of a transformed picture as bytes.
RGBA At(ImageStruct& image, int x, int y) {
  float c[4] = {};
  EXPECT_TRUE(image.GetPixelColor(x, y, c, false)) << x << "," << y;
  auto byte = [](float v) { return uint8_t(v * 255 + 0.5f); };
  return RGBA{byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

TEST(TransformImageTest, IdentityGivesOneMoreRowAndColumnInTheBackground) {
  ImagePtr source = RGBAImage(3, 2, {kRed, kBlue, kRed, kBlue, kRed, kBlue});
  Matrix3 m;
  InitialMatrix(m);
  ImagePtr out(TransformImageStruct(source.get(), m, kImageTransformBilinear, kGreenBackground));
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->Width(), 4);
  ASSERT_EQ(out->Height(), 3);
  EXPECT_TRUE(IfUseAlpha(out.get()));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*out, x, y), At(*source, x, y)) << x << "," << y;
  for (int y = 0; y < 3; ++y) EXPECT_EQ(At(*out, 3, y), kGreenBackground);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*out, x, 2), kGreenBackground);

  // Bicubic sampling reaches one pixel further: the extra column repeats
  // the edge.
  out.reset(TransformImageStruct(source.get(), m, kImageTransformBicubic, kGreenBackground));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(At(*out, 3, 0), kRed);
  EXPECT_EQ(At(*out, 0, 2), kBlue);

  // Any other mode leaves every byte at 255.
  out.reset(TransformImageStruct(source.get(), m, 0, kGreenBackground));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Width(), 4);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(out->Rgba());
  for (int k = 0; k < 4 * 3 * 4; ++k) ASSERT_EQ(bytes[k], 255) << k;
}

// A clear neighbour lends its alpha but not its colour.
TEST(TransformImageTest, ColoursAreInterpolatedPremultipliedByAlpha) {
  ImagePtr source = RGBAImage(2, 1, {kRed, RGBA{0, 0, 255, 0}});
  Matrix3 m;
  scale_2d(2, 1, m);
  ImagePtr out(TransformImageStruct(source.get(), m, kImageTransformBilinear, kGreenBackground));
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->Width(), 5);
  EXPECT_EQ(At(*out, 0, 0), kRed);
  EXPECT_EQ(At(*out, 1, 0), (RGBA{255, 0, 0, 128})) << "half way: half the alpha, all red";
}

TEST(TransformImageTest, NativePicturesAreTransformedAs24BitPixels) {
  // 2 x 2 native pixels, blue, green, red: top row red, blue; bottom blue, red.
  ImagePtr source(CreateImage(nullptr, 2, 2, false, kBlue, false));
  uint8_t* bits = source->nativePixels.get();
  const uint8_t top[6] = {0, 0, 255, 255, 0, 0};
  std::memcpy(bits + 8, top, 6);
  // A quarter turn about the origin, then back into view: (x, y) -> (-y + 2, x).
  Matrix3 m = {{0, -1, 2}, {1, 0, 0}, {0, 0, 1}};
  ImagePtr out(TransformImageStruct(source.get(), m, kImageTransformBilinear, RGBA{9, 9, 9, 255}));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->rgbaPixels, nullptr);
  ASSERT_EQ(out->BitmapInfo()->header.bitCount, 24);
  ASSERT_EQ(out->Width(), 3);
  // Output (1, 0) comes from source (0, 1), blue; (2, 0) from (0, 0), red.
  EXPECT_EQ(At(*out, 1, 0), kBlue);
  EXPECT_EQ(At(*out, 2, 0), kRed);
  EXPECT_EQ(At(*out, 0, 0), (RGBA{9, 9, 9, 255})) << "from source x -1: the background";

  // An 8-bit picture goes through a 24-bit copy.
  ImagePtr indexed(CreateImage(0, 8, source.get()));
  ImagePtr fromIndexed(TransformImageStruct(indexed.get(), m, kImageTransformBilinear, RGBA{9, 9, 9, 255}));
  ASSERT_NE(fromIndexed, nullptr);
  EXPECT_EQ(At(*fromIndexed, 2, 0), kRed);
  EXPECT_EQ(indexed->BitmapInfo()->header.bitCount, 8) << "the source keeps its pixels";

  // Pixels lent to the buffer pool are taken back before they are read.
  TempFolder temp;
  ImageProxy pool;
  ASSERT_TRUE(pool.Configure(temp.Path(), 1 << 20));
  ASSERT_TRUE(static_cast<DibImageStruct*>(indexed.get())->PoolPixels(pool));
  ImagePtr fromPooled(TransformImageStruct(indexed.get(), m, kImageTransformBilinear, RGBA{9, 9, 9, 255}));
  ASSERT_NE(fromPooled, nullptr);
  EXPECT_EQ(At(*fromPooled, 2, 0), kRed);
  EXPECT_EQ(At(*fromPooled, 1, 0), kBlue);
}

TEST(TransformImageTest, NoPictureForASingularMatrixOrAnOversizedResult) {
  ImagePtr source = RGBAImage(2, 1, {kRed, kBlue});
  Matrix3 flat = {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}};
  EXPECT_EQ(TransformImageStruct(source.get(), flat, kImageTransformBilinear, kRed), nullptr);
  Matrix3 huge;
  scale_2d(1e6f, 1, huge);
  EXPECT_EQ(TransformImageStruct(source.get(), huge, kImageTransformBilinear, kRed), nullptr);
  Matrix3 m;
  InitialMatrix(m);
  EXPECT_EQ(TransformImageStruct(nullptr, m, kImageTransformBilinear, kRed), nullptr);
  ImagePtr empty(CreateEmptyImage());
  EXPECT_EQ(TransformImageStruct(empty.get(), m, kImageTransformBilinear, kRed), nullptr);
}

}  // namespace
