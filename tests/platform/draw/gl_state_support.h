// Readers of OpenGL state for the texture tests, on the 3D fixture's
// current rendering context.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "v3d_test_support.h"

class TextureFixture : public V3dFixture {
 protected:
  static GLint Int(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }
  static GLint EnvMode() { return EnvInt(GL_TEXTURE_ENV_MODE); }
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
  static GLint LevelWidth(GLenum target, int level) { return LevelInt(target, level, GL_TEXTURE_WIDTH); }
  static GLint LevelInt(GLenum target, int level, GLenum name) {
    GLint value = 0;
    glGetTexLevelParameteriv(target, level, name, &value);
    return value;
  }
  // The RGBA texels of level 0 of the bound texture of a target.
  static std::vector<uint8_t> Texels(GLenum target) {
    const size_t count = size_t(LevelWidth(target, 0)) * size_t(LevelInt(target, 0, GL_TEXTURE_HEIGHT));
    std::vector<uint8_t> texels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
  }
  // Red, green and blue of the framebuffer at GL's (x, y); the picture has
  // no alpha of its own.
  static std::array<uint8_t, 3> PixelAt(int x, int y) {
    std::array<uint8_t, 4> p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2]};
  }
};
