// Text inputs: number-only typing, Escape, Enter without a handler, the
// password look and its mend (nothing of its text leaves it), the growth of
// an AutoExpand input, undo and redo by the keyboard, pasting several lines
// and dragging the selected text.
#include "engine/ui/controls/text/text_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Drives text inputs through the entry points a running window would use (keys, accelerators,
// pointer events, the long-press timer, menu choices) and checks the content, cursor, selection,
// clip text and undo records that result. The fixture puts every input under a 600 by 300 pixel
// frame whose ActionNotify appends to a vector, so a test can read which codes the parent received
// and in what order. Modifier keys are not part of a key call: the inputs take them from the
// context's keyboardState, which must be set before the call and cleared after it. Many
// expectations depend on GrabKeyboard coming first, because it saves the text that Escape, or a
// number out of range, falls back to.
constexpr EngineModule kTextInputTestModules[] = {kDrawingModule, kUiModule};
// Bits of keyboardState, so they can be combined: Ctrl+Shift is 2 | 1 = 3.
constexpr unsigned kShift = 1;
constexpr unsigned kCtrl = 2;

// A frame that logs the action codes its children send it.
class ActionLog : public Frame {
 public:
  // Keeps a reference to the fixture's vector, not a copy, so the vector must outlive the frame.
  // TearDown frees the frame before the fixture's members are destroyed.
  ActionLog(unsigned long classId, std::vector<int>& log) : Frame(classId, "root", nullptr), log_(log) {}
  // Sender and payload are dropped; the tests compare nothing but the sequence of codes.
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back(code);
    return 0;
  }

 private:
  std::vector<int>& log_;
};

class TextInputTest : public testing::Test {
 protected:
  // Must run before any fixture is set up: SetUp looks up the class "Frame" and Make the class
  // "TextInput" by name.
  static void SetUpTestSuite() { RegisterModules(kTextInputTestModules); }
  void SetUp() override {
    // Several tests measure text with the font of the line and assert that it is not null, so the
    // fonts are loaded before any input exists.
    context_.LoadAppFonts();
    root_ = new ActionLog(context_.GetObjectClass("Frame")->ClassID(), actions_);
    // A length in pixels is written as kGeoPixelZero plus the number of pixels. The 600 by 300
    // matter to the growth tests: an input at x = 560 has 40 pixels left to the right edge.
    root_->width = kGeoPixelZero + 600;
    root_->height = kGeoPixelZero + 300;
    root_->Initialize();
  }
  void TearDown() override {
    context_.keyboardState = 0;
    TreeNode::Free(root_);
  }

  // Builds an input the way a loaded object gets its state: attributes first, then Initialize,
  // which turns them into a working line. A null text leaves the attribute unset, while "" sets an
  // empty one.
  TextLine* Make(uint32_t style, const char* text = nullptr) {
    auto* input = new TextLine(context_.GetObjectClass("TextInput")->ClassID(), "input", root_);
    input->style = style;
    input->x = 0;
    input->y = 0;
    input->width = kGeoPixelZero + 200;
    // The attribute gets a string of its own, never the literal of the test.
    if (text) input->text = NewString(text);
    input->Initialize();
    // Set after Initialize, to the end of the text, so that typed characters are appended: "kept"
    // gives cursor 4, and typing "123" then yields "kept123".
    input->cursor = text ? int(std::string(text).size()) : 0;
    return input;
  }
  // Sends one WhenKey per character, with both the key code and the one-character string a
  // keyboard would deliver. The cast keeps bytes above 127 from turning into negative codes.
  static void Type(TextLine* input, const std::string& keys) {
    for (char c : keys) {
      const char chars[2] = {c, 0};
      input->WhenKey(static_cast<unsigned char>(c), chars);
    }
  }
  // Holds the modifiers down for this one call. Resetting them matters because the state lives in
  // the shared context: a Ctrl left behind would still be seen by the next Type.
  void Accelerator(TextLine* input, unsigned modifiers, char key) {
    context_.keyboardState = modifiers;
    input->WhenAcceleratorKey(static_cast<unsigned char>(key), "");
    context_.keyboardState = 0;
  }

  AppContext context_;
  std::vector<int> actions_;
  ActionLog* root_ = nullptr;
};

