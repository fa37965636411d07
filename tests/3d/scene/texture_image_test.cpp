/*
 * Follows a picture from its file or Image object into a TextureImage and on to OpenGL. Loading
 * only sets pixmap; the next EnableTexture converts it to pixels with power of two sides, uploads
 * them, and keeps either the pixels or, with KeepPixmap, the picture. The tests therefore look at
 * pixmap before the enable and at the sizes and the OpenGL name after it. Further tests cover the
 * ThumbSpec record that goes with a picture and the rule for changing a TextureObject's obj.
 */
#include "engine/3d/scene/texture_image.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/3d/scene/texture_object.h"
#include "engine/core/memory.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/content/content_store.h"
#include "tests/3d/scene/texture_test_support.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"

namespace texture_test {
namespace {

// Ends in a slash because the tests append bare file names to it.
const std::string kPictures = std::string(WYM_TEST_DATA) + "/image_objects/";

using SceneTextureImage = TextureFixture;

TEST_F(SceneTextureImage, APictureFileBecomesPowerOfTwoPixelsAndIsLetGo) {
  // With both arguments False the picture is there as soon as Load returns; the thread preload
  // test leaves them out and has to wait.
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
  // One of the two forms remains after the upload: the pixels here, the picture in the KeepPixmap
  // test.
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
  // The name and the leading signature bytes both say PNG but no valid image follows, so this
  // reaches a different failure than the missing file does.
  std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n this is not a picture";
  for (const std::string& file : {folder / "missing.png", damaged}) {
    auto* texture = MakeAs<TextureImage>("t", "TextureImage { }");
    // Capturing starts after the texture is made, so the message found below comes from the load.
    // GetCapturedStderr ends the capture, hence one start per pass.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture->LoadTextureImageNow(file.c_str(), 0.5f)) << file;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("TextureImage \"t\""), std::string::npos) << file;
    EXPECT_EQ(texture->pixmap, nullptr);
    // Starting from no binding, a 0 read after the enable shows that it bound nothing.
    glBindTexture(GL_TEXTURE_2D, 0);
    texture->EnableTexture(kTexturePassNormal, nullptr);
    EXPECT_EQ(BoundTexture(), 0) << file;
    // Each pass removes and frees its texture, so the next one can make its own "t" under the same
    // parent.
    texture->Remove();
    TreeNode::Free(texture);
  }
}

TEST_F(SceneTextureImage, AThreadPreloadHandsThePictureOverAtTheNextEnable) {
  // Fixes the screen that GetScaledTextureExtent works from, so the result does not hang on the
  // machine; the fixture puts the old metrics back.
  SetScreen(1280, 1024);
  auto* texture = MakeAs<TextureImage>(
      "t", "TextureImage { func Load() { LoadTexture(\"" + kPictures + "solid.jpg\"); } }");
  // These 2 x 2 pixels stand for the old picture, so the width tells which one is in use: 2 before
  // the enable, 32 after it.
  ASSERT_TRUE(texture->SetTexture(Solid(2, 2, {1, 2, 3, 255}), 2, 2, kV3dTextureRGBA, false));
  ASSERT_TRUE(testing_support::RunScriptMethod(texture, "Load"));
  int finished = 0;
  // Waits at most 500 * 10 ms, about five seconds, for the loading thread. The finished picture is
  // handed over inside ProcessFinishedPreloads, on the test's own thread, so the loop has to keep
  // calling it.
  for (int wait = 0; wait < 500 && finished == 0; ++wait) {
    finished = context_.Content().ProcessFinishedPreloads();
    if (finished == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(finished, 1);
  ASSERT_NE(texture->pixmap, nullptr);
  // The old pixels stand until the texture is shown again.
  EXPECT_EQ(texture->PixelWidth(), 2);
  texture->EnableTexture(kTexturePassNormal, nullptr);
  EXPECT_EQ(texture->PixelWidth(), 32);
  EXPECT_EQ(texture->pixmap, nullptr);
  Texture::DisableTexture();
}

TEST_F(SceneTextureImage, AnImageWhereATextureIsWantedBecomesATextureSharingItsPicture) {
  auto* image = dynamic_cast<ImageObject*>(Make("pic", "Image { pixmap = \"" + kPictures + "halves.png\"; }"));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->pixmap, nullptr);
  // The attribute is declared as a Texture while the script assigns an Image, which is what sets
  // off the conversion.
  NamedObject* holder = Make("holder", "Object { skin : Texture; func Use() { skin = pic; } }");
  ASSERT_TRUE(testing_support::RunScriptMethod(holder, "Use"));
  TaggedValue skin;
  ASSERT_TRUE(holder->GetAttributeValue("skin", skin));
  // The stored pointer is first taken as a NamedObject, then dynamic_cast checks the real type; an
  // unconverted Image would give null and stop the test below.
  auto* texture = dynamic_cast<TextureImage*>(static_cast<NamedObject*>(skin.value.p));
  skin.Clearance();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixmap, image->pixmap);
  // The image stays an image where it was.
  EXPECT_EQ(image->ParentObject(), root_);
  texture->EnableTexture(kTexturePassNormal, nullptr);
  EXPECT_EQ(texture->PixelWidth(), 32);
  Texture::DisableTexture();

  // Other drawables become textures only under a material.
  NamedObject* shape = Make("shape", "Drawable { }");
  // Calls the conversion directly with "Main" as the parent, where no material is involved; null
  // means that the drawable was refused.
  bool reused = true;
  EXPECT_EQ(RegisteredType("Texture")->ConvertObject("x", root_, shape, reused, 0), nullptr);
}

TEST_F(SceneTextureImage, TheRecordOfALetGoPictureStaysWithTheTexture) {
  auto* texture = MakeAs<TextureImage>("t", "TextureImage { }");
  ASSERT_TRUE(texture->LoadTextureImageNow((kPictures + "halves.png").c_str(), 0.5f));
  auto* record = new ThumbSpec(ClassIdByName("ThumbSpec"), nullptr, nullptr);
  record->filename = NewString("halves.png");
  // The record is attached to the picture, not to the texture, so letting the picture go at the
  // enable below is what puts it at risk.
  SetPictureAttachedObject(SharedEntryPicture(texture->pixmap), record);
  EXPECT_EQ(texture->GetImageSpec(), record);
  texture->EnableTexture(kTexturePassNormal, nullptr);
  Texture::DisableTexture();
  ASSERT_EQ(texture->pixmap, nullptr);
  ThumbSpec* kept = texture->GetImageSpec();
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->filename, "halves.png");

