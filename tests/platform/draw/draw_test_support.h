// A graphics context at 96 pixels per inch for the drawing tests, and a 2D
// device with a bitmap of its own.
#pragma once

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"

struct Gc96 {
  Gc96() {
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    SetCurrentDrawGC(&gc);
  }
  ~Gc96() { SetCurrentDrawGC(nullptr); }
  DrawGC gc;
};

// A graphics context at 96 pixels per inch whose device is `device`,
// current while it lives.
struct DeviceGC : DrawGC {
  explicit DeviceGC(DrawDeviceInterface* d) : device(d) {
    logicalPitchX = logicalPitchY = 96;
    SetCurrentDrawGC(this);
  }
  ~DeviceGC() override { SetCurrentDrawGC(nullptr); }
  DrawDeviceInterface* GetDrawDevice() override { return device; }
  DrawDeviceInterface* device;
};

// Logical units of n pixels at 96 pixels per inch.
constexpr float Px(float n) { return n / 96.0f; }
