// Pixel filters over 24-bit device pictures (rows bottom-up, blue, green,
// red, rows padded to four bytes): the key-colour edge blend and the blend
// of the graphics context's finished off-screen buffer into its device
// through an alpha map.
#pragma once

#include <cstdint>

#include "engine/geometry/geo_types.h"
#include "engine/platform/draw/color.h"

class WinDrawGC;

// Key-colour pixels next to non-key pixels take a weighted mix of their own
// bytes and those neighbours' (24 bits); other depths are left alone here.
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
