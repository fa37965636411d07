// Test support of the filters: one pass of a modifier over an area of a
// picture of RGBA pixels (rows bottom-up), weighted by a weight picture, a
// mask and a coverage map, as every owner runs it; pictures whose every
// pixel tells where it came from, and the pixel at a top-down position of a
// bottom-up picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

namespace testing_support {

// An area from the top-left corner; the whole picture when w is 0.
struct PassArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture after one pass over the area, weighted as given.
inline std::vector<RGBA> FilterPass(ImageModifier& modifier, const std::vector<RGBA>& picture, int width,
                                    int height, PassArea area = {}, const ModifierLoan::Weights& weights = {},
                                    ImageInBlocks* coverage = nullptr) {
  if (area.w == 0) area = PassArea{0, 0, width, height};
  ModifierLoan loan(modifier, picture.data(), width, height, area.x, area.y, area.w, area.h, weights);
  if (!loan.Lent()) return {};
  loan.Modify(coverage);
  const PixelBlock result = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  return std::vector<RGBA>(out, out + picture.size());
}

}  // namespace testing_support

namespace filter_testing {

// Pixel (x, y) of a w x h picture (rows bottom-up, y counted from the top).
inline RGBA& FilterPixelAt(std::vector<RGBA>& pixels, int w, int h, int x, int y) {
  return pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)];
}
inline RGBA FilterPixelAt(const std::vector<RGBA>& pixels, int w, int h, int x, int y) {
  return pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)];
}

// A picture whose pixel (x, y) has red x, green y, blue x + y.
inline std::vector<RGBA> CoordinatePicture(int w, int h) {
  std::vector<RGBA> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) FilterPixelAt(pixels, w, h, x, y) = RGBA{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
  return pixels;
}

// A picture of values that look random (a fixed sequence).
inline std::vector<RGBA> SpeckledPicture(int w, int h) {
  std::vector<RGBA> pixels(size_t(w) * size_t(h));
  uint32_t state = 12345;
  for (RGBA& p : pixels) {
    state = state * 1103515245u + 12345u;
    p = RGBA{uint8_t(state >> 8), uint8_t(state >> 16), uint8_t(state >> 24), uint8_t(128 + (state >> 26))};
  }
  return pixels;
}

// The position a pixel read, from the colour of a Coordinates picture.
struct Read {
  int x;
  int y;
};
inline Read ReadPositionAt(const std::vector<RGBA>& out, int w, int h, int x, int y) {
  const RGBA p = FilterPixelAt(out, w, h, x, y);
  return Read{p.red, p.green};
}

// A filter made without a script, freed with the test.
template <class T>
class OwnedFilter {
 public:
  OwnedFilter() : filter_(new T(0, nullptr, nullptr)) {}
  ~OwnedFilter() { TreeNode::Free(filter_); }
  OwnedFilter(const OwnedFilter&) = delete;
  OwnedFilter& operator=(const OwnedFilter&) = delete;
  T* operator->() { return filter_; }
  T& operator*() { return *filter_; }

 private:
  T* filter_;
};

// One pass over the area (the whole picture when w or h of the area is 0).
inline std::vector<RGBA> RectPass(ImageModifier& modifier, const std::vector<RGBA>& pixels, int w, int h,
                                    RECT area = RECT{0, 0, 0, 0}, const ModifierLoan::Weights& weights = {}) {
  const bool whole = area.right == 0 && area.bottom == 0;
  const testing_support::PassArea pass =
      whole ? testing_support::PassArea{0, 0, w, h}
            : testing_support::PassArea{area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1};
  return testing_support::FilterPass(modifier, pixels, w, h, pass, weights);
}

}  // namespace filter_testing
