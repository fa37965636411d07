/*
 * Checks streams, whose instance is a pointer to a counted block, and arrays, whose elements lie
 * directly inside the instance. Helpers build blocks by hand and wrap them in tagged values; the
 * tests then write them as text, store them, copy them and convert them. Most of the care goes
 * into ownership: a successful store takes the block and nulls the value's pointer, a shallow read
 * shares the slot's block, and a deep read makes one the caller has to clear.
 */
#include "engine/script/types/type_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class StreamTest : public ::testing::Test {
 protected:
  // A stream value of the given integers.
  TaggedValue Ints(const std::vector<int32_t>& items) {
    // The false asks for a block without its element type in the header, so the block has to be
    // viewed through the matching stream type.
    void* block = NewStreamBlock(KernelType(kKernelInt), false, uint32_t(items.size()));
    // The copy is skipped for an empty list because data() may be null there, and memcpy needs
    // valid pointers even for zero bytes.
    if (!items.empty()) std::memcpy(ViewStream(kernel.ints, block).data, items.data(), items.size() * 4);
    Value v = ZeroValue();
    v.p = block;
    return TaggedValue(kernel.ints, v);
  }
  TaggedValue Texts(const std::vector<const char*>& items) {
    void* block = NewStreamBlock(KernelType(kKernelString), false, uint32_t(items.size()));
    char* data = ViewStream(kernel.strings, block).data;
    // Every item gets a string block of its own, so equal texts have different addresses, which
    // the run test relies on.
    for (size_t i = 0; i < items.size(); ++i) StorePointer(data + i * sizeof(char*), NewString(items[i]));
    Value v = ZeroValue();
    v.p = block;
    return TaggedValue(kernel.strings, v);
  }
  static std::string Text(TaggedValue& v) {
    DynamicString out;
    v.ValueName(out, nullptr);
    return out.Text();
  }
  ScriptContext context;
  TypeClassKernel kernel;
};

TEST_F(StreamTest, RunsOfEqualElementsAreWrittenOnce) {
  // A count is written for runs of two or more, so {1, 2, 2, 3} becomes "(1,2;2,3)". An empty list
  // reads "null", just like a null pointer.
  const struct {
    std::vector<int32_t> items;
    const char* text;
  } table[] = {
      {{1, 1, 1, 1, 1}, "(1;5)"}, {{1, 1, 2}, "(1;2,2)"}, {{1, 2, 2, 3}, "(1,2;2,3)"}, {{7}, "(7)"}, {{}, "null"},
      {{-1, -1}, "(-1;2)"},
  };
  for (const auto& row : table) {
    TaggedValue v = Ints(row.items);
    EXPECT_EQ(Text(v), row.text);
    v.Clearance();
  }
  TaggedValue none(kernel.ints, ZeroValue());
  EXPECT_EQ(Text(none), "null");
  // No instance at all gives an empty text, while an instance holding a null pointer gives "null".
  EXPECT_EQ(TextOf(kernel.ints, nullptr), "");

  TaggedValue texts = Texts({"a", "a", "b"});
  EXPECT_EQ(Text(texts), "(\"a\";2,\"b\")") << "equal texts in different blocks are one run";
  texts.Clearance();
}

TEST_F(StreamTest, AnyStreamsKeepTheirElementTypeInTheBlock) {
  auto* any = static_cast<TypeStream*>(KernelType(kKernelStream));
  EXPECT_EQ(any->ElementType(), KernelType(kKernelAny));
  EXPECT_EQ(any->SuperClass(), nullptr);
  // The true puts the element type into the block's header. The stream type itself knows its
  // elements only as "any", so the writer has to take the integer type from the block to produce
  // "(4;2,9)".
  void* block = NewStreamBlock(KernelType(kKernelInt), true, 3);
  auto* bytes = static_cast<char*>(block);
  const int32_t items[] = {4, 4, 9};
  std::memcpy(bytes + kAnyStreamHeaderSize, items, sizeof items);
  EXPECT_EQ(any->ElementNumber(block), 3u) << "the count is the second word";
  EXPECT_EQ(any->ElementAddress(block), bytes + kAnyStreamHeaderSize);
  EXPECT_EQ(kernel.ints->ElementNumber(nullptr), 0u);
  EXPECT_EQ(kernel.ints->ElementAddress(nullptr), nullptr);
  EXPECT_EQ(TextOf(any, &block), "(4;2,9)");
  MemFree(block);
}

