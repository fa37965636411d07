#include "engine/animation/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/event.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/animation/animation_test_modules.h"
#include "tests/support/script_calls.h"

namespace {

uint32_t g_now = 0;
uint32_t FakeTick() { return g_now; }

// The timer events asked for, kept in a list of the test's own so that the
// test decides when each fires.
class TimerRecordingContext : public AppContext {
 public:
  struct Armed {
    NamedObject* target;
    uint32_t code;
    uint32_t delay;
    uint32_t due;
  };
  void AddTimerEvent(uint16_t, NamedObject* target, uint32_t code, void*, uint32_t delay) override {
    armed.push_back({target, code, delay, g_now + delay});
  }
  void DeleteTimerEvent(NamedObject* target, uint32_t code) override {
    std::erase_if(armed, [&](const Armed& a) { return a.target == target && (int32_t(code) < 0 || a.code == code); });
  }
  std::vector<Armed> armed;
};

// A context with the schedule classes, a root object and a "log" object
// whose text the events' actions extend. Timers are delivered by hand: the
// test moves the clock and fires the queue's current event.
class ScheduleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimationTestModules); }

  ScheduleTest() {
    g_now = 1000;
    Schedule::tickCount = FakeTick;
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    log_ = Make("log", "Object { text : String = \"\"; }");
  }
  ~ScheduleTest() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
    Schedule::tickCount = GetSysTime;
  }

  NamedObject* Make(const char* name, const std::string& text) {
    NamedObject* made = CreateObjectFromDynamicSpec(text.c_str(), root_, name, 3);
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  Schedule* MakeSchedule(const std::string& body, const std::string& header = "") {
    return dynamic_cast<Schedule*>(Make("s", "Schedule" + header + " {" + body + "}"));
  }

  std::string Log() { return testing_support::TextAttribute(log_); }

  // The timer the object has armed: its code and delay; none: code 0.
  std::pair<uint32_t, uint32_t> Armed(NamedObject* target) {
    for (const auto& a : context_.armed)
      if (a.target == target) return {a.code, a.delay};
    return {0, 0};
  }
  // Fires the first timer due, the clock moved to its due time unless it
  // is already later.
  void Fire(uint32_t late = 0) {
    if (context_.armed.empty()) return;
    const auto first = std::min_element(context_.armed.begin(), context_.armed.end(),
                                        [](const auto& a, const auto& b) { return int32_t(a.due - b.due) < 0; });
    const TimerRecordingContext::Armed fired = *first;
    context_.armed.erase(first);
    if (int32_t(fired.due - g_now) > 0) g_now = fired.due;
    g_now += late;
    fired.target->WhenTimerEvent(fired.code, nullptr);
  }

  TimerRecordingContext context_;
  NamedObject* root_ = nullptr;
  NamedObject* log_ = nullptr;
};

