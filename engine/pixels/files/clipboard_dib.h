// Pictures as clipboard bitmap blocks: the 40-byte bitmap header, the
// colour table and the bottom-up pixel rows padded to 4 bytes, 32-bit
// pixels in the order blue, green, red, alpha. Blocks the engine writes
// carry its mark in the colours-important field; a 32-bit block without it
// comes from another program, whose fourth byte is not trusted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/image_struct.h"

constexpr uint32_t kEngineClipboardMark = 0x474D4959;  // "YIMG"

// The block of a picture: its RGBA pixels as 32 bits when it is drawn
// through its alpha, else its native pixels with their bit count (1, 4, 8,
// 16, 24 or 32) and colour table. Empty without pixels.
std::vector<uint8_t> DibBlockFromImage(ImageStruct* image);
// The block of pixels given as rows of the bit count (32-bit ones as red,
// green, blue, alpha), without a colour table. Empty for a null pointer,
// another bit count or a size beyond the limits.
std::vector<uint8_t> DibBlockFromPixels(const uint8_t* pixels, int width, int height, int bits);

// A new picture of a block: 32-bit with the mark an alpha picture (RGBA
// pixels, bits 1 and 13 of word A), 32-bit without it and 16-bit 24-bit
// native pixels, others native pixels with their table. Null for a header
// that is not 40 bytes or more, a compressed, top-down or unknown format, or a block
// shorter than its header, table and rows.
ImageStruct* ImageFromDibBlock(std::span<const uint8_t> block);
// The pixel rows of a block (a 32-bit block without the mark as 24-bit
// rows), with its size and bit count. False for a block that
// ImageFromDibBlock refuses.
bool PixelsFromDibBlock(std::span<const uint8_t> block, PixelBlock& pixels, int& width, int& height, int& bits);
