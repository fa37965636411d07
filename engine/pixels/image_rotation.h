// Rotation of 32-bit pictures: four bytes a pixel, rows packed, bottom row
// first. Angles are in radians and turn clockwise on the screen, as the
// engine's rotation of drawables does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The largest side a turned picture may take.
constexpr int kMaxRotatedSide = 8192;

// The w x h picture turned by `angle`, first brought into 0 .. 2π: a half
// and a quarter turn as needed, then the small rest by RotateImageSmallAngle,
// so the answer is always that form's size (two pixels more than the
// turned picture's box on each axis). Empty with newW = newH = 0 when the
// input is shorter than w x h pixels, the angle is not finite or a side
// would exceed kMaxRotatedSide.
std::vector<uint8_t> RotateImage(double angle, int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH);
// A quarter turn clockwise: h wide and w high, the pixels moved as they are.
std::vector<uint8_t> RotateImageQuarterTurn(int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH);
// A half turn: the same size.
std::vector<uint8_t> RotateImageHalfTurn(int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH);
// A turn by 0 <= angle < π/2: trunc(w cos + h sin + 2) wide and
// trunc(w sin + h cos + 2) high, first all 255, 255, 255, 0; each source
// pixel goes to the rounded turned place of its top-left corner, inner
// pixels also to the place on its right so that no gaps stay open.
std::vector<uint8_t> RotateImageSmallAngle(double angle, int w, int h, std::span<const uint8_t> pixels, int& newW,
                                           int& newH);
