// The style objects of a hypertext: "HTTextStyle" (a run's character
// formatting) and "HTParaStyle" (a paragraph's formatting), each with its
// fields bound to script attributes and turned to and from the plain
// fields the markup reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"
#include "engine/text/hypertext/para_style_fields.h"
#include "engine/text/hypertext/text_style_fields.h"

class HyperText;
class LanguageSpec;

// A tab stop inside a "TabSpecStream" block: its position (a float), then
// its TabStyle (16 bits), packed.
inline constexpr unsigned kTabSpecPositionOffset = 0;
inline constexpr unsigned kTabSpecStyleOffset = 4;
inline constexpr unsigned kTabSpecBytes = 6;

class HTTextStyle : public NamedObject {
 public:
  HTTextStyle(unsigned long classId, const char* name, NamedObject* parent);
  void Clearance() override;

  TextStyleFields Fields() const;
  void SetFields(const TextStyleFields& fields);

  uint32_t align = 0;
  float spacing = 0;
  float position = kUnsetTextPosition;
  char* font_name = nullptr;  // owned
  uint32_t font_style = kFontRegular;
  int32_t font_weight = 0;
  int32_t font_size = 0;
  uint16_t char_set = 0;
  uint32_t text_deco = kDecoPlain;
  uint32_t color = 0;
  uint32_t deco_color = 0;
  LanguageSpec* language = nullptr;
  char* link = nullptr;    // owned
  char* target = nullptr;  // owned
};

class HTParaStyle : public NamedObject {
 public:
  HTParaStyle(unsigned long classId, const char* name, NamedObject* parent);
  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  ParaStyleFields Fields();
  void SetFields(const ParaStyleFields& fields);

  uint32_t format = 0;
  uint32_t align = kAlignLeft;
  char* font_name = nullptr;  // owned
  uint32_t font_style = kFontRegular;
  int32_t font_weight = 0;
  int32_t font_size = 0;
  uint16_t char_set = 0;
  uint32_t color = 0;
  uint32_t text_deco = kDecoPlain;
  uint32_t deco_color = 0;
  float letter_spacing = 0, first_indent = 0, begin_indent = 0, end_indent = 0, spacing = 0;
  float spacing_before = 0, spacing_after = 0;
  LanguageSpec* language = nullptr;
  float position = kUnsetTextPosition;
  char* category = nullptr;    // owned
  char* base_style = nullptr;  // owned: the sheet's style an indirect style refers to
  HTParaStyle* next_style = nullptr;
  // Owned stream block of tab stops (a "TabSpecStream"); null for no
  // stops. Each stop: kTabSpecBytes bytes, unaligned.
  void* tabs = nullptr;
  // What each paragraph of the style begins with (numbers, bullets): a
  // small hypertext of one paragraph, owned and referenced.
  HyperText* opening = nullptr;
  bool spacingSet = false;  // spacing_before and spacing_after given by the markup
  std::string nextStyleName;

 private:
  void ReleaseOpening();
  // Made from plain elements (passive: they come from markup), the
  // opening's paragraph at `fontSize`; none for no elements.
  void MakeOpening(const std::vector<DocElement>& elements, int fontSize);
};
