// Drawing a drawable off-screen for code outside the raster images: the
// picture of objects that are drawn as a texture and so are not in a
// window's tree themselves (drawn upright into an off-screen device of the
// given window's graphics context), and one drawing into a device of the
// caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"

class NamedDrawingObject;
class WinDrawDevice;
class WinObject;

// 32-bit pixels, red first and the bottom row first, with a real alpha;
// empty with w = h = 0 without a window or a device.
std::vector<uint8_t> UprightRGBAPixelsIn(NamedDrawingObject& object, WinObject* window, int& w, int& h);

// Draws the object once into `device` (of the logical size `size`) with its
// box at `at`, switching the current graphics context to the device for the
// time of the drawing; the object's position and drawing state come back
// afterwards. With `matrix` the drawing goes through it (a print at
// printer resolution). False when the context could not switch.
bool DrawObjectIntoDevice(NamedDrawingObject& object, WinDrawDevice& device, const WH& size, XY at,
                          const Matrix3* matrix = nullptr);
