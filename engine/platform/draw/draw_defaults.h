// The application's drawing defaults that the device reads: the colour that
// stands for a colour of 0, the text and background colours restored after
// each text, and the text limit. The application context fills them.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/draw/color.h"

struct DrawDefaults {
  uint32_t foreground = AllocColor(0, 0, 0);
  uint32_t textColor = AllocColor(0, 0, 0);
  uint32_t backgroundColor = AllocColor(255, 255, 255);
  // The exclusive-or lines that follow a drag.
  uint32_t dragFeedback = AllocColor(255, 255, 255);
  // The outline a transformed object draws of itself.
  uint32_t outline = AllocColor(0, 0, 0);
  // Text is not drawn from this logical x on; kUnsetValue means no limit.
  float textLimit = kUnsetValue;
};

DrawDefaults& GetDrawDefaults();
