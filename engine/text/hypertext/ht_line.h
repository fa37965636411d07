// What the layout leaves behind: one record per laid-out line and, for each
// text element, the runs of its characters placed on those lines.
#pragma once

#include <cstdint>

class HTElement;
class HTPara;

// Kinds of layout tokens: the pieces of text, and one kind for each other
// element.
enum : int {
  kTokenObject = 1,
  kTokenBlankElement = 2,
  kTokenBreak = 3,
  kTokenCount = 4,
  kTokenAnchor = 5,
  kTokenTab = 6,
  kTokenTime = 7,
  kTokenDate = 8,
  kTokenVariable = 9,
  kTokenWord = 4352,
  kTokenBlank = 4097,
  kTokenNewline = 4100,
};

// Where a line starts or ends: a token (a word, blank or newline of a text
// element, or a whole other element) and, for text, its characters.
struct HTTokenPos {
  int kind = 0;
  float width = 0;
  float height = 0;
  bool continued = false;  // a word that runs on into the next element
  HTElement* element = nullptr;
  int offset = 0;  // bytes into the element's text
  int count = 0;
};

struct HTLineInfo {
  HTPara* para = nullptr;
  bool firstLine = false;
  int split = 0;  // the piece of a word cut by characters, 0 for none
  HTTokenPos start, end;
  float startX = 0;
  float y = 0;  // from the top of the hypertext
  float width = 0;
  float height = 0;
  int index = 0;  // in the hypertext's line list
};

// The visible count of a run that shows all its characters.
inline constexpr int kRunWhollyVisible = -1;

// Characters of a text element placed on one line; x and y relative to the
// element's box once its paragraph is laid out. A reveal shows only the
// first `visible` of them.
struct HTRun {
  float x = 0, y = 0;
  float width = 0;
  float lineHeight = 0;
  float lineTop = 0;
  int offset = 0;
  int count = 0;
  int split = 0;
  HTLineInfo* line = nullptr;
  int visible = kRunWhollyVisible;
  int VisibleCount() const { return visible < 0 ? count : visible < count ? visible : count; }
};
