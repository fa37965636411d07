/*
 * Exercises script objects through a small tree of widgets: what they answer about their class,
 * value and title, and what copying, transferring and deleting do to them. The fixture builds a
 * script context, the kernel types and a widget class in that order, then hangs the objects under
 * one root, which TearDown frees. References between widgets are set through SetPartner, and the
 * copy tests check where the same references point in the copy. The order of initializing and
 * copying is read from the shared Log(), which has to be cleared before the step under test.
 */
#include "engine/script/objects/object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/script/objects/dictionary.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/object_value.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    // SetPartner and the tests' SetValue calls work through the declared fields, so this comes
    // before a test makes its widgets.
    widget->DeclareFields();
    root = new NamedObject(0, "root");
  }
  void TearDown() override { TreeNode::Free(root); }
  Widget* Make(const char* name, NamedObject* parentObject) {
    return static_cast<Widget*>(widget->NewObject(name, parentObject));
  }

  // The order of these members matters: they are built from top to bottom, and the widget class
  // already asks KernelType for its base class while it is being built.
  ScriptContext context;
  KernelTypes kernel;
  WidgetClass* widget = new WidgetClass("Widget", KernelType(kKernelObject));
  NamedObject* root = nullptr;
};

// Expression nodes (literals, values, names, types) are told from the
// objects of the application, and keep the identifier they were made with.
TEST_F(ObjectTest, ExpressionNodesAreToldFromObjects) {
  TaggedValue seven = IntVal(7);
  // The made-up identifiers 77 to 79 must come back unchanged, while the value node is given none
  // and takes the class of its Int value.
  struct Case {
    const char* what;
    Object* object;
    bool expr;
    unsigned long classId;
  } cases[] = {
      {"plain object", new NamedObject(77, "plain", static_cast<NamedNode*>(root)), false, 77},
      {"widget", Make("w", root), false, widget->ClassID()},
      {"dictionary", new Dictionary(79, "$input", root), false, 79},
      {"expression", new ObjExpr(78, "e", static_cast<NamedNode*>(root)), true, 78},
      {"value node", new ObjectValue("v", root, seven), true, KernelType(kKernelInt)->ClassID()},
      {"class", widget, true, widget->ClassID()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->IsExpr(), c.expr) << c.what;
    EXPECT_EQ(c.object->ClassID(), c.classId) << c.what;
  }
}

TEST_F(ObjectTest, ClassTests) {
  ObjClass* button = new ObjClass("Button", widget);
  // The class chain is Button, Widget, Object. IsInstanceOf accepts only the object's own class,
  // IsObjectOf climbs the chain, and "Any" fits whatever the class.
  NamedObject* ok = new Widget(button->ClassID(), "ok", root);
  EXPECT_EQ(ok->MyClass(), button);
  EXPECT_STREQ(ok->MyClassName(), "Button");
  EXPECT_TRUE(ok->IsInstanceOf("Button"));
  EXPECT_FALSE(ok->IsInstanceOf("Widget"));
  EXPECT_TRUE(ok->IsObjectOf("Widget"));
  EXPECT_TRUE(ok->IsObjectOf(widget->ClassID()));
  EXPECT_FALSE(ok->IsObjectOf("Void"));
  EXPECT_TRUE(ok->IsObjectOf("Any"));
  EXPECT_FALSE(ok->IsObjectOf("NoSuchClass"));
  EXPECT_FALSE(ok->IsObjectOf(4000ul)) << "no class under that identifier";

  NamedObject* stranger = new NamedObject(5000, "stranger", static_cast<NamedNode*>(root));
  EXPECT_EQ(stranger->MyClass(), KernelType(kKernelAny));
  EXPECT_TRUE(stranger->IsObjectOf("Any")) << "also an object whose class is not registered";
  EXPECT_FALSE(stranger->IsObjectOf("Void"));

  // A per-object class answers for its named base class.
  ObjClass* own = new ObjClass(nullptr, button);
  NamedObject* special = new Widget(own->ClassID(), "special", root);
  EXPECT_STREQ(special->MyClassName(), "Button");
  EXPECT_TRUE(special->IsInstanceOf("Button"));
  EXPECT_TRUE(special->IsObjectOf("Button"));
  // Both answer "Button" by name, yet special carries the identifier of its own unnamed class.
  EXPECT_FALSE(special->SameTypeOf(ok));
}

