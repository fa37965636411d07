/*
 * Builds the hatch lines of a rectangle as pairs of end points on the edges of the unit square.
 * The requested kind picks one or two line families, whose helpers append to one shared list, so a
 * crossed kind holds one whole family after the other.
 */
#include "engine/geometry/hatch_lines.h"

namespace {

constexpr float kHatchSpacing = 0.05f;

// Lines at k · spacing / extent while below 1, across the unit square.
void StraightHatches(bool horizontal, float extent, std::vector<HatchLine>& out) {
  for (int k = 1; k <= kMaxHatchLines; ++k) {
    const float at = float(k) * kHatchSpacing / extent;
    // With extent 1 the 20th line would fall at 1, on the far edge, so 19 lines result.
    if (!(at < 1)) break;
    out.push_back(horizontal ? HatchLine{XY{0, at}, XY{1, at}} : HatchLine{XY{at, 0}, XY{at, 1}});
  }
}

// The lines x + y = k · spacing (rising: y − x = h − k · spacing) in the
// rectangle's units, their ends moved onto the square's edges.
void DiagonalHatches(bool rising, const WH& size, std::vector<HatchLine>& out) {
  const float w = size.w, h = size.h;
  for (int k = 1; k <= kMaxHatchLines; ++k) {
    const float a = float(k) * kHatchSpacing;
    if (!(a / (w + h) < 1)) break;
    if (!rising) {
      // For w = 2, h = 1 and a = 1.5 the line passes the top left corner, so it runs from (0.25,
      // 1) to (0.75, 0).
      const XY first = a / h > 1 ? XY{(a - h) / w, 1} : XY{0, a / h};
      const XY second = a / w > 1 ? XY{1, (a - w) / h} : XY{a / w, 0};
      out.push_back({first, second});
    } else {
      const XY first = a / h > 1 ? XY{(a - h) / w, 0} : XY{0, 1 - a / h};
      const XY second = a / w > 1 ? XY{1, (h - a + w) / h} : XY{a / w, 1};
      out.push_back({first, second});
    }
  }
}

}  // namespace

std::vector<HatchLine> HatchLines(HatchKind kind, const WH& size) {
  std::vector<HatchLine> out;
  // Written negated so that a NaN size also gives no lines.
  if (!(size.w > 0) || !(size.h > 0)) return out;
  const bool horizontal = kind == HatchKind::Horizontal || kind == HatchKind::Cross;
  const bool vertical = kind == HatchKind::Vertical || kind == HatchKind::Cross;
  const bool down = kind == HatchKind::DiagonalDown || kind == HatchKind::DiagonalCross;
  const bool up = kind == HatchKind::DiagonalUp || kind == HatchKind::DiagonalCross;
  if (horizontal) StraightHatches(true, size.h, out);
  if (vertical) StraightHatches(false, size.w, out);
  if (down) DiagonalHatches(false, size, out);
  if (up) DiagonalHatches(true, size, out);
  return out;
}