TEST_F(StreamTest, LongTextsBreakAndRecordsTakeALineEachWhileObjectsAreWritten) {
  std::string long1(200, 'x');
  TaggedValue texts = Texts({long1.c_str(), "z"});
  // The whole text is about 210 characters, short of the 256 after which a line is broken.
  const std::string written = Text(texts);
  EXPECT_EQ(written.find("\n\t\t"), std::string::npos) << "a break comes only after 256 characters";
  texts.Clearance();

  std::string long3(150, 'w');
  texts = Texts({long1.c_str(), long3.c_str(), "z"});
  // The line holds 204 characters when the second text starts, so no break comes there; after it
  // there are more than 350, and the break falls before "z". A text is not split in the middle.
  EXPECT_EQ(Text(texts), "(\"" + long1 + "\",\"" + long3 + "\",\n\t\t\"z\")");
  texts.Clearance();

  auto* pair = new TypeTuple("Pair");
  pair->AddElement("a", KernelType(kKernelInt), nullptr);
  pair->Initialize();
  auto* pairs = new TypeStream("Pairs", pair);
  void* block = NewStreamBlock(pair, false, 2);
  // A record of one integer takes 4 bytes, so the second one starts at offset 4.
  StoreU32(ViewStream(pairs, block).data, 1);
  StoreU32(ViewStream(pairs, block).data + 4, 2);
  EXPECT_EQ(TextOf(pairs, &block), "((1),(2))");
  // The line breaks between records depend on a flag in the context and not on the length, so the
  // same block gives two different texts.
  context.StateFlags |= kStateWritingObject;
  EXPECT_EQ(TextOf(pairs, &block), "((1),\n\t\t(2))");
  context.StateFlags &= ~kStateWritingObject;
  MemFree(block);
}

TEST_F(StreamTest, InstancesTakeBlocksOver) {
  void* slot = nullptr;
  TaggedValue v = Ints({1, 2});
  void* block = v.value.p;
  EXPECT_TRUE(kernel.ints->SetInstanceValue(&slot, v, nullptr));
  EXPECT_EQ(slot, block);
  EXPECT_EQ(v.value.p, nullptr) << "the value gave its block up";

  // With 0 the value shares the slot's block and owns nothing, which is why it is not cleared
  // here. Storing it back has to notice that source and slot are the same block before freeing the
  // old one.
  TaggedValue shallow;
  EXPECT_EQ(kernel.ints->GetInstanceValue(&slot, shallow, 0), sizeof(void*));
  EXPECT_EQ(shallow.value.p, block);
  EXPECT_TRUE(kernel.ints->SetInstanceValue(&slot, shallow, nullptr)) << "its own block back";
  EXPECT_EQ(slot, block) << "the block is neither freed nor lost";

  TaggedValue deep;
  // With 1 the block is duplicated, and the caller has to clear the duplicate.
  kernel.ints->GetInstanceValue(&slot, deep, 1);
  EXPECT_NE(deep.value.p, block);
  EXPECT_EQ(Text(deep), "(1,2)");
  deep.Clearance();

  TaggedValue texts = Texts({"a"});
  EXPECT_FALSE(kernel.ints->SetInstanceValue(&slot, texts, nullptr)) << "texts are no integers";
  EXPECT_EQ(slot, block) << "a refused value leaves the instance";
  // A refused store does not take the block, so the value still owns its texts and releases them
  // here.
  texts.Clearance();

  TaggedValue number = IntVal(3);
  EXPECT_FALSE(kernel.ints->SetInstanceValue(&slot, number, nullptr));

  TaggedValue null(kernel.null, ZeroValue());
  EXPECT_TRUE(kernel.ints->SetInstanceValue(&slot, null, nullptr));
  EXPECT_EQ(slot, nullptr);
  // An empty slot answers size 0, where a filled one answered sizeof(void*).
  EXPECT_EQ(kernel.ints->GetInstanceValue(&slot, shallow, 0), 0u);
}

TEST_F(StreamTest, OtherLayoutsAreConvertedWhenStored) {
  auto* floats = new TypeStream("Floats", KernelType(kKernelFloat));
  void* slot = nullptr;
  // An array value's block is the bare elements without a count, so it cannot be adopted as a
  // stream block. The store builds a new counted block from the three floats and frees this one.
  auto* block = static_cast<float*>(MemAlloc(3 * sizeof(float)));
  block[0] = 1.5f;
  block[1] = 1.5f;
  block[2] = 2.0f;
  Value v = ZeroValue();
  v.p = block;
  TaggedValue array(kernel.float3, v);
  EXPECT_TRUE(floats->SetInstanceValue(&slot, array, nullptr));
  EXPECT_EQ(array.value.p, nullptr) << "the array block was released";
  EXPECT_EQ(TextOf(floats, &slot), "(1.5;2,2)");
  floats->ClearInstanceValue(&slot, nullptr, 0);
  EXPECT_EQ(slot, nullptr);
}

