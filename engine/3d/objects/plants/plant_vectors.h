// The small vector sums the plant growth steps share.
#pragma once

#include "engine/core/geo_types.h"

namespace plant_vectors {

inline XYZ Add(XYZ a, XYZ b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline XYZ Sub(XYZ a, XYZ b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline XYZ Scaled(XYZ a, float s) { return {a.x * s, a.y * s, a.z * s}; }

}  // namespace plant_vectors
