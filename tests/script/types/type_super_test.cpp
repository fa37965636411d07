/*
 * Exercises a type whose instances can hold a value of one of several member types: a slot starts
 * with a pointer to the type of the stored value, and the value's bytes follow. The storage tests
 * use a zero-filled string as instance memory, then store, read, print and clear through the type.
 * A successful store takes a text or block over from the tagged value and leaves a null pointer
 * there, so the content has one owner. The kernel's generic type, which has no members, is checked
 * beside composed ones because its answers differ.
 */
#include "engine/script/types/type_super.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

// The context is declared before the kernel, so it is constructed first and destroyed last.
class SuperTest : public ::testing::Test {
 protected:
  ObjType* Int() { return KernelType(kKernelInt); }
  ObjType* String() { return KernelType(kKernelString); }
  ScriptContext context;
  TypeClassKernel kernel;
};

TEST_F(SuperTest, TheInstanceHoldsTheLargestMemberAfterTheTag) {
  TypeSuper* number = MakeSuper("Number", {Int(), KernelType(kKernelDouble), String()});
  EXPECT_EQ(number->SuperClass(), KernelType(kKernelSuper));
  EXPECT_EQ(number->memberCount, 3u);
  // The room after the tag is the largest member, not the sum: with 8-byte pointers that is max(4,
  // 8, 8) = 8 for Int, Double and String.
  EXPECT_EQ(number->StaticSize(), TypeSuper::kTagSize + 8u);
  EXPECT_EQ(number->InstanceSize(nullptr), number->StaticSize());
  EXPECT_STREQ(number->FirstMember()->Name(), "Int");
  EXPECT_EQ(number->FirstMember()->GetFaceType(), Int());
  EXPECT_EQ(number->AddElement(nullptr), nullptr);
  // Nothing is rounded up for alignment: a lone Byte member gives the tag plus exactly 1 byte.
  EXPECT_EQ(MakeSuper("Small", {KernelType(kKernelByte)})->StaticSize(), TypeSuper::kTagSize + 1u);
  EXPECT_EQ(KernelType(kKernelSuper)->StaticSize(), TypeSuper::kTagSize + sizeof(void*))
      << "the generic type holds a tag and one word";
}

TEST_F(SuperTest, OperatorsAndAcceptanceComeFromTheMembers) {
  TypeSuper* number = MakeSuper("Number", {Int(), KernelType(kKernelFloat)});
  EXPECT_EQ(number->Performs("+"), 1);
  EXPECT_TRUE(number->Performs("%"));
  // The first member does not answer alone: Float, listed second, is enough to turn the answer for
  // & into a refusal.
  EXPECT_EQ(number->Performs("&"), 0) << "Float has no bit operators";
  EXPECT_EQ(number->PerformsPrefix("-"), 1);
  EXPECT_EQ(number->PerformsPrefix("~"), 0);
  EXPECT_EQ(KernelType(kKernelSuper)->Performs("anything"), 1) << "no members: every operator";

  auto* quality = new TypeEnum("Quality");
  TypeSuper* choice = MakeSuper("Choice", {quality, String()});
  EXPECT_TRUE(choice->AcceptType(String()));
  // Float is not in the list {quality, String}. It gets in because a member accepts it, not
  // because it equals one; Double, which neither member takes, is refused.
  EXPECT_TRUE(choice->AcceptType(KernelType(kKernelFloat))) << "the enumeration accepts floats";
  EXPECT_FALSE(choice->AcceptType(KernelType(kKernelDouble)));
  EXPECT_FALSE(choice->AcceptType(nullptr));
  // With no members there is nothing to accept Int, although the same generic type claims every
  // operator. AcceptType is no test for storing either: the generic type takes a tuple and a
  // Double in a later test.
  EXPECT_FALSE(KernelType(kKernelSuper)->AcceptType(Int()));
}