// The filter judges a key by the text already there. An 'x' passes after a lone "0" but not after
// "00" or on an empty line, and hex digits pass once a 0x prefix stands, also behind a sign, as in
// "-0X" + 'F'. The point needs kTextLineDecimal as well, and kTextLineNoSign refuses '-' while it
// still takes '+'.
TEST_F(TextInputTest, NumberOnlyTypingLetsSignsDigitsAndHexThrough) {
  struct Case {
    uint32_t style;
    const char* before;
    char key;
    const char* after;
  } cases[] = {
      {kTextLineNumberOnly, "", '-', "-"},
      {kTextLineNumberOnly, "", '+', "+"},
      {kTextLineNumberOnly, "", '7', "7"},
      {kTextLineNumberOnly, "", 'x', ""},
      {kTextLineNumberOnly, "0", 'x', "0x"},
      {kTextLineNumberOnly, "00", 'x', "00"},
      {kTextLineNumberOnly, "0", 'a', "0"},
      {kTextLineNumberOnly, "0x", 'a', "0xa"},
      {kTextLineNumberOnly, "-0X", 'F', "-0XF"},
      {kTextLineNumberOnly, "1", 'g', "1"},
      {kTextLineNumberOnly, "1", '.', "1"},
      {kTextLineNumberOnly | kTextLineDecimal, "1", '.', "1."},
      {kTextLineNoSign, "", '-', ""},
      {kTextLineNoSign, "", '+', "+"},
      {0, "", 'x', "x"},
  };
  for (const Case& c : cases) {
    // A new input for each case, so no cursor, selection or undo record of one case can influence
    // the next.
    TextLine* input = Make(c.style, c.before);
    Type(input, std::string(1, c.key));
    EXPECT_EQ(input->Content(), c.after) << "\"" << c.before << "\" + '" << c.key << "', style " << c.style;
    EXPECT_STREQ(input->GetText(), c.after) << "the text attribute follows the line";
    input->RemoveForDelete();
    TreeNode::Free(input);
  }
}

TEST_F(TextInputTest, EscapeRestoresTheTextOfTheGrab) {
  TextLine* input = Make(0, "kept");
  // The grab is what saves "kept". It has to come before the typing, or Escape would have another
  // text to return to.
  input->GrabKeyboard();
  Type(input, "123");
  EXPECT_EQ(input->Content(), "kept123");
  input->WhenKey(kKeyEsc, "");
  EXPECT_EQ(input->Content(), "kept");
}

TEST_F(TextInputTest, EnterWithoutHandlerOrConnectionsTellsTheParent) {
  TextLine* input = Make(0, "go");
  // Drops whatever the set-up may have reported, so that the comparison below demands exactly one
  // code for the Enter key.
  actions_.clear();
  EXPECT_TRUE(input->WhenKey(kKeyEnter, ""));
  EXPECT_EQ(actions_, std::vector<int>{kTextLineEnter});
}

// Compares pixels with an ordinary input that shows "****". The four characters of the password
// have different shapes and widths, so a real glyph, or a star spaced by the width of the hidden
// character, would make the two pictures differ.
TEST_F(TextInputTest, APasswordDrawsAStarForEveryByte) {
  PaintSurface secret(220, 40);
  PaintSurface stars(220, 40);
  TextLine* hidden = Make(kTextLinePassword, "a W;");
  TextLine* shown = Make(0, "****");
  XY at{0, 0};
  // Both inputs are drawn with the same place and size, which leaves the text as the one thing
  // that can differ.
  WH size = hidden->SizeBeforeTransform();
  {
    // The block ends this drawing context before the second one is opened on the other surface,
    // and both are gone before the bitmaps are read.
    DeviceGC gc(&secret.device);
    hidden->DrawSelf(at, size);
  }
  {
    DeviceGC gc(&stars.device);
    shown->DrawSelf(at, size);
  }
  // Guards the comparison that follows: two surfaces left blank would be equal too.
  EXPECT_GT(CountNotWhite(secret.Bitmap()), 0);
  EXPECT_TRUE(SamePixels(secret.Bitmap(), stars.Bitmap()));
}

