/*
 * Changes the alpha and colour of whole RGBA buffers and copies rectangles between 24-bit and
 * 32-bit pictures, clipping them and optionally scaling them. The whole-buffer functions first get
 * a pixel count from CountFor and do nothing when it is 0. A rectangle copy checks both buffers,
 * clips, then hands each pixel to the routine for its pair of depths. The scaled copy cuts out the
 * source part, resizes it and passes the result through the plain copy, so blending happens at the
 * final size. No state is kept between calls.
 */
#include "engine/pixels/pixel_blend.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/image_resize.h"

namespace {

// The pixel count when both buffers hold width x height pixels; 0 else.
size_t CountFor(int width, int height, size_t first, size_t second) {
  // The count is also 0 for sizes outside the image limits, so callers need only one test. The
  // buffer sizes are counted in pixels, not bytes.
  const int64_t count = ImagePixelCount(width, height);
  if (count == 0 || first < size_t(count) || second < size_t(count)) return 0;
  return size_t(count);
}

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// out when it is there, else a new buffer of `count` pixels.
RGBA* Target(PixelBlock& out, size_t count) {
  // A block passed in must already hold `count` pixels, since a PixelBlock doesn't know its size.
  // The result is null when the allocation fails.
  if (!out) out = NewPixelBlock(count * sizeof(RGBA));
  return reinterpret_cast<RGBA*>(out.get());
}

// Callers pass a factor of at least 0, already multiplied by 255. The cap matters for factors
// above 1: 510 (twice as bright) with value 200 gives 400, stored as 255.
uint8_t ScaledByte(float factor255, uint8_t value) {
  constexpr float kInverse = 1.0f / 255.0f;
  return uint8_t(std::min(255.0f, factor255 * float(value) * kInverse));
}

// 32-bit rows are a multiple of 4 bytes anyway, so the aligned flag counts only for 24-bit
// pictures.
PixelLayout LayoutOf(const PixelRectBuffer& b) {
  return {b.width, b.height, b.is32 ? 4 : 3, b.is32 ? false : b.aligned};
}

bool Holds(const PixelRectBuffer& b) {
  const int64_t bytes = LayoutOf(b).Bytes();
  return bytes > 0 && int64_t(b.pixels.size()) >= bytes;
}

// Weight runs from 0 (destination kept) to 255 (source taken exactly). Source 200 over destination
// 100 at weight 128 gives 38300 / 255 = 150.
uint8_t Mix(int source, int destination, int weight) {
  return uint8_t((source * weight + destination * (255 - weight)) / 255);
}

uint8_t AlphaMix(int source, int destination, int alpha) {
  const float a = float(alpha) / 255.0f;
  return uint8_t(a * float(source) + (1.0f - a) * float(destination));
}

// One pixel of a 32-bit to 32-bit copy.
void Copy32To32(const uint8_t* s, uint8_t* d, int mode, const uint8_t* maskByte, uint32_t key) {
  // A mask byte overrides the mode and the source alpha. Above 251 it counts as full and copies
  // all four bytes; from 1 to 251 it blends the colour but takes the source alpha whole; 0 leaves
  // the pixel alone.
  if (maskByte) {
    const int m = *maskByte;
    if (m > 251) {
      std::memcpy(d, s, 4);
    } else if (m > 0) {
      for (int c = 0; c < 3; ++c) d[c] = Mix(s[c], d[c], m);
      d[3] = s[3];
    }
    return;
  }
  switch (mode) {
    case kPixelCopy: std::memcpy(d, s, 4); return;
    case kPixelCopyOnKey:
      // The key is compared with the destination's colour, not the source's, and its top byte is
      // ignored.
      if (d[0] == uint8_t(key) && d[1] == uint8_t(key >> 8) && d[2] == uint8_t(key >> 16)) std::memcpy(d, s, 4);
      return;
    case kPixelCopyMinAlpha: {
      const uint8_t alpha = std::min(d[3], s[3]);
      std::memcpy(d, s, 4);
      d[3] = alpha;
      return;
    }
    case kPixelCopyRedAsAlpha:
      std::memcpy(d, s, 3);
      d[3] = s[0];
      return;
    default: break;
  }
  // A clear source pixel leaves the destination's alpha alone too, even in the modes below that
  // would change it.
  if (s[3] == 0) return;
  for (int c = 0; c < 3; ++c) d[c] = AlphaMix(s[c], d[c], s[3]);
  if (mode == kPixelBlendSourceAlpha) d[3] = s[3];
  if (mode == kPixelBlendMaxAlpha) d[3] = std::max(d[3], s[3]);
}

void Copy32To24(const uint8_t* s, uint8_t* d, const uint8_t* maskByte) {
  // Without a mask the source alpha is only a switch: any value but 0 copies the pixel at full
  // strength. Partial blending comes from mask bytes alone. Both branches swap red and blue, as
  // 24-bit pixels start with blue.
  const int m = maskByte ? *maskByte : (s[3] != 0 ? 255 : 0);
  if (m == 255) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
  } else if (m > 0) {
    for (int c = 0; c < 3; ++c) d[c] = Mix(s[2 - c], d[c], m);
  }
}

