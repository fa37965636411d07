// Hue, saturation and value: the colour model of colour values, the colour
// dialogue and the intensity blend of pictures.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

struct RGB {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  bool operator==(const RGB&) const = default;
};

// Hue in degrees, saturation and value in 0..1. A negative hue or one of
// 360 and more is taken modulo 360. The RGB form rounds to the nearest
// byte; the RGBA form truncates and gives alpha 255.
void ConvertHSVToRGB(double h, double s, double v, RGB* out);
void ConvertHSVToRGB(double h, double s, double v, RGBA& out);
// Integer hue 0..360, saturation and value 0..100.
void ConvertRGBToHSV(int hsv[3], const RGBA& c);
