// Bump mapping through texture passes: three passes with one texture unit,
// two passes with two units, or one pass with texture combiners. The caller
// gives the texture coordinates of each pass and unit.
//
// Each pass takes width x height RGBA pixels and a texture: a texture that
// has a name is only bound; one without is made from a converted copy of
// the pixels with repeating wrap and linear filters (mipmapped when asked).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct V3DTexture;

// The conversions of the passes; each answers a new RGBA array of the
// pixels given (a trailing partial pixel is dropped).
// (r >> 1, g >> 1, b >> 1, a)
std::vector<uint8_t> HalfBumpPixels(std::span<const uint8_t> rgba);
// ((255 - r) >> 1, (255 - g) >> 1, (255 - b) >> 1, a)
std::vector<uint8_t> InvertedHalfBumpPixels(std::span<const uint8_t> rgba);
// The colour of the colour image (white without one, or where it is too
// short) with alpha (r + g + b + 3) / 6 of the bump pixel.
std::vector<uint8_t> EmbossedBumpPixels(std::span<const uint8_t> colour, std::span<const uint8_t> bump);

// Three passes, one unit.
void V3dStartBumpTexture31(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps);
void V3dStartBumpTexture32(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps);
void V3dStartBumpTexture33(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps);
void V3dEndBumpTexture3();

// Two passes, two units.
void V3dStartBumpTexture21(int width, int height, std::span<const uint8_t> pixels, V3DTexture& first,
                           V3DTexture& second, bool mipmaps);
void V3dStartBumpTexture22(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps);
void V3dEndBumpTexture2();

// One pass with combiners; colour may be empty (white).
void V3dStartBumpTexture1(int width, int height, std::span<const uint8_t> colour, std::span<const uint8_t> bump,
                          V3DTexture& texture, bool mipmaps);
void V3dEndBumpTexture1();
