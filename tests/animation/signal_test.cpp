/*
 * Puts objects on a signal's waiting list, mostly through script functions, and checks who is
 * woken, in which order, and what stays on the list. The fixture builds one signal, two waiters
 * and a driver object whose script functions name the other three. Woken handlers append to the
 * shared log text, so that one string records both the callers and their order. Later cases delete
 * a waiter or the signal while entries are still listed, where a stale pointer would otherwise be
 * called.
 */
#include "engine/animation/signal.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/animation/animation_script_test.h"

namespace {

// A signal "sig", and waiters that write their letter to the log when
// woken; "Wait" is called through the script, as an author calls it.
class SignalWaiting : public AnimationScriptTest {
 protected:
  // The driver comes last because its functions refer to sig, a and b by name.
  SignalWaiting() {
    signal_ = dynamic_cast<Signal*>(Make("sig", "Signal {}"));
    a_ = Waiter("a");
    b_ = Waiter("b");
    driver_ = Make("drive", R"(Object {
      func AWaits() { a.Wait(sig); }
      func BWaits() { b.Wait(sig); }
      func WaitOnNothing() { a.Wait(null); }
      func WakeB() { sig.Wake(b); }
    })");
  }
  NamedObject* Waiter(const char* name) {
    // Waiter("a") logs "asig " when sig wakes it: its own letter, then the name read from the
    // signal passed in, then a space to part the entries.
    return Make(name, std::string("Object { func OnSignalWake(signal : Signal) { log.text = log.text + \"") + name +
                          "\" + signal.Name() + \" \"; } }");
  }

  Signal* signal_ = nullptr;
  NamedObject* a_ = nullptr;
  NamedObject* b_ = nullptr;
  NamedObject* driver_ = nullptr;
};

TEST_F(SignalWaiting, WakeCallsTheWaitersOneByOneInTheOrderTheyBeganToWait) {
  ASSERT_NE(signal_, nullptr);
  ASSERT_TRUE(Run(driver_, "AWaits"));
  ASSERT_TRUE(Run(driver_, "BWaits"));
  EXPECT_EQ(signal_->WaitingCount(), 2u);
  signal_->Wake();
  EXPECT_EQ(Log(), "asig ");
  signal_->Wake();
  EXPECT_EQ(Log(), "asig bsig ");
  // The list is empty by now, so a further Wake adds nothing to the log.
  signal_->Wake();
  EXPECT_EQ(Log(), "asig bsig ");
}

TEST_F(SignalWaiting, WakeAllWakesEveryEntryAndTheListerWalksThem) {
  ASSERT_TRUE(Run(driver_, "AWaits"));
  ASSERT_TRUE(Run(driver_, "BWaits"));
  // A second wait by the same object makes a second entry, so a is listed twice and woken twice.
  ASSERT_TRUE(Run(driver_, "AWaits"));
  EXPECT_EQ(signal_->FirstWaiting(), a_);
  EXPECT_EQ(signal_->NextWaiting(), b_);
  EXPECT_EQ(signal_->NextWaiting(), a_);
  EXPECT_EQ(signal_->NextWaiting(), nullptr);
  // Once past the end the lister keeps answering null until FirstWaiting starts a new walk.
  EXPECT_EQ(signal_->NextWaiting(), nullptr);
  signal_->WakeAll();
  EXPECT_EQ(Log(), "asig bsig asig ");
  EXPECT_EQ(signal_->WaitingCount(), 0u);
  EXPECT_EQ(signal_->FirstWaiting(), nullptr);
  EXPECT_EQ(signal_->NextWaiting(), nullptr);
}

TEST_F(SignalWaiting, AnExplicitWakeCallsThatObjectAndLeavesTheListAlone) {
  ASSERT_TRUE(Run(driver_, "AWaits"));
  ASSERT_TRUE(Run(driver_, "WakeB"));
  EXPECT_EQ(Log(), "bsig ");
  EXPECT_EQ(signal_->WaitingCount(), 1u);
}

TEST_F(SignalWaiting, WaitOnNullPutsNothingOnAListAndWhatIsNoSignalIsRefused) {
  ASSERT_TRUE(Run(driver_, "WaitOnNothing"));
  EXPECT_EQ(signal_->WaitingCount(), 0u);
  // "Wait" takes a signal: a script that hands it another object is not
  // taken, and nothing waits.
  EXPECT_EQ(CreateObjectFromDynamicSpec("Object { func Go() { a.Wait(log); } }", root_, "wrong", 3), nullptr);
  // The C++ call gets an object that is no signal and must refuse by returning false.
  EXPECT_FALSE(WaitOnSignal(log_, a_));
  EXPECT_EQ(signal_->WaitingCount(), 0u);
}

TEST_F(SignalWaiting, AHandlerThatWaitsAgainWaitsForTheNextWakeAll) {
  Make("d", "Object { func OnSignalWake() { log.text = log.text + \"d\"; Wait(sig); } }");
  Make("e", "Object { func OnSignalWake() { log.text = log.text + \"e\"; Wait(sig); Wait(sig); } }");
  ASSERT_TRUE(Run(Make("drive2", "Object { func Go() { d.Wait(sig); e.Wait(sig); } }"), "Go"));
  // Entries added by a handler are left for the next round, or this call would not end. Round one
  // wakes d and e, which add 1 + 2 = 3 entries; round two wakes d, e, e, which add 1 + 2 + 2 = 5.
  signal_->WakeAll();
  EXPECT_EQ(Log(), "de");
  EXPECT_EQ(signal_->WaitingCount(), 3u);
  signal_->WakeAll();
  EXPECT_EQ(Log(), "dedee");
  EXPECT_EQ(signal_->WaitingCount(), 5u);
}

TEST_F(SignalWaiting, AWaiterDeletedWhileWaitingIsNeverWoken) {
  Waiter("c");
  ASSERT_TRUE(
      Run(Make("drive2", "Object { func Go() { a.Wait(sig); b.Wait(sig); c.Wait(sig); a.Wait(sig); } }"), "Go"));
  // One waiter goes by the deletion queue, one at once.
  root_->DeleteChild(a_, 1, 0);
  // Both entries of a are gone, 4 down to 2, although the queue is emptied only at the end of the
  // test.
  EXPECT_EQ(signal_->WaitingCount(), 2u);
  root_->DeleteChild(b_, 1, 1);
  EXPECT_EQ(signal_->WaitingCount(), 1u);
  signal_->WakeAll();
  EXPECT_EQ(Log(), "csig ");
  context_.DeleteObjectInQueue();
}

TEST_F(SignalWaiting, AFullListTakesNoMoreAndItsWaiterLeavesItWhole) {
  for (size_t i = 0; i < Signal::kMaxWaiting; ++i) ASSERT_TRUE(signal_->AddWaiting(a_));
  EXPECT_FALSE(signal_->AddWaiting(b_));
  EXPECT_FALSE(WaitOnSignal(signal_, b_));
  // One deletion has to clear every entry of a, here the whole list.
  root_->DeleteChild(a_, 1, 1);
  EXPECT_EQ(signal_->WaitingCount(), 0u);
  signal_->WakeAll();
  EXPECT_EQ(Log(), "");
}

TEST_F(SignalWaiting, ASignalFreedBeforeItsWaitersWakesNoOne) {
  ASSERT_TRUE(Run(driver_, "AWaits"));
  root_->DeleteChild(signal_, 1, 1);
  signal_ = nullptr;
  // The waiter no longer refers to the freed signal.
  root_->DeleteChild(a_, 1, 1);
  EXPECT_EQ(Log(), "");
}

}  // namespace
