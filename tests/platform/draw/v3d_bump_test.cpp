// The bump-map conversions and the GL state each pass leaves, read back
// from an off-screen rendering context.
#include "engine/platform/draw/v3d_bump.h"

#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_textures.h"
#include "gl_state_support.h"

namespace {

using BumpTest = TextureFixture;

// Two pixels, and a trailing byte that is no pixel.
const std::vector<uint8_t> kImage = {200, 101, 0, 77, 10, 20, 30, 40, 9};

// Halving truncates, 101 to 50, and the inverted form is (255 - v) / 2, 200 to 27. For each
// channel the two add up to 127. Alpha passes through unchanged, and the ninth byte yields no
// output.
TEST(BumpConversionTest, HalfInvertedHalfAndEmbossed) {
  EXPECT_EQ(HalfBumpPixels(kImage), (std::vector<uint8_t>{100, 50, 0, 77, 5, 10, 15, 40}));
  EXPECT_EQ(InvertedHalfBumpPixels(kImage), (std::vector<uint8_t>{27, 77, 127, 77, 122, 117, 112, 40}));
  // Alpha (r + g + b + 3) / 6: (200 + 101 + 0 + 3) / 6 = 50, (10 + 20 + 30 + 3) / 6 = 10.
  EXPECT_EQ(EmbossedBumpPixels({}, kImage), (std::vector<uint8_t>{255, 255, 255, 50, 255, 255, 255, 10}));
  // The colour image supplies red, green and blue, while alpha still comes from the bump image.
  const std::vector<uint8_t> colour = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(EmbossedBumpPixels(colour, kImage), (std::vector<uint8_t>{1, 2, 3, 50, 5, 6, 7, 10}));
  // A colour image too short for the bump image is white where it ends.
  EXPECT_EQ(EmbossedBumpPixels(std::span(colour).first(6), kImage),
            (std::vector<uint8_t>{1, 2, 3, 50, 255, 255, 255, 10}));
}

// The queries read whichever texture is bound on the active unit, so this has to follow the pass
// directly.
void ExpectRepeatLinear() {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_REPEAT);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
}

