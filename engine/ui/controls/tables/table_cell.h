// Table cell (script class "TCell"): one cell of a table row. Its content
// is its first drawable child, drawn aligned inside the padded cell over a
// sunken border; the table sets the cell's size and padding.
#pragma once

#include <cstdint>

#include "engine/platform/named_drawing_object.h"

// Bits of `style` (the set TCellStyle).
enum TCellStyleBit : unsigned long { kCellDrawBorderAsNeeded = 0x1, kCellHideBorder = 0x2 };

// Bits of `sizeFlags`: the cell had no width (height) of its own at a
// layout and no longer claims one for its column (row).
enum TCellSizeBit : int { kCellNoOwnWidth = 0x4, kCellNoOwnHeight = 0x8 };

class TCell : public NamedDrawingObject {
 public:
  TCell(unsigned long classId, const char* name, NamedObject* parent);

  WH MySize() override { return WH{width, height}; }
  // Notices of the content go on to the table.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // Resizes the content; "OnSizeChanged" follows when it accepts.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& origin, WH& size) override;
  // The content, aligned by `align` inside the padded cell.
  void DrawChildren(XY& origin, WH& size, WinObject* win) override;
  bool IsTransparent() override { return bkg_color == 0; }
  using NamedDrawingObject::HitTest;
  NamedDrawingObject* HitTest(float x, float y, unsigned long& code, unsigned long flags) override;
  using NamedDrawingObject::DrawChildren;

  // The first drawable child; null when the cell is empty.
  NamedDrawingObject* Content();

  float width = 0;
  float height = 0;
  unsigned long align = 0;
  int rowspan = 1;
  int colspan = 1;
  float padX = 0;
  float padY = 0;
  int sizeFlags = 3;
  uint32_t bkg_color = 0;
  unsigned long style = 0;

 private:
  // The cell's box less the padding on each side it leaves room for.
  XYWH PaddedBox(const XY& origin, const WH& size) const;
};
