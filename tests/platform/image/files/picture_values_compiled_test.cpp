// Picture values of compiled application files: the compiled-file reader
// writes them as the text the picture type reads, so that a compiled file
// loads the same shared picture, with the same colour key, as its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/picture_values.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/compiled_encoder.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::ImageFilesTest;

class CompiledPictureValues : public ImageFilesTest {
 protected:
  CompiledPictureValues() : pic(Write("key.bmp", BmpBytes(2, 2, 255, 0, 255))) {
    host.Context().systemPath = folder / "sys";
    host.Context().workingPath = folder.Path();
  }

  // The compiled twin of "object <name> { pic : ImageStruct = <value>; }",
  // whose value the test encoder codes as an image value.
  std::string CompiledFile(const std::string& name, const std::string& value) {
    const std::string text = "object " + name + " { pic : ImageStruct = " + value + "; };";
    const std::vector<uint8_t> bytes = compiled_encoder::EncodeScriptFile(text);
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), uint8_t(214)), bytes.end()) << "no image value coded";
    return Write(name + ".yexe", std::string(bytes.begin(), bytes.end()));
  }
  std::string Quoted() const { return "\"" + pic + "\""; }
  // The picture entry of the loaded file's member "pic".
  DataShared* Loaded(const std::string& path) {
    unsigned char failed = 0;
    NamedObject* object = LoadEnvironment(path.c_str(), host.Root(), failed);
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(failed, 0);
    TaggedValue value;
    if (!object || !object->GetAttributeValue("pic", value)) return nullptr;
    EXPECT_EQ(value.Type(), KernelType(kKernelImageStruct));
    return static_cast<DataShared*>(value.value.p);
  }
  static ImageStruct* Picture(DataShared* entry) { return entry ? static_cast<ImageStruct*>(entry->data) : nullptr; }

  std::string pic;
};

TEST_F(CompiledPictureValues, AColourKeyAndItsTolerancesReachTheSharedPicture) {
  DataShared* keyed = Loaded(CompiledFile("Keyed", "(" + Quoted() + ", 0xFF00FF, 3, 4)"));
  ASSERT_NE(Picture(keyed), nullptr);
  EXPECT_EQ(Picture(keyed)->Width(), 2);
  EXPECT_EQ(Picture(keyed)->TransparentColor() & kColorMarkerMask, 0xFF00FFu);
  EXPECT_EQ(Picture(keyed)->toleranceLow, 3);
  EXPECT_EQ(Picture(keyed)->toleranceHigh, 4);

  // The same file named again shares the entry.
  EXPECT_EQ(Loaded(CompiledFile("Plain", Quoted())), keyed);
}

TEST_F(CompiledPictureValues, AColourWordWithOneToleranceLeavesTheHighOneAtZero) {
  DataShared* entry = Loaded(CompiledFile("Low", "(" + Quoted() + ", 0x00FF00, 7)"));
  ASSERT_NE(Picture(entry), nullptr);
  EXPECT_EQ(Picture(entry)->TransparentColor() & kColorMarkerMask, 0x00FF00u);
  EXPECT_EQ(Picture(entry)->toleranceLow, 7);
  EXPECT_EQ(Picture(entry)->toleranceHigh, 0);
}

}  // namespace
