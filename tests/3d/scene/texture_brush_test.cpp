/*
 * Paints an inverted square with a TextureBrush onto a 64 x 64 picture and checks where the paint
 * lands. A test changes the brush, enables the texture, and then reads the brush's working copy or
 * the pixels OpenGL holds. Painting takes place in EnableTexture, so nothing can be checked before
 * that call. The texture is given its pixels in SetUp, before a brush is made under it.
 */
#include "engine/3d/scene/texture_brush.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/3d/scene/texture_test_support.h"

namespace texture_test {
namespace {

// With 64 pixels to a side the fractions used below fall on whole pixels: 0.25 is 16 and 0.125 is
// 8.
constexpr int kPicture = 64;
constexpr RGBA kPlain{10, 20, 30, 255};
// Each colour channel is 255 minus that of kPlain, for example 255 - 10 = 245; alpha stays at 255.
constexpr RGBA kInverted{245, 235, 225, 255};

class SceneTextureBrush : public TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    texture_ = MakeAs<Texture>("tex", "Texture { }");
    ASSERT_TRUE(texture_->SetTexture(Solid(kPicture, kPicture, kPlain), kPicture, kPicture, kV3dTextureRGBA, false));
    // MakeBrush names this object in its script text, so it has to exist before a brush is made.
    Make("inv", "ImageInvert { }");
  }

  TextureBrush* MakeBrush(const std::string& body) {
    return MakeAs<TextureBrush>("brush", "TextureBrush { modifier = inv; " + body + " }", texture_);
  }

  // Moves the brush as a script does and shows the texture.
  void StampAt(TextureBrush* brush, float x, float y) {
    brush->center = XY{x, y};
    // The line above writes the field directly, so the brush has to be told of the change before
    // the next enable.
    brush->WhenAttributeChanged(&brush->center);
    texture_->EnableTexture(kTexturePassNormal, nullptr);
  }

  // Whether the pixel at column x, row y from the top is that colour.
  static bool Is(const std::vector<uint8_t>& picture, int x, int y, RGBA colour) {
    // Rows are stored from the bottom up, so y = 0 is stored row 63 and its first pixel starts at
    // byte 63 * 64 * 4 = 16128.
    const size_t at = (size_t(kPicture - 1 - y) * kPicture + x) * 4;
    // The size check makes an empty working copy answer false instead of being read out of range.
    // Alpha is not compared.
    return picture.size() > at + 3 && picture[at] == colour.red && picture[at + 1] == colour.green &&
           picture[at + 2] == colour.blue;
  }
  // The pixels of that colour inside the rectangle (x, y from the top).
  static int CountIn(const std::vector<uint8_t>& picture, int x0, int y0, int x1, int y1, RGBA colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Is(picture, x, y, colour);
    return n;
  }

  Texture* texture_ = nullptr;
};

TEST_F(SceneTextureBrush, AStampOverTheCornerIsClippedToThePicture) {
  TextureBrush* brush = MakeBrush("size = (0.5, 0.5); center = (0, 0);");
  texture_->EnableTexture(kTexturePassNormal, nullptr);
  EXPECT_FALSE(brush->ApplicationPending());
  const std::vector<uint8_t>& painted = brush->WorkingCopy();
  // Only the quarter of the stamp inside the picture is painted.
  EXPECT_EQ(CountIn(painted, 0, 0, 16, 16, kInverted), 16 * 16);
  // The same count over the whole picture shows that no pixel outside the corner was painted.
  EXPECT_EQ(CountIn(painted, 0, 0, kPicture, kPicture, kInverted), 16 * 16);
  // OpenGL got the same picture; the texture's own pixels stay unpainted.
  EXPECT_EQ(BoundTexturePixels(kPicture, kPicture), painted);
  EXPECT_TRUE(Is(std::vector<uint8_t>(texture_->GetImagePixels().begin(), texture_->GetImagePixels().end()), 0, 0,
                 kPlain));
  Texture::DisableTexture();
}

