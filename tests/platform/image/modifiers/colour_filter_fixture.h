// Test support for the per-pixel colour filters: a filter freed with the
// test, and passes over small pictures of RGBA or three-byte pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

namespace colour_filter_testing {

// A modifier freed at the end of the test.
template <class T>
class FilterOwner {
 public:
  explicit FilterOwner(T* made) : object_(made) {}
  ~FilterOwner() { TreeNode::Free(object_); }
  FilterOwner(const FilterOwner&) = delete;
  FilterOwner& operator=(const FilterOwner&) = delete;
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  T* get() const { return object_; }

 private:
  T* object_;
};

// One pass over a picture of width x height RGBA pixels (rows bottom-up),
// weighted by the alpha of `weights` (rows bottom-up too) when given.
inline std::vector<RGBA> RunPass(ImageModifier& modifier, const std::vector<RGBA>& pixels, int width, int height,
                                 const std::vector<RGBA>& weights = {}) {
  ModifierLoan::Weights weighting;
  if (!weights.empty()) weighting = ModifierLoan::Weights{weights.data(), width, height, nullptr};
  ModifierLoan loan(modifier, pixels.data(), width, height, 0, 0, width, height, weighting);
  EXPECT_TRUE(loan.Lent());
  loan.Modify();
  PixelBlock result = loan.TakeResult();
  if (!result) return {};
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  return std::vector<RGBA>(out, out + pixels.size());
}

// One pixel as a row of `format` (24, 25 or 34) run through one pass; the
// pixel's bytes afterwards.
inline std::vector<uint8_t> RunPixelPass(ImageModifier& modifier, std::vector<uint8_t> pixel, int format) {
  const size_t bytes = pixel.size();
  const std::vector<uint8_t> saved = pixel;
  pixel.resize(4, 0);
  ImageInBlocks copy(1, 1, int(bytes), 128);
  copy.wholePicture = saved.data();
  EXPECT_TRUE(modifier.SetImagePixels(pixel.data(), &copy, 1, 1, 0, 0, 1, 1, true, nullptr, 0, 0, nullptr, 0, format));
  modifier.Modify(nullptr);
  modifier.Reset();
  pixel.resize(bytes);
  return pixel;
}

// The colour array of a whole-picture run of ModifyObjectImage.
inline std::vector<RGBA> RunObjectImage(ImageModifier& modifier, const std::vector<RGBA>& pixels, int width,
                                        int height) {
  PixelBlock out;
  EXPECT_TRUE(modifier.ModifyObjectImage(out, pixels.data(), width, height));
  if (!out) return {};
  const auto* colors = reinterpret_cast<const RGBA*>(out.get());
  return std::vector<RGBA>(colors, colors + pixels.size());
}

inline RGBA GreyPixel(uint8_t v, uint8_t alpha = 255) { return RGBA{v, v, v, alpha}; }

}  // namespace colour_filter_testing
