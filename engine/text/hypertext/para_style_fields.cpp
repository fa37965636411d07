/*
 * Builds the standard paragraph styles from their kind numbers and combines styles with one
 * another. An indirect style holds only the names of its base and next style, and its look is
 * found later, when DerivedTextStyle looks the base up in a sheet and fills the fields the style
 * leaves unset. The kind numbers index the tables here directly, so they are range-checked first.
 */
#include "engine/text/hypertext/para_style_fields.h"

#include <array>
#include <cmath>

namespace {

struct IndirectNames {
  const char* base;
  const char* next;
};

// The base and next style names of the indirect kinds 1 to 13.
constexpr std::array<IndirectNames, 13> kIndirectNames = {{
    {"Heading 1", "Default Style"},
    {"Heading 2", "Default Style"},
    {"Heading 3", "Default Style"},
    {"Heading 4", "Default Style"},
    {"Heading 5", "Default Style"},
    {"Heading 6", "Default Style"},
    {"Default Style", "Default Style"},
    {"DL", "DL"},
    {"OL", "OL"},
    {"IL", "IL"},
    {"UL", "UL"},
    {"Pre", "Pre"},
    {"OL1", "OL"},
}};

// Guards the lookups at kind - 1: the range 1 to 13 must match the rows of the name table.
bool KnownKind(int kind) { return kind >= kStyleHeading1 && kind <= kStyleOL1; }

DocElement OpeningText(char byte) {
  DocElement text;
  text.kind = ElementKind::kString;
  // The style is present but empty, which differs from an element without a style.
  text.style = TextStyleFields{};
  text.text = std::string(1, byte);
  return text;
}

DocElement OpeningCounter(int format, int number) {
  DocElement counter;
  counter.kind = ElementKind::kCount;
  counter.style = TextStyleFields{};
  counter.count_format = format;
  counter.number = number;
  return counter;
}

// The elements of a standard style's opening: heading numbers, list
// counters and the bullet.
void MakeStandardOpening(ParaStyleFields& style, int kind, float unitScale) {
  auto& opening = style.opening;
  if (kind >= kStyleHeading1 && kind <= kStyleHeading6) {
    // Heading 3 gets relative counters 0, 0 and 1, each followed by a dot: the outer levels are
    // shown unchanged and only the last one advances.
    for (int level = 1; level < kind; ++level) {
      opening.push_back(OpeningCounter(kCountRelative, 0));
      opening.push_back(OpeningText('.'));
    }
    opening.push_back(OpeningCounter(kCountRelative, 1));
    opening.push_back(OpeningText('.'));
  } else if (kind == kStyleDL) {
    opening.push_back(OpeningCounter(kCountFixed, 0));
    opening.push_back(OpeningText('*'));
  } else if (kind == kStyleOL || kind == kStyleOL1) {
    // OL advances the counter by one, while OL1 sets it to a fixed 1. This goes with the name
    // table, where OL1 names OL as its next style.
    opening.push_back(OpeningCounter(kind == kStyleOL ? kCountRelative : kCountFixed, 1));
    opening.push_back(OpeningText('.'));
  } else if (kind == kStyleIL) {
    opening.push_back(OpeningText('.'));
  } else if (kind == kStyleUL) {
    style.opening_font_size = kLargeFontSize;
    opening.push_back(OpeningText(char(149)));  // the bullet of code page 1252
    DocElement tab;
    tab.kind = ElementKind::kTab;
    opening.push_back(tab);
    // The two indents cancel each other out: with a unit scale of 2 they are 40 and -40.
    style.begin_indent = 20 * unitScale;
    style.first_indent = -20 * unitScale;
  }
}

// Indexed by kind - 1, so Heading 1 gets 48 and Heading 6 gets 10.
constexpr int kHeadingSizes[] = {48, 36, 24, 18, 12, 10};

}  // namespace

std::optional<ParaStyleFields> StandardParaStyle(int kind, float unitScale) {
  if (!KnownKind(kind)) return std::nullopt;
  ParaStyleFields style;
  // The base name of the indirect style becomes the real style's own name, which is how a lookup
  // by base_style finds it in a sheet.
  style.name = kIndirectNames[size_t(kind - 1)].base;
  if (kind <= kStyleHeading6) {
    style.font_size = kHeadingSizes[kind - 1];
    style.font_weight = kBoldWeight;
    style.category = "Heading";
  } else if (kind == kStyleDL || kind == kStyleOL || kind == kStyleIL || kind == kStyleUL) {
    style.category = style.name;
  } else if (kind == kStyleOL1) {
    // OL1 shares the category of OL, although its name differs.
    style.category = "OL";
  } else if (kind == kStylePre) {
    style.format = kParaNoCollapse | kParaNoWrap;
  }
  MakeStandardOpening(style, kind, unitScale);
  return style;
}

