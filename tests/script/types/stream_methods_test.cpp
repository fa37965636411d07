/*
 * Calls the stream methods Length, Append and Remove through member lookup and checks both the
 * answer and what stays in the old block. Append and Remove do not change the stream in place:
 * they put a new stream in `result` and leave the old block with only what must be freed along
 * with it. A test therefore uses Call, may inspect the old block through `target`, and runs
 * StoreBack before it goes on with the new stream. When there is nothing to do, `result` stays
 * untagged and the target keeps its block.
 */
#include "engine/script/types/stream_methods.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class StreamMethodsTest : public ::testing::Test {
 protected:
  // Assigning or dropping a TaggedValue frees nothing in these tests, so the blocks still held are
  // given back by hand.
  ~StreamMethodsTest() override {
    target.value.Clearance();
    result.Clearance();
    TreeNode::Free(root);
  }

  // Takes the block as it is. With nullptr it makes a typed stream without a block, a case each
  // method has to handle.
  static TaggedValue Block(ObjType* type, void* block) {
    Value v = ZeroValue();
    v.p = block;
    return TaggedValue(type, v);
  }
  // The `false` asks for a block of a stream whose type already names the element; the Any stream
  // in the Length test passes true. The copy is skipped for an empty list, whose data pointer may
  // be null.
  TaggedValue Ints(const std::vector<int32_t>& items) {
    void* block = NewStreamBlock(KernelType(kKernelInt), false, uint32_t(items.size()));
    if (!items.empty()) std::memcpy(ViewStream(kernel.ints, block).data, items.data(), items.size() * 4);
    return Block(kernel.ints, block);
  }
  TaggedValue Texts(const std::vector<const char*>& items) {
    void* block = NewStreamBlock(KernelType(kKernelString), false, uint32_t(items.size()));
    char* data = ViewStream(kernel.strings, block).data;
    // Each slot gets its own allocated copy, since the stream frees its texts and a literal cannot
    // be freed.
    for (size_t i = 0; i < items.size(); ++i) StorePointer(data + i * sizeof(char*), NewString(items[i]));
    return Block(kernel.strings, block);
  }
  // Writes equal neighbours once with a count, so the elements 1, 2, 7, 7, 7 become "(1,2,7;3)".
  static std::string Text(TaggedValue& v) {
    DynamicString out;
    v.ValueName(out, nullptr);
    return out.Text();
  }
  static uint32_t Count(TaggedValue& v) { return ViewStream(v.Type(), v.value.p).count; }

  // Calls the stream method `name` on `target` with positional arguments.
  unsigned long Call(const char* name, std::vector<TaggedValue> arguments) {
    ObjName* member = target.value.Type()->SearchMember(name);
    EXPECT_TRUE(member && member->IsClass()) << name;
    // EXPECT_TRUE does not stop the function, so a missing method answers 1, the code for failure,
    // instead of being called through null.
    if (!member || !member->IsClass()) return 1;
    // Stays null for a call without arguments, so the methods also meet a missing tuple.
    ObjExprTuple* args = nullptr;
    if (!arguments.empty()) {
      // The tuple hangs under `root` and its nodes take over the arguments' texts, so both are
      // freed with the tree.
      args = new ObjExprTuple(nullptr, root);
      for (TaggedValue& v : arguments) args->AppendItem(new ObjectValue(nullptr, args, v));
    }
    return static_cast<ObjClass*>(member)->Call(nullptr, AsMethodSelf(&target), args, nullptr, result, nullptr,
                                                nullptr);
  }
  // What the caller does after "Append" and "Remove": the returned stream
  // replaces the target, whose old block is freed.
  void StoreBack() {
    // Returns before anything is cleared when no stream came back, so the target keeps its block.
    ASSERT_EQ(result.Kind(), ValueType(kValueStream));
    target.value.Clearance();
    target.value = result;
    // Target and result now point to one block; leaving both tagged would free it twice in the
    // destructor.
    result = TaggedValue();
  }

  ScriptContext context;
  TypeClassKernel kernel;
  NamedObject* root = new NamedObject(0, "root");
  StreamCallTarget target;
  TaggedValue result;
};

