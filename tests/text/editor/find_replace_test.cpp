// Find and replace natively: Replace All round the document from any
// caret doubling every "a" and undone by one Ctrl+Z, the senders and
// requests the editor takes, the word where the selection starts, Ctrl+F and Ctrl+H opening their dialogues
// only with their styles, a dialogue forgetting a deleted editor, Enter in
// the find field finding and remembering the text for the next dialogue,
// and the Up and Down pair keeping exactly one on.
#include "engine/text/editor/find_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/editor/input_history.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

// Drives the multi-line editor and its find dialogue by calling their key, notify and search
// methods directly, then judges them by text, caret, selection and returned counts. The modules
// are registered once for the suite, before a fixture asks the context for classes by name, and
// the fonts are loaded before the window is made. Editors are children of that window, which
// TearDown frees, while dialogues hang from the parent a test picks. GetText ends the last line
// with a newline too, so expected texts carry one more than the text passed in.
class EditorFindReplace : public testing::Test {
 protected:
  static constexpr EngineModule kModules[] = {kDrawingModule, kUiModule, kTextModule};
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  TextEditFrame* Editor(const char* text, uint32_t style = 0) {
    auto* frame = dynamic_cast<TextEditFrame*>(context_.GetObjectClass("TextEditFrame")->NewObject(nullptr, window_));
    frame->style = style;
    frame->width = 300;
    frame->height = 200;
    frame->Initialize();
    frame->flags |= kObjStatementRun;
    frame->SetEditorText(text, 0);
    return frame;
  }
  FindDialog* Dialogue(NamedObject* parent, uint32_t options = 0) {
    auto* dialogue = dynamic_cast<FindDialog*>(context_.GetObjectClass("FindDialog")->NewObject(nullptr, parent));
    // The options must be in place before Initialize, which builds findTemplate: they decide which
    // buttons and fields the form gets.
    dialogue->options = options;
    dialogue->Initialize();
    return dialogue;
  }
  // Holds Ctrl in the context's keyboard state just for this call; left set, it would also colour
  // the keys a test sends afterwards. The answer says whether the editor took the key, not whether
  // a dialogue opened.
  bool Ctrl(TextEditFrame* editor, char key) {
    context_.keyboardState = kKeyStatusCtrl;
    const char text[2] = {key, 0};
    const bool taken = editor->WhenAcceleratorKey(unsigned(key), text);
    context_.keyboardState = 0;
    return taken;
  }
  // Looks among the window's children, so a dialogue made with an editor as its parent is not
  // found here. Child order is kept, which lets a test take index 1 as the dialogue opened second.
  std::vector<FindDialog*> Dialogues() {
    std::vector<FindDialog*> found;
    for (TreeNode* node : ChildrenOf(window_))
      if (auto* dialogue = dynamic_cast<FindDialog*>(node)) found.push_back(dialogue);
    return found;
  }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
};

