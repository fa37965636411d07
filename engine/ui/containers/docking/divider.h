// Divider (script class "Divider"): a plain bar with a thickness that is
// dragged within its bound rectangle; its parent takes the drop.
#pragma once

#include <cstdint>

#include "engine/platform/named_drawing_object.h"

enum DividerFlag : uint32_t { kDividerHorizontal = 0x1, kDividerVertical = 0x2 };

class Divider : public NamedDrawingObject {
 public:
  Divider(unsigned long classId, const char* name, NamedObject* parent);

  // Across the bound rectangle's width (horizontal bar) or down its height.
  WH MySize() override;
  // A negative or oversized width or bound rectangle of a script is
  // refused and logged.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;
  bool XorDrawWhenDrag() override { return true; }
  void DrawWhenStartDrag(XY& pos, unsigned long style) override;
  void DrawWhenDrag(XY& pos, unsigned long style) override;
  void DrawWhenEndDrag(XY& pos, unsigned long style) override;

  uint32_t divider_flags = kDividerHorizontal;
  XYWH bound_rect{100000.0f, 0, 0, 0};
  float width = 0;
  NamedDrawingObject* face_image = nullptr;  // referenced

 private:
  void XorLine(const XY& from);
};
