// ColorListBox: a passive strip of a colour list, one equal part per
// colour; the head of the colour-list drop list. It has no script class.
#pragma once

#include <span>

#include "engine/geometry/geo_stream.h"
#include "engine/platform/sizable.h"

class ColorListBox : public Sizable {
 public:
  ColorListBox(const char* name, NamedObject* parent);

  void Clearance() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  // The strip shows a copy of the colours; none empties it.
  void SetColors(std::span<const RGBA> colours);
  const ColorStream* Colors() const { return colors_; }

 private:
  ColorStream* colors_ = nullptr;  // owned
};
