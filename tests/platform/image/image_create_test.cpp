// New pictures from pixels, colours, patterns and bitmaps, and pictures
// re-encoded for files.
#include "engine/platform/image/image_create.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/image_types.h"
#include "engine/os/surface.h"
#include "engine/script/objects/data_pool.h"
#include "tests/support/kernel_types.h"

namespace {

// Builds pictures with the CreateImage overloads and compares sizes, headers and pixels with
// values worked out by hand. Results are read in two ways: PixelAt counts y from the top, while
// direct indexing into Rgba(), RGBABuffer() or nativePixels follows storage, whose first row is
// the bottom one. Native pixels are stored blue, green, red with padded rows; RGBA pixels have
// neither the swap nor padding. New pictures go into an ImagePtr, which owns them. The re-encoding
// tests share one source picture, and the last test hands its picture to a data pool instead.
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kClear{0, 0, 0, 0};

// A pixel (y from the top) as bytes red, green, blue, alpha.
std::vector<int> PixelAt(ImageStruct& image, int x, int y) {
  float c[4] = {-1, -1, -1, -1};
  // A refused read gives an empty vector, which can't equal a four-value expectation, so the
  // comparison in the calling test fails.
  if (!image.GetPixelColor(x, y, c, false)) return {};
  // Adding 0.5 rounds to the nearest byte. Plain truncation could turn 128, returned as roughly
  // 0.50196, into 127.
  return {int(c[0] * 255 + 0.5f), int(c[1] * 255 + 0.5f), int(c[2] * 255 + 0.5f), int(c[3] * 255 + 0.5f)};
}

std::vector<int> Bytes(RGBA c) { return {c.red, c.green, c.blue, c.alpha}; }

PixelBlock Block(const std::vector<uint8_t>& bytes) {
  // The bytes are copied into a block of their own because CreateImage takes the block over, while
  // the vector stays with the caller.
  PixelBlock block = NewPixelBlock(bytes.size());
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return block;
}

constexpr uint32_t kAlphaBits = kImageAlphaAltered | kImageUseAlpha;

TEST(CreateImageTest, AColourFillsRGBAOrNativePixelsAsAsked) {
  const RGBA colour{10, 20, 30, 40};
  ImagePtr rgba(CreateImage(nullptr, 4, 2, true, colour, false));
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->nativePixels, nullptr);
  // Comparing with the whole mask demands both flags; a plain non-zero check would pass with one
  // of them.
  EXPECT_EQ(rgba->control.a & kAlphaBits, kAlphaBits);
  EXPECT_EQ(rgba->Width(), 4);
  EXPECT_EQ(rgba->Height(), 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(rgba->Rgba()[k], colour);

  ImagePtr both(CreateImage(nullptr, 3, 2, true, colour, true));
  ASSERT_NE(both->nativePixels, nullptr);
  ASSERT_NE(both->BitmapInfo(), nullptr);
  EXPECT_EQ(both->BitmapInfo()->header.bitCount, 24);
  // Three 24-bit pixels take 9 bytes, rounded up to 12, so the second stored row begins at byte
  // 12.
  const uint8_t* row1 = both->nativePixels.get() + RowBytes(3, 24, 4);
  // Bytes 6 to 8 are the third pixel of that row, in blue, green, red order: the colour 10, 20, 30
  // reads as 30, 20, 10.
  EXPECT_EQ((std::vector<int>{row1[6], row1[7], row1[8]}), (std::vector<int>{30, 20, 10}));

  // Without alpha: 24-bit rows filled with an opaque colour; a clear colour
  // leaves them unfilled (black), never uninitialised.
  struct Case {
    RGBA colour;
    std::vector<int> expected;
  } cases[] = {{kBlue, {0, 0, 255, 255}}, {RGBA{0, 0, 255, 0}, {0, 0, 0, 255}}};
  for (const Case& c : cases) {
    ImagePtr native(CreateImage(nullptr, 5, 3, false, c.colour, false));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->rgbaPixels, nullptr);
    EXPECT_EQ(native->BitmapInfo()->header.bitCount, 24);
    // Five pixels of 3 bytes make 15, padded to 16 per row; three rows give 48.
    EXPECT_EQ(native->BitmapInfo()->header.imageSize, 16u * 3u);
    EXPECT_EQ(PixelAt(*native, 4, 2), c.expected);
    // Byte 15 is the one padding byte of the first stored row, and it must be zero whatever the
    // fill colour.
    EXPECT_EQ(native->nativePixels[15], 0) << "row padding";
  }

