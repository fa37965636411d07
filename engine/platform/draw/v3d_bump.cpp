#include "engine/platform/draw/v3d_bump.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_textures.h"

namespace {

using Conversion = std::vector<uint8_t> (*)(std::span<const uint8_t>);

std::vector<uint8_t> AsIs(std::span<const uint8_t> rgba) {
  return std::vector<uint8_t>(rgba.begin(), rgba.begin() + rgba.size() / 4 * 4);
}

bool ValidImage(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || width > kV3dMaxImageSide || height > kV3dMaxImageSide) return false;
  return rgba.size() / (size_t(width) * 4) >= size_t(height);
}

// The first `count` pixels of the image.
std::span<const uint8_t> Pixels(std::span<const uint8_t> rgba, int width, int height) {
  return rgba.first(size_t(width) * size_t(height) * 4);
}

// Binds the pass's texture; one without a name is made from the converted
// pixels (nothing at all when the image is broken).
void PassTexture(int width, int height, std::span<const uint8_t> converted, V3DTexture& texture, bool mipmaps,
                 GLint envMode) {
  if (texture.name) {
    glBindTexture(GL_TEXTURE_2D, texture.name);
    return;
  }
  if (!ValidImage(width, height, converted)) return;
  V3dCreateTextureHandle(texture);
  if (!texture.name) return;
  glBindTexture(GL_TEXTURE_2D, texture.name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
  V3dLoadTextureImage(width, height, converted, mipmaps);
}

// The same, converting only when the texture is made.
void PassTexture(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps,
                 GLint envMode, Conversion convert) {
  if (texture.name || !ValidImage(width, height, pixels)) {
    PassTexture(width, height, {}, texture, mipmaps, envMode);
    return;
  }
  PassTexture(width, height, convert(Pixels(pixels, width, height)), texture, mipmaps, envMode);
}

void SetCombiner(GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

void TexturingOffOnBothUnits() {
  V3dActiveTexture(1);
  glDisable(GL_TEXTURE_2D);
  V3dActiveTexture(0);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace

// ---- Conversions -----------------------------------------------------------

std::vector<uint8_t> HalfBumpPixels(std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out = AsIs(rgba);
  for (size_t i = 0; i < out.size(); i += 4)
    for (size_t k = 0; k < 3; ++k) out[i + k] = uint8_t(out[i + k] >> 1);
  return out;
}

std::vector<uint8_t> InvertedHalfBumpPixels(std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out = AsIs(rgba);
  for (size_t i = 0; i < out.size(); i += 4)
    for (size_t k = 0; k < 3; ++k) out[i + k] = uint8_t((255 - out[i + k]) >> 1);
  return out;
}

std::vector<uint8_t> EmbossedBumpPixels(std::span<const uint8_t> colour, std::span<const uint8_t> bump) {
  std::vector<uint8_t> out = AsIs(bump);
  for (size_t i = 0; i < out.size(); i += 4) {
    const int height = (out[i] + out[i + 1] + out[i + 2] + 3) / 6;
    for (size_t k = 0; k < 3; ++k) out[i + k] = i + 3 < colour.size() ? colour[i + k] : 255;
    out[i + 3] = uint8_t(height);
  }
  return out;
}

// ---- Three passes, one unit ------------------------------------------------

void V3dStartBumpTexture31(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps) {
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  PassTexture(width, height, pixels, texture, mipmaps, GL_DECAL, HalfBumpPixels);
}

void V3dStartBumpTexture32(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthFunc(GL_LEQUAL);
  PassTexture(width, height, pixels, texture, mipmaps, GL_DECAL, InvertedHalfBumpPixels);
}

void V3dStartBumpTexture33(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps) {
  glEnable(GL_LIGHTING);
  glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
  PassTexture(width, height, pixels, texture, mipmaps, GL_MODULATE, AsIs);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void V3dEndBumpTexture3() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
}

// ---- Two passes, two units -------------------------------------------------

void V3dStartBumpTexture21(int width, int height, std::span<const uint8_t> pixels, V3DTexture& first,
                           V3DTexture& second, bool mipmaps) {
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  V3dActiveTexture(0);
  glEnable(GL_TEXTURE_2D);
  PassTexture(width, height, pixels, first, mipmaps, GL_DECAL, HalfBumpPixels);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  SetCombiner(GL_COMBINE_RGB_ARB, GL_REPLACE);
  V3dActiveTexture(1);
  glEnable(GL_TEXTURE_2D);
  PassTexture(width, height, pixels, second, mipmaps, GL_DECAL, InvertedHalfBumpPixels);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  SetCombiner(GL_COMBINE_RGB_ARB, GL_ADD);
}

void V3dStartBumpTexture22(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps) {
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LIGHTING);
  V3dActiveTexture(1);
  glDisable(GL_TEXTURE_2D);
  V3dActiveTexture(0);
  PassTexture(width, height, pixels, texture, mipmaps, GL_MODULATE, AsIs);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
}

void V3dEndBumpTexture2() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  TexturingOffOnBothUnits();
}

// ---- One pass with combiners -----------------------------------------------

void V3dStartBumpTexture1(int width, int height, std::span<const uint8_t> colour, std::span<const uint8_t> bump,
                          V3DTexture& texture, bool mipmaps) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
  glPushAttrib(GL_TEXTURE_BIT);

  // Unit 0: the colour doubled, the height as alpha.
  V3dActiveTexture(0);
  glEnable(GL_TEXTURE_2D);
  if (texture.name || !ValidImage(width, height, bump))
    PassTexture(width, height, {}, texture, mipmaps, GL_DECAL);
  else
    PassTexture(width, height, EmbossedBumpPixels(colour, Pixels(bump, width, height)), texture, mipmaps, GL_DECAL);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  SetCombiner(GL_COMBINE_RGB_ARB, GL_MODULATE);
  glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2.0f);
  SetCombiner(GL_COMBINE_ALPHA_ARB, GL_REPLACE);

  // Unit 1: the colour passes; alpha = height here - height at the shifted
  // coordinates + 0.5.
  V3dActiveTexture(1);
  glEnable(GL_TEXTURE_2D);
  if (texture.name) glBindTexture(GL_TEXTURE_2D, texture.name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  SetCombiner(GL_COMBINE_RGB_ARB, GL_REPLACE);
  glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
  SetCombiner(GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
  SetCombiner(GL_COMBINE_ALPHA_ARB, GL_ADD_SIGNED_ARB);
  SetCombiner(GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
  SetCombiner(GL_OPERAND0_ALPHA_ARB, GL_ONE_MINUS_SRC_ALPHA);
  SetCombiner(GL_SOURCE1_ALPHA_ARB, GL_PREVIOUS_ARB);
}

void V3dEndBumpTexture1() {
  glPopAttrib();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  TexturingOffOnBothUnits();
}
