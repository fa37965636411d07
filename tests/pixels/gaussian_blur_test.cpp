// The two Gaussian blurs of pixel-buffer areas.
#include "engine/pixels/gaussian_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/pixels/image_in_blocks.h"

namespace {

PixelBufferDescriptor Whole(std::vector<uint8_t>& pixels, int w, int h, int bytes) {
  return PixelBufferDescriptor{pixels.data(), nullptr, 0, 0, w, h, w, h, bytes, 4};
}

using Blur = void (*)(const PixelBufferDescriptor&, double, double, int);

struct Form {
  const char* name;
  Blur blur;
};
const Form kForms[] = {{"runs", GaussianBlurRuns}, {"recursive", GaussianBlurRecursive}};

TEST(GaussianBlur, UniformAreasStayUniformAndSmallRadiiDoNothing) {
  for (const Form& form : kForms) {
    std::vector<uint8_t> pixels(size_t(PixelRowStride(9, 3, 4)) * 7, 173);
    PixelBufferDescriptor d = Whole(pixels, 9, 7, 3);
    form.blur(d, 4, 4, 3);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 27; ++x) ASSERT_NEAR(pixels[size_t(y) * 28 + size_t(x)], 173, form.blur == GaussianBlurRuns ? 0 : 1) << form.name;
    pixels[30] = 0;
    form.blur(d, 0.5, 0.9, 3);
    EXPECT_EQ(pixels[30], 0) << form.name;
  }
}

TEST(GaussianBlur, OneDirectionBlursOnlyAlongIt) {
  for (const Form& form : kForms) {
    // A single bright pixel of a 1-byte picture.
    std::vector<uint8_t> pixels(size_t(12) * 11, 0);
    pixels[size_t(5) * 12 + 5] = 255;
    PixelBufferDescriptor d = Whole(pixels, 11, 11, 1);
    form.blur(d, 0, 1, 1);
    EXPECT_GT(pixels[size_t(4) * 12 + 5], 0) << form.name << ": along the column";
    EXPECT_EQ(pixels[size_t(5) * 12 + 4], 0) << form.name << ": not along the row";
    EXPECT_LT(pixels[size_t(5) * 12 + 5], 255) << form.name;
  }
}

TEST(GaussianBlur, RunLengthSumsMatchTheDirectWeightedSum) {
  // The weights c(i) = trunc(255 exp(-i² / 2σ²)) for i = -L ... L - 1 over the
  // line, the ends repeated.
  const std::vector<int> line = {0, 0, 255, 255, 255, 10, 10, 90, 0, 0, 0, 0, 200};
  const double radius = 2;
  const double sigma = BlurSigma(radius);
  const int reach = int(std::ceil(std::sqrt(-2 * sigma * sigma * std::log(1.0 / 255))));
  std::vector<uint8_t> pixels(line.begin(), line.end());
  PixelBufferDescriptor d{pixels.data(), nullptr, 0, 0, int(line.size()), 1, int(line.size()), 1, 1, 1};
  GaussianBlurImage(&d, radius, 0, false);
  for (int p = 0; p < int(line.size()); ++p) {
    int64_t sum = 0, total = 0;
    for (int i = -reach; i < reach; ++i) {
      const int64_t c = i == 0 ? 255 : int64_t(std::exp(-double(i * i) / (2 * sigma * sigma)) * 255);
      sum += c * line[size_t(std::clamp(p + i, 0, int(line.size()) - 1))];
      total += c;
    }
    EXPECT_EQ(pixels[size_t(p)], sum / total) << p;
  }
}

TEST(GaussianBlur, KeepAlphaLeavesTheFourthByteOfFourBytePixels) {
  std::vector<uint8_t> pixels(size_t(5) * 5 * 4, 0);
  pixels[size_t(12) * 4] = 255;
  pixels[size_t(12) * 4 + 3] = 255;
  PixelBufferDescriptor d = Whole(pixels, 5, 5, 4);
  GaussianBlurImage(&d, 1, 1, true);
  EXPECT_GT(pixels[size_t(11) * 4], 0);
  EXPECT_EQ(pixels[size_t(11) * 4 + 3], 0);
  EXPECT_EQ(pixels[size_t(12) * 4 + 3], 255);
  // The recursive blur blurs every byte.
  std::vector<uint8_t> again(size_t(5) * 5 * 4, 0);
  again[size_t(12) * 4 + 3] = 255;
  PixelBufferDescriptor e = Whole(again, 5, 5, 4);
  GaussianBlurIIR(&e, 2, 2);
  EXPECT_GT(again[size_t(11) * 4 + 3], 0);
}

TEST(GaussianBlur, TheFirstPassReadsThePictureAsTheTilesSaveIt) {
  std::vector<uint8_t> pixels(size_t(8) * 8, 50);
  ImageInBlocks tiles(8, 8, 1, 8);
  tiles.CopyToBlocks(pixels.data(), 8, true);
  for (uint8_t& p : pixels) p = 200;
  PixelBufferDescriptor d{pixels.data(), &tiles, 0, 0, 8, 8, 8, 8, 1, 4};
  GaussianBlurRuns(d, 1, 1, 1);
  EXPECT_EQ(pixels[27], 50) << "blurred from the saved state";
}

TEST(GaussianBlur, OnlyTheAreaChanges) {
  std::vector<uint8_t> pixels(size_t(12) * 10, 0);
  pixels[size_t(5) * 12 + 5] = 255;
  PixelBufferDescriptor d{pixels.data(), nullptr, 4, 4, 7, 7, 10, 10, 1, 4};
  GaussianBlurRecursive(d, 8, 8, 1);
  EXPECT_EQ(pixels[size_t(3) * 12 + 5], 0);
  EXPECT_EQ(pixels[size_t(5) * 12 + 7], 0);
  EXPECT_GT(pixels[size_t(5) * 12 + 6], 0);
  d.x2 = 11;  // beyond the picture: refused
  pixels[0] = 255;
  GaussianBlurRuns(d, 3, 3, 1);
  EXPECT_EQ(pixels[1], 0);
}

}  // namespace
