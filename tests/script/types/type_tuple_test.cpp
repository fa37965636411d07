/*
 * Checks tuple types, whose elements are added one at a time and get their places in a block when
 * Initialize runs. Storing, reading, printing, converting and clearing then follow those offsets,
 * both for separate blocks and for instances embedded in other memory. Initialize has to come
 * before a block is allocated, because the size is not up to date until then. Interfaces are
 * tuples that also own a body and a ring of operator words, and an element can carry a default in
 * its value holder.
 */
#include "engine/script/types/type_tuple.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class TupleTest : public ::testing::Test {
 protected:
  ObjType* Int() { return KernelType(kKernelInt); }
  ObjType* String() { return KernelType(kKernelString); }
  // A tuple (Int a, String b) laid out by Initialize.
  TypeTuple* IntText(const char* name) {
    auto* tuple = new TypeTuple(name);
    tuple->AddElement("a", Int(), nullptr);
    tuple->AddElement("b", String(), nullptr);
    tuple->Initialize();
    return tuple;
  }
  // A block of `tuple` holding an integer and a copy of a text.
  char* Block(TypeTuple* tuple, int32_t a, const char* b) {
    // The fixed offsets 0 and 4 fit the layout of IntText, so the helper must be given a tuple of
    // an Int followed by a String. A null text stays a null pointer in the block.
    auto* block = static_cast<char*>(MemAlloc(tuple->StaticSize()));
    std::memset(block, 0, tuple->StaticSize());
    StoreU32(block, uint32_t(a));
    StorePointer(block + 4, b ? NewString(b) : nullptr);
    return block;
  }
  ScriptContext context;
  TypeClassKernel kernel;
};

TEST_F(TupleTest, ElementsArePlacedInOrder) {
  auto* tuple = new TypeTuple("Entry");
  EXPECT_EQ(tuple->SuperClass(), KernelType(kKernelTuple));
  ObjTupleEleName* a = tuple->AddElement("a", Int(), nullptr);
  ObjTupleEleName* b = tuple->AddElement("b", String(), nullptr);
  ObjTupleEleName* c = tuple->AddElement("c", KernelType(kKernelByte), nullptr);
  EXPECT_EQ(tuple->StaticSize(), 0u) << "laid out only by Initialize";
  tuple->Initialize();
  EXPECT_EQ(a->offset, 0u);
  EXPECT_EQ(b->offset, 4u);
  // Elements are packed without padding. With 8-byte pointers the offsets are 0, 4 and 4 + 8 = 12,
  // and the size is 12 + 1 = 13. The text pointer at 4 is then not aligned, so raw access goes
  // through StorePointer and LoadPointer.
  EXPECT_EQ(c->offset, 4u + sizeof(char*));
  EXPECT_EQ(tuple->StaticSize(), 5u + sizeof(char*));
  EXPECT_EQ(tuple->elementCount, 3u);
  EXPECT_EQ(a->nameFlags & kNameNative, 0ul);

  tuple->Initialize();
  EXPECT_EQ(c->offset, 4u + sizeof(char*)) << "a second layout changes nothing";
  EXPECT_EQ(tuple->StaticSize(), 5u + sizeof(char*));

  ObjTupleEleName* d = tuple->AddElement("d", Int(), nullptr);
  EXPECT_EQ(tuple->StaticSize(), 5u + sizeof(char*)) << "the size grows at the next Initialize";
  tuple->Initialize();
  EXPECT_EQ(b->offset, 4u);
  // The new element starts where the old layout ended: 5 + 8 = 13, directly after the one-byte c,
  // and the size becomes 17. Earlier offsets stay put, but a block allocated with the old size has
  // no room for d.
  EXPECT_EQ(d->offset, 5u + sizeof(char*));
  EXPECT_EQ(tuple->StaticSize(), 9u + sizeof(char*));
  EXPECT_EQ(tuple->elementCount, 4u);
}