TEST_F(SceneTextureBrush, ANonProgressiveBrushKeepsOnlyItsLatestStamp) {
  // The stamp is 16 pixels wide around pixel 8, so it covers 0 to 16 on both axes; moved to 0.875
  // it is centred on 56 and covers 48 to 64.
  TextureBrush* brush = MakeBrush("size = (0.25, 0.25); center = (0.125, 0.125);");
  texture_->EnableTexture(kTexturePassNormal, nullptr);
  StampAt(brush, 0.875f, 0.875f);
  const std::vector<uint8_t>& painted = brush->WorkingCopy();
  EXPECT_EQ(CountIn(painted, 0, 0, 16, 16, kInverted), 0);
  EXPECT_EQ(CountIn(painted, 48, 48, 64, 64, kInverted), 16 * 16);
  EXPECT_EQ(BoundTexturePixels(kPicture, kPicture), painted);
  Texture::DisableTexture();
}

TEST_F(SceneTextureBrush, AProgressiveBrushAccumulatesAndAnEraserTakesPaintAway) {
  TextureBrush* brush = MakeBrush("size = (0.25, 0.25); center = (0.125, 0.125); style = (Progressive);");
  texture_->EnableTexture(kTexturePassNormal, nullptr);
  StampAt(brush, 0.875f, 0.875f);
  EXPECT_EQ(CountIn(brush->WorkingCopy(), 0, 0, kPicture, kPicture, kInverted), 2 * 16 * 16);
  brush->style = kBrushEraser;
  // The eraser returns to the first stamp's place, so that corner must lose its 256 painted pixels
  // while the far corner keeps its own.
  StampAt(brush, 0.125f, 0.125f);
  EXPECT_EQ(CountIn(brush->WorkingCopy(), 0, 0, 16, 16, kInverted), 0);
  EXPECT_EQ(CountIn(brush->WorkingCopy(), 48, 48, 64, 64, kInverted), 16 * 16);
  // Reset shows the unpainted picture at the next enable.
  brush->Reset();
  texture_->EnableTexture(kTexturePassNormal, nullptr);
  EXPECT_EQ(CountIn(BoundTexturePixels(kPicture, kPicture), 0, 0, kPicture, kPicture, kPlain), kPicture * kPicture);
  Texture::DisableTexture();
}

TEST_F(SceneTextureBrush, ABrushOnA24BitTextureOrInactiveDoesNothing) {
  // Rounds a row up to a multiple of four bytes: 64 * 3 = 192 already is one, while 5 pixels would
  // go from 15 to 16.
  const int rowBytes = (kPicture * 3 + 3) / 4 * 4;
  ASSERT_TRUE(texture_->SetTexture(std::vector<uint8_t>(size_t(rowBytes) * kPicture, 40), kPicture, kPicture,
                                   kV3dTextureRGB, false));
  TextureBrush* brush = MakeBrush("size = (0.5, 0.5); center = (0.5, 0.5);");
  texture_->EnableTexture(kTexturePassNormal, nullptr);
  // The request counts as dealt with although nothing was painted, unlike that of the inactive
  // brush below.
  EXPECT_FALSE(brush->ApplicationPending());
  EXPECT_TRUE(brush->WorkingCopy().empty());

  // Four-byte pixels are put back so that only the inactive style can keep the brush from
  // painting.
  ASSERT_TRUE(texture_->SetTexture(Solid(kPicture, kPicture, kPlain), kPicture, kPicture, kV3dTextureRGBA, false));
  brush->style = kBrushInactive;
  StampAt(brush, 0.5f, 0.5f);
  // An inactive brush stays pending until it is active again.
  EXPECT_TRUE(brush->ApplicationPending());
  EXPECT_TRUE(brush->WorkingCopy().empty());
  Texture::DisableTexture();
}

}  // namespace
}  // namespace texture_test
