// How icons measure themselves, lay out their children, draw themselves in
// the list, large-icon and tree presentations, and which part of them lies
// under the pointer. The methods are Icon's (icon.h); these are the rules
// they share.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/os/region.h"

class Icon;

// The side of the node box of trees and the width of the check-box column,
// in pixels.
inline constexpr float kIconNodePixels = 9;
inline constexpr float kIconCheckBoxPixels = 12;

// The indent a view's "indent" value gives: values from 110000 below 200000
// are pixel offsets from 120000; other values from 100000 up, and 0, mean
// "unset", which gives twice the node width. `pixel` is one pixel's length.
float IndentFromValue(float value, float nodeWidth, float pixel);

// An icon's indent below its parent and the node size of its tree: 0 for a
// top-level icon; else the view's "indent" in an "IconView" (whose node
// templates also give the node size), else twice 9 px.
void TreeIndent(Icon* icon, float& indent, WH& node);

// The colour of the text of selected rows.
uint32_t IconSelectedTextColour();

// Whether a stored item size can be used: set, positive, and not one of
// the coded values of relative sizes.
bool ValidItemSide(float v);

// The device pixels of an item's own row (its drawing position and item
// size, through its transform), one pixel wider and higher: what redraws
// one item.
os::Region ItemRegion(Icon* icon);
