/*
 * Splits a line of program text into tokens and draws each in the colour of its kind. DrawCodeLine
 * skips blanks, asks NextCodeToken for the length and kind of the next token, draws it and moves
 * on by its width. The token state and the block-comment depth are passed by reference through
 * these calls, so a comment or string interrupted by a tab goes on behind it. Tabs end a run
 * because their width depends on the column where they stand.
 */
#include "engine/text/editor/code_token.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/platform/draw/font_node.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/text/editor/keyword_set.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

constexpr char kCodeLineEnd = 30;

bool EndsCodeText(char c) { return c == 0 || c == kCodeLineEnd; }
bool EndsCodeRun(char c) { return EndsCodeText(c) || c == '\t'; }
bool IsCodeDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCodeLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The printable punctuation that makes operators; quotes start literals.
bool IsOperatorChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (c == '"' || c == '\'') return false;
  // Underscore (95) and backtick (96) fall between the ranges, so foo_bar stays one word.
  return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 94) || (u >= 123 && u <= 126);
}

// A literal from after its opening quote up to and including the closing
// one that no backslash escapes, or up to a tab or the end. `open` tells
// whether it was cut off.
int QuotedRun(const char* text, int from, char quote, bool& open) {
  int i = from;
  while (!EndsCodeRun(text[i])) {
    if (text[i] == '\\' && text[i + 1] == quote) {
      i += 2;
      continue;
    }
    if (text[i] == quote) {
      open = false;
      return i + 1;
    }
    ++i;
  }
  open = true;
  return i;
}

int BlockCommentRun(const char* text, int from, int16_t& depth) {
  int i = from;
  while (!EndsCodeRun(text[i])) {
    if (text[i] == '/' && text[i + 1] == '*') {
      // Capped so that the 16-bit counter cannot overflow.
      if (depth < INT16_MAX) ++depth;
      i += 2;
    } else if (text[i] == '*' && text[i + 1] == '/') {
      i += 2;
      if (--depth <= 0) {
        depth = 0;
        break;
      }
    } else {
      ++i;
    }
  }
  return i;
}

int LineCommentRun(const char* text, uint16_t& state) {
  int i = 0;
  while (!EndsCodeRun(text[i])) ++i;
  // A tab merely interrupts the comment, so the state stays set for the text behind it; the end of
  // the line resets it.
  state = text[i] == '\t' ? kCodeTokenLineComment : kCodeTokenNormal;
  return i;
}

int StringRun(const char* text, int from, uint16_t& state) {
  bool open = false;
  const int length = QuotedRun(text, from, '"', open);
  // A string cut off by a tab or by the end of the text leaves its state set, and the next call
  // given that state resumes inside the string.
  state = open ? kCodeTokenString : kCodeTokenNormal;
  return length;
}

// The caller has already accepted the first character. The run stops before "//", so "+//x" gives
// the operator "+" and then a comment.
int OperatorRun(const char* text) {
  int i = 1;
  while (IsOperatorChar(text[i]) && !(text[i] == '/' && text[i + 1] == '/')) ++i;
  return i;
}

int WordRun(const char* text) {
  // Starting at 1 makes the length at least one byte, whatever the first byte is.
  int i = 1;
  while (static_cast<unsigned char>(text[i]) > ' ' && static_cast<unsigned char>(text[i]) < 128 &&
         !IsOperatorChar(text[i]))
    ++i;
  return i;
}

}  // namespace