// The replacement contains the searched text, so a search that looked again at what it had just
// written would not end. The count is 4 in "aaaa", 3 in "banana" and 1 in "xyz a", 8 in all; the
// capital in "Apple" does not match, as case counts here.
TEST_F(EditorFindReplace, ReplaceAllDoublesEveryAFromAnyCaretAndOneUndoRestores) {
  const char* text = "aaaa\nbanana Apple\n\nxyz a";
  const std::string doubled = "aaaaaaaa\nbaanaanaa Apple\n\nxyz aa\n";
  const struct {
    int line;
    int column;
    bool upward;
  } cases[] = {{0, 0, false}, {0, 2, false}, {1, 3, false}, {3, 5, false},
               {0, 0, true},  {0, 2, true},  {1, 3, true},  {3, 5, true}};
  for (const auto& c : cases) {
    // A fresh editor for each case gives each its own undo history, so the single Ctrl+Z below can
    // take back nothing but this replacement.
    TextEditFrame* editor = Editor(text);
    CodeLine* line = editor->firstLine;
    for (int i = 0; i < c.line; ++i) line = line->NextLine();
    editor->MoveCaretTo(line, c.column);
    EXPECT_EQ(editor->ReplaceAllText("a", "aa", c.upward), 8) << c.line << ":" << c.column << " up " << c.upward;
    EXPECT_EQ(std::string(editor->GetText()), doubled) << c.line << ":" << c.column << " up " << c.upward;
    EXPECT_EQ(editor->caretLine, line) << "the caret stays";
    // The column is kept as a number, not moved along with the text: from 1:3 the caret stood
    // after "ban" and now stands after "baa".
    EXPECT_EQ(editor->caretColumn, c.column);
    EXPECT_TRUE(Ctrl(editor, 'z'));
    EXPECT_EQ(std::string(editor->GetText()), std::string(text) + "\n") << "one Ctrl+Z takes all back";
  }
  TextEditFrame* editor = Editor("banana");
  // Taking the first "an" out of "banana" leaves "bana", with the next match at column 1, exactly
  // where the first one was. A search that stepped past that place would miss it and count 1.
  EXPECT_EQ(editor->ReplaceAllText("an", "", false), 2);
  EXPECT_EQ(std::string(editor->GetText()), "ba\n") << "emptied matches go, the search goes on where they were";
  EXPECT_EQ(editor->caretColumn, 0);
  EXPECT_EQ(editor->ReplaceAllText("", "x", false), 0) << "an empty text finds nothing";
}

// Find next depends on its sender, while replace and replace all are accepted from the window as
// well. All three share one request, so the steps build on each other: each starts from the
// selection and text the one before it left.
TEST_F(EditorFindReplace, FindNextIsTakenOnlyFromADialogueAndRequestsAreNeeded) {
  TextEditFrame* editor = Editor("one two\ntwo");
  FindRequest request;
  request.findText = "two";
  request.replaceText = "2";
  editor->ActionNotify(window_, kFindNextAction, &request);
  EXPECT_FALSE(editor->HasSelection()) << "find next from another sender";
  EXPECT_EQ(editor->caretColumn, 0);
  FindDialog* dialogue = Dialogue(editor);
  editor->ActionNotify(dialogue, kFindNextAction, nullptr);
  EXPECT_FALSE(editor->HasSelection()) << "no request";
  editor->ActionNotify(dialogue, kFindNextAction, &request);
  EXPECT_TRUE(editor->HasSelection());
  // "two" fills columns 4 to 7 of the first line, and the caret lands at its end.
  EXPECT_EQ(editor->caretColumn, 7);
  editor->ActionNotify(window_, kFindReplaceAction, &request);
  EXPECT_EQ(std::string(editor->GetText()), "one two\n2\n") << "the match after the selected one";
  editor->ActionNotify(window_, kFindReplaceAllAction, &request);
  EXPECT_EQ(std::string(editor->GetText()), "one 2\n2\n");
  TextEditFrame* readOnly = Editor("two", kTextEditReadOnly);
  EXPECT_FALSE(readOnly->ReplaceNext(request));
  EXPECT_EQ(readOnly->ReplaceAllText("two", "2", false), 0);
  EXPECT_EQ(std::string(readOnly->GetText()), "two\n") << "a read-only text stays";
}

TEST_F(EditorFindReplace, NothingFoundChangesNothing) {
  TextEditFrame* editor = Editor("alpha\nbeta");
  editor->MoveCaretTo(editor->firstLine->NextLine(), 2);
  FindRequest request;
  request.findText = "gamma";
  EXPECT_FALSE(editor->FindNext(request));
  EXPECT_FALSE(editor->ReplaceNext(request));
  EXPECT_EQ(editor->ReplaceAllText("gamma", "x", false), 0);
  EXPECT_EQ(std::string(editor->GetText()), "alpha\nbeta\n");
  EXPECT_EQ(editor->caretLine, editor->firstLine->NextLine());
  EXPECT_EQ(editor->caretColumn, 2);
  EXPECT_FALSE(editor->HasSelection());
  EXPECT_TRUE(editor->undo->IsEmpty());
}

