// Recording and playback of user actions: what is stored, how the store
// grows, the timing of a playback, F4 ending a recording, the window's
// recording object and the names it takes.
#include "engine/platform/user_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "tests/platform/composite_fixture.h"
#include "tests/platform/stub_event.h"

namespace {

using namespace testing_support;

// A live event of one code, position and key, with Ctrl held; a size event
// answers 7 x 8.
class FakeEvent final : public StubEvent {
 public:
  FakeEvent(int eventCode, XY position, unsigned keyCode = 0) : StubEvent(eventCode, position, keyCode) {
    keyState = kKeyStatusCtrl;
    size = XY{7, 8};
  }
};

// A window that keeps the codes and positions of the events it hears.
class ListeningComposite : public RecordingComposite {
 public:
  using RecordingComposite::RecordingComposite;
  int WhenEvent(WinObject*, int code, WinEventStruct* event) override {
    heard.push_back(code);
    where.push_back(event->Position());
    replayed.push_back(event->RecordedAction() != 0);
    return 0;
  }
  std::vector<int> heard;
  std::vector<XY> where;
  std::vector<bool> replayed;
};

class UserActionsTest : public CompositeTest {
 protected:
  UserActionsTest() { new ObjClass("UserActions", KernelType(kKernelObject)); }
  ListeningComposite* Window(const char* name) {
    auto* w = new ListeningComposite(compositeClass->ClassID(), name, nullptr);
    owned.push_back(w);
    return w;
  }
  // The intervals of the playback steps queued so far.
  std::vector<uint32_t> StepDelays(UserActions* recording) {
    std::vector<uint32_t> delays;
    for (const auto& t : context.timersAdded)
      if (t.target == recording && t.code == kPlaybackTimerCode) delays.push_back(t.interval);
    return delays;
  }
};

TEST_F(UserActionsTest, TheSameCodeInTheSameMillisecondIsStoredOnceAndTheStoreGrowsByAHundred) {
  ListeningComposite* w = Window("w");
  auto* rec = new UserActions(nullptr, w);
  FakeEvent move(kEventPointerMove, XY{1, 2});
  FakeEvent press(kEventButtonPress, XY{3, 4});
  rec->RecordUserActionAt(kEventPointerMove, &move, 5000);
  rec->RecordUserActionAt(kEventPointerMove, &move, 5000);
  EXPECT_EQ(rec->Count(), 1u);
  EXPECT_EQ(rec->capacity, 100u);
  rec->RecordUserActionAt(kEventButtonPress, &press, 5000);
  rec->RecordUserActionAt(kEventPointerMove, &move, 5001);
  ASSERT_EQ(rec->Count(), 3u) << "another code, or another millisecond, is stored";
  const WinEventRecord& stored = rec->Entries()[1];
  EXPECT_EQ(stored.action, kEventButtonPress);
  EXPECT_EQ(stored.time, 0u);
  EXPECT_EQ(rec->Entries()[2].time, 1u);
  EXPECT_FLOAT_EQ(stored.x, 3);
  EXPECT_FLOAT_EQ(stored.y, 4);
  EXPECT_EQ(stored.button, 1);
  EXPECT_EQ(stored.kstate, uint32_t(kKeyStatusCtrl));

  for (uint32_t t = 2; rec->Count() < 100; ++t) rec->RecordUserActionAt(kEventPointerMove, &move, 5000 + t);
  EXPECT_EQ(rec->capacity, 100u);
  rec->RecordUserActionAt(kEventPointerMove, &move, 9000);
  EXPECT_EQ(rec->Count(), 101u);
  EXPECT_EQ(rec->capacity, 200u) << "the 101st action grows the store";
  EXPECT_EQ(rec->Entries()[100].time, 4000u);

  // A size event stores the size; nothing is stored without an event.
  FakeEvent sized(1028, XY{0, 0});
  rec->RecordUserActionAt(1028, &sized, 9001);
  EXPECT_FLOAT_EQ(rec->Entries()[101].x, 7);
  rec->RecordUserActionAt(kEventButtonPress, nullptr, 9002);
  EXPECT_EQ(rec->Count(), 102u);
}

TEST_F(UserActionsTest, PlaybackWaitsFiftyMsForAFirstActionAtZeroAndTwentyBetweenEqualTimes) {
  ListeningComposite* w = Window("w");
  auto* rec = new UserActions(nullptr, w);
  FakeEvent press(kEventButtonPress, XY{0.5f, 0.25f});
  FakeEvent release(kEventButtonRelease, XY{0.5f, 0.25f});
  rec->RecordUserActionAt(kEventButtonPress, &press, 100);
  rec->RecordUserActionAt(kEventButtonRelease, &release, 100);
  rec->RecordUserActionAt(kEventButtonPress, &press, 130);

  rec->StartUserActionPlayback();
  EXPECT_FALSE(rec->Playing()) << "no window, no playback";
  rec->window = w;
  w->status |= kCompositeReplaying;
  rec->StartUserActionPlayback();
  ASSERT_TRUE(rec->Playing());
  EXPECT_EQ(StepDelays(rec), std::vector<uint32_t>{50});
  rec->WhenTimerEvent(3, nullptr);
  EXPECT_TRUE(w->heard.empty()) << "other timer codes are ignored";
  for (int step = 0; step < 3; ++step) rec->WhenTimerEvent(kPlaybackTimerCode, nullptr);
  EXPECT_EQ(w->heard, (std::vector<int>{kEventButtonPress, kEventButtonRelease, kEventButtonPress}));
  EXPECT_EQ(w->replayed, (std::vector<bool>{true, true, true}));
  EXPECT_FLOAT_EQ(w->where[0].x, 0.5f);
  EXPECT_FLOAT_EQ(context.lastPressPosition.y, 0.25f) << "a replayed press sets the press position";
  EXPECT_EQ(StepDelays(rec), (std::vector<uint32_t>{50, 20, 30}));
  EXPECT_FALSE(rec->Playing());
  EXPECT_FALSE(w->status & kCompositeReplaying) << "the last action ends the playback";

  // A first action recorded later than 0 plays after its own time.
  context.timersAdded.clear();
  rec->Entries()[0].time = 70;
  rec->StartUserActionPlayback();
  EXPECT_EQ(StepDelays(rec), std::vector<uint32_t>{70});
  rec->StopUserActionPlayback();
  EXPECT_FALSE(rec->Playing());
}

TEST_F(UserActionsTest, F4EndsTheRecordingAndIsNotDelivered) {
  ListeningComposite* w = Window("w");
  StartWindowRecording(w, nullptr, 1);
  ASSERT_TRUE(w->status & kCompositeRecording);
  UserActions* rec = WindowRecorder(w);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->window, w);
  FakeEvent click(kEventButtonPress, XY{1, 1});
  EXPECT_TRUE(RecordWindowEvent(w, kEventButtonPress, &click));
  FakeEvent f5(kEventFunctionKey, XY{0, 0}, kKeyF1 + 4);
  EXPECT_TRUE(RecordWindowEvent(w, kEventFunctionKey, &f5));
  EXPECT_EQ(rec->Count(), 2u);
  FakeEvent f4(kEventFunctionKey, XY{0, 0}, kStopRecordingKey);
  EXPECT_FALSE(RecordWindowEvent(w, kEventFunctionKey, &f4));
  EXPECT_FALSE(w->status & kCompositeRecording);
  EXPECT_EQ(rec->Count(), 2u) << "F4 itself is not recorded";
}