TEST_F(StreamTest, AcceptanceOfStreamTypes) {
  auto* floats = new TypeStream("Floats", KernelType(kKernelFloat));
  EXPECT_TRUE(floats->AcceptType(kernel.null));
  EXPECT_TRUE(floats->AcceptType(floats));
  EXPECT_TRUE(floats->AcceptType(KernelType(kKernelStream)));
  // Element types decide: an array of floats fits a stream of floats but not one of integers, and
  // a single float is no stream.
  EXPECT_TRUE(floats->AcceptType(kernel.float3)) << "an array of adapting elements";
  EXPECT_FALSE(kernel.ints->AcceptType(kernel.float3));
  EXPECT_FALSE(floats->AcceptType(kernel.ints));
  EXPECT_FALSE(floats->AcceptType(KernelType(kKernelFloat)));
}

TEST_F(StreamTest, StringStreams) {
  StringStream* empty = NewStringStream(0);
  ASSERT_NE(empty, nullptr);
  // Asking for zero texts still gives a block with one null entry, so the count is 1 and not 0.
  EXPECT_EQ(empty->count, 1u);
  EXPECT_EQ(empty->Texts()[0], nullptr);
  DeleteStringStream(empty);

  StringStream* names = NewStringStream(3);
  names->Texts()[0] = NewString("a");
  names->Texts()[2] = NewString("c");
  // The matching count and address let a string stream be handed to code that expects a stream
  // block of texts.
  EXPECT_EQ(kernel.strings->ElementNumber(names), 3u) << "laid out as a stream block of texts";
  EXPECT_EQ(kernel.strings->ElementAddress(names), static_cast<void*>(names->Texts()));
  DeleteStringStream(names);
  DeleteStringStream(nullptr);
}

// Inherits the fixture to reuse its kernel and its Text helper; the separate name groups the array
// tests.
class ArrayTest : public StreamTest {};

TEST_F(ArrayTest, SizesFollowTheLength) {
  EXPECT_EQ(kernel.float3->StaticSize(), 12u);
  EXPECT_EQ(kernel.float3->InstanceSize(nullptr), 12u);
  EXPECT_EQ(kernel.float3->ArrayLength(), 3);
  EXPECT_EQ(kernel.float3->SuperClass(), KernelType(kKernelStream));
  EXPECT_EQ(KernelType(kKernelArray)->SuperClass(), KernelType(kKernelStream));
  EXPECT_EQ(KernelType(kKernelArray)->StaticSize(), 0u);
  EXPECT_TRUE(kernel.float3->IsStreamType());
  EXPECT_EQ(kernel.float3->ExprCategory(), kCategoryTypeArray);
  // A length of zero or below gives a type of size 0, so -1 does not turn into a huge unsigned
  // size.
  for (int length : {0, -1}) {
    auto* empty = new TypeArray("Empty", KernelType(kKernelFloat), length);
    EXPECT_EQ(empty->StaticSize(), 0u) << length;
    EXPECT_EQ(empty->InstanceSize(nullptr), 0u) << length;
  }
  // 0x40000000 doubles take 2^33 bytes, which does not fit in 32 bits. The length is set to 0 as
  // well, so a loop over it does not touch elements that have no storage.
  auto* huge = new TypeArray("Huge", KernelType(kKernelDouble), 0x40000000);
  EXPECT_EQ(huge->ArrayLength(), 0) << "a block that could not be sized has no elements";
  EXPECT_EQ(huge->StaticSize(), 0u);
  EXPECT_EQ((new TypeArray("Untyped", nullptr, 4))->StaticSize(), 0u);
}

TEST_F(ArrayTest, NamedArraysTakeTheClassFlagsOfTheGenericArray) {
  // The flag is set before the new array type is made, so the test covers flags taken over at
  // construction and not later changes.
  KernelType(kKernelArray)->classFlags |= kClassHidesMembers;
  auto* hiding = new TypeArray("Hiding", KernelType(kKernelInt), 2);
  EXPECT_TRUE(hiding->classFlags & kClassHidesMembers);
}

TEST_F(ArrayTest, ArraysAcceptTextsAndNullOnly) {
  EXPECT_TRUE(kernel.float3->AcceptType(kernel.null));
  EXPECT_TRUE(kernel.float3->AcceptType(KernelType(kKernelString)));
  // AcceptType refuses even the type itself, yet storing a value of the same or another array type
  // succeeds in the tests below. The answer therefore does not predict what SetInstanceValue
  // takes.
  EXPECT_FALSE(kernel.float3->AcceptType(kernel.float3));
  EXPECT_FALSE(kernel.float3->AcceptType(kernel.float4));
  EXPECT_FALSE(kernel.float3->AcceptType(KernelType(kKernelFloat)));
}

