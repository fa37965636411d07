// Inversion (script class "ImageInvert"): inverts or swaps colour
// channels, inverts the alpha or the brightness, or, under a brush, hides,
// shows, colours or restores the pixels.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

enum InvertStyle : uint16_t {
  kInvertRGB = 0,
  kSwitchRedBlue = 1,
  kSwitchGreenBlue = 2,
  kSwitchRedGreen = 3,
  kInvertRed = 4,
  kInvertGreen = 5,
  kInvertBlue = 6,
  kInvertAlpha = 7,
  kHideBrush = 8,
  kShowBrush = 9,
  kColorBrush = 10,
  kRevertBrush = 11,
  kInvertBrightness = 12,
};

class ImageInvert : public PixelKernel<ImageInvert> {
 public:
  ImageInvert(const char* name, NamedObject* parent);
  ImageInvert(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // RevertBrush works from the saved copy.
  void StartModify() override;
  void KernelOp();

  uint16_t style = kInvertRGB;

 private:
  // Format 32 only: the alpha styles set the target's alpha; true when the
  // style was one of them.
  bool ChangeAlpha(const uint8_t* pixel);
  // The colour the style gives; the brush styles also set the alpha of
  // four-byte pixels.
  RGBA ChangeColor(RGBA color);
};

// Registers "ImageInvert" under "ImageModifier" with its enum
// "InvertStyle".
void InitializeInvertClass(ObjClass* modifierClass);
