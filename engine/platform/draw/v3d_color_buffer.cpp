/*
 * Draws an image over the whole viewport as one textured quad in a projection that runs from 0 to
 * 1 both ways. The shared blend pair and the texture environment are saved before the quad and
 * given back after it, while both matrices stay identity. The pixels matter only while the texture
 * has no name.
 */
#include "engine/platform/draw/v3d_color_buffer.h"

#include <GL/gl.h>

#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_textures.h"

namespace {

// The image's texture, made and loaded on first use.
void BindImageTexture(std::span<const uint8_t> pixels, int width, int height, V3DTexture& texture) {
  if (texture.name) {
    glBindTexture(GL_TEXTURE_2D, texture.name);
    return;
  }
  V3dCreateTextureHandle(texture);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Still no name means none could be made; loading now would write into texture object 0, the
  // default one.
  if (!texture.name) return;
  V3dLoadTextureImage(width, height, pixels, false);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace

void V3dSetColorBuffer(std::span<const uint8_t> pixels, int width, int height, V3DTexture& texture) {
  glDisable(GL_LIGHTING);
  int32_t oldSource = -1;
  int32_t oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, -1, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  BindImageTexture(pixels, width, height, texture);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_2D);
  // The image as it is, whatever the current colour; the unit's environment
  // is given back afterwards.
  GLint envMode = GL_MODULATE;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
  // The projection spans 0 to 1, so one pair serves as both position and texture coordinate.
  constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& corner : kCorners) {
    glTexCoord2f(corner[0], corner[1]);
    glVertex2f(corner[0], corner[1]);
  }
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
  glDisable(GL_TEXTURE_2D);

  V3dDisableBlend(oldSource, oldDestination);
}
