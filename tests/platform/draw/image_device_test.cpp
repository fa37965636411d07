// Drawing into an image through its off-screen device and reading what was
// drawn back into its pixels.
#include "engine/platform/draw/image_device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/os/canvas.h"
#include "engine/os/region.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/win_draw_device.h"

namespace {

using ImagePtr = std::unique_ptr<DibImageStruct>;

// A w x h picture of 24-bit native pixels of one colour.
ImagePtr Picture(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  const int64_t stride = RowBytes(w, 24, 4);
  PixelBlock bits = NewPixelBlock(size_t(stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bits[size_t(y * stride + 3 * x)] = b;
      bits[size_t(y * stride + 3 * x + 1)] = g;
      bits[size_t(y * stride + 3 * x + 2)] = r;
    }
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  image->SetImage(DibInfo::Make(w, h, 24), std::move(bits));
  return image;
}

// Native pixel (x, y), y from the top, as red, green, blue.
std::array<uint8_t, 3> NativeAt(ImageStruct& image, int x, int y) {
  const uint8_t* p = image.nativePixels.get() + (image.Height() - 1 - y) * RowBytes(image.Width(), 24, 4) + 3 * x;
  return {p[2], p[1], p[0]};
}

TEST(ImageDevice, WhatIsDrawnIntoTheDeviceIsReadBack) {
  ImagePtr image = Picture(4, 3, 10, 20, 30);
  ASSERT_TRUE(image->RGBABuffer());
  image->Rgba()[0].alpha = 77;
  image->effectPixels = NewPixelBlock(48);
  DrawDeviceInterface* device = ImageDrawDevice(image.get());
  ASSERT_TRUE(device);
  EXPECT_EQ(ImageDrawDevice(image.get()), device) << "kept between uses";
  const auto* picture = static_cast<WinDrawDevice*>(device)->DeviceBitmap();
  EXPECT_EQ(picture->GetPixel(3, 2).r, 30) << "the device starts with the picture";
  device->GetDrawDevice()->SetPixel(0, 2, os::Color32::FromRGB(200, 100, 50));
  ReadDeviceBits(image.get(), true, false);
  EXPECT_FALSE(image->effectPixels);
  EXPECT_EQ(NativeAt(*image, 0, 2), (std::array<uint8_t, 3>{200, 100, 50}));
  EXPECT_EQ(image->Rgba()[0], (RGBA{200, 100, 50, 77})) << "the alpha stays";
  EXPECT_EQ(NativeAt(*image, 1, 2), (std::array<uint8_t, 3>{30, 20, 10}));
  // New pixels drop the device.
  image->SetImage(DibInfo::Make(1, 1, 24), NewPixelBlock(4));
  EXPECT_FALSE(image->deviceBitmaps);
}

TEST(ImageDevice, WritingInsideARegionReadsTheRegionsBoxBack) {
  ImagePtr image = Picture(6, 4, 0, 0, 0);
  DrawDeviceInterface* device = ImageDrawDevice(image.get());
  ASSERT_TRUE(device);
  os::Canvas& canvas = *device->GetDrawDevice();
  canvas.SetPixel(5, 3, os::Color32::FromRGB(1, 2, 3));  // drawn, outside the region below
  canvas.SetPixel(3, 1, os::Color32::FromRGB(9, 9, 9));  // drawn, inside the box only
  // The native pixels turn white; only the region takes them.
  std::memset(image->nativePixels.get(), 255, size_t(RowBytes(6, 24, 4) * 4));
  const os::Region region = os::Region::FromRects({os::IRect{0, 0, 2, 2}, os::IRect{2, 2, 4, 3}});
  WriteDeviceBits(image.get(), &region);
  const auto* picture = static_cast<WinDrawDevice*>(device)->DeviceBitmap();
  EXPECT_EQ(picture->GetPixel(1, 1).r, 255);
  EXPECT_EQ(picture->GetPixel(3, 2).r, 255);
  EXPECT_EQ(picture->GetPixel(3, 1).r, 9);
  EXPECT_EQ(picture->GetPixel(5, 3).r, 1);
  // The box (0, 0)-(4, 3) came back from the device; the rest stays white.
  EXPECT_EQ(NativeAt(*image, 3, 1), (std::array<uint8_t, 3>{9, 9, 9}));
  EXPECT_EQ(NativeAt(*image, 0, 0), (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(NativeAt(*image, 5, 3), (std::array<uint8_t, 3>{255, 255, 255}));
  // Without a region the whole picture is written.
  WriteDeviceBits(image.get(), nullptr);
  EXPECT_EQ(picture->GetPixel(5, 3).r, 255);
}

TEST(ImageDevice, NoPixelsNoDevice) {
  ImagePtr empty(static_cast<DibImageStruct*>(CreateEmptyImage()));
  EXPECT_EQ(ImageDrawDevice(empty.get()), nullptr);
  EXPECT_EQ(ImageDrawDevice(nullptr), nullptr);
  ReadDeviceBits(empty.get(), true, true);
  WriteDeviceBits(empty.get(), nullptr);
}

}  // namespace
