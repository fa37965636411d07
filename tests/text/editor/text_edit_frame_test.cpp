// The text edit frame built natively: the font size kept within 4 ... 72
// by the Smaller and Bigger steps, the styles that leave out the caret and
// the mark line (and with it the margin it takes), setting the text
// emptying the undo list, and the paper and text colours one editor
// chooses becoming the start of the next through the shared settings.
#include "engine/text/editor/text_edit_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/os/region.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/stock_cursor.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

class NoEdit : public VUndoNode {
 public:
  using VUndoNode::Undo;
  void Undo(unsigned char) override {}
  using VUndoNode::Redo;
  void Redo(unsigned char) override {}
};

class EditorFrameNative : public testing::Test {
 protected:
  static constexpr EngineModule kModules[] = {kDrawingModule, kUiModule, kTextModule};
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
  }
  void TearDown() override {
    for (TextEditFrame* frame : made_) TreeNode::Free(frame);
  }

  TextEditFrame* Editor(uint32_t style = 0) {
    auto* frame = dynamic_cast<TextEditFrame*>(context_.GetObjectClass("TextEditFrame")->NewObject(nullptr, nullptr));
    frame->style = style;
    frame->width = 300;
    frame->height = 200;
    frame->Initialize();
    frame->flags |= kObjStatementRun;
    made_.push_back(frame);
    return frame;
  }

  AppContext context_;
  std::vector<TextEditFrame*> made_;
};

TEST_F(EditorFrameNative, TheFontSizeStepsStayWithinFourToSeventyTwo) {
  TextEditFrame* editor = Editor();
  TESetting* settings = editor->Settings();
  ASSERT_NE(settings, nullptr);
  const struct {
    int from;
    int request;
    int size;
  } cases[] = {
      {16, kFontSizeBigger, 19}, {16, kFontSizeSmaller, 13}, {4, kFontSizeSmaller, 4},
      {72, kFontSizeBigger, 72}, {30, 100, 72},              {30, 2, 4},
  };
  for (const auto& c : cases) {
    settings->font_size = c.from;
    editor->SetFontSize(c.request, 0);
    EXPECT_EQ(settings->font_size, c.size) << c.from << " asked " << c.request;
    EXPECT_EQ(editor->document->FirstLine()->fontSize, c.size) << "the lines follow";
  }
  settings->font_size = 16;
}

TEST_F(EditorFrameNative, StylesLeaveOutTheCaretAndTheMarkLine) {
  TextEditFrame* plain = Editor();
  EXPECT_NE(plain->caret, nullptr);
  ASSERT_NE(plain->markLine, nullptr);
  EXPECT_GT(plain->LeftFrameMargin(), plain->Frame::LeftFrameMargin()) << "the mark line takes the left margin";
  plain->ShowMarkLine(false, 0);
  EXPECT_EQ(plain->LeftFrameMargin(), plain->Frame::LeftFrameMargin());
  plain->ShowMarkLine(true, 0);

  EXPECT_EQ(Editor(kTextEditNoCarret)->caret, nullptr);
  EXPECT_EQ(Editor(kTextEditReadOnly)->caret, nullptr);
  TextEditFrame* bare = Editor(kTextEditNoMarkLine);
  EXPECT_EQ(bare->markLine, nullptr);
  EXPECT_EQ(bare->LeftFrameMargin(), bare->Frame::LeftFrameMargin());
}

TEST_F(EditorFrameNative, SettingTheTextEmptiesTheUndoList) {
  TextEditFrame* editor = Editor();
  editor->undo->RegisterUndoAction(new NoEdit(), 1);
  ASSERT_FALSE(editor->undo->IsEmpty());
  editor->SetEditorText("a\nb", 0);
  EXPECT_TRUE(editor->undo->IsEmpty());
  EXPECT_EQ(editor->lineCount, 2);
  EXPECT_EQ(editor->caretLine, editor->document->FirstLine());
  EXPECT_EQ(std::string(editor->GetText()), "a\nb\n");
  EXPECT_FALSE(editor->IsEmpty());
  editor->SetEditorText("", 0);
  EXPECT_TRUE(editor->IsEmpty());
  EXPECT_EQ(editor->GetRegiterString(), nullptr);
}