// Tries each way a text could leave the input: undo records, copy, cut, dragging, the string kept
// for the settings, and the memory left after Clearance. Typing and selecting still have to work.
TEST_F(TextInputTest, APasswordKeepsItsTextToItself) {
  TextLine* input = Make(kTextLinePassword, "");
  Type(input, "secret");
  EXPECT_EQ(input->Content(), "secret");
  Accelerator(input, kCtrl, 'z');
  // With no records Ctrl+Z has nothing to step back to, so the typed text stays whole instead of
  // losing its last letter.
  EXPECT_EQ(input->Content(), "secret") << "no undo records";
  EXPECT_EQ(input->undo.Count(), 0);
  Accelerator(input, kCtrl, 'a');
  ASSERT_TRUE(input->HasSelection());
  Accelerator(input, kCtrl, 'c');
  EXPECT_TRUE(input->clipText.empty()) << "no copy";
  Accelerator(input, kCtrl, 'x');
  EXPECT_EQ(input->Content(), "secret") << "no cut";
  EXPECT_TRUE(input->clipText.empty());
  // Cursor 6 lies outside the marked range 0 to 2. In an ordinary input this same sequence moves
  // the marked text to the cursor, as the dragging test shows.
  input->cursor = 6;
  input->MarkText(0, 2, 0);
  input->MarkMove(0);
  EXPECT_EQ(input->Content(), "secret") << "no drag-out";
  EXPECT_EQ(input->GetRegiterString(), nullptr) << "nothing for the settings";
  input->GrabKeyboard();
  // Even a password is saved by the grab, since falling back needs it. That is a second copy of
  // the secret, which Clearance must empty along with the attribute and the line.
  EXPECT_EQ(input->savedContent, "secret");
  input->Clearance();
  EXPECT_TRUE(input->savedContent.empty());
  EXPECT_EQ(input->text, nullptr);
  EXPECT_FALSE(input->line);
}

TEST_F(TextInputTest, AnAutoExpandInputFitsItsTextWithSixteenPixelsAndFiveMore) {
  TextLine* input = Make(kTextLineAutoExpand, "");
  input->SetText("Hello there", 1);
  // The expected size is measured with the line's own font, so the test holds whichever font was
  // loaded. The 11 passed below is the length of "Hello there".
  FontNode* font = input->line->GetStringFont(0);
  ASSERT_NE(font, nullptr);
  const WH text = font->StringSize("Hello there", 11);
  const WH size = input->SizeBeforeTransform();
  // Eight pixels on the left and eight on the right make the sixteen; the height gets five in
  // total.
  EXPECT_NEAR(size.w, text.w + 2 * PixelLength(8), 1e-4);
  EXPECT_NEAR(size.h, text.h + PixelLength(5), 1e-4);
}

// Calls Expand on the line directly, so the growth is tested apart from SetText. Four states
// follow: not expanding, room enough, too little room, and a position outside the parent.
TEST_F(TextInputTest, AnExpandingEditLineGrowsItsOwnerOnlyIntoTheParentsRoom) {
  TextLine* input = Make(0, "");
  EditLine& line = *input->line;
  line.SetText("Wide enough text");
  const WH before = input->SizeBeforeTransform();
  line.Expand();
  EXPECT_EQ(input->SizeBeforeTransform().w, before.w) << "a line that does not expand leaves its owner alone";

  // From here on the same call resizes the owner; the text has not changed since the first call.
  line.expand = true;
  FontNode* font = line.GetStringFont(0);
  ASSERT_NE(font, nullptr);
  const WH text = font->StringSize("Wide enough text", 16);
  line.Expand();
  EXPECT_NEAR(input->SizeBeforeTransform().w, text.w + 2 * PixelLength(8), 1e-4);
  EXPECT_NEAR(input->SizeBeforeTransform().h, text.h + PixelLength(5), 1e-4);

  // At 560, 290 in the frame of 600 by 300 about 40 by 10 pixels remain, less than the text needs.
  // The expected values use ClientSize, because that is the room that limits the growth.
  input->x = kGeoPixelZero + 560;
  input->y = kGeoPixelZero + 290;
  const WH room = root_->ClientSize();
  line.Expand();
  EXPECT_NEAR(input->SizeBeforeTransform().w, room.w - input->Position().x, 1e-4);
  EXPECT_NEAR(input->SizeBeforeTransform().h, room.h - input->Position().y, 1e-4);

  // Beyond the right edge the remaining room is negative, about 600 - 700 = -100 pixels. The width
  // must stop at one pixel instead of following it below zero.
  input->x = kGeoPixelZero + 700;
  line.Expand();
  EXPECT_NEAR(input->SizeBeforeTransform().w, PixelLength(1), 1e-4) << "outside the room: one pixel, never less";
}

