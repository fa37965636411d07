// Named colours: a ColorCell (script class "ColorCell") is one colour of the
// application's colour list, looked up by its lower-case name.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class ColorCell : public NamedObject {
 public:
  ColorCell(const char* name, NamedObject* parent);

  // Computes the colour word and becomes a control node of its parent.
  void Initialize() override;
  // The four bytes as 0xAABBGGRR.
  uint32_t RGBAColor() const;
  uint32_t ColorWord() const { return color; }

  RGBA rgba{0, 0, 0, 1};  // script field "rgba"
  uint32_t color = 0;
};

// Fills a colour list with the built-in colours, one initialised cell each.
void LoadNamedColors(NamedObject* list);
// The cell of that name (any letter case) in a colour list; null when none.
ColorCell* FindColorCell(NamedObject* list, const char* name);
// The application's colour list, which colour names are looked up in before
// the built-in names (null: none).
void SetColorList(NamedObject* list);
NamedObject* GetColorList();
// Registers the script class "ColorCell".
void RegisterColorCellClass();