TEST_F(ArrayTest, TextForms) {
  float values[] = {1.0f, 1.0f, 2.5f};
  // The elements themselves are passed as the instance; a stream would need the address of a
  // pointer to them.
  EXPECT_EQ(TextOf(kernel.float3, values), "(1;2,2.5)");
  float three[] = {0.25f, 0.25f, 0.25f};
  EXPECT_EQ(TextOf(kernel.float3, three), "(0.25;3)");
  EXPECT_EQ(TextOf(kernel.float3, nullptr), "");
  auto* empty = new TypeArray("None", KernelType(kKernelFloat), 0);
  EXPECT_EQ(TextOf(empty, values), "");
  Value v = ZeroValue();
  // The value merely borrows an array on the stack, so the test does not clear it.
  v.p = values;
  TaggedValue value(kernel.float3, v);
  EXPECT_EQ(Text(value), "(1;2,2.5)") << "a value names its block";
}

TEST_F(ArrayTest, EmbeddedInstancesAreCopiedInAndOut) {
  auto* names = new TypeArray("Names", KernelType(kKernelString), 2);
  struct Record {
    char* names[2];
    // This neighbour sits right behind the array and shows by losing its 77 if a store or a clear
    // writes past two elements.
    int32_t after;
  } record{{nullptr, nullptr}, 77};

  auto* source = static_cast<char**>(MemAlloc(2 * sizeof(char*)));
  source[0] = NewString("x");
  source[1] = nullptr;
  Value v = ZeroValue();
  v.p = source;
  TaggedValue in(names, v);
  // The elements move into the record and the source block is released, so the record now owns the
  // text "x".
  EXPECT_TRUE(names->SetInstanceValue(record.names, in, nullptr));
  EXPECT_EQ(in.value.p, nullptr);
  EXPECT_STREQ(record.names[0], "x");
  EXPECT_EQ(record.after, 77);

  TaggedValue copy;
  EXPECT_EQ(names->GetInstanceValue(record.names, copy, 1), 2 * sizeof(char*));
  EXPECT_NE(static_cast<char**>(copy.value.p)[0], record.names[0]) << "a deep copy owns its texts";

  // The old text is replaced by the copy's own. Had the copy shared its texts, clearing the old
  // contents would have freed the text being stored.
  EXPECT_TRUE(names->SetInstanceValue(record.names, copy, nullptr));
  EXPECT_EQ(copy.value.p, nullptr) << "the copy was taken over";
  EXPECT_STREQ(record.names[0], "x");

  TaggedValue itself;
  names->GetInstanceValue(record.names, itself, 0);
  EXPECT_EQ(itself.value.p, record.names);
  // A shallow value points at the record itself, so clearing the target first would destroy the
  // source. The store answers false and changes nothing.
  EXPECT_FALSE(names->SetInstanceValue(record.names, itself, nullptr));
  EXPECT_STREQ(record.names[0], "x") << "storing an instance into itself loses nothing";

  TaggedValue number = IntVal(5);
  EXPECT_FALSE(names->SetInstanceValue(record.names, number, nullptr));
  EXPECT_STREQ(record.names[0], "x") << "a number is refused before anything is cleared";

  TaggedValue null(kernel.null, ZeroValue());
  // A null also answers false but clears the array, unlike a refused number, so false does not
  // mean the instance is unchanged.
  EXPECT_FALSE(names->SetInstanceValue(record.names, null, nullptr));
  EXPECT_EQ(record.names[0], nullptr) << "a null source clears the old contents";
  EXPECT_EQ(record.after, 77);
}

TEST_F(ArrayTest, ArraysOfAnotherLengthAreConverted) {
  // The nines show that every element is overwritten. Of the four source values the first three
  // are kept, the 4 is dropped, and the source block is released.
  float target[3] = {9, 9, 9};
  auto* block = static_cast<float*>(MemAlloc(4 * sizeof(float)));
  for (int i = 0; i < 4; ++i) block[i] = float(i + 1);
  Value v = ZeroValue();
  v.p = block;
  TaggedValue in(kernel.float4, v);
  EXPECT_TRUE(kernel.float3->SetInstanceValue(target, in, nullptr));
  EXPECT_EQ(in.value.p, nullptr);
  EXPECT_EQ(TextOf(kernel.float3, target), "(1,2,3)");
}

}  // namespace
