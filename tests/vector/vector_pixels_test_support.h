// A graphics context whose device draws into a picture of its own, one
// logical unit a pixel, made current while it lives: shapes drawn in a
// test leave their pixels there.
#pragma once

#include "engine/os/surface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"

class PixelDrawGC : public DrawGC {
 public:
  PixelDrawGC(int width, int height) {
    logicalPitchX = logicalPitchY = 1;
    displayScaleX = displayScaleY = 1;
    device_.CreateDeviceBitmap(width, height);
    device_.DeviceBitmap()->Fill(os::Color32::FromRGB(0, 0, 0));
    SetCurrentDrawGC(this);
  }
  ~PixelDrawGC() override { SetCurrentDrawGC(nullptr); }
  PixelDrawGC(const PixelDrawGC&) = delete;
  PixelDrawGC& operator=(const PixelDrawGC&) = delete;

  DrawDeviceInterface* GetDrawDevice() override { return &device_; }
  os::Color32 At(int x, int y) { return device_.DeviceBitmap()->GetPixel(x, y); }

 private:
  WinDrawDevice device_;
};
