// Script text compiled into an object and run in-process: each case is a
// small body with a method "run" and the Int it must answer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/work_counts.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"
#include "tests/script/compiler/compiler_test_util.h"

namespace {

using compiler_testing::Compiled;

struct RunCase {
  const char* what;
  const char* body;
  int expected;
};

const RunCase kRunCases[] = {
    {"a matrix member with a starting value", "m: IntMatrix = [1, 2] ( 7, 8 ); func run(): Int { return 1; }", 1},
    {"with (self) assigns a member", "n: Int = 1; func run(): Int { with (self) n = 7; return n; }", 7},
    {"a with block reads and assigns members of its object",
     "n: Int = 1; func run(): Int { k: Int = 0; with (self) { k = n; n = 7; } return k * 10 + n; }", 17},
    {"|| with a true left operand does not evaluate the right one",
     "func run(): Int { a: Int = 1; b: Int = 0; c: Int = a || (b = 5); return b; }", 0},
    {"&& with a false left operand does not evaluate the right one",
     "func run(): Int { a: Int = 0; b: Int = 0; c: Int = a && (b = 5); return b; }", 0},
    {"a comparison with null joins && and || as any other",
     "o: Object = null; b: Int = 1; func run(): Int { r: Int = 0; if (o == null && b != 2) r = 1; "
     "if (o != null || b == 1) r = r + 10; if (self == null || b == 1 && o == null) r = r + 100; return r; }",
     111},
    {"x++ yields the old value and stores the new one",
     "func run(): Int { x: Int = 5; y: Int = x++; return y * 100 + x; }", 506},
    {"a prefix ++ yields the new value", "func run(): Int { x: Int = 5; y: Int = ++x; return y * 100 + x; }", 606},
    {"a = b = c groups to the right",
     "func run(): Int { a: Int = 0; b: Int = 0; c: Int = 7; a = b = c; return a * 10 + b; }", 77},
    {"a - b - c groups to the left", "func run(): Int { a: Int = 10; b: Int = 3; c: Int = 2; return a - b - c; }", 5},
    {"* binds tighter than +", "func run(): Int { a: Int = 2; return 1 + a * 3; }", 7},
    {"a compound assignment", "func run(): Int { a: Int = 2; a += 5; return a; }", 7},
    {"constants fold while compiling", "func run(): Int { return 2 * 3 + 4; }", 10},
    {"an index inside the count reads the element",
     "func run(): Int { v: Int[3] = (1, 2, 9); r: Int = 1; r = v[2]; return r; }", 9},
    {"an element of a local array is stored and read", "func run(): Int { v: Int[3]; v[2] = 9; return v[2] + v[1]; }",
     9},
    {"an element of a member array is stored and read", "v: Int[3]; func run(): Int { v[2] = 9; return v[2] + v[1]; }",
     9},
    {"an index equal to the count fails and leaves the target",
     "func run(): Int { v: Int[3]; r: Int = 1; r = v[3]; return r; }", 1},
    {"a null collection succeeds and leaves the result", "func run(): Int { s: Int[] = null; return s[0]; }", 0},
    {"an unlabeled break inside an if inside a while ends only the while",
     "func run(): Int { n: Int = 0; while (n < 10) { n++; if (n == 3) break; } n = n + 100; return n; }", 103},
    {"a continue in a for runs the step before the condition",
     "func run(): Int { i: Int = 0; c: Int = 0; g: Int = 0;"
     " for (i = 0; i < 5 && g < 50; i++) { g++; if (i < 3) continue; c++; } return c * 100 + g; }",
     205},
    {"a labelled continue and break reach the named loop",
     "func run(): Int { n: Int = 0; k: Int = 0;"
     " outer: while (n < 100) { n++; inner: while (1) { k++; if (n < 5) continue outer; break outer; } }"
     " return n * 100 + k; }",
     505},
    {"a do loop runs its body before the condition",
     "func run(): Int { n: Int = 10; do n++; while (n < 5); return n; }", 11},
    {"a switch without a match and without a default completes",
     "func run(): Int { r: Int = 5; switch (r) { case 1: r = 1; case 2: r = 2; } return r; }", 5},
    {"a switch case does not fall through",
     "func run(): Int { r: Int = 1; k: Int = 0;"
     " switch (r) { case 1: k = k + 1; case 2: k = k + 10; default: k = k + 100; } return k; }",
     1},
    {"a case range covers its inner values",
     "func run(): Int { r: Int = 3; switch (r) { case 1 .. 4: r = 40; default: r = 0; } return r; }", 40},
    {"a descending case range", "func run(): Int { r: Int = 2; switch (r) { case 4 .. 1, 9: r = 7; } return r; }", 7},
    {"the default case takes what no case names",
     "func run(): Int { r: Int = 12; switch (r) { case 1, 2: r = 0; default: r = 99; } return r; }", 99},
    {"a recursive Fibonacci of 20",
     "func fib(n: Int): Int { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }"
     " func run(): Int { return fib(20); }",
     6765},
    {"a member of the owner is read and written by its methods",
     "total: Int = 5; func add(n: Int) { total = total + n; } func run(): Int { add(3); add(4); return total; }", 12},
    {"overloads: a text argument picks the String interface",
     "func f(n: Int): Int { return 1; } func f(s: String): Int { return 2; } func run(): Int { return f(\"a\"); }", 2},
    {"overloads: an Int argument picks the Int interface",
     "func f(n: Int): Int { return 1; } func f(s: String): Int { return 2; } func run(): Int { return f(7); }", 1},
    {"named arguments fill their parameters in any order",
     "func f(a: Int, b: Int): Int { return a * 10 + b; } func run(): Int { return f(b = 2, a = 1); }", 12},
    {"an element of a member tuple is stored in the member",
     "class P : (x: Int, y: Int); p: P; func run(): Int { p.x = 5; p.y = 7; p.y += 1; p.x++; return p.x * 10 + p.y; }",
     68},
    {"an element of a local tuple is stored in the local",
     "class P : (x: Int, y: Int); func run(): Int { q: P; q.x = 3; q.y += 4; q.x++; return q.x * 10 + q.y; }", 44},
    {"elements of nested tuples",
     "class P : (x: Int, y: Int); class Q : (a: Int, p: P); q: Q;"
     " func run(): Int { r: Q; r.p.y = 6; r.p.y++; q.p.x = 2; q.p.x += 3; return r.p.y * 10 + q.p.x; }",
     75},
    {"an element of a tuple in an array",
     "class P : (x: Int, y: Int); func run(): Int { v: P[2]; v[1].x = 8; v[1].x++; v[0].y += 2; return v[1].x * 10 + "
     "v[0].y; }",
     92},
    {"a member of another object is written and read from outside",
     "object counter : Object { n: Int = 1; } object a : Object { v: Int = 4; }"
     " func run(): Int { counter.n = 5; counter.n += 2; return counter.n * 10 + a.v; }",
     74},
    {"variables passed by name fill the parameters they name",
     "func f(a: Int, b: Int): Int { return a * 10 + b; } func run(): Int { a: Int = 3; b: Int = 4; return f(b = a, a = "
     "b); }",
     43},
    {"Int arithmetic and stores wrap at 32 bits",
     "func run(): Int { x: Int = 2147483647; x = x + 1; x++; y: Int = -2147483647; y -= 1; y = y * 2;"
     " if (x == y + -2147483647 && y == 0) return 1; return 0; }",
     1},
    {"values of another kind are converted when stored",
     "func run(): Int { d: Double = 0; d = 3; d = d / 2; x: Int = 0; x = d * 4; x += d; return x; }", 7},
    {"names found again in fresh environments and behind shadowing locals",
     "v: Int = 1; func run(): Int { r: Int = 0; i: Int = 0;"
     " for (i = 0; i < 2; i++) { k: Int = i; r = r * 10 + v + k; { v: Int = 5; r = r * 10 + v; } } return r; }",
     1525},
    {"a local shadows a member of the owner", "v: Int = 1; func run(): Int { { v: Int = 3; return v; } }", 3},
    {"a parameter shadows a member of the owner",
     "v: Int = 1; func h(v: Int): Int { return v; } func run(): Int { return h(2); }", 2},
    {"a recursion 900 calls deep runs to its end",
     "levels: Int = 0; func d(n: Int) { levels++; if (n > 0) d(n - 1); } func run(): Int { d(899); return levels; }",
     900},
    {"a recursion past the call-depth cap stops at the cap",
     "levels: Int = 0; func d(n: Int) { levels++; if (n > 0) d(n - 1); } func run(): Int { d(1500); return levels; }",
     999},
    {"each call has its own parameters and locals",
     "func f(n: Int): Int { k: Int = n * 2; if (n > 0) f(n - 1); return k + n; } func run(): Int { return f(3); }", 9},
    {"a local named like an object hides it inside its method only",
     "object box : Object { n: Int = 4; } func f(): Int { box: Int = 7; return box; }"
     " func run(): Int { return f() * 10 + box.n; }",
     74},
    {"a block's local hides a local of the same name until the block ends",
     "func run(): Int { x: Int = 1; r: Int = 0; { x: Int = 2; r = x; } return r * 10 + x; }", 21},
};

class CompileAndRun : public testing::TestWithParam<RunCase> {};

TEST_P(CompileAndRun, AnswersTheExpectedValue) {
  const RunCase& c = GetParam();
  Compiled compiled(c.body);
  EXPECT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Snippets, CompileAndRun, testing::ValuesIn(kRunCases));

// A handler's names: a local shadows the "$input" argument of the same
// name, which shadows the owner's member.
// An index outside its array fails the statement; the report of the block
// around it names the index, the element count and the array, read or
// written, a member or a local (of this call or of a block outside).
TEST(CompileAndRunReports, AnIndexOutsideItsArrayIsReportedWithTheIndexAndTheArray) {
  Compiled compiled(
      "kids : Object[3]; counts : Int[2];"
      " func put(): Int { i : Int = 5; { kids[i] = null; } return 1; }"
      " func get(): Int { i : Int = 2; n : Int = 0; { n = counts[i]; } return n; }"
      " func putLocal(): Int { k : Int = 5; w : Int[2]; { w[k] = 1; } return 1; }"
      " func getLocal(): Int { k : Int = 3; w : Int[3]; n : Int = 0; { n = w[k + 1]; } return n; }"
      " func putOuter(): Int { k : Int = 2; { v : Object[2]; { v[k] = null; } } return 1; }");
  ASSERT_EQ(compiled.Keys(), "");
  for (const auto& [method, fault] : {std::pair{"put", "the index 5 lies outside the 3 elements of \"kids\""},
                                      std::pair{"get", "the index 2 lies outside the 2 elements of \"counts\""},
                                      std::pair{"putLocal", "the index 5 lies outside the 2 elements of \"w\""},
                                      std::pair{"getLocal", "the index 4 lies outside the 3 elements of \"w\""},
                                      std::pair{"putOuter", "the index 2 lies outside the 2 elements of \"v\""}}) {
    testing::internal::CaptureStderr();
    compiled.RunInt(method);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(fault), std::string::npos) << shown;
  }
}

