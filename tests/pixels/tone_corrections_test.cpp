// The automatic tone corrections: what each does to flat and two-valued
// areas, the statistics that leave out transparent pixels, the stop word,
// and the tables and histograms they are built from.
#include "engine/pixels/tone_corrections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A picture of width x height pixels of `bytes` bytes (rows padded to 4),
// every pixel `fill`, with the whole picture as the area.
struct TonePicture {
  // Only the row length is set here, because the buffer size and At both depend on it: 37 pixels
  // of 3 bytes take 111 bytes, padded to 112.
  TonePicture(int w, int h, int bytes, std::vector<uint8_t> fill) : stride(int(PixelRowStride(w, bytes, 4))) {
    data.assign(size_t(stride) * size_t(h), 0);
    // The descriptor points into this object's own vector. A copied TonePicture would therefore
    // still describe the original's pixels, so the tests build each one in place.
    d.data = data.data();
    d.width = w;
    d.height = h;
    d.bytesPerPixel = bytes;
    d.x2 = w;
    d.y2 = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, fill);
  }
  // There is no bounds check; x and y must lie inside the picture.
  uint8_t* At(int x, int y) { return data.data() + size_t(y) * size_t(stride) + size_t(x * d.bytesPerPixel); }
  // Writes as many bytes as the vector holds: a shorter one leaves the rest of the pixel as it
  // was, a longer one would run into the next pixel.
  void Set(int x, int y, const std::vector<uint8_t>& pixel) {
    for (size_t k = 0; k < pixel.size(); ++k) At(x, y)[k] = pixel[k];
  }
  std::vector<uint8_t> Pixel(int x, int y) { return std::vector<uint8_t>(At(x, y), At(x, y) + d.bytesPerPixel); }
  int stride;
  std::vector<uint8_t> data;
  PixelBufferDescriptor d;
};

using ToneCorrection = void (*)(const PixelBufferDescriptor*, const unsigned long*);

TEST(ToneCorrections, FlatAreasTakeTheValuesTheCorrectionsGiveThem) {
  struct Case {
    const char* name;
    ToneCorrection correction;
    int w, h, bytes;
    std::vector<uint8_t> fill, expected;
  };
  // 40 x 25 is exactly 1000 pixels and 37 x 27 is 999, so the two contrast cases stand on either
  // side of the count from which contrast works.
  const Case cases[] = {
      {"equalise sets a one-valued byte to 255, alpha too",
       EqualizeImage,
       5,
       4,
       4,
       {100, 100, 100, 0},
       {255, 255, 255, 255}},
      {"equalise of one-byte pixels", EqualizeImage, 3, 3, 1, {0}, {255}},
      {"levels set a one-valued colour byte to 0 and keep alpha",
       AutoLevelImage,
       4,
       4,
       4,
       {90, 90, 90, 77},
       {0, 0, 0, 77}},
      {"levels change nothing in one-byte pixels", AutoLevelImage, 4, 4, 1, {90}, {90}},
      {"contrast of 1000 pixels of one lightness gives lightness 0",
       AutoContrastImage,
       40,
       25,
       3,
       {120, 120, 120},
       {0, 0, 0}},
      {"contrast of 999 pixels keeps the lightness", AutoContrastImage, 37, 27, 3, {120, 120, 120}, {120, 120, 120}},
      {"automatic colour keeps a flat colour", AutoColorImage, 6, 6, 4, {30, 90, 150, 255}, {30, 90, 150, 255}},
  };
  for (const Case& c : cases) {
    TonePicture picture(c.w, c.h, c.bytes, c.fill);
    // A call through a function pointer has no default arguments, so the missing stop word is
    // passed as null.
    c.correction(&picture.d, nullptr);
    EXPECT_EQ(picture.Pixel(0, 0), c.expected) << c.name;
    // The last pixel is checked as well as the first, which catches a correction that loses its
    // place over padded rows.
    EXPECT_EQ(picture.Pixel(c.w - 1, c.h - 1), c.expected) << c.name;
  }
}

