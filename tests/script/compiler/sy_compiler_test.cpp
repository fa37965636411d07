// The compiler's scope and owner stacks, name look-up, qualified names and
// the length-prefixed strings of compiled files.
#include "engine/script/compiler/sy_compiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/script/compiler/symbol_codes.h"
#include "tests/support/script_host.h"

namespace {

using testing_support::ScriptHost;

// Makes a child with its parent's class ID. The tests look it up by name through the parent, and
// none of them deletes it.
NamedObject* Child(NamedObject* parent, const char* name) {
  return new NamedObject(parent->classID, name, static_cast<NamedNode*>(parent));
}

// The pops outnumber the pushes on purpose: a pop with nothing left must keep the current scope
// and owner null.
TEST(SYCompilerScopes, PopOnEmptyStacksLeavesNothing) {
  ScriptHost host;
  SYCompiler compiler;
  compiler.PushScope(host.Root());
  compiler.PopScope();
  EXPECT_EQ(compiler.CurrentScope(), nullptr);
  compiler.PopScope();
  EXPECT_EQ(compiler.CurrentScope(), nullptr);
  compiler.PopOwner();
  EXPECT_EQ(compiler.CurrentOwner(), nullptr);
  EXPECT_EQ(compiler.CurrentScope(), nullptr);
}

// An owner is also pushed as the current scope. Popping b must therefore bring back a, the scope
// set under the previous owner, and not that owner itself. The last PopScope uncovers the scope
// that came with the first PushOwner.
TEST(SYCompilerScopes, PushOwnerAndPopOwnerRestoreOwnerAndScope) {
  ScriptHost host;
  NamedObject* a = Child(host.Root(), "a");
  NamedObject* b = Child(host.Root(), "b");
  SYCompiler compiler;
  compiler.PushOwner(host.Root());
  compiler.PushScope(a);
  compiler.PushOwner(b);
  EXPECT_EQ(compiler.CurrentOwner(), b);
  EXPECT_EQ(compiler.CurrentScope(), b);
  compiler.PopOwner();
  EXPECT_EQ(compiler.CurrentOwner(), host.Root());
  EXPECT_EQ(compiler.CurrentScope(), a);
  compiler.PopScope();
  EXPECT_EQ(compiler.CurrentScope(), host.Root());
}

TEST(SYCompilerLookUp, FindsNamesOutwardAndReportsMissingOnes) {
  ScriptHost host;
  NamedObject* inner = Child(host.Root(), "inner");
  NamedObject* target = Child(host.Root(), "target");
  SYCompiler compiler;
  compiler.PushLexica("", 1, nullptr);
  compiler.PushOwner(host.Root());
  compiler.PushScope(inner);
  // Starts non-null so that the check below proves a successful look-up clears it.
  const char* error = "unset";
  // The current scope is inner, which has no such child, so the search must go on outward to the
  // root.
  EXPECT_EQ(compiler.GetNameForUse("target", nullptr, error), target);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(compiler.GetNameForUse("nowhere", nullptr, error), nullptr);
  EXPECT_STREQ(error, "NameNotDefined");
  EXPECT_TRUE(compiler.IsSameNameDeclared("target", host.Root()));
  // Unlike GetNameForUse, this looks only in the given parent and never outward.
  EXPECT_FALSE(compiler.IsSameNameDeclared("target", inner));
  EXPECT_EQ(compiler.GetNameAndCheckUnique("nowhere", host.Root()), nullptr);
  // Two look-ups have missed by now, but the lexer counts one error: GetNameForUse gives its key
  // back through the error argument.
  EXPECT_EQ(compiler.Lexer().Errors()->Errors(), 1);
  compiler.PopLexica();
}

// GetNameAndCheckUnique still returns the first match and reports the clash to the lexer.
// GetNameForUse returns the object it searched, here the root, so a non-null result isn't proof of
// success and callers must check error as well.
TEST(SYCompilerLookUp, ATwiceFoundNameIsAmbiguous) {
  ScriptHost host;
  NamedObject* first = Child(host.Root(), "twin");
  Child(host.Root(), "twin");
  SYCompiler compiler;
  compiler.PushLexica("", 1, nullptr);
  EXPECT_EQ(compiler.GetNameAndCheckUnique("twin", host.Root()), first);
  EXPECT_EQ(compiler.Lexer().Errors()->Errors(), 1);
  compiler.PushScope(host.Root());
  const char* error = nullptr;
  EXPECT_EQ(compiler.GetNameForUse("twin", host.Root(), error), host.Root());
  EXPECT_STREQ(error, "NameAmbiguous");
  compiler.PopLexica();
}

// The two expectations are independent: a path can yield an object and still report an error, as
// "a. 1" does.
struct QualidentCase {
  const char* text;
  bool resolves;
  int errors;
};

TEST(SYCompilerQualident, ResolvesChildPathsAndLimitsTheirLength) {
  ScriptHost host;
  NamedObject* a = Child(host.Root(), "a");
  NamedObject* b = Child(a, "b");
  std::string deep = "a";
  // Gives 21 names in all. The case expects two errors, one more than for a simple unknown child.
  for (int i = 0; i < 20; ++i) deep += ".a";
  const QualidentCase cases[] = {
      {"a.b", true, 0}, {"a. 1", true, 1}, {"a.nothing", false, 1}, {deep.c_str(), false, 2}};
  for (const QualidentCase& c : cases) {
    SYCompiler compiler;
    compiler.PushLexica(c.text, 1, nullptr);
    // GetQualident expects the first name to be scanned already.
    compiler.Lexer().GetSym();
    ObjName* member = nullptr;
    TaggedValue reference;
    NamedObject* found = compiler.GetQualident(host.Root(), member, reference);
    EXPECT_EQ(found != nullptr, c.resolves) << c.text;
    if (std::string(c.text) == "a.b") {
      EXPECT_EQ(found, b);
    }
    EXPECT_EQ(compiler.Lexer().Errors()->Errors(), c.errors) << c.text;
    compiler.PopLexica();
  }
}

TEST(SYCompilerCountedStrings, ReadLengthPrefixedTexts) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // Lengths are two bytes, low byte first: 3,0 introduces abc and 0,0 an empty text. The 9 is a
  // tag byte that only the tagged reader skips, before length 2 and xy.
  const unsigned char bytes[] = {3, 0, 'a', 'b', 'c', 0, 0, 9, 2, 0, 'x', 'y'};
  std::fwrite(bytes, 1, sizeof bytes, file);
  // Required between writing and reading on the same stream, and it also returns to the first
  // byte.
  std::rewind(file);
  SYCompiler compiler;
  char* text = compiler.ReadCountedString(file);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "abc");
  MemFree(text);
  EXPECT_EQ(compiler.ReadCountedString(file), nullptr) << "length 0";
  // Room for the longest text a two-byte length allows, 65535, plus the closing zero. Being static
  // keeps it off the stack.
  static char buffer[65536];
  EXPECT_EQ(compiler.ReadTaggedCountedString(file, buffer), buffer);
  EXPECT_STREQ(buffer, "xy");
  EXPECT_EQ(compiler.ReadCountedStringInto(file, buffer), nullptr) << "end of file";
  // A failed read empties the buffer, so the earlier xy can't be taken for new data.
  EXPECT_STREQ(buffer, "");
  std::fclose(file);
}

// ValueFromName returns a positive number on success and -1 for text it can't read. MAX_VALUE is
// stored as -1, the signed reading of 32 set bits. For the list only acceptance is checked, not
// its numbers.
TEST(SYCompilerValues, TypesReadTheirConstantsFromText) {
  ScriptHost host;
  TaggedValue value;
  EXPECT_GT(KernelType(kKernelInt)->ValueFromName("-42", value, nullptr), 0);
  EXPECT_EQ(value.value.i, -42);
  EXPECT_GT(KernelType(kKernelInt)->ValueFromName("MAX_VALUE", value, nullptr), 0);
  EXPECT_EQ(value.value.i, -1);
  EXPECT_EQ(KernelType(kKernelInt)->ValueFromName("x", value, nullptr), -1);
  EXPECT_GT(KernelType(kKernelString)->ValueFromName("\"text\"", value, nullptr), 0);
  EXPECT_STREQ(value.value.s, "text");
  // The value held a string, so it is cleared before being reused for the list.
  value.Clearance();
  EXPECT_GT(KernelType(kKernelIntegers)->ValueFromName("(1, 2 ; 3)", value, nullptr), 0);
  value.Clearance();
}

}  // namespace
