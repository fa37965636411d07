// One character of a font as an outline for scripts ("OutlineChar"): a
// glyph with its own font attributes, resolved when it is first drawn or
// measured and again after one of them changes.
#pragma once

#include <cstdint>

#include "engine/platform/outline_glyph.h"
#include "engine/vector/outline_conversion.h"

class ObjClass;

class OutlineChar : public OutlineGlyph, public CopyForm {
 public:
  OutlineChar(const char* name, NamedObject* parent);
  OutlineChar(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  // The font of the attributes (the application's default for none).
  FontNode* GetFont() override;
  // A new character of the class's own values holding copies of the
  // contours; null without contours.
  Outline* MakeCopy(NamedObject* parent) override;

  char* fontName = nullptr;  // script "font_name", owned
  uint32_t fontStyle = 1;    // script "font_style", a FontStyle set: "AsIs"
  int32_t fontWeight = 0;    // script "font_weight"
  int32_t fontSize = 0;      // script "font_size"
  uint16_t charSet = 0;      // script "char_set"
};

// Registers "OutlineChar" under the primitives' base class.
void RegisterOutlineCharClass(ObjClass* primitive);
