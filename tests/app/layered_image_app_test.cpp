// Layered image files opened in an application: the layers find the
// pictures of the archive through the file index of the unpacked folder,
// and the start file is built as data, its enter block never running.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/pixels/image_struct.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/layered_image.h"
#include "engine/script/load/script_loader.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/objects/layered_image_files.h"

namespace {

using layered_testing::LayeredBytes;
using layered_testing::Member;
using layered_testing::SmallPng;

class LayeredImageAppTest : public testing_support::AppTest {
 protected:
  // A start file of two layers over the archive's pictures, whose enter
  // block writes "ran.txt" into the application's folder.
  static std::string ScriptedStart() {
    return "//by ULM3.00\n"
           "object layered : Image\n"
           "{\n"
           "  pixmap = \"base.png\";\n"
           "  object top : Image { x = 1p; pixmap = \"top.bmp\"; };\n"
           "  enter { CreateTextFile(AppPath() + \"/ran.txt\", \"w\", \"ran\"); }\n"
           "};\n";
  }
};

TEST_F(LayeredImageAppTest, LayersShowThePicturesOfTheArchiveAndNoScriptRuns) {
  ASSERT_TRUE(Load("object Main : Composite {};"));
  const std::string archive =
      layered_testing::ZipBytes({Member("start.yobj", ScriptedStart()), Member("base.png", SmallPng()),
                                 Member("top.bmp", image_files_testing::BmpBytes(3, 1, 10, 20, 30))});
  const std::string path = Write("layered.png", LayeredBytes(SmallPng(), archive));
  ImageObject* image = LoadLayeredImageFile(path.c_str(), app);
  ASSERT_TRUE(image);
  ASSERT_TRUE(image->GetPixmapImageStruct());
  EXPECT_EQ(image->GetPixmapImageStruct()->Width(), 2);
  auto* top = dynamic_cast<ImageObject*>(NamedObjectOf(image->MyChild("top")));
  ASSERT_TRUE(top);
  ASSERT_TRUE(top->GetPixmapImageStruct());
  EXPECT_EQ(top->GetPixmapImageStruct()->Width(), 3);
  EXPECT_FALSE(std::filesystem::exists(folder / "ran.txt"));

  // The same start file loaded as an ordinary object file runs its block.
  Write("start.yobj", ScriptedStart());
  ASSERT_TRUE(LoadObjFromSpec((folder / "start.yobj").c_str(), app, -1, nullptr, kLoadInitialize, "again"));
  EXPECT_TRUE(std::filesystem::exists(folder / "ran.txt"));
}

}  // namespace
