#include "engine/3d/scene/texture_image.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/3d/scene/texture_object.h"
#include "tests/3d/scene/texture_test_support.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"

namespace texture_test {
namespace {

const std::string kPictures = std::string(WYM_TEST_DATA) + "/image_objects/";

using SceneTextureImage = TextureFixture;

TEST_F(SceneTextureImage, APictureFileBecomesPowerOfTwoPixelsAndIsLetGo) {
  auto* texture = MakeAs<TextureImage>(
      "t", "TextureImage { func Load() { LoadTexture(\"" + kPictures + "halves.png\", False, False); } }");
  ASSERT_TRUE(testing_support::RunScriptMethod(texture, "Load"));
  ASSERT_NE(texture->pixmap, nullptr);
  EXPECT_FLOAT_EQ(texture->Aspect(), 1.0f);
  texture->EnableTexture(kTexturePassNormal, nullptr);
  ASSERT_NE(texture->MainTexture().name, 0u);
  // 24 pixels are 1.5 times 16: the upper power of two.
  EXPECT_EQ(texture->PixelWidth(), 32);
  EXPECT_EQ(texture->PixelHeight(), 32);
  // Without KeepPixmap the picture goes and the converted pixels stay.
  EXPECT_EQ(texture->pixmap, nullptr);
  EXPECT_TRUE(texture->HasPixels());
  EXPECT_TRUE(texture->KeepImageBits());
  Texture::DisableTexture();
}

TEST_F(SceneTextureImage, KeepPixmapKeepsThePictureAndDropsThePixelsAfterUpload) {
  auto* texture = MakeAs<TextureImage>("t", "TextureImage { style = (KeepPixmap); }");
  ASSERT_TRUE(texture->LoadTextureImageNow((kPictures + "solid.jpg").c_str(), 0.5f));
  texture->EnableTexture(kTexturePassNormal, nullptr);
  EXPECT_NE(texture->MainTexture().name, 0u);
  EXPECT_NE(texture->pixmap, nullptr);
  EXPECT_FALSE(texture->HasPixels());
  Texture::DisableTexture();
}

TEST_F(SceneTextureImage, AMissingOrDamagedFileLeavesTheTextureEmptyWithAnError) {
  TempFolder folder;
  const std::string damaged = folder / "damaged.png";
  std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n this is not a picture";
  for (const std::string& file : {folder / "missing.png", damaged}) {
    auto* texture = MakeAs<TextureImage>("t", "TextureImage { }");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture->LoadTextureImageNow(file.c_str(), 0.5f)) << file;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("TextureImage \"t\""), std::string::npos) << file;
    EXPECT_EQ(texture->pixmap, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture->EnableTexture(kTexturePassNormal, nullptr);
    EXPECT_EQ(BoundTexture(), 0) << file;
    texture->Remove();
    TreeNode::Free(texture);
  }
}

using SceneTextureObject = TextureFixture;

TEST_F(SceneTextureObject, ChangingAnObjThatHoldsTheTextureIsRefused) {
  NamedObject* holder = Make("holder", "Drawable { }");
  NamedObject* other = Make("other", "Drawable { }");
  auto* texture = MakeAs<TextureObject>("tex", "TextureObject { func Swap() { obj = other; } }", holder);
  texture->obj = holder;
  holder->AddRefObject(texture);
  testing::internal::CaptureStderr();
  testing_support::RunScriptMethod(texture, "Swap");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("\"obj\""), std::string::npos);
  EXPECT_EQ(texture->obj, holder);

  // A texture outside its object takes another one, which is then drawn
  // into the texture.
  auto* free = MakeAs<TextureObject>("free", "TextureObject { func Swap() { obj = other; } }");
  ASSERT_TRUE(testing_support::RunScriptMethod(free, "Swap"));
  EXPECT_EQ(free->obj, other);
  EXPECT_TRUE(other->flags & kObjDrawnAsTexture);
}

}  // namespace
}  // namespace texture_test
