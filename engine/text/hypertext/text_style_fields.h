// The character formatting of a hypertext run: the fields of a text style,
// their comparison and the resolution of relative font sizes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/alignment_set.h"
#include "engine/ui/controls/paint/shape_paint.h"

// A position that is not set: the run sits on the line's baseline.
inline constexpr float kUnsetTextPosition = 100000.0f;

// The bit "AsIs" of the set "TextDeco" (the text keeps its style's
// decoration); its line bits are the painters'.
inline constexpr int kDecoPlain = 1;

// Font style values (the set "FontStyle": bit 0 regular, bit 2 italic).
enum : int { kFontRegular = 1, kFontItalic = 4 };

inline constexpr int kBoldWeight = 700;

// The relative font sizes: above kLargeFontSize a percentage of the
// reference size (size - 65535), below -kLargeFontSize one as well
// (-65535 - size); so kHalfFontSize, subscripts and superscripts, is half.
inline constexpr int kLargeFontSize = 65535;
inline constexpr int kHalfFontSize = -65585;

struct TextStyleFields {
  unsigned alignment = 0;
  float spacing = 0;
  float position = kUnsetTextPosition;
  std::string font_name;
  int font_style = kFontRegular;
  int font_weight = 0;
  int font_size = 0;
  uint16_t char_set = 0;
  int text_deco = kDecoPlain;
  uint32_t color = 0;
  uint32_t deco_color = 0;
  std::string link;
  std::string target;
  int language = 0;
};

// Whether two runs of these styles may become one run: every field that
// shows equal (the language aside); positions compare resolved with
// `unitScale`.
bool SameTextStyle(const TextStyleFields& a, const TextStyleFields& b, float unitScale);

// A stored position as a length: values from 110000 up to 200000 are
// (value - 120000) units of `unitScale`, others from 100000 up are unset (0).
float ResolveTextPosition(float position, float unitScale);

// A stored font size made absolute: relative sizes become their percentage
// of `reference` (or of `fallback` when the reference is 0); others stay.
int ResolveFontSize(int size, int reference, int fallback);

// A resolved size as a hypertext shows it: 0 is 16, the large markers 24
// and 12, then scaled by the hypertext's font scale.
int ShownFontSize(int size, float fontScale);
