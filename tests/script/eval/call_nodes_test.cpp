#include "engine/script/eval/call_nodes.h"

#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_io.h"
#include "tests/script/eval/node_builder.h"

namespace {

using namespace eval_testing;

// A class "Counter" with a script method "step(n: Int): Int" whose body
// the test fills.
class CallTest : public EvalTest {
 protected:
  void SetUp() override {
    counterClass = new ObjClass("Counter", KernelType(kKernelObject));
    counter = new NamedObject(counterClass->ClassID(), "counter", static_cast<NamedNode*>(root));
    method = new ObjMeltedClass("step", counterClass);
    io = method->AddInterface(intType);
    parameter = io->AddElement("n", intType, static_cast<ObjExpr*>(nullptr));
    io->Initialize();
    io->nameFlags |= kNameCompiledInterface;
    io->resultType = intType;
    body = new ObjBlock(nullptr);
    io->body = body;
  }
  // step(argument) called on the counter.
  ObjExprCreate* Call(NamedObject* argument, NamedNode* where = nullptr) {
    return CallOn(new RefLiteral(nullptr, Where(where), counter), argument, where);
  }
  // step(argument) called on what `target` designates.
  ObjExprCreate* CallOn(NamedObject* target, NamedObject* argument, NamedNode* where = nullptr) {
    auto* args = new ObjExprTuple(nullptr, Where(where));
    args->AppendItem(argument);
    return new ObjExprCreate(nullptr, Where(where), target, method, args, io, nullptr, nullptr);
  }
  ObjExprName* Parameter(NamedNode* where) { return new ObjExprName(nullptr, where, nullptr, parameter); }
  // step(n) { if (self == counter) return 1; return 2; }
  void AnswerWhetherSelfIsTheCounter() {
    auto* isCounter = new ObjExprBinary(nullptr, operands, "==", new ObjExprSelf(nullptr, operands, nullptr),
                                        new RefLiteral(nullptr, operands, counter));
    new ObjExprIf(nullptr, body, isCounter, new ObjExprReturn(nullptr, operands, Int(1)), nullptr);
    new ObjExprReturn(nullptr, body, Int(2));
  }

  ObjClass* counterClass = nullptr;
  NamedObject* counter = nullptr;
  ObjMeltedClass* method = nullptr;
  TypeIO* io = nullptr;
  ObjTupleEleName* parameter = nullptr;
  ObjBlock* body = nullptr;
};

TEST_F(CallTest, AScriptMethodRunsWithItsParametersAsLocalsAndSelfAsOwner) {
  // step(n) { if (self == counter) return n * 2; }
  auto* isCounter = new ObjExprBinary(nullptr, operands, "==", new ObjExprSelf(nullptr, operands, nullptr),
                                      new RefLiteral(nullptr, operands, counter));
  auto* doubled = new ObjExprBinary(nullptr, operands, "*", Parameter(operands), new IntLiteral(nullptr, operands, 2));
  new ObjExprIf(nullptr, body, isCounter, new ObjExprReturn(nullptr, operands, doubled), nullptr);
  S(new ObjExprReturn(nullptr, operands, Call(Int(20))));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 40);
}

TEST_F(CallTest, AMethodWithAResultTypeThatReturnsNothingGivesAZeroOfThatType) {
  S(new ObjExprReturn(nullptr, operands, Call(Int(1))));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(out.Type(), intType);
  EXPECT_EQ(IntOf(out), 0);
}

TEST_F(CallTest, EndlessRecursionFailsInsteadOfExhaustingTheStack) {
  // step(n) { return step(n); }
  new ObjExprReturn(nullptr, body, Call(Parameter(operands)));
  S(new ObjExprReturn(nullptr, operands, Call(Int(1))));
  EXPECT_EQ(Run(), EvalFailed);
}

TEST_F(CallTest, AMissingArgumentFailsTheCall) {
  auto* args = new ObjExprTuple(nullptr, operands);
  S(new ObjExprCreate(nullptr, operands, new RefLiteral(nullptr, operands, counter), method, args, io, nullptr,
                      nullptr));
  EXPECT_EQ(Run(), EvalFailed);
}

TEST_F(CallTest, AParameterThatACompileAddsIsBoundByTheNextCall) {
  // step(n) { return n; } called as step(20); then a compile gives step a
  // second parameter k with the default 5 and the body { return n + k; }.
  auto* first = new ObjExprReturn(nullptr, body, Parameter(operands));
  S(new ObjExprReturn(nullptr, operands, Call(Int(20))));
  TaggedValue out;
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 20);
  {
    SYCompiler compiler;
    Value five = ZeroValue();
    five.i = 5;
    ObjTupleEleName* k = io->AddElement("k", intType, five);
    io->Initialize();
    first->Remove();
    TreeNode::Free(first);
    auto* sum =
        new ObjExprBinary(nullptr, operands, "+", Parameter(operands), new ObjExprName(nullptr, operands, nullptr, k));
    new ObjExprReturn(nullptr, body, sum);
  }
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 25);
}

TEST_F(CallTest, ACallWhoseTargetNowHoldsAnotherObjectCallsThatObject) {
  // Called twice from one node, the target holding another counter the
  // second time.
  AnswerWhetherSelfIsTheCounter();
  ObjExprCreate* call = Call(Int(0));
  S(new ObjExprReturn(nullptr, operands, call));
  TaggedValue out;
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 1);
  auto* other = new NamedObject(counterClass->ClassID(), "other", static_cast<NamedNode*>(root));
  static_cast<RefLiteral*>(call->target)->object = other;
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 2);
}

TEST_F(CallTest, ACallOnANameFollowsTheObjectTheNameFindsFirstFromTheOwner) {
  // The target is the name "counter" searched from the owner at run time:
  // an object of that name made in the owner is found first and called,
  // and once it is gone the counter is called again.
  AnswerWhetherSelfIsTheCounter();
  auto* name = new ObjExprDynamicName(nullptr, operands, "counter", counter, 0, nullptr);
  S(new ObjExprReturn(nullptr, operands, CallOn(name, Int(0))));
  TaggedValue out;
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 1);
  auto* nearer = new NamedObject(counterClass->ClassID(), "counter", static_cast<NamedNode*>(owner));
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 2);
  nearer->Remove();
  TreeNode::Free(nearer);
  ASSERT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 1);
}

}  // namespace
