// The shared, persistent settings of the editors: "TESetting" for text
// editors and "TECodeSetting", which adds the colours of the code's token
// kinds.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"

// Bits of the set "TEOption".
enum TEOptionBit : uint32_t { kTEDragDrop = 1u << 0, kTEHideMargin = 1u << 1, kTESmartIndent = 1u << 2 };

class TESetting : public NamedObject {
 public:
  TESetting(unsigned long classId, const char* name, NamedObject* parent);

  uint32_t option = 0;
  int tabspan = 4;
  int font_size = 16;
  int undo_level = 200;
  uint32_t c_mark;
  uint32_t c_paper;
  uint32_t c_text = 0;
  uint32_t c_select;
};

class TECodeSetting : public TESetting {
 public:
  TECodeSetting(unsigned long classId, const char* name, NamedObject* parent);

  uint32_t c_keyword;
  uint32_t c_comment;
  uint32_t c_string;
  uint32_t c_number;
  uint32_t c_operator;
  uint32_t c_char;
};
