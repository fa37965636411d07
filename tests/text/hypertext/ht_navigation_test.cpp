#include "engine/text/hypertext/ht_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/hypertext_class.h"
#include "engine/text/hypertext/hyper_text.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

class HypertextNavigation : public testing::Test {
 protected:
  HypertextNavigation() { InitializeHyperTextClasses(); }

  // Three paragraphs: two runs, none, one run; the first run generated.
  HyperText* ThreeParagraphs() {
    if (host.Compile("object page : HyperText {}") != 0) return nullptr;
    auto* page = dynamic_cast<HyperText*>(NamedObjectOf(host.Root()->MyChild("page")));
    if (!page) return nullptr;
    page->ReadMarkup("<p>one <b>two</b><p><br><p>three", true);
    if (HTPara* middle = GetNextPara(page, GetFirstPara(page)))
      if (HTElement* lone = GetParaFirstElement(middle, false)) {
        lone->RemoveForDelete();
        TreeNode::Free(lone);
      }
    if (HTElement* first = GetFirstElement(page, false)) first->generated = true;
    return page;
  }

  static std::string RunText(HTElement* element) {
    auto* run = dynamic_cast<HTString*>(element);
    return run && run->text ? run->text : element ? "(element)" : "(none)";
  }

  testing_support::DrawableScriptHost host;
};

TEST_F(HypertextNavigation, ParagraphsInOrderAndElementsWithinOne) {
  HyperText* page = ThreeParagraphs();
  ASSERT_TRUE(page);
  HTPara* first = GetFirstPara(page);
  HTPara* last = GetLastPara(page);
  ASSERT_TRUE(first && last && first != last);
  EXPECT_EQ(GetPrevPara(page, first), nullptr);
  EXPECT_EQ(GetNextPara(page, last), nullptr);
  EXPECT_EQ(GetNextPara(page, GetNextPara(page, first)), last);
  EXPECT_EQ(GetPrevPara(page, GetPrevPara(page, last)), first);

  EXPECT_EQ(RunText(GetParaFirstElement(first, false)), "one ");
  EXPECT_EQ(RunText(GetParaFirstElement(first, true)), "two");
  EXPECT_EQ(RunText(GetParaLastElement(first, true)), "two");
  EXPECT_EQ(GetParaPrevElement(first, GetParaLastElement(first, false), true), nullptr);
  EXPECT_EQ(RunText(GetParaPrevElement(first, GetParaLastElement(first, false), false)), "one ");
  EXPECT_EQ(GetParaNextElement(first, GetParaFirstElement(last, false), false), nullptr);
  EXPECT_EQ(GetParaFirstElement(nullptr, false), nullptr);
  EXPECT_EQ(GetFirstPara(nullptr), nullptr);
}

TEST_F(HypertextNavigation, AcrossParagraphsAnEmptyParagraphEndsTheWalk) {
  HyperText* page = ThreeParagraphs();
  ASSERT_TRUE(page);
  HTElement* two = GetParaLastElement(GetFirstPara(page), false);
  EXPECT_EQ(RunText(GetFirstElement(page, true)), "two");
  EXPECT_EQ(RunText(GetFirstElement(page, false)), "one ");
  EXPECT_EQ(GetNextElement(page, two, false), nullptr);
  HTElement* three = GetLastElement(page, false);
  EXPECT_EQ(RunText(three), "three");
  EXPECT_EQ(GetNextElement(page, three, false), nullptr);
  EXPECT_EQ(GetPrevElement(page, three, false), nullptr);
  EXPECT_EQ(RunText(GetPrevElement(page, two, false)), "one ");
  EXPECT_EQ(GetPrevElement(page, two, true), nullptr);
  EXPECT_EQ(GetNextElement(nullptr, two, false), nullptr);
}

TEST_F(HypertextNavigation, TheWalkGoesOnIntoTheNextParagraphsFirstElement) {
  ASSERT_EQ(host.Compile("object page : HyperText {}"), 0);
  auto* page = dynamic_cast<HyperText*>(NamedObjectOf(host.Root()->MyChild("page")));
  ASSERT_TRUE(page);
  page->ReadMarkup("<p>a<p>b<br>", true);
  HTElement* a = GetFirstElement(page, false);
  HTElement* b = GetNextElement(page, a, false);
  EXPECT_EQ(RunText(b), "b");
  EXPECT_EQ(GetPrevElement(page, b, false), a);
  EXPECT_EQ(dynamic_cast<HTBreak*>(GetNextElement(page, b, false)) != nullptr, true);
}

}  // namespace
