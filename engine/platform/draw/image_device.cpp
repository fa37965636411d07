/*
 * Keeps an image's 24-bit pixel buffer and its off-screen device picture in step. PrepareDevice
 * makes the device on first demand, copies the pixels in and hands ownership to the image; later
 * calls return that same device without refreshing it. ReadDeviceBits brings drawing back into the
 * pixels, while WriteDeviceBits and WriteDeviceRect push changed pixels out, and none of these
 * three makes a device. Rows count from the bottom in the buffer and from the top in the picture,
 * so transfers by row flip y.
 */
#include "engine/platform/draw/image_device.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/os/canvas.h"
#include "engine/os/display.h"
#include "engine/os/raster_op.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/win_draw_device.h"

namespace {

// Lets an image own its device through the deviceBitmaps pointer; DeviceOf finds it again by its
// dynamic type and answers null for anything else stored there.
class ImageDevice final : public ImageDeviceBitmaps {
 public:
  WinDrawDevice device;
};

ImageDevice* DeviceOf(ImageStruct& image) { return dynamic_cast<ImageDevice*>(image.deviceBitmaps.get()); }

// Copies the rectangle (y from the top) of the device's picture into the
// native pixels and, colour only, the RGBA pixels.
void ReadRect(ImageStruct& image, const os::Surface& picture, os::IRect r) {
  const int w = image.Width(), h = image.Height();
  r = os::Intersect(r, os::IRect{0, 0, std::min(w, picture.Width()), std::min(h, picture.Height())});
  uint8_t* native = image.nativePixels.get();
  if (r.IsEmpty() || !native) return;
  // Rows are padded to 4 bytes: a width of 5 takes 15 bytes of colour and a stride of 16.
  const int64_t stride = RowBytes(w, 24, 4);
  RGBA* rgba = image.rgbaPixels ? image.Rgba() : nullptr;
  for (int y = r.top; y < r.bottom; ++y) {
    const int row = h - 1 - y;
    for (int x = r.left; x < r.right; ++x) {
      const os::Color32 c = picture.GetPixel(x, y);
      uint8_t* p = native + row * stride + 3 * x;
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      if (rgba) {
        RGBA& q = rgba[size_t(row) * size_t(w) + size_t(x)];
        q = RGBA{c.r, c.g, c.b, q.alpha};
      }
    }
  }
}

// The native pixels as a surface.
std::unique_ptr<os::Surface> SurfaceOf(ImageStruct& image) {
  const uint8_t* bits = Native24Pixels(image);
  const int w = image.Width(), h = image.Height();
  if (!bits || ImagePixelCount(w, h) == 0) return nullptr;
  std::unique_ptr<os::Surface> surface = os::Surface::Create(w, h);
  if (!surface || !surface->FromDib24(bits, size_t(RowBytes(w, 24, 4)) * size_t(h))) return nullptr;
  return surface;
}

}  // namespace

// The native pixels as 24-bit rows, made from the RGBA pixels when
// missing; null without pixels.
uint8_t* Native24Pixels(ImageStruct& image) {
  if (image.BitmapInfo() && image.nativePixels && image.BitmapInfo()->header.bitCount != 24) image.ConvertToRGB24();
  if (image.nativePixels && image.BitmapInfo() && image.BitmapInfo()->header.bitCount == 24)
    return image.nativePixels.get();
  // Pixels that the conversion left in another bit count, or that have no bitmap header, are
  // refused; NativeBuffer is asked only when there are no native pixels at all.
  if (image.nativePixels) return nullptr;
  return image.NativeBuffer();
}

namespace {

// The image's device, made with its picture when missing.
ImageDevice* PrepareDevice(ImageStruct* image) {
  if (!image) return nullptr;
  if (ImageDevice* existing = DeviceOf(*image)) return existing;
  image->TakeBackPooledPixels();
  std::unique_ptr<os::Surface> picture = SurfaceOf(*image);
  if (!picture) return nullptr;
  auto made = std::make_unique<ImageDevice>();
  made->device.CreateDeviceBitmap(picture->Width(), picture->Height());
  os::Canvas* canvas = made->device.GetDrawDevice();
  // The image gets the device only once bitmap and canvas both exist, so a failed attempt leaves
  // deviceBitmaps as it was and the next call tries again.
  if (!made->device.DeviceBitmap() || !canvas) return nullptr;
  canvas->BitBlt(0, 0, picture->Width(), picture->Height(), picture.get(), 0, 0, os::rop3::kSrcCopy);
  image->deviceBitmaps = std::move(made);
  return DeviceOf(*image);
}

}  // namespace

