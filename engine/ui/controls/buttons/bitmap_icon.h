// "BitmapIcon": a sizable drawable that shows one named picture.
#pragma once

#include "engine/platform/sizable.h"

class BitmapSpec;

class BitmapIcon : public Sizable {
 public:
  BitmapIcon(unsigned long classId, const char* name, NamedObject* parent);

  // The picture of that name in the icon library becomes the icon: true
  // when found and not the icon already; else the icon stays.
  bool SetText(const char* name, unsigned char redraw) override;
  using Sizable::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  // The icon's own size; the drawable's default without an icon.
  WH DefaSize() override;

  BitmapSpec* icon = nullptr;  // the attribute "icon"; not owned
};
