// `MarkLine`: the strip at the left edge of a text edit frame that marks
// lines; its width is the part of the client area left of the text.
#pragma once

#include <cstdint>

#include "engine/platform/named_drawing_object.h"

class MultilineText;

// The strip left of the text that marks lines.
class MarkLine : public NamedDrawingObject {
 public:
  MarkLine(unsigned long classId, const char* name, NamedObject* parent);

  WH MySize() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  NamedObject* GetCursor() override;
  // Presses, drags, releases and double clicks go to the editor.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  uint32_t colour;
  float width = 0.2f;
  MultilineText* document = nullptr;
  bool pressed = false;
};

