// Shortcut letters: found in either case for ASCII letters, exactly for
// anything else, and added in parentheses when the text lacks them.
#include "engine/ui/controls/text/shortcut_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/platform/draw/font_node.h"

namespace {

class ShortcutText : public testing::Test {
 protected:
  ShortcutText() { context.LoadAppFonts(); }
  FontNode* Font() { return context.stockFont; }
  AppContext context;
};

TEST_F(ShortcutText, FindsTheLetterOrAppendsItInParentheses) {
  struct Case {
    const char* text;
    char letter;
    const char* shown;
    char found;
    int before;  // bytes of text in front of the letter; -1 none
  };
  const Case cases[] = {
      {"Save", 's', "Save", 'S', 0}, {"Open", 'x', "Open(x)", 0, -1}, {"File", '1', "File(1)", 0, -1},
      {"Exit", 'I', "Exit", 'i', 2}, {"Tab 2", '2', "Tab 2", '2', 4}, {"open", 'O', "open", 'o', 0},
      {"a-b", '-', "a-b", '-', 1},   {"", 'q', "(q)", 0, -1},
  };
  ASSERT_NE(Font(), nullptr);
  for (const Case& c : cases) {
    std::string text = c.text;
    const ShortcutMark mark = FindShortcutChar(text, c.letter, Font());
    EXPECT_EQ(text, c.shown) << c.text;
    EXPECT_EQ(mark.letter, c.found) << c.text;
    EXPECT_EQ(mark.Found(), c.before >= 0) << c.text;
    const float offset = c.before >= 0 ? Font()->StringSize(c.text, c.before).w : -1.0f;
    EXPECT_FLOAT_EQ(mark.offset, offset) << c.text;
  }
}

TEST_F(ShortcutText, ABlankOrNoLetterIsNoShortcut) {
  EXPECT_FALSE(IsShortcutLetter(0));
  EXPECT_FALSE(IsShortcutLetter(' '));
  EXPECT_TRUE(IsShortcutLetter('x'));
}

}  // namespace
