// A 2D device with an off-screen rendering context on its own bitmap, made
// the current graphics context's device, for the 3D drawing tests. The
// bitmap starts white; Picture() reads GL's drawing back into the bitmap,
// Wipe() makes it white again for the next pass.
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_device.h"

// A graphics context whose device is the one it is given.
class DeviceDrawGC : public DrawGC {
 public:
  DrawDeviceInterface* GetDrawDevice() override { return device; }
  DrawDeviceInterface* device = nullptr;
};

class V3dFixture : public ::testing::Test {
 protected:
  static constexpr int kSide = 32;
  static constexpr os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);

  void SetUp() override {
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    gc.device = &device;
    SetCurrentDrawGC(&gc);
    device.CreateDeviceBitmap(kSide, kSide);
    ASSERT_TRUE(device.Enable3DDevice(kSide, kSide, nullptr));
    device.BeginDraw3D();
    // One unit per pixel, y up from the bottom row.
    V3dOrtho(0, kSide, 0, kSide, -1, 1);
  }

  void TearDown() override {
    device.DisableRenderList();
    CurrentV3dState().flags = 0;
    device.EndDraw3D();
    SetCurrentDrawGC(nullptr);
  }

  const os::Surface& Picture() {
    V3dFinish();
    os::GLContext& context = *device.GLContext()->Context();
    context.AcquireForCPU();
    // GL keeps drawing on what it drew.
    context.AcquireForGL();
    return *device.DeviceBitmap();
  }

  void Wipe() {
    os::GLContext& context = *device.GLContext()->Context();
    context.AcquireForCPU();
    device.DeviceBitmap()->Fill(kWhite);
    context.MarkCpuDirty(device.DeviceBitmap()->Bounds());
    context.AcquireForGL();
  }

  // The pixel at GL's (x, y), counted from the bottom row.
  os::Color32 At(int x, int y) { return Picture().GetPixel(x, kSide - 1 - y); }

  int CountNot(os::Color32 colour) {
    const os::Surface& s = Picture();
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) n += !(s.GetPixel(x, y) == colour);
    return n;
  }

  DeviceDrawGC gc;
  WinDrawDevice device;
};
