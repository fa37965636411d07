// The lines of the hatch patterns of fills drawn with OpenGL, in unit
// coordinates of the hatched rectangle (0 … 1 both ways, y up): one line
// every 0.05 of the rectangle's own units.
#pragma once

#include <array>
#include <vector>

#include "engine/core/geo_types.h"

enum class HatchKind { Horizontal, Vertical, Cross, DiagonalDown, DiagonalUp, DiagonalCross };

using HatchLine = std::array<XY, 2>;

// No line for a rectangle without extent; each family stops at
// kMaxHatchLines lines.
constexpr int kMaxHatchLines = 20000;
std::vector<HatchLine> HatchLines(HatchKind kind, const WH& size);