TEST_F(ScheduleTest, EventsFireInTimeOrderAndEqualTimesFireInOneStep) {
  Schedule* s = MakeSchedule(R"(
    object : Event { time = 100; action = { log.text = log.text + "b"; }; };
    object : Event { time = 0; action = { log.text = log.text + "a"; }; };
    object : Event { time = 250; action = { log.text = log.text + "d"; }; };
    object : Event { time = 100; action = { log.text = log.text + "c"; }; };
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  EXPECT_EQ(s->RunState(), ScheduleRun::kWaiting);
  EXPECT_EQ(Armed(s), std::make_pair(uint32_t(kScheduleTimerStep), 0u));
  Fire();
  EXPECT_EQ(Log(), "a");
  EXPECT_EQ(Armed(s), std::make_pair(uint32_t(kScheduleTimerStep), 100u));
  // Both events at 100 fire in one step; the one that came after the later
  // time 250 goes ahead of its equal.
  Fire(40);  // the step runs late: 250 is armed for start + 250 - now
  EXPECT_EQ(Log(), "acb");
  EXPECT_EQ(Armed(s), std::make_pair(uint32_t(kScheduleTimerStep), 110u));
  Fire();
  EXPECT_EQ(Log(), "acbd");
  EXPECT_EQ(s->RunState(), ScheduleRun::kIdle);
  EXPECT_EQ(Armed(s).first, 0u);
}

TEST_F(ScheduleTest, AnEarlierTimeArrivingAfterALaterOneGoesAheadOfItsEquals) {
  Schedule* s = MakeSchedule(R"(
    object : Event { time = 10; action = { log.text = log.text + "1"; }; };
    object : Event { time = 20; action = { log.text = log.text + "2"; }; };
    object : Event { time = 10; action = { log.text = log.text + "3"; }; };
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  while (s->RunState() == ScheduleRun::kWaiting) Fire();
  EXPECT_EQ(Log(), "312");
}

TEST_F(ScheduleTest, ALateStepArmsThirtyMilliseconds) {
  Schedule* s = MakeSchedule(R"(
    object : Event { time = 0; };
    object : Event { time = 50; };
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  Fire(500);
  EXPECT_EQ(Armed(s), std::make_pair(uint32_t(kScheduleTimerStep), 30u));
}

TEST_F(ScheduleTest, ARepeatEventWithThreeTimesFiresThreeTimesAtItsInterval) {
  Schedule* s = MakeSchedule(R"(
    object : RepeatEvent { time = 1000; min_interval = 500; max_interval = 500; times = 3;
                           action = { log.text = log.text + "r"; }; };
    func OnLastEvent() { log.text = log.text + "."; }
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  std::vector<uint32_t> delays;
  while (s->RunState() == ScheduleRun::kWaiting) {
    delays.push_back(Armed(s).second);
    Fire();
  }
  EXPECT_EQ(delays, (std::vector<uint32_t>{1000, 500, 500}));
  EXPECT_EQ(Log(), "rrr.");
}

TEST_F(ScheduleTest, RandomIntervalsStayWithinTheirBoundsAndEqualBoundsAreExact) {
  auto* event = new RepeatEvent(nullptr, root_);
  event->minInterval = event->maxInterval = 70;
  EXPECT_EQ(event->DrawInterval(), 70);
  event->minInterval = event->maxInterval = 0;
  EXPECT_EQ(event->DrawInterval(), 0);
  event->minInterval = 50;
  event->maxInterval = 100;
  for (int i = 0; i < 200; ++i) {
    const int32_t drawn = event->DrawInterval();
    EXPECT_GE(drawn, 50);
    EXPECT_LE(drawn, 100);
  }
  event->minInterval = -100;
  event->maxInterval = -50;
  EXPECT_EQ(event->DrawInterval(), 10);
}

TEST_F(ScheduleTest, OnLastEventRunsOnceAndLoopStartsAgainWithCountsCleared) {
  Schedule* once = MakeSchedule(R"(
    object : RepeatEvent { time = 0; min_interval = 10; max_interval = 10; times = 2;
                           action = { log.text = log.text + "r"; }; };
    func OnLastEvent() { log.text = log.text + "."; }
  )");
  ASSERT_NE(once, nullptr);
  once->StartSchedule();
  for (int i = 0; i < 5; ++i) Fire();
  EXPECT_EQ(Log(), "rr.");

  once->style = kScheduleLoop;
  once->StartSchedule();
  for (int i = 0; i < 3; ++i) Fire();
  EXPECT_EQ(Log(), "rr.rr.r");
  EXPECT_EQ(once->RunState(), ScheduleRun::kWaiting);
}

TEST_F(ScheduleTest, StartWhileRunningIsIgnoredAndStopThenStartBeginsANewRun) {
  Schedule* s = MakeSchedule(R"(
    object : Event { time = 100; action = { log.text = log.text + "a"; }; };
    object : Event { time = 200; action = { log.text = log.text + "b"; }; };
    func OnLastEvent() { log.text = log.text + "."; }
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  Fire();
  const uint32_t start = s->StartTick();
  g_now += 5;
  s->StartSchedule();
  EXPECT_EQ(s->StartTick(), start);
  s->StopSchedule();
  EXPECT_EQ(s->RunState(), ScheduleRun::kIdle);
  EXPECT_EQ(Armed(s).first, 0u);
  s->StartSchedule();
  while (s->RunState() == ScheduleRun::kWaiting) Fire();
  EXPECT_EQ(Log(), "aab.");
}

TEST_F(ScheduleTest, TheClauseFormBuildsTheSameEventsAsChildObjects) {
  Schedule* s = MakeSchedule(R"(
    at 1000 for every 500 do 3 times { log.text = log.text + "r"; };
    at 0 for every 100 || 50 do { log.text = log.text + "e"; }
    at 20 for every 10 do 0 times { log.text = log.text + "z"; };
    at 5 do { log.text = log.text + "s"; }
  )");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->InitEventList(), 4);
  const std::vector<Event*>& events = s->EventList();
  auto* endless = dynamic_cast<RepeatEvent*>(events[0]);
  ASSERT_NE(endless, nullptr);
  EXPECT_EQ(endless->minInterval, 50);
  EXPECT_EQ(endless->maxInterval, 100);
  EXPECT_EQ(endless->times, -1);
  EXPECT_EQ(dynamic_cast<RepeatEvent*>(events[1]), nullptr);
  EXPECT_EQ(events[1]->time, 5);
  EXPECT_EQ(dynamic_cast<RepeatEvent*>(events[2]), nullptr) << "a count of 0 makes a single event";
  EXPECT_EQ(events[2]->time, 20);
  auto* counted = dynamic_cast<RepeatEvent*>(events[3]);
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(counted->time, 1000);
  EXPECT_EQ(counted->minInterval, 500);
  EXPECT_EQ(counted->maxInterval, 500);
  EXPECT_EQ(counted->times, 3);
  ASSERT_NE(counted->action, nullptr);
  counted->DoEvent();
  EXPECT_EQ(Log(), "r");
}

TEST_F(ScheduleTest, ClauseErrorsAreReportedAndReadingGoesOn) {
  auto* s = new Schedule("s", root_);
  const std::string text = R"(
    at 10 for each 20 do { log.text = log.text + "x"; };
    at 30 do 2 { };
    at 40 do { log.text = log.text + "y"; }
  })";
  SYCompiler compiler;
  compiler.PushLexica(text.c_str(), 1, nullptr);
  compiler.PushOwner(s);
  compiler.Lexer().GetSym();
  EXPECT_TRUE(s->MyClass()->ReadClassBody(&compiler, s, 0));
  compiler.PopOwner();
  ASSERT_NE(compiler.Lexer().Errors(), nullptr);
  EXPECT_GE(compiler.Lexer().Errors()->Errors(), 3);
  compiler.PopLexica();
  // The first clause recovers (its interval and count come out wrong); the
  // second has no block and makes nothing.
  ASSERT_EQ(s->InitEventList(), 2);
  EXPECT_EQ(s->EventList()[0]->time, 10);
  EXPECT_EQ(s->EventList()[1]->time, 40);
}

TEST_F(ScheduleTest, AScheduleDeletedWhilePendingLeavesNoTimerBehind) {
  Schedule* s = MakeSchedule(R"( at 100 do { log.text = log.text + "a"; } )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  ASSERT_EQ(Armed(s).first, kScheduleTimerStep);
  root_->DeleteChild(s, 1, 0);
  context_.DeleteObjectInQueue();
  EXPECT_TRUE(context_.armed.empty());
}

TEST_F(ScheduleTest, AnEventDeletedWhilePendingNeverFires) {
  Schedule* s = MakeSchedule(R"(
    object first : Event { time = 0; action = { log.text = log.text + "a"; }; };
    object second : Event { time = 0; action = { log.text = log.text + "b"; }; };
    object third : Event { time = 10; action = { log.text = log.text + "c"; }; };
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  auto* second = NamedObjectOf(s->MyChild("second"));
  ASSERT_NE(second, nullptr);
  s->DeleteChild(second, 1, 0);
  auto* third = NamedObjectOf(s->MyChild("third"));
  s->DeleteChild(third, 1, 1);
  while (s->RunState() == ScheduleRun::kWaiting) Fire();
  EXPECT_EQ(Log(), "a");
}

TEST_F(ScheduleTest, AnActionMayStopOrRestartItsOwnSchedule) {
  Schedule* s = MakeSchedule(R"(
    object : Event { time = 0; action = { log.text = log.text + "a"; s.Stop(); }; };
    object : Event { time = 0; action = { log.text = log.text + "b"; }; };
    func OnLastEvent() { log.text = log.text + "."; }
  )");
  ASSERT_NE(s, nullptr);
  s->StartSchedule();
  Fire();
  EXPECT_EQ(Log(), "a.");
  EXPECT_EQ(s->RunState(), ScheduleRun::kIdle);
}

TEST_F(ScheduleTest, AutoStartArmsTheStartTimerAndANegativeStartTimeDoesNot) {
  auto* automatic = new Schedule("automatic", root_);
  automatic->style = kScheduleAutoStart;
  new Event(nullptr, automatic);
  automatic->Initialize();
  EXPECT_EQ(Armed(automatic), std::make_pair(uint32_t(kScheduleTimerStart), 50u));
  Fire();
  EXPECT_EQ(automatic->RunState(), ScheduleRun::kWaiting);
  Fire();
  EXPECT_EQ(automatic->RunState(), ScheduleRun::kIdle);

  auto* off = new Schedule("off", root_);
  off->style = kScheduleAutoStart;
  off->startTime = -1;
  new Event(nullptr, off);
  off->Initialize();
  EXPECT_EQ(Armed(off).first, 0u);
}

TEST_F(ScheduleTest, EventsCreateAndDeleteContentOfTheirDrawing) {
  NamedObject* stage = Make("stage", "Composite { }");
  ASSERT_NE(stage, nullptr);
  auto* s = new Schedule("s", stage);
  auto* create = new EventCreate(nullptr, s);
  create->className = NewString("Object { v : Int = 7; }");
  create->objName = NewString("made");
  auto* remove = new EventDelete(nullptr, s);
  remove->time = 10;
  remove->objName = NewString("made");
  // An object that was not made or loaded as content stays.
  new NamedObject(KernelType(kKernelObject)->ClassID(), "fixed", static_cast<NamedNode*>(root_));
  auto* keep = new EventDelete(nullptr, s);
  keep->time = 10;
  keep->objName = NewString("fixed");
  s->Initialize();
  s->StartSchedule();
  Fire();
  NamedObject* made = NamedObjectOf(stage->MyChild("made"));
  ASSERT_NE(made, nullptr);
  Fire();
  context_.DeleteObjectInQueue();
  EXPECT_EQ(stage->MyChild("made"), nullptr);
  EXPECT_NE(root_->MyChild("fixed"), nullptr);
}

TEST_F(ScheduleTest, StartFramesFollowTheStartTime) {
  auto* s = new Schedule(nullptr, root_);
  s->startTime = 1000;
  EXPECT_EQ(s->AnimateStartFrame(0), 21);
  EXPECT_EQ(s->AnimateStartFrame(25), 26);
  s->SetAnimateStartFrame(0, 25);
  EXPECT_EQ(s->startTime, 0);
  s->SetAnimateStartFrame(26, 25);
  EXPECT_EQ(s->startTime, 1000);
}

}  // namespace
