// Where a node of a compiled script stands in its source: calls keep the
// place of their opening parenthesis, the statements of a compound the
// place of their first word. A column is that of the word's last
// character, as in the compiler's error positions.
#pragma once

#include <string>

struct SourcePlace {
  // A path kept for the whole run; null when the script came from no file.
  const char* file = nullptr;
  // -1: unknown.
  int line = -1;
  int column = -1;
  // The place at `line` and `column` of `path` (copied once and kept for
  // the run).
  static SourcePlace In(const char* path, int line, int column);
  // "line 13, column 9 of "/path/app.yobj"", empty when the line is unknown.
  std::string Text() const;
};
