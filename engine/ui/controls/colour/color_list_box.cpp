/*
 * Holds its own copy of a colour list and draws it as a strip; clearance frees the copy by setting
 * an empty list.
 */
#include "engine/ui/controls/colour/color_list_box.h"

#include <algorithm>

#include "engine/core/memory.h"
#include "engine/ui/controls/paint/colour_boxes.h"

ColorListBox::ColorListBox(const char* name, NamedObject* parent) : Sizable(name, parent) {}

void ColorListBox::Clearance() {
  SetColors({});
  Sizable::Clearance();
}

void ColorListBox::SetColors(std::span<const RGBA> colours) {
  ColorStream* copy = colours.empty() ? nullptr : NewColorStream(int(colours.size()));
  if (copy) std::copy(colours.begin(), colours.end(), copy->Elements());
  // The old list is freed only after copying, so the span may point into it.
  MemFree(colors_);
  colors_ = copy;
}

void ColorListBox::DrawSelf(XY& position, WH& size) { DrawColorListBox(position, size, colors_); }