// Each typed letter is a step of its own, and replacing a selection is one step although it
// deletes and inserts. The content runs "abc", "x", undo "abc", redo "x", undo "abc", undo "ab",
// redo "abc".
TEST_F(TextInputTest, ControlZUndoesAndControlShiftZRedoes) {
  TextLine* input = Make(0, "");
  Type(input, "abc");
  Accelerator(input, kCtrl, 'a');
  Type(input, "x");
  EXPECT_EQ(input->Content(), "x") << "typing replaces the selection";
  Accelerator(input, kCtrl, 'z');
  EXPECT_EQ(input->Content(), "abc") << "one step restores the selection";
  // With Shift held the key arrives as a capital 'Z', and it must redo; the plain 'z' undoes.
  Accelerator(input, kCtrl | kShift, 'Z');
  EXPECT_EQ(input->Content(), "x");
  EXPECT_EQ(input->cursor, 1);
  Accelerator(input, kCtrl, 'z');
  Accelerator(input, kCtrl, 'z');
  EXPECT_EQ(input->Content(), "ab");
  // Ctrl+Y is a second way to redo.
  Accelerator(input, kCtrl, 'y');
  EXPECT_EQ(input->Content(), "abc");
}

// An input has a single line, so a paste ends at the first line break, and the "\r" of a "\r\n"
// must not slip in either.
TEST_F(TextInputTest, PastingSeveralLinesInsertsTheFirst) {
  TextLine* input = Make(0, "<>");
  input->cursor = 1;
  input->TextPaste("one\r\ntwo\nthree", nullptr);
  EXPECT_EQ(input->Content(), "<one>");
  // The cursor ends behind the inserted text: 1 + 3 letters = 4. The next paste therefore lands
  // between "one" and ">".
  EXPECT_EQ(input->cursor, 4);
  input->clipText = "kept\nlost";
  Accelerator(input, kCtrl, 'v');
  EXPECT_EQ(input->Content(), "<onekept>") << "without a system clipboard the own clip text";
}

// Without a selection a cut must be a complete no-op. Storing the empty selection would wipe what
// was copied earlier.
TEST_F(TextInputTest, CuttingNothingChangesNothing) {
  TextLine* input = Make(0, "abc");
  input->clipText = "before";
  Accelerator(input, kCtrl, 'x');
  EXPECT_EQ(input->Content(), "abc");
  EXPECT_EQ(input->clipText, "before");
}

// Marks "bc" (1 to 3) and drops it at cursor 5, before "f". Taking "bc" out leaves "adef" and
// shifts the target from 5 to 3, so the insertion gives "adebcf"; inserting at the unshifted 5
// would miss the place.
TEST_F(TextInputTest, DraggedSelectionLandsAtTheCursor) {
  TextLine* input = Make(0, "abcdef");
  input->MarkText(1, 3, 0);
  input->cursor = 5;
  input->clipText = "mine";
  input->MarkMove(0);
  EXPECT_EQ(input->Content(), "adebcf");
  EXPECT_EQ(input->clipText, "mine") << "the clip text comes back";
  Accelerator(input, kCtrl, 'z');
  // Removing and inserting must be undone together: a single Ctrl+Z may not stop at "adef".
  EXPECT_EQ(input->Content(), "abcdef") << "the move is one step";
}

TEST_F(TextInputTest, ANumberOutOfRangeFallsBackWhenExamined) {
  TextLine* input = Make(kTextLineNumberOnly, "5");
  // Saves "5" as the text to fall back to, before the new value is set.
  input->GrabKeyboard();
  input->SetText("200000", 1);
  // False reports that the new text was refused. The refusal also leaves no undo record, so Ctrl+Z
  // cannot bring the refused number back.
  EXPECT_FALSE(input->ContentChanged());
  EXPECT_EQ(input->Content(), "5");
  EXPECT_EQ(input->undo.Count(), 0);
}

