// What the widget painters share: the current drawing device, the lengths
// of whole screen pixels, the standard colours of the application, and the
// one-line forwards to the device's lines, arcs and pies.
//
// Lengths are engine lengths (inches); colours are colour words 0x02BBGGRR,
// where 0 given as a fill means that nothing is filled. Angles are degrees
// counter-clockwise from the positive x axis, a start and a sweep.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

class DrawDeviceInterface;

// The device of the current graphics context; null without one.
DrawDeviceInterface* CurrentPaintDevice();

// The length of n screen pixels (1 to 12), read afresh at every call.
float PixelLength(int n);
// `n` times the one-pixel length, for any count.
inline float Pixels(float n) { return PixelLength(1) * n; }

// The application's standard colours (its colour table when it has one).
uint32_t PaintBlack();
uint32_t PaintWhite();
uint32_t PaintLightGrey();  // 229, 229, 229
uint32_t PaintSilver();     // 192, 192, 192
uint32_t PaintDimGrey();    // 102, 102, 102
// A fixed grey of the disabled looks (168, 148, 178).
uint32_t PaintGrey(uint8_t level);

// Whether two colour words name the same colour (the flag byte aside).
bool SamePaintColour(uint32_t a, uint32_t b);

// 0.3 R + 0.5 G + 0.2 B of the colour's bytes, as a whole number.
int ColourBrightness(uint32_t colour);

// A length snapped onto whole device pixels of the current context.
float SnapToPixelsX(float v);
float SnapToPixelsY(float v);

// Lines with a pen of the given width and colour.
void DrawPenLineOnDevice(float x1, float y1, float x2, float y2, float width, uint32_t colour);
// A one-pixel line.
void DrawPixelLineOnDevice(float x1, float y1, float x2, float y2, uint32_t colour);
void DrawWaveLineOnDevice(float x1, float y1, float x2, float y2, float width, uint32_t colour);
void DrawPolylineOnDevice(float x, float y, const XY* points, int count, float width, uint32_t colour);
// The polyline closed by repeating its first point.
void DrawPolygonOutlineOnDevice(float x, float y, const XY* points, int count, float width, uint32_t colour);
// A rectangle outline one pixel wide.
void DrawDeviceRectFrame(float x, float y, float w, float h, uint32_t colour);
// A rectangle filled (and outlined) in the colour.
void FillCurrentDeviceRect(float x, float y, float w, float h, uint32_t colour);
// A polygon filled and outlined in the colour.
void FillPolygonOnDevice(float x, float y, const XY* points, int count, uint32_t colour);
void DrawArcOnDevice(float x, float y, float w, float h, int start, int sweep);
void DrawPenArcOnDevice(float x, float y, float w, float h, float width, uint32_t colour, int start, int sweep);
// A pie with the current pen and brush; a sweep of 360 is the whole ellipse.
void FillPieOnDevice(float x, float y, float w, float h, int start, int sweep);
void FillColorPieOnDevice(float x, float y, float w, float h, uint32_t colour, int start, int sweep);
// The current pen and brush of the device.
void SetPaintPenAndBrush(uint32_t pen, uint32_t brush);
