// `TextEditFrame` (script class "TextEditFrame"): the multi-line plain-text
// editor. A scrolling frame that shows one `MultilineText` document child,
// a caret, a selection mark and, at its left edge, the `MarkLine` strip.
// Its settings (paper and text colour, font size, undo depth, options) are
// the shared persistent "TextEditor" settings, so the last colours and
// size chosen in one editor are where the next one starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/undo.h"
#include "engine/text/editor/mark_line.h"
#include "engine/ui/containers/frame/frame.h"

class CodeLine;
class EditGroupUndo;
class LineTextUndo;
class MultilineText;
class SplitLineUndo;
class TESetting;
class VEditMark;

// Bits of `style`: the set "TextEditStyle", and bit 12, which keeps the
// frame from asking its window for the keyboard.
enum TextEditStyleBit : uint32_t {
  kTextEditNoMarkLine = 1u << 0,
  kTextEditNoCarret = 1u << 1,
  kTextEditReadOnly = 1u << 2,
  kTextEditSingleLine = 1u << 3,
  kTextEditFindDialog = 1u << 4,
  kTextEditReplaceDialog = 1u << 5,
  kTextEditKeepKeyboard = 1u << 12,
};

// The font size requests of the Smaller and Bigger tools, and the range
// every size is kept in.
inline constexpr int kFontSizeSmaller = -65535;
inline constexpr int kFontSizeBigger = 65535;
inline constexpr int kEditorFontSizeMin = 4;
inline constexpr int kEditorFontSizeMax = 72;

class TextEditFrame : public Frame {
 public:
  TextEditFrame(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- Text
  const char* GetText() override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;
  char* GetObjectValue(int& length, unsigned char& encoded) override;
  // Replaces the whole text (an empty one is one empty line), clears the
  // selection and the undo list and puts the caret at the start.
  void SetEditorText(const char* value, unsigned char redraw);
  // Reads the file whole and makes it the text; nothing when it cannot
  // be read.
  void OpenText(const char* file);
  virtual bool IsEmpty();
  // The word at a column of a line; empty when there is none there.
  std::string WordAt(CodeLine* line, int column, bool skipBlanks);

  // ---- Document and settings
  virtual void CreateDocument();
  virtual void AttachDocument(MultilineText* created);
  void CreateCaret();
  TESetting* Settings();
  virtual unsigned long GetTextColor();

  // ---- Looks
  float LeftFrameMargin() override;
  // kFontSizeSmaller, kFontSizeBigger or a size; kept within 4 ... 72.
  void SetFontSize(int size, unsigned char redraw);
  virtual void SetTextFont(const char* name, int size, unsigned long fontStyle, long weight,
                           unsigned short charSet, unsigned char redraw);
  // Shows or hides the mark line and keeps the choice in the settings.
  void ShowMarkLine(bool shown, unsigned char redraw);
  virtual void Refresh(unsigned char redraw);

  // ---- Editing (text_edit_frame_edit.cpp)
  // Typed text at the caret; false when there is nothing to type or the
  // editor is read-only.
  bool TypeText(const char* typed);
  void Backspace();
  void DeleteForward();
  // Enter: splits the caret line, indenting the new one when smart
  // indentation is on.
  void NewLine();
  void InsertTab();
  // Inserts a text of one or more lines at the caret (a return before a
  // line feed is dropped), recorded in the group.
  void InsertText(const char* text, EditGroupUndo* group);
  // Ctrl+V: the clipboard's text, as one undo step.
  void Paste();
  void SplitLineAtCaret(SplitLineUndo* record, EditGroupUndo*& group);
  void JoinWithNext(CodeLine* line, CodeLine* next);
  void InsertLineAfter(CodeLine* line, CodeLine* added);
  // Takes the line out of the ring (the first line stays).
  void RemoveLine(CodeLine* line);
  // The second line's text goes back onto the first; the caret to column.
  void RejoinLines(CodeLine* line, CodeLine* second, int column);
  // The first line's text from column on becomes the second line, which
  // goes after it.
  void ResplitLine(CodeLine* line, CodeLine* second, int column);
  void MoveCaretTo(CodeLine* line, int column);
  bool SmartIndentEnabled();

  // ---- Caret and keys (text_edit_frame_input.cpp)
  void PlaceCaret(unsigned char update);
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  bool WhenKey(unsigned key, const char* chars) override;
  bool WhenAcceleratorKey(unsigned key, const char* chars) override;
  void GrabKeyboard() override;
  void LoseKeyboard() override;
  void MoveCaretByKey(unsigned key);
  // The caret's place and size in the coordinates of the frame's content.
  XYWH CaretBox();
  // Scrolls the view so that the caret shows.
  void ScrollToCaret();
  // The line under a point of the frame and the column under it, clamped
  // to the text.
  void CaretAtPoint(XY point);

  // ---- Pointer
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  NamedObject* GetCursor() override;
  bool ChildRequestMove(NamedDrawingObject* child, float x, float y) override;

  // The members, in the order of the script class's fields, and the state.
  MarkLine* markLine = nullptr;  // a child
  VEditMark* selectionMark = nullptr;  // a child
  std::unique_ptr<VUndo> undo;
  NamedObject* caret = nullptr;  // referenced
  MultilineText* document = nullptr;  // a child
  CodeLine* topLine = nullptr;
  CodeLine* firstLine = nullptr;
  CodeLine* caretLine = nullptr;
  int lineCount = 0;
  int caretLineIndex = 0;
  int caretColumn = 0;  // a byte index into the caret line
  uint32_t style = 0;
  uint32_t mark_color = 0;
  int tab_span = 0;
  char* font_name = nullptr;  // owned
  int font_size = 0;
  uint32_t font_style = 0;
  int font_weight = 0;
  unsigned short char_set = 0;
  uint32_t text_color = 0;
  float spacing = 0;
  char* text = nullptr;  // owned

 private:
  std::string joined_;  // what GetText answered last

  bool HandleKey(unsigned key, const char* chars);
  void Register(VUndoNode* record, EditGroupUndo* group);
  LineTextUndo* SaveLine(CodeLine* line);
  int MatchingOpener(CodeLine*& line, int column);
  CodeLine* MakeLine(const std::string& text);
  // A new line with the text after `line`, with its undo record.
  CodeLine* InsertRecordedLine(CodeLine* line, const std::string& text, EditGroupUndo* group);
  // A "}" or ")" typed at column p after nothing but blanks moves under
  // the column of its opening partner.
  void AlignClosingBracket(int p);
  void CreateSelectionMark();
  void CreateMarkLine();
  void PlaceMarkLine();
  bool Realised();
};

// A text edit frame a node is, or null.
TextEditFrame* TextEditFrameOf(NamedObject* object);