  // A record given through a clone reaches the clone's source.
  auto* clone = MakeAs<TextureClone>("c", "TextureClone { source = t; }");
  auto* other = new ThumbSpec(ClassIdByName("ThumbSpec"), nullptr, nullptr);
  other->filename = NewString("other.png");
  // The call names the clone but the check reads the source. The record stays the caller's, which
  // is why the test frees it at the end; passing null instead removes the source's record.
  SetTextureImageFromObject(other, clone);
  EXPECT_STREQ(texture->GetImageSpec()->filename, "other.png");
  SetTextureImageFromObject(nullptr, clone);
  EXPECT_EQ(texture->GetImageSpec(), nullptr);
  TreeNode::Free(other);
}

using SceneTextureObject = TextureFixture;

TEST_F(SceneTextureObject, ChangingAnObjThatHoldsTheTextureIsRefused) {
  NamedObject* holder = Make("holder", "Drawable { }");
  NamedObject* other = Make("other", "Drawable { }");
  auto* texture = MakeAs<TextureObject>("tex", "TextureObject { func Swap() { obj = other; } }", holder);
  // Builds the held state by hand: the field is written directly, past the check that a script
  // assignment goes through, and the holder then gets its reference to the texture.
  texture->obj = holder;
  holder->AddRefObject(texture);
  testing::internal::CaptureStderr();
  // The result is not looked at; the refusal shows in the message and in obj keeping its old
  // value.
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