// First asks Second, which would ask First again, so a plain recursion over the members would
// never return. The cycle has to end in a refusal, unlike an empty member list, which grants every
// operator.
TEST_F(SuperTest, MembersThatNameEachOtherDoNotLoop) {
  auto* first = new TypeSuper("First");
  auto* second = new TypeSuper("Second");
  first->AddElement(second);
  second->AddElement(first);
  first->Initialize();
  EXPECT_FALSE(first->AcceptType(Int()));
  EXPECT_EQ(first->Performs("+"), 0);
  EXPECT_EQ(first->PerformsPrefix("-"), 0);
}

TEST_F(SuperTest, InstancesKeepTheTagOfTheirValue) {
  TypeSuper* choice = MakeSuper("Choice", {Int(), String()});
  // Zero bytes mean a null tag, which marks an empty slot, so the first store finds no old value
  // to free.
  std::string record(choice->StaticSize(), '\0');
  char* slot = record.data();

  TaggedValue text = TextVal("x");
  EXPECT_TRUE(choice->SetInstanceValue(slot, text, nullptr));
  EXPECT_EQ(text.value.p, nullptr) << "the instance took the text over";
  EXPECT_EQ(LoadPointer(slot), static_cast<void*>(KernelTag(kKernelString)));
  EXPECT_EQ(TextOf(choice, slot), "\"x\"");

  TaggedValue read;
  // The last argument 1 asks for a copy. The reader releases its own text with Clearance, and the
  // text in the slot stays valid until the next store frees it.
  EXPECT_GT(choice->GetInstanceValue(slot, read, 1), TypeSuper::kTagSize);
  EXPECT_EQ(read.Type(), String());
  EXPECT_STREQ(read.value.s, "x");
  read.Clearance();

  TaggedValue number = IntVal(5);
  EXPECT_TRUE(choice->SetInstanceValue(slot, number, nullptr)) << "the old text is freed";
  EXPECT_EQ(TextOf(choice, slot), "5");
  TaggedValue again;
  choice->GetInstanceValue(slot, again, 0);
  EXPECT_EQ(again.Type(), Int());
  EXPECT_EQ(again.value.i, 5);

  // Reading a value out of memory follows the stored tag too.
  TaggedValue viaTag;
  viaTag.SetValue(choice, slot);
  EXPECT_EQ(viaTag.Type(), Int());
  EXPECT_EQ(viaTag.value.i, 5);

  TaggedValue wide = DoubleVal(2.5);
  // Small has 4 bytes after its tag and a Double needs 8, so storing it would write past the end
  // of smallRecord. The refusal comes before the old value is touched, which is why 4 is still
  // printed.
  TypeSuper* small = MakeSuper("Small", {Int()});
  std::string smallRecord(small->StaticSize(), '\0');
  TaggedValue four = IntVal(4);
  small->SetInstanceValue(smallRecord.data(), four, nullptr);
  EXPECT_FALSE(small->SetInstanceValue(smallRecord.data(), wide, nullptr)) << "eight bytes do not fit in four";
  EXPECT_EQ(TextOf(small, smallRecord.data()), "4");

  TaggedValue untagged;
  EXPECT_FALSE(choice->SetInstanceValue(slot, untagged, nullptr));
  choice->ClearInstanceValue(slot, nullptr, 1);
  EXPECT_EQ(LoadPointer(slot), nullptr);
  EXPECT_EQ(TextOf(choice, slot), "");
  TaggedValue empty = IntVal(1);
  // A result of 0 says that nothing was read. The target's tag is reset as well, so the Int 1 it
  // held before cannot be mistaken for the content of the slot.
  EXPECT_EQ(choice->GetInstanceValue(slot, empty, 0), 0u);
  EXPECT_EQ(empty.tag, nullptr);
}

