// The modal loop of a dialogue on its owner: input, timers and deletions
// are served while it waits; "Forbidden" dialogues hold the timers back;
// loops nest; a quit ends the loop and still reaches the main loop; the
// owner and the dialogue cannot be freed under the loop.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/os/event_loop.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "tests/platform/composite_fixture.h"

namespace {

using namespace testing_support;

// Messages of the test's own, served by the loop's handler.
constexpr uint32_t kRunStep = kWmUser + 500;

class ModalLoopTest : public CompositeTest {
 protected:
  // A test scripts the loop by storing functions in `steps` and posting kRunStep with the number
  // as wparam. A number without a step is ignored. The loop can thus run test code from within,
  // even code that starts another loop.
  ModalLoopTest() {
    display->Loop().SetLoopHandler([this](const os::Event& e) {
      auto step = steps.find(uint32_t(e.wparam));
      if (e.kind == os::EventKind::kUser && e.message == kRunStep && step != steps.end()) step->second();
    });
  }
  // The handler refers to this object's `steps`, so it is taken off before they are destroyed.
  ~ModalLoopTest() override { display->Loop().SetLoopHandler(nullptr); }

  void Post(uint32_t message, uint64_t wparam = 0) {
    os::Event e;
    e.kind = os::EventKind::kUser;
    e.message = message;
    e.wparam = wparam;
    display->Loop().Post(e);
  }
  // A dialogue whose window goes when step `close` runs.
  RecordingComposite* Dialogue(const char* name, RecordingComposite* owner, uint64_t close) {
    // Storing the step does not close anything yet; the test must still post kRunStep with the
    // number `close`, or the loop would have no reason to end.
    RecordingComposite* d = Composite(name);
    raised[d] = GiveWindow(d);
    d->modalOwner = owner;
    steps[close] = [d] { d->WhenDestroy(d->Window()); };
    return d;
  }
  static RaisedWindow* GiveWindow(RecordingComposite* c) {
    auto* w = new RaisedWindow(0, "w");
    w->SetOwner(c);
    c->window = w;
    return w;
  }

  std::map<uint64_t, std::function<void()>> steps;
  std::map<DrawingComposite*, RaisedWindow*> raised;
};

TEST_F(ModalLoopTest, ForbiddenDialoguesHoldTimersBackUntilTheyClose) {
  for (const bool forbidden : {true, false}) {
    context.timersAdded.clear();
    context.timersChecked.clear();
    RecordingComposite* owner = Composite("owner");
    GiveWindow(owner);
    RecordingComposite* d = Dialogue("d", owner, 1);
    d->dialogStyle = forbidden ? (unsigned long)kDialogForbidden : 0ul;
    // All three messages are queued before the loop starts, so both timer messages are met while
    // the dialogue is still open and the closing step comes last.
    Post(kMsgTimerSlot);
    Post(kMsgTimerSlot);
    Post(kRunStep, 1);
    owner->DialogMessageLoop(d);
    EXPECT_EQ(owner->modalDialog, nullptr);
    if (forbidden) {
      EXPECT_TRUE(context.timersAdded.empty());
      EXPECT_EQ(context.timersChecked, std::vector<int>{-1}) << "due timers run once at close";
    } else {
      ASSERT_EQ(context.timersAdded.size(), 2u) << "one at the start, one at the end";
      EXPECT_EQ(context.timersAdded[0].target, owner);
      EXPECT_EQ(context.timersAdded[0].interval, 100u);
      EXPECT_EQ(context.timersChecked, (std::vector<int>{-1, -1}));
    }
  }
}

TEST_F(ModalLoopTest, NestedLoopsRestoreTheOuterDialogue) {
  RecordingComposite* owner = Composite("owner");
  RaisedWindow* ownerWindow = GiveWindow(owner);
  RecordingComposite* outer = Dialogue("outer", owner, 1);
  RecordingComposite* inner = Dialogue("inner", owner, 2);
  DrawingComposite* seenInside = nullptr;
  DrawingComposite* seenAfterInner = nullptr;
  // Step 10 runs inside the outer loop and starts the inner one on the same owner. There step 11
  // records the current dialogue and step 2 closes the inner one. Back in step 10, the outer
  // dialogue must be current again, and only then is step 1 posted to close it.
  steps[10] = [&] {
    Post(kRunStep, 11);
    Post(kRunStep, 2);
    owner->DialogMessageLoop(inner);
    seenAfterInner = owner->modalDialog;
    Post(kRunStep, 1);
  };
  steps[11] = [&] { seenInside = owner->modalDialog; };
  Post(kRunStep, 10);
  owner->DialogMessageLoop(outer);
  EXPECT_EQ(seenInside, inner);
  EXPECT_EQ(seenAfterInner, outer);
  EXPECT_EQ(raised[outer]->raised, 1) << "the outer dialogue comes to the front again";
  EXPECT_EQ(owner->modalDialog, nullptr);
  EXPECT_EQ(ownerWindow->raised, 1);
}

TEST_F(ModalLoopTest, AQuitEndsTheLoopAndIsKeptForTheMainLoop) {
  RecordingComposite* owner = Composite("owner");
  GiveWindow(owner);
  RecordingComposite* d = Dialogue("d", owner, 1);
  // The quit is queued before the loop starts, and the closing step is never posted, so the quit
  // alone ends the loop.
  display->Loop().PostQuit(3);
  owner->DialogMessageLoop(d);
  EXPECT_TRUE(context.StateFlags & kStateQuit);
  EXPECT_EQ(owner->modalDialog, nullptr);
  os::Event next;
  ASSERT_TRUE(display->Loop().Peek(next));
  EXPECT_EQ(next.kind, os::EventKind::kQuit) << "the quit is posted again";
  EXPECT_EQ(next.exit_code, 3);
}

TEST_F(ModalLoopTest, TheOwnerAndTheDialogueCannotBeFreedUnderTheLoop) {
  RecordingComposite* owner = Composite("owner");
  GiveWindow(owner);
  NamedObject* root = new NamedObject(0, "root");
  owned.push_back(root);
  // The dialogue hangs under a root of its own, so that looking it up by name tells whether it is
  // still alive.
  auto* d = new RecordingComposite(compositeClass->ClassID(), "d", root);
  GiveWindow(d);
  d->modalOwner = owner;
  bool ownerInUse = false;
  // Runs inside the loop: it notes whether the owner is marked as in use, then asks for the
  // dialogue's deletion while the loop still works with it.
  steps[1] = [&] {
    ownerInUse = owner->flags & kObjDeleteWaits;
    context.DeleteObject(d);
  };
  steps[2] = [&] { d->WhenDestroy(d->Window()); };
  Post(kRunStep, 1);
  Post(kRunStep, 2);
  owner->DialogMessageLoop(d);
  EXPECT_TRUE(ownerInUse);
  EXPECT_EQ(root->MyChild("d"), d) << "the queued dialogue outlived its loop";
  EXPECT_FALSE(owner->flags & kObjDeleteWaits);
  EXPECT_FALSE(d->flags & kObjDeleteWaits);
  // The marks are gone once the loop has ended, so serving the queue now really deletes the
  // dialogue.
  context.DeleteObjectInQueue();
  EXPECT_EQ(root->MyChild("d"), nullptr);
}

}  // namespace
