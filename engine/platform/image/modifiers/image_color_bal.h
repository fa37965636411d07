// Colour balance (script class "ImageColorBal"): moves the red, green and
// blue levels toward cyan or red, magenta or green, yellow or blue, in the
// shadows, the midtones and the highlights separately, optionally keeping
// each colour's lightness.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class ImageColorBal : public PixelKernel<ImageColorBal> {
 public:
  ImageColorBal(const char* name, NamedObject* parent);
  ImageColorBal(unsigned long classId, const char* name, NamedObject* parent);

  // A new tone shows its own three values; a changed value is kept for the
  // current tone.
  void WhenAttributeChanged(void* attribute) override;
  // Copies the values of every tone to another colour balance.
  void TransferAttributes(Object* other, Dictionary* map) override;
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The level tables of the three channels from the values of all tones.
  void StartModify() override;
  void KernelOp();

  // Each channel through its table; alpha untouched.
  void ModifyColor(RGBA* color) const;

  int cyan_red = 0;
  int magenta_green = 0;
  int yellow_blue = 0;
  uint16_t tone = 1;
  uint16_t preserve_luminence = 0;
  // The values of the shadows, midtones and highlights, each as cyan-red,
  // magenta-green and yellow-blue. Overall has no values of its own: it
  // shows and sets those of the midtones, whose curve spans every level.
  double levels[3][3] = {};
  uint8_t tables[3][256] = {};

 private:
  int ToneSlot() const;
  // The three attributes into the current tone's values.
  void StoreCurrentTone();
};

// Registers "ImageColorBal" under "ImageModifier" (and "ToneMode" when it is
// not yet registered).
void InitializeColorBalClass(ObjClass* modifierClass);
