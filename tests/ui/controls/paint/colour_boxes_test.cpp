// Colour swatches: the alpha rectangle, the strips of a colour list and
// the gradient of the spectrum box.
#include "engine/ui/controls/paint/colour_boxes.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// A colour stream in a buffer of its own.
struct Colours {
  // One word holds the count and one more each colour, so two colours take three words. The words
  // also give the stream its alignment.
  explicit Colours(std::vector<RGBA> colours) : words(colours.size() + 1) {
    auto* s = reinterpret_cast<ColorStream*>(words.data());
    s->count = int32_t(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) (*s)[int(i)] = colours[i];
  }
  // The pointer leads into words, so it is valid only while this object lives.
  const ColorStream* Stream() const { return reinterpret_cast<const ColorStream*>(words.data()); }
  std::vector<uint32_t> words;
};

TEST(DrawRGBARect, AlphaZeroLeavesThePixels) {
  PaintSurface s(40, 30);
  // A ground that varies in both directions shows up any changed pixel. The largest values, 39 * 6
  // = 234 and 29 * 8 = 232, still fit a byte.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) s.device.DeviceBitmap()->SetPixel(x, y, os::Color32::FromRGB(uint8_t(x * 6), 7, uint8_t(y * 8)));
  std::vector<os::Color32> before;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) before.push_back(s.At(x, y));
  DrawRGBARect(XY{Px(5), Px(5)}, WH{Px(20), Px(10)}, RGBA{255, 0, 0, 0});
  size_t i = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(s.At(x, y), before[i++]) << x << "," << y;
}

TEST(DrawRGBARect, OpaqueFillsAndHalfBlends) {
  PaintSurface s(40, 30);
  DrawRGBARect(XY{Px(5), Px(5)}, WH{Px(10), Px(10)}, RGBA{255, 0, 0, 255});
  // Blue at 128 over white leaves about 255 * 127 / 255 = 127 of the red, while blue is 255 in
  // both and stays there.
  DrawRGBARect(XY{Px(20), Px(5)}, WH{Px(10), Px(10)}, RGBA{0, 0, 255, 128});
  EXPECT_EQ(s.At(5, 5), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(s.At(14, 14), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(s.At(15, 15), kPaintWhite);
  const os::Color32 half = s.At(25, 10);
  EXPECT_NEAR(half.r, 127, 2);
  EXPECT_EQ(half.b, 255);
  EXPECT_EQ(s.At(30, 10), kPaintWhite);
}

TEST(DrawColorListBox, EqualStripsInTheirColours) {
  PaintSurface s(40, 20);
  // Four colours over 40 pixels give strips of 10, so the probes at 0, 15, 25 and 39 each fall in
  // a different one.
  const Colours colours({{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {0, 0, 0, 255}});
  DrawColorListBox(XY{0, 0}, WH{Px(40), Px(20)}, colours.Stream());
  EXPECT_EQ(s.At(0, 5), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(s.At(15, 5), os::Color32::FromRGB(0, 255, 0)) << "the alpha of a strip is not used";
  EXPECT_EQ(s.At(25, 5), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(s.At(39, 19), kPaintBlack);
  // A null stream only has to return.
  DrawColorListBox(XY{0, 0}, WH{Px(40), Px(20)}, nullptr);
}

TEST(DrawColorSpectrumBox, StopsRunFromTheLeftAndTheLastColourFillsTheRest) {
  PaintSurface s(100, 10);
  const Colours colours({{255, 0, 0, 255}, {0, 0, 255, 255}});
  // The width spans -1 to 1, so the stop at -0.5 falls on column 25 and column 12 lies about half
  // way to it. Column 75 is well past the last stop.
  DrawColorSpectrumBox(XY{0, 0}, WH{Px(100), Px(10)}, colours.Stream(), nullptr, 1.0f);
  EXPECT_GE(s.At(0, 5).r, 245) << "red at the left edge";
  const os::Color32 between = s.At(12, 5);
  EXPECT_NEAR(between.r, 127, 6) << "half way between the two stops at -1 and -0.5";
  EXPECT_NEAR(between.b, 127, 6);
  EXPECT_EQ(s.At(75, 5), os::Color32::FromRGB(0, 0, 255)) << "the last colour stretches to the right edge";

  PaintSurface faded(100, 10);
  DrawColorSpectrumBox(XY{0, 0}, WH{Px(100), Px(10)}, colours.Stream(), nullptr, 0.0f);
  EXPECT_EQ(CountNotWhite(faded.Bitmap()), 0) << "alpha 0 shows nothing";
  DrawColorSpectrumBox(XY{0, 0}, WH{Px(100), Px(10)}, nullptr, nullptr, 1.0f);
}

}  // namespace
