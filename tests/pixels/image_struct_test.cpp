// The picture in memory: its forms, the colour key and its mask, cloning
// and the ownership rules of shared pictures.
#include "engine/pixels/image_struct.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/row_bytes.h"
#include "engine/pixels/image_environment.h"
#include "engine/pixels/pixel_buffer.h"

namespace {

// Builds small pictures from literal pixel rows and drives them through their forms: native, RGBA,
// mask, effect, clone and resampled. Most tests make a picture with Native, which hands it to
// Keep, and then look at it through Color, the buffers or the control words. Pictures given to
// Keep belong to the fixture and are deleted in TearDown, so a test must not delete them itself.
// ImageHooks() is state shared by the whole program, so a test that sets a hook puts it back to
// nullptr before it ends.
class ImageStructTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (ImageStruct* image : images_) delete image;
  }

  // Takes ownership and returns the same pointer as the derived type. The cast is unchecked, so
  // only a DibImageStruct may be passed in.
  DibImageStruct* Keep(ImageStruct* image) {
    images_.push_back(image);
    return static_cast<DibImageStruct*>(image);
  }

  // A picture of `bits` bits from rows given top row first (each row
  // unpadded); rows are stored bottom-up and padded to 4.
  DibImageStruct* Native(int w, int bits, const std::vector<std::vector<uint8_t>>& topDown,
                         std::vector<RgbQuad> table = {}) {
    const int h = int(topDown.size());
    const int64_t stride = RowBytes(w, bits, 4);
    PixelBlock pixels = NewPixelBlock(size_t(stride * h));
    // Callers may give rows shorter than the stride, such as the single byte of a 1-bit row, so
    // the rest of each row has to be zeroed first.
    std::fill(pixels.get(), pixels.get() + stride * h, 0);
    // Row 0 of topDown lands in the last stored row. For 3 x 2 at 24 bits the stride is 12, so the
    // top row goes to byte 12 and the bottom row to byte 0. A row longer than the stride would run
    // into its neighbour.
    for (int y = 0; y < h; ++y) std::copy(topDown[y].begin(), topDown[y].end(), pixels.get() + stride * (h - 1 - y));
    auto info = DibInfo::Make(w, h, bits);
    info->colors = std::move(table);
    DibImageStruct* image = Keep(CreateEmptyImage());
    image->SetImage(std::move(info), std::move(pixels));
    return image;
  }

  // Returns the colour on the 0 to 255 scale, or an empty vector when GetPixelColor refuses the
  // position. A channel left unwritten would show up as -255.
  static std::vector<float> Color(ImageStruct* image, int x, int y) {
    float c[4] = {-1, -1, -1, -1};
    if (!image->GetPixelColor(x, y, c, false)) return {};
    return {c[0] * 255, c[1] * 255, c[2] * 255, c[3] * 255};
  }

  std::vector<ImageStruct*> images_;
};

TEST_F(ImageStructTest, FreshImageHasDefaults) {
  DibImageStruct* image = Keep(CreateEmptyImage());
  EXPECT_EQ(image->Width(), 0);
  EXPECT_EQ(image->Height(), 0);
  EXPECT_EQ(image->BitsPerPixel(), 24);  // the screen depth without a screen
  // The depth is asked for on each call and not stored at creation, so the same empty picture now
  // answers 32.
  ImageHooks().screenDepth = [] { return 32; };
  EXPECT_EQ(image->BitsPerPixel(), 32);
  ImageHooks().screenDepth = nullptr;
  EXPECT_FALSE(image->HasTransparency());
  EXPECT_EQ(image->control.a, 0x21u);
  EXPECT_EQ(image->control.b, 0x202u);
  EXPECT_EQ(image->alphaFactor, 1.0f);
  EXPECT_EQ(image->dotsPerInch, 72);
  EXPECT_FALSE(image->RGBABuffer());
  EXPECT_TRUE(Color(image, 0, 0).empty());
  image->SetRGBA(RGBA{255, 128, 0, 64});
  EXPECT_FLOAT_EQ(image->alphaFactor, 64 / 255.0f);
  EXPECT_FLOAT_EQ(image->redFactor, 1.0f);
  EXPECT_FLOAT_EQ(image->blueFactor, 0.0f);
  EXPECT_FLOAT_EQ(image->greenFactor, 128 / 255.0f);
  // The factors alone make the picture count as transparent; it still has no pixels.
  EXPECT_TRUE(image->HasTransparency());
}

