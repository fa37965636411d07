// The selection of a frame's children: a range in a tree view runs in tree
// order, a first range selection only anchors, a clicked child is selected
// alone or added, the change mark and the reports, a child brought into
// view, and children that leave are forgotten by every frame that listed
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"

namespace frame_selection_test {

constexpr EngineModule kSelectionTestModules[] = {kDrawingModule, kUiModule};

float U() { return frame_scalars::Unit(); }
float Pixels(float n) { return kGeoPixelZero + n; }

// A frame that counts the selection events it raises.
class CountingFrame : public Frame {
 public:
  using Frame::Frame;
  unsigned char CallScript(const char* name, Dictionary* args, TaggedValue& result) override {
    if (std::string(name) == "OnSelectChanged") ++events;
    if (args) TreeNode::Free(args);
    result = TaggedValue();
    return 1;
  }
  int events = 0;
};

class FrameSelection : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSelectionTestModules); }
  void SetUp() override {
    window_ = dynamic_cast<WinObject*>(context_.GetObjectClass("WinObject")->NewObject("port", nullptr));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  Frame* NewFrame(const char* name, NamedObject* parent, float w, float h) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->width = Pixels(w);
    frame->height = Pixels(h);
    return frame;
  }
  Frame* Node(const char* name, Frame* parent) {
    Frame* node = NewFrame(name, parent, 10, 10);
    nodes_.push_back(node);
    return node;
  }
  // n1 {n11, n12}, n2 {n21}, n3 {n31, n32}
  Frame* Tree(unsigned long showStyle) {
    Frame* tree = NewFrame("tree", window_, 200, 200);
    tree->show_style = showStyle;
    Frame* n1 = Node("n1", tree);
    Node("n11", n1);
    Node("n12", n1);
    Frame* n2 = Node("n2", tree);
    Node("n21", n2);
    Frame* n3 = Node("n3", tree);
    Node("n31", n3);
    Node("n32", n3);
    return tree;
  }
  NamedDrawingObject* Named(const char* name) {
    for (Frame* n : nodes_)
      if (std::string(n->Name()) == name) return n;
    return nullptr;
  }
  static std::string Listed(Frame* frame) {
    std::string names;
    for (NamedDrawingObject* c = frame->FirstSelected(); c; c = frame->NextSelected())
      names += std::string(names.empty() ? "" : " ") + c->Name();
    return names;
  }

  AppContext context_;
  WinObject* window_ = nullptr;
  std::vector<Frame*> nodes_;
};

struct RangeCase {
  const char* what;
  unsigned long showStyle;
  const char* anchor;
  const char* end;
  const char* selected;
};

