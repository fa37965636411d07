// Alpha, mask and colour operations on RGBA buffers (width x height pixels,
// red, green, blue, alpha) and rectangle copies between 24-bit and 32-bit
// picture buffers with blend modes.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

// Sets every alpha byte to alpha (limited to 0..1) x 255 and answers that
// byte; -1 when the buffer holds fewer than width x height pixels.
int SetAlpha(int width, int height, float alpha, std::span<RGBA> pixels);
// out (a copy of src when null) gets alpha = factor (0..1) x src alpha.
// False when a buffer is short.
bool BlendAlpha(int width, int height, float factor, PixelBlock& out, std::span<const RGBA> src);
// Alpha from the brightness of a mask picture: factor (0..1) x the integer
// average of the mask's red, green and blue; colours unchanged.
bool SetMask(int width, int height, float factor, std::span<RGBA> pixels, std::span<const RGBA> mask);
// out (made when null) = src with each channel scaled by its factor (alpha
// limited to 0..1, every result limited to 255).
bool BlendRGBA(int width, int height, float alpha, float red, float green, float blue, PixelBlock& out,
               std::span<const RGBA> src);

// A picture buffer for rectangle copies: 32-bit buffers hold RGBA pixels in
// packed rows; 24-bit ones blue, green, red, rows padded to 4 bytes when
// aligned. Rows are stored bottom-up.
struct PixelRectBuffer {
  std::span<uint8_t> pixels;
  int width = 0;
  int height = 0;
  bool is32 = false;
  bool aligned = true;
};
// Blend modes of CopyPixelRect between two 32-bit buffers.
enum PixelCopyMode : int {
  kPixelCopy = 0,
  kPixelCopyKeepAlpha = 1,  // 24 to 32 bits: the destination's alpha stays
  kPixelBlendSourceAlpha = 2,
  kPixelBlendMaxAlpha = 3,
  kPixelCopyRedAsAlpha = 4,
  kPixelCopyMinAlpha = 5,
  kPixelCopyOnKey = 111,  // only where the destination has the key colour
};
// Copies the rectangle at (srcX, srcY) of `src` (from the top) to (dstX,
// dstY) of `dst`, clipped to both pictures. `mask`, when not empty, holds a
// byte per destination pixel (rows of dst.width) that weighs the source
// (32-bit sources only). `key` is a colour word (red in the low byte).
// False when a buffer is shorter than its size says.
bool CopyPixelRect(const PixelRectBuffer& src, const PixelRectBuffer& dst, int srcX, int srcY, int dstX, int dstY,
                   int width, int height, int mode, std::span<const uint8_t> mask, uint32_t key);
// The same from a srcWidth x srcHeight rectangle into a dstWidth x dstHeight
// one; a rectangle of another size is first resized (ImageResize with
// `resizeMode`).
bool CopyPixelRectScaled(const PixelRectBuffer& src, const PixelRectBuffer& dst, int srcX, int srcY, int srcWidth,
                         int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight, int mode, int resizeMode,
                         std::span<const uint8_t> mask, uint32_t key);
