// Hue, lightness and saturation on a 0 ... 255 scale.
#pragma once

// On return the three hold hue, lightness and saturation.
void ConvertRGBToHLS(int& red, int& green, int& blue);
// On return the three hold red, green and blue.
void ConvertHLSToRGB(int& hue, int& lightness, int& saturation);
// (largest + smallest) / 2.
int RGBLightness(int red, int green, int blue);
