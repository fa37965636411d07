// Pictures drawn on the device of the current graphics context. A picture
// goes one of two ways: the alpha path hands its RGBA pixels (the effect
// pixels when there are any) to the device, which blends them; the opaque
// path copies its 24-bit native pixels, the transparent pixels of a mask
// left out. Positions and destination sizes are logical (the device's
// units); source positions and sizes are picture pixels, rows from the top.
// Every copy goes through the device's clip region, whatever its number of
// rectangles.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

class ImageStruct;

// The corner offsets of a distorted drawing: a word, then eight coded
// scalars (top-left, top-right, bottom-right, bottom-left; x before y).
struct DistortPoints {
  int32_t word = 0;
  float values[8] = {};
};

// A coded distortion scalar as an offset: below 100000 as it is, up to
// 110000 nothing, up to 200000 (v - 120000) x display scale, from 200000
// on (v - 600000) x extent x 0.0001 (extent: the source width or height
// times the display scale).
float DecodeDistortValue(float value, float extent, float displayScale);

// A transform counts as rotated when it turns or mirrors.
bool IsRotatedTransform(const Matrix3& t);

// The whole picture at (x, y) at its display size.
void DrawImage(ImageStruct* image, float x, float y);
// The source rectangle at (x, y) at its display size, through the
// device's transform and the distortion when given. A source size below 1
// is the picture's.
void DrawImagePart(ImageStruct* image, float x, float y, int sx, int sy, int sw, int sh, bool smoothing, int option,
                   const DistortPoints* distort, uint16_t blendMode);
// The source rectangle onto (x, y, dw, dh); a destination size not above
// 0 is the source size at the display scale.
void DrawImageOpaque(ImageStruct* image, float x, float y, int sx, int sy, float dw, float dh, int sw, int sh,
                     bool smoothing, int option, uint16_t blendMode);
// The picture repeated over the device's clip region from its top-left
// corner; nothing without a clip region.
void DrawImageTiled(ImageStruct* image);

// The source rectangle (sx, sy, pixelWidth, pixelHeight) of a buffer of
// bufferWidth x bufferHeight pixels (RGBA with `rgba`, else 24-bit rows
// of blue, green, red padded to 4, bottom row first) stretched onto the
// logical rectangle through the pixel zoom of the current rendering
// context; nothing without one.
void StreachCopyRGBAPixels(const uint8_t* pixels, float x, float y, int sx, int sy, float width, float height,
                           int pixelWidth, int pixelHeight, int bufferWidth, int bufferHeight, bool rgba);