TEST_F(TextInputTest, AReadOnlyInputIsGreyAndOnlySelectsAndCopies) {
  TextLine* input = Make(kTextLineReadOnly, "fixed");
  EXPECT_TRUE(SamePaintColour(input->bkg_color, PaintLightGrey()));
  Accelerator(input, kCtrl, 'a');
  Accelerator(input, kCtrl, 'c');
  EXPECT_EQ(input->clipText, "fixed");
  input->cursor = 5;
  Accelerator(input, kCtrl, 'v');
  EXPECT_EQ(input->Content(), "fixed");
  // False means the key was not consumed, unlike the Enter key above, which returns true.
  EXPECT_FALSE(input->WhenKey('q', "q"));
}

}  // namespace

namespace {

TEST_F(TextInputTest, MenuChoicesEditAndAReadOnlyInputTakesOnlyCopyAndSelectAll) {
  // Plays the part of a menu. The input tells the choices apart by the name of the object that
  // sends the code, so a plain object named like the entry is enough. It is freed right after the
  // call, so the input may not hold on to it.
  auto choose = [](TextLine* input, const char* entry) {
    auto* item = new NamedObject(KernelType(kKernelObject)->ClassID(), entry, static_cast<NamedObject*>(nullptr));
    input->ActionNotify(item, kTextLineMenuChoice, nullptr);
    TreeNode::Free(item);
  };
  TextLine* input = Make(0, "menu");
  choose(input, "MenuSelectAll");
  choose(input, "MenuCut");
  EXPECT_EQ(input->Content(), "");
  EXPECT_EQ(input->clipText, "menu");
  choose(input, "MenuPaste");
  // The second paste adds to the first: the pasted text is not left selected, and pasting does not
  // use up the clip text.
  choose(input, "MenuPaste");
  EXPECT_EQ(input->Content(), "menumenu");
  // No MenuSelectAll precedes this one, so MenuClear empties the whole text by itself.
  choose(input, "MenuClear");
  EXPECT_EQ(input->Content(), "");
  TextLine* fixed = Make(kTextLineReadOnly, "fixed");
  choose(fixed, "MenuClear");
  choose(fixed, "MenuSelectAll");
  choose(fixed, "MenuCut");
  EXPECT_EQ(fixed->Content(), "fixed");
  // The refused cut must leave the selection in place, since this copy still relies on it.
  choose(fixed, "MenuCopy");
  EXPECT_EQ(fixed->clipText, "fixed");
}

}  // namespace

