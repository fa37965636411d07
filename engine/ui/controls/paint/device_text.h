// The one call through which controls draw a piece of text: it goes to the
// text operation of the current drawing device.
#pragma once

#include <cstdint>

class FontNode;

// The first `length` bytes of `text` (0: up to its end; below 0: nothing)
// at (x, y), left- and top-aligned, in `font` (null: the default font) and
// `colour`, with `extra` added after every character.
void DrawStringOnDevice(float x, float y, const char* text, int length, FontNode* font, uint32_t colour, float extra);
