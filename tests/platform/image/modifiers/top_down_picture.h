// A picture for filter tests, addressed by rows from the top as the
// filters' areas count them, though stored bottom-up as every owner lends
// pictures; and a pass of a filter over it.
#pragma once

#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

namespace filter_testing {

struct TopDownPicture {
  TopDownPicture(int w, int h, RGBA fill = RGBA{0, 0, 0, 255})
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

  RGBA& At(int r, int c) { return pixels[size_t(height - 1 - r) * size_t(width) + size_t(c)]; }
  const RGBA& At(int r, int c) const { return pixels[size_t(height - 1 - r) * size_t(width) + size_t(c)]; }
  bool operator==(const TopDownPicture&) const = default;

  // One pass of the filter over the area x, y, w, h (the whole picture
  // when w is 0); the picture becomes the result.
  void Run(ImageModifier& filter, int x = 0, int y = 0, int w = 0, int h = 0) {
    ModifierLoan loan(filter, pixels.data(), width, height, x, y, w ? w : width, h ? h : height,
                      ModifierLoan::Weights{});
    loan.Modify();
    const PixelBlock result = loan.TakeResult();
    if (!result) return;
    const auto* out = reinterpret_cast<const RGBA*>(result.get());
    pixels.assign(out, out + pixels.size());
  }
  // The filter over the whole picture as an object picture; the size may
  // change.
  bool RunObject(ImageModifier& filter) {
    PixelBlock out;
    int w = width, h = height;
    if (!filter.ModifyObjectImage(out, pixels.data(), w, h)) return false;
    const auto* colors = reinterpret_cast<const RGBA*>(out.get());
    width = w;
    height = h;
    pixels.assign(colors, colors + size_t(w) * size_t(h));
    return true;
  }

  int width;
  int height;
  std::vector<RGBA> pixels;
};

// Every pixel a colour of its own: red the column, green the row.
inline TopDownPicture Numbered(int w, int h) {
  TopDownPicture picture(w, h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) picture.At(r, c) = RGBA{uint8_t(c), uint8_t(r), 100, 255};
  return picture;
}

}  // namespace filter_testing