namespace {

using testing_support::StubEvent;

// The window point of the boundary before character `index`.
XY PointAt(TextLine* input, int index) {
  const XY at = input->DrawPosition();
  // Index 0 has no text before it, so nothing is measured.
  const float before = index > 0 ? input->line->GetStringSize(0, index).w : 0.0f;
  // Counts the text as starting 4 pixels inside the input. The extra third of a pixel puts the
  // point just past the boundary, so rounding cannot push it into the character before. Vertically
  // the point lies in the middle of the input.
  return XY{at.x + PixelLength(4) + before + PixelLength(1) / 3, at.y + input->SizeBeforeTransform().h / 2};
}

// The code goes into the event as well as into the call, and the two must agree. The event lives
// on the stack and is gone once WhenEvent returns.
void Pointer(TextLine* input, int code, XY at) {
  StubEvent event(code, at);
  input->WhenEvent(nullptr, code, &event);
}

// One input passes through the whole life of a selection. Each stage starts from the state the
// previous one left, so the order of the events cannot be changed.
TEST_F(TextInputTest, ThePointerSelectsDragsTheSelectionAndPicksWords) {
  TextLine* input = Make(0, "abcdef");
  Pointer(input, kEventButtonPress, PointAt(input, 1));
  Pointer(input, kEventDrag, PointAt(input, 3));
  Pointer(input, kEventButtonRelease, PointAt(input, 3));
  ASSERT_TRUE(input->HasSelection());
  EXPECT_EQ(input->markAnchor, 1);
  EXPECT_EQ(input->markEnd, 3);
  // Boundary 2 lies inside the selection 1 to 3, so this press must not start a new selection.
  Pointer(input, kEventButtonPress, PointAt(input, 2));
  EXPECT_TRUE(input->moving) << "a press inside the selection starts moving it";
  Pointer(input, kEventDrag, PointAt(input, 5));
  Pointer(input, kEventButtonRelease, PointAt(input, 5));
  // The pointer gives the same result as MarkText and MarkMove in the dragging test: "bc" taken
  // out and put before "f".
  EXPECT_EQ(input->Content(), "adebcf");
  EXPECT_FALSE(input->moving);
  // "adebcf" contains no word break, so the word around boundary 2 is the whole text, 0 to 6.
  Pointer(input, kEventDoubleClick, PointAt(input, 2));
  ASSERT_TRUE(input->HasSelection());
  EXPECT_EQ(input->markAnchor, 0);
  EXPECT_EQ(input->markEnd, 6);
  Pointer(input, kEventButtonPress, PointAt(input, 2));
  // No drag event comes between press and release. Although the two points differ, this counts as
  // a click: the selection goes and the text is not moved.
  Pointer(input, kEventButtonRelease, PointAt(input, 3));
  EXPECT_FALSE(input->HasSelection()) << "a press and a release inside the selection clear it";
  EXPECT_EQ(input->Content(), "adebcf");
}

// The cursor starts at 4, the end of "abcd", and each Shift+Left moves the free end: 4, 3, 2.
TEST_F(TextInputTest, ShiftWithArrowsExtendsTheSelection) {
  TextLine* input = Make(0, "abcd");
  context_.keyboardState = kShift;
  input->WhenKey(kKeyLeft, "");
  input->WhenKey(kKeyLeft, "");
  context_.keyboardState = 0;
  ASSERT_TRUE(input->HasSelection());
  // The anchor stays where the selection began, so it can be greater than the end. Code that reads
  // the two must not assume an order.
  EXPECT_EQ(input->markAnchor, 4);
  EXPECT_EQ(input->markEnd, 2);
  input->WhenKey(kKeyRight, "");
  EXPECT_FALSE(input->HasSelection());
  // Without Shift the arrow collapses the selection to its right end, 4, instead of stepping from
  // the free end 2 to 3.
  EXPECT_EQ(input->cursor, 4) << "Right goes to the selection's right end";
  input->WhenKey(kKeyHome, "");
  input->WhenKey(kKeyDel, "");
  EXPECT_EQ(input->Content(), "bcd") << "Del takes the character at the cursor";
}

}  // namespace

namespace {

// An object connected to an input, logging what the input tells it.
class Listener : public NamedObject {
 public:
  // Made without a parent, so no tree frees it; the test that creates it has to.
  explicit Listener(std::vector<int>& log)
      : NamedObject(KernelType(kKernelObject)->ClassID(), "listener", static_cast<NamedObject*>(nullptr)), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back(code);
    return 0;
  }

 private:
  std::vector<int>& log_;
};

// Connected objects take the place of the parent as receivers. The first input covers the order of
// the codes when a changed text is left, the second an invalid number that is dropped without a
// commit.
TEST_F(TextInputTest, ConnectedObjectsHearKeysCommitsAndTheLossOfTheKeyboard) {
  std::vector<int> heard;
  auto* listener = new Listener(heard);
  TextLine* input = Make(0, "a");
  input->AddConnect(listener, 1);
  input->GrabKeyboard();
  Type(input, "b");
  input->WhenKey(kKeyUp, "");
  input->WhenKey(kKeyPgDn, "");
  input->WhenKey(kKeyBottom, "");
  // The text went from "a" to "ab" since the grab, so a commit is due, and it must come before the
  // notice that the keyboard is lost.
  input->LoseKeyboard();
  const std::vector<int> expected = {kTextLineKeyChanged, kTextLineUp,        kTextLinePageDown,
                                     kTextLineBottom,     kTextLineCommitted, kTextLineKeyboardLost};
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(actions_.empty()) << "the parent hears nothing while objects are connected";
  heard.clear();
  TextLine* number = Make(kTextLineNumberOnly, "5");
  number->AddConnect(listener, 1);
  number->GrabKeyboard();
  Type(number, "00000");
  // Typing does not check the range, so 500000 stands until the input is left.
  EXPECT_EQ(number->Content(), "500000");
  // Forgets the codes the typing caused; what remains to compare is the loss of the keyboard
  // alone.
  heard.clear();
  number->LoseKeyboard();
  EXPECT_EQ(number->Content(), "5") << "out of range: back to the text of the grab";
  EXPECT_EQ(heard, std::vector<int>{kTextLineKeyboardLost}) << "and no commit";
  // Both inputs still exist when the listener is freed, so each connection is cut first; otherwise
  // they would be left pointing at a dead object.
  input->Disconnect(listener);
  number->Disconnect(listener);
  TreeNode::Free(listener);
}

