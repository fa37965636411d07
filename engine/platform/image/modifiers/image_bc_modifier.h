// Brightness and contrast (script class "ImageBrightContrast"): contrast
// stretches each channel away from the picture's average grey, brightness
// adds to every channel or, with a tone other than Overall, reshapes the
// lightness through shadow, midtone and highlight curves.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class ObjType;

enum ToneMode : int { kToneShadows = 0, kToneMidtones = 1, kToneHighlights = 2, kToneOverall = 3 };

class ImageBCModifier : public PixelKernel<ImageBCModifier> {
 public:
  ImageBCModifier(const char* name, NamedObject* parent);
  ImageBCModifier(unsigned long classId, const char* name, NamedObject* parent);

  void TransferAttributes(Object* other, Dictionary* map) override;
  bool IsAreaDependent() override { return contrast != 0; }
  // Over a colour array; the average grey is that of the array.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void StartModify() override;
  void KernelOp();

  // The average of bytes 0 to 2 of every pixel of the lent picture, as a
  // grey.
  RGBA GetAverage();
  // Contrast, then brightness, then limits to 0 ... 255; alpha untouched.
  void ModifyColor(RGBA* color) const;

  int bright = 0;
  int contrast = 0;
  float contrastFactor = 1.0f;
  RGBA average{0, 0, 0, 255};
  int tone = kToneOverall;
  double brightShadow = 0;
  double brightMidtone = 0;
  double brightHighlight = 0;
  uint8_t lightness[256] = {};

 private:
  // The limits, the contrast factor and the lightness table.
  void PrepareTables();
};

// The lightness table of the shadow, midtone and highlight curves: each
// level lifted (or lowered) along the falling or bell curve by `shadows`,
// then the bell curve by `midtones`, then the bell or rising curve by
// `highlights`, limited to 0 ... 255 after each step.
void BuildToneTable(double shadows, double midtones, double highlights, uint8_t (&table)[256]);

// The enum "ToneMode" (made on the first call).
ObjType* RegisterToneMode();

// Registers "ImageBrightContrast" under "ImageModifier" with its enum
// "ToneMode".
void InitializeBrightContrastClass(ObjClass* modifierClass);
