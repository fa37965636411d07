/*
 * Builds state machines from generated script text, sends them to states with Goto, and checks the
 * log written by the transition actions, the state reached and the messages reported. Transition
 * and Machine assemble the script, and Current turns the result into a comparable string. The
 * cases cover which transitions match and in what order, actions that change or re-enter the
 * machine while it runs, and declarations with bad names or too many states.
 */
#include "engine/animation/state_machine.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/animation/animation_script_test.h"

namespace {

// A transition written as a child of a machine: its action adds `mark` to
// the log.
std::string Transition(const std::string& source, const std::string& dest, const std::string& mark,
                       const std::string& name = "") {
  // Transition("idle", "walk", "A") gives an unnamed child with source "idle", dest "walk" and an
  // action that appends A. A name is needed only where a test or a report refers to that
  // transition.
  return "object " + name + " : StateTransition { source = \"" + source + "\"; dest = \"" + dest +
         "\"; action = { log.text = log.text + \"" + mark + "\"; }; };\n";
}

class StateMachineRuns : public AnimationScriptTest {
 protected:
  StateMachine* Machine(const std::string& header, const std::string& transitions) {
    // The result is null when the script makes no machine, so callers that go on to use the
    // pointer assert it first.
    return dynamic_cast<StateMachine*>(Make("m", "StateMachine { " + header + "\n" + transitions + "}"));
  }
  static std::string Current(const StateMachine* machine) {
    // CurrentState returns null when the machine is in no state; the placeholder lets that be
    // compared like a state name.
    const char* state = machine->CurrentState();
    return state ? state : "<none>";
  }
};

TEST_F(StateMachineRuns, GotoRunsTheTransitionsActionAndMovesOnlyAlongTransitions) {
  StateMachine* m = Machine(R"(states = "idle, walk, run"; init_state = "idle";)", Transition("idle", "walk", "A"));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->InState("idle"));
  // State names are compared with their case.
  EXPECT_FALSE(m->InState("Idle"));
  EXPECT_EQ(m->Goto("walk", nullptr), GotoResult::kDone);
  EXPECT_EQ(Log(), "A");
  EXPECT_EQ(Current(m), "walk");
  // No transition leads from walk to run. That is no failure: the call still answers kDone, but no
  // action runs and the state stays.
  EXPECT_EQ(m->Goto("run", nullptr), GotoResult::kDone);
  EXPECT_EQ(Log(), "A");
  EXPECT_EQ(Current(m), "walk");
}

// Each case: the machine's states and transitions, the states to go to in
// turn, and what the actions logged and where the machine ends.
struct GotoCase {
  const char* what;
  std::string header;
  std::string transitions;
  std::vector<const char*> steps;
  // Only what this case adds, since the log text carries over from the cases before it.
  const char* log;
  const char* ends;
};

TEST_F(StateMachineRuns, TransitionsRunInChildOrderAndAllStandsForEveryState) {
  const std::string three = R"(states = "a;b;c"; init_state = "a";)";
  // In the first case one Goto to b runs all three transitions, so matching goes on from the state
  // a that the call started in. In "all to all" the last step goes from b to b and still logs an
  // x. In the lists case a to b and b to c log y, while c is no listed source, so the step to a
  // does nothing.
  const GotoCase cases[] = {
      {"same source and destination, child order",
       three,
       Transition("a", "b", "1") + Transition("all", "b", "2") + Transition("a", "b", "3"),
       {"b"},
       "123",
       "b"},
      {"all to all", three, Transition("all", "all", "x"), {"c", "a", "b", "b"}, "xxxx", "b"},
      {"lists of names", three, Transition("a, b", "b\nc", "y"), {"b", "c", "a"}, "yy", "c"},
      {"a destination that is no state leaves none", three, Transition("a", "jump", "j"), {"jump"}, "j", "<none>"},
      {"without init_state nothing moves", R"(states = "a;b";)", Transition("a", "b", "n"), {"b"}, "", "<none>"},
  };
  for (const GotoCase& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t logged = Log().size();
    // Googletest allows one stderr capture at a time, so this one is ended below before the next
    // case begins another.
    testing::internal::CaptureStderr();
    StateMachine* m = Machine(c.header, c.transitions);
    ASSERT_NE(m, nullptr);
    for (const char* step : c.steps) m->Goto(step, nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log().substr(logged), c.log);
    EXPECT_EQ(Current(m), c.ends);
    // Frees the machine at once, so the next case can make its own under the name m.
    root_->DeleteChild(m, 1, 1);
  }
}