TEST(CompileAndRunHandlers, ALocalShadowsAnInputArgumentWhichShadowsTheMember) {
  Compiled compiled(
      "v: Int = 1;"
      " func member(): Int { return v; }"
      " func argument(v: Int): Int { return v; }"
      " func local(v: Int): Int { { v: Int = 3; return v; } }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunHandler("member", "v", 2), 1);
  EXPECT_EQ(compiled.RunHandler("argument", "v", 2), 2);
  EXPECT_EQ(compiled.RunHandler("local", "v", 2), 3);
}

// ---- Natives and objects the text reaches ------------------------------------------

// The argument `name` a native received.
TaggedValue* ArgumentNamed(NativeArguments* args, const char* name) { return args ? args->Named(name) : nullptr; }

NamedObject* ObjectArgument(NativeArguments* args) {
  TaggedValue* value = ArgumentNamed(args, "o");
  return value && IsObjectCode(value->Kind()) ? static_cast<NamedObject*>(value->value.p) : nullptr;
}

unsigned long DeleteNow(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  NamedObject* object = ObjectArgument(args);
  if (!object) return 1;
  object->Remove();
  TreeNode::Free(object);
  return 0;
}

unsigned long DeleteLater(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  NamedObject* object = ObjectArgument(args);
  if (!object) return 1;
  object->MarkDestroy();
  return 0;
}

unsigned long DeleteFollowing(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  NamedObject* object = ObjectArgument(args);
  TreeNode* following = object && object->parent ? object->Next() : nullptr;
  if (!following || following == object->parent->firstChild) return 0;
  following->Remove();
  TreeNode::Free(following);
  return 0;
}

// Int a * 10 + the length of String b.
unsigned long Pair(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  TaggedValue* a = ArgumentNamed(args, "a");
  TaggedValue* b = ArgumentNamed(args, "b");
  if (!a || !b || a->Kind() != kValueInt || b->Kind() != kValueString) return 1;
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = a->value.i * 10 + int32_t(b->value.s ? std::strlen(b->value.s) : 0);
  return 0;
}

void AddObjectNative(const char* name, NativeFunction native) {
  ObjFrozenClass* method = KernelType(kKernelObject)->AddClass(name, static_cast<ObjType*>(nullptr), native, 0);
  TypeIO* io = method->AddInterface(nullptr);
  io->AddElement("o", KernelType(kKernelObject), nullptr);
  io->Initialize();
}

// 1 for the type value "Int", 2 for another type value, 3 for any other value.
unsigned long TypeText(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  TaggedValue* type = ArgumentNamed(args, "type");
  if (!type) return 1;
  const bool typeValue = type->Kind() == kValueTypeName && type->value.s;
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = !typeValue ? 3 : std::strcmp(type->value.s, "Int") == 0 ? 1 : 2;
  return 0;
}

// a * 1000 + b * 100 + c * 10 (rounded down) + the length of d, each of its
// parameter's kind; c and d count 0 when left out. Fails on a kind that is
// not its parameter's.
unsigned long Digits(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  TaggedValue* a = args ? args->At(0) : nullptr;
  TaggedValue* b = args ? args->At(1) : nullptr;
  TaggedValue* c = args ? args->At(2) : nullptr;
  TaggedValue* d = args ? args->At(3) : nullptr;
  if (!a || !b || a->Kind() != kValueInt || b->Kind() != kValueInt) return 1;
  if ((c && c->Kind() != kValueFloat) || (d && d->Kind() != kValueString)) return 1;
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = a->value.i * 1000 + b->value.i * 100 + (c ? int32_t(c->value.f * 10) : 0) +
                   int32_t(d && d->value.s ? std::strlen(d->value.s) : 0);
  return 0;
}

// Answers its Int argument after moving the class epoch, as a call that
// changes the classes does.
unsigned long Bump(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  TaggedValue* x = args ? args->At(0) : nullptr;
  if (!x || x->Kind() != kValueInt) return 1;
  MoveClassEpoch();
  result = *x;
  return 0;
}

void AddNatives(NamedObject*) {
  ObjFrozenClass* typeText = KernelType(kKernelObject)->AddClass("TypeText", KernelType(kKernelInt), TypeText, 0);
  TypeIO* typeIO = typeText->AddInterface(KernelType(kKernelInt));
  typeIO->AddElement("type", KernelType(kKernelType), nullptr);
  typeIO->Initialize();
  AddObjectNative("DeleteNow", DeleteNow);
  AddObjectNative("DeleteLater", DeleteLater);
  AddObjectNative("DeleteFollowing", DeleteFollowing);
  ObjFrozenClass* pair = KernelType(kKernelObject)->AddClass("Pair", KernelType(kKernelInt), Pair, 0);
  TypeIO* io = pair->AddInterface(KernelType(kKernelInt));
  io->AddElement("a", KernelType(kKernelInt), nullptr);
  io->AddElement("b", KernelType(kKernelString), nullptr);
  io->Initialize();
  ObjFrozenClass* digits = KernelType(kKernelObject)->AddClass("Digits", KernelType(kKernelInt), Digits, 0);
  TypeIO* digitsIO = digits->AddInterface(KernelType(kKernelInt));
  digitsIO->AddElement("a", KernelType(kKernelInt), nullptr);
  digitsIO->AddElement("b", KernelType(kKernelInt), IntValue(7));
  digitsIO->AddElement("c", KernelType(kKernelFloat), nullptr);
  digitsIO->AddElement("d", KernelType(kKernelString), nullptr);
  digitsIO->Initialize();
  ObjFrozenClass* bump = KernelType(kKernelObject)->AddClass("Bump", KernelType(kKernelInt), Bump, 0);
  TypeIO* bumpIO = bump->AddInterface(KernelType(kKernelInt));
  bumpIO->AddElement("x", KernelType(kKernelInt), nullptr);
  bumpIO->Initialize();
}

// A foreach over an object's children keeps its place when the body
// deletes the child it visits, at once or deferred, or the one after it.
TEST(CompileAndRunObjects, AForeachOverChildrenSurvivesDeletionsInItsBody) {
  const char* const kBox = "object box : Object { object a : Object { } object b : Object { } object c : Object { } }";
  struct Case {
    const char* call;
    int visited;
  } cases[] = {{"DeleteNow(c)", 3}, {"DeleteLater(c)", 3}, {"DeleteFollowing(c)", 2}};
  for (const Case& c : cases) {
    Compiled compiled(
        std::string(kBox) + " func run(): Int { n: Int = 0; foreach (c in box) { n++; " + c.call + "; } return n; }",
        AddNatives);
    ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
    EXPECT_EQ(compiled.RunInt(), c.visited) << c.call;
  }
}

// Declared objects keep their members' start values, literal or
// computed, also where one literal starts two members; the object's own
// class still declares every member.
TEST(CompileAndRunObjects, DeclaredObjectsKeepTheirStartValues) {
  Compiled compiled(
      "object p : Object { x : Int = 7; label : String = \"n7\"; a, b : Int = 5; y : Int = 2 * 3; }"
      " object q : Object { label : String = \"other\"; }"
      " func run(): Int { r: Int = p.x * 1000 + p.a + p.b + p.y; if (p.label == \"n7\") r = r + 100;"
      " if (q.label == \"other\") r = r + 200; return r; }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 7316);
  NamedObject* p = NamedObjectOf(compiled.Root()->MyChild("p"));
  ASSERT_NE(p, nullptr);
  for (const char* member : {"x", "label", "a", "b", "y"})
    EXPECT_NE(p->MyClass()->SearchMember(member), nullptr) << member;
}

// Named arguments reach a native by the parameters they name, not by
// their places.
TEST(CompileAndRunObjects, ANativeReceivesNamedArgumentsByName) {
  Compiled compiled("func run(): Int { s: String = \"abcd\"; return Pair(b = s, a = 3); }", AddNatives);
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 34);
}

// A call node keeps how its arguments bind to a native: locals and
// constants of the parameters' own kinds are read in place, anything else
// is converted; defaults, left-out and named arguments, a call node
// entered again while it binds its arguments and an argument that moves
// the class epoch while the call binds bind as any call.
TEST(CompileAndRunObjects, ANativeCallNodeBindsEveryKindOfArgument) {
  struct Case {
    const char* call;
    int expected;
  } cases[] = {
      {"Digits(i, 4, f, s)", 3000 + 400 + 25 + 4},
      {"Digits(b8, 4.9, 1, \"ab\")", 9000 + 400 + 10 + 2},
      {"Digits(fl, i)", 2000 + 300},
      {"Digits(i)", 3000 + 700},
      {"Digits(d = s, c = f, a = 1)", 1000 + 700 + 25 + 4},
      {"Nest(3)", 3000 + 300 + 25 + 4},
      {"Digits(Bump(i), 4, f, s)", 3000 + 400 + 25 + 4},
      {"Moved(3)", 3000 + 300 + 25 + 4},
  };
  for (const Case& c : cases) {
    Compiled compiled(
        "func Nest(n: Int): Int { f: Float = 2.5; s: String = \"abcd\"; if (n == 0) return 0;"
        " return Digits(Nest(n - 1) / 1000 + 1, n, f, s); }"
        " func Moved(n: Int): Int { f: Float = 2.5; s: String = \"abcd\"; if (n == 0) return 0;"
        " return Digits(Bump(Moved(n - 1)) / 1000 + 1, n, f, s); }"
        " func run(): Int { i: Int = 3; b8: Byte = 9; fl: Float = 2.75; f: Float = 2.5; s: String = \"abcd\";"
        " r: Int = 0; k: Int = 0; for (k = 0; k < 3; k++) r = " +
            std::string(c.call) + "; return r; }",
        AddNatives);
    ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
    EXPECT_EQ(compiled.RunInt(), c.expected) << c.call;
  }
}

// A class name given for a "Type" parameter arrives as a type value, by
// place or by name.
TEST(CompileAndRunObjects, AClassNameForATypeParameterIsATypeValue) {
  Compiled compiled("func run(): Int { return TypeText(Int) * 10 + TypeText(type = String); }", AddNatives);
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 12);
}