TEST_F(TupleTest, ExplicitOffsetsAreKeptAndTheBlockHoldsThem) {
  // A native record: a flag, four integers and a text at fixed offsets.
  auto* bool16 = new TypeEnum("Flag");
  auto* status = new TypeTuple("Status");
  ObjTupleEleName* flag = status->AddElement("in_load", bool16, 0, nullptr);
  const char* names[] = {"total_size", "total_loaded", "size", "loaded"};
  // The offsets are 4, 8, 12 and 16, so the integers fill bytes 4 to 19 and the text at 20 follows
  // directly.
  for (int i = 0; i < 4; ++i) status->AddElement(names[i], Int(), 4u + 4u * unsigned(i), nullptr);
  ObjTupleEleName* path = status->AddElement("path", String(), 20, nullptr);
  status->Initialize();
  EXPECT_EQ(flag->offset, 0u);
  EXPECT_EQ(path->offset, 20u) << "an explicit offset survives Initialize";
  EXPECT_TRUE(path->nameFlags & kNameNative);
  EXPECT_EQ(status->StaticSize(), 20u + sizeof(char*)) << "the block reaches past the text";

  // Placed elements still count towards the running size.
  auto* mixed = new TypeTuple("Mixed");
  mixed->AddElement("fixed", Int(), 8, nullptr);
  ObjTupleEleName* placed = mixed->AddElement("placed", Int(), nullptr);
  mixed->Initialize();
  // The fixed element adds its 4 bytes to the running size but not its offset, so the next element
  // lands at 4, below it.
  EXPECT_EQ(placed->offset, 4u);
  // The block must reach the furthest end, not the sum of the sizes: max(8 + 4, 4 + 4) = 12.
  EXPECT_EQ(mixed->StaticSize(), 12u);
}

TEST_F(TupleTest, TheElementWalkPassesOverOtherMembers) {
  auto* tuple = new TypeTuple("WithMethod");
  ObjTupleEleName* a = tuple->AddElement("a", Int(), nullptr);
  // The class and the plain named object below are created with the tuple as their parent, so they
  // are children like the elements; the walk has to tell them apart by kind.
  new ObjClass("method", tuple, nullptr);
  ObjTupleEleName* b = tuple->AddElement("b", Int(), nullptr);
  new NamedObject(0, "note", static_cast<NamedNode*>(tuple));
  EXPECT_EQ(tuple->FirstElement(), a);
  EXPECT_EQ(tuple->NextElement(a), b);
  EXPECT_EQ(tuple->NextElement(b), nullptr);
  EXPECT_EQ(tuple->NextElement(nullptr), nullptr);
  EXPECT_EQ(IntText("Other")->NextElement(a), nullptr) << "not an element of this tuple";
  EXPECT_EQ((new TypeTuple("Empty"))->FirstElement(), nullptr);

  auto* withDefault = new TypeTuple("Defaults");
  // The default expression is created under the tuple before x, so FirstElement has to pass over
  // it to find x.
  auto* fallback = new ObjExpr("fallback", static_cast<NamedNode*>(withDefault));
  ObjTupleEleName* x = withDefault->AddElement("x", Int(), fallback);
  EXPECT_EQ(x->valueHolder, fallback) << "the default expression sits in the value holder";
  EXPECT_EQ(withDefault->FirstElement(), x);
}

TEST_F(TupleTest, TextForm) {
  TypeTuple* tuple = IntText("Pair");
  char* block = Block(tuple, -3, "t");
  EXPECT_EQ(TextOf(tuple, block), "(-3,\"t\")");
  // A null instance writes nothing at all, not even empty parentheses.
  EXPECT_EQ(TextOf(tuple, nullptr), "");
  Value v = ZeroValue();
  v.p = block;
  // From here the tagged value owns the block. Its Clearance releases the block and resets the
  // tag, so the test does not free the block itself.
  TaggedValue value(tuple, v);
  DynamicString out;
  value.ValueName(out, nullptr);
  EXPECT_STREQ(out.Text(), "(-3,\"t\")");
  value.Clearance();
  EXPECT_EQ(value.tag, nullptr);
}