TEST_F(EditorFrameNative, TheNextEditorStartsWithTheLastColoursChosen) {
  TextEditFrame* first = Editor();
  TESetting* settings = first->Settings();
  const uint32_t paper = settings->c_paper, ink = settings->c_text;
  first->bkg_color = AllocColor(10, 20, 30);
  first->WhenAttributeChanged(&first->bkg_color);
  first->color = AllocColor(200, 0, 0);
  first->WhenAttributeChanged(&first->color);
  TextEditFrame* second = Editor();
  EXPECT_EQ(second->Settings(), settings) << "one shared settings object";
  EXPECT_EQ(second->bkg_color, AllocColor(10, 20, 30));
  EXPECT_EQ(second->GetTextColor(), AllocColor(200, 0, 0));
  second->text_color = AllocColor(0, 0, 9);
  EXPECT_EQ(second->GetTextColor(), AllocColor(0, 0, 9)) << "the frame's own text colour first";
  settings->c_paper = paper;
  settings->c_text = ink;
}

}  // namespace

namespace {

// Keys as the window hands them to the editor.
class EditorFrameKeys : public EditorFrameNative {
 protected:
  TextEditFrame* Editing(const char* text, int line, int column, bool smart) {
    TextEditFrame* editor = Editor();
    editor->SetEditorText(text, 0);
    CodeLine* at = editor->firstLine;
    for (int i = 0; i < line; ++i) at = at->NextLine();
    editor->MoveCaretTo(at, column);
    TESetting* settings = editor->Settings();
    savedOption_ = settings->option;
    settings->option = smart ? uint32_t(kTESmartIndent) : 0u;
    return editor;
  }
  void TearDown() override {
    if (!made_.empty()) made_.front()->Settings()->option = savedOption_;
    context_.keyboardState = 0;
    EditorFrameNative::TearDown();
  }
  void Type(TextEditFrame* editor, const char* keys) {
    for (const char* c = keys; *c; ++c) {
      const char one[2] = {*c, 0};
      editor->WhenKey(static_cast<unsigned char>(*c), one);
    }
  }
  void CtrlZ(TextEditFrame* editor) {
    context_.keyboardState = kKeyStatusCtrl;
    EXPECT_TRUE(editor->WhenAcceleratorKey('z', "z"));
    context_.keyboardState = 0;
  }
  std::string Text(TextEditFrame* editor) { return editor->GetText(); }

  uint32_t savedOption_ = 0;
};

TEST_F(EditorFrameKeys, TypingBackspaceAndDeleteEachUndoInOneStep) {
  TextEditFrame* editor = Editing("ab\ncd", 0, 1, false);
  Type(editor, "xy");
  EXPECT_EQ(Text(editor), "axyb\ncd\n");
  EXPECT_EQ(editor->caretColumn, 3);
  CtrlZ(editor);
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), "ab\ncd\n");

  editor->MoveCaretTo(editor->firstLine->NextLine(), 0);
  editor->WhenKey(kKeyBack, "");
  EXPECT_EQ(Text(editor), "abcd\n") << "Backspace at a line start joins";
  EXPECT_EQ(editor->caretColumn, 2);
  EXPECT_EQ(editor->lineCount, 1);
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), "ab\ncd\n");
  EXPECT_EQ(editor->lineCount, 2);

  editor->MoveCaretTo(editor->firstLine, 2);
  editor->WhenKey(kKeyDel, "");
  EXPECT_EQ(Text(editor), "abcd\n") << "Delete at a line end joins";
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), "ab\ncd\n");
}

TEST_F(EditorFrameKeys, NothingBeforeTheStartOrAfterTheEndIsRecorded) {
  TextEditFrame* editor = Editing("ab\ncd", 0, 0, false);
  editor->WhenKey(kKeyBack, "");
  editor->MoveCaretTo(editor->firstLine->NextLine(), 2);
  editor->WhenKey(kKeyDel, "");
  EXPECT_EQ(Text(editor), "ab\ncd\n");
  EXPECT_TRUE(editor->undo->IsEmpty());
  editor->style |= kTextEditReadOnly;
  Type(editor, "x");
  editor->WhenKey(kKeyEnter, "");
  EXPECT_EQ(Text(editor), "ab\ncd\n") << "read-only";
  EXPECT_TRUE(editor->undo->IsEmpty());
}

