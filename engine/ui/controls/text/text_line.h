// `TextLine` (script class "TextInput"): the single-line text field. It
// shows one EditLine inside a border, keeps a caret at the cursor, selects
// with the pointer and the keyboard (the selection is a VEditMark child),
// edits with undo and redo, copies, cuts and pastes through its own buffer
// and the system clipboard, checks number-only input and grows with its
// text when asked to. Changes reach the connected objects (else the parent)
// as action codes and the scripts as "OnEnterPressed" and "OnTextChanged".
//
// A "Password" input keeps its text to itself: it draws and measures "*",
// never copies, cuts or drags its text out, records no undo steps, and
// zeroes its buffers when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/undo.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/ui/controls/text/edit_line.h"

class DropSheet;
class Frame;
class VEditMark;
class VUndoContainer;

// Bits of `style`: the set "TextLineStyle" (bits 0 to 15) and the bits
// native code sets.
enum TextLineStyleBit : unsigned long {
  kTextLineLowercase = 1ul << 2,
  kTextLineUppercase = 1ul << 3,
  kTextLinePassword = 1ul << 4,
  kTextLineReadOnly = 1ul << 6,
  kTextLineAutoExpand = 1ul << 13,
  kTextLineLimitedExpand = 1ul << 14,
  kTextLineNumberOnly = 1ul << 15,
  kTextLineNoSign = 0x10000,
  kTextLineLongPress = 0x80000,
  kTextLineDecimal = 0x100000,
  kTextLineDisplayOnly = 0x200000,
};

// Bits of `lineState`.
enum TextLineStateBit : unsigned long {
  kTextLineLongPressPending = 0x20,
  kTextLineNoDragStyle = 0x40,
  kTextLineInEditor = 0x800,  // the input of the one-line editor
  kTextLineMenuOpen = 0x1000,
};

// Action codes a text input sends.
enum TextLineAction : unsigned short {
  kTextLineCommitted = 3,
  kTextLinePressed = 14,
  kTextLineKeyChanged = 24,
  kTextLineLongPressed = 33,
  kTextLineCaretRelayed = 39,
  kTextLinePageUp = 42,
  kTextLinePageDown = 43,
  kTextLineUp = 44,
  kTextLineDown = 45,
  kTextLineTop = 48,
  kTextLineBottom = 49,
  kTextLineKeyboardLost = 92,
  kTextLineMenuChoice = 280,
  kTextLineEnter = 400,
};

// The kind tag of text inputs.
constexpr unsigned long kTagTextLine = kTagDrawable | 0x2000000;
// Timer codes: the long press, and the delay of its timer.
constexpr unsigned kTimerLongPress = 4;
constexpr uint32_t kLongPressMs = 500;
// Undo steps an input keeps.
constexpr int kTextLineUndoSteps = 100;

class TextLine : public NamedDrawingObject {
 public:
  TextLine(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "TextInput".
  TextLine(const char* name, NamedObject* parent);

  // ---- Object (text_line.cpp)
  unsigned long ObjTag() override { return kTagTextLine; }
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- Size
  WH MySize() override;
  bool SizeConfigure(float w, float h, unsigned char store) override;
  WH GetSize() override { return WH{width, height}; }
  void SetSize(float w, float h) override {
    width = w;
    height = h;
  }
  // The text's indent inside the border: 3 pixels for border styles 1 to 3.
  float SMargin();

  // ---- Drawing
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  void DrawSelfAfterChild(XY& position, WH& size) override;
  bool DrawAfterChild() override { return true; }
  bool IsTransparent() override { return bkg_color == 0; }
  unsigned long GetBackgroundColor(unsigned char inherit) override;
  unsigned long GetForegroundColor(unsigned char inherit) override;

  // ---- Text and content
  bool SetText(const char* value, unsigned char update) override;
  void ResetText(const char* value, unsigned char update);
  const char* GetText() override { return text; }
  // The text as it stands now (the line's string).
  const std::string& Content() const;
  void SaveContent();
  void NewContent();
  void ResetStatus();
  FontNode* SetFont(const char* name, unsigned long fontStyle, int weight, int size, unsigned short charSet);
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char update) override;
  char* GetObjectValue(int& length, unsigned char& encoded) override;
  const char* GetInfoText() override;
  NamedObject* GetCursor() override;
  unsigned long DragStyle() override;
  void Disable(unsigned char update) override;
  void Enable(unsigned char update) override;

