// Paragraph styles and style sheets: the fields of a paragraph style, the
// standard sheet ("Heading 1" ... "Default Style") with its sizes, weights
// and numbering openings, the indirect styles that paragraphs made by
// markup receive, and the text style a paragraph derives from its style.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/text/hypertext/doc_element.h"
#include "engine/text/hypertext/text_style_fields.h"

// Paragraph formats (the set "HTParaFormat").
enum : unsigned { kParaNoCollapse = 1, kParaNoWrap = 2 };

// Tab stop alignments (the enumeration "TabStyle").
enum : int { kTabAlignBegin = 0, kTabAlignEnd = 1, kTabAlignMiddle = 2 };

struct TabStop {
  float position = 0;
  int style = kTabAlignBegin;
};

// The kinds of the standard and indirect styles.
enum StyleKind : int {
  kStyleHeading1 = 1,
  kStyleHeading6 = 6,
  kStyleDefault = 7,
  kStyleDL = 8,
  kStyleOL = 9,
  kStyleIL = 10,
  kStyleUL = 11,
  kStylePre = 12,
  kStyleOL1 = 13,
};

struct ParaStyleFields {
  std::string name;
  // An indirect style names the sheet's style it refers to and the style
  // of the paragraph that follows; empty for none.
  std::string base_style;
  std::string next_style;
  unsigned format = 0;
  unsigned align = kAlignLeft;
  std::string font_name;
  int font_style = kFontRegular;
  int font_weight = 0;
  int font_size = 0;
  uint16_t char_set = 0;
  uint32_t color = 0;
  int text_deco = kDecoPlain;
  uint32_t deco_color = 0;
  float letter_spacing = 0, first_indent = 0, begin_indent = 0, end_indent = 0, spacing = 0;
  // Unset: the application's default paragraph spacing.
  std::optional<float> spacing_before, spacing_after;
  int language = 0;
  std::vector<TabStop> tabs;
  // The opening shown before each paragraph of the style (numbers, bullets)
  // and the font size of the opening's paragraph.
  std::vector<DocElement> opening;
  int opening_font_size = 0;
  float position = kUnsetTextPosition;
  std::string category;
};

using StyleSheet = std::vector<ParaStyleFields>;

// The standard style of a kind 1 to 13; none for other kinds. `unitScale`
// is the length of one unit (the list indents are 20 units).
std::optional<ParaStyleFields> StandardParaStyle(int kind, float unitScale);

// The twelve standard styles, in the order of kinds 1 to 6, 8, 9, 13, 10, 12
// and 7; "UL" is not among them.
StyleSheet StandardStyleSheet(float unitScale);

// The style of that name in the sheet; null when none has it.
const ParaStyleFields* FindParaStyle(const StyleSheet& sheet, const std::string& name);

// An anonymous style referring to the sheet's style of the kind's base name
// with the kind's next name; a plain style for other kinds.
ParaStyleFields IndirectParaStyle(int kind);

// Copies every field but the position; with `all` the category and the
// opening too. A source whose next style is itself leaves `to`'s own.
void CopyParaStyle(ParaStyleFields& to, const ParaStyleFields& from, bool all);

// Copies the character fields; the link and target only when not
// `keepLink`.
void CopyTextStyle(TextStyleFields& to, const TextStyleFields& from, bool keepLink);

// The text style a paragraph of `style` derives: each field from the
// style, or where it leaves the field unset from its base style in `sheet`.
TextStyleFields DerivedTextStyle(const ParaStyleFields& style, const StyleSheet& sheet);