TEST_F(EditorFrameKeys, EnterIndentsSmartlyAndOneUndoTakesItAllBack) {
  const struct {
    const char* text;
    int line;
    int column;
    bool smart;
    const char* entered;
  } cases[] = {
      {"  f() {}", 0, 7, true, "  f() {\n      }\n"},
      {"    {", 0, 5, true, "    {\n    \t\n"},
      {"    { a; }", 0, 10, true, "    { a; }\n    \n"},
      {"    x = 1;", 0, 10, true, "    x = 1;\n    \n"},
      {"  a\n\n", 1, 0, true, "  a\n\n  \n"},
      {"    if (x) {", 0, 12, false, "    if (x) {\n\n"},
      {"ab", 0, 1, true, "a\nb\n"},
  };
  for (const auto& c : cases) {
    TextEditFrame* editor = Editing(c.text, c.line, c.column, c.smart);
    const std::string before = Text(editor);
    editor->WhenKey(kKeyEnter, "");
    EXPECT_EQ(Text(editor), c.entered) << c.text;
    CtrlZ(editor);
    EXPECT_EQ(Text(editor), before) << c.text << ": one Ctrl+Z";
    context_.keyboardState = kKeyStatusCtrl;
    editor->WhenAcceleratorKey('y', "y");
    context_.keyboardState = 0;
    EXPECT_EQ(Text(editor), c.entered) << c.text << ": redone";
  }
}

TEST_F(EditorFrameKeys, AClosingBracketTypedFirstMovesUnderItsOpener) {
  const struct {
    const char* text;
    int line;
    int column;
    bool smart;
    const char* key;
    const char* typed;
    int caret;
  } cases[] = {
      {"    {\n\t\t", 1, 2, true, "}", "    {\n    }\n", 5},
      {"\tf(a,\n  ", 1, 2, true, ")", "\tf(a,\n\t )\n", 3},
      {"    {\n  x", 1, 1, true, "}", "    {\n    } x\n", 5},
      {"    {\n\t\t", 1, 2, false, "}", "    {\n\t\t}\n", 3},
      {"no opener\n  ", 1, 2, true, "}", "no opener\n  }\n", 3},
      {"    {\n  a", 1, 3, true, "}", "    {\n  a}\n", 4},
  };
  for (const auto& c : cases) {
    TextEditFrame* editor = Editing(c.text, c.line, c.column, c.smart);
    const std::string before = Text(editor);
    Type(editor, c.key);
    EXPECT_EQ(Text(editor), c.typed) << c.text;
    EXPECT_EQ(editor->caretColumn, c.caret) << c.text;
    CtrlZ(editor);
    EXPECT_EQ(Text(editor), before) << c.text << ": one Ctrl+Z";
  }
}

TEST_F(EditorFrameKeys, ArrowsStopAtTheEndsAndKeepTheColumnClamped) {
  TextEditFrame* editor = Editing("abcdefghijkl\nabcd", 0, 0, false);
  editor->WhenKey(kKeyLeft, "");
  EXPECT_EQ(editor->caretColumn, 0);
  EXPECT_EQ(editor->caretLine, editor->firstLine);
  editor->MoveCaretTo(editor->firstLine, 10);
  editor->WhenKey(kKeyDown, "");
  EXPECT_EQ(editor->caretColumn, 4);
  EXPECT_EQ(editor->caretLineIndex, 1);
  editor->WhenKey(kKeyRight, "");
  EXPECT_EQ(editor->caretColumn, 4) << "the end of the last line";
  editor->WhenKey(kKeyUp, "");
  EXPECT_EQ(editor->caretColumn, 4);
  editor->WhenKey(kKeyEnd, "");
  EXPECT_EQ(editor->caretColumn, 12);
  editor->WhenKey(kKeyRight, "");
  EXPECT_EQ(editor->caretLineIndex, 1);
  EXPECT_EQ(editor->caretColumn, 0);
}

std::string g_clipboardText;

