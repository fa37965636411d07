// Pictures copied to and pasted from the clipboard: in the process (the
// headless display's clipboard) and, under X, read by another client as
// PNG data.
#include "engine/platform/image/image_clipboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/os/display.h"
#include "engine/pixels/files/clipboard_dib.h"
#include "engine/pixels/files/png_file.h"
#include "tests/os/x11_test_lock.h"
#include "tests/pixels/files/image_test_files.h"

namespace {

using image_test::ImagePtr;

// Four RGBA pixels with alphas 128, 255, 255 and 6. The last one is nearly transparent:
// multiplying 9, 8 and 7 by 6/255 would round them to 0, so a path that premultiplies cannot
// return these bytes.
const std::vector<uint8_t> kClipRgba{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 9, 8, 7, 6};

ImagePtr ClipAlphaImage() {
  ImagePtr image(CreateEmptyImage());
  PixelBlock pixels = NewPixelBlock(kClipRgba.size());
  // The image takes over the block it is given, so it gets a copy and the constant stays usable
  // for comparison.
  std::memcpy(pixels.get(), kClipRgba.data(), kClipRgba.size());
  image->SetRGBAImage(DibInfo::Make(2, 2, 32), std::move(pixels));
  image->control.a |= kImageAlphaAltered | kImageUseAlpha;
  return image;
}

// Copies width x height x 4 bytes, 16 for the 2 by 2 picture. Without an RGBA buffer the result is
// empty, so a comparison fails instead of reading through null.
std::vector<uint8_t> RgbaOf(ImageStruct* image) {
  RGBA* rgba = image->RGBABuffer();
  if (!rgba) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(rgba);
  return std::vector<uint8_t>(bytes, bytes + size_t(image->Width()) * size_t(image->Height()) * 4);
}

// Taken by value because fmemopen wants a writable buffer. The stream works on that buffer
// directly, so it is closed before the function returns.
ImagePtr PictureOfPng(std::vector<uint8_t> png) {
  FILE* stream = fmemopen(png.data(), png.size(), "rb");
  if (!stream) return nullptr;
  ImagePtr image(ReadPNGImage(stream));
  std::fclose(stream);
  return image;
}

class ImageClipboardTest : public ::testing::Test {
 protected:
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  // Initialised from display, so it must stay declared after it.
  os::Clipboard& clipboard = display->GetClipboard();
};

TEST_F(ImageClipboardTest, AlphaPictureCopiedAndPastedKeepsItsRgbaPixels) {
  const ImagePtr image = ClipAlphaImage();
  ASSERT_TRUE(PutImageToClipboard(clipboard, image.get()));
  const ImagePtr pasted(GetImageFromClipboard(clipboard));
  ASSERT_TRUE(pasted);
  EXPECT_NE(pasted->control.a & kImageUseAlpha, 0u);
  EXPECT_EQ(RgbaOf(pasted.get()), kClipRgba);
  // The same copy must also offer PNG data, and decoding that must give the same pixels.
  const std::optional<std::vector<uint8_t>> png = clipboard.Get(clipboard.RegisterFormat("image/png"), 100);
  ASSERT_TRUE(png);
  const ImagePtr fromPng = PictureOfPng(*png);
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(RgbaOf(fromPng.get()), kClipRgba);
}

TEST_F(ImageClipboardTest, BitmapsOfOtherProgramsPasteWithoutAlpha) {
  std::vector<uint8_t> foreign = DibBlockFromPixels(kClipRgba.data(), 2, 2, 32);
  // Bytes 36 to 39 of a bitmap header are its count of important colours. With them zero, the
  // 32-bit block is expected to paste as 24 bits without alpha.
  std::fill(foreign.begin() + 36, foreign.begin() + 40, 0);
  ASSERT_TRUE(clipboard.Set({{os::kClipboardDib, foreign}}, true));
  const ImagePtr pasted(GetImageFromClipboard(clipboard));
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->control.a & kImageUseAlpha, 0u);
  EXPECT_EQ(pasted->BitmapInfo()->header.bitCount, 24);
  PixelBlock pixels;
  int width = 0, height = 0, bits = 0;
  ASSERT_TRUE(GetImageFromClipboard(clipboard, pixels, width, height, bits));
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(pixels[2], 255);  // red of the first pixel, in blue-green-red order

