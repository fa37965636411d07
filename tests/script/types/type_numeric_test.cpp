/*
 * Checks which operators the numeric types claim to perform, in infix and in prefix position, and
 * which type codes the integer types report. Each table row gives an operator's text and the two
 * expected answers, where 0 means not performed. The integer and floating tables differ mainly in
 * the bit operators.
 */
#include "engine/script/types/type_numeric.h"

#include <gtest/gtest.h>

#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class TypeNumericTest : public ::testing::Test {
 protected:
  // The context is declared first, so it exists while the kernel is built and is destroyed after
  // it.
  ScriptContext context;
  TypeClassKernel kernel;
  ObjType* Int() { return KernelType(kKernelInt); }
  ObjType* Float() { return KernelType(kKernelFloat); }
};

TEST_F(TypeNumericTest, IntegerTypesPerformTheirOperatorsOnly) {
  // Operators are matched as whole texts, so "+ " with a trailing space and the empty text give 0.
  // The shift pair is not symmetrical: "+>=" is performed, "<+=" is not.
  const struct {
    const char* op;
    unsigned char infix, prefix;
  } table[] = {
      {"+>=", 1, 0}, {"<+=", 0, 0}, {"<<=", 1, 0}, {">>=", 1, 0}, {"~=", 1, 0}, {"~", 0, 1},
      {"%", 4, 0},   {"%=", 1, 0},  {"+>", 1, 0},  {"<+", 1, 0},  {"++", 1, 1}, {"!", 0, 1},
      {"has", 0, 0}, {"=", 0, 0},   {"", 0, 0},    {"+ ", 0, 0},  {"&&", 1, 0}, {"**", 0, 0},
  };
  for (const auto& row : table) {
    EXPECT_EQ(Int()->Performs(row.op), row.infix) << row.op;
    EXPECT_EQ(Int()->PerformsPrefix(row.op), row.prefix) << row.op;
  }
  EXPECT_EQ(Int()->Performs(nullptr), 0);
}

TEST_F(TypeNumericTest, FloatingTypesHaveNoBitOperators) {
  const struct {
    const char* op;
    unsigned char infix, prefix;
  } table[] = {
      {"%", 4, 0}, {"%=", 1, 0}, {"+", 1, 1},   {"||", 1, 0}, {"?", 1, 0},  {"&", 0, 0},
      {"|", 0, 0}, {"<<", 0, 0}, {"+>=", 0, 0}, {"~", 0, 0},  {"--", 1, 1}, {"!", 0, 1},
  };
  for (const auto& row : table) {
    EXPECT_EQ(Float()->Performs(row.op), row.infix) << row.op;
    EXPECT_EQ(Float()->PerformsPrefix(row.op), row.prefix) << row.op;
  }
  // The remainder operator answers 4 and not 1, so callers should test for non-zero instead of
  // comparing with 1.
  EXPECT_TRUE(Float()->Performs("%")) << "4 counts as true";
}

TEST_F(TypeNumericTest, TheIntTypesShareCodeTenAndTheirTables) {
  for (ObjType* type : {kernel.int10, kernel.int100, Int()}) {
    EXPECT_EQ(type->ClassID(), ValueType(kValueInt)) << type->Name();
    EXPECT_EQ(type->GetValueType(), ValueType(kValueInt)) << type->Name();
    EXPECT_EQ(type->Performs("+>="), 1) << type->Name();
    EXPECT_TRUE(type->IsSubtypeOf(KernelType(kKernelIntegral)));
    // A fixed-code type knows its parent, but the parent does not list it, so walking subTypes
    // misses the integer types while IsSubtypeOf finds them.
    EXPECT_FALSE(KernelType(kKernelIntegral)->subTypes.Contains(type)) << "fixed codes are no listed sub types";
  }
  EXPECT_EQ(KernelType(kKernelIntegral)->GetValueType(), ValueType(kValueAny));
  EXPECT_EQ(KernelType(kKernelIntegral)->Performs("<<"), 1) << "the abstract type has the table too";
}

}  // namespace