TEST_F(EditorFrameKeys, PastedLinesGoInAtTheCaretAsOneStep) {
  const ClipboardTextReader reader = TextInputClipboardReader();
  TextInputClipboardReader() = [] { return g_clipboardText; };
  const struct {
    int column;
    const char* pasted;
    const char* text;
    int line;
    int caret;
  } cases[] = {
      {1, "a\nb", "xa\nby\n", 1, 1},       {1, "a\r\nb", "xa\nby\n", 1, 1}, {1, "a\nb\n", "xa\nb\ny\n", 2, 0},
      {2, "a\n", "xya\n\n", 1, 0},          {2, "a\n\nb", "xya\n\nb\n", 2, 1}, {0, "q", "qxy\n", 0, 1},
      {1, "\n", "x\ny\n", 1, 0},
  };
  for (const auto& c : cases) {
    TextEditFrame* editor = Editing("xy", 0, c.column, true);
    g_clipboardText = c.pasted;
    context_.keyboardState = kKeyStatusCtrl;
    EXPECT_TRUE(editor->WhenAcceleratorKey('v', "v"));
    context_.keyboardState = 0;
    EXPECT_EQ(Text(editor), c.text) << c.pasted;
    EXPECT_EQ(editor->caretLineIndex, c.line) << c.pasted;
    EXPECT_EQ(editor->caretColumn, c.caret) << c.pasted;
    EXPECT_EQ(editor->lineCount, int(std::count(c.text, c.text + std::strlen(c.text), '\n'))) << c.pasted;
    CtrlZ(editor);
    EXPECT_EQ(Text(editor), "xy\n") << c.pasted << ": one Ctrl+Z";
    context_.keyboardState = kKeyStatusCtrl;
    editor->WhenAcceleratorKey('y', "y");
    context_.keyboardState = 0;
    EXPECT_EQ(Text(editor), c.text) << c.pasted << ": redone";
  }
  TextInputClipboardReader() = reader;
}

TEST_F(EditorFrameKeys, TypedCommentOpenersChangeTheDepthsBelow) {
  TextEditFrame* editor = Editing("a\nb\nc", 0, 1, false);
  Type(editor, "/*");
  CodeLine* second = editor->firstLine->NextLine();
  EXPECT_EQ(second->startDepth, 1);
  EXPECT_EQ(second->NextLine()->startDepth, 1);
  editor->WhenKey(kKeyBack, "");
  EXPECT_EQ(second->startDepth, 0);
  EXPECT_EQ(second->NextLine()->startDepth, 0);
}

}  // namespace

namespace {

// Selections made with the keys, and what the editing keys do with them.
class EditorFrameSelection : public EditorFrameKeys {
 protected:
  void ShiftKey(TextEditFrame* editor, unsigned key, int times = 1) {
    context_.keyboardState = kKeyStatusShift;
    for (int i = 0; i < times; ++i) editor->WhenKey(key, "");
    context_.keyboardState = 0;
  }
  bool Ctrl(TextEditFrame* editor, char key) {
    context_.keyboardState = kKeyStatusCtrl;
    const char one[2] = {key, 0};
    const bool handled = editor->WhenAcceleratorKey(static_cast<unsigned char>(key), one);
    context_.keyboardState = 0;
    return handled;
  }
};

TEST_F(EditorFrameSelection, ShiftArrowsSelectFromTheOldCaretAndArrowsLeaveAtTheirEnds) {
  TextEditFrame* editor = Editing("abcd\nefgh", 0, 1, false);
  ShiftKey(editor, kKeyRight);
  EXPECT_TRUE(editor->HasSelection());
  EXPECT_EQ(editor->SelectedText(), "b");
  ShiftKey(editor, kKeyDown);
  EXPECT_EQ(editor->SelectedText(), "bcd\nef");
  editor->WhenKey(kKeyRight, "");
  EXPECT_FALSE(editor->HasSelection());
  EXPECT_EQ(editor->caretLineIndex, 1);
  EXPECT_EQ(editor->caretColumn, 2) << "Right leaves at the selection's end";

  ShiftKey(editor, kKeyLeft, 2);
  EXPECT_EQ(editor->SelectedText(), "ef") << "an end before the anchor";
  editor->WhenKey(kKeyLeft, "");
  EXPECT_EQ(editor->caretColumn, 2) << "Left goes to the anchor, here the later end";

  EXPECT_TRUE(Ctrl(editor, 'a'));
  EXPECT_EQ(editor->SelectedText(), "abcd\nefgh\n");
  EXPECT_TRUE(Ctrl(editor, 'd'));
  EXPECT_FALSE(editor->HasSelection());
}

TEST_F(EditorFrameSelection, TheSelectedTextEndsInALineFeedOnlyAtALineEnd) {
  const struct {
    int line, column, moves;
    unsigned key;
    const char* selected;
  } cases[] = {
      {0, 0, 1, kKeyDown, "ab\n"},     {0, 1, 1, kKeyDown, "b\nc"},  {0, 1, 2, kKeyDown, "b\ncde\nf"},
      {2, 0, 1, kKeyEnd, "fg"},        {1, 3, 3, kKeyLeft, "cde"},    {1, 0, 1, kKeyUp, "ab\n"},
  };
  for (const auto& c : cases) {
    TextEditFrame* editor = Editing("ab\ncde\nfg", c.line, c.column, false);
    ShiftKey(editor, c.key, c.moves);
    EXPECT_EQ(editor->SelectedText(), c.selected) << c.line << ":" << c.column;
  }
}

TEST_F(EditorFrameSelection, DeletingTypingOverAndCuttingASelectionUndoInOneStep) {
  const char* original = "one\ntwo\nthree\nfour\nfive\n";
  TextEditFrame* editor = Editing(original, 1, 1, false);
  ShiftKey(editor, kKeyDown, 3);
  editor->WhenKey(kKeyDel, "");
  EXPECT_EQ(Text(editor), "one\ntive\n");
  EXPECT_EQ(editor->lineCount, 2);
  EXPECT_EQ(editor->caretColumn, 1);
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), original);
  EXPECT_EQ(editor->lineCount, 5);
  EXPECT_TRUE(Ctrl(editor, 'y'));
  EXPECT_EQ(Text(editor), "one\ntive\n") << "redone";
  CtrlZ(editor);

  editor->MoveCaretTo(editor->firstLine, 0);
  ShiftKey(editor, kKeyDown, 2);
  Type(editor, "X");
  EXPECT_EQ(Text(editor), "Xthree\nfour\nfive\n") << "whole lines from column 0";
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), original);

  editor->MoveCaretTo(editor->firstLine, 1);
  ShiftKey(editor, kKeyRight);
  editor->WhenKey(kKeyBack, "");
  EXPECT_EQ(Text(editor), "oe\ntwo\nthree\nfour\nfive\n");
  CtrlZ(editor);

  const ClipboardTextReader reader = TextInputClipboardReader();
  TextInputClipboardReader() = [] { return g_clipboardText; };
  editor->MoveCaretTo(editor->firstLine, 0);
  ShiftKey(editor, kKeyEnd);
  g_clipboardText = editor->SelectedText();
  EXPECT_TRUE(Ctrl(editor, 'x'));
  EXPECT_EQ(Text(editor), "\ntwo\nthree\nfour\nfive\n");
  editor->WhenKey(kKeyDown, "");
  editor->WhenKey(kKeyEnd, "");
  EXPECT_TRUE(Ctrl(editor, 'v'));
  EXPECT_EQ(Text(editor), "\ntwoone\nthree\nfour\nfive\n");
  CtrlZ(editor);
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), original);
  TextInputClipboardReader() = reader;
}

