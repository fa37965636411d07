// The modifier base: lending a picture and its area, the pixel accessors
// of the image bits and of the saved copy, weights from the weight picture,
// the mask and the coverage map, and the loan that always takes the pixels
// back.
#include "engine/platform/image/modifiers/image_modifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/row_bytes.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

// A modifier that makes every pixel it is lent white, or stops at once.
class PaintModifier : public ImageModifier {
 public:
  PaintModifier() : ImageModifier(0, nullptr, nullptr) {}
  void Modify(ImageInBlocks*) override {
    ++passes;
    if (stopAtOnce) return;
    for (int r = 0; r < AreaHeight(); ++r)
      for (int c = 0; c < AreaWidth(); ++c)
        for (int i = 0; i < 4; ++i) GetModifyPixel(r, c)[i] = 255;
  }
  int passes = 0;
  bool stopAtOnce = false;
};

// A picture whose pixel at memory row y, column x is (x, y, x + y, 255).
std::vector<RGBA> Ramp(int width, int height) {
  std::vector<RGBA> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[size_t(y) * size_t(width) + size_t(x)] = RGBA{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
  return pixels;
}

uint8_t* Bytes(std::vector<RGBA>& pixels) { return reinterpret_cast<uint8_t*>(pixels.data()); }

class ImageModifierBaseTest : public ::testing::Test {
 protected:
  ~ImageModifierBaseTest() override { TreeNode::Free(modifier); }
  PaintModifier* modifier = new PaintModifier;
};

TEST_F(ImageModifierBaseTest, AreaIsClippedAndTheWeightOffsetFollows) {
  std::vector<RGBA> pixels = Ramp(100, 50);
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), nullptr, 100, 50, -10, -3, 20, 10, true, nullptr, 0, 0,
                                       nullptr, 0, 32));
  EXPECT_EQ(modifier->area, (RECT{0, 0, 9, 6}));
  EXPECT_EQ(modifier->requestedArea, (RECT{-10, -3, 9, 6}));
  EXPECT_EQ(modifier->weightOffsetX, 10);
  EXPECT_EQ(modifier->weightOffsetY, 3);
  EXPECT_EQ(modifier->stride, 400);
  EXPECT_EQ(modifier->bytesPerPixel, 4);

  // A 1 x 1 area is valid; an area wholly outside stores only the request.
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), nullptr, 100, 50, 5, 6, 1, 1, true, nullptr, 0, 0, nullptr, 0,
                                       32));
  EXPECT_EQ(modifier->area, (RECT{5, 6, 5, 6}));
  EXPECT_FALSE(modifier->SetImagePixels(Bytes(pixels), nullptr, 100, 50, 100, 0, 5, 5, true, nullptr, 0, 0, nullptr,
                                        0, 32));
  EXPECT_EQ(modifier->requestedArea, (RECT{100, 0, 104, 4}));
  EXPECT_EQ(modifier->area, (RECT{5, 6, 5, 6}));

  // Three-byte rows are padded to four bytes.
  std::vector<uint8_t> rgb(size_t(RowBytes(5, 24, 4)) * 2);
  ASSERT_TRUE(modifier->SetImagePixels(rgb.data(), nullptr, 5, 2, 0, 0, 5, 2, true, nullptr, 0, 0, nullptr, 0, 24));
  EXPECT_EQ(modifier->stride, 16);
  EXPECT_EQ(modifier->rowPadding, 1);
  EXPECT_EQ(modifier->bytesPerPixel, 3);
}

TEST_F(ImageModifierBaseTest, AccessorsCountRowsFromTheTop) {
  std::vector<RGBA> pixels = Ramp(8, 6);
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), nullptr, 8, 6, 2, 0, 3, 3, true, nullptr, 0, 0, nullptr, 0, 32));
  // Area row 0 is the top row, memory row 5.
  EXPECT_EQ(modifier->GetModifyPixel(0, 0)[0], 2);
  EXPECT_EQ(modifier->GetModifyPixel(0, 0)[1], 5);
  EXPECT_EQ(modifier->GetModifyPixel(-1, 0), nullptr);
  EXPECT_EQ(modifier->GetModifyPixel(0, 6), nullptr);
  EXPECT_EQ(modifier->GetModifyPixel2(-1, 0)[1], 5);
  EXPECT_EQ(modifier->GetModifyPixel2(0, 9)[0], 7);
  EXPECT_EQ(modifier->GetModifyPixel3(-1, 0)[1], 0);
  EXPECT_EQ(modifier->GetModifyPixel3(0, -3)[0], 7);
  // Without a saved copy the copy accessors read the image bits.
  EXPECT_EQ(modifier->GetModifyPixelInCopy(1, 1), modifier->GetModifyPixel(1, 1));
  EXPECT_EQ(modifier->lastCopyColumn, 3);
  EXPECT_EQ(modifier->lastCopyRow, 4);
}

