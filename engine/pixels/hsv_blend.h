// The hue, saturation and value blend of RGBA pixel buffers.
#pragma once

#include <span>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

// out (made when null) = src with the hue turned by hue x 360 degrees
// (rounded), saturation and value scaled by their factors and alpha by
// `alpha` (limited to 0..1). False when src holds fewer than width x height
// pixels.
bool BlendHSV(int width, int height, float alpha, float hue, float saturation, float value, PixelBlock& out,
              std::span<const RGBA> src);