TEST_F(ObjectTest, ValuesAndTitles) {
  Widget* w = Make("w", root);
  TaggedValue v;
  EXPECT_TRUE(w->ToValue(v));
  EXPECT_EQ(v.value.p, static_cast<NamedObject*>(w));
  EXPECT_EQ(v.tag, static_cast<TypeTag*>(widget));
  TaggedValue e;
  EXPECT_EQ(w->Evaluate(nullptr, e, 0), 0u);
  EXPECT_EQ(e.value.p, static_cast<NamedObject*>(w));
  EXPECT_EQ(w->Evaluate(nullptr, 0), 0u);

  TaggedValue same;
  // Converting to a base class answers 0 and hands out the same object; there is no way from a
  // widget to an Int, so that answers -1.
  EXPECT_EQ(w->Convert(KernelType(kKernelObject), same), 0);
  EXPECT_EQ(same.value.p, static_cast<NamedObject*>(w));
  TaggedValue number;
  EXPECT_EQ(w->Convert(KernelType(kKernelInt), number), -1);

  LoggingStatement* statement = new LoggingStatement("s", w);
  TaggedValue none;
  EXPECT_FALSE(statement->ToValue(none)) << "an expression is no value of its own";

  FontNode* font = nullptr;
  // Starts as true so that the first GetTitle must really write false for a named widget; the
  // anonymous one then turns it back.
  bool isClassName = true;
  EXPECT_STREQ(w->GetTitle(font, isClassName), "w");
  EXPECT_FALSE(isClassName);
  Widget* anonymous = Make(nullptr, root);
  EXPECT_STREQ(anonymous->GetTitle(font, isClassName), "Widget");
  EXPECT_TRUE(isClassName);
  DynamicString text;
  Value p = ZeroValue();
  p.p = static_cast<NamedObject*>(anonymous);
  TaggedValue(widget, p).ValueName(text, nullptr);
  EXPECT_STREQ(text.Text(), "[Widget]");
}

TEST_F(ObjectTest, CopiedReferencesBetweenCopiedChildrenPointAtTheCopies) {
  Widget* panel = Make("panel", root);
  Widget* left = Make("left", panel);
  Widget* right = Make("right", panel);
  // The two refer to each other, so whichever is copied first, the copy of its partner is not
  // there yet. The references can only be settled across the whole copied tree.
  SetPartner(widget, left, right);
  SetPartner(widget, right, left);
  TaggedValue three = IntVal(3);
  widget->count->SetValue(left, three, left);
  TaggedValue text = TextVal("L");
  widget->label->SetValue(left, text, left);
  Log().clear();

  Object* copied = panel->Copy(root, "panel2", 0, 0);
  auto* panel2 = static_cast<Widget*>(copied->AsNamedObject());
  ASSERT_NE(panel2, nullptr);
  auto* left2 = static_cast<Widget*>(panel2->MyChild("left"));
  auto* right2 = static_cast<Widget*>(panel2->MyChild("right"));
  ASSERT_NE(left2, nullptr);
  ASSERT_NE(right2, nullptr);
  EXPECT_EQ(left2->partner, right2);
  EXPECT_EQ(right2->partner, left2);
  EXPECT_EQ(left->partner, right) << "the source keeps its references";
  EXPECT_EQ(left2->count, 3);
  EXPECT_STREQ(left2->label, "L");
  // The copy has a text of its own; with a shared one, a change to either widget's label would
  // reach the other.
  EXPECT_NE(left2->label, left->label);
  EXPECT_TRUE(right2->referrers.Contains(left2));

  // Only the top of the copy is marked dynamic, not the children that came with it.
  EXPECT_TRUE(panel2->IsDynamic());
  EXPECT_FALSE(left2->IsDynamic());
  EXPECT_EQ(Log(), (std::vector<std::string>{"init left", "init right", "copied panel to panel2", "init panel2"}))
      << "children are initialized first, WhenCopied comes before the copy's own Initialize";
  EXPECT_EQ(context.CopyTop, nullptr) << "a finished copy leaves no roots behind";
  EXPECT_EQ(context.CopyTopSource, nullptr);
  EXPECT_EQ(context.CopyTarget, nullptr);
}

TEST_F(ObjectTest, AReferenceOutOfTheCopiedTreeIsLeftAsTheCopyHasIt) {
  Widget* panel = Make("panel", root);
  Widget* outside = Make("outside", root);
  Widget* inner = Make("inner", panel);
  SetPartner(widget, inner, outside);
  SetPartner(widget, panel, panel);
  auto* copy = static_cast<Widget*>(panel->Copy(root, nullptr, 0, 0)->AsNamedObject());
  auto* inner2 = static_cast<Widget*>(copy->MyChild("inner"));
  // outside is not part of the copied tree, so there is no counterpart to point at, and the copy's
  // reference stays null.
  EXPECT_EQ(inner2->partner, nullptr);
  EXPECT_EQ(copy->partner, copy) << "a reference to itself points at the copy";
  EXPECT_TRUE(copy->IsAnonymous());
}