  // ---- Caret and scrolling
  virtual void NewCarret();
  void UpdateCursorPos(unsigned char redraw);
  void UpdateTextLine(unsigned char redraw);
  bool MoveCursorPos(unsigned key);
  int IfCursorOutSide(float& distance, unsigned char rightwards);
  bool OutSideDealer(unsigned char rightwards);
  virtual bool ResetStartXY(float distance, float unused);
  void ConvertToLogicalPos(XY& point);
  // Whether positions are the window's (the input sits in an ordinary
  // drawable) rather than the input's own.
  bool IsEmbedded();

  // ---- Keyboard and pointer (text_line_input.cpp)
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  bool WhenKey(unsigned key, const char* chars) override;
  bool WhenAcceleratorKey(unsigned key, const char* chars) override;
  virtual bool VerifyKey(unsigned key);
  void KeyEnter_Handler(unsigned key, const char* chars);
  void KeyDirect_Handler(unsigned key, const char* chars);
  void WhenLButtonPress(WinEventStruct* event);
  void WhenLButtonRelease(WinEventStruct* event);
  void WhenDrag(WinEventStruct* event);
  virtual void WhenDClick(WinEventStruct* event);
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  void GrabKeyboard() override;
  void LoseKeyboard() override;
  void SetGrabKeyboard();
  void ReleaseKeyboard();
  // The input's accelerator was pressed: it takes the keyboard with its
  // whole text selected.
  void AcceleratorKey(NamedObject* window) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // The editing commands that apply now, as a pop-up menu at the pointer.
  NamedDrawingObject* GetInstanceMenu(DrawingComposite* window) override;

  // ---- Pop-up editor and the list of previous entries (text_line_popup.cpp).
  // A password input never offers its text to them.
  // Hands the text to the modal one-line editor below the input; an edit
  // left with Okay replaces the text and is committed.
  void StartPopupEdit(const char* title);
  // Shows the entries of the cookie that continue the typed text in a
  // pop-up below the input, or hides it when there are none.
  void ShowCookie();
  void HideCookie();
  // The first selected entry of the pop-up becomes the text, committed.
  void PickCookie();
  // Adds the committed text to the cookie's entries.
  void RememberText();
  // The cookie's list editor; a picked entry becomes the text, committed.
  void EditCookie();

  // ---- Editing, selection and clipboard (text_line_edit.cpp)
  bool KeyString_Handler(unsigned key, const char* chars);
  void KeyBack_Handler(unsigned key, const char* chars);
  void KeyDel_Handler(unsigned key, const char* chars);
  void DelMark(VUndoContainer* group);
  void ResetBuffSize(unsigned size);
  void Undo();
  void Redo();
  void SetMark();
  void SetMark(int from, int to);
  void SetMark(const char* a, const char* b);
  void MarkText(int from, int to, unsigned char update);
  void ResetMark(unsigned char redraw);
  void ClearMark(unsigned char redraw);
  bool IfHitInMark(int index);
  bool HasSelection();
  void MarkCopy();
  void CopyToSYSClipboard();
  void MarkCut(unsigned char update, VUndoContainer* group);
  void MarkPaste(unsigned char unused, VUndoContainer* group);
  bool PasteFromSYSClipboard(VUndoContainer* group);
  // Whether the system clipboard holds text.
  bool ClipboardHasText();
  void TextPaste(const char* pasted, VUndoContainer* group);
  // Paste and cut as one undo step each (Control+V, Control+X, the menu).
  void PasteAsOneStep();
  void CutAsOneStep();
  // Selects everything; and deletes everything (Control+Del, "MenuClear").
  void SelectAll();
  void ClearAll();
  void MarkMove(unsigned char unused);
  virtual bool ContentChanged();
  virtual void WhenTextureChanged();
  // Records an undo step unless the input keeps no records.
  void RegisterStep(VUndoNode* step);
  // A new group registered as one step, or null when no steps are kept.
  VUndoContainer* NewStepGroup();
  // Whether the input keeps its text to itself: no undo steps, nothing
  // copied, cut or dragged out, no pop-up editor or list of entries.
  bool KeepsSecrets() const { return style & kTextLinePassword; }
  // The text field and buff_size follow the line's string.
  void FollowLine();