DrawDeviceInterface* ImageDrawDevice(ImageStruct* image) {
  ImageDevice* device = PrepareDevice(image);
  return device ? &device->device : nullptr;
}

const os::Surface* ImageDevicePicture(ImageStruct* image) {
  ImageDevice* device = PrepareDevice(image);
  return device ? device->device.DeviceBitmap() : nullptr;
}

void ReadDeviceBits(ImageStruct* image, bool fromDevice, bool fromAlphaMask) {
  if (!image) return;
  if (fromAlphaMask) {
    // The inner call passes false, so the recursion goes one level deep. Without an alpha mask
    // nothing happens, and the image's own pixels are not touched.
    if (auto* dib = dynamic_cast<DibImageStruct*>(image); dib && dib->alphaMask)
      ReadDeviceBits(dib->alphaMask, fromDevice, false);
    return;
  }
  image->effectPixels.reset();
  image->TakeBackPooledPixels();
  if (!Native24Pixels(*image)) return;
  if (!fromDevice) return;
  ImageDevice* device = DeviceOf(*image);
  if (!device || !device->device.DeviceBitmap()) return;
  ReadRect(*image, *device->device.DeviceBitmap(), os::IRect{0, 0, image->Width(), image->Height()});
}

void WriteDeviceBits(ImageStruct* image, const os::Region* region) {
  ImageDevice* device = image ? DeviceOf(*image) : nullptr;
  os::Canvas* canvas = device ? device->device.GetDrawDevice() : nullptr;
  if (!canvas || !device->device.DeviceBitmap()) return;
  image->TakeBackPooledPixels();
  std::unique_ptr<os::Surface> picture = SurfaceOf(*image);
  if (!picture) return;
  // The earlier clip is put back after the copy, since the canvas outlives this call and later
  // drawing goes through it.
  const std::optional<os::Region> previous = canvas->GetClipRegion();
  if (region) canvas->SetClipRegion(*region);
  canvas->BitBlt(0, 0, picture->Width(), picture->Height(), picture.get(), 0, 0, os::rop3::kSrcCopy);
  if (previous)
    canvas->SetClipRegion(*previous);
  else
    canvas->RemoveClipRegion();
  if (!region) return;
  const os::IRect whole{0, 0, image->Width(), image->Height()};
  // The box can cover more than the region: between two separate squares the native pixels take
  // what the device shows there, replacing values that were not written out. An empty region reads
  // back the whole picture.
  ReadRect(*image, *device->device.DeviceBitmap(), region->IsEmpty() ? whole : region->Box());
}

void WriteDeviceRect(ImageStruct* image, int x, int y, int width, int height) {
  ImageDevice* device = image ? DeviceOf(*image) : nullptr;
  os::Canvas* canvas = device ? device->device.GetDrawDevice() : nullptr;
  if (!canvas || !device->device.DeviceBitmap()) return;
  const int w = image->Width(), h = image->Height();
  // For a 100 by 50 image, x 90, y 40 and a size of 20 by 20 are cut to 10 by 10, and the patch is
  // read from buffer rows 9 down to 0.
  const os::IRect r = os::Intersect(os::IRect{x, y, x + width, y + height}, os::IRect{0, 0, w, h});
  const uint8_t* bits = r.IsEmpty() ? nullptr : Native24Pixels(*image);
  if (!bits) return;
  std::unique_ptr<os::Surface> patch = os::Surface::Create(r.right - r.left, r.bottom - r.top);
  if (!patch) return;
  const int64_t stride = RowBytes(w, 24, 4);
  for (int row = r.top; row < r.bottom; ++row) {
    const uint8_t* p = bits + int64_t(h - 1 - row) * stride + 3 * int64_t(r.left);
    for (int column = r.left; column < r.right; ++column, p += 3)
      patch->SetPixel(column - r.left, row - r.top, os::Color32{p[0], p[1], p[2], 255});
  }
  canvas->BitBlt(r.left, r.top, patch->Width(), patch->Height(), patch.get(), 0, 0, os::rop3::kSrcCopy);
}
