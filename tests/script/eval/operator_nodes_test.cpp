/*
 * Checks operator, assignment and index nodes by evaluating small trees against one environment.
 * Declared() runs a declaration to create a local there, Eval() gives the plain result code, and
 * ValueOf() expects success and returns the number. The scalar tests run EvaluateScalarOperator
 * beside TaggedValue::BinaryEvaluate on equal operands and demand the same type and value from
 * both. IndexTest builds on the same fixture and adds locals that hold streams of Int.
 */
#include "engine/script/eval/operator_nodes.h"

#include <cstring>
#include <limits>

#include "engine/script/types/value_blocks.h"
#include "tests/script/eval/node_builder.h"

namespace {

using namespace eval_testing;

class OperatorNodeTest : public EvalTest {
 protected:
  void SetUp() override {
    env = CreateNewEnv(nullptr, nullptr, nullptr);
    env->owner = owner;
  }
  void TearDown() override {
    DeleteEnv(env);
    EvalTest::TearDown();
  }
  // A declared local of the environment holding `value`.
  ObjExprLocalName* Declared(const char* name, ObjType* type, NamedObject* initial) {
    // The declaration hangs under operands, which is never evaluated, so the call below is what
    // puts the local into env.
    ObjExprLocalName* local = Local(name, type, initial, operands);
    EXPECT_EQ(local->Evaluate(env, 1), 0u);
    return local;
  }
  unsigned long Eval(NamedObject* node, TaggedValue& out) { return node->Evaluate(env, out, 1); }
  int32_t ValueOf(NamedObject* node) {
    TaggedValue out;
    EXPECT_EQ(Eval(node, out), 0u);
    // The number is copied out before the value is cleared.
    const int32_t value = out.value.i;
    out.Clearance();
    return value;
  }
  // The declaration is never evaluated, so env has no local "missing" and reading the name fails.
  // That makes the node a probe for whether an operand was evaluated at all.
  ObjExprName* Undeclared() { return Name(new ObjExprLocalName("missing", operands, intType, nullptr)); }

