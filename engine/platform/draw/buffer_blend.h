// Pixel filters over 24-bit device pictures (rows bottom-up, blue, green,
// red, rows padded to four bytes): the key-colour edge blend and the blend
// of the graphics context's finished off-screen buffer into its device
// through an alpha map.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/draw/color.h"

class WinDrawGC;

// Smooths the edges of an RGBA picture: transparent edge pixels take the
// colour of their opaque neighbours, the stair steps of the alpha channel
// get graded values, and with a blur radius the picture is blurred too.
void EdgeAntiliasing(RGBA* pixels, int w, int h, uint8_t unused, int blur);

// 24 bits: key-colour pixels next to non-key pixels take a weighted mix of
// their own bytes and those neighbours' (blur unused). 32 bits: the edges
// of the RGBA picture are smoothed (EdgeAntiliasing; key unused). Other
// depths and null pixels: nothing.
void AntialiasingBlend(uint8_t* pixels, int w, int h, int bits, RGB key, int blur);

// Blends the finished buffer into the device inside rect: each pixel whose
// alpha L (the map, w bytes a row, bottom-up, offset by ax, ay) is not 0
// becomes old × (255 − L) / 255 + new × L / 255 byte by byte where the bytes
// differ; a pixel changed with L below 255 gets its done flag, and pixels
// already done are skipped. `pixels` (the caller's copy of the device
// picture) is written and then put on the device. w and h are the device
// picture's size; source, when given, places the finished buffer. With
// antialias the edges of what the blend changed are smoothed.
void BlendBuffer(WinDrawGC& gc, const XYWH* rect, const uint8_t* alpha, int ax, int ay, int w, int h, uint8_t* done,
                 uint8_t* pixels, const XYWH* source, bool antialias);

// Copies the finished buffer, from `at` (null: the rectangle's own
// position), into the device's rect. With antialias only what was drawn
// into the buffer (pixels that differ from the device's) goes in as it is;
// the undrawn pixels next to drawn ones take a weighted mix of both, and
// only the rectangle's rows are written back.
void CopyBuffer(WinDrawGC& gc, const XYWH* rect, const XY* at, bool antialias);