unsigned long AnswerOne(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = 1;
  return 0;
}

unsigned long AnswerTwo(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = 2;
  return 0;
}

ObjFrozenClass* AddAnswer(NativeFunction native) {
  ObjFrozenClass* method = KernelType(kKernelObject)->AddClass("Answer", KernelType(kKernelInt), native, 0);
  method->AddInterface(KernelType(kKernelInt))->Initialize();
  return method;
}

// A call remembers the method it chose, but not past the method's going:
// a method freed and replaced is found anew.
TEST(CompileAndRunObjects, ACallFindsTheMethodThatReplacedItsChoice) {
  ObjFrozenClass* first = nullptr;
  Compiled compiled(
      "func run(): Int { n: Int = 0; i: Int = 0; for (i = 0; i < 3; i++) n = n * 10 + Answer(); return n; }",
      [&](NamedObject*) { first = AddAnswer(AnswerOne); });
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 111);
  first->Remove();
  TreeNode::Free(first);
  AddAnswer(AnswerTwo);
  EXPECT_EQ(compiled.RunInt(), 222);
}

// A named object found by searching from the running object is searched
// again once the names change: the object that took the name is read.
TEST(CompileAndRunObjects, ANamedObjectIsFoundAgainAfterItsNameMoves) {
  Compiled compiled(
      "object box : Object { x: Int = 1; } object other : Object { x: Int = 2; }"
      " func run(): Int { return box.x; }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 1);
  EXPECT_EQ(compiled.RunInt(), 1);
  auto* box = compiled.Root()->MyChild("box");
  auto* other = compiled.Root()->MyChild("other");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(other, nullptr);
  box->Rename("old");
  other->Rename("box");
  EXPECT_EQ(compiled.RunInt(), 2);
}

// A melted class that a local declaration names stays while the compiled
// code refers to it, even after its last instance has gone.
TEST(CompileAndRunObjects, AClassNamedByALocalOutlivesItsInstances) {
  NamedObject* instance = nullptr;
  Compiled compiled("func run(): Int { x: Figure; n: Int = 2; return n; }", [&](NamedObject* root) {
    auto* figure = new ObjMeltedClass("Figure", root, KernelType(kKernelObject));
    instance = figure->NewObject("one", root);
  });
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  instance->Remove();
  TreeNode::Free(instance);
  EXPECT_NE(compiled.Root()->MyChild("Figure"), nullptr);
  EXPECT_EQ(compiled.RunInt(), 2);
}

// A type without a name of its own that a declaration in a block names
// lives in the block. It is no statement: the "exit" block that holds one
// runs at teardown without reading the type object as a stream value.
TEST(CompileAndRunObjects, AnUnnamedTypeInABlockIsNoStatement) {
  Compiled compiled("v : Int[]; exit v : Int[];");
  EXPECT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  auto* exit = static_cast<ObjBlock*>(compiled.Root()->GetBlock("exit"));
  ASSERT_NE(exit, nullptr);
  int types = 0;
  for (TreeNode* node : ChildrenOf(exit)) types += NamedObjectOf(node)->IsType();
  EXPECT_EQ(types, 1);
  TaggedValue out;
  EXPECT_EQ(exit->Evaluate(compiled.Root(), out, 0), 0u);
  out.Clearance();
}

}  // namespace