TEST_F(EditorFrameSelection, TabAndShiftTabShiftTheSelectedLines) {
  TextEditFrame* editor = Editing("a\n  b\nc\n", 0, 0, false);
  ShiftKey(editor, kKeyDown, 2);
  editor->WhenKey(kKeyTab, "");
  EXPECT_EQ(Text(editor), "\ta\n\t  b\nc\n") << "a selection ending at column 0 leaves its last line";
  EXPECT_TRUE(editor->HasSelection());
  editor->WhenKey(kKeyTabBack, "");
  editor->WhenKey(kKeyTabBack, "");
  EXPECT_EQ(Text(editor), "a\nb\nc\n") << "a tab, then the leading spaces";
  CtrlZ(editor);
  CtrlZ(editor);
  EXPECT_EQ(Text(editor), "\ta\n\t  b\nc\n");
}

TEST_F(EditorFrameSelection, CtrlBracketSelectsThePartnerAndPagesStopAtTheEnds) {
  TextEditFrame* editor = Editing("f(a, (b))\n{\n  {}\n}\n", 0, 1, false);
  EXPECT_TRUE(Ctrl(editor, ']'));
  EXPECT_EQ(editor->SelectedText(), ")");
  EXPECT_EQ(editor->caretColumn, 9);
  editor->MoveCaretTo(editor->firstLine->NextLine()->NextLine()->NextLine(), 0);
  EXPECT_TRUE(Ctrl(editor, ']'));
  EXPECT_EQ(editor->caretLineIndex, 1);
  EXPECT_EQ(editor->caretColumn, 1);
  editor->MoveCaretTo(editor->firstLine, 0);
  EXPECT_FALSE(Ctrl(editor, ']')) << "no bracket at the caret";

  editor->WhenKey(kKeyBottom, "");
  EXPECT_EQ(editor->caretLineIndex, editor->lineCount - 1);
  editor->WhenKey(kKeyPgDn, "");
  EXPECT_EQ(editor->caretLineIndex, editor->lineCount - 1);
  editor->WhenKey(kKeyTop, "");
  EXPECT_EQ(editor->caretLineIndex, 0);

  const struct {
    int line, index;
  } lines[] = {{3, 2}, {0, 0}, {-5, 0}, {99, 3}};
  for (const auto& c : lines) {
    editor->GoToLine(c.line);
    EXPECT_EQ(editor->caretLineIndex, c.index) << "line " << c.line;
  }
}

