// Pixel filters over RGBA pictures (four bytes a pixel, red first, rows
// without padding) and over 8-bit channels of other pictures: the colour
// radiated into transparent edge pixels, the smoothing of the stair steps of
// an alpha channel and the Gaussian blur.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

class ImageInBlocks;

// The four neighbours of a pixel of a w × h RGBA picture; null where the
// neighbour lies outside the picture.
struct PixelNeighbours {
  RGBA* above = nullptr;
  RGBA* left = nullptr;
  RGBA* right = nullptr;
  RGBA* below = nullptr;
};
// `self` is the pixel at column x of row y of a picture of rows `width`
// pixels long.
PixelNeighbours GetPixelNeighbours(RGBA* self, int y, int x, int width, int height);

// The eight neighbours of `centre`, set by the caller; null outside.
struct PixelNeighbours8 {
  RGBA* above = nullptr;
  RGBA* aboveLeft = nullptr;
  RGBA* aboveRight = nullptr;
  RGBA* left = nullptr;
  RGBA* right = nullptr;
  RGBA* below = nullptr;
  RGBA* belowLeft = nullptr;
  RGBA* belowRight = nullptr;
  RGBA* centre = nullptr;
};
void GetPixelNeighbours8(PixelNeighbours8& record, int y, int x, int width, int height);

// A new picture of (w + 2 margin) x (h + 2 margin) RGBA pixels: the
// source in the middle, the margin in the colour of the nearest edge pixel
// with alpha 0. Null for a negative margin, an empty or too large picture.
PixelBlock PadImageEdges(const RGBA* rgba, int w, int h, int margin);

// Up to `passes` passes, each deciding from the picture as the pass found
// it: a pixel whose alpha is below 16 takes the red, green and blue of its
// first neighbour (above, left, right, below) whose alpha exceeds 32, and
// keeps its alpha. Stops after a pass that changed nothing.
void RadiateEdgeColor(RGBA* pixels, int w, int h, int passes);

// Smooths the stair steps of an 8-bit channel (the last byte of each pixel
// of `bytesPerPixel` bytes; rows of w × bytesPerPixel + rowExtra bytes)
// inside the box (inclusive; null: the whole picture): a pixel where the
// channel steps to a neighbour takes the weighted mean of its 3 × 3
// neighbourhood, so that edges get graded values and flat areas stay as
// they are. Nothing for pictures narrower or lower than 2 pixels. Answers
// the number of pixels changed.
int AntialiasMaskEdges(uint8_t* pixels, int w, int h, const RECT* box, int bytesPerPixel, int rowExtra);

// A Gaussian blur of the radius over pictures of `bytesPerPixel` bytes a
// pixel (rows without padding), inside the area (right and bottom
// exclusive; null: the whole picture). The last byte of a pixel takes part
// only with `withLastByte` (the alpha of an RGBA picture). Radii up to 5
// use the run-length blur, larger ones the recursive blur. Radii below 1 do
// nothing; radii are capped at 64. Rows are padded to `rowAlignment`
// bytes; with a saved copy (tiles of the picture as it was) the first pass
// reads its lines from the copy.
void GaussBlur(uint8_t* pixels, int w, int h, int radius, int bytesPerPixel, bool withLastByte, const RECT* area,
               const ImageInBlocks* savedCopy = nullptr, int rowAlignment = 1);