TEST_F(BumpTest, ThreePassesWithOneUnit) {
  // Cut to the 2 * 1 * 4 bytes the size calls for, so that it can be compared with the texels read
  // back.
  const std::vector<uint8_t> image(kImage.begin(), kImage.begin() + 8);
  // Blending and lighting are switched on first, so that finding them off below shows that the
  // pass did it.
  glEnable(GL_BLEND);
  glEnable(GL_LIGHTING);
  V3DTexture half;
  V3dStartBumpTexture31(2, 1, image, half, false);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), GLint(half.name));
  EXPECT_EQ(Texels(GL_TEXTURE_2D), HalfBumpPixels(image));
  EXPECT_EQ(EnvMode(), GL_DECAL);
  ExpectRepeatLinear();

  V3DTexture inverted;
  V3dStartBumpTexture32(2, 1, image, inverted, true);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // One and one adds this pass to the picture of the first: where both sample the same texel, 200
  // gives 100 + 27 = 127, a middle grey.
  EXPECT_EQ(Int(GL_BLEND_SRC), GL_ONE);
  EXPECT_EQ(Int(GL_BLEND_DST), GL_ONE);
  EXPECT_EQ(Texels(GL_TEXTURE_2D), InvertedHalfBumpPixels(image));
  // The last argument asked for mipmaps, so the image 2 pixels wide has a level 1 of width 1.
  EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 1), 1) << "mipmaps";

  V3DTexture plain;
  V3dStartBumpTexture33(2, 1, image, plain, false);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  // This pair yields source * destination twice over, so a middle grey left by the first two
  // passes keeps the plain texture at about its own brightness.
  EXPECT_EQ(Int(GL_BLEND_SRC), GL_DST_COLOR);
  EXPECT_EQ(Int(GL_BLEND_DST), GL_SRC_COLOR);
  EXPECT_EQ(Texels(GL_TEXTURE_2D), image);
  EXPECT_EQ(EnvMode(), GL_MODULATE);

  // Passes over textures that have names only bind them; the third sets
  // its environment again.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  V3dStartBumpTexture31(2, 1, kImage, half, false);
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), GLint(half.name));
  EXPECT_EQ(EnvMode(), GL_REPLACE);
  V3dStartBumpTexture33(2, 1, kImage, plain, false);
  EXPECT_EQ(EnvMode(), GL_MODULATE);

  V3dEndBumpTexture3();
  // The end call sets the usual alpha blend pair, which later drawing can rely on.
  EXPECT_EQ(Int(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(Int(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  // A broken image makes no texture.
  V3DTexture broken;
  // Three pixels need 12 bytes and kImage has 9, so the texture gets no name.
  V3dStartBumpTexture31(3, 1, kImage, broken, false);
  EXPECT_EQ(broken.name, 0u);
}

TEST_F(BumpTest, TwoPassesWithTwoUnits) {
  const std::vector<uint8_t> image(kImage.begin(), kImage.begin() + 8);
  V3DTexture first;
  V3DTexture second;
  V3dStartBumpTexture21(2, 1, image, first, second, false);
  // The pass leaves unit 1 active, and the queries below describe that unit until unit 0 is
  // selected.
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Texels(GL_TEXTURE_2D), InvertedHalfBumpPixels(image));
  EXPECT_EQ(EnvMode(), GL_COMBINE_ARB);
  EXPECT_EQ(EnvInt(GL_COMBINE_RGB_ARB), GL_ADD);
  V3dActiveTexture(0);
  EXPECT_EQ(Texels(GL_TEXTURE_2D), HalfBumpPixels(image));
  // Unit 0 passes the halved image on and unit 1 adds the inverted one, so the sum needs no
  // blending with the picture.
  EXPECT_EQ(EnvInt(GL_COMBINE_RGB_ARB), GL_REPLACE);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  V3DTexture plain;
  V3dStartBumpTexture22(2, 1, image, plain, false);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(Texels(GL_TEXTURE_2D), image);
  EXPECT_EQ(EnvMode(), GL_MODULATE);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(Int(GL_BLEND_SRC), GL_DST_COLOR);
  V3dActiveTexture(1);
  // Unit 1 has to be off in the second pass, or its image would still be added to the plain one.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  V3dEndBumpTexture2();
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_BLEND_SRC), GL_SRC_ALPHA);
}

TEST_F(BumpTest, OnePassWithCombiners) {
  const std::vector<uint8_t> bump(kImage.begin(), kImage.begin() + 8);
  const std::vector<uint8_t> colour = {1, 2, 3, 4, 5, 6, 7, 8};
  V3DTexture texture;
  V3dStartBumpTexture1(2, 1, colour, bump, texture, false);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(Int(GL_BLEND_DST), GL_ZERO);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  // Both units use the one embossed texture, as the texels read from unit 0 show below.
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), GLint(texture.name));
  // A signed add gives a + b - 0.5. With the first operand inverted, equal alphas a give (1 - a) +
  // a - 0.5 = 0.5, and only a difference between the two moves the result away from the middle.
  EXPECT_EQ(EnvInt(GL_COMBINE_ALPHA_ARB), GL_ADD_SIGNED_ARB);
  EXPECT_EQ(EnvInt(GL_OPERAND0_ALPHA_ARB), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(EnvInt(GL_SOURCE0_RGB_ARB), GL_PREVIOUS_ARB);
  V3dActiveTexture(0);
  EXPECT_EQ(Texels(GL_TEXTURE_2D), EmbossedBumpPixels(colour, bump));
  EXPECT_EQ(EnvInt(GL_COMBINE_RGB_ARB), GL_MODULATE);
  GLfloat scale = 0;
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
  // The scale doubles the modulated colour, which makes up for a factor of one half.
  EXPECT_EQ(scale, 2.0f);

  V3dEndBumpTexture1();
  // The texture state of both units is what it was before the pass.
  EXPECT_EQ(EnvMode(), GL_MODULATE);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(Int(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  // The environment belongs to each unit, so unit 1 has to be selected to check that it was reset
  // as well.
  V3dActiveTexture(1);
  EXPECT_EQ(EnvMode(), GL_MODULATE);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  V3dActiveTexture(0);
}

}  // namespace