TEST_F(EditorFrameSelection, ADroppedSelectionLandsWhereThePointerWas) {
  const struct {
    int line, column, right, down;  // the selection: from (line, column), Shift+Right, Shift+Down
    int dropLine, dropColumn;
    const char* text;
  } cases[] = {
      {0, 0, 4, 0, 0, 8, "two one three\nfour five\n"},  // a word later on its own line
      {0, 2, 1, 1, 1, 5, "onr e two three\nfoufive\n"},  // several lines, dropped on the last one
      {1, 5, 4, 0, 0, 0, "fiveone two three\nfour \n"},   // onto an earlier line
      {0, 4, 3, 0, 0, 5, "one two three\nfour five\n"},   // inside the selection: nothing moves
  };
  for (const auto& c : cases) {
    TextEditFrame* editor = Editing("one two three\nfour five", c.line, c.column, false);
    ShiftKey(editor, kKeyRight, c.right);
    ShiftKey(editor, kKeyDown, c.down);
    CodeLine* drop = c.dropLine ? editor->firstLine->NextLine() : editor->firstLine;
    editor->MoveCaretTo(drop, c.dropColumn);
    editor->DropSelection();
    EXPECT_EQ(Text(editor), c.text) << c.line << ":" << c.column;
    EXPECT_FALSE(editor->HasSelection());
    CtrlZ(editor);
    EXPECT_EQ(Text(editor), "one two three\nfour five\n") << "one Ctrl+Z";
  }
}

TEST_F(EditorFrameSelection, EnterIndentsAfterBeginAndPutsEndUnderItsBegin) {
  const struct {
    const char* text;
    int line, column;
    const char* after;
  } cases[] = {
      {"begin x", 0, 7, "begin x\n\t\n"},
      {"begin x end", 0, 11, "begin x end\n\n"},
      {"  begin\n\tx end", 1, 3, "  begin\n\tx \n  end\n"},
      {"beginning", 0, 9, "beginning\n\n"},
  };
  for (const auto& c : cases) {
    TextEditFrame* editor = Editing(c.text, c.line, c.column, true);
    editor->WhenKey(kKeyEnter, "");
    EXPECT_EQ(Text(editor), c.after) << c.text;
  }
}

TEST_F(EditorFrameSelection, ADragSelectsADoubleClickTakesAWordAndAPressOnItKeepsIt) {
  TextEditFrame* editor = Editing("alpha beta\ngamma", 0, 0, false);
  // Drawn once, the lines stand right of the mark line.
  PaintSurface surface(320, 120);
  XY drawnAt = editor->document->DrawPosition();
  WH drawnSize{0, 0};
  editor->document->DrawSelf(drawnAt, drawnSize);
  const auto at = [editor](int line, int column) {
    CodeLine* shown = line ? editor->firstLine->NextLine() : editor->firstLine;
    const XY origin = editor->document->DrawPosition();
    const float height = shown->UpdateLineSize().h;
    // The middle of the character at the column.
    const float before = ((column ? shown->GetStringSize(0, column).w : 0.0f) + shown->GetStringSize(0, column + 1).w) / 2;
    // Columns are hit where the line was last drawn; lines go down from the
    // document's place.
    return XY{shown->position.x + before, origin.y + height * float(line) + height / 2};
  };
  const auto pointer = [editor](int code, XY point) {
    testing_support::StubEvent event(code, point);
    editor->WhenEvent(nullptr, code, &event);
  };
  pointer(kEventButtonPress, at(0, 1));
  pointer(kEventDrag, at(1, 3));
  pointer(kEventButtonRelease, at(1, 3));
  EXPECT_EQ(editor->SelectedText(), "lpha beta\ngam");

  pointer(kEventDoubleClick, at(0, 8));
  EXPECT_EQ(editor->SelectedText(), "beta");
  EXPECT_EQ(editor->caretColumn, 10);

  TESetting* settings = editor->Settings();
  settings->option |= kTEDragDrop;
  pointer(kEventButtonPress, at(0, 7));
  EXPECT_EQ(editor->SelectedText(), "beta") << "a press on the selection keeps it";
  pointer(kEventButtonRelease, at(0, 7));
  EXPECT_FALSE(editor->HasSelection()) << "released where it was pressed";
  EXPECT_EQ(Text(editor), "alpha beta\ngamma\n");
}

}  // namespace

