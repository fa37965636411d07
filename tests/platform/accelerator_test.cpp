/*
 * Turns shortcut texts into a key and a mask of modifier bits, turns such pairs into lookup names,
 * and stores and finds accelerators in a composite by the same pairs. The parser keeps a letter as
 * it is written, while the lookup name uses its lower case, so both spellings reach one entry. The
 * composite tests then add accelerators that press an object or run a script, and delete them by
 * object or by key. The last one frees the owner first, which the stored accelerator has to
 * survive.
 */
#include "engine/platform/accelerator.h"

#include <gtest/gtest.h>

#include "engine/platform/drawing_composite.h"
#include "engine/script/types/key_code.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

// The modifiers are a sum of bits: 1 for Shift, 2 for Ctrl and 4 for Alt, so Shift+Ctrl is 3.
struct AcceleratorCase {
  const char* text;
  unsigned key;
  unsigned long modifiers;
};

TEST(ParseAcceleratorTest, ReadsModifierWordsKeyWordsAndCharacters) {
  // A lone character gets Alt, while a named key such as F2 gets no modifier. Text that is no
  // known word falls back to its first character: "CTRL" in capitals gives C, and F0 and F17 give
  // F because function keys run from F1 to F16. Their codes count up from 0x10000000, so F5 is
  // 0x10000004.
  const AcceleratorCase cases[] = {
      {"Ctrl+S", 'S', 2},
      {"Alt+X", 'X', 4},
      {"Shift+Ctrl+F5", 0x10000004, 3},
      {"Ctrl Shift Del", 8, 3},
      {"Q", 'Q', 4},
      {"?", '?', 4},
      {"F2", 0x10000001, 0},
      {"F16", 0x1000000F, 0},
      {"CTRL+S", 'C', 4},
      {"Ctrl++", '+', 2},
      {"Ctrl+", 0, 2},
      {"F17", 'F', 4},
      {"F0", 'F', 4},
      {"ctrl+pgup", kKeyPgUp, 2},
      {"PgDn", kKeyPgDn, 0},
      {"Ctrl+Space", 32, 2},
      {"shift+esc", kKeyEsc, 1},
      {":", 0, 0},
      {"Ctrl+@", 0, 2},
      {"", 0, 0},
  };
  for (const AcceleratorCase& c : cases) {
    // Starting at 99 shows that both results are written even for an empty text.
    unsigned key = 99;
    unsigned long modifiers = 99;
    ParseAccelerator(c.text, key, modifiers);
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(modifiers, c.modifiers) << c.text;
  }
  unsigned key = 1;
  unsigned long modifiers = 1;
  ParseAccelerator(nullptr, key, modifiers);
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(modifiers, 0u);
}

TEST(ParseAcceleratorTest, LookupNamesEndInTheModifierLetters) {
  // The suffix has one place each for Shift, Ctrl and Alt, in that order, with an underscore for a
  // modifier that is not set.
  EXPECT_EQ(MakeAcceleratorKeyName('s', kAccelCtrl), KeyName('s') + "_C_");
  EXPECT_EQ(MakeAcceleratorKeyName(kKeyF1, kAccelShift | kAccelAlt), KeyName(kKeyF1) + "S_M");
  EXPECT_NE(MakeAcceleratorKeyName('s', kAccelCtrl), MakeAcceleratorKeyName('s', kAccelAlt));
}

TEST(ParseAcceleratorTest, AnUpperCaseLetterIsFiledAsItsLowerCaseLetter) {
  EXPECT_EQ(MakeAcceleratorKeyName('S', kAccelCtrl), "s_C_");
  EXPECT_EQ(MakeAcceleratorKeyName('Z', 0), MakeAcceleratorKeyName('z', 0));
  EXPECT_EQ(MakeAcceleratorKeyName('+', kAccelCtrl), KeyName('+') + "_C_");
  EXPECT_EQ(MakeAcceleratorKeyName(kKeyEnter, 0), KeyName(kKeyEnter) + "___");
}

class AcceleratorTest : public DrawableTest {
 protected:
  AcceleratorTest() { RegisterAcceleratorTypes(); }
};

TEST_F(AcceleratorTest, CompositeAddsFindsAndDeletesAccelerators) {
  auto* window = new DrawingComposite(compositeClass->ClassID(), "window");
  RecordingDrawable* button = Make("button", window);
  RecordingDrawable* other = Make("other", window);
  window->AddAcceleratorObject('S', kAccelCtrl, button);
  window->AddAcceleratorObject('T', kAccelCtrl, button);
  window->AddAcceleratorScript('U', kAccelCtrl, nullptr, other);
  // The cast tells the two kinds apart: one holds a target to press, the other an owner for its
  // script.
  auto* pressing = dynamic_cast<AcceleratorObject*>(window->FindAccelerator('S', kAccelCtrl));
  ASSERT_NE(pressing, nullptr);
  EXPECT_EQ(pressing->target, button);
  EXPECT_EQ(window->FindAccelerator('S', kAccelAlt), nullptr);
  auto* running = dynamic_cast<AcceleratorScript*>(window->FindAccelerator('U', kAccelCtrl));
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->owner, other);

  // Deleting by object removes the first match only.
  window->DeleteAccelerator(button);
  // The button had S and T, added in that order, so S goes and T stays.
  EXPECT_EQ(window->FindAccelerator('S', kAccelCtrl), nullptr);
  EXPECT_NE(window->FindAccelerator('T', kAccelCtrl), nullptr);
  window->DeleteAccelerator(other);
  EXPECT_EQ(window->FindAccelerator('U', kAccelCtrl), nullptr);
  window->DeleteAccelerator('T', kAccelCtrl);
  EXPECT_EQ(window->FindAccelerator('T', kAccelCtrl), nullptr);
  TreeNode::Free(window);
}

TEST_F(AcceleratorTest, AScriptAcceleratorOutlivesItsOwner) {
  auto* window = new DrawingComposite(compositeClass->ClassID(), "window");
  RecordingDrawable* owner = Make("owner", window);
  window->AddAcceleratorScript('U', kAccelCtrl, nullptr, owner);
  owner->RemoveForDelete();
  TreeNode::Free(owner);
  auto* running = dynamic_cast<AcceleratorScript*>(window->FindAccelerator('U', kAccelCtrl));
  ASSERT_NE(running, nullptr);
  // The accelerator must drop its pointer when the owner goes, or the run below would reach into
  // freed memory.
  EXPECT_EQ(running->owner, nullptr);
  // With neither script nor owner the run has nothing to do; the check is that it returns at all.
  running->DoScript(window);
  TreeNode::Free(window);
}

}  // namespace
