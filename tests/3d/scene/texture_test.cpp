/*
 * Checks the base Texture from the pixels it is given to the state OpenGL ends up with. SetTexture
 * checks and fits the pixels at once, while the OpenGL texture is made or replaced at the next
 * EnableTexture. Tests that read bound state do so before DisableTexture, which binds 0 again. The
 * driver limit and the screen metrics are shared beyond one texture, so tests that depend on them
 * set them first and the fixture resets them.
 */
#include "engine/3d/scene/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/3d/scene/texture_test_support.h"

namespace texture_test {
namespace {

using SceneTextureBase = TextureFixture;

TEST_F(SceneTextureBase, SetTextureFitsSidesByTheSmoothingAndTheLimit) {
  struct Case {
    uint32_t style;
    int setting;
    int driver;
    int width, height;
    int expectedWidth, expectedHeight;
  };
  // For the nearest rule, 300 lies below 1.5 * 256 = 384 and drops to 256, while 400 lies above it
  // and rises to 512; likewise 100 passes 1.5 * 64 = 96 and becomes 128. With smoothing, 300 rises
  // to 512 because that is within half of 2048.
  const Case cases[] = {
      // Smooth with a large limit: the upper power while it is at most half the limit.
      {kTextureAntialiasing, 2048, 2048, 300, 200, 512, 256},
      // Nearest: the lower power unless the side is 1.5 times it.
      {0, 2048, 2048, 300, 200, 256, 256},
      {0, 2048, 2048, 400, 100, 512, 128},
      // A small texture_size limits the sides.
      {kTextureAntialiasing, 128, 2048, 300, 200, 128, 128},
      // The driver's maximum limits them too.
      {0, 2048, 256, 1000, 600, 256, 256},
      {0, 2048, 2048, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Both limits must be in place before SetTexture, which works out the sides; they are read
    // back below without an enable.
    SetTextureSizeSetting(c.setting);
    SetDriverMaxTextureSize(c.driver);
    auto* texture = MakeAs<Texture>("t", "Texture { }");
    texture->style = c.style;
    // The last argument is true where sides may need fitting; tests in this file that pass false
    // give sides that are powers of two already.
    ASSERT_TRUE(texture->SetTexture(Solid(c.width, c.height, {200, 100, 50, 255}), c.width, c.height,
                                    kV3dTextureRGBA, true));
    EXPECT_EQ(texture->PixelWidth(), c.expectedWidth) << c.width << "x" << c.height << " style " << c.style;
    EXPECT_EQ(texture->PixelHeight(), c.expectedHeight) << c.width << "x" << c.height << " style " << c.style;
    texture->Remove();
    TreeNode::Free(texture);
  }
}

TEST_F(SceneTextureBase, PixelsShorterThanTheSizeAreRefusedWithAnError) {
  auto* texture = MakeAs<Texture>("t", "Texture { }");
  ASSERT_TRUE(texture->SetTexture(Solid(4, 4, {1, 2, 3, 255}), 4, 4, kV3dTextureRGBA, false));
  testing::internal::CaptureStderr();
  // This size needs 4000 * 4000 * 4 = 64,000,000 bytes and gets 10; the next needs 400,000 and
  // gets 64.
  EXPECT_FALSE(texture->SetTexture(std::vector<uint8_t>(10), 4000, 4000, kV3dTextureRGBA, true));
  EXPECT_FALSE(texture->SetTexture(std::vector<uint8_t>(64), 100000, 1, kV3dTextureRGBA, true));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Texture \"t\""), std::string::npos);
  // The old picture stays.
  EXPECT_EQ(texture->PixelWidth(), 4);
  EXPECT_TRUE(texture->HasPixels());
}

TEST_F(SceneTextureBase, TheLoadExtentIsTheHintOfTheLargerScreenSideWithinTheMaximum) {
  // As before the driver is probed.
  SetDriverMaxTextureSize(0);
  SetScreen(1280, 1024);
  // The larger side counts: 1280 * 0.5 = 640 here, and 1024 * 0.25 = 256 for the upright screen
  // below, where the height is the larger.
  EXPECT_FLOAT_EQ(GetScaledTextureExtent(0.5f), 640.0f);
  SetScreen(768, 1024);
  EXPECT_FLOAT_EQ(GetScaledTextureExtent(0.25f), 256.0f);
  // 1024 until the driver is probed; then the driver's maximum.
  SetScreen(4000, 3000);
  // 4000 * 1.0 is cut to 1024; once the driver's maximum is 512, 4000 * 0.5 = 2000 is cut to that.
  EXPECT_FLOAT_EQ(GetScaledTextureExtent(1.0f), 1024.0f);
  SetDriverMaxTextureSize(512);
  EXPECT_FLOAT_EQ(GetScaledTextureExtent(0.5f), 512.0f);
}

TEST_F(SceneTextureBase, EnableTextureSetsWrapGenerationAndFilters) {
  auto* texture = MakeAs<Texture>("t", "Texture { style = (UClamp, VEye, VSphere, Antialiasing); }");
  ASSERT_TRUE(texture->SetTexture(Solid(8, 8, {255, 0, 0, 255}), 8, 8, kV3dTextureRGBA, false));
  // Puts the switch in a known state, so finding it off after the enable shows that the enable
  // left it alone.
  glDisable(GL_TEXTURE_GEN_S);
  texture->EnableTexture(kTexturePassNormal, nullptr);
  ASSERT_NE(texture->MainTexture().name, 0u);
  EXPECT_EQ(BoundTexture(), GLint(texture->MainTexture().name));
  GLint value = 0;
  // Reads the parameters of whichever texture is bound, so this has to come before DisableTexture.
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_CLAMP);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  // A clamped coordinate without plane streams keeps its generation switch.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  // Eye space wins over the sphere map.
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &value);
  EXPECT_EQ(value, GL_EYE_LINEAR);
  // The setting alone sets the object plane and generation of a clamped s.
  texture->SetTextureEnv();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
  Texture::DisableTexture();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(BoundTexture(), 0);
  // Turned off by hand so that the test leaves neither generation switch on.
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
}

