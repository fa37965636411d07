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
#include <vector>

#include "engine/core/undo.h"
#include "engine/os/region.h"
#include "engine/text/editor/mark_line.h"
#include "engine/ui/containers/frame/frame.h"

class CodeLine;
class EditGroupUndo;
struct FindRequest;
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
// What LineAt answers below the last line.
inline constexpr int kBelowLastLine = 0xffff;

// The selection of a text edit frame: where it was started, where it ends
// now, and how it was made (0 anchor only, 1 found or word, 2 whole lines,
// 3 keyboard, mouse or select all).
struct TextSelection {
  CodeLine* anchorLine = nullptr;
  int anchorColumn = 0;
  CodeLine* endLine = nullptr;
  int endColumn = 0;
  int state = 0;
};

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
  void MarkDestroy() override;
  // Code 2 (the device scale changed): the lines are measured afresh.
  bool EnvironmentChanged(unsigned short code) override;
  // The mark line's mouse reports (7 drag, 11 release, 14 press, 16
  // double click, the event as data); the rest as a frame.
  int MarkLineOrFrameNotify(NamedObject* sender, unsigned short code, void* data);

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
  // After an edit inside one line: the content size follows from that
  // line's size alone and only the line is painted again; with `below`
  // (depths or an open string of later lines changed) all is refreshed.
  void RefreshLine(CodeLine* line, WH before, bool below);
  // The top of a line within the document.
  float LineTop(CodeLine* line);

  // ---- Printing (text_edit_frame_print.cpp)
  // The lines of the text in a printer font of the document's face and
  // size, each wrapped at the width of the paper; the option does not
  // apply. False without text, when cancelled, or when the pages did not
  // reach the printer.
  bool Print(unsigned short option, bool dialogue) override;

  // ---- Tool panel and dropped files (text_edit_frame_tools.cpp)
  // A host window's panel: its check buttons "TDrag", "TIndent" and
  // "TMargin" (in "TOption") show the options, its inputs "TLine" and
  // "TCol" (in "LineCol") the caret's place.
  void SetToolPanel(NamedObject* panel);
  void UpdateLineColumnDisplay(unsigned char redraw);
  // What a control of the tool panel reported, passed on by its host.
  void ToolAction(NamedObject* sender, unsigned short code);
  // The caret to the n-th display column (from 1) of its line.
  void SetCaretColumn(int n);
  // A text file dropped on the editor becomes its text; pictures and
  // script files are refused with a warning.
  bool OnDragDropFiles(XY position) override;
  void OpenDroppedFiles(const std::vector<std::string>& files);

  // ---- Editing (text_edit_frame_edit.cpp)
  // Typed text at the caret; false when there is nothing to type or the
  // editor is read-only.
  bool TypeText(const char* typed);
  void Backspace();
  void DeleteForward();
  // Enter: splits the caret line, indenting the new one when smart
  // indentation is on.
  void NewLine();
  // Tab: a tab at the caret, or over a selection its lines indented
  // (unindented with Shift).
  void InsertTab(bool unindent);
  // Inserts a text of one or more lines at the caret (a return before a
  // line feed is dropped), recorded in the group.
  void InsertText(const char* text, EditGroupUndo* group);
  // Ctrl+V: the clipboard's text, as one undo step.
  void Paste();
  void SplitLineAtCaret(SplitLineUndo* record, EditGroupUndo*& group);
  void JoinWithNext(CodeLine* line, CodeLine* next, EditGroupUndo* group = nullptr);
  void InsertLineAfter(CodeLine* line, CodeLine* added);
  // Takes the line out of the ring (the first line stays).
  void RemoveLine(CodeLine* line);
  // The second line's text goes back onto the first; the caret to column.
  void RejoinLines(CodeLine* line, CodeLine* second, int column);
  // The first line's text from column on becomes the second line, which
  // goes after it.
  void ResplitLine(CodeLine* line, CodeLine* second, int column);
  void MoveCaretTo(CodeLine* line, int column);
  virtual bool SmartIndentEnabled();
  // Deletes the selected text into the group (or as its own step); the
  // caret stays where the selection began. False without a selection.
  bool DeleteSelection(EditGroupUndo* group);
  // Tab and Shift+Tab over a selection: its lines gain or lose one level.
  void IndentSelection(bool unindent);
  // Ctrl+C, Ctrl+X.
  void CopySelection();
  void Cut();

  // ---- Caret and keys (text_edit_frame_input.cpp)
  void PlaceCaret(unsigned char update);
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  bool WhenKey(unsigned key, const char* chars) override;
  bool WhenAcceleratorKey(unsigned key, const char* chars) override;
  void GrabKeyboard() override;
  void LoseKeyboard() override;
  // The caret hides while the window moves or is resized.
  void WhenMoveStart() override;
  void WhenResizeStart() override;
  void WhenMoveEnd() override;
  void WhenResizeEnd() override;
  void MoveCaretByKey(unsigned key);
  // The caret's place and size in the coordinates of the frame's content.
  XYWH CaretBox();
  // Scrolls the view so that the caret shows.
  void ScrollToCaret();
  // The line under a point of the frame and the column under it, clamped
  // to the text.
  void CaretAtPoint(XY point);
  // The line under a point; the last line below the text.
  CodeLine* LineAtPoint(XY point);

  // ---- Selection (text_edit_frame_input.cpp)
  bool HasSelection() const;
  void SelectAll();
  void ClearSelection(unsigned char redraw);
  // Hands the selection's ranges to the selection mark.
  void ApplySelectionToLines(unsigned char redraw);
  // The selected characters; lines end with a line feed, the last one
  // only when the selection reaches its end.
  std::string SelectedText();
  // Page Up (0), Page Down (1), line up (2), line down (3), first line
  // (4), last line (5).
  void ScrollCaretByKey(int kind);
  // The caret to the n-th line, counted from 1.
  void GoToLine(int n);
  // Ctrl+]: the partner of the bracket at the caret becomes the selection.
  bool GoToMatchingBracket();
  // The selection is drawn over the document.
  bool DrawAfterChild() override { return true; }
  void DrawSelfAfterChild(XY& at, WH& size) override;
  // A press or drag with the button held: the selection's end follows
  // the pointer.
  void ExtendSelectionTo(XY point);
  // While the pointer rests outside the text with the button held, the
  // selection keeps growing that way every 50 ms.
  void AutoScrollStep();
  void StopAutoScroll();
  // Drag and drop of the selection inside the frame: a press on it (with
  // the DragDrop option) starts a drag; the release moves the text there.
  bool DragDropEnabled();
  bool InsideSelection(CodeLine* line, int column);
  bool PressOnSelection(XY point);
  void DropSelection();
  // Double click and Ctrl+click: the word under the point.
  void SelectWordAt(XY point);
  // Whether a point lies on the shown mark line.
  bool InMarkLine(XY point);
  // The line under a point and its index; -1 above the first line and
  // kBelowLastLine below the last, both without a line.
  int LineAt(XY point, CodeLine*& line);
  // A press in the mark line: the line under it, whole.
  void SelectLineAt(XY point);
  // The button held down the mark line: the selection runs on to the
  // line under the pointer.
  void ExtendLineSelectionTo(XY point);

  // ---- Find and replace (text_edit_frame_find.cpp)
  // Codes 70 (find next, from a "FindDialog"), 71 (replace) and 72 (replace
  // all) with their request; the rest as a frame.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // The next match from the caret (the one before it upward), wrapping
  // around, becomes the selection; false when there is none.
  bool FindNext(const FindRequest& request);
  // The next match is found and replaced, as one undo step.
  bool ReplaceNext(const FindRequest& request);
  // Every exact match from the caret round to it again is replaced, as one
  // undo step; the caret and the selection stay. The number replaced.
  int ReplaceAllText(const std::string& find, const std::string& replace, bool upward);
  // The word at the selection's anchor, blanks before it skipped; empty
  // when there is none.
  std::string MarkedText();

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
  TextSelection selection;
  NamedObject* toolPanel = nullptr;  // referenced

 private:
  std::string joined_;  // what GetText answered last
  bool dragging_ = false;  // the left button went down in the text
  XY pointer_{0, 0};  // where the selection's end follows to
  XY overshoot_{0, 0};  // how far the pointer lies outside the text
  bool autoScrolling_ = false;
  bool dropPending_ = false;  // a press on the selection may drag it
  std::string copied_;  // the text of the last copy or cut
  bool takesDrops_ = false;  // the window offers the frame the files dropped on it
  // The last line top asked for, valid while no line came or went and
  // no height changed.
  CodeLine* toppedLine_ = nullptr;
  float toppedAt_ = 0;
  bool indexStale_ = true;  // lines before the caret may have come or gone
  int hoverPixel_[2] = {0, 0};  // where the pointer was last seen over the frame

  bool HandleKey(unsigned key, const char* chars);
  // Whether the shown selection covers a pixel of the window.
  bool OverSelection(int px, int py);
  // The window pixels the selection covers now.
  os::Region ShownSelection();
  // Paints again what the selection covers now or covered before.
  void RedrawSelectionChange(const os::Region& before);
  // Backspace and Delete on a selection: it goes, as one undo step.
  bool DeleteSelectionStep();
  void MoveSelectionEndByKey(unsigned key);
  void LeaveSelectionByKey(unsigned key);
  // The selection's ends, the earlier first.
  void OrderedEnds(CodeLine*& a, int& ca, CodeLine*& b, int& cb);
  int IndexOf(CodeLine* line);
  void NotifySelection();
  void Register(VUndoNode* record, EditGroupUndo* group);
  LineTextUndo* SaveLine(CodeLine* line);
  // The partner of a text: from (line, column) on, every `own` met counts
  // one level deeper and every `partner` one level out; the partner that
  // closes the first level is the answer (line set, its column returned),
  // -1 when the document ends first. Backward looks at what starts before
  // the column.
  int FindMatchingText(const std::string& own, const std::string& partner, CodeLine*& line, int column,
                       bool backward);
  // The opening partner of the "}" or ")" at (line, column); -1 for none.
  int MatchingOpener(CodeLine*& line, int column);
  // Takes a whole line out, recorded so that undo puts it back.
  void DeleteRecordedLine(CodeLine* line, EditGroupUndo* group);
  CodeLine* MakeLine(const std::string& text);
  // A new line with the text after `line`, with its undo record.
  CodeLine* InsertRecordedLine(CodeLine* line, const std::string& text, EditGroupUndo* group);
  // A "}" or ")" typed at column p after nothing but blanks moves under
  // the column of its opening partner.
  void AlignClosingBracket(int p);
  // The depths below the caret line follow its edit; true when a later
  // line must be drawn again.
  bool EditedLineChangesBelow(uint8_t stringOpen);
  void StopTakingDrops();
  // Forgets what was kept of the lines' places.
  void LinesCameOrWent();
  // From (line, column) round the document back to the line it started
  // on; line and column become the match's.
  bool FindTextInLines(const std::string& text, bool upward, bool matchCase, bool wholeWord, CodeLine*& line,
                       int& column);
  // The found line becomes the caret line, scrolled into the view's middle
  // when it lies outside.
  void ShowFoundLine(CodeLine* line);
  bool InDocument(CodeLine* line);
  void CreateSelectionMark();
  void CreateMarkLine();
  void PlaceMarkLine();
  bool Realised();
};

// A text edit frame a node is, or null.
TextEditFrame* TextEditFrameOf(NamedObject* object);
