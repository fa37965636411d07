// What pictures ask of the application above them. The layers above fill
// these hooks at start-up; an unset hook gives the stated fallback.
#pragma once

#include <cstdint>

class ImageStruct;

struct ImageEnvironment {
  // The application's display scale; 1 when unset.
  float (*displayScale)() = nullptr;
  // The application's length of one picture pixel (the length of one
  // device pixel); 1 when unset, so that sizes stay in pixels.
  float (*pixelLength)() = nullptr;
  // Bits per pixel of the screen; 24 when unset.
  int (*screenDepth)() = nullptr;
  // A size in the application's units in device pixels through the current
  // graphics context; unchanged when unset.
  void (*toDevicePixels)(float& width, float& height) = nullptr;
  // The application's colour for new pictures (a colour reference); white
  // when unset.
  uint32_t (*newImageColor)() = nullptr;
  // The application's current blend pair (-1 each when none); none when
  // unset.
  void (*blendFactors)(int32_t& source, int32_t& destination) = nullptr;
  // A new width x height picture filled with a colour, made by the
  // image-creation code; when unset a blank frame is an image of that size
  // without pixels.
  ImageStruct* (*createFilledImage)(int width, int height, uint32_t color) = nullptr;
};

// The one set of hooks of the process.
ImageEnvironment& ImageHooks();