void Copy24To32(const uint8_t* s, uint8_t* d, int mode) {
  d[0] = s[2];
  d[1] = s[1];
  d[2] = s[0];
  if (mode != kPixelCopyKeepAlpha) d[3] = 255;
}

// Moves a rectangle's origin into the picture on one axis.
void ClipStart(int& srcStart, int& dstStart, int& length) {
  // Both origins move together so that source and destination stay matched. Source -3, destination
  // -5 and length 10 become 2, 0 and 5; the length may end up negative, which the caller tests.
  const int shift = std::max({0, -srcStart, -dstStart});
  srcStart += shift;
  dstStart += shift;
  length -= shift;
}

}  // namespace

// Returns the alpha byte stored, for example 127 for 0.5, or -1 when the size or buffer doesn't
// fit.
int SetAlpha(int width, int height, float alpha, std::span<RGBA> pixels) {
  const size_t count = CountFor(width, height, pixels.size(), pixels.size());
  if (count == 0) return -1;
  const uint8_t value = uint8_t(Unit(alpha) * 255.0f);
  for (size_t k = 0; k < count; ++k) pixels[k].alpha = value;
  return value;
}

bool BlendAlpha(int width, int height, float factor, PixelBlock& out, std::span<const RGBA> src) {
  const size_t count = CountFor(width, height, src.size(), src.size());
  if (count == 0) return false;
  const bool fresh = !out;
  RGBA* target = Target(out, count);
  if (!target) return false;
  // Only a new block needs the colours; one passed in keeps its own, and just its alpha is
  // rewritten.
  if (fresh) std::memcpy(target, src.data(), count * sizeof(RGBA));
  factor = Unit(factor);
  // Alpha is scaled from the source, not the target, so repeated calls with the same source don't
  // add up.
  for (size_t k = 0; k < count; ++k) target[k].alpha = uint8_t(factor * float(src[k].alpha));
  return true;
}

bool SetMask(int width, int height, float factor, std::span<RGBA> pixels, std::span<const RGBA> mask) {
  const size_t count = CountFor(width, height, pixels.size(), mask.size());
  if (count == 0) return false;
  factor = Unit(factor);
  for (size_t k = 0; k < count; ++k) {
    // The mask's own alpha plays no part, and the old alpha of the pixel is replaced, not
    // multiplied.
    const int brightness = (mask[k].red + mask[k].green + mask[k].blue) / 3;
    pixels[k].alpha = uint8_t(factor * float(brightness));
  }
  return true;
}

bool BlendRGBA(int width, int height, float alpha, float red, float green, float blue, PixelBlock& out,
               std::span<const RGBA> src) {
  const size_t count = CountFor(width, height, src.size(), src.size());
  if (count == 0) return false;
  RGBA* target = Target(out, count);
  if (!target) return false;
  // Alpha is held to 0..1, but colour factors have no upper limit here and may brighten;
  // ScaledByte caps the result.
  const float a = Unit(alpha) * 255.0f;
  const float r = std::max(red, 0.0f) * 255.0f;
  const float g = std::max(green, 0.0f) * 255.0f;
  const float b = std::max(blue, 0.0f) * 255.0f;
  for (size_t k = 0; k < count; ++k) {
    const RGBA s = src[k];
    target[k] = RGBA{ScaledByte(r, s.red), ScaledByte(g, s.green), ScaledByte(b, s.blue), ScaledByte(a, s.alpha)};
  }
  return true;
}

