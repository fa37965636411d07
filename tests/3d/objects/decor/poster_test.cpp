// Posters: the viewing angle picks one of "number" frames of a picture
// stacked from top to bottom (a full turn wraps to the first), the frame's
// pixels go to the plane's texture, and numbers that the picture cannot
// hold are refused with the old value kept.
#include <cmath>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/decor/poster.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "tests/3d/objects/decor/decor_test_support.h"

namespace decor_test {
namespace {

TEST(PosterFrames, TheViewingAngleSplitsAFullTurnIntoEqualSectors) {
  const struct {
    float v;
    int number;
    int frame;
  } cases[] = {
      {0.1f, 8, 0}, {6.28f, 8, 7}, {6.2831852f, 8, 0}, {3.2f, 8, 4}, {0.8f, 8, 1}, {1.0f, 1, 0}, {1.0f, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(PosterFrameFor(c.v, c.number), c.frame) << c.v << " with " << c.number;
}

class PosterFixture : public DecorFixture {
 protected:
  void SetUp() override {
    DecorFixture::SetUp();
    world_ = dynamic_cast<Model3D*>(Make("w", "World3D { object p : Poster { pixmap = \"" + kDecorPictures +
                                                  "eight_frames.png\"; number = 8; width = 4; height = 6; }; }"));
    ASSERT_NE(world_, nullptr);
    poster_ = Child<Poster>(world_, "p");
    ASSERT_NE(poster_, nullptr);
  }
  // The first pixel of the plane's texture.
  RGBA TexturePixel() {
    TextureImage* texture = poster_->FrameTexture();
    if (!texture) return RGBA{0, 0, 0, 0};
    std::span<const uint8_t> pixels = texture->GetImagePixels();
    if (pixels.size() < 4) return RGBA{0, 0, 0, 0};
    return RGBA{pixels[0], pixels[1], pixels[2], pixels[3]};
  }
  // One draw seen from the viewing angle v: the angle of the eye-space
  // image of the parent's z axis from the x axis in the x-z plane (a view
  // without turn sees the poster at a quarter turn).
  void DrawFrom(float v) {
    Matrix4 view;
    rotation_y(1.5707963f - v, view);
    V3dLoadMatrix(view);
    poster_->DrawSelf(world_, 0, nullptr);
  }

  Model3D* world_ = nullptr;
  Poster* poster_ = nullptr;
};

TEST_F(PosterFixture, ThePictureSplitsIntoFramesAndTheAngleChoosesTheOneTheTextureShows) {
  EXPECT_EQ(poster_->FrameWidth(), 4);
  EXPECT_EQ(poster_->FrameHeight(), 4);
  EXPECT_TRUE(poster_->HasTransparentMaterial());
  DrawFrom(0.1f);
  ASSERT_NE(poster_->PosterShape(), nullptr);
  ASSERT_NE(poster_->FrameTexture(), nullptr);
  EXPECT_EQ(poster_->CurrentFrame(), 0);
  // The top frame is red, the last one dark green.
  EXPECT_EQ(TexturePixel(), (RGBA{255, 0, 0, 255}));
  DrawFrom(6.28f);
  EXPECT_EQ(poster_->CurrentFrame(), 7);
  EXPECT_EQ(TexturePixel(), (RGBA{0, 128, 0, 255}));
  DrawFrom(3.2f);
  EXPECT_EQ(poster_->CurrentFrame(), 4);
  EXPECT_EQ(TexturePixel(), (RGBA{255, 0, 255, 255}));
  // The plane has the poster's sides and the material is white and lit by itself.
  auto* plane = dynamic_cast<Plane*>(poster_->PosterShape()->surface);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->x_size, 4);
  EXPECT_EQ(plane->y_size, 6);
  Material* paint = AsMaterial(poster_->PosterShape()->material);
  ASSERT_NE(paint, nullptr);
  EXPECT_STREQ(paint->Name(), "material");
  EXPECT_EQ(paint->emission, (RGBA{255, 255, 255, 255}));
}

// Draws that stay on one frame leave the texture's pixels alone: nothing is
// handed to the texture (and uploaded again) until the angle picks another
// frame.
TEST_F(PosterFixture, DrawsThatKeepTheFrameKeepTheTexturePixels) {
  DrawFrom(0.1f);
  ASSERT_NE(poster_->FrameTexture(), nullptr);
  const uint8_t* shown = poster_->FrameTexture()->GetImagePixels().data();
  DrawFrom(0.2f);
  DrawFrom(0.1f);
  EXPECT_EQ(poster_->CurrentFrame(), 0);
  EXPECT_EQ(poster_->FrameTexture()->GetImagePixels().data(), shown);
  DrawFrom(3.2f);
  EXPECT_EQ(TexturePixel(), (RGBA{255, 0, 255, 255}));
}

TEST_F(PosterFixture, NumbersThePictureCannotHoldAreRefusedAndTheFramesStay) {
  DrawFrom(0.1f);
  for (double refused : {-1.0, 33.0, 100000.0}) {
    testing::internal::CaptureStderr();
    SetNumber(poster_, "number", refused);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(poster_->number, 8) << refused;
    EXPECT_NE(logged.find("Poster \"p\""), std::string::npos) << logged;
  }
  EXPECT_EQ(poster_->FrameHeight(), 4);
  EXPECT_NE(poster_->PosterShape(), nullptr);
  // A number that fits splits the picture anew and the plane is rebuilt.
  SetNumber(poster_, "number", 4);
  EXPECT_EQ(poster_->number, 4);
  EXPECT_EQ(poster_->FrameHeight(), 8);
  EXPECT_EQ(poster_->PosterShape(), nullptr);
  DrawFrom(6.0f);
  EXPECT_EQ(poster_->CurrentFrame(), 3);
  // The last of four frames ends with the picture's last rows (the texture's
  // rows run bottom-up).
  EXPECT_EQ(TexturePixel(), (RGBA{0, 128, 0, 255}));
}

TEST_F(PosterFixture, TheDetailLevelIsAtLeastTwoAndReachesThePlane) {
  DrawFrom(0.1f);
  SetNumber(poster_, "detail_level", 1);
  EXPECT_EQ(poster_->detail_level, 2);
  SetNumber(poster_, "detail_level", 5);
  EXPECT_EQ(poster_->PosterShape()->surface->i_num, 5);
  testing::internal::CaptureStderr();
  SetNumber(poster_, "detail_level", 1e7);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(poster_->detail_level, 5);
  SetNumber(poster_, "width", 0, kKernelFloat);
  EXPECT_EQ(dynamic_cast<Plane*>(poster_->PosterShape()->surface)->x_size, 10);
}

// A picture whose frames repeat: turning to another frame with the same
// pixels hands the texture nothing new.
TEST_F(PosterFixture, AFrameWithTheShownPixelsIsNotUploadedAgain) {
  auto* world = dynamic_cast<Model3D*>(
      Make("w2", "World3D { object p : Poster { pixmap = \"" + kDecorPictures + "repeated_frames.png\"; number = 2; }; }"));
  ASSERT_NE(world, nullptr);
  poster_ = Child<Poster>(world, "p");
  ASSERT_NE(poster_, nullptr);
  world_ = world;
  DrawFrom(0.1f);
  ASSERT_NE(poster_->FrameTexture(), nullptr);
  const uint8_t* shown = poster_->FrameTexture()->GetImagePixels().data();
  DrawFrom(3.2f);
  EXPECT_EQ(poster_->CurrentFrame(), 1);
  EXPECT_EQ(poster_->FrameTexture()->GetImagePixels().data(), shown);
  EXPECT_EQ(TexturePixel(), (RGBA{20, 60, 200, 255}));
}

using PlainPosters = DecorFixture;

TEST_F(PlainPosters, APosterWithoutPictureShowsAWhitePlaneAndSelectsNoFrame) {
  auto* world = dynamic_cast<Model3D*>(Make("w", "World3D { object p : Poster { number = 8; }; }"));
  auto* poster = Child<Poster>(world, "p");
  poster->DrawSelf(world, 0, nullptr);
  ASSERT_NE(poster->PosterShape(), nullptr);
  EXPECT_EQ(poster->FrameTexture(), nullptr);
  EXPECT_FALSE(poster->HasTransparentMaterial());
  EXPECT_EQ(poster->CurrentFrame(), 0);
  testing::internal::CaptureStderr();
  NamedObject* declared = Make("d", "World3D { object p : Poster { number = -3; detail_level = 99999; } }");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Child<Poster>(declared, "p")->number, 0);
  EXPECT_EQ(Child<Poster>(declared, "p")->detail_level, kMaxPosterDetail);
}

}  // namespace
}  // namespace decor_test