TEST_F(StateMachineRuns, WithoutACurrentStateGotoFailsWithTheReason) {
  // Going to "gone" runs the action and leaves the machine without a state, so the Goto to b that
  // follows in the same function has nothing to start from.
  Machine(R"(states = "a;b"; init_state = "a";)", Transition("a", "gone", "g"));
  NamedObject* driver = Make("drive", R"(Object { func Go() { m.Goto("gone"); m.Goto("b"); } })");
  testing::internal::CaptureStderr();
  // The function as a whole still counts as run; the failed Goto shows only in the reports.
  ASSERT_TRUE(Run(driver, "Go"));
  testing::internal::GetCapturedStderr();
  const std::string reported = Reports();
  EXPECT_EQ(Log(), "g");
  EXPECT_NE(reported.find("state machine \"m\" has no current state"), std::string::npos) << reported;
}

TEST_F(StateMachineRuns, ARemovedTransitionRunsNothing) {
  StateMachine* m = Machine(R"(states = "a;b"; init_state = "a";)",
                            Transition("a", "b", "1", "first") +
                                "object second : StateTransition { source = \"a\"; dest = \"b\"; "
                                "action = { log.text = log.text + \"2\"; m.GetChild(\"third\").Delete(); }; };\n" +
                                Transition("a", "b", "3", "third") + Transition("b", "a", "4", "back"));
  ASSERT_NE(m, nullptr);
  // Deleted before any run, so its mark 1 must never reach the log.
  m->DeleteChild(dynamic_cast<NamedObject*>(m->MyChild("first")), 1, 1);
  // The second transition's action deletes the third while the run is on.
  EXPECT_EQ(m->Goto("b", nullptr), GotoResult::kDone);
  EXPECT_EQ(Log(), "2");
  EXPECT_EQ(Current(m), "b");
  context_.DeleteObjectInQueue();
  m->Goto("a", nullptr);
  m->Goto("b", nullptr);
  // "2" from the first run, "4" from the transition back to a, then "2" again; the deleted first
  // and third add nothing.
  EXPECT_EQ(Log(), "242");
}

TEST_F(StateMachineRuns, ALoopOfTransitionsThatGoOnAtOnceEndsWithAReport) {
  // The action calls Goto on its own machine, and "all" to "all" matches every time, so each call
  // nests another until the limit stops it.
  StateMachine* m = Machine(R"(states = "a;b"; init_state = "a";)",
                            "object : StateTransition { source = \"all\"; dest = \"all\"; "
                            "action = { log.text = log.text + \".\"; m.Goto(\"b\"); }; };\n");
  ASSERT_NE(m, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(m->Goto("a", nullptr), GotoResult::kDone);
  testing::internal::GetCapturedStderr();
  const std::string reported = Reports();
  EXPECT_EQ(Log(), std::string(StateMachine::kMaxNestedGoto, '.'));
  // The machine ends in a, the destination of the outermost call, although the nested ones asked
  // for b.
  EXPECT_EQ(Current(m), "a");
  // The limit is spelled out as 64 here, so changing kMaxNestedGoto means changing this text too.
  EXPECT_NE(reported.find("go on at once more than 64 times"), std::string::npos) << reported;
}

// Each load starts the error log afresh: the reports are read after each.
TEST_F(StateMachineRuns, NamesOfNoStateAndTooManyStatesAreReported) {
  testing::internal::CaptureStderr();
  Machine(R"(states = "a;b"; init_state = "c";)", Transition("x", "b", "1", "stray"));
  std::string reported = Reports();
  EXPECT_NE(reported.find("init_state \"c\" is no state of state machine \"m\""), std::string::npos) << reported;
  EXPECT_NE(reported.find("transition \"stray\" leaves \"x\", no state of state machine \"m\""), std::string::npos)
      << reported;
  std::string many;
  // Makes 1024 + 5 = 1029 names, s0 to s1028. The comma after the last one does not count as a
  // further state.
  for (size_t i = 0; i < StateMachine::kMaxStates + 5; ++i) many += "s" + std::to_string(i) + ",";
  auto* big =
      dynamic_cast<StateMachine*>(Make("big", "StateMachine { states = \"" + many + "\"; init_state = \"s0\"; }"));
  reported = Reports();
  testing::internal::GetCapturedStderr();
  ASSERT_NE(big, nullptr);
  // Too many states do not spoil the machine: it is still made, and the names within the limit
  // work.
  EXPECT_TRUE(big->InState("s0"));
  EXPECT_NE(reported.find("declares 1029 states; it keeps the first 1024"), std::string::npos) << reported;
}

}  // namespace