  // Three bytes short, the pixel data no longer fills the size the header states, and both forms
  // of the paste must refuse it.
  foreign.resize(foreign.size() - 3);
  ASSERT_TRUE(clipboard.Set({{os::kClipboardDib, foreign}}, true));
  EXPECT_EQ(GetImageFromClipboard(clipboard), nullptr);
  EXPECT_FALSE(GetImageFromClipboard(clipboard, pixels, width, height, bits));
}

TEST_F(ImageClipboardTest, PngOnlyPicturesPasteAndEmptyClipboardsGiveNothing) {
  const ImagePtr image = ClipAlphaImage();
  ASSERT_TRUE(PutImageToClipboard(clipboard, image.get()));
  const std::optional<std::vector<uint8_t>> png = clipboard.Get(clipboard.RegisterFormat("image/png"), 100);
  ASSERT_TRUE(png);
  // Puts back the PNG data alone, so the paste cannot fall back on a bitmap block.
  ASSERT_TRUE(clipboard.Set({{clipboard.RegisterFormat("image/png"), *png}}, true));
  const ImagePtr pasted(GetImageFromClipboard(clipboard));
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->Width(), 2);
  ASSERT_TRUE(clipboard.Set({{os::kClipboardText, {'x'}}}, true));
  EXPECT_EQ(GetImageFromClipboard(clipboard), nullptr);
  EXPECT_FALSE(PutImageToClipboard(clipboard, nullptr));
  // A picture without pixels is refused just like a null one.
  ImagePtr empty(CreateEmptyImage());
  EXPECT_FALSE(PutImageToClipboard(clipboard, empty.get()));
}

TEST_F(ImageClipboardTest, CallerPixelsGoAsABitmapBlock) {
  // One 24-bit pixel takes three bytes, and the fourth pads the row to a multiple of four.
  const std::vector<uint8_t> rows{10, 20, 30, 0};
  ASSERT_TRUE(PutImageToClipboard(clipboard, rows.data(), 1, 1, 24));
  PixelBlock pixels;
  int width = 0, height = 0, bits = 0;
  ASSERT_TRUE(GetImageFromClipboard(clipboard, pixels, width, height, bits));
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(pixels[1], 20);
  EXPECT_FALSE(PutImageToClipboard(clipboard, nullptr, 1, 1, 24));
}

// Another X client asks for image/png and image/bmp while the copying one serves the
// clipboard from its own loop.
TEST(ImageClipboardX11, CopiedPictureIsReadByAnotherClientAsPng_x11) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  // Declared before the displays, so it is released after both have been closed.
  os::X11TestLock lock;
  std::unique_ptr<os::Display> owner = os::Display::OpenX11(nullptr);
  std::unique_ptr<os::Display> reader = os::Display::OpenX11(nullptr);
  ASSERT_TRUE(owner && reader);
  const ImagePtr image = ClipAlphaImage();
  ASSERT_TRUE(PutImageToClipboard(owner->GetClipboard(), image.get()));
  std::atomic<bool> done = false;
  // The copying client answers requests from its own loop, so that loop must run while this thread
  // waits in Get. The limited wait lets it notice done.
  std::thread serving([&] {
    while (!done) owner->Loop().Wait(10);
  });
  os::Clipboard& theirs = reader->GetClipboard();
  const std::optional<std::vector<uint8_t>> png = theirs.Get(theirs.RegisterFormat("image/png"), 2000);
  const std::optional<std::vector<uint8_t>> bitmap = theirs.Get(os::kClipboardDib, 2000);
  const ImagePtr pasted(GetImageFromClipboard(theirs));
  // No assertion that can leave the test stands between starting the thread and joining it:
  // destroying a std::thread that is still joinable ends the process.
  done = true;
  serving.join();
  ASSERT_TRUE(png);
  const ImagePtr fromPng = PictureOfPng(*png);
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(RgbaOf(fromPng.get()), kClipRgba);
  ASSERT_TRUE(bitmap);
  // The bitmap must arrive byte for byte as it is built locally from the same picture.
  EXPECT_EQ(*bitmap, DibBlockFromImage(image.get()));
  ASSERT_TRUE(pasted);
  EXPECT_EQ(RgbaOf(pasted.get()), kClipRgba);
}

}  // namespace
