// An off-screen rendering context on a device's bitmap for the 3D
// benchmarks: current while it lives, with one light and an orthographic
// view of the square target.
#pragma once

#include <GL/gl.h>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_device.h"

class BenchDeviceGC : public DrawGC {
 public:
  DrawDeviceInterface* GetDrawDevice() override { return device; }
  DrawDeviceInterface* device = nullptr;
};

struct BenchGLTarget {
  // depth: the view's near and far planes lie at -depth and depth.
  BenchGLTarget(int side, float depth) {
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    gc.device = &device;
    SetCurrentDrawGC(&gc);
    device.CreateDeviceBitmap(side, side);
    ok = device.Enable3DDevice(side, side, nullptr);
    if (!ok) return;
    device.BeginDraw3D();
    glViewport(0, 0, side, side);
    V3dOrtho(0, side, 0, side, -depth, depth);
    const float direction[4] = {0.3f, 0.3f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
  }
  ~BenchGLTarget() {
    if (ok) device.EndDraw3D();
    SetCurrentDrawGC(nullptr);
  }
  BenchGLTarget(const BenchGLTarget&) = delete;
  BenchGLTarget& operator=(const BenchGLTarget&) = delete;

  BenchDeviceGC gc;
  WinDrawDevice device;
  bool ok = false;
};
