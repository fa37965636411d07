// The movie's frame as an OpenGL texture.
#include <bit>
#include <cstring>

#include "engine/media/movie/movie.h"
#include "engine/media/movie/surface_pixels.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_context.h"

namespace {

// The sign test comes before the cast, because INT_MIN as unsigned is 0x80000000, which has a
// single bit set and would pass.
bool PowerOfTwo(int side) { return side > 0 && std::has_single_bit(unsigned(side)); }

int StraightFormat(int bitCount) {
  switch (bitCount) {
    case 16:
      return kV3dTextureRGB565;
    case 24:
      return kV3dTextureBGR;
    case 32:
      return kV3dTextureBGRAasRGB;
    default:
      return -1;
  }
}

}  // namespace

bool Movie::TexturePixels(MovieTexturePixels& out) {
  const os::VideoSurface& surface = player.videoSurface;
  if (pixelWidth <= 0 || pixelHeight <= 0) return false;
  if (PowerOfTwo(pixelWidth) && PowerOfTwo(pixelHeight)) {
    // Power-of-two frames go up as the decoder left them.
    out.format = StraightFormat(surface.bitCount);
    // The upload is given a width and height but no pitch, so only tightly packed rows can go up
    // as they are: 64 pixels of 24 bits need a pitch of exactly 192.
    if (out.format < 0 || surface.width < pixelWidth || surface.height < pixelHeight ||
        surface.pitch != pixelWidth * surface.bitCount / 8)
      return false;
    out.width = pixelWidth;
    out.height = pixelHeight;
    // This is a view into the player's surface, not a copy, so it holds only while the surface's
    // pixels stay as they are.
    out.pixels = std::span(surface.pixels).first(size_t(surface.pitch) * size_t(pixelHeight));
    out.straight = true;
    return true;
  }
  int bits = 24;
  if (ImageStruct* image = frameImage.get(); image && image->RGBABuffer()) {
    int rowBytes = 0;
    const RGBA* rgba = image->GetRGBABuffer(rowBytes, true);
    const auto* bytes = reinterpret_cast<const uint8_t*>(rgba);
    out.converted.assign(bytes, bytes + size_t(pixelWidth) * size_t(pixelHeight) * 4);
    bits = 32;
  } else {
    // Without alpha the rows are three bytes a pixel padded to four: a width of 5 gives 15 bytes
    // and a row of 16.
    PixelBlock rows = CopySurfaceToPixels(&surface, pixelWidth, pixelHeight, false, false, 1.0f);
    if (!rows) return false;
    out.converted.assign(rows.get(), rows.get() + SurfacePixelRowBytes(pixelWidth, false) * size_t(pixelHeight));
  }
  // When no adjusted size comes back, the frame's own size stands.
  if (!ImageSizeAdjustment(pixelWidth, pixelHeight, out.converted, out.width, out.height, bits, 0)) {
    out.width = pixelWidth;
    out.height = pixelHeight;
  }
  out.format = bits == 32 ? kV3dTextureRGBA : kV3dTextureBGR;
  // The span views `converted`, so it is taken last; resizing that vector afterwards would leave
  // it dangling.
  out.pixels = out.converted;
  out.straight = false;
  return true;
}

V3DTexture* Movie::CreateTextureHandle(int mode, bool mipmap) {
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device || !device->GLContext()) return nullptr;
  // A texture that is still valid skips the pixel conversion: the call carries no pixels and a
  // zero size, only the texture, mode and mipmap choice.
  if (texture.name && (state & kDrawStateTextureValid)) {
    V3dTexture2D(0, 0, {}, texture, mipmap, mode, kV3dTextureRGBA);
    return &texture;
  }
  MovieTexturePixels upload;
  // The pixels are fetched before the old texture is cleared, so a frame that can't be read leaves
  // that texture in place.
  if (!TexturePixels(upload)) return nullptr;
  // A new frame replaces the old texture.
  V3dClearTexture(texture);
  V3dTexture2D(upload.width, upload.height, upload.pixels, texture, upload.straight ? false : mipmap, mode,
               upload.format);
  if (!texture.name) return nullptr;
  state |= kDrawStateTextureValid;
  return &texture;
}
