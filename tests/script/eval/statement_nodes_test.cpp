/*
 * Runs statement nodes and judges them by the value the block returns and by the failures the
 * context recorded. A test declares locals, appends statements with S() in the order they are to
 * run, and calls Run(). Where a statement hangs matters: a failure directly in the block ends the
 * run, while a compound reports it and goes on. Some tests evaluate a single node against an
 * environment of their own instead.
 */
#include "engine/script/eval/statement_nodes.h"

#include "tests/script/eval/node_builder.h"

namespace {

using namespace eval_testing;

class StatementTest : public EvalTest {
 protected:
  // A statement that fails: a name that is declared nowhere at run time.
  ObjExprName* Failing() { return Name(new ObjExprLocalName("nowhere", operands, intType, nullptr)); }
  // The node starts under operands and does nothing there; it runs once S() moves it into the
  // block or a loop takes it as its body.
  ObjExprReturn* Return(NamedObject* value) { return new ObjExprReturn(nullptr, operands, value); }
};

TEST_F(StatementTest, CompoundAssignmentUpdatesTheLocalAndAnswersTheValue) {
  ObjExprLocalName* a = Local("a", intType, Int(2));
  S(Assign(Name(a), Int(1), "+="));
  S(Return(Name(a)));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 3);
  EXPECT_EQ(out.Type(), intType);
}

TEST_F(StatementTest, TheBlockStopsAtAFailureTheCompoundReportsItAndGoesOn) {
  ObjExprLocalName* a = Local("a", intType, Int(0));
  auto* compound = S(new ObjExprCompound(nullptr, operands));
  // S() makes the statement a child of the compound, and AddExpr then hands it over as one to run.
  compound->AddExpr(S(Failing(), compound));
  compound->AddExpr(S(Assign(Name(a), Int(1), "+="), compound));
  S(Failing());
  S(Assign(Name(a), Int(10), "+="));
  S(Return(Name(a)));
  TaggedValue out;
  EXPECT_EQ(Run(out), EvalFailed) << "the block's own failing statement ends it";
  ASSERT_EQ(context.reported.size(), 1u) << "reported once, by the compound";
  EXPECT_EQ(context.reported[0], owner);
  out.Clearance();

  // Without the failing top-level statement the block runs to its return.
  TreeNode* failing = block->LastChild()->Prev()->Prev();
  // Counted back from the end, the block holds the return, the += 10 and then the failing
  // statement. It is unlinked before it is freed so that the block keeps no link to it.
  failing->Remove();
  TreeNode::Free(failing);
  EXPECT_EQ(Run(out), 0u);
  // The declaration runs again, so a restarts at 0 and gets 1 from the compound and 10 from the
  // block.
  EXPECT_EQ(IntOf(out), 11);
}

TEST_F(StatementTest, BreakEndsTheInnermostLoopAndContinueRunsTheSteps) {
  // for (i = 0; i < 5; i++) { while (1) { if (1) break; } if (i == 2) continue; n += 10; }
  ObjExprLocalName* i = Local("i", intType, Int(0));
  ObjExprLocalName* n = Local("n", intType, Int(0));
  auto* loop = S(new ObjExprFor(nullptr, operands));
  loop->condition = Binary("<", Name(i), Int(5));
  loop->AddStep(Assign(Name(i), Int(1), "+="));
  auto* body = new ObjExprCompound(nullptr, loop);
  loop->body = body;
  auto* inner = new ObjExprWhile(nullptr, body, Int(1), nullptr);
  // This break names no target and must end only the while loop; if it ended the for loop too, n
  // would stay 0.
  inner->body = new ObjExprIf(nullptr, inner, Int(1), new ObjExprBreak(nullptr, operands, nullptr), nullptr);
  body->AddExpr(inner);
  // The continue names the for loop, whose step must still run. Otherwise i would stay 2 and the
  // loop would never end. The passes with i at 0, 1, 3 and 4 add 10 each.
  body->AddExpr(new ObjExprIf(nullptr, body, Binary("==", Name(i), Int(2)),
                              new ObjExprContinue(nullptr, operands, loop), nullptr));
  body->AddExpr(S(Assign(Name(n), Int(10), "+="), body));
  S(Return(Name(n)));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 40) << "four passes add, the continued one does not";
}

TEST_F(StatementTest, AFailingBodyEndsAWhileLoopButNotAForLoop) {
  ObjExprLocalName* i = Local("i", intType, Int(0));
  auto* loop = S(new ObjExprFor(nullptr, operands));
  loop->condition = Binary("<", Name(i), Int(3));
  loop->AddStep(Assign(Name(i), Int(1), "+="));
  loop->body = Failing();
  S(Return(Name(i)));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 3) << "the for loop ran all its passes";
  out.Clearance();

  // This declaration hangs under operands because it is run by hand in env and not by the block.
  ObjExprLocalName* j = Local("j", intType, Int(0), operands);
  auto* whileLoop = new ObjExprWhile(nullptr, operands, Binary("<", Name(j), Int(3)), Failing());
  ObjEnvironment* env = CreateNewEnv(nullptr, nullptr, nullptr);
  env->owner = owner;
  EXPECT_EQ(j->Evaluate(env, 0), 0u);
  // Nothing raises j, so the condition stays true and only the failing body can end the loop.
  EXPECT_EQ(whileLoop->Evaluate(env, out, 1), EvalFailed);
  DeleteEnv(env);
}