// In the first line "call" fills columns 0 to 3, blanks 4 to 7, "next" 8 to 11, and "(" is column
// 12. An anchor inside a word gives the whole word, one on a blank gives the word after it, and an
// operator counts as a word of its own.
TEST_F(EditorFindReplace, MarkedTextIsTheWordWhereTheSelectionStarts) {
  TextEditFrame* editor = Editor("call  \t next(x)\nlast");
  EXPECT_EQ(editor->MarkedText(), "") << "no selection";
  const struct {
    int anchor;
    const char* word;
  } cases[] = {{0, "call"}, {2, "call"}, {4, "next"}, {6, "next"}, {12, "("}, {17, ""}};
  for (const auto& c : cases) {
    // The line is 15 characters long, so column 17 lies past its end; as an anchor it has to give
    // an empty text instead of reading beyond the line.
    editor->selection = TextSelection{editor->firstLine, c.anchor, editor->firstLine, 17, 3};
    EXPECT_EQ(editor->MarkedText(), c.word) << "anchor " << c.anchor;
  }
  CodeLine* last = editor->firstLine->NextLine();
  editor->selection = TextSelection{last, 0, last, 4, 3};
  editor->SetEditorText("other", 0);
  // SetEditorText has replaced the lines, so `last` belongs to the old text. Putting it back by
  // hand imitates a selection that outlived its line.
  editor->selection.anchorLine = last;
  EXPECT_EQ(editor->MarkedText(), "") << "a line no longer in the text";
}

TEST_F(EditorFindReplace, CtrlFAndCtrlHOpenTheirDialoguesOnlyWithTheirStyles) {
  TextEditFrame* plain = Editor("text");
  // Without the styles the editor still takes the key, though nothing opens; the single-line
  // editor below answers false, leaving the key to others.
  EXPECT_TRUE(Ctrl(plain, 'f'));
  EXPECT_TRUE(Ctrl(plain, 'h'));
  EXPECT_TRUE(Dialogues().empty()) << "neither style";
  TextEditFrame* single = Editor("text", kTextEditFindDialog | kTextEditReplaceDialog | kTextEditSingleLine);
  EXPECT_FALSE(Ctrl(single, 'f'));
  EXPECT_FALSE(Ctrl(single, 'H'));
  EXPECT_TRUE(Dialogues().empty()) << "a single line refuses both";

  TextEditFrame* editor = Editor("text", kTextEditFindDialog | kTextEditReplaceDialog);
  EXPECT_TRUE(Ctrl(editor, 'F'));
  ASSERT_EQ(Dialogues().size(), 1u);
  FindDialog* find = Dialogues()[0];
  EXPECT_STREQ(find->Name(), "Find Dialog");
  EXPECT_EQ(find->target, editor);
  ASSERT_NE(find->findTemplate, nullptr);
  EXPECT_NE(find->findTemplate->findNextButton, nullptr);
  EXPECT_EQ(find->findTemplate->replaceField, nullptr) << "the find dialogue does not replace";
  EXPECT_EQ(find->findTemplate->replaceButton, nullptr);
  EXPECT_EQ(find->findTemplate->replaceAllButton, nullptr);
  EXPECT_TRUE(Ctrl(editor, 'h'));
  ASSERT_EQ(Dialogues().size(), 2u) << "a new dialogue at every press";
  FindDialog* replace = Dialogues()[1];
  EXPECT_NE(replace->findTemplate->replaceField, nullptr);
  EXPECT_NE(replace->findTemplate->replaceAllButton, nullptr);

  // The dialogues opened by the keys are children of the window, so they outlive the editor they
  // point at. The editor is taken out with RemoveForDelete before it is freed, and both targets
  // must be null afterwards.
  editor->RemoveForDelete();
  TreeNode::Free(editor);
  EXPECT_EQ(find->target, nullptr) << "the deleted editor is forgotten";
  EXPECT_EQ(replace->target, nullptr);
  FindRequest request;
  request.findText = "text";
  // There is no expectation here: the call passes if a dialogue without a target gets through a
  // find request without a fault.
  find->ActionNotify(find->findTemplate, kFindNextAction, &request);
}

