// Pixel functions the image modifiers share: mixing a colour into a pixel
// by a weight, scaling its channels, and reducing it to one number
// (brightness, a packed 3-3-2 colour, a hue, a weight).
//
// Pixels are read by their format code: 34 keeps red, green and blue in
// bytes 1 to 3 (alpha in byte 0); 25 keeps blue, green and red in bytes 0
// to 2; every other code (24, 32) red, green and blue in bytes 0 to 2 (32:
// alpha in byte 3). Packed colours hold red in bits 0 to 7, green 8 to 15,
// blue 16 to 23 (and alpha 24 to 31 where a function says so).
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

// The byte offsets of red, green and blue in a pixel of the format.
struct ColorOffsets {
  int red;
  int green;
  int blue;
};
inline ColorOffsets ColorOffsetsOf(int format) {
  if (format == 34) return {1, 2, 3};
  if (format == 25) return {2, 1, 0};
  return {0, 1, 2};
}

// Each colour channel := (old x (255 - weight) + new x weight) / 255.
void MixPackedColor(int format, uint8_t* pixel, uint32_t packedColor, int weight);
// The colour bytes scaled by factor (limited to 0 ... 255), mixed by weight.
void ScaleColorChannels(uint8_t* pixel, float factor, uint8_t weight, int format);
// pixel := (weight x other + (255 - weight) x pixel) / 255 per colour byte.
void MixIntoPixel(uint8_t* pixel, const uint8_t* other, float weight, int format);
// result := ((255 - weight) x source + weight x result) / 255 for bytes 0
// to 2, and byte 3 with four bytes a pixel.
void MixSourceBack(uint8_t* result, const uint8_t* source, float weight, int bytesPerPixel);
// Colour mixed by weight; alpha the larger of the old alpha and the weight.
void MixColorKeepMaxAlpha(RGBA* pixel, uint32_t packedColor, uint8_t weight);
// target := source mixed with the packed colour by w, the colour bytes
// only, or also the fourth byte with the colour's alpha (formats 32, 34).
void MixColorFromSource(int format, uint8_t* target, const uint8_t* source, uint32_t color, int w);
void MixColorWithAlphaFromSource(int format, uint8_t* target, const uint8_t* source, uint32_t color, int w);

// The largest of red, green and blue.
int PixelBrightness(const uint8_t* pixel, int format);
// (first & 0xE0) | ((second >> 5) << 2) | (third >> 6) of the colour bytes.
uint8_t PixelRGB332(const uint8_t* pixel, int format);
// The hue, 0 to 255 and 0 to 359; 0 for black and greys.
int PixelHueByte(const uint8_t* pixel, int format);
int PixelHueDegrees(const uint8_t* pixel, int format);
// The weight scaled by the grey of the reference pixel (or its inverse);
// the weight itself without one.
int ReferenceWeight(const uint8_t* referencePixel, uint8_t weight, bool inverse);
