// Mixing colours into pixels by weight in each pixel format, and the
// one-number summaries of a pixel.
#include "engine/pixels/pixel_mixing.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Pixel = std::array<uint8_t, 4>;

// Applies each mixing function to 4-byte pixels and checks the touched and the untouched bytes.
// The format number picks the channel order: 24 and 32 are red first, 25 is blue first, and 34
// keeps its colours in bytes 1 to 3. Packed colours carry red in the low byte, and weights run
// from 0 to 255.
TEST(PixelMixingFormats, PackedColourGoesToEachFormatsBytes) {
  struct Case {
    int format;
    Pixel expected;
  };
  // Red 10, green 20, blue 30 written whole over zeros.
  const Case cases[] = {{24, {10, 20, 30, 0}}, {25, {30, 20, 10, 0}}, {32, {10, 20, 30, 0}}, {34, {0, 10, 20, 30}}};
  for (const Case& test : cases) {
    Pixel pixel{};
    MixPackedColor(test.format, pixel.data(), 0x1E140A, 255);
    EXPECT_EQ(pixel, test.expected) << test.format;
  }
  Pixel half{100, 100, 100, 9};
  // 100 + (200 - 100) * 128 / 255 is 150.2, cut to 150. The fourth byte is not mixed.
  MixPackedColor(32, half.data(), 0xC8C8C8, 128);
  EXPECT_EQ(half, (Pixel{150, 150, 150, 9}));
}

TEST(PixelMixingFormats, MixesFromTheSourceWithAndWithoutAlpha) {
  const Pixel source{100, 100, 100, 100};
  Pixel target{};
  MixColorWithAlphaFromSource(32, target.data(), source.data(), 0xFFC8C8C8, 255);
  EXPECT_EQ(target, (Pixel{200, 200, 200, 255}));
  target = {};
  // Weight 0 leaves a plain copy of the source, alpha included.
  MixColorWithAlphaFromSource(34, target.data(), source.data(), 0x00C8C8C8, 0);
  EXPECT_EQ(target, source);
  target = {1, 2, 3, 4};
  MixColorWithAlphaFromSource(24, target.data(), source.data(), 0xFF000000, 255);
  EXPECT_EQ(target, (Pixel{0, 0, 0, 4}));
  // The variant without alpha leaves byte 3 at the 4 it held before.
  MixColorFromSource(32, target.data(), source.data(), 0xFF0A0A0A, 255);
  EXPECT_EQ(target, (Pixel{10, 10, 10, 4}));
}

TEST(PixelMixingFormats, ScalingAndFloatMixes) {
  Pixel pixel{100, 200, 50, 7};
  // 200 * 1.5 = 300 stops at the given limit of 255.
  ScaleColorChannels(pixel.data(), 1.5f, 255, 32);
  EXPECT_EQ(pixel, (Pixel{150, 255, 75, 7}));
  Pixel alpha34{7, 100, 200, 50};
  ScaleColorChannels(alpha34.data(), 0.5f, 255, 34);
  EXPECT_EQ(alpha34, (Pixel{7, 50, 100, 25}));
  Pixel mixed{0, 0, 0, 0};
  const Pixel other{255, 255, 255, 255};
  MixIntoPixel(mixed.data(), other.data(), 127.5f, 32);
  EXPECT_EQ(mixed, (Pixel{127, 127, 127, 0}));
  Pixel result{255, 255, 255, 255};
  // The result keeps 51 / 255 of itself and takes the rest from the source, in the first 3 bytes
  // only.
  MixSourceBack(result.data(), Pixel{0, 0, 0, 0}.data(), 51.0f, 3);
  EXPECT_EQ(result, (Pixel{51, 51, 51, 255}));
  RGBA keep{0, 0, 0, 50};
  // The red 255 is mixed in at 100 / 255, giving 100; alpha becomes the larger of 50 and 100.
  MixColorKeepMaxAlpha(&keep, 0xFF, 100);
  EXPECT_EQ(keep, (RGBA{100, 0, 0, 100}));
}

TEST(PixelMixingFormats, SummariesOfAPixel) {
  const Pixel red{255, 0, 0, 0}, green{0, 255, 0, 0}, blue{0, 0, 255, 0}, grey{90, 90, 90, 0};
  EXPECT_EQ(PixelHueByte(red.data(), 32), 0);
  EXPECT_EQ(PixelHueByte(green.data(), 32), 85);
  EXPECT_EQ(PixelHueByte(blue.data(), 32), 170);
  EXPECT_EQ(PixelHueByte(grey.data(), 32), 0);
  EXPECT_EQ(PixelHueDegrees(blue.data(), 32), 240);
  const Pixel magentaish{255, 0, 10, 0};
  EXPECT_EQ(PixelHueDegrees(magentaish.data(), 32), 358);
  // The byte is not the rounded degrees scaled down: 358 of 360 would give about 253.
  EXPECT_EQ(PixelHueByte(magentaish.data(), 32), 255);
  const Pixel shifted{0, 10, 200, 30};
  // Brightness is the largest channel, here 200 whichever three bytes the format selects.
  EXPECT_EQ(PixelBrightness(shifted.data(), 34), 200);
  EXPECT_EQ(PixelBrightness(shifted.data(), 32), 200);
  EXPECT_EQ(PixelRGB332(Pixel{0xFF, 0xFF, 0xFF, 0}.data(), 32), 0xFF);
  // Three bits of red, three of green and two of blue: 111, 001 and 01 make 0xE5.
  EXPECT_EQ(PixelRGB332(Pixel{0xE0, 0x20, 0x40, 0}.data(), 32), 0xE5);
  EXPECT_EQ(ReferenceWeight(nullptr, 200, false), 200);
  const Pixel white{255, 255, 255, 0};
  EXPECT_EQ(ReferenceWeight(white.data(), 200, false), 200);
  // White as reference keeps the whole weight, and with the flag set it cancels it.
  EXPECT_EQ(ReferenceWeight(white.data(), 200, true), 0);
}

}  // namespace