TEST_F(EditorFindReplace, EnterInTheFindFieldFindsAndTheNextDialogueRemembers) {
  TextEditFrame* editor = Editor("say hello\nhello");
  FindDialog* first = Dialogue(editor);
  InputHistory* field = first->findTemplate->findField;
  ASSERT_NE(field, nullptr);
  TextLine* input = TextLineOf(field->list_head);
  ASSERT_NE(input, nullptr);
  input->SetGrabKeyboard();
  for (const char* typed : {"h", "e", "l", "l", "o"}) input->WhenKey(unsigned(typed[0]), typed);
  EXPECT_STREQ(field->InputText(), "hello");
  input->WhenKey(kKeyEnter, "\r");
  EXPECT_EQ(editor->caretLine, editor->firstLine);
  // "hello" starts at column 4 of "say hello", so its end is column 9; the caret began at 0:0, and
  // the second line's match is not reached.
  EXPECT_EQ(editor->caretColumn, 9) << "Enter found the first hello";
  EXPECT_EQ(editor->MarkedText(), "hello");

  // This dialogue has another parent than the first, so the text in its history cannot come from
  // the editor; it has to come from a memo both find fields use.
  FindDialog* second = Dialogue(window_);
  InputHistory* next = second->findTemplate->findField;
  ASSERT_NE(next->memo, nullptr);
  ASSERT_NE(next->memo->FirstItem(), nullptr);
  EXPECT_STREQ(next->memo->FirstItem(), "hello") << "the fields of every dialogue share one history";
  EXPECT_NE(second->findTemplate->replaceField->memo, next->memo) << "finding and replacing keep their own";
}

TEST_F(EditorFindReplace, UpAndDownKeepExactlyOneOn) {
  FindDialog* dialogue = Dialogue(window_);
  FindTemplate* form = dialogue->findTemplate;
  ASSERT_NE(form->upButton, nullptr);
  ASSERT_NE(form->downButton, nullptr);
  EXPECT_TRUE(form->downButton->IsOn()) << "searches start downwards";
  // Plays a whole click without mouse events: the pressed phase is set by hand, then the press and
  // release steps run in the order a real click takes.
  const auto click = [](ButtonText* button) {
    button->phase = kPhasePressed;
    button->ButtonPress();
    button->ReleaseStep(nullptr);
  };
  click(form->upButton);
  EXPECT_TRUE(form->upButton->IsOn());
  EXPECT_FALSE(form->downButton->IsOn()) << "Up turned Down off";
  EXPECT_TRUE(form->Request().upward);
  // A plain toggle would go off at the second click and leave the search without a direction.
  click(form->upButton);
  EXPECT_TRUE(form->upButton->IsOn()) << "Up again leaves Up on";
  EXPECT_FALSE(form->downButton->IsOn());
  click(form->downButton);
  EXPECT_FALSE(form->upButton->IsOn());
  EXPECT_FALSE(form->Request().upward);

  // Options take parts away: a dialogue made with 0 has the direction buttons, and this value
  // leaves only the parts the form cannot do without, among them the find field and Cancel.
  FindDialog* bare = Dialogue(window_, 0x3ff);
  EXPECT_NE(bare->findTemplate->findField, nullptr) << "the find field is always there";
  EXPECT_NE(bare->findTemplate->cancelButton, nullptr);
  EXPECT_EQ(bare->findTemplate->findNextButton, nullptr);
  EXPECT_EQ(bare->findTemplate->wholeWordBox, nullptr);
  EXPECT_EQ(bare->findTemplate->upButton, nullptr);
  EXPECT_EQ(bare->findTemplate->downButton, nullptr);
  EXPECT_EQ(bare->findTemplate->replaceField, nullptr);
}

}  // namespace