  // A zero or negative side gives no picture, with or without alpha.
  EXPECT_EQ(CreateImage(nullptr, 0, 2, true, colour, false), nullptr);
  EXPECT_EQ(CreateImage(nullptr, 4, -1, false, colour, false), nullptr);
}

TEST(CreateImageTest, GivenPixelsAreAdoptedAndNativeOnesMadeOnRequest) {
  const std::vector<uint8_t> rgba = {1, 2, 3, 255, 4, 5, 6, 128};
  ImagePtr plain(CreateImage(Block(rgba), nullptr, 2, 1, false));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->nativePixels, nullptr);
  EXPECT_EQ(plain->control.a & kAlphaBits, kAlphaBits);
  // The 24-bit header is there even though no native pixels were made.
  EXPECT_EQ(plain->BitmapInfo()->header.bitCount, 24);
  EXPECT_EQ(PixelAt(*plain, 1, 0), (std::vector<int>{4, 5, 6, 128}));

  ImagePtr native(CreateImage(Block(rgba), nullptr, 2, 1, true));
  ASSERT_NE(native->nativePixels, nullptr);
  // Bytes 3 to 5 hold the second pixel, so 4, 5, 6 comes back reversed. Its alpha of 128 has no
  // place in 24 bits.
  EXPECT_EQ((std::vector<int>{native->nativePixels[3], native->nativePixels[4], native->nativePixels[5]}),
            (std::vector<int>{6, 5, 4}));

  // A block passed as the second argument is native: one pixel of 3 bytes plus a padding byte. 9,
  // 8, 7 therefore reads as red 7, green 8, blue 9, with alpha reported as 255.
  ImagePtr bits(CreateImage(nullptr, Block({9, 8, 7, 0}), 1, 1, true));
  EXPECT_EQ(bits->rgbaPixels, nullptr);
  EXPECT_EQ(PixelAt(*bits, 0, 0), (std::vector<int>{7, 8, 9, 255}));
}

