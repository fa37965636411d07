// Removes small objects (script class "EliminateObjectSmooth"): where the
// ring of a window around a pixel that is not background is all
// background, everything inside the ring is painted in the background
// colour; the result is then mixed into the picture by weight.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/window_modifier.h"

class EliminateObjectSmooth : public WindowPixelKernel<EliminateObjectSmooth> {
 public:
  EliminateObjectSmooth(const char* name, NamedObject* parent);
  EliminateObjectSmooth(unsigned long classId, const char* name, NamedObject* parent);

  // The tolerance level and the background's channels.
  bool StartModify() override;
  // The painted buffer mixed into the picture.
  void EndModify() override;
  // Argument 0: the test and the painting in the buffer; else the mix.
  void WindowKernel(int argument);

  uint32_t backgroundColor = 0xFFFFFF;
  // How far a channel may lie from the background's and still count as
  // background, in percent.
  int tolerance = 10;
  int toleranceLevel = 25;
  int backgroundRed = 255;
  int backgroundGreen = 255;
  int backgroundBlue = 255;

 private:
  bool IsBackground(const uint8_t* pixel) const;
  bool RingIsBackground() const;
  void PaintInsideRing();
};

// Registers "EliminateObjectSmooth" under "ImageModifier".
void InitializeEliminateObjectSmoothClass(ObjClass* modifierClass);