TEST_F(ObjectTest, ADetachedReferencedChildIsCopiedWithItsHolder) {
  Widget* holder = Make("holder", root);
  Widget* hidden = Make("hidden", holder);
  // Once detached, hidden is no longer met among holder's children and is reached through the
  // partner reference alone. Its copy still becomes a child of the new holder.
  hidden->Detach();
  SetPartner(widget, holder, hidden);
  auto* copy = static_cast<Widget*>(holder->Copy(root, "holder2", 0, 0)->AsNamedObject());
  ASSERT_NE(copy->partner, nullptr);
  EXPECT_NE(copy->partner, hidden);
  EXPECT_STREQ(copy->partner->Name(), "hidden");
  EXPECT_EQ(copy->partner->parent, copy);
  EXPECT_EQ(context.CopyTop, nullptr);
  // Back under holder, so that freeing the root in TearDown takes hidden along.
  hidden->Attach(holder);
}

TEST_F(ObjectTest, TransferFillsAnExistingChildOfTheSameClass) {
  Widget* source = Make("item", root);
  TaggedValue seven = IntVal(7);
  widget->count->SetValue(source, seven, source);
  Widget* target = Make("target", root);
  Widget* existing = Make("item", target);
  Dictionary* map = new Dictionary(nullptr, nullptr);
  // target already has a widget "item", so no object is made: the values go into that one and the
  // number of widget children stays 1.
  EXPECT_EQ(source->Transfer(target, "item", 0, map), existing);
  EXPECT_EQ(existing->count, 7);
  EXPECT_EQ(target->ChildNumberInType(widget->ClassID()), 1);

  source->SetDynamic();
  Object* fresh = source->Transfer(target, "item", 0, map);
  EXPECT_NE(fresh, existing) << "a dynamic object is always copied";
  EXPECT_TRUE(static_cast<Widget*>(fresh->AsNamedObject())->IsAnonymous()) << "its name was taken";
  TreeNode::Free(map);
}

TEST_F(ObjectTest, CopyObjectCopiesIntoTheObjectAskedFor) {
  Widget* box = Make("box", root);
  Widget* item = Make("item", root);
  Widget* inner = Make("inner", box);
  EXPECT_EQ(inner->CopyObject(item, box)->AsNamedObject()->parent, box);
  Widget* elsewhere = Make("elsewhere", root);
  EXPECT_EQ(inner->CopyObject(item, elsewhere), nullptr) << "only an enclosing object copies";
}

TEST_F(ObjectTest, OnlyDynamicChildrenMayBeDeletedByScripts) {
  Widget* loaded = Make("loaded", root);
  Widget* made = Make("made", root);
  made->SetDynamic();
  EXPECT_FALSE(root->AskChildDelete(loaded));
  EXPECT_TRUE(root->AskChildDelete(made));
  // An identifier of 0 asks for no particular class.
  EXPECT_EQ(root->HasChild("made", 0), made);
  EXPECT_EQ(root->HasChild("made", KernelType(kKernelDictionary)->ClassID()), nullptr);
}

TEST_F(ObjectTest, ACopyTakesOverTheKindWordBeforeItsAttributes) {
  class Curve : public Widget {
   public:
    using Widget::Widget;
    // Notes count at the moment the kind is taken over: the source has 2 and the copy still 0,
    // which proves the order. The cast needs source to be a Curve.
    void TakeOverOutlineKind(Object* source) override {
      kind = static_cast<Curve*>(source->AsNamedObject())->kind;
      Log().push_back("kind " + std::to_string(kind) + " before count " + std::to_string(count));
    }
    int kind = 0;
  };
  class CurveClass : public WidgetClass {
   public:
    using WidgetClass::WidgetClass;
    // Without this the class would make no Curve objects, and the casts to Curve below would be
    // wrong.
    NamedObject* NewObject(const char* name, NamedObject* parentObject) override {
      return new Curve(ClassID(), name, static_cast<NamedNode*>(parentObject));
    }
  };
  auto* curves = new CurveClass("Curve", widget);
  auto* curve = static_cast<Curve*>(curves->NewObject("curve", root));
  curve->kind = 6;
  curve->count = 2;
  Log().clear();
  auto* copy = static_cast<Curve*>(curve->Copy(root, nullptr, 0, 0)->AsNamedObject());
  EXPECT_EQ(copy->kind, 6);
  EXPECT_EQ(copy->count, 2);
  EXPECT_EQ(Log().front(), "kind 6 before count 0");
}

TEST(PointerNames, AreUpperCaseHexOfTheWholeAddress) {
  char name[kPointerNameSize];
  // Ten hex digits are more than 32 bits hold; an address cut to 32 bits would read "CDEF0123".
  ConvertNameFromPointer(reinterpret_cast<void*>(uintptr_t(0xABCDEF0123)), name);
  EXPECT_STREQ(name, "ABCDEF0123");
}

}  // namespace