StyleSheet StandardStyleSheet(float unitScale) {
  StyleSheet sheet;
  constexpr int kSheetKinds[] = {1, 2, 3, 4, 5, 6, kStyleDL, kStyleOL, kStyleOL1, kStyleIL, kStylePre, kStyleDefault};
  for (int kind : kSheetKinds)
    sheet.push_back(*StandardParaStyle(kind, unitScale));
  return sheet;
}

// Compares names exactly, including case, and the first match wins. The pointer refers into the
// sheet and lasts only until the sheet is changed or destroyed.
const ParaStyleFields* FindParaStyle(const StyleSheet& sheet, const std::string& name) {
  for (const ParaStyleFields& style : sheet)
    if (style.name == name) return &style;
  return nullptr;
}

// Kind 13 gives base "OL1" and next "OL". An unknown kind gives a style with no names set.
ParaStyleFields IndirectParaStyle(int kind) {
  ParaStyleFields style;
  if (!KnownKind(kind)) return style;
  style.base_style = kIndirectNames[size_t(kind - 1)].base;
  style.next_style = kIndirectNames[size_t(kind - 1)].next;
  return style;
}

void CopyParaStyle(ParaStyleFields& to, const ParaStyleFields& from, bool all) {
  // The assignment below overwrites the whole target, so what must survive is saved first. Name
  // and position are put back in either case, while category and opening return only when `all` is
  // false.
  const float position = to.position;
  const std::string name = to.name;
  const std::string next = to.next_style;
  const std::string category = to.category;
  std::vector<DocElement> opening = std::move(to.opening);
  const int openingSize = to.opening_font_size;
  to = from;
  to.name = name;
  to.position = position;
  // A source without a next style of its own (its own name) leaves ours.
  if (from.next_style.empty() || from.next_style == from.name) to.next_style = next;
  if (!all) {
    to.category = category;
    to.opening = std::move(opening);
    to.opening_font_size = openingSize;
  }
}

void CopyTextStyle(TextStyleFields& to, const TextStyleFields& from, bool keepLink) {
  // Saved before the assignment, which would replace them with the source's link and target.
  const std::string link = to.link;
  const std::string target = to.target;
  to = from;
  if (keepLink) {
    to.link = link;
    to.target = target;
  }
}

TextStyleFields DerivedTextStyle(const ParaStyleFields& style, const StyleSheet& sheet) {
  // Only one level is followed: the base's own base_style is not looked up. A base missing from
  // the sheet counts as an empty style.
  const ParaStyleFields* base = style.base_style.empty() ? nullptr : FindParaStyle(sheet, style.base_style);
  const ParaStyleFields none;
  const ParaStyleFields& b = base ? *base : none;
  TextStyleFields text;
  // Each field falls back by itself: a style with size 12 and no font name keeps the 12 and takes
  // the base's font. Link and target are not derived, so a run's link counts as a change when
  // compared with this result.
  text.font_name = !style.font_name.empty() ? style.font_name : b.font_name;
  text.font_size = style.font_size != 0 ? style.font_size : b.font_size;
  text.font_style = style.font_style != kFontRegular ? style.font_style : b.font_style;
  text.font_weight = style.font_weight != 0 ? style.font_weight : b.font_weight;
  text.char_set = style.char_set != 0 ? style.char_set : b.char_set;
  text.color = style.color != 0 ? style.color : b.color;
  text.deco_color = text.color;
  text.text_deco = style.text_deco != kDecoPlain ? style.text_deco : b.text_deco;
  text.position = style.position != kUnsetTextPosition ? style.position : b.position;
  // Spacing between -1 and 1 truncates to 0 and counts as unset: 0.5 gives way to the base's
  // value, while 1.5 is kept in full.
  text.spacing = std::trunc(style.letter_spacing) != 0 ? style.letter_spacing : b.letter_spacing;
  return text;
}