TEST_F(TextInputTest, ALongPressTellsTheParentOnce) {
  TextLine* input = Make(kTextLineLongPress, "hold");
  StubEvent press(kEventButtonPress,
                  XY{input->DrawPosition().x + PixelLength(5), input->DrawPosition().y + PixelLength(5)});
  input->WhenEvent(nullptr, kEventButtonPress, &press);
  // The press itself does no more than arm the bit; the report waits for the timer.
  EXPECT_TRUE(input->lineState & kTextLineLongPressPending);
  actions_.clear();
  // The timer event is delivered by hand, so the test need not wait. It must clear the pending bit
  // as well, so that the same press is not taken for another one later.
  input->WhenTimerEvent(kTimerLongPress, nullptr);
  EXPECT_EQ(actions_, std::vector<int>{kTextLineLongPressed});
  EXPECT_FALSE(input->lineState & kTextLineLongPressPending);
}

}  // namespace

namespace {

// No Initialize is called here: caret and mark must already exist when the function returns. The
// remaining checks tie the arguments to their fields: 1.5 is the width, 40 the buffer size and
// 0.25 the x position.
TEST_F(TextInputTest, CreateTextLineMakesAReadyInput) {
  TextLine* input = CreateTextLine("made", root_, "ready", 1.5f, 40, 0.25f, 0.5f);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->Content(), "ready");
  EXPECT_EQ(input->buff_size, 40);
  EXPECT_FLOAT_EQ(input->SizeBeforeTransform().w, 1.5f);
  EXPECT_FLOAT_EQ(input->x, 0.25f);
  EXPECT_NE(input->caret, nullptr);
  EXPECT_NE(input->mark, nullptr);
}

}  // namespace

namespace {

TEST_F(TextInputTest, ALimitedExpandInputStopsAtItsParentsEdge) {
  // Each pair is a left edge and the expected width in pixels. At 560 the frame leaves 600 - 560 =
  // 40. At 590 it leaves 10, yet the input keeps 16, its lower limit. The -1 marks the case with
  // room enough, where the parent's edge does not limit the text.
  for (auto [left, wide] : {std::pair{560, 40}, std::pair{590, 16}, std::pair{0, -1}}) {
    TextLine* input = Make(kTextLineLimitedExpand, "");
    input->x = kGeoPixelZero + float(left);
    input->SetText("a line of text longer than forty pixels", 1);
    const float w = input->SizeBeforeTransform().w;
    if (wide > 0)
      EXPECT_NEAR(w, PixelLength(1) * float(wide), 1e-4) << "at " << left;
    else
      EXPECT_GT(w, PixelLength(1) * 100) << "room enough: the text's width";
    input->RemoveForDelete();
    TreeNode::Free(input);
  }
}

}  // namespace

namespace {

// The accelerator assigned to the input itself, unlike the Ctrl keys above, marks everything from
// 0 to 9, the length of "all of it". It has to cope without an event, since null is passed.
TEST_F(TextInputTest, TheInputsAcceleratorSelectsItsWholeText) {
  TextLine* input = Make(0, "all of it");
  input->AcceleratorKey(nullptr);
  ASSERT_TRUE(input->HasSelection());
  EXPECT_EQ(input->markAnchor, 0);
  EXPECT_EQ(input->markEnd, 9);
}

}  // namespace
