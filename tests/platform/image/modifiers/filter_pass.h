// Test support of the filters of the displacement, light, turbulence and
// blur families: one pass of a modifier over a picture of RGBA pixels as an
// owner lends it, pictures whose every pixel tells where it came from, and
// the pixel at a top-down position of a bottom-up picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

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
inline std::vector<RGBA> FilterPass(ImageModifier& modifier, const std::vector<RGBA>& pixels, int w, int h,
                              RECT area = RECT{0, 0, 0, 0}, const ModifierLoan::Weights& weights = {}) {
  const bool whole = area.right == 0 && area.bottom == 0;
  ModifierLoan loan(modifier, pixels.data(), w, h, whole ? 0 : area.left, whole ? 0 : area.top,
                    whole ? w : area.right - area.left + 1, whole ? h : area.bottom - area.top + 1, weights);
  if (!loan.Lent()) return {};
  loan.Modify();
  const PixelBlock result = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  return std::vector<RGBA>(out, out + pixels.size());
}

}  // namespace filter_testing