  // The attributes, in the order of the script class's fields, and the
  // state.
  std::unique_ptr<EditLine, void (*)(EditLine*)> line;
  VUndo undo;
  int markAnchor = 0;
  int markEnd = 0;
  VEditMark* mark = nullptr;  // a child
  float rangeMaximum = 100000;
  float rangeMinimum = -100000;
  uint32_t style = 0;
  unsigned long lineState = 0;
  char* font_name = nullptr;  // owned
  uint32_t font_style = 1;
  int font_weight = 0;
  int font_size = 0;
  unsigned short char_set = 0;
  uint32_t color;
  uint32_t bkg_color;
  float scrollX = 0;
  float yOffset = 0;
  float width = 0;
  float height = 0;
  unsigned short border_style = 3;
  int cursor = 0;
  int firstVisible = 0;
  std::string clipText;
  int buff_size = 0;
  char* text = nullptr;  // owned; a copy of the line's string
  float max_width = 0;
  bool pressed = false;
  bool moving = false;
  NamedObject* caret = nullptr;  // referenced
  std::string savedContent;
  bool hasSavedContent = false;
  char* info = nullptr;    // owned
  char* cookie = nullptr;  // owned
  XY pressAt{0, 0};
  DropSheet* cookieSheet = nullptr;  // a child, made when first shown
  Frame* cookieList = nullptr;       // in the sheet

 private:
  std::vector<std::string> CookieEntries();
  void MakeCookieSheet();
  NamedDrawingObject* Caret();
  // Sends the code to the connected objects, else to the parent.
  void SendAction(unsigned short code);
  bool Connected(unsigned short code);
  void ClearUndo();
  void ZeroText();
  int HitIndex(float x);
};

// While it lives the line holds a "*" for every byte of its text: a
// password input measures and hits what it shows.
class StarredLine {
 public:
  StarredLine(EditLine* line, bool starred) : line_(starred ? line : nullptr) {
    if (!line_) return;
    stars_.assign(size_t(line_->Length()), '*');
    line_->SwapText(stars_);
  }
  ~StarredLine() {
    if (line_) line_->SwapText(stars_);
  }
  StarredLine(const StarredLine&) = delete;
  StarredLine& operator=(const StarredLine&) = delete;

 private:
  EditLine* line_;
  std::string stars_;
};

// The text input a node is, or null.
TextLine* TextLineOf(TreeNode* node);

// A new input under `parent` with the text, black text, the width, the
// buffer size and the position, initialised.
TextLine* CreateTextLine(const char* name, NamedDrawingObject* parent, const char* text, float width, unsigned buffSize,
                         float x, float y);

// Reads the system clipboard's text for pasting into inputs. The hypertext
// installs a reader that also takes the text of copied hypertext objects;
// without one the clipboard's plain text is read.
using ClipboardTextReader = std::string (*)();
ClipboardTextReader& TextInputClipboardReader();
// The clipboard's text: through the installed reader, else plain text.
std::string ClipboardText();
// Puts plain text on the system clipboard (nothing without one).
void PutTextToSystemClipboard(const char* text);

// Whether a text line (an input or an editor) lives in its parent's
// coordinates: the parent is a drawable that is neither a 3D object, a
// window wrapper nor a world view, and the line is not drawn into an
// ancestor's texture.
bool IsTextLineEmbedded(NamedDrawingObject* line);

// The first line of a text: up to its first line end.
std::string GetLineInText(const char* text);

// Registers the caret classes, "TextLineStyle" and "TextInput"; once.
void InitializeTextInputClasses();
