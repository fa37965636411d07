// A script's modified image in its window: the fixture
// "image_modifiers/shadow_bevel.yobj" run headless shows, where its image
// object stands, the picture that a bevel and then a drop shadow make of
// the source picture, laid over the window's grey.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/os/display.h"
#include "engine/os/headless_display.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/modifiers/image_bevel.h"
#include "engine/platform/image/modifiers/image_shadow.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/win_os_object.h"
#include "tests/app/app_fixture.h"

namespace {

std::string ReadData(const std::string& relative) {
  std::ifstream in(std::string(WYM_TEST_DATA) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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
  ASSERT_TRUE(Load(ReadData("image_modifiers/shadow_bevel.yobj").c_str()));
  auto* window = dynamic_cast<DrawingComposite*>(app->MyChild("Shaded"));
  ASSERT_NE(window, nullptr);
  auto* shaded = dynamic_cast<ImageModified*>(window->MyChild("shaded"));
  auto* photo = dynamic_cast<ImageObject*>(shaded ? shaded->MyChild("photo") : nullptr);
  ASSERT_TRUE(shaded && photo && photo->GetPixmapImageStruct());
  ASSERT_TRUE(window->Window() && context.display);
  os::Event e;
  while (context.display->Loop().Peek(e)) context.display->Loop().Dispatch(e);
  const auto* shown = static_cast<os::HeadlessWindow*>(window->Window()->WindowID());

  // The same filters over the source picture: the bevel, then the shadow.
  std::vector<RGBA> source = PixelsOf(photo->GetPixmapImageStruct());
  int w = photo->GetPixmapImageStruct()->Width(), h = photo->GetPixmapImageStruct()->Height();
  ASSERT_EQ(w, 24);
  auto* bevel = new ImageBevel(0, nullptr, nullptr);
  bevel->width = 4;
  auto* shadow = new ImageShadow(0, nullptr, nullptr);
  shadow->style = kShadowOutward;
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
  int checked = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const RGBA& p = expected[size_t(h - 1 - y) * size_t(w) + size_t(x)];
      const auto over = [&p](int c) { return (c * p.alpha + 128 * (255 - p.alpha)) / 255; };
      const os::Color32 seen = shown->Contents().GetPixel(10 + x, 10 + y);
      EXPECT_NEAR(seen.r, over(p.red), 2) << x << "," << y;
      EXPECT_NEAR(seen.g, over(p.green), 2) << x << "," << y;
      EXPECT_NEAR(seen.b, over(p.blue), 2) << x << "," << y;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 32 * 32);
  EXPECT_EQ(shown->Contents().GetPixel(5, 5), os::Color32::FromRGB(128, 128, 128)) << "the window's grey around it";
}

}  // namespace
