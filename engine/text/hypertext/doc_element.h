// One element of a hypertext paragraph, in reading order: a text run, a
// tab, a blank, a break, a counter, an anchor, a time or date stamp, a
// variable or an embedded object. The kinds carry the category codes the
// hypertext classes answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/text/hypertext/text_style_fields.h"

enum class ElementKind : int {
  kString = 4098,
  kObject = 4100,
  kCount = 4101,
  kBreak = 4102,
  kAnchor = 4103,
  kBlank = 4104,
  kTab = 4105,
  kDate = 4106,
  kTime = 4107,
  kVariable = 4108,
};

// Counter formats (the enumeration "CountFormat").
enum : int { kCountSameAsAbove = 0, kCountFixed = 1, kCountRelative = 2 };

// Sides of a break (the set "Direction"); kClearNone names no side.
enum : unsigned { kClearRight = 1, kClearLeft = 2, kClearUp = 4, kClearDown = 8, kClearNone = 16 };

// Update modes of times and dates (the enumeration "TimeMode").
enum : int { kNoUpdate = 0, kUpdateOnSave = 1, kUpdateOnTime = 2 };

inline constexpr char kDefaultTimeFormat[] = "%h:%n:%s";
inline constexpr char kDefaultDateFormat[] = "%m/%d/%y";

struct DocElement {
  ElementKind kind = ElementKind::kString;
  // Copied in from a paragraph's opening by the layout.
  bool generated = false;
  // Runs, counters, times, dates and variables carry a style.
  std::optional<TextStyleFields> style;
  // A run's bytes; an anchor's name; a variable's key; an embedded object's
  // definition as written between "<" and ">".
  std::string text;
  int count_format = kCountSameAsAbove;  // counters
  int number = 0;                        // counters
  unsigned clear = kClearNone;           // breaks
  float width = 0, height = 0;           // blanks
  int mode = kNoUpdate;                  // times and dates
  std::string format;                    // times and dates; empty is the default
  int32_t stored = 0;                    // the stored time or date
  int variable_tag = 0;                  // variables
};

// Whether the element holds a style of its own.
inline bool CarriesStyle(ElementKind kind) {
  return kind == ElementKind::kString || kind == ElementKind::kCount || kind == ElementKind::kTime || kind == ElementKind::kDate ||
         kind == ElementKind::kVariable;
}
