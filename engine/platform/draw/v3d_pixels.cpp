#include "engine/platform/draw/v3d_pixels.h"

#include <GL/gl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/pixels/image_resize.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/v3d_blend.h"
#include "engine/platform/draw/v3d_context.h"

namespace {

// The largest side of the picture read back under a blended image: no
// window is larger.
constexpr int kMaxReadBackSide = 8192;
// The largest side, row length or skip of an image drawn.
constexpr int kMaxImageSide = 1 << 24;

float UsableZoom(float factor) { return factor >= kV3dMinPixelZoom ? factor : kV3dMinPixelZoom; }

void MakeBlendPairCurrent(int32_t source, int32_t destination) {
  V3dState& state = CurrentV3dState();
  state.blendSource = source;
  state.blendDestination = destination;
  if (source == kV3dBlendOff) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GLenum(source), GLenum(destination));
  }
}

// A sub-image checked against the pixels it comes from: every byte it
// covers lies inside them.
struct SubImage {
  int skipX = 0;
  int skipRows = 0;  // rows skipped from the bottom
  int width = 0;
  int height = 0;
  int rowLength = 0;
  int64_t stride = 0;  // bytes per image row
  int pixelBytes = 0;
};

std::optional<SubImage> PlaceSubImage(int skipX, int skipY, int width, int height, int rowLength, int imageRows,
                                      size_t available, bool isRGBA) {
  const auto fits = [](int v) { return v >= 0 && v <= kMaxImageSide; };
  if (!fits(skipX) || !fits(skipY) || !fits(rowLength) || !fits(width) || !fits(height) || imageRows > kMaxImageSide ||
      width == 0 || height == 0)
    return std::nullopt;
  SubImage s;
  s.rowLength = rowLength > 0 ? rowLength : width;
  s.width = std::min(width, s.rowLength - std::min(skipX, s.rowLength));
  s.height = imageRows > 0 ? std::min(height, imageRows - std::min(skipY, imageRows)) : height;
  if (s.width <= 0 || s.height <= 0) return std::nullopt;
  s.skipX = skipX;
  s.skipRows = imageRows > 0 ? imageRows - s.height - skipY : 0;
  s.pixelBytes = isRGBA ? 4 : 3;
  s.stride = isRGBA ? int64_t(s.rowLength) * 4 : RowBytes(s.rowLength, 24, 4);
  const int64_t end = (int64_t(s.skipRows) + s.height - 1) * s.stride + (int64_t(s.skipX) + s.width) * s.pixelBytes;
  if (end > int64_t(available)) return std::nullopt;
  return s;
}

// Pixel storage for rows of `rowLength` pixels padded to four bytes, with
// the given skips; the caller pushed the client pixel state.
void SetUnpack(int rowLength, int skipX, int skipRows) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipX);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}

GLenum FormatOf(bool isRGBA) { return isRGBA ? GL_RGBA : GL_BGR; }

// Four bytes a pixel: red, green, blue, alpha for RGBA images, blue, green,
// red, alpha for BGR ones, so that each meets its own image's bytes.
GLenum FourByteFormatOf(bool isRGBA) { return isRGBA ? GL_RGBA : GL_BGRA; }

// What the framebuffer holds under an image of the sub-image's size drawn at
// the viewport's origin with the current zoom, brought to the sub-image's
// size (four bytes a pixel, tight rows). Empty when it cannot be read.
std::vector<uint8_t> ReadBackUnder(const SubImage& s, bool isRGBA) {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLfloat zoomX = 1, zoomY = 1;
  glGetFloatv(GL_ZOOM_X, &zoomX);
  glGetFloatv(GL_ZOOM_Y, &zoomY);
  const auto zoomed = [](int n, float zoom) {
    const float v = float(n) * zoom;
    return v >= kMaxReadBackSide ? kMaxReadBackSide : std::max(1, int(v));
  };
  const int width = zoomed(s.width, zoomX);
  const int height = zoomed(s.height, zoomY);
  std::vector<uint8_t> under(size_t(width) * size_t(height) * 4);
  GLint drawBuffer = GL_BACK, readBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  // The buffer drawn on: the back buffer of a double-buffered context.
  glReadBuffer(GLenum(drawBuffer));
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(viewport[0], viewport[1], width, height, FourByteFormatOf(isRGBA), GL_UNSIGNED_BYTE, under.data());
  glPopClientAttrib();
  glReadBuffer(GLenum(readBuffer));
  if (width == s.width && height == s.height) return under;
  return ImageResize32(under, width, height, s.width, s.height);
}

