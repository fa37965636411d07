// The ribbon of a bend stroke whose ink is not a graph: the ink's picture
// laid along the outline in tiles, each showing the picture from the start
// anchor to the end anchor, with a start cap (the picture before the start
// anchor) and an end cap (after the end anchor) at the ends.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"

// The most tiles a ribbon has along one piece of an outline, and the most
// strips over all pieces (the pieces beyond them are left bare).
constexpr int kMostRibbonTiles = 4096;
constexpr size_t kMostRibbonStrips = 4 * kMostRibbonTiles;

// One strip of the ribbon: points cut from the outline at the strip's ends
// and the texture's u at each.
struct RibbonStrip {
  std::vector<XY> centres;
  std::vector<float> u;
};

struct RibbonLayout {
  float tileLength;   // the picture's length along the outline
  float startAnchor;  // taken as 0 to 0.4
  float endAnchor;    // taken as 0.6 to 1
  int repeat;         // tiles between the caps; 0 or less: as many as fit
};

// The anchors as the ribbon takes them.
float RibbonStartAnchor(float anchor);
float RibbonEndAnchor(float anchor);

// The strips along the path's points, in order: the start cap, the tiles,
// the end cap; caps shorter than 0.00001 are left out. None for a path of
// fewer than two points, no length or no tile length.
std::vector<RibbonStrip> CutRibbon(std::span<const XY> path, const RibbonLayout& layout);
