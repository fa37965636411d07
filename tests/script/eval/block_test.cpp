#include "engine/script/eval/block.h"

#include <functional>

#include "engine/core/work_counts.h"
#include "engine/script/obj_script.h"
#include "tests/script/eval/node_builder.h"

namespace {

using namespace eval_testing;

class BlockTest : public EvalTest {
 protected:
  void SetUp() override {
    count = new VariableName("count", owner, intType);
    TaggedValue zero = IntVal(0);
    count->SetValue(zero);
  }
  ObjExprName* Failing() { return Name(new ObjExprLocalName("nowhere", operands, intType, nullptr)); }

  VariableName* count = nullptr;
};

TEST_F(BlockTest, AScriptStepReportsAFailureRunsTheRestAndRunsEachStatementOnce) {
  S(Failing());
  S(Assign(Name(count), Int(1), "+="));
  context.RegisterScript(owner, block);
  context.DoScript(nullptr);
  EXPECT_EQ(context.reported.size(), 1u);
  EXPECT_EQ(count->stored.value.i, 1);
  EXPECT_TRUE(context.RunningScripts.Empty()) << "a finished script leaves the list";

  context.RegisterScript(owner, block);
  context.DoScript(nullptr);
  EXPECT_EQ(count->stored.value.i, 1) << "no statement runs twice";
  EXPECT_TRUE(context.RunningScripts.Empty());
}

TEST_F(BlockTest, AScriptWhoseOwnerGoesWhileItRunsIsDroppedSafely) {
  // The statement unregisters its own script, as deleting the owner would.
  struct Unregistering : ObjExpr {
    Unregistering(NamedNode* parent, NamedObject* target) : ObjExpr(nullptr, parent), owner(target) {}
    using ObjExpr::Evaluate;
    unsigned long Evaluate(ObjEnvironment*, TaggedValue&, unsigned char) override {
      g_scriptContext->UnregisterScript(owner);
      return 0;
    }
    NamedObject* owner;
  };
  new Unregistering(block, owner);
  S(Assign(Name(count), Int(1), "+="));
  context.RegisterScript(owner, block);
  context.DoScript(nullptr);
  EXPECT_TRUE(context.RunningScripts.Empty());
  EXPECT_EQ(count->stored.value.i, 1);
}

// A statement that runs a piece of code of the test.
struct Hook : ObjExpr {
  Hook(NamedNode* parent, std::function<void()> action) : ObjExpr(nullptr, parent), run(std::move(action)) {}
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment*, TaggedValue&, unsigned char) override {
    run();
    return 0;
  }
  std::function<void()> run;
};

TEST_F(BlockTest, ClearingTheScriptsFromARunningStepLeavesItToTheWalk) {
  // As reloading the application from an "enter" block does.
  new Hook(block, [&] {
    context.PushScripts();
    context.ClearAllScripts();
  });
  S(Assign(Name(count), Int(1), "+="));
  context.RegisterScript(owner, block);
  context.RegisterScript(owner, nullptr);
  context.DoScript(nullptr);
  EXPECT_TRUE(context.RunningScripts.Empty());
  EXPECT_EQ(count->stored.value.i, 1) << "the step ran to its end";
}

TEST_F(BlockTest, ANestedLoopThatStepsTheScriptsLeavesTheRunningOneAlone) {
  int nested = 0;
  new Hook(block, [&] {
    ++nested;
    context.DoScript(nullptr);
  });
  S(Assign(Name(count), Int(1), "+="));
  context.RegisterScript(owner, block);
  context.DoScript(nullptr);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(count->stored.value.i, 1);
  EXPECT_TRUE(context.RunningScripts.Empty());
}

TEST_F(BlockTest, ExitBlocksRunInAnEnvironmentOfTheirOwner) {
  ObjBlock* exit = owner->CreateBlock("exit");
  S(Assign(Name(count), Int(5), "+="), exit);
  owner->flags |= kObjHasExit;
  owner->ExecuteExitFunc();
  EXPECT_EQ(count->stored.value.i, 5);
}

// A handler block (a schedule's step, an event's code) runs in an
// evaluation frame that enters nothing in the name tables: the searches
// its statements kept from the last run hold for the next, and its locals
// start again from their initial values each run.
TEST_F(BlockTest, RunningAHandlerBlockLeavesTheNameTablesAsTheyWere) {
  ObjExprLocalName* step = Local("step", intType, Int(2));
  S(Assign(Name(step), Int(1), "+="));
  S(Assign(Name(count), Name(step), "+="));
  ASSERT_EQ(Run(), 0u);
  const uint64_t before = NameTableChanges();
  const uint64_t unlistedBefore = UnlistedNameChanges();
  ASSERT_EQ(Run(), 0u);
  ASSERT_EQ(Run(), 0u);
  EXPECT_EQ(NameTableChanges(), before);
  EXPECT_EQ(UnlistedNameChanges(), unlistedBefore) << "no frame took a dummy identifier";
  EXPECT_EQ(count->stored.value.i, 9);
}

}  // namespace
