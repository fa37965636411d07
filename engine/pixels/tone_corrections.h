// Automatic tone corrections of the area of a pixel buffer, in place, from
// the area's own statistics: a contrast stretch of lightness, levels per
// colour byte, histogram equalisation and two automatic colour corrections.
// They are built from byte tables (one per pixel byte), a histogram of
// counts and the level rows of a levels correction.
//
// Bytes 0, 1, 2 of a pixel are its colour bytes (taken as red, green, blue
// where a colour model is needed); byte 3 of four-byte pixels is alpha.
// Each correction tests the stop word, when given, before every row of its
// counting and writing passes, and ends as soon as bit 0 of it is set; a
// stop during counting leaves the area unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/pixels/pixel_region.h"

// The stop bit of the word the corrections test.
constexpr unsigned long kToneStopBit = 0x1;

// Levels and equalisation take 1 to 4 bytes a pixel; the contrast stretch
// and the colour corrections 3 or 4. An empty area or an unusable
// descriptor changes nothing.
void AutoContrastImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop = nullptr);
void AutoLevelImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop = nullptr);
void EqualizeImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop = nullptr);
void AutoColorImage(const PixelBufferDescriptor* descriptor, const unsigned long* stop = nullptr);
void AutoColor2Image(const PixelBufferDescriptor* descriptor, const unsigned long* stop = nullptr);

// Byte tables: table k maps byte k of a pixel.
struct ChannelLUT {
  std::vector<std::array<uint8_t, 256>> tables;
  int Count() const { return int(tables.size()); }
};

// A table function of (context, table count, table index, x in 0 ... 1),
// 0 ... 1 being the byte range.
using ChannelFunction = double (*)(const void* context, int count, int table, float x);
// Builds `count` tables (1 to 4) from the function, rounded and limited to
// 0 ... 255; returns the count.
int FillChannelLUT(ChannelLUT& lut, ChannelFunction function, const void* context, int count);
// Builds a table from each partition array: entry v is the first m (1 ...
// 255) with v < partition[m + 1], or 0 below partition[1].
void FillChannelLUTFromPartitions(ChannelLUT& lut, const std::vector<std::array<int, 257>>& partitions);
// Maps the source region's pixels through the tables into the destination
// region (both of the tables' count of bytes a pixel); one run when both
// regions are whole unpadded rows. False when a stop ended it.
bool ApplyChannelLUT(const RegionCursor& source, const RegionCursor& destination, const ChannelLUT& lut,
                     const unsigned long* stop = nullptr);

// Counts per level. For pixels of b bytes there are b + 1 rows: with 3 or
// 4 bytes row 0 counts the largest colour byte and row k + 1 byte k; with 1
// or 2 bytes row k counts byte k and the last row nothing.
struct ImageHistogram {
  std::vector<std::array<double, 256>> rows;
};
// Makes bytesPerPixel + 1 rows, keeping them when there are already as many.
void SetHistogramRows(int bytesPerPixel, ImageHistogram& histogram);
// Clears the rows and counts every pixel of the region.
void CountRegionHistogram(ImageHistogram& histogram, const RegionCursor& region);
// The same over the descriptor's area; false when the area is empty.
bool ComputeAreaHistogram(ImageHistogram& histogram, const PixelBufferDescriptor& descriptor);
// The count; 0 outside the rows or levels.
double GetHistogramValue(const ImageHistogram& histogram, int row, int level);
// The count of byte `channel`: row channel + 1 with more than 3 rows, else
// row channel.
double GetChannelHistogramValue(const ImageHistogram& histogram, int channel, int level);
// The sum of row 0 over the levels first ... last.
double SumHistogramRange(const ImageHistogram& histogram, int first, int last);

// Five level rows: row 0 applies to every colour byte, row k to byte k - 1.
struct LevelRows {
  double gamma[5] = {1, 1, 1, 1, 1};
  int lowIn[5] = {0, 0, 0, 0, 0};
  int highIn[5] = {255, 255, 255, 255, 255};
  int lowOut[5] = {0, 0, 0, 0, 0};
  int highOut[5] = {255, 255, 255, 255, 255};
};
// The table function of the level rows (the context is a LevelRows).
double LevelsFunction(const void* context, int count, int table, float x);
void FillLevelsLUT(ChannelLUT& lut, const LevelRows& rows, int count);

struct LevelsState {
  ImageHistogram histogram;
  const PixelBufferDescriptor* descriptor = nullptr;
  LevelRows rows;
  ChannelLUT tables;
};
// Rows to the identity, the descriptor kept, the area's histogram counted;
// false when the area is empty.
bool InitLevelsState(LevelsState& state, const PixelBufferDescriptor& descriptor);
// Automatic input levels of one row from the histogram's row of that
// number: the levels below and above which about 0.6 % of the pixels lie.
void AutoLevelsChannel(LevelsState& state, const ImageHistogram& histogram, int row);

// Equalisation tables of the histogram's channels.
void FillEqualizeLUT(ChannelLUT& lut, const ImageHistogram& histogram, int count);

// (largest + smallest of bytes 0, 1, 2) / 2.
int PixelLightness(const uint8_t* pixel);