// Pattern rows are bottom-up: the first row of the pattern is the bottom
// row of the picture.
TEST(CreateImageTest, PatternsGiveTwoColourPictures) {
  // One byte describes a row of 8, highest bit leftmost, and a set bit takes the first colour.
  // 0xF0 makes the left half of the bottom row red, 0x0F the right half of the top row.
  const std::vector<uint8_t> pattern = {0xF0, 0x0F};  // 8 x 2
  const std::vector<int> red = Bytes(kRed);

  ImagePtr opaque(CreateImage(pattern, 8, 2, kRed, kBlue));
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->BitmapInfo()->header.bitCount, 24);
  // The header reports two colours although the pixels are stored as 24-bit values, not as
  // indices.
  EXPECT_EQ(opaque->BitmapInfo()->header.colorsUsed, 2u);
  EXPECT_EQ(opaque->maskBits, nullptr);
  EXPECT_EQ(PixelAt(*opaque, 0, 1), red);
  EXPECT_EQ(PixelAt(*opaque, 7, 1), Bytes(kBlue));
  EXPECT_EQ(PixelAt(*opaque, 0, 0), Bytes(kBlue));
  EXPECT_EQ(PixelAt(*opaque, 7, 0), red);

  // A clear background shows white and is masked out.
  ImagePtr masked(CreateImage(pattern, 8, 2, kRed, kClear));
  ASSERT_NE(masked->maskBits, nullptr);
  EXPECT_TRUE(masked->HasTransparency());
  EXPECT_EQ(PixelAt(*masked, 0, 1), red);
  EXPECT_EQ(PixelAt(*masked, 7, 1), (std::vector<int>{255, 255, 255, 0}));
  EXPECT_EQ(PixelAt(*masked, 7, 0), red);
  // The buffer combines colours and mask, and is indexed from the bottom row: 7 is the bottom
  // right pixel, 8 + 7 the top right one.
  const RGBA* built = masked->RGBABuffer();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built[7].alpha, 0) << "bottom row, right: background";
  EXPECT_EQ(built[8 + 7], kRed);

  // Translucent colours: RGBA pixels whose alpha counts.
  const RGBA glass{0, 255, 0, 128};
  // One translucent colour is enough to choose RGBA storage; the opaque blue is stored the same
  // way, and there is no bitmap header.
  ImagePtr rgba(CreateImage(pattern, 8, 2, glass, kBlue));
  ASSERT_NE(rgba->rgbaPixels, nullptr);
  EXPECT_EQ(rgba->BitmapInfo(), nullptr);
  EXPECT_TRUE(IfUseAlpha(rgba.get()));
  EXPECT_EQ(rgba->Rgba()[0], glass);
  EXPECT_EQ(rgba->Rgba()[7], kBlue);
  EXPECT_EQ(rgba->Rgba()[8 + 7], glass);

  EXPECT_EQ(CreateImage(pattern, 12, 1, kRed, kBlue), nullptr) << "width not a multiple of 8";
  EXPECT_EQ(CreateImage(pattern, 8, 3, kRed, kBlue), nullptr) << "pattern shorter than its rows";
  // An empty pattern is refused too, since 8 x 1 needs one byte.
  EXPECT_EQ(CreateImage(std::span<const uint8_t>(), 8, 1, kRed, kBlue), nullptr);
}

TEST(CreateImageTest, ABitmapGivesNativePixels) {
  std::unique_ptr<os::Surface> bitmap = os::Surface::Create(3, 2);
  bitmap->Fill(os::Color32::FromRGB(0, 0, 255));
  bitmap->SetPixel(2, 0, os::Color32::FromRGB(255, 0, 0));
  ImagePtr image(CreateImage(bitmap.get()));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->BitmapInfo()->header.bitCount, 24);
  // The surface and PixelAt both count y from the top, so the pixel set at (2, 0) is found at (2,
  // 0).
  EXPECT_EQ(PixelAt(*image, 2, 0), Bytes(kRed));
  EXPECT_EQ(PixelAt(*image, 2, 1), Bytes(kBlue));
  EXPECT_EQ(CreateImage(static_cast<const os::Surface*>(nullptr)), nullptr);
}

class ReencodeTest : public ::testing::Test {
 protected:
  // 2 x 1: red, then grey 128 with alpha 200.
  ImagePtr source{CreateImage(Block({255, 0, 0, 255, 128, 128, 128, 200}), nullptr, 2, 1, true)};
};

TEST_F(ReencodeTest, TheSourceItselfWhenItAlreadyHasTheEncoding) {
  // The fixture still owns this pointer. Putting the result in another ImagePtr would free the
  // picture twice.
  EXPECT_EQ(CreateImage(0, 24, source.get()), source.get());
  EXPECT_EQ(CreateImage(0, 16, source.get()), nullptr);
  EXPECT_EQ(CreateImage(1, 8, source.get()), nullptr) << "no run-length encoding";
  EXPECT_EQ(CreateImage(0, 8, nullptr), nullptr);
}

TEST_F(ReencodeTest, ThirtyTwoBitsGiveFileOrderedPixels) {
  ImagePtr out(CreateImage(0, 32, source.get()));
  ASSERT_NE(out, nullptr);
  // Both pointers free what they hold, so a re-encoded picture must be a separate object.
  ASSERT_NE(out.get(), source.get());
  EXPECT_EQ(out->BitmapInfo()->header.bitCount, 32);
  EXPECT_EQ(out->BitmapInfo()->header.imageSize, 8u);
  EXPECT_EQ(out->nativePixels, nullptr);
  // The RGBA struct merely carries four bytes here: its red member holds blue and its blue member
  // holds red.
  EXPECT_EQ(out->Rgba()[0], (RGBA{0, 0, 255, 255})) << "blue, green, red, alpha";
  EXPECT_EQ(source->Rgba()[0], kRed) << "the source is untouched";
}

