// Black-and-white halftone (script class "ImageHalftone"): each pixel's
// brightness against a 4 x 4 ordered-dither matrix makes it white or black.
#pragma once

#include "engine/platform/image/modifiers/window_modifier.h"

class ImageHalftone : public WindowPixelKernel<ImageHalftone> {
 public:
  ImageHalftone(const char* name, NamedObject* parent);
  ImageHalftone(unsigned long classId, const char* name, NamedObject* parent);

  // Limits the threshold and the percentage, which do not enter the
  // result.
  bool StartModify() override;
  // Weighs by the weight picture and the mask alone; the weight only
  // decides which pixels are set.
  void WalkWindow(int argument, ImageInBlocks* coverage) override;
  void WindowKernel(int argument);

  int threshold = 100;
  int percentage = 50;
  int mode = 0;
};

// Registers "ImageHalftone" under "ImageModifier".
void InitializeImageHalftoneClass(ObjClass* modifierClass);
