// Fitting pictures to the sizes textures can take.
#pragma once

#include <cstdint>
#include <vector>

// The application's largest texture side in pixels (the driver's limit once
// the application knows it).
int& MaxTextureSize();

// Resizes a w x h picture of `bits` (24 or 32) bits a pixel, rows padded to
// four bytes, to the power-of-two sides that hold it, each at most
// MaxTextureSize(); the picture is stretched to fill them. newW, newH
// receive the sizes. False, with the pixels untouched, when nothing had to
// change or the input is not a w x h picture of that depth.
bool ImageSizeAdjustment(int w, int h, std::vector<uint8_t>& pixels, int& newW, int& newH, int bits);
