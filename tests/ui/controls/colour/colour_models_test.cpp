// Colour models: known values of every conversion, round trips through each
// model over a spread of colours, and the ramps, grids and blends of the
// colour dialogue.
#include "engine/ui/controls/colour/colour_models.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>

namespace {

// Pins the colour conversions to known values, then sends a grid of colours through each model and
// back to bound the rounding loss. The converters to a model return an array of integers, while
// those back to RGB write into a colour passed by reference. What they do with its alpha differs:
// HLS sets it to 255, CMYK and YIQ leave it alone. The remaining tests fix the end points,
// midpoints and distinctness of the ramps, palettes and corner blends.
constexpr RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// The array holds hue in degrees, then lightness and saturation in percent.
struct HLSCase {
  RGBA colour;
  std::array<int, 3> hls;
};

TEST(ColourModelsHLS, KnownColours) {
  // Greys, black and white have no hue, so hue and saturation are both 0. For 255,128,128 the
  // lightness is (255 + 128) / 2 = 191.5 of 255, or 75 %, and the saturation is still full.
  const HLSCase cases[] = {
      {kRed, {0, 50, 100}},           {{128, 128, 128, 9}, {0, 50, 0}}, {kBlue, {240, 50, 100}},
      {{0, 255, 0, 255}, {120, 50, 100}}, {kBlack, {0, 0, 0}},          {kWhite, {0, 100, 0}},
      {{255, 0, 255, 255}, {300, 50, 100}}, {{255, 128, 128, 255}, {0, 75, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(RGBToHLS(c.colour), c.hls) << int(c.colour.red) << "," << int(c.colour.green);
}

TEST(ColourModelsHLS, BackToRGBSetsAlphaAndGreyIgnoresHue) {
  RGBA out{1, 2, 3, 4};
  // Takes saturation before lightness, each from 0 to 1, whereas RGBToHLS returns lightness before
  // saturation, in percent.
  HLSToRGB(0, 1, 0.5f, out);
  EXPECT_EQ(out, kRed);
  HLSToRGB(120, 1, 0.5f, out);
  EXPECT_EQ(out, (RGBA{0, 255, 0, 255}));
  for (float hue : {0.0f, 77.0f, 359.0f}) {
    out = {1, 2, 3, 4};
    HLSToRGB(hue, 0, 0.5f, out);
    // 0.5 * 255 = 127.5 is cut down to 127.
    EXPECT_EQ(out, (RGBA{127, 127, 127, 255}));
  }
}

// Every 17th value of each channel through a model and back lands within
// the units the model's integer percentages lose.
template <typename There, typename Back>
void RoundTrip(There there, Back back, int tolerance) {
  // Steps of 17 reach both 0 and 255: 16 values a channel, 4096 colours in all.
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) {
        const RGBA in{uint8_t(r), uint8_t(g), uint8_t(b), 200};
        RGBA out{0, 0, 0, 200};
        back(there(in), out);
        // The subtraction is done in int, so a result below the input gives a small negative
        // number instead of wrapping.
        EXPECT_LE(std::abs(out.red - r), tolerance) << r << "," << g << "," << b;
        EXPECT_LE(std::abs(out.green - g), tolerance) << r << "," << g << "," << b;
        EXPECT_LE(std::abs(out.blue - b), tolerance) << r << "," << g << "," << b;
      }
}

TEST(ColourModelsRoundTrip, EachModelGivesTheColourBack) {
  RoundTrip(RGBToCMYK255, [](auto v, RGBA& o) { CMYK255ToRGB(v[0], v[1], v[2], v[3], o); }, 1);
  // One percent is 2.55 units of a channel, so whole percentages need a tolerance of 3 where the 0
  // to 255 scale needs 1.
  RoundTrip(RGBToCMYKPercent, [](auto v, RGBA& o) { CMYKPercentToRGB(v[0], v[1], v[2], v[3], o); }, 3);
  RoundTrip(RGBToCMY, [](auto v, RGBA& o) { CMYToRGB(v[0], v[1], v[2], o); }, 3);
  RoundTrip(RGBToYIQ, [](auto v, RGBA& o) { YIQToRGB(v[0], v[1], v[2], o); }, 4);
  // Swaps v[2] and v[1] into the order HLSToRGB takes and scales them from percent to 0 to 1.
  RoundTrip(
      RGBToHLS, [](auto v, RGBA& o) { HLSToRGB(float(v[0]), v[2] / 100.0f, v[1] / 100.0f, o); }, 8);
}

TEST(ColourModelsCMYK, EdgeValues) {
  // The fourth value here grows with brightness: 100 for red and white, 0 for black. Black leaves
  // the other three without a ratio, so they take the middle value, 50 or 127.
  EXPECT_EQ(RGBToCMYKPercent(kRed), (std::array<int, 4>{100, 0, 0, 100}));
  EXPECT_EQ(RGBToCMYKPercent(kBlack), (std::array<int, 4>{50, 50, 50, 0}));
  EXPECT_EQ(RGBToCMYKPercent(kWhite), (std::array<int, 4>{100, 100, 100, 100}));
  EXPECT_EQ(RGBToCMYK255(kBlack), (std::array<int, 4>{127, 127, 127, 1}));
  EXPECT_EQ(RGBToCMYK255(kWhite), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(RGBToCMY(kRed), (std::array<int, 3>{0, 100, 100}));
  RGBA out{9, 9, 9, 7};
  CMYK255ToRGB(127, 127, 127, 1, out);
  EXPECT_EQ(out, (RGBA{0, 0, 0, 7}));
  CMYK255ToRGB(400, -50, 255, 255, out);
  EXPECT_EQ(out, (RGBA{255, 0, 255, 7})) << "out-of-range inputs clamp into bytes";
}

TEST(ColourModelsYIQ, WhiteHasNoChromaAndStrayValuesClamp) {
  const auto white = RGBToYIQ(kWhite);
  EXPECT_NEAR(white[0], 255, 1);
  EXPECT_NEAR(white[1], 0, 1);
  EXPECT_NEAR(white[2], 0, 1);
  const auto red = RGBToYIQ(kRed);
  // The first value is the luma of pure red: 0.299 * 255 = 76.2, cut to 76.
  EXPECT_EQ(red, (std::array<int, 3>{76, 153, 53}));
  RGBA out{0, 0, 0, 33};
  YIQToRGB(255, 500, -500, out);
  EXPECT_EQ(out.red, 255);
  EXPECT_EQ(out.alpha, 33);
}

TEST(ColourModelsRamps, HueAtPositionRunsBackwardsRoundTheCircle) {
  // A quarter of the way is hue 360 - 90 = 270, a violet; running forwards would give hue 90, a
  // yellow-green.
  EXPECT_EQ(HueAtPosition(0.25f), (RGBA{127, 0, 255, 255}));
  EXPECT_EQ(HueAtPosition(0), kRed);
  EXPECT_EQ(HueAtPosition(0.5f), (RGBA{0, 255, 255, 255}));
  EXPECT_EQ(HueAtPosition(1), kRed);
  EXPECT_EQ(HueAtPosition(2), kRed);
}

TEST(ColourModelsRamps, LightnessRunsFromBlackThroughTheHueToWhite) {
  const RGBA yellow{255, 255, 0, 255};
  EXPECT_EQ(LightnessRamp(yellow, 0), 0x000000u);
  EXPECT_EQ(LightnessRamp(yellow, 0.5f), 0x00FFFFu);
  EXPECT_EQ(LightnessRamp(yellow, 1), 0xFFFFFFu);
  // The result is packed as 0x00BBGGRR. Half way from yellow to white, blue is 127, which is 0x7F
  // in the top colour byte; at 0.25 red and green are halved instead.
  EXPECT_EQ(LightnessRamp(yellow, 0.75f), 0x7FFFFFu);
  EXPECT_EQ(LightnessRamp(yellow, 0.25f), 0x007F7Fu);
}

TEST(ColourModelsGrids, UniformPalettesHold256DistinctColours) {
  EXPECT_EQ(UniformColor(15, 15), kWhite);
  EXPECT_EQ(Uniform2Color(7, 15), (RGBA{255, 255, 85, 255}));
  EXPECT_EQ(UniformColor(0, 0), kBlack);
  std::set<uint32_t> first, second;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      const RGBA a = UniformColor(i, j), b = Uniform2Color(i, j);
      // Packs the three channels into one number and leaves alpha out, so two cells that differ in
      // alpha alone would count as one colour.
      first.insert(a.red | a.green << 8 | a.blue << 16);
      second.insert(b.red | b.green << 8 | b.blue << 16);
      EXPECT_EQ(a.alpha, 255);
    }
  // 16 by 16 cells and 256 different values mean that no two cells share a colour.
  EXPECT_EQ(first.size(), 256u);
  EXPECT_EQ(second.size(), 256u);
}

TEST(ColourModelsGrids, BlendTakesTheCornersAndAlpha) {
  const RGBA clear_white{255, 255, 255, 0};
  // The corners are given in the order (0,0), (0,15), (15,0), (15,15); the checks here visit the
  // first three.
  EXPECT_EQ(BlendColor(kWhite, kRed, kBlack, kBlack, 0, 15), kRed);
  EXPECT_EQ(BlendColor(kWhite, kRed, kBlack, kBlack, 15, 0), kBlack);
  EXPECT_EQ(BlendColor(kWhite, kRed, kBlack, kBlack, 0, 0), kWhite);
  EXPECT_EQ(BlendColor(clear_white, clear_white, kBlack, kBlack, 15, 15).alpha, 255);
  // Row 5 of 15 is a third of the way from clear white to opaque black: 255 * 2/3 = 170 and alpha
  // 255 / 3 = 85. Column 3 changes nothing, as the left and right corners are equal.
  EXPECT_EQ(BlendColor(clear_white, clear_white, kBlack, kBlack, 5, 3), (RGBA{170, 170, 170, 85}));
}

}  // namespace
