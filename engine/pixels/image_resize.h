// Resizing of 32-bit pixel images (four bytes a pixel, any channel order).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The image of width x height pixels at newWidth x newHeight: each new
// pixel is the average of the source area it covers, each source pixel
// weighted by its share of that area. Empty when a size is not positive or
// the pixels are too few for the size.
std::vector<uint8_t> ImageResize32(std::span<const uint8_t> pixels, int width, int height, int newWidth, int newHeight);
