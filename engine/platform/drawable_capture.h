// A drawable's picture for objects that are drawn as a texture and so are
// not in a window's tree themselves: the drawable is drawn upright into an
// off-screen device of the given window's graphics context.
#pragma once

#include <cstdint>
#include <vector>

class NamedDrawingObject;
class WinObject;

// 32-bit pixels, red first and the bottom row first, with a real alpha;
// empty with w = h = 0 without a window or a device.
std::vector<uint8_t> UprightRGBAPixelsIn(NamedDrawingObject& object, WinObject* window, int& w, int& h);