TEST_F(SuperTest, EnumerationsAndSetsAreWrittenWithTheirTypeName) {
  auto* quality = new TypeEnum("Quality");
  quality->AddName("High", 4);
  auto* style = new TypeSet("Style");
  style->AddName("Bold", 0);
  auto* fontSize = new TypeIntegral(kValueInt, "FontSize", Int());
  TypeSuper* choice = MakeSuper("Choice", {quality, style, Int()});
  std::string record(choice->StaticSize(), '\0');
  char* slot = record.data();
  Value v = ZeroValue();
  v.w = 4;
  TaggedValue high(quality, v);
  choice->SetInstanceValue(slot, high, nullptr);
  EXPECT_EQ(TextOf(choice, slot), "Quality::High");
  // A set's value is a mask of bits: Bold was added with the number 0, so 1 << 0 = 1 selects it.
  v.u = 1;
  TaggedValue bold(style, v);
  choice->SetInstanceValue(slot, bold, nullptr);
  EXPECT_EQ(TextOf(choice, slot), "Style::(Bold)");
  v.i = 12;
  // FontSize is not listed as a member of choice, yet the slot takes the value and keeps its tag,
  // as the last expectation shows.
  TaggedValue size(fontSize, v);
  choice->SetInstanceValue(slot, size, nullptr);
  EXPECT_EQ(TextOf(choice, slot), "12");
  // The bytes in the slot stay the same. The type name appears once the type is registered in the
  // context, so the text form depends on the context as well as on the instance.
  context.KernelTypes[kKernelFontSize] = fontSize;
  EXPECT_EQ(TextOf(choice, slot), "FontSize::12");
}

TEST_F(SuperTest, TheGenericTypeKeepsTuplesInABlockOfTheirOwn) {
  auto* pair = new TypeTuple("Pair");
  pair->AddElement("a", Int(), nullptr);
  pair->AddElement("b", String(), nullptr);
  pair->Initialize();
  auto* any = static_cast<TypeSuper*>(KernelType(kKernelSuper));
  std::string record(any->StaticSize(), '\0');
  char* slot = record.data();

  // Pair takes 4 + 8 = 12 bytes with 8-byte pointers, more than the single word a generic instance
  // has after its tag. That word therefore holds a pointer to a block. The raw writes below follow
  // the layout of Initialize: the Int at 0, the text at 4.
  auto* block = static_cast<char*>(MemAlloc(pair->StaticSize()));
  StoreU32(block, 1);
  StorePointer(block + 4, NewString("a"));
  Value v = ZeroValue();
  v.p = block;
  TaggedValue in(pair, v);
  EXPECT_TRUE(any->SetInstanceValue(slot, in, nullptr));
  EXPECT_EQ(in.value.p, nullptr);
  void* held = LoadPointer(slot + TypeSuper::kTagSize);
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, static_cast<void*>(block)) << "a block of the instance's own";
  EXPECT_EQ(TextOf(any, slot), "(1,\"a\")");

  TaggedValue copy;
  any->GetInstanceValue(slot, copy, 1);
  EXPECT_EQ(copy.Type(), pair);
  // The copy must not share the held block, or its Clearance would free what the slot still points
  // to.
  EXPECT_NE(copy.value.p, held);
  copy.Clearance();

  TaggedValue number = DoubleVal(0.5);
  EXPECT_TRUE(any->SetInstanceValue(slot, number, nullptr)) << "the tuple block is freed";
  EXPECT_EQ(TextOf(any, slot), "0.5");
  any->ClearInstanceValue(slot, nullptr, 1);
}

TEST_F(SuperTest, TuplesFreeWhatTheirSuperElementsHold) {
  TypeSuper* choice = MakeSuper("Choice", {Int(), String()});
  auto* holder = new TypeTuple("Holder");
  ObjTupleEleName* element = holder->AddElement("c", choice, nullptr);
  holder->Initialize();
  // Counted after the types are built, since those outlive the check; the balance covers just the
  // tuple block and its text.
  const long blocks = MemBlocksInUse();
  Value v = ZeroValue();
  v.p = MemAlloc(holder->StaticSize());
  // Storing into a super element frees the value it held before, so the tag must be zero first;
  // leftover bytes would be taken for an old value.
  std::memset(v.p, 0, holder->StaticSize());
  TaggedValue text = TextVal("held");
  element->SetValue(v.p, text, nullptr);
  TaggedValue tuple(holder, v);
  // Clearing the tuple has to reach into its element, where the stored tag tells that the payload
  // is a text to free.
  tuple.Clearance();
  text.Clearance();
  EXPECT_EQ(MemBlocksInUse(), blocks) << "the tuple block and the text its element held are freed";
}

}  // namespace