namespace {

// What reaches the editor from outside its text: the mark line's presses,
// a host's tool panel, dropped files and a change of the device scale.
class EditorFrameTools : public EditorFrameKeys {
 protected:
  NamedObject* Made(const char* type, const char* name, NamedObject* parent) {
    NamedObject* made = context_.GetObjectClass(type)->NewObject(name, parent);
    made->Initialize();
    return made;
  }
  XY LineMiddle(TextEditFrame* editor, int line) {
    const float height = editor->firstLine->UpdateLineSize().h;
    const float onMark = editor->Frame::LeftFrameMargin() + editor->markLine->width / 2;
    return XY{editor->DrawPosition().x + onMark, editor->document->DrawPosition().y + height * (float(line) + 0.5f)};
  }
};

TEST_F(EditorFrameTools, TheMarkLineSelectsWholeLinesAndDragsOverThem) {
  TextEditFrame* editor = Editing("alpha\nbeta\ngamma", 0, 0, false);
  ASSERT_NE(editor->markLine, nullptr);
  EXPECT_TRUE(editor->InMarkLine(LineMiddle(editor, 0)));
  const auto mark = [editor](int code, XY point) {
    testing_support::StubEvent event(code, point);
    return editor->markLine->WhenEvent(nullptr, code, &event);
  };
  mark(kEventButtonPress, LineMiddle(editor, 1));
  EXPECT_EQ(editor->SelectedText(), "beta\n") << "the line with its line feed";
  EXPECT_EQ(editor->selection.state, 2);
  EXPECT_EQ(editor->caretLine, editor->firstLine->PreviousLine()) << "the caret at the selection's end";
  mark(kEventDrag, LineMiddle(editor, 2));
  EXPECT_EQ(editor->SelectedText(), "beta\ngamma\n") << "down to the end of the last line";
  mark(kEventButtonRelease, LineMiddle(editor, 2));
  mark(kEventButtonPress, LineMiddle(editor, 9));
  EXPECT_FALSE(editor->HasSelection()) << "below the last line the selection goes";
  CodeLine* line = nullptr;
  EXPECT_EQ(editor->LineAt(LineMiddle(editor, -1), line), -1);
  EXPECT_EQ(editor->LineAt(LineMiddle(editor, 9), line), kBelowLastLine);
  EXPECT_EQ(editor->LineAt(LineMiddle(editor, 2), line), 2);
}

TEST_F(EditorFrameTools, TheToolPanelShowsTheOptionsAndTheCaretAndActsOnThem) {
  TextEditFrame* editor = Editing("one\n\ttwo three", 0, 0, true);
  NamedObject* panel = Made("Frame", "Tools", nullptr);
  NamedObject* options = Made("Frame", "TOption", panel);
  auto* drag = dynamic_cast<DrawingButton*>(Made("ButtonIcon", "TDrag", options));
  auto* indent = dynamic_cast<DrawingButton*>(Made("ButtonIcon", "TIndent", options));
  auto* margin = dynamic_cast<DrawingButton*>(Made("ButtonIcon", "TMargin", options));
  NamedObject* place = Made("Frame", "LineCol", panel);
  NamedObject* lineInput = Made("TextInput", "TLine", place);
  NamedObject* columnInput = Made("TextInput", "TCol", place);
  NamedObject* bigger = Made("ButtonIcon", "TBigger", panel);
  ASSERT_TRUE(drag && indent && margin);
  editor->Settings()->option = kTESmartIndent;
  editor->SetToolPanel(panel);
  EXPECT_FALSE(drag->IsOn());
  EXPECT_TRUE(indent->IsOn());
  EXPECT_TRUE(margin->IsOn()) << "the mark line shows";
  EXPECT_STREQ(lineInput->GetText(), "1");
  EXPECT_STREQ(columnInput->GetText(), "1");

  editor->MoveCaretTo(editor->firstLine->NextLine(), 2);
  EXPECT_STREQ(lineInput->GetText(), "2") << "the caret's line, from 1";
  EXPECT_STREQ(columnInput->GetText(), "6") << "its display column, the tab expanded";

  drag->SetState(1.0f, 0);
  editor->ToolAction(drag, 30);
  EXPECT_TRUE(editor->DragDropEnabled());
  margin->SetState(0.0f, 0);
  editor->ToolAction(margin, 30);
  EXPECT_EQ(editor->LeftFrameMargin(), editor->Frame::LeftFrameMargin()) << "the mark line hidden";
  margin->SetState(1.0f, 0);
  editor->ToolAction(margin, 30);

  lineInput->SetText("1", 0);
  editor->ToolAction(lineInput, 400);
  EXPECT_EQ(editor->caretLine, editor->firstLine);
  columnInput->SetText("3", 0);
  editor->ToolAction(columnInput, 400);
  EXPECT_EQ(editor->caretColumn, 2);

  const int size = editor->Settings()->font_size;
  editor->Settings()->font_size = 16;
  editor->ToolAction(bigger, 31);
  EXPECT_EQ(editor->Settings()->font_size, 19);
  editor->Settings()->font_size = size;
  editor->Settings()->option &= ~uint32_t(kTEDragDrop);
  TreeNode::Free(panel);
  EXPECT_EQ(editor->toolPanel, nullptr) << "a deleted panel is let go";
}

TEST_F(EditorFrameTools, ADroppedTextFileBecomesTheTextAndOthersAreRefused) {
  TextEditFrame* editor = Editing("kept", 0, 0, false);
  const std::string folder = testing::TempDir();
  const std::string text = folder + "/dropped notes.txt", picture = folder + "/dropped.png",
                    script = folder + "/dropped.yobj";
  for (const std::string& file : {text, picture, script}) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("from the file\n", out);
    std::fclose(out);
  }
  editor->OpenDroppedFiles({picture, script});
  EXPECT_EQ(Text(editor), "kept\n") << "a picture and a script are not text";
  editor->OpenDroppedFiles({text});
  EXPECT_EQ(Text(editor), "from the file\n");
  for (const std::string& file : {text, picture, script}) std::remove(file.c_str());
}

