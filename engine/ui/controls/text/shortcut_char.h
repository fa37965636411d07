// The shortcut letter of a control's text: where it stands, for its
// underline, or appended in parentheses when the text lacks it.
#pragma once

#include <string>

class FontNode;

// Where the letter stands in the text: its byte index and the width of
// the text before it; index -1 when it was appended.
struct ShortcutMark {
  int index = -1;
  float x = -1;
};

// Finds the letter in the text (ASCII letters without regard to case,
// character by character in the font's byte style); when the text lacks
// it, "(<letter>)" is appended. Widths come from the font (0 without one).
ShortcutMark FindShortcutChar(std::string& text, char letter, FontNode* font);
