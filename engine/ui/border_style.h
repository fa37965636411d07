// The border kinds of frames and painted shapes (the enumeration
// BorderStyle); a frame's 8 to 13 pick the border images of the interface
// style.
#pragma once

enum BorderStyle : unsigned short {
  kBorderNone = 0,
  kBorderSimple = 1,
  kBorderExtrude = 2,
  kBorderEmboss = 3,
  kBorderThick = 4,
  kBorderSizeSash = 5,
  kBorderPlain = 6,
  kBorderCustomSash = 7,
};