TEST_F(StreamMethodsTest, EveryStreamTypeInheritsTheThreeMethods) {
  ObjType* stream = KernelType(kKernelStream);
  auto* length = static_cast<ObjFrozenClass*>(stream->SearchMember("Length"));
  auto* append = static_cast<ObjFrozenClass*>(stream->SearchMember("Append"));
  auto* remove = static_cast<ObjFrozenClass*>(stream->SearchMember("Remove"));
  ASSERT_TRUE(length && append && remove);
  EXPECT_EQ(length->SuperClass(), KernelType(kKernelInt)) << "Length answers an Int";
  // A method's super class is its result type. These two declare none, although they do put a
  // stream in the result.
  EXPECT_EQ(append->SuperClass(), nullptr);
  EXPECT_EQ(remove->SuperClass(), nullptr);
  auto* appendIO = static_cast<TypeIO*>(append->FirstIO());
  ObjTupleEleName* element = appendIO->FirstElement();
  ObjTupleEleName* num = appendIO->NextElement(element);
  EXPECT_STREQ(element->Name(), "element");
  EXPECT_EQ(element->declaredType, KernelType(kKernelAny));
  EXPECT_STREQ(num->Name(), "num");
  EXPECT_EQ(num->declaredType, KernelType(kKernelInt));
  EXPECT_STREQ(static_cast<TypeIO*>(remove->FirstIO())->FirstElement()->Name(), "number");
  // Finding the same object each time shows that the methods sit once on the generic stream type,
  // and that array types reach them too.
  for (int slot : {kKernelIntegers, kKernelStrings, kKernelFloat3, kKernelArray})
    EXPECT_EQ(KernelType(slot)->SearchMember("Append"), append) << KernelType(slot)->Name();
}

TEST_F(StreamMethodsTest, LengthCountsElementsOrAnswersTheArrayLength) {
  // Three bare floats without a block header: the length of an array comes from its type.
  float xyz[3] = {1, 2, 3};
  target.value = Block(kernel.float3, xyz);
  EXPECT_EQ(Call("Length", {}), 0u);
  EXPECT_EQ(result.Type(), KernelType(kKernelInt));
  EXPECT_EQ(result.value.i, 3) << "the length of a Float3";
  // `xyz` lives on the stack, so the target drops it by assignment and leaves nothing for a later
  // Clearance.
  target.value = TaggedValue();

  const struct {
    std::vector<int32_t> items;
    int32_t length;
  } table[] = {{{4, 5, 6, 7}, 4}, {{9}, 1}};
  for (const auto& row : table) {
    target.value = Ints(row.items);
    EXPECT_EQ(Call("Length", {}), 0u);
    EXPECT_EQ(result.value.i, row.length);
    target.value.Clearance();
  }
  target.value = Block(kernel.ints, nullptr);
  Call("Length", {});
  EXPECT_EQ(result.value.i, 0) << "a stream without a block";

  // The generic stream type names no element, so the block has to carry the element type itself.
  void* any = NewStreamBlock(KernelType(kKernelDouble), true, 2);
  target.value = Block(KernelType(kKernelStream), any);
  Call("Length", {});
  EXPECT_EQ(result.value.i, 2) << "the count of an Any stream is its second word";
}

TEST_F(StreamMethodsTest, AppendAddsNumCopiesOfTheConvertedElement) {
  target.value = Ints({1, 2});
  // 7.9 is cut to the Int 7 and then stored three times.
  EXPECT_EQ(Call("Append", {DoubleVal(7.9), IntVal(3)}), 0u);
  void* old = target.value.value.p;
  EXPECT_EQ(Count(target.value), 0u) << "the old block gives its elements up";
  StoreBack();
  // The new block was made while the old one still existed, so the addresses cannot match through
  // reuse.
  EXPECT_NE(target.value.value.p, old);
  EXPECT_EQ(Text(target.value), "(1,2,7;3)");

  EXPECT_EQ(Call("Append", {IntVal(5)}), 0u) << "num defaults to 1";
  StoreBack();
  EXPECT_EQ(Text(target.value), "(1,2,7;3,5)");
}

TEST_F(StreamMethodsTest, AppendedTextGoesToTheFirstNewElementOnly) {
  target.value = Texts({"a"});
  // One text can have one owner. The same pointer in three slots would be freed three times, so
  // the other two stay null.
  EXPECT_EQ(Call("Append", {TextVal("b"), IntVal(3)}), 0u);
  StoreBack();
  EXPECT_EQ(Text(target.value), "(\"a\",\"b\",null;2)");

  target.value.Clearance();
  target.value = Block(kernel.strings, nullptr);
  EXPECT_EQ(Call("Append", {TextVal("first")}), 0u);
  StoreBack();
  EXPECT_EQ(Text(target.value), "(\"first\")") << "a stream without a block gets one";
}

