// A 3 x 3 window with nine integer weights (script class "Window3x3"): each
// byte becomes the weighted sum of its window divided by the sum of the
// weights. The result is stored as a byte, so values beyond 255 or below 0
// wrap around rather than stop at the limits.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/window_modifier.h"

class Window3x3 : public WindowPixelKernel<Window3x3> {
 public:
  Window3x3(const char* name, NamedObject* parent);
  Window3x3(unsigned long classId, const char* name, NamedObject* parent);

  // The divisor: the sum of the weights, 1 when that is 0.
  bool StartModify() override;
  void WindowKernel(int argument);

  // By rows of the window: m11 to m13 on the row before the centre in
  // memory (below it on screen in a bottom-up picture), m31 to m33 on the
  // row after.
  int m11 = 1, m12 = 1, m13 = 1;
  int m21 = 1, m22 = 1, m23 = 1;
  int m31 = 1, m32 = 1, m33 = 1;
  int64_t divisor = 9;
};

// Registers "Window3x3" under "ImageModifier".
void InitializeWindow3x3Class(ObjClass* modifierClass);
