// Pictures lending their pixels to the buffer pool: the pool may write them
// out, and the picture takes them back, the same bytes, when it needs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "engine/pixels/image_proxy.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using ImagePtr = std::unique_ptr<DibImageStruct>;

// A 10 x 10 24-bit picture whose pixels count up from `seed` (300 bytes of
// native pixels with their padding: rows of 32 bytes, 320 in all).
ImagePtr Native(uint8_t seed) {
  // The cast is unchecked and relies on CreateEmptyImage making a DibImageStruct.
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  const int64_t size = RowBytes(10, 24, 4) * 10;
  PixelBlock bits = NewPixelBlock(size_t(size));
  // The padding bytes are filled as well, so a comparison of all 320 bytes would also notice
  // changed padding.
  for (int64_t k = 0; k < size; ++k) bits[size_t(k)] = uint8_t(seed + k);
  image->SetImage(DibInfo::Make(10, 10, 24), std::move(bits));
  return image;
}

// A 10 x 10 picture of RGBA pixels (400 bytes) of one colour.
ImagePtr Rgba(RGBA colour) {
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  PixelBlock pixels = NewPixelBlock(400);
  // 100 pixels of 4 bytes fill the 400 bytes exactly; 32-bit rows need no padding.
  for (int k = 0; k < 100; ++k) reinterpret_cast<RGBA*>(pixels.get())[k] = colour;
  image->SetRGBAImage(DibInfo::Make(10, 10, 32), std::move(pixels));
  return image;
}

// The budget of 500 holds either test picture, 320 or 400 bytes, but not both. Pictures are locals
// of the test body and are destroyed before the pool, which they need when they give their entries
// up.
class ImageStructPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pool.Configure(temp.Path(), 500)); }
  TempFolder temp;
  ImageProxy pool;
};

TEST_F(ImageStructPoolTest, LentPixelsAreWrittenOutAndComeBackUnchanged) {
  ImagePtr first = Native(3);
  // Copied beforehand, because lending moves the pixels out of the picture and leaves nativePixels
  // null.
  const std::vector<uint8_t> before(first->nativePixels.get(), first->nativePixels.get() + 320);
  ASSERT_TRUE(first->PoolPixels(pool));
  EXPECT_FALSE(first->nativePixels);
  EXPECT_GE(first->nativePoolIndex, 0);
  EXPECT_EQ(pool.Held(), 320);

  ImagePtr second = Rgba(RGBA{9, 8, 7, 6});
  // 320 + 400 = 720 exceeds 500, so the first picture's pixels are written out to make room.
  ASSERT_TRUE(second->PoolPixels(pool));
  EXPECT_FALSE(pool.IsInMemory(first->nativePoolIndex)) << "the budget of 500 sends the larger buffer out";
  EXPECT_TRUE(IfUseAlpha(second.get())) << "lent RGBA pixels still count";
  EXPECT_EQ(second->BitsPerPixel(), 32);

  float colour[4];
  // Reading a colour takes the lent pixels back without being asked. Rows are stored bottom-up, so
  // (0, 9) is the first stored pixel, with bytes 3, 4, 5 in the order blue, green, red; hence red
  // is 5.
  ASSERT_TRUE(first->GetPixelColor(0, 9, colour, false));
  EXPECT_EQ(first->nativePoolIndex, -1);
  ASSERT_TRUE(first->nativePixels);
  EXPECT_EQ(std::vector<uint8_t>(first->nativePixels.get(), first->nativePixels.get() + 320), before);
  EXPECT_FLOAT_EQ(colour[0], 5 / 255.0f) << "red of the first pixel, read back from the swap file";

  // Asking for the buffer also ends the loan, and the entry is released with it.
  ASSERT_TRUE(second->RGBABuffer());
  EXPECT_EQ(second->Rgba()[99], (RGBA{9, 8, 7, 6}));
  EXPECT_EQ(pool.Held(), 0) << "both entries given up";
}

TEST_F(ImageStructPoolTest, ReplacedFreedAndDeletedPicturesGiveTheirEntriesUp) {
  ImagePtr image = Native(1);
  ASSERT_TRUE(image->PoolPixels(pool));
  // Kept separately, since the picture resets its own index to -1 when it gives the entry up.
  const int entry = image->nativePoolIndex;
  // New pixels arrive while the old ones are still lent. The old entry must be released here, or a
  // later take-back could replace the new picture with the old one.
  image->SetImage(DibInfo::Make(10, 10, 24), NewPixelBlock(320));
  EXPECT_EQ(image->nativePoolIndex, -1);
  EXPECT_EQ(pool.GetEntry(entry), nullptr) << "the old pixels' entry is free";

  ASSERT_TRUE(image->PoolPixels(pool));
  FreeImagePixels(image.get());
  EXPECT_EQ(image->nativePoolIndex, -1);
  EXPECT_EQ(pool.Held(), 0);

  ImagePtr lent = Rgba(RGBA{1, 2, 3, 4});
  ASSERT_TRUE(lent->PoolPixels(pool));
  // Deleting a picture with lent pixels must release the entry, as nothing else knows its index.
  lent.reset();
  EXPECT_EQ(pool.Held(), 0);
  EXPECT_TRUE(pool.RingOrder().empty());
}

TEST_F(ImageStructPoolTest, PixelsThatCannotBeReadBackStayInThePool) {
  ImagePtr image = Rgba(RGBA{1, 2, 3, 4});
  ASSERT_TRUE(image->PoolPixels(pool));
  const int entry = image->rgbaPoolIndex;
  ASSERT_TRUE(pool.SwapEntryOut(entry));
  // With the buffer written out and its file removed, no copy of the pixels is left to read.
  ASSERT_EQ(::unlink(pool.SwapFileName(entry).c_str()), 0);
  EXPECT_FALSE(image->TakeBackPooledPixels());
  EXPECT_FALSE(image->rgbaPixels);
  // The index is kept after the failure, so the picture still knows its pixels are lent and does
  // not pass for one without any.
  EXPECT_EQ(image->rgbaPoolIndex, entry) << "still lent";
  EXPECT_EQ(image->RGBABuffer(), nullptr);
}

}  // namespace
