#include "engine/platform/image/modifiers/max_filter.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Bytes of a column strip taken at once by the vertical step.
constexpr size_t kStripBytes = 256;

struct Largest {
  static constexpr uint8_t kNeutral = 0;
  static uint8_t Pick(uint8_t a, uint8_t b) { return std::max(a, b); }
};
struct Smallest {
  static constexpr uint8_t kNeutral = 255;
  static uint8_t Pick(uint8_t a, uint8_t b) { return std::min(a, b); }
};

// The running extremes of one line of `count` elements of `lanes` bytes
// each, `step` bytes apart: element j of `out` becomes the extreme of the
// elements j - p ... j + p that exist. The line is padded by p neutral
// elements on each side and cut into blocks of 2p + 1; `ahead` holds the
// extreme from each block's start, `behind` the extreme to its end, and a
// window, which spans at most two blocks, takes one of each. `out` may be
// `in`.
template <class Extreme>
class SlidingExtremes {
 public:
  void Run(const uint8_t* in, size_t step, int count, size_t lanes, int p, uint8_t* out) {
    const int padded = count + 2 * p, block = 2 * p + 1;
    neutral_.assign(lanes, Extreme::kNeutral);
    ahead_.resize(size_t(padded) * lanes);
    behind_.resize(size_t(padded) * lanes);
    const auto element = [&](int i) {
      return i < p || i >= p + count ? neutral_.data() : in + size_t(i - p) * step;
    };
    for (int i = 0; i < padded; ++i) {
      const uint8_t* from = element(i);
      uint8_t* to = ahead_.data() + size_t(i) * lanes;
      if (i % block == 0) {
        std::memcpy(to, from, lanes);
      } else {
        for (size_t l = 0; l < lanes; ++l) to[l] = Extreme::Pick(to[l - lanes], from[l]);
      }
    }
    for (int i = padded - 1; i >= 0; --i) {
      const uint8_t* from = element(i);
      uint8_t* to = behind_.data() + size_t(i) * lanes;
      if (i % block == block - 1 || i == padded - 1) {
        std::memcpy(to, from, lanes);
      } else {
        for (size_t l = 0; l < lanes; ++l) to[l] = Extreme::Pick(to[l + lanes], from[l]);
      }
    }
    for (int j = 0; j < count; ++j) {
      const uint8_t* start = behind_.data() + size_t(j) * lanes;
      const uint8_t* end = ahead_.data() + size_t(j + 2 * p) * lanes;
      uint8_t* to = out + size_t(j) * step;
      for (size_t l = 0; l < lanes; ++l) to[l] = Extreme::Pick(start[l], end[l]);
    }
  }

 private:
  std::vector<uint8_t> neutral_, ahead_, behind_;
};

// The extreme of the (2p + 1) x (2p + 1) window within the picture, for
// every pixel of a picture of `bytes`-byte pixels, from `in` into `out`.
template <class Extreme>
void WindowExtremes(const uint8_t* in, uint8_t* out, int width, int height, size_t bytes, int p) {
  const size_t stride = size_t(width) * bytes;
  SlidingExtremes<Extreme> line;
  for (int y = 0; y < height; ++y) line.Run(in + size_t(y) * stride, bytes, width, bytes, p, out + size_t(y) * stride);
  for (size_t x = 0; x < stride; x += kStripBytes)
    line.Run(out + x, stride, height, std::min(kStripBytes, stride - x), p, out + x);
}

}  // namespace

ExtremeFilter::ExtremeFilter(unsigned long classId, const char* name, NamedObject* parent, bool minimum)
    : WindowPixelKernel(classId, name, parent), minimum_(minimum) {}

bool ExtremeFilter::StartModify() {
  passesLeft = passes;
  return true;
}

// The second buffer starts as a copy, so that its edge ring holds the same
// pixels as the buffer's.
bool ExtremeFilter::CreateWindowBuffer() {
  if (!WindowModifier::CreateWindowBuffer()) return false;
  const size_t bytes = size_t(bufferHeight) * BufferStride();
  secondBuffer = NewPixelBlock(bytes);
  if (!secondBuffer) return false;
  std::memcpy(secondBuffer.get(), buffer.get(), bytes);
  return true;
}

// A pass sets each pixel inside the ring to the extreme of its 3 x 3
// window; the ring stays. After n passes a pixel holds the extreme of the
// (2n + 1) x (2n + 1) window cut to the buffer, ring included: beyond
// either side of the buffer no pass reaches further.
void ExtremeFilter::WalkWindow(int /*argument*/, ImageInBlocks* /*coverage*/) {
  if (passesLeft < 1) return;
  const int p = std::min(passesLeft, std::max(bufferWidth, bufferHeight));
  const size_t bytes = size_t(bytesPerPixel);
  if (minimum_)
    WindowExtremes<Smallest>(buffer.get(), secondBuffer.get(), bufferWidth, bufferHeight, bytes, p);
  else
    WindowExtremes<Largest>(buffer.get(), secondBuffer.get(), bufferWidth, bufferHeight, bytes, p);
  const size_t stride = BufferStride();
  std::memcpy(secondBuffer.get(), buffer.get(), stride);
  const size_t lastRow = size_t(bufferHeight - 1) * stride;
  std::memcpy(secondBuffer.get() + lastRow, buffer.get() + lastRow, stride);
  for (int y = 1; y < bufferHeight - 1; ++y) {
    const size_t left = size_t(y) * stride, right = left + stride - bytes;
    std::memcpy(secondBuffer.get() + left, buffer.get() + left, bytes);
    std::memcpy(secondBuffer.get() + right, buffer.get() + right, bytes);
  }
  std::swap(buffer, secondBuffer);
  passesLeft = 0;
}

void ExtremeFilter::EndModify() {
  WalkRows(-1, nullptr, true);
  secondBuffer.reset();
}

void ExtremeFilter::WindowKernel(int /*argument*/) {
  MixIntoPixel(targetPixel, windowCentre, float(weight), pixelFormat);
}

MaxFilter::MaxFilter(const char* name, NamedObject* parent) : MaxFilter(ClassIdByName("MaxFilter"), name, parent) {}

MaxFilter::MaxFilter(unsigned long classId, const char* name, NamedObject* parent)
    : ExtremeFilter(classId, name, parent, false) {}

MinFilter::MinFilter(const char* name, NamedObject* parent) : MinFilter(ClassIdByName("MinFilter"), name, parent) {}

MinFilter::MinFilter(unsigned long classId, const char* name, NamedObject* parent)
    : ExtremeFilter(classId, name, parent, true) {}

namespace {

template <class Filter>
void AddPasses(ObjClass* cls) {
  SampleFields<Filter> fields(cls);
  fields.Add("radius", KernelType(kKernelInt), &Filter::passes, IntValue(3));
}

}  // namespace

void InitializeMaxFilterClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("MaxFilter")) return;
  AddPasses<MaxFilter>(new ImageFilterClass<MaxFilter>("MaxFilter", modifierClass, "Window", "Maximum Filter", true));
}

void InitializeMinFilterClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("MinFilter")) return;
  AddPasses<MinFilter>(new ImageFilterClass<MinFilter>("MinFilter", modifierClass, "Window", "Minimum Filter", true));
}
