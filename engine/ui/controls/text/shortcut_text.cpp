#include "engine/ui/controls/text/shortcut_text.h"

#include "engine/platform/draw/font_node.h"

namespace {

bool ShortcutMatches(unsigned char c, unsigned char letter) {
  if (c == letter) return true;
  if (letter >= 'A' && letter <= 'Z') return c == letter - 'A' + 'a';
  if (letter >= 'a' && letter <= 'z') return c == letter - 'a' + 'A';
  return false;
}

// The byte index of the character after the one at `pos`; past the end of
// the text when stepping fails.
int NextShortcutPos(const std::string& text, const FontNode* font, int pos) {
  int next = pos;
  if (font && font->NextChar(text.c_str(), next) && next > pos) return next;
  return pos + 1;
}

}  // namespace

ShortcutMark FindShortcutChar(std::string& text, char letter, const FontNode* font) {
  const int length = static_cast<int>(text.size());
  for (int pos = 0; pos < length; pos = NextShortcutPos(text, font, pos)) {
    const int next = NextShortcutPos(text, font, pos);
    // A lead byte and its trail byte are one character, which never
    // matches a single-byte letter.
    if (next - pos != 1 || !ShortcutMatches(static_cast<unsigned char>(text[pos]), static_cast<unsigned char>(letter)))
      continue;
    const float offset = pos == 0 || !font ? 0.0f : font->StringSize(text.c_str(), pos).w;
    return ShortcutMark{text[pos], offset, pos};
  }
  text += '(';
  text += letter;
  text += ')';
  return {};
}
