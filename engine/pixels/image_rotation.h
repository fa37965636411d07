// Rotation of 32-bit pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The w x h picture of 4-byte pixels (bottom row first) turned by `angle`
// radians about its centre, in the same sense as the engine's rotation of
// drawables (clockwise on screen for a positive angle). The answer is the
// bounding box of the turned picture, newW x newH, transparent (all zero)
// where the picture does not reach. Empty with newW = newH = 0 when the
// input is smaller than w x h or the result would exceed the capture cap.
std::vector<uint8_t> RotateImage(double angle, int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH);
