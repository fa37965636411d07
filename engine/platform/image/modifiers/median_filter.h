// The median of a 5 x 5 window (script class "MedianFilter"), for each
// colour channel, optionally mixed with the centre pixel by a weight in
// percent. Each row keeps a histogram of every channel over the window and
// slides it one column a pixel, so a pixel costs the same however the
// values lie.
#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/image/modifiers/window_modifier.h"

class MedianFilter : public WindowModifier {
 public:
  MedianFilter(const char* name, NamedObject* parent);
  MedianFilter(unsigned long classId, const char* name, NamedObject* parent);

  // The window size; a weight outside 0 ... 100 refuses the pass.
  bool StartModify() override;
  // Weighs by the weight picture and the mask alone.
  void WalkWindow(int argument, ImageInBlocks* coverage) override;
  void WindowRow(int argument) override;

  // The share of the centre pixel in the result, in percent.
  int weightPercent = 0;
  int windowSize = 5;
  int count = 25;
  int half = 12;

  // One colour channel over the window: how many of each value, the
  // current median and how many values lie below it.
  struct Histogram {
    std::array<uint16_t, 256> values{};
    int median = 0;
    int below = 0;
  };
  std::array<Histogram, 3> histograms;

 private:
  // The histograms of the window around column j of the row, made anew.
  void RebuildHistograms(int j);
  // The window moved from column j - 1 to column j.
  void SlideHistograms(int j);
  void WriteMedian(int j);
};

// Registers "MedianFilter" under "ImageModifier".
void InitializeMedianFilterClass(ObjClass* modifierClass);
