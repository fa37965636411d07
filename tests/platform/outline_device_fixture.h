// A graphics context of one pixel per logical unit whose 2D device draws
// into a bitmap of its own, current while it lives: outline clips and areas
// then come out in the outline's own coordinates.
#pragma once

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"

namespace testing_support {

class UnitPixelDeviceGC : public DrawGC {
 public:
  UnitPixelDeviceGC() {
    logicalPitchX = logicalPitchY = 1;
    device.CreateDeviceBitmap(64, 64);
    SetCurrentDrawGC(this);
  }
  ~UnitPixelDeviceGC() override { SetCurrentDrawGC(nullptr); }
  DrawDeviceInterface* GetDrawDevice() override { return &device; }

  WinDrawDevice device;
};

}  // namespace testing_support