TEST_F(SceneTextureBase, AnUploadedTextureColoursAQuad) {
  auto* texture = MakeAs<Texture>("t", "Texture { }");
  ASSERT_TRUE(texture->SetTexture(Solid(4, 4, {0, 0, 255, 255}), 4, 4, kV3dTextureRGBA, false));
  texture->EnableTexture(kTexturePassNormal, nullptr);
  // White vertices leave the texture's own colour unchanged when the two are multiplied.
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  // The quad covers the left half only, so the second pixel checked below lies outside it and must
  // keep the background.
  glVertex2f(kSide / 2, 0);
  glTexCoord2f(1, 1);
  glVertex2f(kSide / 2, kSide);
  glTexCoord2f(0, 1);
  glVertex2f(0, kSide);
  glEnd();
  Texture::DisableTexture();
  EXPECT_EQ(At(4, 16), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(At(24, 16), kWhite);
}

TEST_F(SceneTextureBase, TheWorldReachesTexturesAsSceneTextures) {
  auto* texture = MakeAs<Texture>("t", "Texture { transparency = 0.5; }");
  // The pixels are fully opaque, so the transparent answer below has to come from the transparency
  // attribute.
  ASSERT_TRUE(texture->SetTexture(Solid(2, 2, {255, 0, 0, 255}), 2, 2, kV3dTextureRGBA, false));
  texture->EnableTexture(kTexturePassNormal, nullptr);
  ::SceneTexture* seen = AsSceneTexture(texture);
  // The cast matters because a base class part may lie at another address than the whole object.
  ASSERT_EQ(seen, static_cast<::SceneTexture*>(texture));
  EXPECT_TRUE(seen->IsTransparentMaterial());
  // The enable above made an OpenGL texture, so there is a name for this call to reset to 0.
  seen->ClearDeviceHandle();
  EXPECT_EQ(texture->MainTexture().name, 0u);
  Texture::DisableTexture();
}

TEST_F(SceneTextureBase, ATextureWithoutPixelsBindsNothing) {
  auto* texture = MakeAs<Texture>("t", "Texture { }");
  glBindTexture(GL_TEXTURE_2D, 0);
  texture->EnableTexture(kTexturePassNormal, nullptr);
  EXPECT_EQ(texture->MainTexture().name, 0u);
  EXPECT_EQ(BoundTexture(), 0);
}

TEST_F(SceneTextureBase, NewPixelsReplaceTheOpenGLTextureAtTheNextEnable) {
  auto* texture = MakeAs<Texture>("t", "Texture { }");
  ASSERT_TRUE(texture->SetTexture(Solid(2, 2, {255, 0, 0, 255}), 2, 2, kV3dTextureRGBA, false));
  texture->EnableTexture(kTexturePassNormal, nullptr);
  // The second picture differs in both size and colour, so a leftover of the first upload could
  // not pass the comparison.
  ASSERT_TRUE(texture->SetTexture(Solid(4, 2, {0, 255, 0, 255}), 4, 2, kV3dTextureRGBA, false));
  texture->EnableTexture(kTexturePassNormal, nullptr);
  const std::vector<uint8_t> uploaded = BoundTexturePixels(4, 2);
  EXPECT_EQ(uploaded, Solid(4, 2, {0, 255, 0, 255}));
  Texture::DisableTexture();
}

TEST_F(SceneTextureBase, ACloneShowsItsSourceAndForgetsItWhenDeleted) {
  auto* source = MakeAs<Texture>("src", "Texture { }");
  ASSERT_TRUE(source->SetTexture(Solid(4, 2, {9, 9, 9, 255}), 4, 2, kV3dTextureRGBA, false));
  auto* clone = MakeAs<TextureClone>("c", "TextureClone { source = src; }");
  EXPECT_FLOAT_EQ(clone->Aspect(), 2.0f);
  // 4 * 2 pixels of four bytes are 32 bytes, all of them the source's.
  EXPECT_EQ(clone->GetImagePixels().size(), 32u);
  // Marking only queues the source; it is deleted when the queue is worked off on the next line,
  // and the clone's pointer is checked after that.
  source->MarkDestroy();
  context_.DeleteObjectInQueue();
  EXPECT_EQ(clone->source, nullptr);
  EXPECT_TRUE(clone->GetImagePixels().empty());
}

}  // namespace
}  // namespace texture_test
