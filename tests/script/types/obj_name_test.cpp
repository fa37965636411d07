/*
 * Checks how names, expressions and types describe themselves and how values pass through them.
 * Categories and face types come first, followed by reads and writes through variables, tuple
 * elements and native attributes. An attribute write asks the object for permission, stores, tells
 * the object, and may then be forwarded to a route. Text values are copied on reading, so the
 * tests release each copy they receive.
 */
#include "engine/script/types/obj_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// An object that refuses attribute changes when asked to, and logs them.
class Guarded : public Widget {
 public:
  using Widget::Widget;
  // Returning false makes an attribute write skip both the store and the change notice.
  bool AllowAttrChange(void*, TaggedValue&) override { return allow; }
  void WhenAttributeChanged(void*) override { Log().push_back("changed"); }
  bool allow = true;
};

class GuardedClass : public WidgetClass {
 public:
  using WidgetClass::WidgetClass;
  NamedObject* NewObject(const char* name, NamedObject* parentObject) override {
    // Passes on this class's identifier, so the object counts as an instance of this class while
    // it carries the logging hooks.
    return new Guarded(ClassID(), name, static_cast<NamedNode*>(parentObject));
  }
};

// A route that logs what it forwards.
class TestRoute : public NamedObject {
 public:
  TestRoute(const char* name, NamedNode* spec) : NamedObject(0, name, spec) {}
  unsigned long ObjTag() override { return kTagObject | kTagRoute; }
  bool FireRoute(NamedObject* source, const char* attribute, TaggedValue& value) override {
    // Formats the value as an integer, so only integer attributes give a meaningful entry, such as
    // "route g.count=9".
    Log().push_back(std::string("route ") + source->Name() + "." + attribute + "=" + std::to_string(value.value.i));
    return true;
  }
};

class NameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    guarded->DeclareFields();
  }
  void TearDown() override { TreeNode::Free(root); }

  ScriptContext context;
  KernelTypes kernel;
  // This initializer looks up a kernel type, so it must stay declared after the context and the
  // kernel types, which are built first.
  GuardedClass* guarded = new GuardedClass("Guarded", KernelType(kKernelObject));
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(NameTest, EveryNodeClassAnswersItsCategory) {
  auto* expr = new ObjExpr("e", root);
  auto* name = new ObjName(kValueRef, "n", root);
  auto* declared = new ObjDeclaredName(kValueRef, "d", root);
  auto* element = new ObjTupleEleName("t", root, KernelType(kKernelInt), 0);
  auto* frozen = new ObjFrozenName("f", root, KernelType(kKernelInt), ZeroValue(), 0);
  auto* variable = new VariableName("v", root, KernelType(kKernelInt));
  const std::vector<std::pair<ObjExpr*, unsigned long>> expected = {
      {expr, 0},
      {name, 0x10000000},
      {declared, 0x10010000},
      {element, 0x10010043},
      {frozen, 0x10010045},
      {variable, 0x10010047},
      {KernelType(kKernelInt), 0x10200000},
      {static_cast<ObjClass*>(KernelType(kKernelObject)), 0x10200051},
  };
  for (const auto& [node, category] : expected) EXPECT_EQ(node->ExprCategory(), category) << node->Name();
  EXPECT_EQ(expr->ClassID(), ValueType(kValueExpression));
  EXPECT_EQ(frozen->ClassID(), ValueType(kValueStatic));
  EXPECT_EQ(variable->ClassID(), ValueType(kValueRef));
  EXPECT_TRUE(expr->IsExpr());
  EXPECT_TRUE(name->IsName());
  EXPECT_FALSE(expr->IsName());
  EXPECT_EQ(expr->GetFaceType(), KernelType(kKernelVoid));
  EXPECT_EQ(expr->GetFaceType(nullptr), KernelType(kKernelVoid));
}

