// Type specifications read from script text: enumerations, sets, arrays
// and streams, tuples and calling interfaces.
#include <gtest/gtest.h>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"
#include "tests/script/compiler/compiler_test_util.h"

namespace {

using compiler_testing::Compiled;

// Gives the type that a member of the root was declared with. A missing member answers null, so a
// test comparing the result fails instead of crashing.
ObjType* MemberType(Compiled& compiled, const char* name) {
  ObjName* member = compiled.Root()->MyClass()->SearchMember(name);
  return member ? member->GetFaceType() : nullptr;
}

// Gives the type that a class or func declaration itself introduces, where MemberType gives the
// type of a value. The cast rests on IsType; a member that is no type answers null, like a missing
// one.
ObjType* DeclaredType(Compiled& compiled, const char* name) {
  ObjName* found = compiled.Root()->MyClass()->SearchMember(name);
  return found && found->IsType() ? static_cast<ObjType*>(found) : nullptr;
}

TEST(CompileType, AnEnumerationCountsOnFromAnAssignedValue) {
  Compiled compiled("class E : enum (A, B = 5, C);");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  auto* type = static_cast<TypeEnum*>(DeclaredType(compiled, "E"));
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->IsEnumType());
  std::vector<int> codes;
  // A has no value and starts at 0, B sets the count to 5, and C goes on from there with 6.
  for (NameEnumValue* e = type->FirstEnumerator(); e; e = type->NextEnumerator(e)) codes.push_back(e->code);
  EXPECT_EQ(codes, (std::vector<int>{0, 5, 6}));
}

TEST(CompileType, ASetNamesBitsInOrder) {
  Compiled compiled("class S : set (A, B, C);");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  auto* type = static_cast<TypeSet*>(DeclaredType(compiled, "S"));
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->IsSetType());
  std::vector<int> bits;
  // The bits are positions, not masks; masks would be 1, 2 and 4.
  for (NameSetValue* m = type->FirstMember(); m; m = type->NextMember(m)) bits.push_back(m->bit);
  EXPECT_EQ(bits, (std::vector<int>{0, 1, 2}));
}

TEST(CompileType, EmptyEnumerationsAndSetsAnswerTheBaseTypes) {
  Compiled compiled("e: enum (); s: set ();");
  EXPECT_EQ(compiled.Count("EnumTypeEmpty"), 1) << compiled.Keys();
  EXPECT_EQ(compiled.Count("SetTypeEmpty"), 1) << compiled.Keys();
  // Besides the error, each member is still declared: it falls back to the plain kernel type.
  EXPECT_EQ(MemberType(compiled, "e"), KernelType(kKernelEnum));
  EXPECT_EQ(MemberType(compiled, "s"), KernelType(kKernelSet));
}

TEST(CompileType, EmptyBracketsMakeAStreamAndSizesNestArrays) {
  Compiled compiled("s: Int[]; a: Int[3][4];");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  ObjType* stream = MemberType(compiled, "s");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsStreamType());
  EXPECT_FALSE(stream->IsArrayType());
  EXPECT_EQ(stream->ElementType(), KernelType(kKernelInt));
  // Sizes read from the outside in: Int[3][4] is an array of 3 elements, each of them an array of
  // 4 Ints.
  ObjType* outer = MemberType(compiled, "a");
  ASSERT_NE(outer, nullptr);
  ASSERT_TRUE(outer->IsArrayType());
  EXPECT_EQ(outer->ArrayLength(), 3);
  ObjType* inner = outer->ElementType();
  ASSERT_TRUE(inner && inner->IsArrayType());
  EXPECT_EQ(inner->ArrayLength(), 4);
  EXPECT_EQ(inner->ElementType(), KernelType(kKernelInt));
}

TEST(CompileType, ATupleLaysOutItsElements) {
  Compiled compiled("class P : (x: Int; y: Int = 2); p: P;");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  ObjType* tuple = DeclaredType(compiled, "P");
  ASSERT_TRUE(tuple && tuple->IsTupleType());
  ObjTupleEleName* x = tuple->FirstElement();
  ASSERT_NE(x, nullptr);
  ObjTupleEleName* y = tuple->NextElement(x);
  ASSERT_NE(y, nullptr);
  EXPECT_STREQ(x->Name(), "x");
  EXPECT_STREQ(y->Name(), "y");
  // The Int x takes 4 bytes and y follows without a gap. Comparing with x's own offset leaves open
  // where the first element begins.
  EXPECT_EQ(y->offset, x->offset + 4);
  // Naming P in a member reuses the declared type object, so the pointers are equal, not just the
  // layouts.
  EXPECT_EQ(MemberType(compiled, "p"), tuple);
}

TEST(CompileType, AFunctionInterfaceHasItsParametersAndResult) {
  Compiled compiled("func f(a: Int, b: String): Float { return 0; }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  // A function is found among the members as a type. Its first interface holds the parameters as
  // tuple elements, beside the result type and the body.
  ObjMeltedClass* f = AsMeltedClass(DeclaredType(compiled, "f"));
  ASSERT_NE(f, nullptr);
  auto* io = static_cast<TypeIO*>(f->FirstIO());
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(io->resultType, KernelType(kKernelFloat));
  ObjTupleEleName* a = io->FirstElement();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetFaceType(), KernelType(kKernelInt));
  ASSERT_NE(io->NextElement(a), nullptr);
  EXPECT_EQ(io->NextElement(a)->GetFaceType(), KernelType(kKernelString));
  EXPECT_NE(io->body, nullptr);
}

TEST(CompileType, SameParametersWithAnotherResultConflict) {
  Compiled compiled("func f(a: Int): Int; func f(a: Int): String;");
  // A result type alone does not tell two interfaces apart: both take one Int, so the second
  // declaration is an error and no overload.
  EXPECT_EQ(compiled.Count("InterfaceDiffOutput"), 1) << compiled.Keys();
}

TEST(CompileType, PrefixOnAPlainFunctionIsReportedAndRead) {
  Compiled compiled("func f prefix (a: Int); ");
  EXPECT_EQ(compiled.Count("PrefixUnexpected"), 1) << compiled.Keys();
}

// A tuple that reaches a member's value through an expression is converted
// into a block of its own, which the compiler frees after copying it; its
// texts are copies, not the literals' own (freed with the literals).
TEST(CompileType, ATupleValueThroughAnExpressionLeavesNoBlockBehind) {
  for (const char* body : {"p: XYWH = *(1, 2, 3, 4);", "v: Integers = *(1, 2, 3);", "t: Strings = ++(\"a\", \"b\");"}) {
    SCOPED_TRACE(body);
    Compiled compiled(body);
    // The first letter of each text is the member's name: p, v or t. This line shows only that the
    // member was declared; a block left behind shows up under a leak checker.
    EXPECT_NE(MemberType(compiled, std::string(1, body[0]).c_str()), nullptr) << compiled.Keys();
  }
}

}  // namespace
