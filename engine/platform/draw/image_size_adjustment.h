// Fitting pictures to the sizes textures can take.
#pragma once

#include <cstdint>
#include <vector>

// The application's largest texture side in pixels: 2048 until the
// application sets it.
int& MaxTextureSize();
// The largest texture side the driver takes, as the latest rendering context
// or 3D probe reported it; 0 and below: not known (the start).
void SetDriverMaxTextureSize(int size);
int DriverMaxTextureSize();
// The side pictures are fitted to: MaxTextureSize(), never above the
// driver's limit once it is known.
int TextureSizeLimit();

// Fits a w x h picture of `bits` (24: rows padded to four bytes; 32: packed)
// bits a pixel to the power-of-two sides TextureSides gives within
// TextureSizeLimit(): mode 1 averages the spans, other modes take the
// nearest pixel. newW, newH receive the sizes. False, with the pixels
// untouched, when nothing had to change or the input is not a w x h picture
// of that depth.
bool ImageSizeAdjustment(int w, int h, std::vector<uint8_t>& pixels, int& newW, int& newH, int bits, int mode);
// The same within `limit` instead of TextureSizeLimit().
bool ImageSizeAdjustment(int w, int h, std::vector<uint8_t>& pixels, int& newW, int& newH, int bits, int mode,
                         int limit);
// 0 for sizes up to 0, 2 for 1 and 2, else the largest power of two not
// above the size, at most 4096.
int RoundDownToPowerOfTwo(int size);
