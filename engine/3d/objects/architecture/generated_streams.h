// Streams the architecture objects fill from the lists they compute: a
// new stream holding a copy of the list, or null for an empty list (or
// when memory runs out).
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

inline XYZStream* XYZStreamOf(std::span<const XYZ> list) {
  XYZStream* made = list.empty() ? nullptr : NewXYZStream(int(list.size()));
  if (made) std::memcpy(made->Elements(), list.data(), list.size_bytes());
  return made;
}

inline IntegerStream* IntegerStreamOf(std::span<const int32_t> list) {
  IntegerStream* made = list.empty() ? nullptr : NewIntegerStream(int(list.size()));
  if (made) std::memcpy(made->Elements(), list.data(), list.size_bytes());
  return made;
}

inline XYStream* XYStreamOf(std::span<const XY> list) {
  XYStream* made = list.empty() ? nullptr : NewXYStream(int(list.size()));
  if (made) std::memcpy(made->Elements(), list.data(), list.size_bytes());
  return made;
}
