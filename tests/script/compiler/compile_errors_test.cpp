// What compiling broken or hostile text registers: each case is a body and
// the key it must register (and how often), or no error at all.
#include <gtest/gtest.h>

#include <string>

#include "tests/script/compiler/compiler_test_util.h"

namespace {

using compiler_testing::Compiled;

// One row of the table. The body is compiled as a complete text, and the outcome is judged by the
// key and count alone; what only labels the failure message.
struct ErrorCase {
  const char* what;
  const char* body;
  // A null key also makes count meaningless: the test returns before reading it, so those rows
  // just put 0.
  const char* key;  // null: nothing may be registered
  int count;
};

// Each row becomes its own test instance, numbered by its position here, so inserting a row in the
// middle renumbers the ones after it. In the first row, 3 lies inside 1 .. 4, so exactly one
// CaseValueOverlap is expected.
const ErrorCase kErrorCases[] = {
    {"a later case inside an earlier range",
     "func run() { x: Int = 1; switch (x) { case 1 .. 4: x = 0; case 3: x = 1; } }", "CaseValueOverlap", 1},
    {"two defaults", "func run() { x: Int = 1; switch (x) { default: x = 0; default: x = 1; } }", "CaseDefaultOverlap",
     1},
    {"an empty enumeration", "class E : enum ();", "EnumTypeEmpty", 1},
    {"an empty set", "class S : set ();", "SetTypeEmpty", 1},
    {"a member declared twice", "a: Int; a: Int;", "NameAlreadyDefined", 1},
    {"a type's name given a value as if it were a member", "Int = (\"a\", \"b\");", "MemberNameExpected", 1},
    {"a member declared after its predefinition", "predefine a: Int; a: Int = 2;", nullptr, 0},
    {"an unknown parameter name", "func f(a: Int) { } func run() { f(c = 1); }", "ParaNameExpected", 1},
    {"a call without arguments of a class that needs one", "func f(a: Int) { } func run() { f(); }",
     "TooManyActualPara", 1},
    {"more arguments than any interface takes", "func f(a: Int) { } func run() { f(1, 2); }", "RParentExpected", 1},
    {"a call that leaves out a parameter without a default",
     "func f(a: Int, b: Int): Int { return a + b; } func run() { n: Int = f(1); }", "MoreActualParaExpected", 1},
    {"a call that leaves out a parameter with a default",
     "func f(a: Int, b: Int = 2): Int { return a + b; } func run() { n: Int = f(1); }", nullptr, 0},
    {"a break outside a loop", "func run() { break; }", "WrongBreakTarget", 1},
    {"a continue inside a switch but outside a loop", "func run() { x: Int = 1; switch (x) { case 1: continue; } }",
     "WrongContinueTarget", 1},
    {"a label before an if", "func run() { here: if (1) ; }", "StatementLabel", 1},
    {"a switch on a text", "func run() { s: String = \"a\"; switch (s) { } }", "WrongSwitchExpr", 1},
    {"a missing semicolon after an expression statement", "func run() { x: Int = 1; x = 2 }", "SColonExpected", 1},
    {"const given twice", "func run() { const const x: Int = 1; }", "DeclSpecifier1", 1},
    {"abstract after exact", "func run() { exact abstract x: Int = 1; }", "DeclSpecifier2", 1},
    {"a body that ends at the end of the input", "func run() { x: Int = 1; ", "RConBrExpected", 1},
    {"an operator a type does not perform", "func run() { s: String = \"a\"; t: String = s * s; }",
     "OperatorNameNotAccepted", 1},
    {"a destructor with a parameter", "exit (a) { }", "RParentExpected", 1},
    {"a class name as the statement of an exit block", "exit Object;", "ExpressionExpected", 1},
    {"a class name as a statement", "func run() { String; }", "ExpressionExpected", 1},
    {"a class name as the value of a member", "p = Integers;", "ObjectNameExpected", 1},
    {"a class name as the initial value of a variable", "v: Integers = Integers;", "ObjectNameExpected", 1},
    {"an array of a non-constant size", "n: Int = 3; func run() { v: Int[n]; }", "ArrayIndex", 1},
    // The call's own error is the one error of the assignment.
    {"an argument of the wrong type in a call that is assigned",
     "func f(a: Int): Int { return a; } func run() { n: Int = 0; n = f(\"x\"); }", "TypeMismatch", 1},
    {"a short hexadecimal number where any value is taken",
     "func f(a: Any): Int { return 1; } func run() { n: Int = 0; n = f(0x1F); }", "TypeMismatch", 1},
    {"one declaration per kind of statement compiles cleanly",
     "func run(): Int { i: Int = 0; s: String = \"ab\"; n: Int = 0;"
     " for (i = 0; i < 2; i++) n++; while (n > 0) n--; do n++; while (n < 2);"
     " foreach (c in s) n++; if (n == 4) n = 0; else n = 1; assert (n == 0);"
     " block: { break block; } return n; }",
     nullptr, 0},
};

// The plain tests further down share this suite name but do not use this fixture. The two do not
// clash, because the instantiated rows run under the prefixed name Bodies/CompileErrors.
class CompileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrors, RegistersTheKey) {
  const ErrorCase& c = GetParam();
  Compiled compiled(c.body);
  // A clean row demands an empty error list, whatever the keys. The early return keeps the null
  // key away from Count.
  if (!c.key) {
    EXPECT_TRUE(compiled.Errors().empty()) << c.what << ": " << compiled.Keys();
    return;
  }
  // Only the named key is counted, so a row still passes if the body registers other keys as well.
  // Keys() in the message shows them when the count is off.
  EXPECT_EQ(compiled.Count(c.key), c.count) << c.what << ": " << compiled.Keys();
}

