// The geometry of a rainbow fill: shaded quadrilaterals in the unit square
// of the shape's bounds (y downwards), which the fill maps into the drawing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/draw/draw_device_interface.h"

struct ColorEvolvement;

// One spectrum step of a conical rainbow: the angle it sweeps and the
// steps it takes.
struct ConicalSweep {
  double angle;
  int steps;
};

// The sweeps of a conical rainbow of `count` colours; `shares` are the
// distribution's parts of the full turn (none: even parts).
std::vector<ConicalSweep> ConicalSweeps(int count, std::span<const float> shares);

struct RainbowShape {
  int16_t style;
  XY start;
  XY end;
  int edges;
};

// The quads of a rainbow of these colours (already shaded); `evolve`
// gives the band lengths. None for Uniform, None and unknown styles, and
// none when they would be more than a device paints at once.
std::vector<ShadedQuad> RainbowQuads(const RainbowShape& shape, std::span<const RGBA> colours,
                                     ColorEvolvement& evolve);