  ObjEnvironment* env = nullptr;
};

TEST_F(OperatorNodeTest, LogicShortCircuitsWithTheLeftValue) {
  struct Case {
    const char* op;
    int left;
    unsigned long result;
  } cases[] = {{"||", 1, 0}, {"&&", 0, 0}, {"||", 0, EvalFailed}, {"&&", 1, EvalFailed}};
  // The right operand fails whenever it is evaluated, so the result code tells whether it was: 1
  // || x and 0 && x succeed without it, while 0 || x and 1 && x need it and fail.
  for (const Case& c : cases) {
    TaggedValue out;
    EXPECT_EQ(Eval(Binary(c.op, Int(c.left), Undeclared()), out), c.result) << c.op << c.left;
    if (!c.result) {
      EXPECT_EQ(out.value.i, c.left);
    }
    out.Clearance();
  }
  EXPECT_EQ(ValueOf(Binary("*", Int(6), Int(7))), 42);
}

TEST_F(OperatorNodeTest, SuffixAnswersTheOldValuePrefixTheNew) {
  ObjExprLocalName* x = Declared("x", intType, Int(5));
  // A binary node without a right operand is a suffix. From 5 it answers 5 and leaves 6; the
  // prefix -- below then answers 5 and leaves 5.
  EXPECT_EQ(ValueOf(Binary("++", Name(x), nullptr)), 5);
  EXPECT_EQ(ValueOf(Name(x)), 6);
  EXPECT_EQ(ValueOf(new ObjExprPrefix(nullptr, operands, "--", Name(x))), 5);
  EXPECT_EQ(ValueOf(Name(x)), 5);
  EXPECT_EQ(ValueOf(new ObjExprPrefix(nullptr, operands, "++", Int(1))), 2) << "nothing to store back into";
}

// A suffix node with any other operator fails and frees the text it read
// (a leak shows under the sanitizer).
TEST_F(OperatorNodeTest, ASuffixWithAnotherOperatorFailsWithoutKeepingTheValue) {
  ObjExprLocalName* s = Declared("s", stringType, Text("a text long enough to live in a block"));
  TaggedValue out;
  EXPECT_EQ(Eval(Binary("+", Name(s), nullptr), out), EvalFailed);
  EXPECT_EQ(out.tag, nullptr);
  out.Clearance();
}

// The direct path of Int operands gives what the values' own arithmetic
// gives, overflow included; mixed kinds are left to the general path.
TEST_F(OperatorNodeTest, TheIntPathAgreesWithTheGeneralOne) {
  // The extremes and the powers of two are there to overflow: INT32_MAX + 1 and 65536 * 65536,
  // which is 2 to the 32nd, do not fit an Int.
  const int32_t numbers[] = {0, 1, -1, 7, -13, INT32_MAX, INT32_MIN, 65536, -65536};
  const char* const ops[] = {"+", "-", "*", "<", "<=", ">", ">=", "==", "!="};
  for (const char* op : ops) {
    const ObjExprBinary::Code code = Binary(op, nullptr, nullptr)->code;
    for (int32_t a : numbers)
      for (int32_t b : numbers) {
        // Both evaluators write their result over the left operand, so each needs its own copy of
        // a; right can be shared.
        TaggedValue direct = IntVal(a), general = IntVal(a), right = IntVal(b);
        ASSERT_TRUE(EvaluateScalarOperator(code, direct, right)) << op;
        EXPECT_EQ(general.BinaryEvaluate(op, right), 0u);
        EXPECT_EQ(direct.tag, general.tag) << a << op << b;
        // A comparison answers a Bool, which is compared through w alone; an arithmetic result is
        // compared as a full 32-bit word.
        if (direct.tag == KernelTag(kKernelBool)) {
          EXPECT_EQ(direct.value.w, general.value.w) << a << op << b;
        } else {
          EXPECT_EQ(direct.value.u, general.value.u) << a << op << b;
        }
      }
    TaggedValue mixed = IntVal(2), real(KernelTag(kKernelDouble), ZeroValue());
    real.value.d = 0.5;
    // False means that the direct path did not take the operands, whichever side the Double is on.
    EXPECT_FALSE(EvaluateScalarOperator(code, mixed, real)) << op;
    EXPECT_FALSE(EvaluateScalarOperator(code, real, mixed)) << op;
  }
  TaggedValue a = IntVal(7), b = IntVal(2);
  // Two Ints are not enough for the direct path: the operator must be one it covers, and % is not.
  EXPECT_FALSE(EvaluateScalarOperator(Binary("%", nullptr, nullptr)->code, a, b));
  EXPECT_EQ(ValueOf(Binary("<", Int(1), Int(2))), 1);
}

// The direct paths of the other kernel number kinds agree with the general
// one: Byte and Word wrap at their width and compare unsigned, Float and
// Double keep their rounding and their NaN comparisons.
TEST_F(OperatorNodeTest, TheNumberPathsAgreeWithTheGeneralOne) {
  struct Lane {
    int kernel;
    Value values[4];
  };
  auto v = [](auto set) {
    // Starting from zero gives the bytes beyond a narrow member a known content, which the
    // comparison of the whole Value below depends on.
    Value value = ZeroValue();
    set(value);
    return value;
  };
  // The values are chosen to leave the range of their kind: 200 + 255 is 455, which a Byte holds
  // as 199, 40000 + 40000 is 80000, which a Word holds as 14464, and 1e30f * 1e30f goes to
  // infinity.
  const Lane lanes[] = {
      {kKernelByte,
       {v([](Value& x) { x.b = 0; }), v([](Value& x) { x.b = 1; }), v([](Value& x) { x.b = 200; }),
        v([](Value& x) { x.b = 255; })}},
      {kKernelWord,
       {v([](Value& x) { x.w = 0; }), v([](Value& x) { x.w = 7; }), v([](Value& x) { x.w = 40000; }),
        v([](Value& x) { x.w = 65535; })}},
      {kKernelFloat,
       {v([](Value& x) { x.f = 0.1f; }), v([](Value& x) { x.f = -3.5f; }), v([](Value& x) { x.f = 1e30f; }),
        v([](Value& x) { x.f = std::numeric_limits<float>::quiet_NaN(); })}},
      {kKernelDouble,
       {v([](Value& x) { x.d = 0.1; }), v([](Value& x) { x.d = -3.5; }), v([](Value& x) { x.d = 1e300; }),
        v([](Value& x) { x.d = std::numeric_limits<double>::quiet_NaN(); })}},
  };
  const char* const ops[] = {"+", "-", "*", "<", "<=", ">", ">=", "==", "!="};
  for (const Lane& lane : lanes)
    for (const char* op : ops)
      for (const Value& a : lane.values)
        for (const Value& b : lane.values) {
          TypeTag* tag = KernelTag(lane.kernel);
          TaggedValue direct(tag, a), general(tag, a), right(tag, b);
          ASSERT_TRUE(EvaluateScalarOperator(BinaryOpOf(op), direct, right)) << op << lane.kernel;
          EXPECT_EQ(general.BinaryEvaluate(op, right), 0u);
          EXPECT_EQ(direct.tag, general.tag) << op << lane.kernel;
          // The bytes are compared because a NaN is not equal to itself, so == would reject two
          // results that agree.
          const bool same = direct.tag == KernelTag(kKernelBool)
                                ? direct.value.w == general.value.w
                                : std::memcmp(&direct.value, &general.value, sizeof(Value)) == 0;
          EXPECT_TRUE(same) << op << " kind " << lane.kernel;
        }
  TaggedValue byte(KernelTag(kKernelByte), ZeroValue()), word(KernelTag(kKernelWord), ZeroValue());
  EXPECT_FALSE(EvaluateScalarOperator(BinaryOp::kPlus, byte, word)) << "mixed kinds take the general path";
  EXPECT_FALSE(EvaluateScalarOperator(BinaryOp::kDivide, word, word)) << "a quotient checks its divisor there";
}

class IndexTest : public OperatorNodeTest {
 protected:
  void SetUp() override {
    OperatorNodeTest::SetUp();
    ints = new StreamType("Ints", intType);
  }
  // A stream value of the given numbers.
  TaggedValue Stream(std::initializer_list<int32_t> numbers) {
    // The block is made for the exact count, the numbers are written straight into the data that
    // ViewStream shows, and the returned value then refers to the block.
    void* block = NewStreamBlock(intType, false, uint32_t(numbers.size()));
    int32_t* at = reinterpret_cast<int32_t*>(ViewStream(ints, block).data);
    for (int32_t n : numbers) *at++ = n;
    TaggedValue value(ints, ZeroValue());
    value.value.p = block;
    return value;
  }
  ObjExprLocalName* StreamLocal(const char* name, std::initializer_list<int32_t> numbers) {
    ObjExprLocalName* local = Declared(name, ints, nullptr);
    TaggedValue value = Stream(numbers);
    // The cast holds because Declared() has already run the declaration, which leaves a
    // ValueMemberName in the slot.
    static_cast<ValueMemberName*>(env->Local(name))->SetValue(value);
    return local;
  }
  ObjType* ints = nullptr;
};

TEST_F(IndexTest, ElementsInsideTheCountAreReadOthersFail) {
  ObjExprLocalName* s = StreamLocal("s", {10, 20, 30});
  EXPECT_EQ(ValueOf(new ObjExprIndex(nullptr, operands, Name(s), Int(2))), 30);
  TaggedValue out = IntVal(-7);
  // Index 3 equals the count and is the first one outside. The -7 put into out beforehand shows
  // that a failed read writes nothing.
  EXPECT_EQ(Eval(new ObjExprIndex(nullptr, operands, Name(s), Int(3)), out), EvalFailed);
  EXPECT_EQ(out.value.i, -7) << "the result is left alone";
}

TEST_F(IndexTest, AnIndexThatReplacesTheCollectionReadsTheNewOne) {
  // s[s = other]: the index frees the stream s held (a stream is no
  // number, so the index is 0).
  ObjExprLocalName* s = StreamLocal("s", {1, 2});
  ObjExprLocalName* other = StreamLocal("other", {7, 8});
  // The index has to be evaluated before the stream of s is looked at, or the read would go to the
  // freed block of {1, 2}. The 7 is element 0 of the stream that came from other.
  EXPECT_EQ(ValueOf(new ObjExprIndex(nullptr, operands, Name(s), Assign(Name(s), Name(other)))), 7);
}

TEST_F(IndexTest, AssigningAnElementStoresIntoTheStream) {
  ObjExprLocalName* s = StreamLocal("s", {1, 2, 3});
  TaggedValue out;
  // The target is an index node, so the 9 must go into the stream that s holds and not into a copy
  // of the element. A second index node reads it back.
  EXPECT_EQ(Eval(Assign(new ObjExprIndex(nullptr, operands, Name(s), Int(1)), Int(9)), out), 0u);
  EXPECT_EQ(ValueOf(new ObjExprIndex(nullptr, operands, Name(s), Int(1))), 9);
}

}  // namespace
