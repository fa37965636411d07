// String icons: "Sort" puts the children in the byte order of their texts
// (upper case first) when the view shows leaves; "Add" expands a collapsed
// icon and gives the child the parent's font; renaming in place replaces
// the text, never the name; "@" texts are language keys.
#include "engine/files/string_icon.h"

#include <string>
#include <vector>

#include "engine/platform/draw/font_node.h"
#include "engine/ui/controls/text/text_line.h"
#include "tests/files/icon_view_test_support.h"
#include "tests/platform/stub_event.h"

namespace {

using icon_view_testing::IconViewFixture;
using testing_support::StubEvent;

class StringIconTest : public IconViewFixture {
 protected:
  StringIcon* Fruits() { return Item<StringIcon>("words", "fruits"); }
  static std::vector<std::string> Texts(NamedObject* holder) {
    std::vector<std::string> texts;
    for (TreeNode* n : ChildrenOf(holder))
      if (auto* icon = dynamic_cast<StringIcon*>(n)) texts.emplace_back(icon->text ? icon->text : "-");
    return texts;
  }
  static void Send(Icon* icon, int code, XY at) {
    StubEvent event(code, at);
    icon->WhenEvent(nullptr, code, &event);
  }
  static XY OnText(Icon* icon) {
    const XY origin = icon->DrawPositionBeforeTransform(nullptr);
    const WH item = icon->ThisItemSize();
    return XY{origin.x + item.w * 3 / 4, origin.y + item.h / 2};
  }
};

TEST_F(StringIconTest, SortingPutsTheChildrenInTheByteOrderOfTheirTexts) {
  StringIcon* fruits = Fruits();
  ASSERT_NE(fruits, nullptr);
  ASSERT_TRUE(fruits->Expand());
  EXPECT_EQ(Texts(fruits), (std::vector<std::string>{"Cherry", "apple", "banana"}));
  fruits->Collapse();
  fruits->style |= kIconDescend;
  auto* untitled = new StringIcon(nullptr, fruits);
  untitled->Initialize();
  ASSERT_TRUE(fruits->Expand());
  EXPECT_EQ(Texts(fruits), (std::vector<std::string>{"banana", "apple", "Cherry", "-"}))
      << "an icon without a text stays behind";
  // Without "ShowLeaf" in the view a sorted icon does not expand.
  fruits->Collapse();
  View("words")->show_style &= ~kShowLeaf;
  EXPECT_FALSE(fruits->Expand());
}

TEST_F(StringIconTest, AddExpandsTheIconAndGivesTheChildItsFont) {
  StringIcon* fruits = Fruits();
  ASSERT_NE(fruits, nullptr);
  fruits->style &= ~kIconSort;
  ASSERT_FALSE(fruits->IsExpanded());
  StringIcon* date = fruits->Add("date");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->parent, fruits);
  EXPECT_STREQ(date->Name(), "date");
  EXPECT_STREQ(date->text, "date");
  EXPECT_EQ(date->font_size, 20);
  EXPECT_EQ(date->TextFont(), fruits->TextFont());
  EXPECT_TRUE(fruits->IsExpanded());
  EXPECT_FALSE(date->draw_style & kDrawStyleHidden);
}

TEST_F(StringIconTest, RenamingInPlaceReplacesTheTextAndKeepsTheName) {
  StringIcon* fruits = Fruits();
  ASSERT_NE(fruits, nullptr);
  IconView* view = View("words");
  ASSERT_TRUE(fruits->Expand());
  view->ConfigureChildren(nullptr);
  auto* apple = dynamic_cast<StringIcon*>(NamedObjectOf(fruits->MyChild("a")));
  ASSERT_NE(apple, nullptr);
  // A press selects; a second short press on the text starts renaming after
  // the double-click time.
  for (int press = 0; press < 2; ++press) {
    Send(apple, kEventButtonPress, OnText(apple));
    Send(apple, kEventButtonRelease, OnText(apple));
  }
  context_.Fire();
  ASSERT_NE(apple->editor, nullptr);
  EXPECT_STREQ(apple->editor->GetText(), "apple");
  apple->editor->SetText("apricot", 0);
  apple->ActionNotify(apple->editor, kTextLineKeyboardLost, nullptr);
  EXPECT_STREQ(apple->text, "apricot");
  EXPECT_STREQ(apple->Name(), "a");
  EXPECT_EQ(Counter("words", "renamed"), 1);
  EXPECT_FALSE(apple->RenameItem(""));
  EXPECT_STREQ(apple->text, "apricot");
}

TEST_F(StringIconTest, TextsBeginningWithAnAtSignAreLanguageKeys) {
  StringIcon* fruits = Fruits();
  ASSERT_NE(fruits, nullptr);
  fruits->SetText("@Orchard", 0);
  EXPECT_STREQ(fruits->GetText(), "Orchard");
  fruits->style |= kIconNoTranslate;
  EXPECT_STREQ(fruits->GetText(), "@Orchard");
  // An empty text clears it: the name shows.
  fruits->SetText("", 0);
  EXPECT_EQ(fruits->text, nullptr);
  EXPECT_STREQ(fruits->GetText(), "fruits");
  auto* anonymous = new StringIcon(nullptr, fruits);
  EXPECT_STREQ(anonymous->GetText(), "");
}

}  // namespace
