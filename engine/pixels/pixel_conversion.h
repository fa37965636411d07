// Conversions between the pixel layouts of pictures (native pixels of every
// bit count, RGBA, gray, 1-bit masks), the colour key that turns one colour
// of a picture into transparency, and the copy of a block between pictures.
// Native rows are bottom-up and padded to 4 bytes unless a function says
// otherwise; RGBA buffers are unpadded and bottom-up.
#pragma once

#include <cstdint>
#include <span>

#include "engine/pixels/image_struct.h"

// Pixels of 1, 4, 8, 16 (5-6-5), 24, 32 (red, green, blue, alpha) or 34
// (one ignored byte, red, green, blue) bits as new 24-bit native rows (blue, green, red, padded to 4). 1-bit source rows
// are padded to 2 bytes with `deviceRows`, else to 4; indexed pixels take
// their colour from the table (black past its end). Null for other bit
// counts, a size beyond the limits, or a source shorter than its rows.
PixelBlock ConvertRGB(int width, int height, int bits, std::span<const RgbQuad> colorTable,
                      std::span<const uint8_t> source, bool deviceRows);

// Fills `destination` (width x height) from native pixels; the alpha byte
// is alpha x 255. With `alphaOnly` only the alpha channel is written, from
// a mask (1 bit; `flag` set: bottom-up DIB form, clear: device form) or a
// gray (8 bits) or colour source (16, 24 bits; `flag` set: rows from the
// last backwards). False when a buffer is shorter than its rows.
bool PixelsToRGBA(int width, int height, int bits, std::span<const RgbQuad> colorTable, std::span<const uint8_t> source,
                  std::span<RGBA> destination, bool alphaOnly, float alpha, bool flag);
// The same from a source of sourceWidth x sourceHeight pixels, each output
// pixel taking the nearest source pixel.
bool StretchedPixelsToRGBA(int width, int height, int bits, std::span<const RgbQuad> colorTable,
                           std::span<const uint8_t> source, int sourceWidth, int sourceHeight,
                           std::span<RGBA> destination, bool alphaOnly, float alpha, bool flag);

// Pixels of exactly `color` become transparent; with low > 0, pixels whose
// mean channel distance d is below low too, and those below high get the
// alpha d / high x 255.
void ColorToleranceAlpha(std::span<RGBA> pixels, uint32_t color, int low, int high);

// Copies width x height 24-bit pixels from (sourceX, sourceY) of the source
// (rows padded to 4) to (destinationX, destinationY) of the RGBA pixels; with
// `alphaFromLuminance` only the alpha, from the pixel's brightness. Pixels
// outside either picture are skipped.
void BlockToRGBA(std::span<RGBA> destination, int destinationWidth, int destinationHeight, int destinationX,
                 int destinationY, std::span<const uint8_t> source, int sourceWidth, int sourceHeight, int sourceX,
                 int sourceY, int width, int height, bool alphaFromLuminance);

// Copies a block of width x height pixels from (sourceX, sourceY) of one
// picture to (destinationX, destinationY) of another, coordinates from the
// top; only the part inside both pictures is copied. Alpha pictures mix by
// their alpha. False when a picture is null or its pixels cannot be had.
bool CopyBlockBetween2ImageStruct(ImageStruct* source, int sourceX, int sourceY, ImageStruct* destination,
                                  int destinationX, int destinationY, int width, int height);

// The number of 1 bits of a word.
int CountSetBits(uint32_t word);
// The number of 0 bits below the lowest 1 bit (32 for 0).
int CountLowZeroBits(uint32_t word);
