// Drawing on the whole screen (the desktop) through the current graphics
// context: the rubber band of an outline window drag shows over every
// window, whoever owns it.
#pragma once

#include <cstdint>

// The rubber band of an outline window drag: mid grey, drawn inverted.
constexpr uint32_t kRubberBandColor = 0x808080;

// Switches the current graphics context to the screen until
// DisconnectCurrent; its buffer size becomes the screen's. Nothing without
// a context.
void ConnectMainWindow();
// Ends the current graphics context's latest connection.
void DisconnectCurrent();

// When the current graphics context draws on the screen: inverts the
// outline of the rectangle (logical units) there with the colour word (red
// in the low byte), `width` pixels thick, and answers true. False, and
// nothing drawn, otherwise.
bool XorRectFrameOnScreen(float x, float y, float w, float h, uint32_t colour, int width);