TEST_F(StreamMethodsTest, AnyStreamsKeepOrTakeTheirElementType) {
  target.value = Block(KernelType(kKernelStream), nullptr);
  EXPECT_EQ(Call("Append", {IntVal(4), IntVal(2)}), 0u);
  StoreBack();
  EXPECT_EQ(ViewStream(target.value.Type(), target.value.value.p).element, KernelType(kKernelInt))
      << "a first block records the appended value's type";
  EXPECT_EQ(Text(target.value), "(4;2)");

  EXPECT_EQ(Call("Append", {DoubleVal(2.5)}), 0u);
  StoreBack();
  // Reads as 4 twice, then a single 2, which is 2.5 cut to an Int.
  EXPECT_EQ(Text(target.value), "(4;2,2)") << "converted into the recorded type";

  EXPECT_EQ(Call("Append", {TaggedValue(KernelTag(kKernelAny), ZeroValue())}), 0u);
  StoreBack();
  EXPECT_EQ(Text(target.value), "(4;2,2,0)") << "an Any value appends an empty element";
}

TEST_F(StreamMethodsTest, AppendThatCannotWorkLeavesTheStream) {
  target.value = Ints({1});
  void* block = target.value.value.p;
  // Answer 1 is a refusal and 0 a call that did nothing; neither leaves a result. For INT_MAX the
  // new elements alone need 2,147,483,647 * 4 = 8,589,934,588 bytes, more than 32 bits can count.
  const struct {
    std::vector<TaggedValue> arguments;
    unsigned long answer;
    const char* why;
  } table[] = {
      {{TextVal("x")}, 1, "a text is no Int"},
      {{IntVal(1), IntVal(0)}, 0, "no element to append"},
      {{IntVal(1), IntVal(-4)}, 0, "a negative number appends nothing"},
      {{IntVal(1), IntVal(INT_MAX)}, 1, "a block beyond 32 bits is refused"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(Call("Append", row.arguments), row.answer) << row.why;
    EXPECT_EQ(result.tag, nullptr) << row.why;
    EXPECT_EQ(target.value.value.p, block);
    EXPECT_EQ(Text(target.value), "(1)") << row.why;
  }
  EXPECT_EQ(Call("Append", {}), 0u) << "without an element nothing happens";
  EXPECT_EQ(result.tag, nullptr);

  float xyz[3] = {1, 2, 3};
  // A target of its own keeps the stack array out of `target`, which the destructor clears. Call
  // works on `target` only, so the method is called directly here.
  StreamCallTarget array{Block(kernel.float3, xyz)};
  auto* append = static_cast<ObjClass*>(kernel.float3->SearchMember("Append"));
  ObjExprTuple* args = new ObjExprTuple(nullptr, root);
  TaggedValue four = FloatVal(4);
  args->AppendItem(new ObjectValue(nullptr, args, four));
  EXPECT_EQ(append->Call(nullptr, AsMethodSelf(&array), args, nullptr, result, nullptr, nullptr), 0u);
  EXPECT_EQ(result.tag, nullptr) << "an array does not grow";
}

TEST_F(StreamMethodsTest, RemoveTakesOneElementOutAndLeavesItInTheOldBlock) {
  target.value = Texts({"a", "b", "c"});
  EXPECT_EQ(Call("Remove", {IntVal(1)}), 0u);
  // Copies tag and pointer only; the block still belongs to `target`, and StoreBack frees it
  // together with "b".
  TaggedValue old = target.value;
  EXPECT_EQ(Count(old), 1u) << "freeing the old block frees the removed element";
  EXPECT_STREQ(static_cast<char*>(LoadPointer(ViewStream(old.Type(), old.value.p).data)), "b");
  StoreBack();
  EXPECT_EQ(Text(target.value), "(\"a\",\"c\")");

  EXPECT_EQ(Call("Remove", {IntVal(0)}), 0u);
  StoreBack();
  EXPECT_EQ(Call("Remove", {IntVal(0)}), 0u);
  StoreBack();
  EXPECT_EQ(Count(target.value), 0u);
  // The result is still a stream, or StoreBack would have failed, but one with no elements is
  // written as "null".
  EXPECT_EQ(Text(target.value), "null");
}

TEST_F(StreamMethodsTest, RemoveOutsideTheStreamChangesNothing) {
  target.value = Ints({1, 2, 3});
  // Valid numbers are 0 to 2: 3 is the first one past the end, and -1 must not pass as a huge
  // unsigned index.
  for (int32_t number : {3, -1, 100}) {
    EXPECT_EQ(Call("Remove", {IntVal(number)}), 0u) << number;
    EXPECT_EQ(result.tag, nullptr) << number;
  }
  EXPECT_EQ(Call("Remove", {}), 0u);
  EXPECT_EQ(result.tag, nullptr);
  EXPECT_EQ(Text(target.value), "(1,2,3)");

  target.value.Clearance();
  target.value = Block(kernel.ints, nullptr);
  EXPECT_EQ(Call("Remove", {IntVal(0)}), 0u);
  EXPECT_EQ(result.tag, nullptr);
}

}  // namespace
