// The Gaussian blur filter (script class "ImageGaussianBlur"): blurs the
// area with a Gaussian of the radius through the engine's one blur,
// GaussBlur, whose size is twice the radius (the run-length form up to
// size 5, the recursive form above).
#pragma once

#include "engine/platform/image/modifiers/image_modifier.h"

class ImageGaussianBlur : public ImageModifier {
 public:
  ImageGaussianBlur(const char* name, NamedObject* parent);
  ImageGaussianBlur(unsigned long classId, const char* name, NamedObject* parent);

  // Blurs the whole colour array (four bytes a pixel).
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // Straight into the image bits without weights; otherwise blended back
  // with the saved copy by each pixel's weight.
  void Modify(ImageInBlocks* coverage) override;
  // The size handed to GaussBlur.
  int BlurSize() const;

  float radius = 1.0f;

 private:
  // GaussBlur over the area of the image bits (rows from the bottom),
  // reading the first pass from `savedCopy` when given.
  void BlurArea(const ImageInBlocks* copy);
};

// Registers "ImageGaussianBlur" under "ImageModifier".
void InitializeGaussianBlurClass(ObjClass* modifierClass);