bool CopyPixelRect(const PixelRectBuffer& src, const PixelRectBuffer& dst, int srcX, int srcY, int dstX, int dstY,
                   int width, int height, int mode, std::span<const uint8_t> mask, uint32_t key) {
  if (!Holds(src) || !Holds(dst)) return false;
  const bool masked = !mask.empty();
  // Dividing instead of multiplying avoids overflow; Holds has already ruled out a zero width. The
  // mask must cover the whole destination, not just the rectangle.
  if (masked && mask.size() / size_t(dst.width) < size_t(dst.height)) return false;
  ClipStart(srcX, dstX, width);
  ClipStart(srcY, dstY, height);
  // This must follow ClipStart, because the room left on the right and bottom depends on the
  // shifted origins.
  width = std::min({width, dst.width - dstX, src.width - srcX});
  height = std::min({height, dst.height - dstY, src.height - srcY});
  // A rectangle wholly outside either picture is a success with nothing to draw.
  if (width <= 0 || height <= 0) return true;
  const PixelLayout in = LayoutOf(src), out = LayoutOf(dst);
  for (int r = 0; r < height; ++r) {
    // Coordinates count from the top while rows are stored bottom-up: in a picture 100 high, y 0
    // is stored row 99.
    const int srcRow = src.height - 1 - (srcY + r);
    const int dstRow = dst.height - 1 - (dstY + r);
    const uint8_t* s = src.pixels.data() + in.Stride() * srcRow + int64_t(srcX) * in.bytesPerPixel;
    uint8_t* d = dst.pixels.data() + out.Stride() * dstRow + int64_t(dstX) * out.bytesPerPixel;
    // The mask is laid out like the destination, one byte per pixel with rows bottom-up and
    // unpadded. It is ignored for 24-bit sources.
    const uint8_t* m = masked && src.is32 ? mask.data() + int64_t(dstRow) * dst.width + dstX : nullptr;
    for (int x = 0; x < width; ++x, s += in.bytesPerPixel, d += out.bytesPerPixel) {
      const uint8_t* maskByte = m ? m + x : nullptr;
      if (src.is32 && dst.is32) {
        Copy32To32(s, d, mode, maskByte, key);
      } else if (src.is32) {
        Copy32To24(s, d, maskByte);
      } else if (dst.is32) {
        Copy24To32(s, d, mode);
      } else {
        std::memcpy(d, s, 3);
      }
    }
  }
  return true;
}

bool CopyPixelRectScaled(const PixelRectBuffer& src, const PixelRectBuffer& dst, int srcX, int srcY, int srcWidth,
                         int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight, int mode, int resizeMode,
                         std::span<const uint8_t> mask, uint32_t key) {
  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    return CopyPixelRect(src, dst, srcX, srcY, dstX, dstY, dstWidth, dstHeight, mode, mask, key);
  }
  if (!Holds(src)) return false;
  const PixelLayout part{srcWidth, srcHeight, src.is32 ? 4 : 3, !src.is32};
  const int64_t bytes = part.Bytes();
  if (bytes == 0) return false;
  PixelBlock piece = NewPixelBlock(size_t(bytes));
  if (!piece) return false;
  // Where the rectangle reaches past the source, the clipped copy writes nothing, so those pixels
  // stay zero: clear in 32 bits, black in 24.
  std::memset(piece.get(), 0, size_t(bytes));
  const PixelRectBuffer pieceBuffer{{piece.get(), size_t(bytes)}, srcWidth, srcHeight, src.is32, true};
  // A plain copy without mask or key, so that these and the mode are applied once, by the last
  // copy.
  CopyPixelRect(src, pieceBuffer, srcX, srcY, 0, 0, srcWidth, srcHeight, kPixelCopy, {}, 0);
  int width = dstWidth;
  int height = dstHeight;
  bool changed = false;
  PixelBlock resized = ImageResize(srcWidth, srcHeight, src.is32 ? 32 : 24, {piece.get(), size_t(bytes)}, width,
                                   height, changed, resizeMode, !src.is32);
  if (!resized) return false;
  // Uses width and height as they stand after the resize, with the row layout of the cut-out part.
  const PixelLayout scaled{width, height, part.bytesPerPixel, part.aligned};
  const PixelRectBuffer scaledBuffer{{resized.get(), size_t(scaled.Bytes())}, width, height, src.is32, true};
  return CopyPixelRect(scaledBuffer, dst, 0, 0, dstX, dstY, width, height, mode, mask, key);
}
