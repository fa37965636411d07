// The image built-ins called from script text, on picture files of the
// test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/image_create.h"
#include "tests/app/library/builtin_value_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Makes a 6 x 4 BMP and a 64 x 48 JPEG in a temporary folder of its own for each test, so a test
// may overwrite its files without disturbing another.
class ImageBuiltInsTest : public BuiltInValueTest {
 protected:
  ImageBuiltInsTest() {
    bmp = folder / "six.bmp";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // anything loads it.
    std::ofstream(bmp, std::ios::binary) << image_files_testing::BmpBytes(6, 4, 1, 2, 3);
    jpeg = folder / "wide.jpg";
    ImageStruct* picture = CreateImage(nullptr, 64, 48, true, RGBA{90, 120, 150, 255}, true);
    // A constructor can't use the ASSERT macros, which return from the function, so a failed save
    // is recorded here and the test still runs.
    EXPECT_TRUE(SaveImage(jpeg.c_str(), picture, 0, -1));
    DeleteImageStruct(picture);
  }

  // Nothing is escaped, so the text must hold no quotes or backslashes.
  static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

  TempFolder folder;
  std::string bmp;
  std::string jpeg;
};

TEST_F(ImageBuiltInsTest, SizesComeFromTheSharedPicture) {
  const std::string loaded = "LoadImageFromFile(" + Quoted(bmp) + ")";
  EXPECT_EQ(IntOf("ImageWidth(" + loaded + ")"), 6);
  EXPECT_EQ(IntOf("ImageHeight(" + loaded + ", False)"), 4);
  EXPECT_EQ(TextOf("ImagePath(" + loaded + ")"), bmp);
  // A file that can't be loaded gives a width of 0 instead of stopping the script.
  EXPECT_EQ(IntOf("ImageWidth(LoadImageFromFile(" + Quoted(folder / "missing.bmp") + "))"), 0);
}

TEST_F(ImageBuiltInsTest, AReducedJpegKeepsTheSizeOfItsFileUnlessTheOriginalIsRefused) {
  const std::string reduced = "LoadImageFromFile(" + Quoted(jpeg) + ", 16)";
  EXPECT_EQ(IntOf("ImageWidth(" + reduced + ")"), 64);
  // False asks for the picture as loaded, not for the size of its file. The exact reduced width
  // isn't fixed here, just that it lies between 0 and 64.
  const int shown = IntOf("ImageWidth(" + reduced + ", False)");
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 64);
  EXPECT_EQ(IntOf("ImageHeight(" + reduced + ", True)"), 48);
}

TEST_F(ImageBuiltInsTest, ReloadFindsTheSharedPictureByItsPath) {
  // The image passed is an unset local, so the path alone has to lead to the shared picture.
  ASSERT_EQ(Compile("func reload(): Bool { none : ImageStruct; return ReloadImage(none, " + Quoted(bmp) + "); }"), 0);
  TaggedValue result;
  ASSERT_TRUE(Run("reload", result));
  EXPECT_EQ(result.value.w, 0);  // not loaded yet
  EXPECT_EQ(IntOf("ImageWidth(LoadImageFromFile(" + Quoted(bmp) + "))"), 6);
  // The file changes from 6 x 4 to 9 x 2 behind the shared picture, so a width of 9 shows that the
  // reload read the file again.
  std::ofstream(bmp, std::ios::binary) << image_files_testing::BmpBytes(9, 2, 1, 2, 3);
  ASSERT_TRUE(Run("reload", result));
  EXPECT_NE(result.value.w, 0);
  EXPECT_EQ(IntOf("ImageWidth(LoadImageFromFile(" + Quoted(bmp) + "))"), 9);
}

// The sizes of a GIF's shared stream are its first frame's; asking leaves
// the stream its frames, which an animated image of the file shows.
TEST_F(ImageBuiltInsTest, SizesOfAGifLeaveItsSharedFramesWhole) {
  const std::string gif = folder / "three.gif";
  std::ofstream(gif, std::ios::binary) << image_files_testing::GifBytes(3);
  EXPECT_EQ(IntOf("ImageWidth(LoadImageFromFile(" + Quoted(gif) + "))"), 1);
  DataShared* entry = FindSharedDataByPath(gif.c_str(), KernelType(kKernelImageStream), nullptr);
  ASSERT_TRUE(entry);
  // The cast relies on the lookup above, which asked for an entry of the image stream type.
  EXPECT_EQ(static_cast<ImageStream*>(entry->data)->FrameCount(), 3);
}

// A frame picture of 10 x 10 pixels whose hole (alpha 0) leaves borders of
// 2 on the left, 3 on the right, 1 at the bottom and 4 at the top.
TEST_F(ImageBuiltInsTest, TheBorderOfAFramePictureSurroundsItsHole) {
  PixelBlock pixels = NewPixelBlock(10 * 10 * sizeof(RGBA));
  auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
  for (int row = 0; row < 10; ++row)  // the bottom row first
    for (int column = 0; column < 10; ++column) {
      // Columns 0 and 1 are left of the hole and 7 to 9 right of it. Row 0 lies below it and rows
      // 6 to 9 above, as rows count from the bottom.
      const bool hole = column >= 2 && column <= 6 && row >= 1 && row <= 5;
      rgba[row * 10 + column] = hole ? RGBA{0, 0, 0, 0} : RGBA{120, 60, 20, 255};
    }
  // The picture takes over the pixels here, so rgba must not be used from this line on.
  ImageStruct* frame = CreateImage(std::move(pixels), 10, 10, true, RGBA{}, true);
  const std::string png = folder / "frame.png";
  ASSERT_TRUE(SaveImage(png.c_str(), frame, 0, -1));
  DeleteImageStruct(frame);
  auto border = [&](const std::string& image) {
    TaggedValue list = Value("Integers", "GetImageBorder(" + image + ")");
    std::vector<int32_t> counts;
    // The view points into the list's own storage, so the numbers are copied out before the list
    // is cleared. A view without data gives an empty vector.
    const StreamView view = ViewStream(KernelType(kKernelIntegers), list.value.p);
    counts.resize(view.data ? view.count : 0);
    if (!counts.empty()) std::memcpy(counts.data(), view.data, counts.size() * sizeof(int32_t));
    list.Clearance();
    return counts;
  };
  EXPECT_EQ(border("LoadImageFromFile(" + Quoted(png) + ")"), (std::vector<int32_t>{2, 3, 1, 4}));
  // Without a picture the answer is still four numbers, all 0, and not an empty list.
  EXPECT_EQ(border("LoadImageFromFile(" + Quoted(folder / "missing.png") + ")"), (std::vector<int32_t>{0, 0, 0, 0}));
}

}  // namespace
