#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/sort_named_object.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

class DrawableChildrenTest : public DrawableTest {
 protected:
  // Children made in order become the order given (the first made is the
  // backmost); names ending in "T" are "TopLevel".
  RecordingDrawable* MakeRow(std::initializer_list<const char*> names) {
    root = Make("root", nullptr);
    children.clear();
    for (const char* name : names) {
      RecordingDrawable* child = Make(name, root);
      if (std::string(name).back() == 'T') child->draw_style |= kDrawStyleTopLevel;
      children[name] = child;
    }
    return root;
  }
  RecordingDrawable* Child(const std::string& name) { return children.at(name); }
  std::string Order() {
    std::string order;
    for (TreeNode* n : ChildrenOf(root)) order += std::string(order.empty() ? "" : " ") + Label(NamedObjectOf(n));
    return order;
  }
  ~DrawableChildrenTest() override { TreeNode::Free(root); }

  RecordingDrawable* root = nullptr;
  std::map<std::string, RecordingDrawable*> children;
};

TEST_F(DrawableChildrenTest, GoBehindTopLevelPutsTheObjectBehindTheTopLevelRun) {
  MakeRow({"a", "t1T", "t2T", "object"});
  Child("object")->GoBehindTopLevel();
  EXPECT_EQ(Order(), "a object t1T t2T");
  // Directly in front of an ordinary sibling nothing changes.
  Child("object")->GoBehindTopLevel();
  EXPECT_EQ(Order(), "a object t1T t2T");
}

TEST_F(DrawableChildrenTest, StackingKeepsTopLevelSiblingsInFront) {
  MakeRow({"a", "b", "c", "t1T", "t2T"});
  NamedDrawingObject* a = Child("a");
  EXPECT_TRUE(a->BackToFront(0));
  EXPECT_EQ(Order(), "b c a t1T t2T");
  EXPECT_TRUE(a->state & kDrawStateChanged);
  // An ordinary object does not rise past a "TopLevel" one; a "TopLevel"
  // one does not sink below an ordinary one.
  EXPECT_FALSE(a->RaiseOne(0));
  EXPECT_FALSE(Child("t1T")->LowerOne(0));
  EXPECT_TRUE(Child("t2T")->LowerOne(0));
  EXPECT_EQ(Order(), "b c a t2T t1T");
  EXPECT_FALSE(Child("b")->LowerOne(0));
  EXPECT_FALSE(Child("t1T")->RaiseOne(0));
  // A "TopLevel" object sent to the back comes forward to the back of the run.
  EXPECT_TRUE(Child("t1T")->FrontToBack(0));
  EXPECT_EQ(Order(), "b c a t1T t2T");
}

struct PlaceCase {
  const char* mover;
  const char* ref;  // null: no sibling
  bool inFront;     // PlaceInFrontOf, else PlaceInBackOf
  bool moved;
  const char* order;
};

TEST_F(DrawableChildrenTest, PlaceInFrontOfAndInBackOfKeepTheTopLevelRule) {
  const PlaceCase cases[] = {
      {"a", "b", false, true, "b a c t1T t2T"},                                               // immediately after ref
      {"b", "a", false, false, "a b c t1T t2T"},                                              // already there
      {"a", "c", false, true, "b c a t1T t2T"},     {"c", "a", true, true, "c a b t1T t2T"},  // before the first child
      {"b", "c", true, false, "a b c t1T t2T"},                                               // already there
      {"a", nullptr, false, true, "b c a t1T t2T"},                                           // no ref: to the front
      {"a", "t2T", false, true, "b c a t1T t2T"},                                             // stays behind the run
      {"t2T", "a", false, true, "a b c t2T t1T"},                                             // back of the run
      {"t1T", "t2T", false, true, "a b c t2T t1T"}, {"t2T", "a", true, true, "a b c t2T t1T"},
      {"b", "t1T", true, true, "a c b t1T t2T"},
  };
  for (const PlaceCase& c : cases) {
    MakeRow({"a", "b", "c", "t1T", "t2T"});
    NamedDrawingObject* mover = Child(c.mover);
    TreeNode* ref = c.ref ? Child(c.ref) : nullptr;
    const bool moved = c.inFront ? mover->PlaceInFrontOf(ref, 0) : mover->PlaceInBackOf(ref, 0);
    EXPECT_EQ(moved, c.moved) << c.mover << " " << (c.ref ? c.ref : "-");
    EXPECT_EQ(Order(), c.order) << c.mover << " " << (c.ref ? c.ref : "-");
    TreeNode::Free(root);
    root = nullptr;
  }
}

}  // namespace
