// The pictures that fills and strokes map onto their textured shapes: a
// drawable's picture, or a picture value with its mask, turned into a top-
// down surface with straight alpha ((0, 0) of the texture is its top left).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/os/surface.h"

class ImageStruct;
class NamedDrawingObject;
class WinObject;

// 32-bit pixels, red first and the bottom row first; null without pixels
// or for a size that makes no surface.
std::unique_ptr<os::Surface> TextureFromPixels(const uint8_t* rgba, int width, int height);
// The drawable's own picture: an image's picture, any other drawable as it
// draws itself upright in the window's graphics context; null when it has
// none.
std::unique_ptr<os::Surface> TextureOfDrawable(NamedDrawingObject& drawable, WinObject* window);
// The picture, its alpha multiplied by the grey of the mask (stretched to
// the picture) when there is one; null without a picture.
std::unique_ptr<os::Surface> TextureOfPicture(ImageStruct* picture, ImageStruct* mask);
