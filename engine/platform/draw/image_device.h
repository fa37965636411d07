// An image's off-screen device: a 2D device whose picture starts as the
// image's, so that the image can be drawn into, and the reading back of
// what was drawn there into the image's pixels.
#pragma once

#include <cstdint>

class DrawDeviceInterface;
class ImageStruct;
namespace os {
class Region;
class Surface;
}  // namespace os

// The native pixels as 24-bit rows (converted from another bit count, or
// made from the RGBA pixels when missing); null without pixels.
uint8_t* Native24Pixels(ImageStruct& image);
// The image's device, made with the image's picture when it has none;
// null for an image without pixels.
DrawDeviceInterface* ImageDrawDevice(ImageStruct* image);
// The picture of the image's device (made as above).
const os::Surface* ImageDevicePicture(ImageStruct* image);
// Frees the effect pixels and makes 24-bit native pixels when missing;
// with `fromDevice` reads the device's picture into them (nothing more
// without a device), then copies them into the RGBA pixels, whose alpha
// stays. With `fromAlphaMask` the alpha-mask image reads instead.
void ReadDeviceBits(ImageStruct* image, bool fromDevice, bool fromAlphaMask);
// Writes the native pixels into the device's picture: all of it, or only
// inside the region, after which the region's box is read back.
void WriteDeviceBits(ImageStruct* image, const os::Region* region);
// After the native pixels of the rectangle (x, y from the top) changed,
// the device's picture, when the image has one, takes that rectangle of
// them: the next drawing shows the change.
void WriteDeviceRect(ImageStruct* image, int x, int y, int width, int height);