int NextCodeToken(const char* text, uint16_t& state, int16_t& depth, KeywordSet* keywords, CodeTokenKind& kind) {
  kind = CodeTokenKind::kPlain;
  if (!text || EndsCodeText(text[0])) return 0;
  // What is carried over is tested before the first character; otherwise a quote or digit inside a
  // running comment or string would start a new token.
  if (state == kCodeTokenLineComment) {
    kind = CodeTokenKind::kComment;
    return LineCommentRun(text, state);
  }
  if (state == kCodeTokenString) {
    kind = CodeTokenKind::kString;
    return StringRun(text, 0, state);
  }
  const char c = text[0];
  if (depth > 0) {
    kind = CodeTokenKind::kComment;
    return BlockCommentRun(text, 0, depth);
  }
  if (IsCodeDigit(c)) {
    // Letters and dots belong to the number, so "0x1F" and "3.14" are one token each, while "1e+5"
    // gives "1e", "+" and "5".
    int i = 1;
    while (IsCodeDigit(text[i]) || IsCodeLetter(text[i]) || text[i] == '.') ++i;
    kind = CodeTokenKind::kNumber;
    return i;
  }
  if (c == '"') {
    kind = CodeTokenKind::kString;
    return StringRun(text, 1, state);
  }
  if (c == '\'') {
    // Unlike a string, a cut-off character literal leaves no state behind.
    bool open = false;
    kind = CodeTokenKind::kChar;
    return QuotedRun(text, 1, '\'', open);
  }
  if (c == '/' && text[1] == '/') {
    kind = CodeTokenKind::kComment;
    return LineCommentRun(text, state);
  }
  if (c == '/' && text[1] == '*') {
    depth = 1;
    kind = CodeTokenKind::kComment;
    return BlockCommentRun(text, 2, depth);
  }
  if (IsOperatorChar(c)) {
    kind = CodeTokenKind::kOperator;
    return OperatorRun(text);
  }
  const int length = WordRun(text);
  if (keywords && keywords->IsKeyword(text, length)) kind = CodeTokenKind::kKeyword;
  return length;
}

uint32_t CodeTokenColor(CodeTokenKind kind, MultilineText* document) {
  // A plain colour of 0 counts as unset and gives black.
  const uint32_t plain = document && document->plainColor ? document->plainColor : uint32_t(PaintBlack());
  const auto* code = document ? dynamic_cast<const TECodeSetting*>(document->settings) : nullptr;
  if (!code) return plain;
  switch (kind) {
    case CodeTokenKind::kKeyword: return code->c_keyword;
    case CodeTokenKind::kComment: return code->c_comment;
    case CodeTokenKind::kString: return code->c_string;
    case CodeTokenKind::kNumber: return code->c_number;
    case CodeTokenKind::kOperator: return code->c_operator;
    case CodeTokenKind::kChar: return code->c_char;
    case CodeTokenKind::kPlain: break;
  }
  return plain;
}

void MultilineText::DrawCodeLine(CodeLine& line, XY at, uint16_t& state) {
  ++linesDrawn;
  FontNode* f = line.GetStringFont(0);
  // Documents without the code flag, and lines without a font, are drawn whole and leave `state`
  // untouched.
  if (!codeFlag || !f) {
    line.DrawLine(at, 0);
    return;
  }
  line.position = at;
  f->Lock();
  const WH cell = f->StringSize(" ", 1);
  const float thickness = f->Height() / 2880.0f;
  const float onePixel = PixelLength(1);
  // At least 1, because the column is taken modulo the span.
  const int span = std::max(line.GetTabSpan(), 1);
  // An unknown depth starts as 0. The clamp keeps a large depth from turning negative in the
  // narrowing cast.
  line.runningDepth = line.startDepth == kUnknownCommentDepth ? 0 : int16_t(std::min<int>(line.startDepth, INT16_MAX));
  const char* cursor = line.Text().c_str();
  float offset = 0;
  for (;;) {
    const int column = cell.w > 0 ? int(std::lround(offset / cell.w)) : 0;
    // Columns left to the next tab stop: with a span of 4, column 6 gives 2 and column 8 gives 4.
    int tabColumns = span - column % span;
    int skipped = 0;
    float skippedWidth = 0;
    cursor = f->SkipBlankTab(cursor, skipped, skippedWidth, tabColumns);
    offset += skippedWidth;
    if (!cursor || EndsCodeText(*cursor)) break;
    CodeTokenKind kind = CodeTokenKind::kPlain;
    // At least one byte is consumed per round, so the loop cannot stall.
    const int length = std::max(NextCodeToken(cursor, state, line.runningDepth, keywords.get(), kind), 1);
    const float x = at.x + offset, width = f->StringSize(cursor, length).w;
    DrawStringOnDevice(x, at.y, cursor, length, f, CodeTokenColor(kind, this), f->extraSpacing);
    // The decoration is drawn token by token, so the blanks between tokens get none.
    if (line.decoration) {
      const float x0 = x + thickness, y0 = at.y + thickness;
      const float x1 = x + width - thickness - onePixel, y1 = at.y + cell.h - thickness - onePixel;
      const XY quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      DrawTextDeco(line.decoration, quad, thickness, uint32_t(line.decoColor));
    }
    offset += width;
    cursor += length;
  }
  // The loop is left by its break alone, so each Lock is matched here.
  f->Unlock();
}
