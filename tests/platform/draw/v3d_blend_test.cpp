// The per-pixel blend modes, the colour adjustment before them, the
// blue-green-red form and the soft-light tables.
#include "engine/platform/draw/v3d_blend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"

namespace {

std::array<uint8_t, 3> Blend(std::array<uint8_t, 3> pixel, RGB colour, int mode, float strength = 1) {
  BlendParameters p;
  p.strength = strength;
  BlendRGBBits(pixel, colour, p, mode);
  return pixel;
}

uint8_t Channel(int d, int c, int mode, float strength = 1) {
  return Blend({uint8_t(d), uint8_t(d), uint8_t(d)}, RGB{uint8_t(c), uint8_t(c), uint8_t(c)}, mode, strength)[0];
}

TEST(BlendRGBBitsTest, ChannelModes) {
  struct Case {
    int mode;
    int d;
    int c;
    float s;
    int expected;
  } cases[] = {
      {0, 10, 200, 1, 200},
      {0, 100, 200, 0.5f, 150},
      {25, 10, 200, 1, 200},  // above 18: the colour
      {1, 200, 100, 1, 255},
      {1, 10, 100, 0.5f, 60},
      {2, 50, 100, 1, 0},
      {2, 200, 100, 0.5f, 150},
      {3, 40, 100, 1, 60},
      {3, 100, 40, 0.5f, 80},
      {4, 77, 255, 1, 77},
      {4, 200, 128, 1, 100},
      {5, 100, 100, 1, 160},
      {7, 100, 100, 1, 121},
      {8, 90, 150, 1, 90},
      {8, 150, 90, 1, 90},
      {9, 90, 150, 1, 150},
      {10, 0, 255, 1, 0},
      {10, 5, 255, 1, 255},
      {10, 100, 155, 1, 255},
      {10, 100, 55, 1, 127},
      {11, 255, 0, 1, 255},
      {11, 254, 0, 1, 0},
      {11, 200, 100, 1, 115},
      {11, 50, 100, 1, 0},
      // Overlay, each branch.
      {6, 100, 200, 1, 156},
      {6, 200, 200, 1, 231},
      {6, 100, 50, 1, 40},
      {6, 200, 50, 1, 167},
      // Soft light through the darkening and lightening tables.
      {12, 100, 0, 1, 39},
      {12, 100, 255, 1, 160},
      {12, 100, 127, 1, 100},
      {12, 60, 191, 1, 92},
      // Hard light.
      {13, 100, 200, 1, 187},
      {13, 100, 50, 1, 39},
      {13, 255, 255, 1, 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Channel(c.d, c.c, c.mode, c.s), c.expected) << "mode " << c.mode << " d " << c.d << " c " << c.c;
}

TEST(BlendRGBBitsTest, EachChannelMeetsItsOwnComponent) {
  EXPECT_EQ(Blend({10, 200, 30}, RGB{100, 100, 100}, 8), (std::array<uint8_t, 3>{10, 100, 30}));
  EXPECT_EQ(Blend({0, 0, 0}, RGB{10, 20, 30}, 0, 1), (std::array<uint8_t, 3>{10, 20, 30}));
  // Strengths outside 0..1 stay within the bytes.
  EXPECT_EQ(Blend({100, 100, 100}, RGB{255, 0, 0}, 0, 4), (std::array<uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(Blend({100, 100, 100}, RGB{255, 0, 0}, 0, -2), (std::array<uint8_t, 3>{100, 100, 100}));
}

TEST(BlendRGBBitsTest, HsvModesTakePartsOfTheColour) {
  // Pure red takes the hue of pure blue and stays saturated and bright.
  EXPECT_EQ(Blend({255, 0, 0}, RGB{0, 0, 255}, 14), (std::array<uint8_t, 3>{0, 0, 255}));
  // Grey takes a full saturation: value 50 %, saturation 100 %, hue 0.
  EXPECT_EQ(Blend({128, 128, 128}, RGB{0, 255, 0}, 15), (std::array<uint8_t, 3>{128, 0, 0}));
  EXPECT_EQ(Blend({128, 128, 128}, RGB{0, 255, 0}, 16), (std::array<uint8_t, 3>{0, 128, 0}));
  // Value only: red at half value.
  EXPECT_EQ(Blend({255, 0, 0}, RGB{128, 128, 128}, 17), (std::array<uint8_t, 3>{128, 0, 0}));
}

TEST(BlendRGBBitsTest, TheColourIsAdjustedFirst) {
  BlendParameters rgb;
  rgb.factors = {2.0f, 0.5f, 1.0005f};
  std::array<uint8_t, 3> pixel{0, 0, 0};
  BlendRGBBits(pixel, RGB{200, 100, 100}, rgb, 0);
  EXPECT_EQ(pixel, (std::array<uint8_t, 3>{255, 50, 100}));

  BlendParameters hsv;
  hsv.hsv = 1;
  hsv.factors = {1, 1, 0.5f};  // value halved
  pixel = {0, 0, 0};
  BlendRGBBits(pixel, RGB{0, 0, 255}, hsv, 0);
  EXPECT_EQ(pixel, (std::array<uint8_t, 3>{0, 0, 128}));
  // A negative factor gives 0, not a wrapped byte.
  hsv.factors = {1, 1, -1};
  BlendRGBBits(pixel, RGB{0, 0, 255}, hsv, 0);
  EXPECT_EQ(pixel, (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(BlendRGBBitsTest, DissolveFollowsTheEngineGenerator) {
  EngineSRand(7);
  EngineRandom same(7);
  for (int i = 0; i < 20; ++i) {
    const bool replaced = double(same.Next()) / kEngineRandMax > 0.5;
    EXPECT_EQ(Channel(10, 200, 18), replaced ? 200 : 10) << i;
  }
}

TEST(BlendBGRBitsTest, RedAndBlueMeetTheirOwnBytes) {
  BlendParameters p;
  std::array<uint8_t, 3> bgr{30, 200, 10};  // blue 30, green 200, red 10
  BlendBGRBits(bgr, RGB{100, 100, 20}, p, 9);
  EXPECT_EQ(bgr, (std::array<uint8_t, 3>{30, 200, 100}));
  bgr = {0, 0, 0};
  BlendBGRBits(bgr, RGB{1, 2, 3}, p, 0);
  EXPECT_EQ(bgr, (std::array<uint8_t, 3>{3, 2, 1}));
  // The red factor scales red, which lies in the third byte.
  p.factors = {2, 1, 1};
  BlendBGRBits(bgr, RGB{50, 0, 0}, p, 0);
  EXPECT_EQ(bgr, (std::array<uint8_t, 3>{0, 0, 100}));
}

TEST(BlendTablesTest, DarkeningAndLightening) {
  const auto& d = DarkeningTable();
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[255], 0);
  EXPECT_EQ(d[127], 64);
  EXPECT_EQ(d[100], 61);  // 60.78 rounded
  EXPECT_EQ(*std::max_element(d.begin(), d.end()), 64);
  const auto& l = LighteningTable();
  struct Case {
    int index;
    int value;
  } cases[] = {{0, 0},    {1, 3},    {44, 63},  {45, 64},  {71, 64}, {72, 63}, {80, 63}, {81, 62},
               {128, 53}, {129, 52}, {153, 45}, {154, 44}, {252, 1}, {253, 1}, {254, 0}, {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(l[size_t(c.index)], c.value) << c.index;
  // The curve never rises after its top.
  for (size_t i = 46; i < 256; ++i) EXPECT_LE(l[i], l[i - 1]) << i;
}

}  // namespace