TEST_F(FrameSelection, ARangeRunsInTreeOrderWithWholeSubtreesBetweenItsEnds) {
  const RangeCase cases[] = {
      {"forward in a tree view", kShowTreeView, "n12", "n31", "n12 n2 n21 n3 n31"},
      {"backward in a tree view", kShowTreeView, "n31", "n12", "n12 n2 n21 n3 n31"},
      {"from a node into its own subtree", kShowTreeView, "n1", "n12", "n1 n11 n12"},
      {"siblings of a plain list", 0, "n1", "n3", "n1 n2 n3"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    nodes_.clear();
    Frame* tree = Tree(c.showStyle);
    tree->Select(Named(c.anchor), kSelectAlone, 0, 0);
    tree->Select(Named(c.end), kSelectRange, 1, 0);
    EXPECT_EQ(Listed(tree), c.selected);
    EXPECT_EQ(tree->selection_anchor, Named(c.anchor)) << "the anchor stays";
    tree->RemoveForDelete();
    TreeNode::Free(tree);
  }
}

TEST_F(FrameSelection, AFirstRangeSelectionOnlyAnchorsTheChild) {
  Frame* tree = Tree(kShowTreeView);
  tree->Select(Named("n21"), kSelectRange, 1, 0);
  EXPECT_EQ(Listed(tree), "n21");
  EXPECT_EQ(tree->selection_anchor, Named("n21"));
}

TEST_F(FrameSelection, AddingASelectedChildAgainListsItOnceButStillRaisesTheEvent) {
  auto* list = new CountingFrame(context_.GetObjectClass("Frame")->ClassID(), "list", window_);
  Frame* a = NewFrame("a", list, 10, 10);
  Frame* b = NewFrame("b", list, 10, 10);
  list->Select(b, kSelectRange, 1, 0);
  EXPECT_EQ(list->events, 0) << "a first range selection only anchors";
  list->Select(a, kSelectAdd, 0, 0);
  list->Select(a, kSelectAdd, 0, 0);
  EXPECT_EQ(Listed(list), "b a");
  EXPECT_EQ(list->events, 2) << "each addition raises the event, even without notify";
  list->Select(a, kSelectAloneQuiet, 0, 0);
  EXPECT_EQ(list->events, 2) << "without notify a single selection raises nothing";
  list->Select(b, kSelectAloneKeepChild, 0, 0);
  EXPECT_EQ(list->events, 3) << "mode 5 raises it in any case";
}

TEST_F(FrameSelection, ModesAddRemoveAndSelectEverything) {
  Frame* tree = Tree(0);
  tree->Select(Named("n2"), kSelectAdd, 0, 0);
  tree->Select(Named("n2"), kSelectAdd, 0, 0);
  tree->Select(Named("n1"), kSelectAdd, 0, 0);
  EXPECT_EQ(Listed(tree), "n2 n1") << "added once, in the order of selection";
  tree->Select(Named("n2"), kSelectRemove, 0, 0);
  EXPECT_EQ(Listed(tree), "n1");
  EXPECT_EQ(tree->selection_anchor, Named("n1")) << "the anchor moves to the head";
  tree->Select(nullptr, kSelectAdd, 0, 0);
  EXPECT_EQ(Listed(tree), "n1 n2 n3");
  tree->Select(nullptr, kSelectRemoveQuiet, 0, 0);
  EXPECT_EQ(Listed(tree), "");
  EXPECT_EQ(tree->selection_anchor, nullptr);
  Named("n3")->flags |= kObjMarkedDestroy;
  tree->Select(Named("n3"), kSelectAlone, 0, 0);
  EXPECT_EQ(Listed(tree), "") << "a destroyed child is never selected";
  Named("n3")->flags &= ~kObjMarkedDestroy;
  tree->Select(Named("n3"), 12, 0, 0);
  EXPECT_EQ(Listed(tree), "") << "an unknown mode does nothing";
}

TEST_F(FrameSelection, TheWalkAnswersNullAfterTheLastAndThenStartsAgainAtTheSecond) {
  Frame* tree = Tree(0);
  tree->Select(Named("n1"), kSelectAdd, 0, 0);
  tree->Select(Named("n3"), kSelectAdd, 0, 0);
  EXPECT_EQ(tree->FirstSelected(), Named("n1"));
  EXPECT_EQ(tree->NextSelected(), Named("n3"));
  EXPECT_EQ(tree->NextSelected(), nullptr);
  EXPECT_EQ(tree->NextSelected(), Named("n3"));
}

TEST_F(FrameSelection, AClickedChildThatIsNoFrameIsSelectedAloneOrAdded) {
  Frame* list = NewFrame("list", window_, 200, 200);
  auto* a = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("a", list));
  auto* b = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("b", list));
  Frame* inner = NewFrame("inner", list, 10, 10);
  list->ActionNotify(a, kActionChildClicked, nullptr);
  list->ActionNotify(b, kActionChildClicked, nullptr);
  EXPECT_EQ(Listed(list), "b");
  list->show_style = kShowMultiSel;
  list->ActionNotify(a, kActionChildClicked, nullptr);
  EXPECT_EQ(Listed(list), "b a");
  list->ActionNotify(inner, kActionChildClicked, nullptr);
  EXPECT_EQ(Listed(list), "b a") << "a frame child is not selected by its click";
}

TEST_F(FrameSelection, ChildrenThatLeaveAreForgottenByEveryFrameThatListedThem) {
  Frame* tree = Tree(kShowTreeView);
  tree->Select(Named("n12"), kSelectAlone, 0, 0);
  tree->Select(Named("n31"), kSelectRange, 0, 0);
  auto* n2 = dynamic_cast<Frame*>(Named("n2"));
  NamedDrawingObject* n1 = Named("n1");
  NamedDrawingObject* n3 = Named("n3");
  n2->Select(Named("n21"), kSelectAlone, 0, 0);
  tree->DeleteChild(n2, 0, 1);
  EXPECT_EQ(Listed(tree), "n12 n3 n31") << "n2 and n21 went with their subtree";
  tree->DeleteChild(n1, 0, 1);
  EXPECT_EQ(Listed(tree), "n3 n31");
  EXPECT_EQ(tree->selection_anchor, n3) << "the anchor left: the head takes its place";
}

TEST_F(FrameSelection, FocusingCentresAChildBelowTheViewAndLeavesAVisibleOneInPlace) {
  Frame* column = NewFrame("column", window_, 100, 100);
  column->layout = kLayVertical;
  std::vector<Frame*> rows;
  for (int i = 0; i < 10; ++i) {
    Frame* row = NewFrame(("r" + std::to_string(i)).c_str(), column, 100, 30);
    row->Initialize();
    rows.push_back(row);
  }
  column->Initialize();
  column->ConfigureChildren(nullptr);
  column->content_size = column->ChildrenSize(false);
  column->FocusOnChild(rows[1], 0, 0);
  EXPECT_FLOAT_EQ(column->start_xy.y, 0.0f) << "fully visible: the start stays";
  EXPECT_EQ(column->FirstSelected(), rows[1]);
  column->FocusOnChild(rows[5], 0, 0);
  EXPECT_NEAR(column->start_xy.y, (150 - 35) * U(), U()) << "centred";
  EXPECT_EQ(column->FirstSelected(), rows[5]);
  EXPECT_EQ(column->draw_style & kDrawStyleHidden, 0u) << "the hidden bit is given back";
}

}  // namespace frame_selection_test