TEST_F(StatementTest, LabeledBreakEndsTheCompoundItNames) {
  ObjExprLocalName* n = Local("n", intType, Int(0));
  auto* outer = S(new ObjExprCompound("outer", operands));
  // The break names the compound around the loop. If it left only the loop, the += 5 would run as
  // well and n would end at 6.
  auto* loop = new ObjExprWhile(nullptr, outer, Int(1), new ObjExprBreak(nullptr, operands, outer));
  outer->AddExpr(loop);
  outer->AddExpr(S(Assign(Name(n), Int(5), "+="), outer));
  S(Assign(Name(n), Int(1), "+="));
  S(Return(Name(n)));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 1) << "the rest of the compound is skipped, the block goes on";
}

TEST_F(StatementTest, SwitchChoosesTheCaseByNumberOrDefault) {
  struct Case {
    int selector;
    int expected;
  } cases[] = {{1, 100}, {-1, 200}, {7, 300}};
  ObjExprLocalName* n = Local("n", intType, Int(0));
  ObjExprLocalName* s = Local("s", intType, Int(0));
  auto* choice = S(new ObjExprSwitch(nullptr, operands, Name(s)));
  auto Group = [&](const char* name, int value) {
    auto* group = new ObjExprCaseGroup(name, choice, 0, nullptr);
    group->AddExpr(S(Assign(Name(n), Int(value)), group));
    group->AddExpr(S(new ObjExprBreak(nullptr, operands, nullptr), group));
  };
  Group("1", 100);
  // The case is named by the unsigned form of its number: 4294967295 has the same 32 bits as the
  // selector -1.
  Group("4294967295", 200);
  Group("default", 300);
  S(Return(Name(n)));
  for (const Case& c : cases) {
    // The selector is changed in the literal that initialises s. Each run evaluates the
    // declaration again, so one tree serves all the cases.
    static_cast<IntLiteral*>(s->initialExpression)->value = c.selector;
    TaggedValue out;
    EXPECT_EQ(Run(out), 0u);
    EXPECT_EQ(IntOf(out), c.expected) << c.selector;
  }
  // No matching case and no default: nothing happens.
  NamedObject* fallback = NamedObjectOf(choice->MyChild("default"));
  fallback->Remove();
  TreeNode::Free(fallback);
  TaggedValue out;
  // The selector is still 7 from the last case, which now matches no group, so n keeps its initial
  // 0.
  EXPECT_EQ(Run(out), 0u);
  EXPECT_EQ(IntOf(out), 0);
}

TEST_F(StatementTest, ForeachOverATextWritesTheLoopVariableBack) {
  ObjExprLocalName* text = Local("text", stringType, Text("abc"));
  auto* variable = new ObjExprLocalName("c", operands, KernelType(kKernelChar), nullptr);
  auto* loop = S(new ObjExprForeach(nullptr, operands, variable, Name(text), nullptr));
  // The body only sets c. The text turns from "abc" into "zzz" because the loop writes c back into
  // it for each of the three letters.
  loop->body = Assign(Name(variable), new CharLiteral(nullptr, operands, 'z'));
  S(Return(Name(text)));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_STREQ(out.value.s, "zzz");
  out.Clearance();
}

TEST_F(StatementTest, AReturnLeavesNestedLoopsWithItsValue) {
  auto* outer = S(new ObjExprWhile(nullptr, operands, Int(1), nullptr));
  // Both conditions are always true, so the return has to leave both loops; if it left only the
  // inner one, the outer would start it again without end.
  outer->body = new ObjExprWhile(nullptr, operands, Int(1), Return(Text("done")));
  S(Return(Text("not reached")));
  TaggedValue out;
  EXPECT_EQ(Run(out), 0u);
  EXPECT_STREQ(out.value.s, "done");
  out.Clearance();
}

TEST_F(StatementTest, TheStepBudgetStopsALoopThatNeverEnds) {
  // The loop has no body, so going round it must use up steps by itself.
  S(new ObjExprWhile(nullptr, operands, Int(1), nullptr));
  SetScriptStepBudget(1000);
  EXPECT_EQ(Run(), EvalFailed);
  EXPECT_TRUE(ScriptStepBudgetExhausted());
  // Zero lifts the limit and clears the exhausted state. TearDown does the same, so a test that
  // stops early leaves no budget to the next one.
  SetScriptStepBudget(0);
  EXPECT_FALSE(ScriptStepBudgetExhausted());
}

TEST_F(StatementTest, AssertFailsOnlyWhenTheConditionIsNoTruthValue) {
  auto* holds = new ObjExprAssert(nullptr, operands, Int(0));
  auto* odd = new ObjExprAssert(nullptr, operands, Text("text"));
  ObjEnvironment* env = CreateNewEnv(nullptr, nullptr, nullptr);
  // The condition is 0 and so false, yet the node succeeds; failure is kept for a value such as a
  // text, which is neither true nor false.
  EXPECT_EQ(holds->Evaluate(env, 1), 0u);
  EXPECT_EQ(odd->Evaluate(env, 1), EvalFailed);
  DeleteEnv(env);
}

}  // namespace
