// One pass of a modifier over an area of a picture of RGBA pixels (rows
// bottom-up), weighted by a weight picture, a mask and a coverage map, as
// every owner runs it, for the filter tests.
#pragma once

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
