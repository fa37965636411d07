/*
 * Checks how a drawable manages its children: stacking order, placement next to a sibling, walks
 * over client children, sorting, grouping, deletion and hit tests. Many tests build a row of named
 * siblings with MakeRow(), change it through one child or the root, and compare Order(), which
 * lists the names from back to front. The rule behind the stacking tests is that "TopLevel"
 * siblings form one run at the front, which ordinary siblings cannot enter.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/sort_named_object.h"
#include "tests/platform/geometry_drawables.h"

namespace {

using namespace testing_support;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The fixture owns the tree through root alone; children only maps names to nodes of that tree, so
// its pointers die with root. MakeRow() overwrites root, so a test that builds a second row must
// free the first.
class DrawableChildrenTest : public GeometryTest {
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
  // at() throws for a name that is not in the row, where operator[] would quietly add a null
  // child.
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
  // The row is now b c a t1T t2T, so the neighbour in front of a is "TopLevel" and the one behind
  // t1T is ordinary. Both steps are refused; t2T may still swap with t1T, since both belong to the
  // run.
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

// In child order PlaceInBackOf() puts the mover right after ref, which is nearer the front, and
// PlaceInFrontOf() right before it. A target on the wrong side of the run is moved to its edge:
// t2T placed after a would land among ordinary siblings, so it stops at the back of the run,
// giving a b c t2T t1T.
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
    // Every case starts from the same fresh row, so no expected order depends on the case before
    // it.
    MakeRow({"a", "b", "c", "t1T", "t2T"});
    NamedDrawingObject* mover = Child(c.mover);
    TreeNode* ref = c.ref ? Child(c.ref) : nullptr;
    const bool moved = c.inFront ? mover->PlaceInFrontOf(ref, 0) : mover->PlaceInBackOf(ref, 0);
    EXPECT_EQ(moved, c.moved) << c.mover << " " << (c.ref ? c.ref : "-");
    EXPECT_EQ(Order(), c.order) << c.mover << " " << (c.ref ? c.ref : "-");
    TreeNode::Free(root);
    // Cleared so that the fixture's destructor does not free the same tree again.
    root = nullptr;
  }
}

TEST_F(DrawableChildrenTest, ClientChildrenSkipNonClientOnesAndDoNotWrap) {
  MakeRow({"a", "bar", "b"});
  Child("bar")->draw_style |= kDrawStyleNonClient;
  auto* sound = new SoundStub("sound", root);
  const unsigned long type = drawableClass->ClassID();
  NamedDrawingObject* a = Child("a");
  NamedDrawingObject* b = Child("b");
  EXPECT_EQ(root->FirstClientChildInType(type), a);
  EXPECT_EQ(root->NextClientChildInType(a, type), b);
  EXPECT_EQ(root->NextClientChildInType(b, type), nullptr);
  EXPECT_EQ(root->LastClientChildInType(type), b);
  EXPECT_EQ(root->PrevClientChildInType(a, type), nullptr);
  // Of the four children only a and b count: bar is marked non-client and sound is not of the
  // requested type.
  EXPECT_EQ(root->ClientChildNumberInType(type), 2u);
  EXPECT_EQ(root->NextClientChildInType(root, type), nullptr);  // not a child
  // Offspring run depth first; the walk ends at the last unless it wraps.
  RecordingDrawable* inner = Make("inner", a);
  EXPECT_EQ(root->NextClientOffspringInType(root, a, type, 0, 0), inner);
  EXPECT_EQ(root->NextClientOffspringInType(root, inner, type, 0, 0), b);
  EXPECT_EQ(root->NextClientOffspringInType(root, b, type, 0, 0), nullptr);
  // The last argument turns on wrapping. The depth-first order is a, inner, b, so the step after b
  // is null without it and a with it.
  EXPECT_EQ(root->NextClientOffspringInType(root, b, type, 0, 1), a);
  EXPECT_EQ(root->PrevClientOffspringInType(root, b, type, 0, 0), inner);
  EXPECT_EQ(root->PrevClientOffspringInType(root, inner, type, 0, 0), a);
  EXPECT_EQ(root->LastClientOffspringInType(type, 0), b);
  (void)sound;
}

TEST_F(DrawableChildrenTest, SortingMovesTheSortedChildrenInFrontOfTheOthers) {
  MakeRow({"Photo10", "bar", "Photo9", "Photo1"});
  Child("bar")->draw_style |= kDrawStyleNonClient;
  // The second argument selects ascending order with 1 and descending with 0. Numbers compare by
  // value because the sort key pads them to six digits: Photo000009 comes before Photo000010,
  // while the plain names would put Photo10 first. The unsorted bar ends up at the back both
  // times.
  root->SortClientChild(0, 1);
  EXPECT_EQ(Order(), "bar Photo1 Photo9 Photo10");
  root->SortClientChild(0, 0);
  EXPECT_EQ(Order(), "bar Photo10 Photo9 Photo1");
  EXPECT_EQ(MakeTextSortKey("Photo9.jpg"), "Photo000009.jpg");
}

TEST_F(DrawableChildrenTest, GroupMarksTheDrawableDescendantsAsMembers) {
  MakeRow({"a"});
  RecordingDrawable* inner = Make("inner", Child("a"));
  inner->draw_style |= kDrawStyleGroup;
  root->Group();
  EXPECT_TRUE(root->draw_style & kDrawStyleGroup);
  EXPECT_TRUE(inner->state & kDrawStateGroupMember);
  EXPECT_FALSE(inner->draw_style & kDrawStyleGroup);
  root->Ungroup();
  EXPECT_FALSE(Child("a")->state & kDrawStateGroupMember);
  // Group() marked both levels, but Ungroup() on the root unmarks the child a and leaves the mark
  // on the grandchild inner.
  EXPECT_TRUE(inner->state & kDrawStateGroupMember);
}

TEST_F(DrawableChildrenTest, MyChildFindsControlNodesAfterChildren) {
  MakeRow({"a"});
  RecordingDrawable* mover = Make("mover", nullptr);
  // mover has no parent, so MyChild() can reach it only through the control nodes.
  root->AddControlNode(mover);
  EXPECT_EQ(root->MyChild("a"), Child("a"));
  EXPECT_EQ(root->MyChild("mover"), mover);
  EXPECT_EQ(root->MyChild("none"), nullptr);
}

// A parent that records the children it hears were removed.
class Holder : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  // Stores bare addresses, which the tests only compare; an entry may point to a node that is
  // freed later.
  bool WhenChildRemoved(NamedObject* child, unsigned char, const os::Region*) override {
    removed.push_back(child);
    return true;
  }
  std::vector<NamedObject*> removed;
};

TEST_F(DrawableChildrenTest, DeletingChildrenAtOnceOrQueuedAndKeepingNonClientOnes) {
  auto* holder = new Holder(compositeClass->ClassID(), "holder", nullptr, kTagTopLevelWindow);
  RecordingDrawable* now = Make("now", holder);
  RecordingDrawable* later = Make("later", holder);
  RecordingDrawable* bar = Make("bar", holder);
  bar->draw_style |= kDrawStyleNonClient;
  Make("other", holder);
  EXPECT_TRUE(holder->DeleteChild(now, 1, 1));
  EXPECT_TRUE(holder->removed.empty());  // already gone
  EXPECT_TRUE(holder->DeleteChild(later, 1, 0));
  EXPECT_THAT(holder->removed, ElementsAre(later));
  EXPECT_TRUE(holder->DeleteAllChildren(1, 1, 1));
  ASSERT_EQ(holder->ChildNumber(), 1u);
  EXPECT_EQ(holder->firstChild, bar);
  EXPECT_THAT(holder->requests, Contains("clear other"));
  EXPECT_THAT(holder->requests, Not(Contains("clear bar")));
  // later has already left the child list, where only bar remains, so freeing holder would not
  // reach it; the queue has to be emptied for it.
  context.DeleteObjectInQueue();
  TreeNode::Free(holder);
}

TEST_F(DrawableChildrenTest, CatchingAChildOrderedByXStopsAtTheFirstOneRightOfThePoint) {
  root = MakeComposite("root", nullptr);
  // The boxes are deliberately out of x order. At x = 0.5 the ordered search meets right first,
  // whose left edge is at 2, and gives up before it reaches under, although under spans 0 to 3.
  // Without the ordered state the same point finds under.
  Box* right = MakeBoxAt("right", root, XY{2, 0}, WH{1, 1});
  Box* under = MakeBoxAt("under", root, XY{0, 0}, WH{3, 1});
  unsigned long code = 0;
  EXPECT_EQ(root->CatchChild(0.5f, 0.5f, code, 0, nullptr), under);
  root->state |= kDrawStateOrderedByX;
  EXPECT_EQ(root->CatchChild(0.5f, 0.5f, code, 0, nullptr), nullptr);
  EXPECT_EQ(root->CatchChild(2.5f, 0.5f, code, 0, nullptr), right);
  // Non-client children are caught first, and only they with flag 0x1.
  under->draw_style |= kDrawStyleNonClient;
  EXPECT_EQ(root->CatchChild(0.5f, 0.5f, code, kHitFlagClient, nullptr), under);
}

}  // namespace