TEST_F(TupleTest, EmbeddedInstancesAreCopiedInAndOut) {
  TypeTuple* tuple = IntText("Pair");
  const unsigned size = tuple->StaticSize();
  std::string record(size, '\0');
  char* slot = record.data();
  // All zero bytes, that is Int 0 and a null text, count as the default value.
  EXPECT_TRUE(tuple->IsDefaultValue(slot, nullptr));

  Value v = ZeroValue();
  v.p = Block(tuple, 5, "five");
  TaggedValue in(tuple, v);
  EXPECT_TRUE(tuple->SetInstanceValue(slot, in, nullptr));
  EXPECT_EQ(in.value.p, nullptr);
  EXPECT_FALSE(tuple->IsDefaultValue(slot, nullptr));
  EXPECT_EQ(TextOf(tuple, slot), "(5,\"five\")");

  TaggedValue shallow;
  EXPECT_EQ(tuple->GetInstanceValue(slot, shallow, 0), size);
  // Read with 0, the value is only a view of the slot. It must not be cleared, since its pointer
  // leads into the string that backs the record.
  EXPECT_EQ(shallow.value.p, slot);
  // Source and target are the same memory here. Clearing the target before copying would free
  // "five" and then read it, so the store is refused and the content stays.
  EXPECT_FALSE(tuple->SetInstanceValue(slot, shallow, nullptr));
  EXPECT_EQ(TextOf(tuple, slot), "(5,\"five\")") << "the instance stored into itself is kept";

  TaggedValue deep;
  tuple->GetInstanceValue(slot, deep, 1);
  EXPECT_NE(deep.value.p, static_cast<void*>(slot));
  // A deep read copies the text at offset 4 as well as the block. With a shared text, the
  // Clearance below would leave the slot with a freed pointer.
  EXPECT_NE(LoadPointer(static_cast<char*>(deep.value.p) + 4), LoadPointer(slot + 4));
  deep.Clearance();

  // A tuple of another type is converted element by element.
  TypeTuple* other = IntText("Other");
  Value w = ZeroValue();
  w.p = Block(other, 6, "six");
  TaggedValue converted(other, w);
  EXPECT_TRUE(tuple->SetInstanceValue(slot, converted, nullptr));
  // The source is consumed by a conversion too, just as by a store of the same type, so the caller
  // has nothing left to clear.
  EXPECT_EQ(converted.value.p, nullptr);
  EXPECT_EQ(TextOf(tuple, slot), "(6,\"six\")");

  TaggedValue number = IntVal(1);
  // A value that is no tuple is refused before the old elements are given up.
  EXPECT_FALSE(tuple->SetInstanceValue(slot, number, nullptr));
  EXPECT_EQ(TextOf(tuple, slot), "(6,\"six\")");

  tuple->ClearInstanceValue(slot, nullptr, 1);
  // Clearing an embedded instance releases what its elements hold, not the memory of the instance,
  // which belongs to the string. The null pointer keeps a later clear or store from freeing the
  // text again.
  EXPECT_EQ(LoadPointer(slot + 4), nullptr) << "the element's text was freed";
}

TEST_F(TupleTest, AcceptanceFollowsTheTupleCost) {
  TypeTuple* pair = IntText("Pair");
  TypeTuple* same = IntText("Same");
  auto* longer = new TypeTuple("Longer");
  longer->AddElement("a", Int(), nullptr);
  longer->AddElement("b", String(), nullptr);
  longer->AddElement("c", Int(), nullptr);
  auto* shorter = new TypeTuple("Shorter");
  shorter->AddElement("a", Int(), nullptr);
  auto* swapped = new TypeTuple("Swapped");
  swapped->AddElement("b", String(), nullptr);
  swapped->AddElement("a", Int(), nullptr);
  EXPECT_TRUE(pair->AcceptType(kernel.null));
  EXPECT_TRUE(pair->AcceptType(pair));
  EXPECT_TRUE(pair->AcceptType(same));
  EXPECT_TRUE(pair->AcceptType(longer)) << "extra elements cost one";
  EXPECT_FALSE(pair->AcceptType(shorter));
  // Order matters: Swapped has the same two names and types, but its String stands where Pair
  // wants the Int. Shorter fails because nothing fills b.
  EXPECT_FALSE(pair->AcceptType(swapped));
  EXPECT_FALSE(pair->AcceptType(Int()));
  EXPECT_TRUE(KernelType(kKernelTuple)->AcceptType(pair)) << "the generic tuple wants no element";
}

