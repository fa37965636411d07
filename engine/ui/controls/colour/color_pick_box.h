// ColorPickBox (script class "ColorPickBox"): a box of all hues from left
// to right (top to bottom when higher than wide), fading to white on one
// side and to black on the other; a press or drag with the left button
// records the pointed spot and raises "OnColorChanged".
#pragma once

#include "engine/platform/sizable.h"

class ColorPickBox : public Sizable {
 public:
  ColorPickBox(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  NamedObject* GetCursor() override;

  // The last pointed spot relative to the box less its 2-pixel inset.
  XY pick_point{0, 0};

 private:
  void TakePoint(WinEventStruct* event);
};

// The action code a pick box reports when its pick point changed.
constexpr unsigned short kColorPicked = 50;