TEST_F(ReencodeTest, IndexedEncodingsMapToTheNearestEntry) {
  struct Case {
    int bits;
    int red;   // the index of pure red
    int grey;  // the index of grey 128
  } cases[] = {{1, 0, 1}, {4, 9, 8}, {8, 180, 0}};
  for (const Case& c : cases) {
    ImagePtr out(CreateImage(0, c.bits, source.get()));
    ASSERT_NE(out, nullptr) << c.bits;
    const DibInfo* info = out->BitmapInfo();
    EXPECT_EQ(info->header.bitCount, c.bits);
    // Two pixels need 1 byte at 1 or 4 bits and 2 bytes at 8 bits; padding brings each row to 4.
    EXPECT_EQ(info->header.imageSize, 4u);
    EXPECT_EQ(info->colors.size(), size_t(1) << c.bits);
    const uint8_t first = out->nativePixels[0];
    const int perByte = 8 / c.bits;
    const int mask = (1 << c.bits) - 1;
    // The leftmost pixel sits in the highest bits. At 4 bits, indices 9 and 8 share the byte 0x98:
    // shifting by 4 gives 9, shifting by 0 and masking with 15 gives 8.
    const int index0 = (first >> (8 - c.bits)) & mask;
    EXPECT_EQ(index0, c.red) << c.bits;
    const int index1 = perByte > 1 ? (first >> (8 - 2 * c.bits)) & mask : out->nativePixels[1];
    if (c.bits == 8) {
      const RgbQuad& q = info->colors[size_t(index1)];
      EXPECT_EQ(q.red, q.blue) << "a grey";
      EXPECT_NEAR(q.red, 128, 4);
    } else {
      EXPECT_EQ(index1, c.grey) << c.bits;
    }
    // With two colours, pure red maps to entry 0 and reads back as black; the larger palettes keep
    // its red at 255.
    EXPECT_EQ(PixelAt(*out, 0, 0)[0], c.bits == 1 ? 0 : 255);
  }
}

TEST(CreateSharedImageTest, ThePictureIsRegisteredByNameWithoutAUser) {
  ScriptContext context;
  testing_support::KernelTypes kernel;
  new ObjClass("DataPool", KernelType(kKernelDictionary));
  auto* root = new NamedObject(0, "root");
  auto* pool = new DataPool("$AppData", root);
  EXPECT_EQ(CreateSharedImage(*pool, "blank", nullptr, 2, 2, false, kRed), nullptr) << "no picture type yet";
  DefineImageTypes();

  DataShared* shared = CreateSharedImage(*pool, "blank", nullptr, 2, 2, false, kRed);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(pool->Lookup("blank"), shared);
  EXPECT_FALSE(shared->HasUsers());
  ObjType* type = nullptr;
  // The cast is valid only if the entry holds a picture, which the type filled in by GetData
  // confirms on the next line.
  auto* image = static_cast<ImageStruct*>(shared->GetData(type));
  EXPECT_EQ(type, KernelType(kKernelImageStruct));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(PixelAt(*image, 1, 1), Bytes(kRed));
  EXPECT_NE(image->nativePixels, nullptr);

  // When no picture can be made, no entry may be left under the name either.
  EXPECT_EQ(CreateSharedImage(*pool, "none", nullptr, 0, 2, true, kRed), nullptr);
  EXPECT_EQ(pool->Lookup("none"), nullptr);
  // The pool was made with root as its parent, so it is removed first and the two are then freed
  // one by one.
  pool->Remove();
  TreeNode::Free(pool);
  TreeNode::Free(root);
}

}  // namespace
