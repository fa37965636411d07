/*
 * Exercises ObjectValue, a tree node that holds one tagged value and answers type questions from
 * it. The tests hang nodes under the `$input` dictionary of a fresh tree, give them values through
 * the constructor or SetValue, and read them back through ToValue, the typed getters or the public
 * `value`. The shared-data cases also look from the other side, at the `referrers` of a DataShared
 * and at its pool, to see when the node lets go. Nodes left in the tree go with the root in
 * TearDown; a node freed by hand is removed from the tree first.
 */
#include "engine/script/types/object_value.h"

#include <gtest/gtest.h>

#include "engine/core/memory.h"
#include "engine/script/objects/data_pool.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

class ObjectValueTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so `context` and `kernel` still exist while
  // the tree and the values in its nodes are freed.
  void TearDown() override { TreeNode::Free(root); }

  // Fills the kernel slot for shared data and reads it back. As the initializer of `sharedType` it
  // needs `kernel` to be constructed already.
  static ObjType* SharedType() {
    KernelTypes::Put(kKernelDataShared, new ObjType(kValueTypeDefined, "DataShared"));
    return KernelType(kKernelDataShared);
  }
  TaggedValue SharedVal(DataShared* shared) {
    Value v = ZeroValue();
    v.p = shared;
    return TaggedValue(sharedType, v);
  }

  // Declaration order matters: `sharedType` fills a slot of the kernel types above it, and `pool`
  // and `input` take `root` as their parent.
  ScriptContext context;
  KernelTypes kernel;
  ObjType* sharedType = SharedType();
  NamedObject* root = new NamedObject(0, "root");
  DataPool* pool = new DataPool("$AppData", root);
  Dictionary* input = new Dictionary("$input", root);
};

TEST_F(ObjectValueTest, AnswersAsItsValuesType) {
  auto* empty = new ObjectValue("empty", input);
  EXPECT_EQ(empty->ExprCategory(), kCategoryObjectValue);
  // Without a value there is no type to answer from, so the method gives 0 although the field
  // `classID` holds 35.
  EXPECT_EQ(empty->ClassID(), 0u);
  EXPECT_EQ(empty->GetFaceType(), nullptr);
  EXPECT_EQ(empty->classID, 35u);

  TaggedValue number = IntVal(7);
  auto* x = new ObjectValue("x", input, number);
  EXPECT_EQ(x->ClassID(), KernelType(kKernelInt)->ClassID());
  EXPECT_EQ(x->GetFaceType(), KernelType(kKernelInt));
  EXPECT_EQ(x->MyClass(), KernelType(kKernelInt));
  EXPECT_TRUE(x->IsObjectOf(KernelType(kKernelInt)->ClassID()));
  EXPECT_EQ(input->Lookup("x"), x);
  EXPECT_EQ(*static_cast<int32_t*>(x->ValueAddress()), 7);

  TaggedValue read;
  EXPECT_TRUE(x->ToValue(read));
  EXPECT_EQ(read.tag, KernelTag(kKernelInt));
  EXPECT_EQ(read.value.i, 7);
  TaggedValue evaluated;
  EXPECT_EQ(x->Evaluate(nullptr, evaluated, 1), 0u);
  EXPECT_EQ(evaluated.value.i, 7);
}

// The class is asked of the value held at the time, whichever view of the
// node asks and whatever identifier the node was given.
TEST_F(ObjectValueTest, TheClassFollowsTheValueHeldNow) {
  TaggedValue number = IntVal(7);
  auto* node = new ObjectValue("v", input, number);
  // Asks through the base pointer, so the answer has to come from the virtual call and not from
  // the stored field.
  Object* asObject = node;
  EXPECT_EQ(asObject->ClassID(), KernelType(kKernelInt)->ClassID());

  TaggedValue text = TextVal("seven");
  node->SetValue(text);
  EXPECT_EQ(asObject->ClassID(), KernelType(kKernelString)->ClassID());
  EXPECT_EQ(asObject->MyClass(), KernelType(kKernelString));

  // Writes the field only; the method keeps answering from the text held.
  node->SetClassID(KernelType(kKernelInt)->ClassID());
  EXPECT_EQ(node->ClassID(), KernelType(kKernelString)->ClassID()) << "the value decides, not the given identifier";
  EXPECT_EQ(node->classID, KernelType(kKernelInt)->ClassID());

  node->ReleaseValue();
  EXPECT_EQ(asObject->ClassID(), 0u);
  EXPECT_TRUE(asObject->IsExpr());
}

