// `MultilineText` (script class "MultilineText"): the document of the text
// and code editors, also a multi-line text drawable of its own. It holds
// the text as a ring of `CodeLine`s, gives them its font, colours and tab
// span, measures and draws them, and keeps for every line the
// block-comment depth at its start, so that comments that span lines can
// be coloured.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/named_drawing_object.h"
#include "engine/text/editor/keyword_set.h"
#include "engine/ui/controls/text/edit_line.h"

class MultilineText;
class TESetting;
class TextEditFrame;

// A depth not yet computed.
inline constexpr uint16_t kUnknownCommentDepth = 0xffff;
// The most lines a document splits a text into: the rest of a longer text
// stays, line ends and all, in the last line.
inline constexpr int kMaxDocumentLines = 1 << 18;

class CodeLine : public EditLine {
 public:
  explicit CodeLine(MultilineText* document);

  WH GetStringSize(int from, int to) override;
  int GetTabSpan() override;
  unsigned long GetWordColor(const char* word, int length, const char* text) override;
  unsigned char IfDelimiter(char c) override;

  // Sets the start depth to `depth` and answers the block-comment depth at
  // the end of the line; a string left open at the end sets inString.
  uint16_t CommentDepthAfter(uint16_t depth);
  CodeLine* NextLine() const { return static_cast<CodeLine*>(next); }
  CodeLine* PreviousLine() const { return static_cast<CodeLine*>(prev); }

  MultilineText* document;
  uint16_t startDepth = kUnknownCommentDepth;
  int16_t runningDepth = 0;
  uint8_t inString = 0;
};

class MultilineText : public NamedDrawingObject {
 public:
  MultilineText(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  WH MySize() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  bool SetText(const char* value, unsigned char redraw) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  virtual void SetFont(const char* name, int size, unsigned long style, long weight, unsigned short charSet);
  virtual void SetTextDeco(unsigned long flags, unsigned long colour, unsigned char redraw);
  virtual void SetTextSpacing(float value, unsigned char redraw);
  virtual void SetTextLanguage(LanguageSpec* value, unsigned char redraw);

  // Replaces the lines by the text's lines (one empty line for none).
  void SplitTextIntoLines(const char* value);
  // The lines of the `text` attribute, which then goes, unless there are
  // lines already.
  void EnsureLines();
  // Every line's text followed by a line feed.
  std::string JoinLineTexts() const;
  // Carries the end depth of `line` down the following lines until one
  // already starts with the depth it is given; true when a following
  // line's depth changed.
  bool PropagateCommentDepth(CodeLine* line);
  // One line changed its text (its height did not): the content widens to
  // it when it became the widest, without looking at the other lines.
  // True when the content size changed.
  bool LineWidened(CodeLine& line);
  // Lines came, went or changed their size: the content is measured
  // afresh when next asked.
  void ContentChanged() { contentKnown_ = false; }
  CodeLine* FirstLine() const { return firstLine_; }
  int LineCount() const;
  // Draws a line token by token in the colours of their kinds; the token
  // state runs on from line to line (code_token.cpp).
  void DrawCodeLine(CodeLine& line, XY at, uint16_t& state);

  // The attributes, in the order of the script class's fields, and the
  // state.
  // The attribute `language` names the language; `languageSpec` is what
  // the name stands for.
  char* language = nullptr;  // owned
  LanguageSpec* languageSpec = nullptr;
  char* font_name = nullptr;  // owned
  uint32_t font_style = 0;
  int font_weight = 400;
  int font_size = 16;
  char* text = nullptr;  // owned
  unsigned short char_set = 0;
  uint32_t deco = 0;
  uint32_t plainColor = 0;
  uint32_t color = 0;
  float spacing = 0;
  uint32_t deco_color;
  uint32_t mark_color = 0;
  int tab_span = 0;
  std::unique_ptr<KeywordSet> keywords;
  TESetting* settings = nullptr;  // shared, not owned
  bool codeFlag = false;
  WH content{0, 0};
  TextEditFrame* ownerFrame = nullptr;
  // Test hooks: how often a line was measured and drawn, and how often
  // the size of all lines was summed up.
  uint64_t linesMeasured = 0;
  uint64_t linesDrawn = 0;
  uint64_t contentWalks = 0;

 private:
  CodeLine* NewLine(const char* begin, size_t length);
  void FreeLines();
  template <typename Apply>
  void ForEachLine(Apply apply) const;

  CodeLine* firstLine_ = nullptr;  // owned, with the ring behind it
  bool contentKnown_ = false;  // `content` holds the lines' size
};

// Registers the set "TEOption", "TESetting", "TECodeSetting",
// "MultilineText", the set "TextEditStyle" and "TextEditFrame"; once,
// after the frame classes.
void InitializeTextEditorClasses();