TEST_F(NameTest, ExpressionsEvaluateToTheirValues) {
  auto* expr = new ObjExpr("e", root);
  TaggedValue out;
  // Evaluate returns 0 on success and 1 when there is no value, unlike GetValue, which returns a
  // byte count where 0 means nothing was read.
  EXPECT_EQ(expr->Evaluate(nullptr, out, 0), 1u) << "a plain expression has no value";
  ObjType* type = KernelType(kKernelInt);
  EXPECT_EQ(type->Evaluate(nullptr, out, 0), 0u);
  // The cast matters because values hold the address of the NamedObject part, which may differ
  // from that of the type object.
  EXPECT_EQ(out.value.p, static_cast<NamedObject*>(type)) << "a type evaluates to itself";
  auto* variable = new VariableName("v", root, KernelType(kKernelString));
  TaggedValue text = TextVal("held");
  variable->SetValue(text);  // takes the text over
  TaggedValue copy;
  EXPECT_EQ(variable->Evaluate(nullptr, copy, 1), 0u);
  EXPECT_STREQ(copy.value.s, "held");
  // The evaluated text is a separate copy, so releasing it below leaves the variable's own text
  // intact for the next read.
  EXPECT_NE(copy.value.s, variable->stored.value.s);
  copy.Clearance();
  TaggedValue read;
  // Four letters and the terminating null make 5 bytes.
  EXPECT_EQ(variable->GetValue(read), 5u);
  EXPECT_STREQ(read.value.s, "held");
  EXPECT_NE(read.value.s, variable->stored.value.s);
  read.Clearance();
  // A variable without a type has nothing to evaluate to and reports 1.
  auto* untyped = new VariableName("u", root, nullptr);
  EXPECT_EQ(untyped->Evaluate(nullptr, read, 0), 1u);
}

TEST_F(NameTest, DeclaredNamesFaceTheirTypeOrHolder) {
  auto* bare = new ObjDeclaredName(kValueRef, "bare", root);
  EXPECT_EQ(bare->GetFaceType(), KernelType(kKernelAnyObject));
  TaggedValue out;
  // This call returns 0 on success and -1 on failure. A name with neither type nor holder has
  // nothing to deliver.
  EXPECT_EQ(bare->GetValueInType(KernelType(kKernelInt), out), -1);

  Widget* holder = static_cast<Widget*>(guarded->NewObject("holder", root));
  auto* held = new ObjDeclaredName(kValueRef, "held", root, nullptr, holder);
  // Without a declared type, the name takes on the class of its holder.
  EXPECT_EQ(held->GetFaceType(), guarded);
  EXPECT_EQ(held->GetValueInType(KernelType(kKernelObject), out), -1) << "flag 0x4 reads through the holder";
  // Having a holder is not enough to read it as a value. The same request fails before this flag
  // is set and succeeds after.
  held->nameFlags |= kNameReadThroughHolder;
  EXPECT_EQ(held->GetValueInType(KernelType(kKernelObject), out), 0);
  EXPECT_EQ(out.value.p, static_cast<NamedObject*>(holder));

  auto* typed = new ObjDeclaredName(kValueRef, "typed", root, KernelType(kKernelString));
  EXPECT_EQ(typed->GetFaceType(), KernelType(kKernelString));
  // The class of a name depends on its type: a string name counts as a reference, an integer name
  // as a static.
  EXPECT_EQ(typed->NameClass(), KernelType(kKernelRef));
  auto* number = new ObjDeclaredName(kValueRef, "number", root, KernelType(kKernelInt));
  EXPECT_EQ(number->NameClass(), KernelType(kKernelStatic));
  EXPECT_FALSE(number->IsType());
  EXPECT_FALSE(number->IsGlobalName());
  EXPECT_TRUE(KernelType(kKernelInt)->IsGlobalName());
}

TEST_F(NameTest, TupleElementsReadAndWriteAtTheirOffset) {
  // Offset 4 is the second 32-bit integer of the block, so the reads, writes and address below all
  // concern block[1].
  auto* element = new ObjTupleEleName("y", root, KernelType(kKernelInt), 4);
  TaggedValue out = IntVal(99);
  EXPECT_EQ(element->GetValue(nullptr, out), 0u);
  EXPECT_EQ(out.value.i, 99) << "a null block leaves the output alone";
  EXPECT_EQ(element->SetValue(nullptr, out, nullptr), 0u);
  int32_t block[2] = {1, 2};
  EXPECT_EQ(element->GetValue(block, out), 4u);
  EXPECT_EQ(out.value.i, 2);
  TaggedValue five = IntVal(5);
  element->SetValue(block, five, nullptr);
  EXPECT_EQ(block[1], 5);
  TaggedValue address;
  element->GetAddress(block, address);
  EXPECT_EQ(address.value.p, &block[1]);
}