TEST_F(EditorFrameTools, AChangedDeviceScaleMeasuresTheLinesAfresh) {
  TextEditFrame* editor = Editing("alpha\nbeta", 1, 2, false);
  editor->document->linesMeasured = 0;
  EXPECT_FALSE(editor->EnvironmentChanged(1));
  EXPECT_EQ(editor->document->linesMeasured, 0u);
  EXPECT_TRUE(editor->EnvironmentChanged(2));
  EXPECT_GE(editor->document->linesMeasured, 2u) << "every line";
  EXPECT_EQ(editor->caretColumn, 2);
}

}  // namespace

namespace {

// The pointer at a pixel of the window.
class PointerAt : public testing_support::StubEvent {
 public:
  PointerAt(int px, int py) : StubEvent(kEventPointerMove), px_(px), py_(py) {}
  void PixelPosition(int& px, int& py) override {
    px = px_;
    py = py_;
  }

 private:
  int px_, py_;
};

TEST_F(EditorFrameTools, OverASelectionThatMayBeDraggedThePointerShowsTheMoveCursor) {
  TextEditFrame* editor = Editing("alpha beta", 0, 0, false);
  context_.LoadAppCursors();
  NamedObject* move = StockCursorByName("Move4Way");
  NamedObject* beam = StockCursorByName("IBeam");
  ASSERT_NE(move, beam);
  context_.keyboardState = kKeyStatusShift;
  for (int i = 0; i < 5; ++i) editor->WhenKey(kKeyRight, "");
  context_.keyboardState = 0;
  os::Region shown;
  ASSERT_TRUE(editor->selectionMark->GetThisClipRegion(false, shown));
  const os::IRect box = shown.Box();
  const auto cursorAt = [editor](int px, int py) {
    PointerAt event(px, py);
    EXPECT_EQ(editor->WhenEvent(nullptr, kEventPointerMove, &event), 0) << "the move stops at the editor";
    return editor->GetCursor();
  };
  const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
  EXPECT_EQ(cursorAt(x, y), beam) << "without the DragDrop option";
  editor->Settings()->option |= kTEDragDrop;
  EXPECT_EQ(cursorAt(x, y), move);
  EXPECT_EQ(cursorAt(box.right + 40, y), beam) << "beside the selection";
  editor->Settings()->option &= ~uint32_t(kTEDragDrop);
}

}  // namespace
