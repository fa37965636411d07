// `EditLine`: one line of editable text with its font, colours and
// decorations. It measures itself, finds the character under a point, the
// word around a character and search strings, converts character indexes to
// tab-expanded columns and back, draws itself word by word and writes the
// rectangles of character ranges into a selection mark. The text input owns
// one; the code editor keeps a ring of them, one per text line, and
// overrides the font, size, tab span, word colour and delimiter questions.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/core/node.h"
#include "engine/core/undo.h"

class FontNode;
class LanguageSpec;
class NamedDrawingObject;
class VEditMark;

// The "TextDeco" bits by number: AsIs 0, Underline 1, Overline 2,
// LineThrough 3, Box 4, Wave 5.
inline constexpr unsigned long kEditLineNoDecoChange = ~0ul;
// What a hit right of the text answers; a marker, not an index.
inline constexpr int kHitPastEnd = 256;
// A flag of DrawLine: the text is drawn as "*" characters.
inline constexpr unsigned long kDrawLinePassword = 0x10;

class EditLine;

// An undo record that an edit of a line fills: the line, its string before
// the edit and the place of the edit. The editor that owns the record
// says what undoing it means.
class EditLineRecord : public VUndoNode {
 public:
  EditLine* line = nullptr;
  std::string saved;
  int savedCursor = 0;
};

class EditLine : public RingNode {
 public:
  EditLine();

  void Clearance() override;

  // ---- Font and looks
  void SetFont(const char* name, int size, unsigned long style, long weight, unsigned short charSet);
  void SetSpacing(float spacing);
  void SetLanguage(LanguageSpec* language);
  // A deco of kEditLineNoDecoChange and a colour of 0 keep their values.
  void SetTextDeco(unsigned long deco, unsigned long colour);
  // The font of the line's fields for its owner, remembered as the line's
  // font with the line's spacing; null when none can be had.
  virtual FontNode* GetStringFont(unsigned char refresh);

  // ---- Text
  // Replaces the text; the size is measured anew when next asked.
  void SetText(const char* text);
  const std::string& Text() const { return text_; }
  int Length() const { return int(text_.size()); }
  // Removes the bytes from `from` up to `to` (clamped); nothing when the
  // range is reversed. With a record, the line, the old string and `from`
  // go to it.
  void DeleteText(int from, int to, EditLineRecord* record = nullptr);
  // Inserts the text at the position (clamped to the length); nothing for
  // an empty text. With a record, the line, the old string and the
  // position go to it.
  void InsertText(int position, const char* text, EditLineRecord* record = nullptr);
  // Exchanges the line's string with `other`.
  void SwapText(std::string& other);
  // Overwrites the string's bytes with zeros before it goes.
  void ZeroText();

  // ---- Sizes
  // The width of the bytes [from, to) with tabs of 8 blanks and the height
  // of the text up to `to`; for an empty range the height of a blank.
  virtual WH GetStringSize(int from, int to);
  WH UpdateLineSize();
  float GetLineWidth() const { return lineWidth_; }
  float GetLineHeight() const { return lineHeight_; }

  // ---- Columns, words and search
  virtual int GetTabSpan() { return 8; }
  // The visual column after `index` bytes, tabs expanded.
  virtual int GetColumn(int index);
  // The first index at which the column reaches `column` (else the end).
  virtual int GetInternalColumn(int column);
  // True unless the byte is a letter, a digit or an underscore.
  virtual unsigned char IfDelimiter(char c);
  virtual unsigned long GetWordColor(const char* word, int length, const char* text);
  // The word around `index`: a run of word characters, a lone delimiter or
  // a tab. False on a blank, a line end or outside the text.
  virtual unsigned char GetWordInPos(int index, int& start, int& end);
  // Case-sensitive substring search, forwards from `position` or
  // backwards before it; -1 when not found.
  virtual int SearchString(const char* pattern, int position, unsigned char backward);
  // The same with ASCII case folding on request and whole words (the match
  // is not followed by a word character) when the pattern begins with a
  // word character.
  virtual int SearchString(const char* pattern, int position, unsigned char backward, unsigned char caseSensitive,
                           unsigned char wholeWord);

  // ---- Hits
  // The byte index under x: -1 left of the line, without a font or text;
  // kHitPastEnd right of it.
  virtual int CheckHitPos(float x, int hint, float scale, float unused, unsigned char flag);
  // CheckHitPos with -1 read as 0 and kHitPastEnd as the length.
  virtual int MustHitPos(float x, int hint, float scale, float unused, unsigned char flag);

  // ---- Marks and drawing
  // Adds the rectangle of the byte range at the line's position.
  virtual void SetMark(VEditMark* mark, int from, int to);
  // Adds the rectangle of the byte range at `origin`: the height of the
  // line plus a pixel; an empty line gives a one-pixel-wide rectangle.
  virtual void SetMark(VEditMark* mark, int from, int to, XY origin);
  // Inverts the rectangle of the range on the current device.
  virtual void DrawMark(int from, int to, unsigned long colour);
  // Draws the words from `position`, stopping right of the owner's view.
  void DrawLine(XY position, unsigned long flags);
  // Grows an expanding line's owner to the text plus its margins, within
  // the room its parent leaves right of and below it.
  void Expand();

  const char* fontName = nullptr;  // not owned
  int fontSize = 16;
  unsigned long fontStyle = 0;
  long fontWeight = 0;
  unsigned short charSet = 0;
  unsigned long wordColor;
  unsigned long decoration = 0;
  unsigned long decoColor;
  float spacing = 0;
  LanguageSpec* language = nullptr;
  XY position;
  FontNode* font = nullptr;  // not owned
  float maxWidth = 0;
  bool expand = false;
  NamedDrawingObject* owner = nullptr;
  uint32_t ownerWord = 0;

 private:
  XYWH RangeBox(int from, int to, XY origin);
  // The visible left and right edge of the owner's view.
  bool VisibleSpan(float& left, float& right);
  bool MatchAt(const char* pattern, int patternLength, int at, bool caseSensitive) const;

  std::string text_;
  float lineWidth_ = 0;
  float lineHeight_ = 0;
  bool sizeValid_ = false;
};
