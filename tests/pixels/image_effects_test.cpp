// Effects of images: intensity and tint, alpha masks, picture frames, soft
// edges and textures, all written into the effect pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"

namespace {

using ImagePtr = std::unique_ptr<DibImageStruct>;

// A w x h picture of RGBA pixels, all of one colour, without native pixels.
ImagePtr Plain(int w, int h, RGBA colour) {
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  PixelBlock pixels = NewPixelBlock(size_t(w) * size_t(h) * 4);
  RGBA* p = reinterpret_cast<RGBA*>(pixels.get());
  for (int i = 0; i < w * h; ++i) p[i] = colour;
  image->SetRGBAImage(DibInfo::Make(w, h, 32), std::move(pixels));
  image->control.a &= ~uint32_t(kImageAlphaAltered | kImageUseAlpha);
  return image;
}

// A 24-bit native picture of one colour (blue, green, red bytes).
ImagePtr Native24(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  const int64_t stride = RowBytes(w, 24, 4);
  PixelBlock bits = NewPixelBlock(size_t(stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bits[size_t(y * stride + 3 * x)] = b;
      bits[size_t(y * stride + 3 * x + 1)] = g;
      bits[size_t(y * stride + 3 * x + 2)] = r;
    }
  image->SetImage(DibInfo::Make(w, h, 24), std::move(bits));
  return image;
}

RGBA Effect(DibImageStruct& image, int x, int yFromBottom) {
  return image.EffectRgba()[size_t(yFromBottom) * size_t(image.Width()) + size_t(x)];
}

TEST(ImageEffects, IntensityScalesChannelsAndNeutralFactorsFreeTheEffect) {
  ImagePtr image = Native24(2, 2, 200, 100, 50);
  image->control.b &= ~uint32_t(kImageAlwaysReapplyEffects);
  image->SetIntensity(nullptr, 0.5f, 1.0f, 0.5f, 0.0f);
  ASSERT_TRUE(image->effectPixels);
  EXPECT_EQ(Effect(*image, 0, 0), (RGBA{50, 50, 0, 127}));
  EXPECT_TRUE(image->TakesAlphaPath());
  image->SetIntensity(nullptr, 1, 1, 1, 1);
  EXPECT_FALSE(image->effectPixels);
  EXPECT_FALSE(image->TakesAlphaPath()) << "the neutral factors are kept";
}

TEST(ImageEffects, IntensityBlendKindsOtherThanOneTurnHueAndScaleSaturationAndValue) {
  for (const uint32_t kind : {0u, 2u, 15u}) {
    ImagePtr image = Native24(2, 2, 0, 0, 255);
    image->control.a = (image->control.a & ~uint32_t(kImageIntensityMask)) | kind << kImageIntensityShift;
    image->SetIntensity(nullptr, 0.5f, 1.0f / 3, 1.0f, 1.0f);
    ASSERT_TRUE(image->effectPixels) << kind;
    EXPECT_EQ(Effect(*image, 1, 1), (RGBA{0, 255, 0, 127})) << "a third of a turn makes red green, kind " << kind;
    image->SetIntensity(nullptr, 1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(Effect(*image, 0, 0), (RGBA{127, 127, 127, 255})) << "no saturation, half the value, kind " << kind;
  }
}

TEST(ImageEffects, AlphaFactorHalfTakesTheAlphaPathWithoutRgbaPixels) {
  ImagePtr image = Native24(2, 2, 1, 2, 3);
  EXPECT_FALSE(image->TakesAlphaPath());
  image->alphaFactor = 0.5f;
  EXPECT_FALSE(image->rgbaPixels);
  EXPECT_TRUE(image->TakesAlphaPath());
}

TEST(ImageEffects, TintChangesTheRectangleOnly) {
  ImagePtr image = Plain(4, 4, RGBA{200, 200, 200, 255});
  image->TintRect(1, 1, 1, 1, 10, 10, 3, 3);
  EXPECT_EQ(image->alphaFactor, 1.0f) << "a rectangle outside changes nothing";
  image->TintRect(0.5f, 1, 0, 0, 1, 0, 2, 1);  // the top row, columns 1 and 2
  ASSERT_TRUE(image->effectPixels);
  EXPECT_EQ(Effect(*image, 1, 3), (RGBA{200, 0, 0, 127}));
  EXPECT_EQ(Effect(*image, 0, 3), (RGBA{200, 200, 200, 255}));
  EXPECT_EQ(Effect(*image, 1, 2), (RGBA{200, 200, 200, 255}));
  EXPECT_EQ(image->alphaFactor, 0.5f);
}

TEST(ImageEffects, AlphaMaskOfAnotherSizeIsStretchedIntoTheAlpha) {
  ImagePtr image = Native24(4, 2, 9, 9, 9);
  // A 2 x 1 gray mask: black left, white right.
  ImagePtr mask = Native24(2, 1, 0, 0, 0);
  mask->nativePixels[3] = mask->nativePixels[4] = mask->nativePixels[5] = 255;
  ASSERT_TRUE(image->SetNewAlphaMask(mask.get(), 1.0f));
  EXPECT_EQ(image->alphaMask, mask.get());
  EXPECT_EQ(image->Rgba()[0].alpha, 0);
  EXPECT_EQ(image->Rgba()[3].alpha, 255);
  EXPECT_EQ(image->Rgba()[0].red, 9) << "the colour stays";
  // Without a mask the alpha becomes the factor.
  ASSERT_TRUE(image->SetNewAlphaMask(nullptr, 0.5f));
  EXPECT_EQ(image->Rgba()[0].alpha, 127);
  ImagePtr empty(static_cast<DibImageStruct*>(CreateEmptyImage()));
  EXPECT_FALSE(empty->SetNewAlphaMask(nullptr, 1));
}

TEST(ImageEffects, ApplyAlphaMaskRefusesInstalledAlphaUnlessForced) {
  ImagePtr image = Plain(2, 2, RGBA{1, 2, 3, 255});
  image->control.a |= kImageUseAlpha;
  EXPECT_FALSE(image->ApplyAlphaMask(nullptr, -1, false, false, 0, nullptr));
  EXPECT_EQ(image->Rgba()[0].alpha, 255);
  EXPECT_TRUE(image->ApplyAlphaMask(nullptr, -1, false, true, 0, nullptr));
  EXPECT_EQ(image->Rgba()[0].alpha, 0);
}

TEST(ImageEffects, PictureFrameModeFitsThePictureIntoTheFrame) {
  ImagePtr photo = Plain(30, 30, RGBA{0, 0, 255, 255});
  ImagePtr frame = Plain(60, 60, RGBA{90, 90, 90, 255});
  RGBA* f = frame->Rgba();
  for (int y = 15; y < 45; ++y)
    for (int x = 15; x < 45; ++x) f[y * 60 + x] = RGBA{0, 255, 0, 0};
  RECT hole{};
  ASSERT_TRUE(photo->ApplyAlphaMask(frame.get(), 1, false, false, 1, &hole));
  EXPECT_EQ(photo->Width(), 60);
  EXPECT_EQ(photo->Height(), 60);
  EXPECT_EQ(hole, (RECT{12, 12, 47, 47})) << "grown by the margin of 3";
  EXPECT_EQ(photo->Rgba()[30 * 60 + 30], (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(photo->Rgba()[0], (RGBA{90, 90, 90, 255}));
}

TEST(ImageEffects, RectangularSoftEdgeFadesTheBorder) {
  ImagePtr image = Plain(100, 100, RGBA{10, 20, 30, 255});
  image->SetSoftEdge(30, 1, false);
  ASSERT_TRUE(image->effectPixels);
  for (int y = 15; y <= 85; y += 10)
    for (int x = 15; x <= 85; x += 5) ASSERT_EQ(Effect(*image, x, y).alpha, 255) << x << "," << y;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(Effect(*image, 0, i).alpha, 0) << i;
    EXPECT_EQ(Effect(*image, i, 0).alpha, 0) << i;
  }
  // Linear in between, truncated: column 5 keeps a third, column 10 two
  // thirds.
  EXPECT_NEAR(Effect(*image, 5, 50).alpha, 84, 1);
  EXPECT_NEAR(Effect(*image, 10, 50).alpha, 169, 1);
  EXPECT_EQ(image->softEdgePercent, 30);
  EXPECT_TRUE(image->control.a & kImageUseAlpha);
  EXPECT_EQ(image->Rgba()[0].alpha, 255) << "the picture itself stays";
}

TEST(ImageEffects, SmallAndEllipticSoftEdges) {
  ImagePtr tiny = Plain(3, 3, RGBA{1, 1, 1, 255});
  tiny->effectPixels = NewPixelBlock(36);
  tiny->SetSoftEdge(0, 2, true);  // p = 0 with effect pixels: copied back only
  tiny->SetSoftEdge(1, 2, false);
  EXPECT_EQ(Effect(*tiny, 0, 0).alpha, uint8_t((0.99 * 200 + 55) * 0.7));
  EXPECT_EQ(Effect(*tiny, 1, 0).alpha, uint8_t((0.99 * 125 + 130) * 0.7));
  EXPECT_EQ(Effect(*tiny, 1, 1).alpha, 178);

  ImagePtr round = Plain(20, 20, RGBA{1, 1, 1, 255});
  round->SetSoftEdge(50, 2, false);
  EXPECT_EQ(Effect(*round, 0, 0).alpha, 0);
  EXPECT_EQ(Effect(*round, 10, 10).alpha, 255);
  const int between = Effect(*round, 10, 3).alpha;  // d = 7 between 5 and 10
  EXPECT_EQ(between, int(255 * 3.0f / 5));
}

TEST(ImageEffects, TexturesFillColourOrAlphaTiledOrStretched) {
  ImagePtr image = Plain(4, 2, RGBA{10, 10, 10, 200});
  // A 2 x 1 texture of RGBA pixels with installed alpha.
  ImagePtr texture = Plain(2, 1, RGBA{255, 0, 0, 255});
  texture->Rgba()[1] = RGBA{0, 0, 255, 0};
  texture->control.a |= kImageUseAlpha;
  image->SetTexture(texture.get(), 2, false);  // colour, tiled
  EXPECT_EQ(Effect(*image, 0, 0), (RGBA{255, 0, 0, 200}));
  EXPECT_EQ(Effect(*image, 1, 0), (RGBA{0, 0, 255, 200}));
  EXPECT_EQ(Effect(*image, 2, 1), (RGBA{255, 0, 0, 200}));
  EXPECT_EQ(image->texture, texture.get());

  ImagePtr alpha = Plain(4, 1, RGBA{10, 10, 10, 255});
  alpha->SetTexture(texture.get(), 1, false);  // alpha, stretched
  EXPECT_EQ(Effect(*alpha, 0, 0).alpha, 255);
  EXPECT_EQ(Effect(*alpha, 3, 0).alpha, 0) << "the stretched column stays inside the texture";
  alpha->SetTexture(nullptr, 0, false);
  EXPECT_EQ(alpha->texture, nullptr);

  // A gray texture: dark keeps the alpha, white clears it.
  ImagePtr gray = Native24(2, 1, 0, 0, 0);
  gray->nativePixels[3] = gray->nativePixels[4] = gray->nativePixels[5] = 255;
  ImagePtr dim = Plain(2, 1, RGBA{10, 10, 10, 255});
  dim->SetTexture(gray.get(), 0, false);
  EXPECT_EQ(Effect(*dim, 0, 0).alpha, 255);
  EXPECT_EQ(Effect(*dim, 1, 0).alpha, 0);
}

}  // namespace
