// Texture coordinates of face sets.
#pragma once

#include "engine/geometry/geo_stream.h"

class Texture;

// A new array of one (u, v) per point by the texture's own wrap mode:
// cylinder, sphere, anything else plane. The caller owns it; null when the
// points give no coordinates.
XYStream* PointTexCoordsByWrap(XYZStream* points, Texture* texture);
