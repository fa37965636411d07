// Copies between drawing devices: whole devices, through a clip region
// (one blit per region rectangle), stretched or not, and regions moved by
// logical offsets.
#pragma once

#include <vector>

#include "engine/os/region.h"
#include "engine/platform/draw/draw_device_interface.h"

// Releases the device's handles, deletes it and nulls the reference.
void DeleteDevice(DrawDeviceInterface*& device);

// One blit of a region copy: target rectangle and source rectangle.
struct RegionBlit {
  int x, y, w, h;
  int sx, sy, sw, sh;
};

// The blits that copy the source's (sx, sy, sw, sh) to the target's
// (x, y, w, h) through a region in target pixels (null: the whole target
// rectangle). A same-size copy covers exactly the region's part of the
// target rectangle; a stretched one gives each region rectangle its own
// stretch, starting at the whole source pixel that the rectangle begins in.
std::vector<RegionBlit> PlanRegionCopy(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                       const os::Region* region);

// Copies the source device's (sx, sy, sw, sh) into the target's (x, y, w,
// h) through the region; a null target is the current graphics context's
// device. Nothing without a source or a target.
void CopyDevice(DrawDeviceInterface* target, DrawDeviceInterface* source, int x, int y, int w, int h, int sx, int sy,
                int sw, int sh, const os::Region* region);

// Copies the screen's (sx, sy, w, h) into the device at (x, y), through the
// region (device pixels; null: the whole rectangle). Nothing for a null
// device, without a display, or where the area is off the screen.
void ScreenToDevice(DrawDeviceInterface* device, int x, int y, int sx, int sy, int w, int h, const os::Region* region);
// The same into the current graphics context's back buffer, whole.
void ScreenToBackBuffer(int x, int y, int sx, int sy, int w, int h);

// Copies the device's (sx, sy, w, h) onto the screen at (x, y), same size,
// through the region (screen pixels; null: the whole rectangle), over every
// window. Nothing for a null device or without a display.
void DeviceToScreen(DrawDeviceInterface* device, int sx, int sy, int x, int y, int w, int h, const os::Region* region);

// Copies the current graphics context's back buffer's (sx, sy, w, h) onto
// the screen at (x, y) through the context's drag mask: ANDed with the
// screen where the mask's bit is 1, ORed where it is 0; without a drag mask
// ANDed everywhere. Nothing without a back buffer or a display.
void MaskedBlitToWindow(int sx, int sy, int x, int y, int w, int h);

// A new region: the region moved by the logical offsets in pixels of the
// current graphics context (unscaled).
os::Region TranslateRegion(const os::Region& region, float dx, float dy);
