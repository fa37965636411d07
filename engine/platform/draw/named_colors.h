// The built-in colour list: the colours an application has without a
// palette file of its own.
#pragma once

#include <span>

#include "engine/core/geo_types.h"

struct NamedColor {
  const char* name;
  RGBA rgba;
};

std::span<const NamedColor> NamedColors();
