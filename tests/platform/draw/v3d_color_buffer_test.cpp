// Filling the viewport with an image through a texture, read back from an
// off-screen rendering context.
#include "engine/platform/draw/v3d_color_buffer.h"

#include <array>

#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_textures.h"
#include "gl_state_support.h"

namespace {

using ColorBufferTest = TextureFixture;

TEST_F(ColorBufferTest, TheImageCoversTheViewportAsItIsAndIsLoadedOnce) {
  glViewport(0, 0, kSide, kSide);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  int32_t savedSource = 0;
  int32_t savedDestination = 0;
  V3dEnableBlend(savedSource, savedDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glColor4ub(255, 0, 0, 255);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

  // Bottom row red, green; top row blue, white; half transparent, drawn
  // unblended.
  const std::vector<uint8_t> image = {255, 0, 0, 128, 0, 255, 0, 128, 0, 0, 255, 128, 255, 255, 255, 128};
  V3DTexture texture;
  V3dSetColorBuffer(image, 2, 2, texture);
  ASSERT_NE(texture.name, 0u);
  const auto expectPicture = [] {
    EXPECT_EQ(PixelAt(kSide / 4, kSide / 4), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(PixelAt(kSide * 3 / 4, kSide / 4), (std::array<uint8_t, 3>{0, 255, 0}));
    EXPECT_EQ(PixelAt(kSide / 4, kSide * 3 / 4), (std::array<uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(PixelAt(kSide - 1, kSide - 1), (std::array<uint8_t, 3>{255, 255, 255}));
  };
  expectPicture();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the blend pair comes back";
  EXPECT_EQ(CurrentV3dState().blendSource, GL_SRC_ALPHA);
  EXPECT_EQ(EnvMode(), GL_DECAL);
  EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP);

  // Later pixels are not loaded: the texture keeps the first image.
  const std::vector<uint8_t> other(image.size(), 0);
  V3dSetColorBuffer(other, 2, 2, texture);
  expectPicture();
  V3dDisableBlend(savedSource, savedDestination);
}

}  // namespace
