// Class icons: a class tree lists the named, listed subclasses, without
// "ShowLeaf" only those that have subclasses of their own; sorted listing
// passes the order on to the new icons.
#include "engine/files/class_icon.h"

#include <string>
#include <vector>

#include "tests/files/icon_view_test_support.h"

namespace {

using icon_view_testing::IconViewFixture;

// Builds a small class tree for each test and compares the names of the icons that Expand makes
// from it. Classes and icons are separate trees: an icon refers to its class through cls and gets
// child icons only for the subclasses that are to be listed.
class ClassIconTest : public IconViewFixture {
 protected:
  void SetUp() override {
    IconViewFixture::SetUp();
    // Shape > (Round > Ball), Square, a hidden class and an anonymous one.
    shape_ = new ObjClass("TestShape", KernelType(kKernelObject));
    round_ = new ObjClass("TestRound", shape_);
    new ObjClass("TestBall", round_);
    new ObjClass("TestSquare", shape_);
    auto* hidden = new ObjClass("TestHidden", shape_);
    hidden->classFlags |= kClassUnlisted;
    new ObjClass(nullptr, shape_);
  }
  ClassIcon* MakeIcon(unsigned long iconStyle) {
    auto* icon = new ClassIcon(ClassIdByName("ClassIcon"), "shapes", View("classes"));
    // The class and style are set before Initialize, so the icon is complete when that runs.
    icon->cls = shape_;
    icon->style = iconStyle;
    icon->Initialize();
    return icon;
  }
  // Keeps the order of the children, which the sorting test relies on, and passes over children
  // that are not class icons.
  static std::vector<std::string> Names(NamedObject* holder) {
    std::vector<std::string> names;
    for (TreeNode* n : ChildrenOf(holder))
      if (auto* icon = dynamic_cast<ClassIcon*>(n)) names.emplace_back(icon->Name());
    return names;
  }

  ObjType* shape_ = nullptr;
  ObjType* round_ = nullptr;
};

TEST_F(ClassIconTest, ATreeWithoutShowLeafListsOnlyClassesWithSubclasses) {
  ClassIcon* icon = MakeIcon(0);
  EXPECT_FALSE(icon->IsLeaf());
  ASSERT_TRUE(icon->Expand());
  // TestSquare is missing because it has no subclasses; the unlisted class and the one without a
  // name never show.
  EXPECT_EQ(Names(icon), (std::vector<std::string>{"TestRound"}));
  FontNode* font = nullptr;
  char text[64];
  ASSERT_TRUE(icon->GetFontText(font, text, sizeof text));
  EXPECT_STREQ(text, "TestShape");
  auto* round = dynamic_cast<ClassIcon*>(NamedObjectOf(icon->MyChild("TestRound")));
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->cls, round_);
  EXPECT_TRUE(round->flags & kObjContent);
  // Renaming is refused, and the class behind the icon keeps its name.
  EXPECT_FALSE(icon->RenameItem("Other"));
  EXPECT_STREQ(shape_->Name(), "TestShape");
}

TEST_F(ClassIconTest, WithShowLeafEveryListedSubclassShowsInTheChosenOrder) {
  // The flag belongs to the view, so it holds for both icons made below.
  View("classes")->show_style |= kShowLeaf;
  ClassIcon* plain = MakeIcon(0);
  ASSERT_TRUE(plain->Expand());
  EXPECT_EQ(Names(plain), (std::vector<std::string>{"TestRound", "TestSquare"}));
  // Creation order is already alphabetical here, so only the descending order can show that
  // sorting took place.
  ClassIcon* descending = MakeIcon(kIconSort | kIconDescend);
  ASSERT_TRUE(descending->Expand());
  EXPECT_EQ(Names(descending), (std::vector<std::string>{"TestSquare", "TestRound"}));
  auto* round = dynamic_cast<ClassIcon*>(NamedObjectOf(descending->MyChild("TestRound")));
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->style & (kIconSort | kIconDescend), kIconSort | kIconDescend);
  // The child may have been expanded along with its parent, so Expand is called only if it is
  // still closed.
  if (!round->IsExpanded()) {
    ASSERT_TRUE(round->Expand());
  }
  EXPECT_EQ(Names(round), (std::vector<std::string>{"TestBall"}));
  EXPECT_TRUE(dynamic_cast<ClassIcon*>(NamedObjectOf(round->MyChild("TestBall")))->IsLeaf());
}

}  // namespace
