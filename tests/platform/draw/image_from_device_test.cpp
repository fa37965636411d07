// Pictures of off-screen devices: the device's pixels at the context's size.
#include "engine/platform/draw/image_from_device.h"

#include <gtest/gtest.h>

#include "engine/platform/image/image_create.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "tests/platform/draw/draw_test_support.h"

namespace {

TEST(ImageFromDeviceTest, ThePictureHasTheDevicePixelsAtTheContextSize) {
  Gc96 gc96;
  DrawDeviceContext context;
  context.device = std::make_unique<WinDrawDevice>();
  context.device->CreateDeviceBitmap(6, 4);
  os::Surface* bitmap = context.device->DeviceBitmap();
  bitmap->Fill(os::Color32::FromRGB(0, 0, 255));
  // One red pixel in the top row on blue tells whether rows, columns and colour channels arrive in
  // the right order.
  bitmap->SetPixel(2, 0, os::Color32::FromRGB(255, 0, 0));
  struct Case {
    float width, height;  // the context's size in pixels
    // Each side is the smaller of the context's and the device's: 3 x 2 cuts the 6 x 4 device,
    // while 50 x 40 does not enlarge it.
    int expectedWidth, expectedHeight;
  } cases[] = {{3, 2, 3, 2}, {6, 4, 6, 4}, {50, 40, 6, 4}};
  for (const Case& c : cases) {
    context.width = Px(c.width);
    context.height = Px(c.height);
    ImagePtr image(CreateImage(&context));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), c.expectedWidth);
    ASSERT_EQ(image->Height(), c.expectedHeight);
    EXPECT_EQ(image->BitmapInfo()->header.bitCount, 24);
    EXPECT_EQ(image->rgbaPixels, nullptr);
    float colour[4] = {};
    // Column 2 exists even in the smallest case, which is 3 wide.
    ASSERT_TRUE(image->GetPixelColor(2, 0, colour, false));
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 0.0f);
    ASSERT_TRUE(image->GetPixelColor(1, c.expectedHeight - 1, colour, false));
    EXPECT_EQ(colour[2], 1.0f) << "the bottom row is blue";
  }
  EXPECT_NE(context.GetDrawDevice(), nullptr) << "the device stays with the context";

  // A zero width, a context without a device and a null context each give no picture. The cast
  // picks the overload for contexts, since a bare nullptr names no type.
  context.width = 0;
  EXPECT_EQ(CreateImage(&context), nullptr);
  DrawDeviceContext empty;
  EXPECT_EQ(CreateImage(&empty), nullptr);
  EXPECT_EQ(CreateImage(static_cast<DrawDeviceContext*>(nullptr)), nullptr);
}

}  // namespace