void DrawBlended(const SubImage& s, std::span<const uint8_t> pixels, bool isRGBA, int blendMode) {
  std::vector<uint8_t> under = ReadBackUnder(s, isRGBA);
  if (under.empty()) return;
  BlendParameters parameters;
  uint8_t* target = under.data();
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* source = pixels.data() + (int64_t(s.skipRows) + y) * s.stride + int64_t(s.skipX) * s.pixelBytes;
    for (int x = 0; x < s.width; ++x, source += s.pixelBytes, target += 4) {
      if (isRGBA) {
        parameters.strength = float(source[3]) / 255.0f;
        BlendRGBBits(std::span<uint8_t, 3>(target, 3), RGB{source[0], source[1], source[2]}, parameters, blendMode);
      } else {
        BlendBGRBits(std::span<uint8_t, 3>(target, 3), RGB{source[2], source[1], source[0]}, parameters, blendMode);
      }
      // The result replaces what lay under the image.
      target[3] = 255;
    }
  }
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  SetUnpack(0, 0, 0);
  glDrawPixels(s.width, s.height, FourByteFormatOf(isRGBA), GL_UNSIGNED_BYTE, under.data());
  glPopClientAttrib();
}

}  // namespace

XY V3dPixelZoom(XY zoom) {
  XY previous{1, 1};
  glGetFloatv(GL_ZOOM_X, &previous.x);
  glGetFloatv(GL_ZOOM_Y, &previous.y);
  glPixelZoom(UsableZoom(zoom.x), UsableZoom(zoom.y));
  return previous;
}

void V3dEnableBlend(int32_t& oldSource, int32_t& oldDestination, int32_t source, int32_t destination) {
  const V3dState& state = CurrentV3dState();
  oldSource = state.blendSource;
  oldDestination = state.blendDestination;
  MakeBlendPairCurrent(source, destination);
}

void V3dDisableBlend(int32_t source, int32_t destination) { MakeBlendPairCurrent(source, destination); }

void V3dDrawPixels(int skipX, int skipY, int width, int height, int rowLength, int imageRows,
                   std::span<const uint8_t> pixels, bool isRGBA, int blendMode) {
  const std::optional<SubImage> s =
      PlaceSubImage(skipX, skipY, width, height, rowLength, imageRows, pixels.size(), isRGBA);
  if (!s) return;
  if (blendMode != 0) {
    DrawBlended(*s, pixels, isRGBA, blendMode);
    return;
  }
  // Every unpack setting is set, whatever an earlier caller left behind.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  SetUnpack(s->rowLength, s->skipX, s->skipRows);
  glDrawPixels(s->width, s->height, FormatOf(isRGBA), GL_UNSIGNED_BYTE, pixels.data());
  glPopClientAttrib();
}

void V3dDrawImageArea(const V3dImageArea& where, std::span<const uint8_t> pixels, bool isRGBA, int blendMode) {
  const os::IRect& area = where.area;
  CurrentV3dState().glViewport = area;
  glViewport(area.left, where.windowHeight - area.bottom, area.Width(), area.Height());
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, area.Width(), 0, area.Height(), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const bool scissor = where.visible != area;
  if (scissor) {
    glScissor(where.visible.left, where.windowHeight - where.visible.bottom, where.visible.Width(),
              where.visible.Height());
    glEnable(GL_SCISSOR_TEST);
  }
  int32_t oldSource = 0, oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, kV3dBlendSrcAlpha, kV3dBlendOneMinusSrcAlpha);
  glDisable(GL_TEXTURE_2D);

  V3dPixelZoom(where.zoom);
  glRasterPos2i(0, 0);
  V3dDrawPixels(where.skipX, where.skipY, where.sourceWidth, where.sourceHeight, where.imageWidth, where.imageHeight,
                pixels, isRGBA, blendMode);

  V3dPixelZoom(XY{1, 1});
  if (scissor) glDisable(GL_SCISSOR_TEST);
  V3dDisableBlend(oldSource, oldDestination);
  glFinish();
}

void V3dResetStencilBuffer(bool clear) {
  if (DrawDeviceInterface* device = V3dCurrentDevice()) device->stencilImage = nullptr;
  if (clear) glClearStencil(255);
}

void V3dSetStencilBuffer(std::span<const uint8_t> pixels, int /*x*/, int /*y*/, int width, int height) {
  DrawDeviceInterface* device = V3dCurrentDevice();
  const bool loaded = device && device->stencilImage == pixels.data();
  if (!pixels.empty() && !loaded && width > 0 && height > 0 &&
      RowBytes(width, 8, 4) * height <= int64_t(pixels.size())) {
    if (device) device->stencilImage = pixels.data();
    const XY zoom = V3dPixelZoom(XY{1, 1});
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    SetUnpack(0, 0, 0);
    glDrawPixels(width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    V3dPixelZoom(zoom);
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_LEQUAL, 128, 255);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