TEST_F(ImageModifierBaseTest, SavedCopyAnswersSnapshotThenWholeCopyThenTiles) {
  const std::vector<RGBA> before = Ramp(8, 6);
  std::vector<RGBA> pixels = before;
  ImageInBlocks blocks(8, 6, 4, 4);
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), &blocks, 8, 6, 1, 1, 4, 3, true, nullptr, 0, 0, nullptr, 0, 32));
  // No whole copy and no tile: the image bits.
  pixels[size_t(4) * 8 + 1].red = 99;
  EXPECT_EQ(modifier->GetModifyPixelInCopy(0, 0)[0], 99);
  // A saved tile answers what was saved.
  blocks.CopyRectToBlocks(reinterpret_cast<const uint8_t*>(before.data()), 32, 0, 0, 8, 6, true);
  EXPECT_EQ(modifier->GetModifyPixelInCopy(0, 0)[0], 1);
  // The whole copy comes before the tiles.
  std::vector<RGBA> whole = Ramp(8, 6);
  whole[size_t(4) * 8 + 1].red = 42;
  blocks.wholePicture = reinterpret_cast<const uint8_t*>(whole.data());
  EXPECT_EQ(modifier->GetModifyPixelInCopy(0, 0)[0], 42);
  // The snapshot comes first, holds the area as it was when taken and
  // answers area positions only.
  pixels[size_t(4) * 8 + 1].red = 7;
  modifier->MakeCopyInTempBits();
  pixels[size_t(4) * 8 + 1].red = 8;
  EXPECT_EQ(modifier->GetModifyPixelInCopy(0, 0)[0], 7);
  EXPECT_EQ(modifier->GetModifyPixelInCopy(3, 0), nullptr);
  EXPECT_EQ(modifier->GetModifyPixelInCopy2(5, -2), modifier->GetModifyPixelInCopy(2, 0));
  EXPECT_EQ(modifier->GetModifyPixelInCopy3(3, 4), modifier->GetModifyPixelInCopy(0, 0));
  modifier->FreeTempBits();
  EXPECT_EQ(modifier->GetModifyPixelInCopy(0, 0)[0], 42);
}

TEST_F(ImageModifierBaseTest, WeightsComeFromAlphaMaskAndCoverage) {
  std::vector<RGBA> pixels = Ramp(4, 4);
  struct Case {
    uint8_t alpha;
    bool withWeights;
    uint8_t maskByte;
    bool withMask;
    int weight;
  };
  const Case cases[] = {
      {0, false, 128, true, 128}, {255, true, 128, true, 128}, {1, true, 255, true, 1}, {77, true, 0, false, 77}};
  for (const Case& test : cases) {
    std::vector<RGBA> weights(16, RGBA{0, 0, 0, test.alpha});
    std::vector<uint8_t> mask(16, test.maskByte);
    ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), nullptr, 4, 4, 0, 0, 4, 4, true,
                                         test.withWeights ? weights.data() : nullptr, 4, 4,
                                         test.withMask ? mask.data() : nullptr, 0, 32));
    EXPECT_EQ(modifier->MergeWeight(1, 2, nullptr), test.weight) << int(test.alpha) << " " << int(test.maskByte);
  }
  // A weight picture smaller than the area weighs the rest 0.
  std::vector<RGBA> small(4, RGBA{0, 0, 0, 255});
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), nullptr, 4, 4, 0, 0, 4, 4, true, small.data(), 2, 2, nullptr, 0,
                                       32));
  EXPECT_EQ(modifier->MergeWeight(1, 1, nullptr), 255);
  EXPECT_EQ(modifier->MergeWeight(2, 1, nullptr), 0);
}

TEST_F(ImageModifierBaseTest, CoverageAccumulatesAndPressureScalesIt) {
  std::vector<RGBA> pixels = Ramp(4, 4);
  std::vector<RGBA> weights(16, RGBA{0, 0, 0, 128});
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), nullptr, 4, 4, 0, 0, 4, 4, true, weights.data(), 4, 4, nullptr,
                                       0, 32));
  ImageInBlocks coverage(4, 4, 1, 128);
  EXPECT_EQ(modifier->MergeWeight(2, 3, &coverage), 128);
  EXPECT_EQ(modifier->MergeWeight(2, 3, &coverage), 192);
  EXPECT_EQ(*coverage.GetPixel(3, 2), 192);

  ImageInBlocks fresh(4, 4, 1, 128);
  modifier->weights = nullptr;
  modifier->pressure = 50;
  EXPECT_EQ(modifier->MergeWeight(0, 0, &fresh), 127);
  // A pressure above 100 cannot give a weight above 255.
  modifier->pressure = 300;
  EXPECT_EQ(modifier->MergeWeight(0, 0, &fresh), 255);
}