// A method that deletes its own object runs to its end with its parameters
// and locals; the object goes when the deletions are carried out.
TEST(CompileAndRunObjects, AMethodDeletingItsObjectFinishesFirst) {
  Compiled compiled(
      "object box : Object { n: Int = 5; func go(m: Int): Int { k: Int = n; Delete(); k = k * 10 + m; j: Int = 1;"
      " return k * 10 + j; } }"
      " func run(): Int { return box.go(2); }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 521);
  EXPECT_EQ(compiled.Root()->MyChild("box"), nullptr);
  ASSERT_NE(g_scriptContext, nullptr);
  g_scriptContext->DeleteObjectInQueue();
}

// How often running the function `name` takes the global lock.
static uint64_t LockEntriesOf(Compiled& compiled, const char* name) {
  const uint64_t before = GlobalLockEntries();
  compiled.RunInt(name);
  return GlobalLockEntries() - before;
}

// Locals and parameters are read and written without the global lock: the
// lock is taken as often for a loop of 10 rounds as for one of 2000.
// A loop whose passes run where its Ints lie (a counted for, a while
// testing a local or an element) still takes a step of the budget for each.
TEST(CompileAndRunLocals, TheStepBudgetStopsLoopsThatRunTheirPassesInPlace) {
  Compiled compiled(
      "v : Int[2]; n : Int = 0;"
      " func down(): Int { i : Int = 0; while (i < 1) i--; return 1; }"
      " func element(): Int { i : Int = 0; while (v[0] < 1) i++; return 1; }"
      " func counted(): Int { s : Int = 0; i : Int = 0; for (i = 0; i < 1; i--) s += 1; return 1; }"
      " func member(): Int { i : Int = 0; for (i = 0; i < 1; i--) n += 1; return 1; }");
  ASSERT_EQ(compiled.Keys(), "");
  for (const char* method : {"down", "element", "counted", "member"}) {
    SCOPED_TRACE(method);
    SetScriptStepBudget(100000);
    compiled.RunInt(method);
    EXPECT_TRUE(ScriptStepBudgetExhausted());
    SetScriptStepBudget(0);
  }
}

TEST(CompileAndRunLocals, LocalsAndParametersTakeNoGlobalLock) {
  Compiled compiled(
      "func sum(n: Int): Int { s: Int = 0; i: Int = 0; v: Int[2] = (1, 2);"
      " for (i = 0; i < n; i++) { k: Int = i; foreach (x in v) s = s + k + x - x; } return s; }"
      " func few(): Int { return sum(10); } func many(): Int { return sum(2000); }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt("few"), 90);
  EXPECT_EQ(compiled.RunInt("many"), 3998000);
  EXPECT_EQ(LockEntriesOf(compiled, "many"), LockEntriesOf(compiled, "few"));
}

// A call of a method of the running object finds its target without the
// global lock once it has found it: 2000 calls take the lock as often as 10.
TEST(CompileAndRunLocals, CallsOfTheOwnMethodTakeNoGlobalLock) {
  Compiled compiled(
      "func one(k: Int): Int { return k + 1; }"
      " func calls(n: Int): Int { s: Int = 0; i: Int = 0; for (i = 0; i < n; i++) s = one(s); return s; }"
      " func few(): Int { return calls(10); } func many(): Int { return calls(2000); }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt("few"), 10);
  EXPECT_EQ(compiled.RunInt("many"), 2000);
  EXPECT_EQ(LockEntriesOf(compiled, "many"), LockEntriesOf(compiled, "few"));
}

// Members read and written through a named object, and those of the
// object a method runs on, are found again without a search: 2000 rounds
// take the global lock as often as 10.
TEST(CompileAndRunLocals, MembersAreReadAndWrittenWithoutTheGlobalLock) {
  Compiled compiled(
      "object box : Object { x: Int = 0; func add(k: Int) { x = x + k; } }"
      " func touch(n: Int): Int { i: Int = 0; box.x = 0;"
      " for (i = 0; i < n; i++) { box.x += 1; box.add(2); } return box.x; }"
      " func few(): Int { return touch(10); } func many(): Int { return touch(2000); }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt("few"), 30);
  EXPECT_EQ(compiled.RunInt("many"), 6000);
  EXPECT_EQ(LockEntriesOf(compiled, "many"), LockEntriesOf(compiled, "few"));
}

// A member found once is found again when the object's variables change:
// after the variable is renamed away and another takes its name, both the
// access through the object and the method running on it read the new one.
TEST(CompileAndRunLocals, AMemberIsFoundAgainAfterItsVariableIsReplaced) {
  Compiled compiled(
      "object box : Object { x: Int = 1; y: Int = 2; func get(): Int { return x; } }"
      " func run(): Int { return box.x * 10 + box.get(); }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 11);
  EXPECT_EQ(compiled.RunInt(), 11);
  auto* box = NamedObjectOf(compiled.Root()->MyChild("box"));
  ASSERT_NE(box, nullptr);
  auto* x = box->MyChild("x");
  auto* y = box->MyChild("y");
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  x->Rename("old");
  y->Rename("x");
  EXPECT_EQ(compiled.RunInt(), 22);
}

// Calls of an empty method leave no memory behind.
TEST(CompileAndRunLocals, ManyCallsLeaveTheMemoryAsItWas) {
  Compiled compiled(
      "func nothing() { } func run(): Int { i: Int = 0; for (i = 0; i < 1000000; i++) nothing(); return i; }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 1000000);
  const long blocks = MemBlocksInUse();
  EXPECT_EQ(compiled.RunInt(), 1000000);
  EXPECT_EQ(MemBlocksInUse(), blocks);
}

// Declared locals of every kind are made again for each call from the
// holders earlier calls gave back: texts, arrays and numbers each start
// empty, and many calls leave no memory behind.
TEST(CompileAndRunLocals, CallsWithDeclaredLocalsStartEmptyAndLeaveTheMemoryAsItWas) {
  Compiled compiled(
      "func one(k: Int): Int { n: Int; t: String; d: Double; a: Int[2];"
      " r: Int = n + a[0] + a[1]; if (d != 0) r = r + 1000; if (t != \"\") r = r + 100;"
      " n = k; t = \"abc\"; d = 2.5; a[0] = k; a[1] = k; return r; }"
      " func run(): Int { s: Int = 0; i: Int = 0; for (i = 0; i < 20000; i++) s = s + one(i); return s; }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  EXPECT_EQ(compiled.RunInt(), 0);
  const long blocks = MemBlocksInUse();
  EXPECT_EQ(compiled.RunInt(), 0);
  EXPECT_EQ(MemBlocksInUse(), blocks);
}

// A worker searching the name table under the global lock while the main
// thread runs a call-heavy script.
TEST(CompileAndRunLocals, AWorkerThreadSearchesNamesWhileAScriptCalls) {
  Compiled compiled(
      "object box : Object { n: Int = 1; }"
      " func fib(n: Int): Int { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }"
      " func run(): Int { return fib(16); }");
  ASSERT_TRUE(compiled.Errors().empty()) << compiled.Keys();
  NamedObject* root = compiled.Root();
  std::atomic<bool> done{false};
  std::atomic<long> found{0};
  std::thread worker([&] {
    while (!done) {
      GlobalLock lock;
      if (root->MyChild("box")) ++found;
    }
  });
  while (found == 0) std::this_thread::yield();
  const long before = found;
  EXPECT_EQ(compiled.RunInt(), 987);
  EXPECT_EQ(compiled.RunInt(), 987);
  done = true;
  worker.join();
  EXPECT_GE(found.load(), before);
}