TEST_F(ImageStructTest, PixelsReadFromTheTopInEveryNativeForm) {
  // RgbQuad holds blue first, so entry 1 is red 10, green 20, blue 30.
  const std::vector<RgbQuad> table = {RgbQuad{0, 0, 0, 0}, RgbQuad{30, 20, 10, 0}};
  struct Case {
    int bits;
    std::vector<std::vector<uint8_t>> rows;  // top row first
  };
  // Every case draws the same picture: the colour of entry 1 at the top right and black elsewhere.
  // At 1 and 4 bits the leftmost pixel sits in the high bits, so 0x40 and 0x01 both mean indices
  // 0, 1. 24 bits is blue first and 32 bits red first. 34 bits has an extra byte in front of red,
  // and its 0 here still reads as opaque.
  const Case cases[] = {
      {1, {{0x40}, {0x00}}},
      {4, {{0x01}, {0x00}}},
      {8, {{0, 1}, {0, 0}}},
      {24, {{0, 0, 0, 30, 20, 10}, {0, 0, 0, 0, 0, 0}}},
      {32, {{0, 0, 0, 255, 10, 20, 30, 255}, {0, 0, 0, 255, 0, 0, 0, 255}}},
      {34, {{0, 0, 0, 0, 0, 10, 20, 30}, {0, 0, 0, 0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    DibImageStruct* image = Native(2, c.bits, c.rows, table);
    EXPECT_EQ(Color(image, 1, 0), (std::vector<float>{10, 20, 30, 255})) << c.bits;
    EXPECT_EQ(Color(image, 1, 1), (std::vector<float>{0, 0, 0, 255})) << c.bits;
    // With a width of 2 the last valid x is 1, so x = 2 has no colour.
    EXPECT_TRUE(Color(image, 2, 0).empty()) << c.bits;
    // The RGBA form keeps rows bottom-up: the top-right pixel is the last.
    RGBA* rgba = image->RGBABuffer();
    ASSERT_TRUE(rgba) << c.bits;
    // Index 3 is stored row 1, column 1, which is the top right; index 1 below is the bottom
    // right.
    EXPECT_EQ(rgba[3], (RGBA{10, 20, 30, 255})) << c.bits;
    EXPECT_EQ(rgba[1], (RGBA{0, 0, 0, 255})) << c.bits;
    uint8_t* gray = image->GrayBuffer();
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray[0], 0);
  }
}

TEST_F(ImageStructTest, NativeAndRGBAFormsConvert) {
  DibImageStruct* image = Native(3, 8, {{0, 1, 2}}, {RgbQuad{1, 2, 3, 0}, RgbQuad{4, 5, 6, 0}, RgbQuad{7, 8, 9, 0}});
  image->ConvertToRGB24();
  EXPECT_EQ(image->BitmapInfo()->header.bitCount, 24);
  EXPECT_TRUE(image->BitmapInfo()->colors.empty());
  int rowBytes = 0;
  uint8_t* native = image->GetNativeBuffer(rowBytes, false);
  EXPECT_EQ(rowBytes, 12);
  // Each index becomes the blue, green, red bytes of its table entry: 9 bytes of pixels in a row
  // of 12.
  EXPECT_EQ(std::vector<uint8_t>(native, native + 9), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // 32-bit native pixels become the RGBA pixels when there are none.
  DibImageStruct* alpha = Native(1, 32, {{10, 20, 30, 40}});
  alpha->ConvertToRGB24();
  EXPECT_TRUE(IfUseAlpha(alpha));
  EXPECT_EQ(alpha->BitsPerPixel(), 32);
  EXPECT_EQ(alpha->Rgba()[0], (RGBA{10, 20, 30, 40}));
  // The native side is now 24 bits with blue first, so its first byte is the 30 that came third in
  // the RGBA pixel.
  EXPECT_EQ(alpha->nativePixels[0], 30);

  // RGBA pixels alone make 24-bit native pixels on request.
  DibImageStruct* rgbaOnly = Keep(CreateEmptyImage());
  PixelBlock rgba = NewPixelBlock(8);
  for (int i = 0; i < 8; ++i) rgba[i] = uint8_t(i + 1);
  rgbaOnly->SetRGBAImage(DibInfo::Make(2, 1, 32), std::move(rgba));
  // Dropping the info and setting the size by hand leaves only RGBA pixels and dimensions, so
  // GetNativeBuffer has to make both the native pixels and a new info.
  rgbaOnly->info.reset();
  rgbaOnly->width = 2;
  rgbaOnly->height = 1;
  // True asks for native pixels to be made when there are none. Two pixels take 6 bytes, padded to
  // a row of 8, and their alpha is left out.
  native = rgbaOnly->GetNativeBuffer(rowBytes, true);
  ASSERT_TRUE(native);
  EXPECT_EQ(rowBytes, 8);
  EXPECT_EQ(std::vector<uint8_t>(native, native + 6), (std::vector<uint8_t>{3, 2, 1, 7, 6, 5}));
  EXPECT_EQ(rgbaOnly->BitmapInfo()->header.bitCount, 24);
  std::vector<uint8_t> copy(8);
  EXPECT_TRUE(rgbaOnly->CopyNativeBuffer(copy));
  EXPECT_EQ(copy[3], 7);
  std::vector<uint8_t> small(4);
  // The copy needs the full 8 bytes; a smaller target is refused.
  EXPECT_FALSE(rgbaOnly->CopyNativeBuffer(small));

  // Without kImageKeepNative, making the RGBA pixels frees the native side.
  DibImageStruct* dropping = Native(1, 24, {{1, 2, 3}});
  // The flag is cleared before the RGBA pixels are made, because the native side is freed in that
  // step. The size survives it, as the width below shows.
  dropping->control.b &= ~uint32_t(kImageKeepNative);
  ASSERT_TRUE(dropping->RGBABuffer());
  EXPECT_FALSE(dropping->nativePixels);
  EXPECT_EQ(dropping->Width(), 1);
}

TEST_F(ImageStructTest, EffectPixelsArePreferredUnlessBaseIsAsked) {
  DibImageStruct* image = Native(1, 24, {{1, 2, 3}});
  ASSERT_TRUE(image->RGBABuffer());
  // Only the pointers are compared, so the contents of this block do not matter.
  image->effectPixels = NewPixelBlock(4);
  int rowBytes = 0;
  EXPECT_EQ(image->GetRGBABuffer(rowBytes, false), image->EffectRgba());
  EXPECT_EQ(image->GetRGBABuffer(rowBytes, true), image->Rgba());
  EXPECT_EQ(rowBytes, 4);
  // With the busy flag set, missing RGBA pixels are not made from the native ones and the caller
  // gets null, which it must be ready for.
  image->control.a |= kImageBusy;
  image->rgbaPixels.reset();
  EXPECT_EQ(image->GetRGBABuffer(rowBytes, true), nullptr);
}

TEST_F(ImageStructTest, TransparentColourBuildsAMaskInDeviceForm) {
  // 3 x 2, 24 bits; the key (red 10, green 20, blue 30) at the top left and
  // the bottom right.
  const std::vector<uint8_t> key = {30, 20, 10}, other = {1, 1, 1};
  auto row = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b, const std::vector<uint8_t>& c) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
  };
  DibImageStruct* image = Native(3, 24, {row(key, other, other), row(other, other, key)});
  // The low byte is red: 0x0A is 10, 0x14 is 20 and 0x1E is 30, which in native order is the key
  // {30, 20, 10}.
  const uint32_t color = 0x021E140A;  // the allocator's marker is ignored
  EXPECT_TRUE(image->SetTransparentColor(color, 0, 0, true));
  ASSERT_TRUE(image->maskBits);
  // Device form: top row first, rows of 2 bytes.
  EXPECT_EQ(image->maskBits[0], 0x60);
  EXPECT_EQ(image->maskBits[2], 0xC0);
  EXPECT_EQ(image->maskInfo->header.bitCount, 1);
  EXPECT_EQ(image->maskInfo->colors[1], (RgbQuad{255, 255, 255, 0}));
  EXPECT_EQ(Color(image, 0, 0), (std::vector<float>{255, 255, 255, 0}));  // whitened, transparent
  EXPECT_EQ(Color(image, 1, 0)[3], 255);
  EXPECT_TRUE(image->HasTransparency());
  RGBA* rgba = image->RGBABuffer();
  // RGBA rows are bottom-up and 3 wide, so the top left is index 3 and the bottom right is index
  // 2.
  EXPECT_EQ(rgba[3].alpha, 0);  // top left
  EXPECT_EQ(rgba[2].alpha, 0);  // bottom right
  EXPECT_EQ(rgba[1].alpha, 255);
  EXPECT_FALSE(image->SetTransparentColor(color, 0, 0, true));  // unchanged

  // Colour 0 takes the mask away and gives the key colour back.
  EXPECT_FALSE(image->SetTransparentColor(0, 0, 0, true));
  EXPECT_FALSE(image->maskBits);
  EXPECT_EQ(image->TransparentColor(), 0u);
  EXPECT_EQ(Color(image, 0, 0), (std::vector<float>{10, 20, 30, 255}));
  // The RGBA pixels that already exist are restored too, without another call to RGBABuffer.
  EXPECT_EQ(image->Rgba()[3], (RGBA{10, 20, 30, 255}));

  // In DIB form the mask rows run bottom-up, padded to 4.
  DibImageStruct* dib = Native(3, 24, {row(key, other, other), row(other, other, key)});
  // The flag has to be cleared before the key is set, since it decides the row order and padding
  // in which the mask is built.
  dib->control.a &= ~uint32_t(kImageMaskDeviceForm);
  EXPECT_TRUE(dib->SetTransparentColor(color, 0, 0, true));
  EXPECT_EQ(dib->maskBits[0], 0xC0);
  EXPECT_EQ(dib->maskBits[4], 0x60);
  EXPECT_EQ(Color(dib, 2, 1)[3], 0);
  // Setting the key does not make RGBA pixels; they appear on the first RGBABuffer call, which
  // then takes its alpha from the mask.
  EXPECT_EQ(dib->Rgba(), nullptr);
  EXPECT_EQ(dib->RGBABuffer()[2].alpha, 0);
}

TEST_F(ImageStructTest, TransparentColourOfIndexedPictures) {
  const std::vector<RgbQuad> table = {RgbQuad{0, 0, 0, 0}, RgbQuad{30, 20, 10, 0}};
  // 4 bits: a table without the colour still gives a mask, all opaque.
  DibImageStruct* four = Native(2, 4, {{0x01}}, table);
  // Red 255 is not in the table, so both pixels stay opaque: bits 11, or 0xC0. The index -1
  // records that no entry matched.
  EXPECT_TRUE(four->SetTransparentColor(0x0000FF, 0, 0, true));
  EXPECT_EQ(four->maskBits[0], 0xC0);
  EXPECT_EQ(four->transparentIndex, -1);
  // 8 bits: the matching entry turns white and its pixels transparent;
  // colour 0 restores the entry.
  DibImageStruct* eight = Native(2, 8, {{0, 1}}, table);
  EXPECT_TRUE(eight->SetTransparentColor(0x1E140A, 0, 0, true));
  EXPECT_EQ(eight->transparentIndex, 1);
  EXPECT_EQ(eight->BitmapInfo()->colors[1], (RgbQuad{255, 255, 255, 0}));
  // Pixel 0 has index 0 and stays opaque, pixel 1 has the key's index and is cleared: bits 10, or
  // 0x80.
  EXPECT_EQ(eight->maskBits[0], 0x80);
  EXPECT_FALSE(eight->SetTransparentColor(0, 0, 0, true));
  EXPECT_EQ(eight->BitmapInfo()->colors[1], (RgbQuad{30, 20, 10, 0}));
  // 8 bits without the colour: no mask.
  DibImageStruct* missing = Native(2, 8, {{0, 1}}, table);
  EXPECT_FALSE(missing->SetTransparentColor(0x0000FF, 0, 0, true));
  EXPECT_FALSE(missing->maskBits);
  // 1 bit with the key at entry 1: the mask is the pixels inverted.
  DibImageStruct* one = Native(8, 1, {{0x0F}}, table);
  EXPECT_TRUE(one->SetTransparentColor(0x1E140A, 0, 0, true));
  // The last four pixels have index 1, the key, so only the first four are opaque.
  EXPECT_EQ(one->maskBits[0], 0xF0);
}

TEST_F(ImageStructTest, ToleranceSoftensTheRGBAFormWithoutMask) {
  DibImageStruct* image = Native(2, 24, {{100, 100, 100, 110, 110, 110}});
  // The last argument asks for no mask, so the key takes effect only when the RGBA form is made.
  // Distance 0 gives alpha 0; distance 10, between 5 and 20, gives 10 / 20 of 255, cut to 127.
  image->SetTransparentColor(0x646464, 5, 20, false);
  EXPECT_FALSE(image->maskBits);
  RGBA* rgba = image->RGBABuffer();
  EXPECT_EQ(rgba[0].alpha, 0);
  EXPECT_EQ(rgba[1].alpha, uint8_t(10.0f / 20 * 255));
}

TEST_F(ImageStructTest, CloneCopiesPixelsAndMaskButNotTheColourKey) {
  DibImageStruct* image = Native(2, 24, {{30, 20, 10, 1, 1, 1}});
  image->SetTransparentColor(0x1E140A, 0, 0, true);
  image->SetRGBA(RGBA{255, 255, 255, 128});
  image->control.a |= kImageInterlaced;
  DibImageStruct* copy = Keep(image->Clone());
  EXPECT_EQ(copy->TransparentColor(), 0u);
  ASSERT_TRUE(copy->maskBits);
  // The clone must have blocks of its own, since each picture is deleted separately.
  EXPECT_NE(copy->maskBits.get(), image->maskBits.get());
  EXPECT_EQ(copy->maskBits[0], image->maskBits[0]);
  EXPECT_NE(copy->nativePixels.get(), image->nativePixels.get());
  EXPECT_EQ(copy->nativePixels[3], 1);
  EXPECT_FLOAT_EQ(copy->alphaFactor, 128 / 255.0f);
  EXPECT_FALSE(copy->control.a & kImageInterlaced);
  // The clone needs this flag to read the copied mask in the right row order, whereas the
  // interlaced flag is not carried over.
  EXPECT_TRUE(copy->control.a & kImageMaskDeviceForm);
}

TEST_F(ImageStructTest, SharedPicturesAreOnlyMarkedOnDelete) {
  // This picture is not given to Keep: the test deletes it itself, and TearDown would delete it
  // again.
  ImageStruct* image = CreateEmptyImage();
  image->control.b |= kImageSharedData;
  image->nativePixels = NewPixelBlock(16);
  // With shared data this only sets the request flag, so the picture can still be read on the next
  // line.
  DeleteImageStruct(image);
  EXPECT_TRUE(image->control.b & kImageDeleteRequested);
  FreeImagePixels(image);
  EXPECT_TRUE(image->nativePixels);
  // FreeImagePixels leaves the pixels alone while a shared bit is set. Once these are cleared the
  // same call frees them.
  image->control.b &= ~kImageSharedMask;
  FreeImagePixels(image);
  EXPECT_FALSE(image->nativePixels);
  DeleteImageStruct(image);
  DeleteImageStruct(nullptr);
}

TEST_F(ImageStructTest, ResampleKeepsTheAspectAndDropsTheMask) {
  std::vector<std::vector<uint8_t>> rows(50, std::vector<uint8_t>(600, 7));
  DibImageStruct* image = Native(200, 24, rows);
  image->SetTransparentColor(0x070707, 0, 0, true);
  // A height of 0 is worked out from the width: 50 * 100 / 200 = 25.
  EXPECT_TRUE(image->ResampleSize(100, 0, 0));
  EXPECT_EQ(image->Width(), 100);
  EXPECT_EQ(image->Height(), 25);
  EXPECT_FALSE(image->maskBits);
  // Every pixel had the key colour and was turned white by SetTransparentColor. Resampling drops
  // the mask but works on those white pixels and does not bring the 7s back.
  EXPECT_EQ(image->nativePixels[0], 255);  // the whitened key pixels
  // Asking for the size it already has counts as success, while 0 for both sides gives nothing to
  // work from and is refused.
  EXPECT_TRUE(image->ResampleSize(100, 25, 0));
  EXPECT_FALSE(image->ResampleSize(0, 0, 0));

  DibImageStruct* rgba = Native(4, 32, {{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}});
  // Moves the pixels into the RGBA form, so the resize has to keep alpha and renew both forms: the
  // native byte checked below is the blue 3.
  rgba->ConvertToRGB24();
  EXPECT_TRUE(rgba->ResampleSize(2, 2, 0));
  EXPECT_EQ(rgba->Width(), 2);
  EXPECT_EQ(rgba->Rgba()[3], (RGBA{1, 2, 3, 4}));
  EXPECT_EQ(rgba->nativePixels[0], 3);
  EXPECT_FALSE(rgba->ResampleSize(1e9f, 1, 0));
  EXPECT_FALSE(Keep(CreateEmptyImage())->ResampleSize(10, 10, 0));
  EXPECT_FALSE(rgba->ResampleSize(-4, 2, 0));

  // The filter decides: nearest takes source pixel 0, span averaging 0 to 2.
  for (const auto& [filter, first] : {std::pair{0, 0}, std::pair{1, 30}}) {
    DibImageStruct* row = Native(4, 32, {{0, 0, 0, 255, 30, 30, 30, 255, 60, 60, 60, 255, 90, 90, 90, 255}});
    row->ConvertToRGB24();
    ASSERT_TRUE(row->ResampleSize(2, 1, filter));
    EXPECT_EQ(row->Rgba()[0].red, first) << "filter " << filter;
    EXPECT_EQ(row->Rgba()[1].red, 60) << "filter " << filter;
  }
}

TEST_F(ImageStructTest, FormatAndControlWords) {
  DibImageStruct* image = Native(2, 4, {{0x01}}, {RgbQuad{}, RgbQuad{1, 2, 3, 0}});
  int w = 0, h = 0, bits = 0, count = 0;
  const RgbQuad* table = nullptr;
  image->GetFormat(w, h, bits, table, count);
  EXPECT_EQ(bits, 4);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(table[1], (RgbQuad{1, 2, 3, 0}));
  EXPECT_EQ(image->DisplaySize(), (WH{2, 1}));
  // The size is a length: the display scale is the drawing's to apply.
  ImageHooks().pixelLength = [] { return 1.5f; };
  ImageHooks().displayScale = [] { return 2.0f; };
  EXPECT_EQ(image->DisplaySize(), (WH{3, 1.5f}));
  ImageHooks().pixelLength = nullptr;
  ImageHooks().displayScale = nullptr;
  ImageControlWord word;
  // The words are read, changed and written back as a whole, so the flags already set survive.
  GetImageControlWord(image, word);
  word.b |= kImageOpaqueWithoutMask;
  SetImageControlWord(image, word);
  EXPECT_TRUE(image->control.b & kImageOpaqueWithoutMask);
  image->SetImageDCSustained(true);
  EXPECT_TRUE(image->control.a & kImageDeviceSustained);
  // Drawing with alpha needs RGBA pixels as well as transparency. The opaque flag set further down
  // overrides both.
  EXPECT_FALSE(IfDrawAlpha(image));
  image->RGBABuffer();
  image->alphaFactor = 0.5f;
  EXPECT_TRUE(IfDrawAlpha(image));
  image->control.a |= kImageOpaque;
  EXPECT_FALSE(IfDrawAlpha(image));
  EXPECT_FALSE(IsSpecificBlend());
  ImageHooks().blendFactors = [](int32_t& s, int32_t& d) { s = 0x302, d = 0x303; };
  // This pair counts as the ordinary blend, just like having no hook at all; the pair 1, 0 below
  // counts as specific.
  EXPECT_FALSE(IsSpecificBlend());
  ImageHooks().blendFactors = [](int32_t& s, int32_t& d) { s = 1, d = 0; };
  EXPECT_TRUE(IsSpecificBlend());
  ImageHooks().blendFactors = nullptr;
}

}  // namespace
