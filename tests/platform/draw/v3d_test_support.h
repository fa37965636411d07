// An off-screen device with a rendering context that is the current
// graphics context's device, current between SetUp and TearDown, and small
// readers of GL state for the 3D tests.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"

// A graphics context whose device is chosen by the test.
struct DeviceGC : DrawGC {
  DrawDeviceInterface* GetDrawDevice() override { return device; }
  DrawDeviceInterface* device = nullptr;
};

class V3dFixture : public ::testing::Test {
 protected:
  static constexpr int kSide = 16;

  void SetUp() override {
    device.CreateDeviceBitmap(kSide, kSide);
    ASSERT_TRUE(device.Enable3DDevice(kSide, kSide, nullptr));
    gc.device = &device;
    SetCurrentDrawGC(&gc);
    device.BeginDraw3D();
  }
  void TearDown() override {
    device.EndDraw3D();
    SetCurrentDrawGC(nullptr);
  }

  static GLint Int(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }
  static GLint EnvMode() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
  }
  static GLint EnvInt(GLenum name) {
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    return value;
  }
  static GLint Parameter(GLenum target, GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(target, name, &value);
    return value;
  }
  static GLint LevelWidth(GLenum target, int level) {
    GLint width = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
    return width;
  }
  // The RGBA texels of level 0 of the bound texture of a target.
  static std::vector<uint8_t> Texels(GLenum target) {
    std::vector<uint8_t> texels(size_t(LevelWidth(target, 0)) * 4 * size_t(LevelHeight(target)));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
  }
  static GLint LevelHeight(GLenum target) {
    GLint height = 1;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    return height;
  }

  DeviceGC gc;
  WinDrawDevice device;
};