TEST_F(ObjectValueTest, NarrowReaders) {
  // 0x1234 does not fit in eight bits, so getting it back whole shows that GetChar reads 16.
  TaggedValue c = WordVal(0x1234);
  auto* word = new ObjectValue("w", input, c);
  EXPECT_EQ(word->GetEnum(), 0x1234);
  EXPECT_EQ(word->GetChar(), 0x1234);
  TaggedValue f = FloatVal(1.5f);
  EXPECT_EQ((new ObjectValue("f", input, f))->GetFloat(), 1.5f);
  TaggedValue d = DoubleVal(-2.25);
  EXPECT_EQ((new ObjectValue("d", input, d))->GetDouble(), -2.25);
}

TEST_F(ObjectValueTest, TextsMoveIntoTheNode) {
  TaggedValue text = TextVal("first");
  auto* node = new ObjectValue("s", input, text);
  EXPECT_EQ(text.tag, nullptr) << "the caller gave it up";
  // The cleared tag leaves nothing to free here; with the tag still set, this would free the text
  // the node now owns.
  text.Clearance();

  TaggedValue next = TextVal("second");
  EXPECT_TRUE(node->SetValue(next));
  EXPECT_EQ(next.tag, nullptr);
  next.Clearance();  // frees nothing twice
  EXPECT_STREQ(node->value.value.s, "second");

  // Reading shares the text; giving it back keeps it.
  TaggedValue shared;
  node->ToValue(shared);
  EXPECT_EQ(shared.value.s, node->value.value.s);
  // The incoming pointer is the one already held. Freeing the old text before storing the new one
  // would leave the node with a dangling pointer.
  EXPECT_TRUE(node->SetValue(shared));
  EXPECT_STREQ(node->value.value.s, "second");
}

TEST_F(ObjectValueTest, HoldingAnObjectDoesNotReadItsClassFields) {
  auto* widget = new WidgetClass("Widget", KernelType(kKernelObject));
  // Gives the class real fields. MyClass answers `widget`, yet the node's own memory has no such
  // fields to walk.
  widget->DeclareFields();
  NamedObject* w = widget->NewObject("w", root);
  TaggedValue ref(widget, ZeroValue());
  ref.value.p = w;
  auto* node = new ObjectValue("o", input, ref);
  EXPECT_EQ(node->MyClass(), widget);
  TaggedValue read;
  node->ToValue(read);
  EXPECT_EQ(read.value.p, static_cast<void*>(w));
  // The node is no Widget: freeing it must not treat its memory as one.
  node->Remove();
  TreeNode::Free(node);
}

TEST_F(ObjectValueTest, ASharedDataValueKeepsTheNodeAsItsUser) {
  DataShared* shared = pool->RegisterData("image", NewString("pixels"), nullptr, nullptr);
  TaggedValue v = SharedVal(shared);
  auto* node = new ObjectValue("picture", input, v);
  EXPECT_TRUE(shared->referrers.Contains(node));
  // The node is the only user. Dropping it before entering it again would empty `referrers` and
  // make the pool free the data in between.
  TaggedValue again = SharedVal(shared);
  EXPECT_TRUE(node->SetValue(again));
  EXPECT_EQ(pool->Lookup("image"), shared) << "the same data given again keeps it";
  EXPECT_EQ(shared->referrers.Size(), 1u);

  TaggedValue number = IntVal(1);
  node->SetValue(number);
  EXPECT_TRUE(pool->Empty()) << "its last user let go";

  DataShared* other = pool->RegisterData("other", NewString("more"), nullptr, nullptr);
  TaggedValue w = SharedVal(other);
  auto* holder = new ObjectValue("holder", input, w);
  // Unlinks the node first, so that TearDown does not meet a freed child under `input`.
  holder->Remove();
  TreeNode::Free(holder);
  EXPECT_TRUE(pool->Empty()) << "cleared with the node";
}

TEST_F(ObjectValueTest, SharedDataFreedUnderTheNodeIsForgotten) {
  DataShared* shared = pool->RegisterData("image", NewString("pixels"), nullptr, nullptr);
  TaggedValue v = SharedVal(shared);
  auto* node = new ObjectValue("picture", input, v);
  // Frees the data while the node still refers to it. The node's value has to be cleared through
  // `referrers`, or TearDown would follow a dangling pointer.
  pool->Remove();
  TreeNode::Free(pool);
  EXPECT_EQ(node->value.tag, nullptr);
  EXPECT_EQ(node->GetFaceType(), nullptr);
}

TEST_F(ObjectValueTest, SharedDataOutsideAPoolOnlyLosesTheUser) {
  auto* loose = new DataShared("loose", root);
  TaggedValue v = SharedVal(loose);
  auto* node = new ObjectValue("picture", input, v);
  TaggedValue none;
  node->SetValue(none);
  EXPECT_TRUE(loose->referrers.Empty());
  EXPECT_EQ(root->MyChild("loose"), loose) << "nobody frees what no pool holds";
}

}  // namespace