TEST_F(TupleTest, InterfacesOwnTheirBodyAndOperatorWords) {
  auto* io = static_cast<TypeIO*>(KernelType(kKernelIO));
  EXPECT_EQ(io->SuperClass(), KernelType(kKernelTuple));
  EXPECT_EQ(io->GetValueType(), ValueType(kValueIO));
  EXPECT_TRUE(io->IsTupleType());
  EXPECT_EQ(io->ExprCategory(), kCategoryTypeIO);

  auto* method = new ObjClass("Move", KernelType(kKernelObject));
  auto* call = new TypeIO(nullptr, method, Int());
  EXPECT_EQ(call->Parent(), method);
  EXPECT_EQ(call->resultType, Int());
  EXPECT_FALSE(call->IsPrefix());
  // Being a prefix operator is a name flag on the interface, not something read from its
  // parameters or words.
  call->nameFlags |= kNamePrefixOperator;
  EXPECT_TRUE(call->IsPrefix());
  call->AddElement("x", Int(), nullptr);
  call->Initialize();
  // Just the parameter x counts towards the block: the Int result type adds nothing to the 4
  // bytes.
  EXPECT_EQ(call->StaticSize(), 4u);

  call->body = new NamedObject(0, "body");
  new NamedObject(0, "statement", static_cast<NamedNode*>(call->body));
  call->words = new OperatorString("move");
  // The words form a ring that is reached through its first word, so further words are appended to
  // that one.
  call->words->Append(new OperatorString("to"));
  EXPECT_STREQ(static_cast<OperatorString*>(call->words->next)->word, "to");
  // Freeing the method frees the interface, its body and its words.
  method->Remove();
  // The method was created under the kernel's Object class. It is taken out of that tree before it
  // is freed, or Object could still lead to freed memory.
  TreeNode::Free(method);
}

TEST_F(TupleTest, ADefaultValueIsHeldByAValueNodeOfTheElement) {
  auto* io = new TypeIO("Resize");
  Value seven = ZeroValue();
  seven.i = 7;
  ObjTupleEleName* size = io->AddElement("size", Int(), seven);
  Value title = ZeroValue();
  title.s = NewString("untitled");
  ObjTupleEleName* label = io->AddElement("label", String(), title);
  io->Initialize();
  EXPECT_EQ(size->offset, 0u) << "placed by Initialize";
  EXPECT_EQ(label->offset, 4u);
  // This overload sets the native flag although Initialize chose the offset, so the flag alone
  // does not prove that an offset was given explicitly.
  EXPECT_TRUE(size->nameFlags & kNameNative);

  ObjExpr* holder = ExprOf(size->valueHolder);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->ExprCategory(), kCategoryObjectValue);
  EXPECT_EQ(holder->parent, static_cast<TreeNode*>(size)) << "owned by its element";
  TaggedValue value;
  // Here 0 means that the evaluation succeeded; the value itself comes back through the second
  // argument.
  EXPECT_EQ(holder->Evaluate(nullptr, value, 0), 0u);
  EXPECT_EQ(value.Type(), Int());
  EXPECT_EQ(value.value.i, 7);
  auto* text = static_cast<ObjectValue*>(label->valueHolder);
  // Both hold the same pointer, so title must not be freed here as well.
  EXPECT_EQ(text->value.value.s, title.s) << "the text is taken over, freed with the element";
  EXPECT_EQ(io->FirstElement(), size);
  EXPECT_EQ(io->NextElement(size), label);
  EXPECT_EQ(io->NextElement(label), nullptr) << "the value nodes are no elements";
}

TEST_F(TupleTest, NewObjectMakesATupleLiteral) {
  TypeTuple* pair = IntText("Pair");
  // Without a parent nothing else owns the literal, so the test frees it at the end.
  NamedObject* made = pair->NewObject("p", nullptr);
  ASSERT_NE(made, nullptr);
  auto* literal = static_cast<TupleLiteral*>(made);
  EXPECT_EQ(literal->ExprCategory(), kCategoryTupleLiteral);
  EXPECT_EQ(literal->tupleType, pair);
  // A new literal knows its type but has no block yet; SetValue supplies one before ToValue can
  // give a tuple.
  EXPECT_EQ(literal->tuple, nullptr);
  TaggedValue block(pair, ZeroValue());
  block.value.p = Block(pair, 3, "three");
  EXPECT_TRUE(literal->SetValue(block));
  TaggedValue v;
  EXPECT_TRUE(literal->ToValue(v));
  EXPECT_EQ(TextOf(pair, v.value.p), "(3,\"three\")");
  TreeNode::Free(made);
}

TEST_F(TupleTest, OperatorWordsAreCutToTheirLimit) {
  const std::string longWord(600, 'w');
  auto* word = new OperatorString(longWord.c_str());
  // A word of 600 characters is cut, not refused. The limit counts characters without the
  // terminator, since strlen reaches it exactly.
  EXPECT_EQ(std::strlen(word->word), size_t(OperatorString::kMaxWord));
  EXPECT_EQ(word->parameterCount, 0);
  EXPECT_EQ(word->firstParameter, nullptr);
  RingNode::Free(word);
  auto* none = new OperatorString(nullptr);
  // A null word becomes an empty text, so readers of word do not have to test for null.
  EXPECT_STREQ(none->word, "");
  RingNode::Free(none);
}

}  // namespace