TEST(ToneCorrections, ContrastUnderAThousandPixelsChangesNothing) {
  // 31 x 31 is 961 pixels. The varied colours below give the correction plenty to stretch, so an
  // unchanged buffer shows that the count alone held it back.
  TonePicture picture(31, 31, 4, {0, 0, 0, 255});
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x)
      picture.Set(x, y, {uint8_t(x * 8), uint8_t(y * 8), uint8_t((x * 37 + y * 11) % 256), uint8_t(x + y)});
  const std::vector<uint8_t> before = picture.data;
  AutoContrastImage(&picture.d);
  EXPECT_EQ(picture.data, before);
}

TEST(ToneCorrections, ContrastAndLevelsStretchTwoValuedAreas) {
  // 1000 pixels of each grey, 2000 in all, which is enough for contrast to act: 100 goes to 0 and
  // 200 to 255.
  TonePicture greys(40, 50, 3, {100, 100, 100});
  for (int y = 25; y < 50; ++y)
    for (int x = 0; x < 40; ++x) greys.Set(x, y, {200, 200, 200});
  AutoContrastImage(&greys.d);
  EXPECT_EQ(greys.Pixel(0, 0), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(greys.Pixel(0, 49), (std::vector<uint8_t>{255, 255, 255}));

  TonePicture reds(40, 50, 4, {50, 7, 7, 9});
  for (int y = 25; y < 50; ++y)
    for (int x = 0; x < 40; ++x) reds.Set(x, y, {150, 7, 7, 9});
  AutoLevelImage(&reds.d);
  EXPECT_EQ(reds.Pixel(0, 0), (std::vector<uint8_t>{0, 0, 0, 9}));
  // Levels treat each colour byte on its own. The first runs from 50 to 150 and is stretched to
  // the full range, the other two have the single value 7 and drop to 0, and alpha stays 9.
  EXPECT_EQ(reds.Pixel(0, 49), (std::vector<uint8_t>{255, 0, 0, 9}));

  // A byte that is 0 in half the pixels and 255 in the others keeps its
  // ends: levels never turn a picture over.
  TonePicture halves(30, 40, 3, {0, 128, 255});
  for (int y = 20; y < 40; ++y)
    for (int x = 0; x < 30; ++x) halves.Set(x, y, {255, 255, 0});
  AutoLevelImage(&halves.d);
  // The middle byte runs from 128 to 255, so its low end moves to 0. The third byte falls where
  // the first rises and still keeps its direction.
  EXPECT_EQ(halves.Pixel(0, 0), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(halves.Pixel(0, 39), (std::vector<uint8_t>{255, 255, 0}));
}

TEST(ToneCorrections, TransparentPixelsAreRewrittenButNotCounted) {
  // 1000 opaque pixels of two greys and 1000 transparent black ones: the
  // black does not widen the range, and keeps alpha 0.
  TonePicture picture(40, 50, 4, {100, 100, 100, 255});
  // Rows 0 to 12 stay at 100 (520 pixels) and rows 13 to 24 become 200 (480), so the opaque pixels
  // alone reach the 1000 that contrast needs.
  for (int y = 13; y < 25; ++y)
    for (int x = 0; x < 40; ++x) picture.Set(x, y, {200, 200, 200, 255});
  for (int y = 25; y < 50; ++y)
    for (int x = 0; x < 40; ++x) picture.Set(x, y, {150, 150, 150, 0});
  AutoContrastImage(&picture.d);
  EXPECT_EQ(picture.Pixel(0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(picture.Pixel(0, 20), (std::vector<uint8_t>{255, 255, 255, 255}));
  // The transparent pixels hold 150 and go through the same mapping as the others: (150 - 100) *
  // 255 / 100 = 127.5, cut to 127.
  EXPECT_EQ(picture.Pixel(0, 30), (std::vector<uint8_t>{127, 127, 127, 0}));
}

TEST(ToneCorrections, AutomaticColourSpreadsTheDarkestAndBrightestColoursToGreys) {
  TonePicture picture(20, 20, 4, {20, 40, 60, 255});
  for (int y = 10; y < 20; ++y)
    for (int x = 0; x < 20; ++x) picture.Set(x, y, {200, 180, 160, 255});
  AutoColorImage(&picture.d);
  // The dark colour becomes a grey of its smallest byte, 20, and the bright one a grey of its
  // largest, 200. Alpha is kept.
  EXPECT_EQ(picture.Pixel(5, 2), (std::vector<uint8_t>{20, 20, 20, 255}));
  EXPECT_EQ(picture.Pixel(5, 17), (std::vector<uint8_t>{200, 200, 200, 255}));
}

TEST(ToneCorrections, SecondAutomaticColourSplitsAtTheMiddleOfSmallAreas) {
  // Ten pixels, five of each grey: unlike contrast, this correction also acts on an area this
  // small.
  TonePicture picture(10, 1, 3, {20, 20, 20});
  for (int x = 5; x < 10; ++x) picture.Set(x, 0, {220, 220, 220});
  AutoColor2Image(&picture.d);
  EXPECT_EQ(picture.Pixel(0, 0), (std::vector<uint8_t>{11, 11, 11}));
  EXPECT_EQ(picture.Pixel(9, 0), (std::vector<uint8_t>{128, 128, 128}));
}

TEST(ToneCorrections, AStopWordAlreadySetLeavesTheAreaUnchanged) {
  const unsigned long stop = kToneStopBit;
  for (ToneCorrection correction :
       {AutoContrastImage, AutoLevelImage, EqualizeImage, AutoColorImage, AutoColor2Image}) {
    // 1200 pixels, so contrast cannot skip the area for being too small, and one pixel that
    // differs, since automatic colour would keep a flat picture even without the stop word.
    TonePicture picture(40, 30, 4, {90, 60, 30, 255});
    picture.Set(3, 3, {10, 250, 0, 255});
    const std::vector<uint8_t> before = picture.data;
    correction(&picture.d, &stop);
    EXPECT_EQ(picture.data, before);
  }
}

TEST(ToneCorrections, OnlyTheAreaIsRewrittenAndEmptyAreasAreLeftAlone) {
  TonePicture picture(3, 3, 3, {90, 90, 90});
  // The area becomes columns and rows 1 and 2, as x2 and y2 are exclusive. Pixel (1, 2) lies
  // inside and is levelled to 0; (0, 0) lies outside.
  picture.d.x1 = 1;
  picture.d.y1 = 1;
  AutoLevelImage(&picture.d);
  EXPECT_EQ(picture.Pixel(0, 0), (std::vector<uint8_t>{90, 90, 90}));
  EXPECT_EQ(picture.Pixel(1, 2), (std::vector<uint8_t>{0, 0, 0}));
  // Now x1 equals x2 and the area has no width. The 0 at (2, 2) is left from the levels above;
  // equalising would have turned it into 255.
  picture.d.x2 = 1;
  EqualizeImage(&picture.d);
  EXPECT_EQ(picture.Pixel(2, 2), (std::vector<uint8_t>{0, 0, 0})) << "an empty area has no histogram to equalise";
}

TEST(ToneTables, IdentityLevelsAndTheHistogramRows) {
  ChannelLUT lut;
  const LevelRows identity;
  EXPECT_EQ(FillChannelLUT(lut, LevelsFunction, &identity, 4), 4);
  for (int k = 0; k < 4; ++k)
    for (int v = 0; v < 256; ++v) ASSERT_EQ(lut.tables[size_t(k)][size_t(v)], v);

  // Two equal pixels, so every value that occurs is counted twice.
  TonePicture picture(2, 1, 3, {10, 200, 30});
  ImageHistogram histogram;
  ASSERT_TRUE(ComputeAreaHistogram(histogram, picture.d));
  ASSERT_EQ(histogram.rows.size(), 4u);
  EXPECT_EQ(GetHistogramValue(histogram, 0, 200), 2) << "row 0 counts the largest colour byte";
  // The channel lookup counts from the first colour byte and so skips row 0, which belongs to the
  // largest byte: three channels make four rows.
  EXPECT_EQ(GetChannelHistogramValue(histogram, 0, 10), 2);
  EXPECT_EQ(GetChannelHistogramValue(histogram, 2, 30), 2);
  EXPECT_EQ(GetHistogramValue(histogram, 4, 0), 0) << "no row beyond the count";
  EXPECT_EQ(SumHistogramRange(histogram, 0, 255), 2);
}

}  // namespace