TEST_F(NameTest, AttributesStoreThroughTheObjectsHooksAndRoute) {
  auto* g = static_cast<Guarded*>(guarded->NewObject("g", root));
  TaggedValue seven = IntVal(7);
  EXPECT_EQ(guarded->count->SetValue(g, seven, g), 1u);
  EXPECT_EQ(g->count, 7);
  EXPECT_EQ(Log(), std::vector<std::string>{"changed"});

  // The write still returns 1 while the object refuses, so the return value does not tell whether
  // anything was stored. The count stays 7 and no second "changed" is logged.
  g->allow = false;
  TaggedValue eight = IntVal(8);
  EXPECT_EQ(guarded->count->SetValue(g, eight, g), 1u);
  EXPECT_EQ(g->count, 7) << "the object dealt with the value itself";
  EXPECT_EQ(Log().size(), 1u);
  g->allow = true;

  // Routes fire only for initialized objects with a route specification.
  auto* spec = new NamedObject(0, "routes", static_cast<NamedNode*>(root));
  // The route is found by name: it sits in the specification under the name of the attribute it
  // serves.
  new TestRoute("count", spec);
  g->reference = spec;
  TaggedValue nine = IntVal(9);
  // The specification is already in place, but the object is not initialized, so the write ends
  // with "changed" and no route entry.
  guarded->count->SetValue(g, nine, g);
  EXPECT_EQ(Log().back(), "changed");
  g->Initialize();
  guarded->count->SetValue(g, nine, g);
  // After initialization the same write is routed, and the route's entry comes last in the log.
  EXPECT_EQ(Log().back(), "route g.count=9");
  TaggedValue text = TextVal("x");
  EXPECT_FALSE(RouteAttribute(g, "label", text)) << "no route of that name";
  text.Clearance();
  // Drops the link to the specification before TearDown frees the tree that holds both.
  g->reference = nullptr;
}

TEST_F(NameTest, DefaultsAreComparedAndOwned) {
  Value text = ZeroValue();
  // The default text is allocated here and handed to the field, so the test does not free it.
  text.s = NewString("none");
  auto* caption = guarded->AddField("caption", KernelType(kKernelString), FieldPlace{0, sizeof(char*)}, text, 0);
  EXPECT_TRUE(caption->nameFlags & kNameNative);
  EXPECT_FALSE(caption->nameFlags & kNameSaved);
  EXPECT_TRUE(guarded->count->nameFlags & kNameSaved);
  // A separate string with the same letters must count as the default, so text is compared by
  // content and not by address.
  TaggedValue same = TextVal("none");
  TaggedValue other = TextVal("some");
  EXPECT_TRUE(caption->IsDefaultValue(same, nullptr));
  EXPECT_FALSE(caption->IsDefaultValue(other, nullptr));
  same.Clearance();
  other.Clearance();
  TaggedValue zero = IntVal(0);
  EXPECT_TRUE(guarded->count->IsDefaultValue(zero, nullptr));
  // An unknown type name is no failure: the field is made all the same, with the general "any"
  // type.
  EXPECT_EQ(guarded->AddField("loose", "NoSuchType", FieldPlace{0, 16}, ZeroValue(), 0)->type, KernelType(kKernelAny));
}

TEST_F(NameTest, VariablesOfStructuredTypesGetAZeroedInstance) {
  class Categorized : public TupleType {
   public:
    using TupleType::TupleType;
    unsigned long ExprCategory() override { return kCategoryTypeTuple; }
  };
  auto* typed = new Categorized("Typed");
  typed->AddElement("a", KernelType(kKernelInt));
  auto* variable = new VariableName("v", root, typed);
  // The value has the tuple type but a null payload. Storing it makes the variable allocate an
  // instance, whose first four bytes, the element "a", read as 0.
  TaggedValue empty(typed, ZeroValue());
  variable->SetValue(nullptr, empty, nullptr);
  ASSERT_NE(variable->stored.value.p, nullptr);
  EXPECT_EQ(LoadU32(variable->stored.value.p), 0u);
}

}  // namespace
