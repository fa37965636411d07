// A script's modified image in its window: the fixture
// "image_modifiers/shadow_bevel.yobj" run headless shows, where its image
// object stands, the picture that a bevel and then a drop shadow make of
// the source picture, laid over the window's grey.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/modifiers/image_bevel.h"
#include "engine/platform/image/modifiers/image_shadow.h"
#include "engine/platform/image/objects/image_modified.h"
#include "tests/app/app_fixture.h"

namespace {

std::string ReadData(const std::string& relative) {
  std::ifstream in(std::string(WYM_TEST_DATA) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A window's picture as the headless display leaves it (binary PPM).
struct Shot {
  int width = 0;
  int height = 0;
  std::string rgb;
  RGBA At(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return i + 2 < rgb.size() ? RGBA{uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2]), 255} : RGBA{};
  }
};

Shot ReadShot(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int depth = 0;
  Shot shot;
  in >> magic >> shot.width >> shot.height >> depth;
  in.get();
  shot.rgb.assign(std::istreambuf_iterator<char>(in), {});
  return shot;
}

class ModifiedImageWindowTest : public testing_support::AppTest {
 protected:
  // The pixels of a picture, rows bottom-up.
  static std::vector<RGBA> PixelsOf(ImageStruct* picture) {
    int rowBytes = 0;
    const RGBA* rgba = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
    if (!rgba) return {};
    return std::vector<RGBA>(rgba, rgba + size_t(picture->Width()) * size_t(picture->Height()));
  }
};

TEST_F(ModifiedImageWindowTest, TheWindowShowsTheBevelledAndShadowedPicture) {
  Write("halves.png", ReadData("image_objects/halves.png"));
  // The window leaves its picture in the folder when it goes at the end of
  // the run.
  setenv("WYM_HEADLESS_SHOTS", folder.Path().c_str(), 1);
  app->runTimeLimitMs = 1500;
  app->AppInitialize(Write("shadow_bevel.yobj", ReadData("image_modifiers/shadow_bevel.yobj")).c_str());
  app->StartApplication();
  auto* window = dynamic_cast<DrawingComposite*>(app->MyChild("Shaded"));
  auto* shaded = dynamic_cast<ImageModified*>(window ? window->MyChild("shaded") : nullptr);
  auto* photo = dynamic_cast<ImageObject*>(shaded ? shaded->MyChild("photo") : nullptr);
  ImageStruct* picture = photo ? photo->GetPixmapImageStruct() : nullptr;
  ASSERT_TRUE(picture) << "the source became the modified image's hidden child";
  std::vector<RGBA> source = PixelsOf(picture);
  int w = picture->Width(), h = picture->Height();
  ASSERT_EQ(w, 24);
  EndApplication();
  unsetenv("WYM_HEADLESS_SHOTS");
  const Shot shown = ReadShot(folder / "shaded.ppm");
  ASSERT_EQ(shown.width, 80);

  // The same filters over the source picture: the bevel, then the shadow.
  auto* bevel = new ImageBevel(0, nullptr, nullptr);
  bevel->width = 4;
  auto* shadow = new ImageShadow(0, nullptr, nullptr);
  shadow->style = kShadowObjOutward;
  shadow->feather = 4;
  shadow->shadowColor = AllocColor(0, 0, 96);
  PixelBlock bevelled, shadowed;
  ASSERT_TRUE(bevel->ModifyObjectImage(bevelled, source.data(), w, h));
  ASSERT_TRUE(shadow->ModifyObjectImage(shadowed, reinterpret_cast<const RGBA*>(bevelled.get()), w, h));
  TreeNode::Free(bevel);
  TreeNode::Free(shadow);
  ASSERT_EQ(w, 32) << "the shadow grows the picture by its feather on each side";
  const auto* expected = reinterpret_cast<const RGBA*>(shadowed.get());

  // Each pixel of the picture over the grey (128, 128, 128) at (10, 10).
  int coloured = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const RGBA& p = expected[size_t(h - 1 - y) * size_t(w) + size_t(x)];
      const auto over = [&p](int c) { return (c * p.alpha + 128 * (255 - p.alpha)) / 255; };
      const RGBA seen = shown.At(10 + x, 10 + y);
      EXPECT_NEAR(seen.red, over(p.red), 2) << x << "," << y;
      EXPECT_NEAR(seen.green, over(p.green), 2) << x << "," << y;
      EXPECT_NEAR(seen.blue, over(p.blue), 2) << x << "," << y;
      if (std::abs(over(p.blue) - over(p.red)) > 40) ++coloured;
    }
  }
  EXPECT_GT(coloured, 24 * 24 / 2) << "the picture and its shadow are not the window's grey";
  EXPECT_EQ(shown.At(5, 5), (RGBA{128, 128, 128, 255})) << "the window's grey around it";
  EXPECT_EQ(shown.At(60, 50), (RGBA{128, 128, 128, 255}));
}

}  // namespace