TEST_F(UserActionsTest, ARecordingGoesOnOnlyForTheSameFileWithoutRestart) {
  ListeningComposite* w = Window("w");
  FakeEvent click(kEventButtonPress, XY{1, 1});
  StartWindowRecording(w, "demo.rec", 1);
  UserActions* rec = WindowRecorder(w);
  rec->RecordUserAction(kEventButtonPress, &click);
  StartWindowRecording(w, "DEMO.REC", 0);
  EXPECT_EQ(rec->Count(), 1u) << "the same name in another case goes on";
  EXPECT_EQ(WindowRecorder(w), rec);
  StartWindowRecording(w, "demo.rec", 1);
  EXPECT_EQ(rec->Count(), 0u) << "restart empties the actions";
  rec->RecordUserAction(kEventButtonPress, &click);
  StartWindowRecording(w, "other.rec", 0);
  EXPECT_EQ(rec->Count(), 0u) << "another name empties them";
  EXPECT_EQ(rec->fileName, "other.rec");

  // Names that would leave the application's folder are not taken.
  for (const char* unsafe : {"../x.rec", "/tmp/x.rec", "a/b.rec", "..", "c:x.rec"}) {
    StartWindowRecording(w, unsafe, 1);
    EXPECT_EQ(rec->fileName, "") << unsafe;
  }
  StartWindowRecording(w, std::string(300, 'a').c_str(), 1);
  EXPECT_EQ(rec->fileName, "") << "an overlong name is not taken";
}

TEST_F(UserActionsTest, StoppingAPlaybackDropsTheRecordingButNotWhileRecording) {
  ListeningComposite* w = Window("w");
  StartWindowRecording(w, nullptr, 1);
  FakeEvent click(kEventButtonPress, XY{1, 1});
  WindowRecorder(w)->RecordUserAction(kEventButtonPress, &click);
  StartWindowPlayback(w, nullptr);
  EXPECT_FALSE(w->status & kCompositeRecording) << "a playback ends the recording";
  EXPECT_TRUE(w->status & kCompositeReplaying);
  ASSERT_NE(WindowRecorder(w), nullptr);
  EXPECT_TRUE(WindowRecorder(w)->Playing());

  // A handler that stops the playback while an action plays.
  struct Stopper : ListeningComposite {
    using ListeningComposite::ListeningComposite;
    int WhenEvent(WinObject* win, int code, WinEventStruct* event) override {
      ListeningComposite::WhenEvent(win, code, event);
      StopWindowPlayback(this);
      return 0;
    }
  };
  auto* s = new Stopper(compositeClass->ClassID(), "s", nullptr);
  owned.push_back(s);
  StartWindowRecording(s, nullptr, 1);
  WindowRecorder(s)->RecordUserAction(kEventButtonPress, &click);
  WindowRecorder(s)->RecordUserAction(kEventButtonRelease, &click);
  StartWindowPlayback(s, nullptr);
  WindowRecorder(s)->StepUserActionPlayback();
  EXPECT_EQ(s->heard.size(), 1u);
  EXPECT_EQ(WindowRecorder(s), nullptr) << "the recording was dropped under its own step";
  EXPECT_FALSE(s->status & kCompositeReplaying);
}

}  // namespace
