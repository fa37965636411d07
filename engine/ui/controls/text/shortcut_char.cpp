/*
 * Walks a text one character at a time for a letter and marks the first match, or appends the
 * letter in parentheses, so the caller's string may grow.
 */
#include "engine/ui/controls/text/shortcut_char.h"

#include <cctype>

#include "engine/platform/draw/font_node.h"

namespace {

bool SameLetter(unsigned char a, unsigned char b) {
  return a == b || (std::isalpha(a) && std::isalpha(b) && std::tolower(a) == std::tolower(b));
}

}  // namespace

ShortcutMark FindShortcutChar(std::string& text, char letter, FontNode* font) {
  ShortcutMark mark;
  if (!letter) return mark;
  const char* begin = text.c_str();
  int at = 0;
  const int length = int(text.size());
  while (at < length) {
    const int start = at;
    if (SameLetter(static_cast<unsigned char>(begin[start]), static_cast<unsigned char>(letter))) {
      mark.index = start;
      mark.x = font ? font->StringSize(begin, start).w : 0;
      return mark;
    }
    // A missing font, a failed step or one that does not advance moves one byte on, so the loop
    // ends.
    if (!font || !font->NextChar(begin, at) || at <= start) at = start + 1;
  }
  text += '(';
  text += letter;
  text += ')';
  return mark;
}