TEST_F(ImageModifierBaseTest, MergeAndCombineBlendOverTheSavedCopy) {
  const std::vector<RGBA> before(4, RGBA{100, 100, 100, 100});
  for (const uint8_t alpha : {uint8_t(255), uint8_t(0), uint8_t(51)}) {
    std::vector<RGBA> pixels = before;
    ImageInBlocks blocks(2, 2, 4, 128);
    blocks.wholePicture = reinterpret_cast<const uint8_t*>(before.data());
    std::vector<RGBA> weights(4, RGBA{0, 0, 0, alpha});
    ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), &blocks, 2, 2, 0, 0, 2, 2, true, weights.data(), 2, 2,
                                         nullptr, 0, 32));
    std::vector<RGBA> fresh(4, RGBA{200, 0, 255, 200});
    modifier->MergeModifyPixels(reinterpret_cast<const uint8_t*>(fresh.data()), nullptr);
    const int expected = (200 * alpha + 100 * (255 - alpha)) / 255;
    EXPECT_EQ(pixels[3].red, expected) << int(alpha);
    EXPECT_EQ(pixels[3].alpha, expected) << int(alpha);
    pixels.assign(4, RGBA{200, 0, 255, 200});
    modifier->CombineModifyPixels(nullptr);
    EXPECT_EQ(pixels[0].green, (100 * (255 - alpha)) / 255) << int(alpha);
  }
}

TEST_F(ImageModifierBaseTest, CreateModifyPixelsGivesTheAreaTopDown) {
  std::vector<RGBA> pixels = Ramp(5, 4);
  ImageInBlocks blocks(5, 4, 4, 128);
  ASSERT_TRUE(modifier->SetImagePixels(Bytes(pixels), &blocks, 5, 4, 1, 1, 3, 2, true, nullptr, 0, 0, nullptr, 0, 32));
  int w = 0, h = 0;
  PixelBlock area = modifier->CreateModifyPixels(w, h);
  ASSERT_TRUE(area);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Top row of the area: memory row 2, from column 1.
  EXPECT_EQ(area[0], 1);
  EXPECT_EQ(area[1], 2);
  EXPECT_EQ(area[size_t(3 * 4) + 1], 1);
}

TEST_F(ImageModifierBaseTest, ObjectImageIsAModifiedCopyAndTheLoanEnds) {
  const std::vector<RGBA> source = Ramp(3, 2);
  PixelBlock out;
  int w = 3, h = 2;
  ASSERT_TRUE(modifier->ModifyObjectImage(out, source.data(), w, h));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(source[0].red, 0);
  EXPECT_EQ(modifier->imageBits, nullptr);
  EXPECT_EQ(modifier->savedCopy, nullptr);

  // A pass that ends early still gives the pixels back.
  modifier->stopAtOnce = true;
  modifier->pressure = 40;
  modifier->useCopy = true;
  ASSERT_TRUE(modifier->ModifyObjectImage(out, source.data(), w, h));
  EXPECT_EQ(std::vector<uint8_t>(out.get(), out.get() + 24),
            std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(source.data()),
                                 reinterpret_cast<const uint8_t*>(source.data()) + 24));
  EXPECT_EQ(modifier->imageBits, nullptr);
  EXPECT_EQ(modifier->pressure, 40);
  EXPECT_TRUE(modifier->useCopy);

  // Empty and oversized pictures are refused before any allocation.
  int zero = 0, huge = 1 << 30;
  EXPECT_FALSE(modifier->ModifyObjectImage(out, source.data(), zero, h));
  EXPECT_FALSE(modifier->ModifyObjectImage(out, source.data(), huge, huge));
  EXPECT_EQ(modifier->passes, 2);
}

TEST_F(ImageModifierBaseTest, LoanOfAnAreaWithWeights) {
  const std::vector<RGBA> source = Ramp(6, 6);
  std::vector<RGBA> weights(4, RGBA{0, 0, 0, 255});
  {
    ModifierLoan loan(*modifier, source.data(), 6, 6, 4, 4, 4, 4, ModifierLoan::Weights{weights.data(), 2, 2});
    ASSERT_TRUE(loan.Lent());
    EXPECT_EQ(modifier->area, (RECT{4, 4, 5, 5}));
    EXPECT_EQ(modifier->weights, weights.data());
  }
  EXPECT_EQ(modifier->weights, nullptr);
  ModifierLoan missed(*modifier, source.data(), 6, 6, 10, 10, 2, 2, ModifierLoan::Weights{});
  EXPECT_FALSE(missed.Lent());
  missed.Modify();
  EXPECT_EQ(modifier->passes, 0);
  // A missed pass hands back the untouched copy.
  PixelBlock result = missed.TakeResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result[4], 1);
}

TEST(ImageModifierScriptClass, RegistersPressureAndTheAreaQuestion) {
  testing_support::DrawableScriptHost host;
  ObjClass* cls = InitializeImageModifierClass();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(RegisteredType("ImageModifier"), cls);
  EXPECT_EQ(InitializeImageModifierClass(), cls);
  // The class itself makes no objects: only filters do.
  EXPECT_EQ(cls->NewObject("m", nullptr), nullptr);
}

}  // namespace
