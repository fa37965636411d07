#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

class DrawingWidget : public Widget {
 public:
  using Widget::Widget;
  unsigned long ObjTag() override { return kTagObject | kTagDrawing; }
};

class ChildrenTest : public ::testing::Test {
 protected:
  void SetUp() override { widget->DeclareFields(); }
  void TearDown() override { TreeNode::Free(root); }
  Widget* Make(WidgetClass* cls, const char* name, NamedObject* parentObject) {
    return static_cast<Widget*>(cls->NewObject(name, parentObject));
  }

  ScriptContext context;
  KernelTypes kernel;
  WidgetClass* widget = new WidgetClass("Widget", KernelType(kKernelObject));
  WidgetClass* button = new WidgetClass("Button", widget);
  WidgetClass* label = new WidgetClass("Label", widget);
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(ChildrenTest, ChildrenByClass) {
  Widget* b1 = Make(button, "b1", root);
  Widget* l1 = Make(label, "l1", root);
  Widget* b2 = Make(button, "b2", root);
  const unsigned long id = button->ClassID();
  EXPECT_EQ(root->FirstChildInType(id), b1);
  EXPECT_EQ(root->NextChildInType(b1, id), b2);
  EXPECT_EQ(root->NextChildInType(b2, id), nullptr) << "no wrap";
  EXPECT_EQ(root->PrevChildInType(nullptr, id), b2);
  EXPECT_EQ(root->PrevChildInType(b2, id), b1);
  EXPECT_EQ(root->PrevChildInType(b1, id), nullptr);
  EXPECT_EQ(root->LastChildInType(label->ClassID()), l1);
  EXPECT_EQ(root->ChildNumberInType(widget->ClassID()), 3) << "subclasses match";
  EXPECT_EQ(root->MyChildInType("l1", id), nullptr);
  EXPECT_EQ(root->MyChildInType("b2", id), b2);
  EXPECT_EQ(b1->NextChildInType(b2, id), nullptr) << "not a child of b1";
}

TEST_F(ChildrenTest, OffspringInPreOrderAndBack) {
  Widget* a = Make(widget, "a", root);
  Widget* a1 = Make(button, "a1", a);
  Widget* a2 = Make(button, "a2", a);
  Widget* b = Make(widget, "b", root);
  Widget* b1 = Make(button, "b1", b);
  const unsigned long id = button->ClassID();
  EXPECT_EQ(root->FirstOffspringInType(id, 0), a1);
  EXPECT_EQ(root->LastOffspringInType(id, 0), b1);
  EXPECT_EQ(root->NextOffspringInType(root, a1, id, 0, 0), a2);
  EXPECT_EQ(root->NextOffspringInType(root, a2, id, 0, 0), b1);
  EXPECT_EQ(root->NextOffspringInType(root, b1, id, 0, 0), nullptr);
  EXPECT_EQ(root->NextOffspringInType(root, b1, id, 0, 1), a1) << "wrapping";
  EXPECT_EQ(root->PrevOffspringInType(root, b1, id, 0, 0), a2);
  EXPECT_EQ(root->PrevOffspringInType(root, a1, id, 0, 1), b1);
  b->together = false;
  EXPECT_EQ(root->LastOffspringInType(id, 1), a2) << "a child that is not together is skipped";
  EXPECT_EQ(b1->ParentInType(widget->ClassID(), 1), b);
  EXPECT_EQ(b1->ParentInType(label->ClassID(), 1), nullptr) << "the climb stops below b";
  b->together = true;
  EXPECT_EQ(b1->ParentInType(label->ClassID(), 1), nullptr);
}

TEST_F(ChildrenTest, ControlNodesAndBlocks) {
  Widget* w = Make(widget, "w", root);
  Widget* first = Make(widget, "first", w);
  auto* block = new TestBlock("enter", w);
  EXPECT_EQ(w->GetBlock("enter"), block);
  EXPECT_EQ(w->GetBlock("first"), nullptr) << "not a block";
  Widget* node = Make(widget, "node", nullptr);
  w->AddControlNodeAfter(node, nullptr);
  EXPECT_EQ(w->firstChild, node);
  EXPECT_TRUE(node->flags & kObjControlNode);
  EXPECT_EQ(w->GetControlNode("first", button), nullptr);
  EXPECT_EQ(w->GetControlNode("first", widget), first);
  EXPECT_EQ(w->GetControlNode(nullptr, nullptr), nullptr);
  w->DeleteControlNode("first");
  EXPECT_EQ(w->MyChild("first"), nullptr);
}

TEST_F(ChildrenTest, ComponentsLeaveOutInternalObjects) {
  Widget* w = Make(widget, "w", root);
  Widget* shown = Make(button, "shown", w);
  Widget* hidden = Make(label, "hidden", w);
  hidden->flags |= kObjInternal;
  auto* variable = new VariableName("v", w, KernelType(kKernelInt));
  new TestBlock("enter", w);
  List<NamedObject*> all;
  w->ListComponents(all, nullptr, 0);
  EXPECT_EQ(all.Size(), 3u) << "shown, the variable and the block";
  List<NamedObject*> buttons;
  w->ListComponents(buttons, button, 2);
  EXPECT_EQ(buttons.Size(), 1u);
  EXPECT_EQ(buttons.First(), shown);
  List<NamedObject*> withInternal;
  w->ListComponents(withInternal, widget, 2);
  EXPECT_EQ(withInternal.Size(), 2u);
  List<NamedObject*> variables;
  w->ListComponents(variables, nullptr, 1);
  EXPECT_TRUE(variables.Contains(variable));
  EXPECT_EQ(variables.Size(), 2u) << "the variable and the one non-internal object";
}

TEST_F(ChildrenTest, ScopesClimbThroughEnclosers) {
  Widget* outer = Make(widget, "outer", root);
  Widget* glue = Make(widget, "glue", outer);
  glue->flags |= kObjEncloserTransparent;
  Widget* inner = Make(widget, "inner", glue);
  Widget* sibling = Make(widget, "sibling", outer);
  EXPECT_EQ(inner->Encloser(), outer);
  SearchResult r;
  EXPECT_EQ(inner->SearchScope("sibling", inner, r, 1), outer);
  EXPECT_EQ(r.FirstFound(), sibling);
  SearchResult self;
  EXPECT_EQ(inner->SearchScope("outer", inner, self, 1), outer) << "an encloser finds itself by name";
  SearchResult none;
  EXPECT_EQ(inner->SearchScope("sibling", inner, none, 0), nullptr);
  SearchResult member;
  EXPECT_EQ(inner->SearchScope("count", inner, member, 0), inner) << "class members come first";
  EXPECT_EQ(inner->GetToClassObjectScope(nullptr), inner);
  EXPECT_EQ(inner->GetToClassObjectScope(button), nullptr);
}

TEST_F(ChildrenTest, AttributesByName) {
  Widget* w = Make(widget, "w", root);
  w->count = 12;
  TaggedValue out;
  EXPECT_EQ(w->AttributeValue(KernelType(kKernelInt), out, "count"), KernelType(kKernelInt));
  EXPECT_EQ(out.value.i, 12);
  EXPECT_EQ(w->AttributeValue(KernelType(kKernelString), out, "count"), nullptr);
  EXPECT_EQ(w->AttributeValue(nullptr, out, "nothing"), nullptr);
}

TEST_F(ChildrenTest, TreeOverridesKeepTheirFlags) {
  Widget* w = Make(widget, "w", root);
  Widget* drawing = new DrawingWidget(widget->ClassID(), "drawing", root);
  w->Detach();
  EXPECT_TRUE(w->IsDetached());
  w->Attach(root);
  EXPECT_FALSE(w->IsDetached());
  EXPECT_EQ(root->MyChild("w"), w);
  w->Reparent(drawing);
  EXPECT_EQ(w->parent, drawing);
  EXPECT_TRUE(w->flags & kObjControlNode) << "a drawing parent records a plain object as a control node";
  EXPECT_EQ(drawing->GetGraphicEncloser(), nullptr);
  Widget* inside = Make(widget, "inside", w);
  EXPECT_EQ(inside->GetGraphicEncloser(), drawing);
}

// Attaching to another parent moves the name (and the names below it) there.
TEST_F(ChildrenTest, AttachToAnotherParentRekeysTheName) {
  Widget* w = Make(widget, "w", root);
  Widget* inner = Make(widget, "inner", w);
  Widget* other = Make(widget, "other", root);
  w->Detach();
  w->Attach(other);
  EXPECT_FALSE(w->IsDetached());
  EXPECT_EQ(w->parent, other);
  EXPECT_EQ(other->MyChild("w"), w);
  EXPECT_EQ(root->MyChild("w"), nullptr);
  EXPECT_EQ(root->MyOffspring("other.w.inner"), inner);
  EXPECT_STREQ(w->Name(), "w");
}

TEST_F(ChildrenTest, ChildrenInheritTheFileIndexOfTheirParent) {
  Widget* w = Make(widget, "w", root);
  w->fileIndex = 4;
  w->flags |= kObjInherited | kObjDynamic;
  Widget* child = Make(widget, "child", w);
  EXPECT_EQ(child->fileIndex, 4);
  EXPECT_TRUE(child->flags & kObjInherited);
  EXPECT_FALSE(child->flags & kObjDynamic);
}

}  // namespace
