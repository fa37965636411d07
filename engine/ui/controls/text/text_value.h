// `Text`: a displayed string together with the font it asks for (language,
// face, style, weight, size, character set). Labels and buttons keep one
// and ask it, each time they draw or measure, for the string to show and
// its font. A string beginning with "@" is a key of the application's
// language tables, translated before display. Scripts see the record as
// the tuple type "Text", whose elements lie on these fields.
#pragma once

#include <cstdint>
#include <string>

class FontNode;
class LanguageSpec;
class NamedObject;
struct FontSpec;

struct Text {
  Text() = default;
  ~Text() { Clearance(); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // Frees the face name and the string.
  void Clearance();
  // False for a null text, which keeps the old string. A text of the
  // current string's length is copied over it in place.
  bool SetText(const char* text);
  // The string to show (at most maxLength bytes) and its font:
  // - raw, or an own string without "@": the string itself;
  // - a key (or only the fallback) with a language: the key unchanged;
  // - else the key, without its "@", translated (empty without one).
  // The font is the one these fields ask for, else the language's default
  // font, else the application's. False, with an empty text, when neither
  // the record nor the fallback has a string.
  bool GetTextString(NamedObject* owner, FontNode*& font, std::string& out, const char* fallback, size_t maxLength,
                     double scale, bool raw) const;

  // The tuple's elements, in its order; both strings are owned engine
  // strings (the script tuple frees them the same way).
  LanguageSpec* language = nullptr;
  char* font_name = nullptr;
  uint32_t font_style = 0;  // "FontStyle" bits
  int32_t font_weight = 400;
  int32_t font_size = 16;
  char* string = nullptr;
  uint16_t char_set = 0;  // "CharSet"
};

// An interface style's font entry stands in for a text's own font fields
// while it lives: its face when set, its style unless "AsIs", its weight,
// size and character set when not 0. The text's own come back afterwards.
class StyleFontOverride {
 public:
  StyleFontOverride(Text& text, const FontSpec* entry);
  ~StyleFontOverride();
  StyleFontOverride(const StyleFontOverride&) = delete;
  StyleFontOverride& operator=(const StyleFontOverride&) = delete;

 private:
  Text& text_;
  char* fontName_ = nullptr;
  uint32_t style_ = 0;
  int32_t weight_ = 0;
  int32_t size_ = 0;
  uint16_t charSet_ = 0;
  bool active_ = false;
};

// The tuple type "Text" with the seven elements of the record, without
// default expressions. Once.
void InitializeTextType();
