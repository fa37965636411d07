// Pixel images on the current OpenGL context: the pixel zoom, the shared
// blend factors, sub-images drawn with or without a per-pixel blend mode,
// and the stencil image that masks drawing. Also the row sizes of the
// engine's pixel layouts.
//
// Pixel layouts: RGBA pixels are four bytes red, green, blue, alpha; BGR
// pixels three bytes blue, green, red with each row padded to four bytes.
// Rows run bottom-up as in OpenGL. Every function here acts on the current
// context and belongs to the main thread.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/pixels/row_bytes.h"
#include "engine/os/types.h"

// Blend factors (the OpenGL values); a source of kV3dBlendOff turns
// blending off.
constexpr int32_t kV3dBlendOff = -1;
constexpr int32_t kV3dBlendZero = 0;
constexpr int32_t kV3dBlendOne = 1;
constexpr int32_t kV3dBlendSrcAlpha = 0x0302;
constexpr int32_t kV3dBlendOneMinusSrcAlpha = 0x0303;

// The smallest pixel zoom factor.
constexpr float kV3dMinPixelZoom = 0.0001f;

// Sets the pixel zoom, each factor at least kV3dMinPixelZoom; returns the
// zoom it replaced.
XY V3dPixelZoom(XY zoom);

// Saves the current blend pair in the outs and makes (source, destination)
// current; V3dDisableBlend gives a saved pair back the same way.
void V3dEnableBlend(int32_t& oldSource, int32_t& oldDestination, int32_t source, int32_t destination);
void V3dDisableBlend(int32_t source, int32_t destination);

// Draws the width x height sub-image that starts skipX pixels from the left
// and skipY rows from the top of an image of rowLength x imageRows pixels
// (rowLength 0: width; imageRows <= 0: as many rows as drawn) at the current
// raster position and zoom. Blend mode 0 draws the pixels as they are (RGBA
// through the blend pair); other modes blend them into what lies under the
// image pixel by pixel (BlendRGBBits / BlendBGRBits). Nothing is drawn when
// the sizes are negative or too large, or the sub-image reaches outside
// `pixels`.
void V3dDrawPixels(int skipX, int skipY, int width, int height, int rowLength, int imageRows,
                   std::span<const uint8_t> pixels, bool isRGBA, int blendMode);

// Where a device draws an image: a viewport over `area` (window pixels,
// top-left origin, on a window `windowHeight` pixels high), drawing held to
// `visible` when it is smaller, and the part of the image drawn there at
// `zoom`.
struct V3dImageArea {
  os::IRect area;
  os::IRect visible;
  int windowHeight = 0;
  XY zoom{1, 1};
  int skipX = 0;
  int skipY = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;
  int imageWidth = 0;
  int imageHeight = 0;
};
// Draws it with lighting and textures off, blending through the source
// alpha, and records the area as the GL viewport; the zoom, the scissor
// and the blend pair are given back after.
void V3dDrawImageArea(const V3dImageArea& where, std::span<const uint8_t> pixels, bool isRGBA, int blendMode);

// Forgets the current device's stencil image; with clear, the stencil
// clear value becomes 255.
void V3dResetStencilBuffer(bool clear);
// Loads `pixels` (width x height bytes, rows padded to four bytes, bottom
// row first) into the stencil buffer at the current raster position unless
// it is the image loaded last, and lets only pixels whose stencil value is
// 128 or more be drawn from now on. x and y are not used.
void V3dSetStencilBuffer(std::span<const uint8_t> pixels, int x, int y, int width, int height);

