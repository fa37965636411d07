/*
 * Replaces the three colour bytes of each pixel by the median of the square window around it.
 * WindowRow rebuilds the histograms at the first column and slides them after that; WriteMedian
 * then settles each median and mixes it into the picture. The histograms carry over from pixel to
 * pixel, so the columns must be taken in order from the left, and StartModify must have set the
 * window size and half before.
 */
#include "engine/platform/image/modifiers/median_filter.h"

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The offset of the first colour byte: red, green and blue (or blue,
// green, red) follow it.
int FirstColorByte(int format) { return format == 34 ? 1 : 0; }

// SettleMedian relies on below being the exact count of values under the median, so adding and
// removing both adjust it against the median as it stands at that moment.
void AddValue(MedianFilter::Histogram& h, int v) {
  ++h.values[size_t(v)];
  h.below += v < h.median;
}

void RemoveValue(MedianFilter::Histogram& h, int v) {
  --h.values[size_t(v)];
  h.below -= v < h.median;
}

// Moves the median to the value at which the count of values up to it
// first exceeds half.
int SettleMedian(MedianFilter::Histogram& h, int half) {
  // With half 12, ten values of 3 and fifteen of 7, starting at 0: at 3 the count 0 + 10 does not
  // exceed 12, so below becomes 10; at 7 it reaches 25 and the search stops. The histogram must
  // hold more than half values, or the climb would run past 255.
  while (h.below > half) {
    --h.median;
    h.below -= h.values[size_t(h.median)];
  }
  while (h.below + h.values[size_t(h.median)] <= half) {
    h.below += h.values[size_t(h.median)];
    ++h.median;
  }
  return h.median;
}

}  // namespace

MedianFilter::MedianFilter(const char* name, NamedObject* parent)
    : MedianFilter(ClassIdByName("MedianFilter"), name, parent) {}

MedianFilter::MedianFilter(unsigned long classId, const char* name, NamedObject* parent)
    : WindowModifier(classId, name, parent) {
  radius = 2;
}

bool MedianFilter::StartModify() {
  if (weightPercent < 0 || weightPercent > 100) {
    LogRefused("a weight of " + std::to_string(weightPercent) +
               " is refused (0 to 100); the picture stays as it was");
    return false;
  }
  windowSize = 2 * radius + 1;
  count = windowSize * windowSize;
  half = (count - 1) / 2;
  return true;
}

void MedianFilter::WalkWindow(int argument, ImageInBlocks* /*coverage*/) { WalkRows(argument, nullptr, false); }

void MedianFilter::WindowRow(int /*argument*/) {
  for (int j = 0; j < areaWidth; ++j) {
    if (j == 0)
      RebuildHistograms(j);
    else
      SlideHistograms(j);
    WriteMedian(j);
  }
}

void MedianFilter::RebuildHistograms(int j) {
  const int first = FirstColorByte(pixelFormat);
  for (Histogram& h : histograms) h = Histogram{};
  for (int row = walkRow; row < walkRow + windowSize; ++row) {
    const uint8_t* pixel = BufferPixel(row, j);
    for (int column = 0; column < windowSize; ++column, pixel += bytesPerPixel)
      for (size_t ch = 0; ch < 3; ++ch) AddValue(histograms[ch], pixel[size_t(first) + ch]);
  }
}

void MedianFilter::SlideHistograms(int j) {
  const int first = FirstColorByte(pixelFormat);
  // Buffer column j is the left edge of the window for area column j: with a window of 5, the move
  // to j = 1 drops column 0 and takes in column 5.
  const size_t leaving = size_t(j - 1) * size_t(bytesPerPixel) + size_t(first);
  const size_t entering = size_t(j - 1 + windowSize) * size_t(bytesPerPixel) + size_t(first);
  for (int row = walkRow; row < walkRow + windowSize; ++row) {
    const uint8_t* line = BufferPixel(row, 0);
    for (size_t ch = 0; ch < 3; ++ch) {
      RemoveValue(histograms[ch], line[leaving + ch]);
      AddValue(histograms[ch], line[entering + ch]);
    }
  }
}

void MedianFilter::WriteMedian(int j) {
  EnterPixel(j);
  const int w = weight;
  const size_t first = size_t(FirstColorByte(pixelFormat));
  for (size_t ch = 0; ch < 3; ++ch) {
    int value = SettleMedian(histograms[ch], half);
    if (w == 0) continue;
    // A percentage of 25 with centre 200 and median 100 gives (5000 + 7500) / 100 = 125.
    if (weightPercent != 0) value = (weightPercent * windowCentre[first + ch] + (100 - weightPercent) * value) / 100;
    uint8_t& target = targetPixel[first + ch];
    target = uint8_t((w * value + (255 - w) * target) / 255);
  }
}

void InitializeMedianFilterClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("MedianFilter")) return;
  auto* cls = new ImageFilterClass<MedianFilter>("MedianFilter", modifierClass, "Window", "Median Filter", true);
  SampleFields<MedianFilter> fields(cls);
  fields.Add("weight", KernelType(kKernelInt), &MedianFilter::weightPercent);
}
