// The shortcut letter of a control's text: where it stands, so that it can
// be underlined, or the letter added in parentheses when the text lacks it.
#pragma once

#include <string>

class FontNode;

// A shortcut letter found in a text: the character as it stands there, the
// width of the text before it and its byte index. None: letter 0, offset -1,
// index -1.
struct ShortcutMark {
  char letter = 0;
  float offset = -1.0f;
  int index = -1;
  bool Found() const { return letter != 0 && offset >= 0; }
};

// Whether a control's shortcut field names a letter (0 and a blank do not).
inline bool IsShortcutLetter(char letter) { return letter != 0 && letter != ' '; }

// Looks for the letter in `text`, character by character in `font`; an ASCII
// letter matches in either case, any other character only itself. Without
// a match, "(" letter ")" is appended to `text` and nothing is found.
ShortcutMark FindShortcutChar(std::string& text, char letter, const FontNode* font);