// Without this instantiation the parameterized test would have no rows to run on.
INSTANTIATE_TEST_SUITE_P(Bodies, CompileErrors, testing::ValuesIn(kErrorCases));

TEST(CompileErrors, ADeclarationInAForHeadIsOneErrorAndTheLoopStillCompiles) {
  Compiled compiled("func run(): Int { n: Int = 0; for (i: Int = 0; i < 3; i++) { n = n + i; } return n; }");
  EXPECT_EQ(compiled.Count("ForHeadDeclaration"), 1) << compiled.Keys();
  // Together with the count above, this proves that the head's declaration is the only error: the
  // uses of i in the condition, the step and the body add none of their own.
  EXPECT_EQ(compiled.Errors().size(), 1u) << compiled.Keys();
}

TEST(CompileErrors, AnUndefinedNameIsReportedInDoubleQuotes) {
  Compiled compiled("func run() { x: Int = 0; x = missing + 1; }");
  // This has to be an ASSERT: with no such error, the loop below would check nothing and pass.
  ASSERT_EQ(compiled.Count("NameNotDefined"), 1) << compiled.Keys();
  for (const auto& e : compiled.Errors()) {
    if (e.key != "NameNotDefined") continue;
    // The double quotes are part of the stored text, not added when it is printed.
    EXPECT_EQ(e.extra, "\"missing\"");
  }
}

// Text nested far deeper than any script registers one error and compiles
// on, instead of exhausting the stack.
TEST(CompileErrors, DeepNestingIsRefusedWithoutACrash) {
  const int depth = 100000;
  // The parentheses are balanced, as are the braces below, so depth is the only thing unusual
  // about these two texts.
  const std::string parens = "func run() { x: Int = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "; }";
  const std::string blocks = "func run() " + std::string(depth, '{') + std::string(depth, '}');
  std::string minuses;
  // The space keeps neighbouring signs apart; without it, pairs would read as the -- operator
  // instead of nested prefixes.
  for (int i = 0; i < depth; ++i) minuses += "- ";
  const std::string prefixes = "func run() { x: Int = " + minuses + "1; }";
  // These 200000 brackets are never closed, so other errors may be registered too; the check below
  // counts only NestingTooDeep.
  const std::string arrays = "a: Int" + std::string(2 * depth, '[') + ";";
  // The lambda can read depth without capturing it only because depth is a const int with a
  // constant initial value. Its 100000 rounds of nine characters open tuples that are never
  // closed.
  const std::string types = "a: " + [] {
    std::string t;
    for (int i = 0; i < depth; ++i) t += "tuple(x: ";
    return t;
  }() + "Int;";
  for (const std::string* text : {&parens, &blocks, &prefixes, &arrays, &types}) {
    Compiled compiled(*text);
    // A count of exactly 1 also rules out one report per nesting level. The key list is cut to 200
    // characters to keep a failure message readable.
    EXPECT_EQ(compiled.Count("NestingTooDeep"), 1) << compiled.Keys().substr(0, 200);
  }
}

// The upper bound stays below 2147483647, so it fits a signed 32-bit integer and the width of the
// range is what gets refused.
TEST(CompileErrors, AHugeCaseRangeIsRefused) {
  Compiled compiled("func run() { x: Int = 1; switch (x) { case 0 .. 2000000000: x = 0; } }");
  EXPECT_EQ(compiled.Count("CaseRangeTooLarge"), 1) << compiled.Keys();
}

}  // namespace
