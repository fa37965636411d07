// Window events of top-level windows: presses reach the child under the
// pointer unless a modal dialogue takes them, Escape closes a window that
// allows it, and pop-up menus close and are freed once, after their event.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/accelerator.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/user_actions.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/object_value.h"
#include "tests/platform/composite_fixture.h"

namespace {

using namespace testing_support;

// A composite that counts how often it is freed.
class CountedMenu : public RecordingComposite {
 public:
  CountedMenu(unsigned long classId, const char* name, NamedObject* parentObject, int& frees)
      : RecordingComposite(classId, name, parentObject), frees_(frees) {}
  void BeforeChildClearance() override {
    ++frees_;
    RecordingComposite::BeforeChildClearance();
  }

 private:
  int& frees_;
};

class SizedChild : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  WH SizeBeforeTransform() override { return WH{Px(100), Px(100)}; }
};

// A composite that keeps the "driver" its device handler was given.
class DeviceComposite : public RecordingComposite {
 public:
  using RecordingComposite::RecordingComposite;
  bool CallScriptHandler(const char* handler, DictionaryPtr args, TaggedValue& result) override {
    if (args && std::string(handler) == "OnDeviceChanged") {
      auto* value = static_cast<ObjectValue*>(args->FirstItem());
      drivers.push_back(value && value->value.value.p ? static_cast<const char*>(value->value.value.p) : "null");
    }
    return RecordingComposite::CallScriptHandler(handler, std::move(args), result);
  }
  std::vector<std::string> drivers;
};

class CompositeEventsTest : public CompositeTest {
 protected:
  // An open composite whose window is drawn inside the main window.
  RecordingComposite* OpenInApp(const char* name, NamedObject* parentObject = nullptr) {
    RecordingComposite* c = Composite(name, parentObject);
    c->win_style = kCompositeStyleWYMWindow;
    c->win_width = Px(300);
    c->win_height = Px(200);
    c->win_x = c->win_y = 0;
    c->OpenWindow(nullptr, 0);
    return c;
  }
  static RaisedWindow* GiveRaisedWindow(RecordingComposite* c) {
    c->CloseWindow();
    auto* w = new RaisedWindow(0, "w");
    w->SetOwner(c);
    c->window = w;
    return w;
  }
  static int Send(DrawingComposite* c, unsigned message, uintptr_t wParam, intptr_t lParam) {
    WinMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    MessageEvent event(m);
    const int code = event.EventCode();
    return c->WhenEvent(c->Window(), code, &event);
  }
  static intptr_t At(int x, int y) { return intptr_t(x) | (intptr_t(y) << 16); }
};

TEST_F(CompositeEventsTest, AModalDialogueTakesTheOwnersInputAndOnlyRaisesItself) {
  RecordingComposite* owner = OpenInApp("owner");
  auto* child = new SizedChild(drawableClass->ClassID(), "child", owner);
  child->x = child->y = 0;
  child->handlers["OnLButtonPress"] = 1;
  Send(owner, kWmLButtonDown, kMkLButton, At(10, 10));
  Send(owner, kWmLButtonUp, 0, At(10, 10));
  EXPECT_EQ(child->CalledHandlers(), std::vector<std::string>{"OnLButtonPress"});

  RecordingComposite* dialogue = Composite("dialogue");
  RaisedWindow* dialogueWindow = GiveRaisedWindow(dialogue);
  owner->modalDialog = dialogue;
  Send(owner, kWmLButtonDown, kMkLButton, At(10, 10));
  Send(owner, kWmLButtonUp, 0, At(10, 10));
  Send(owner, kWmMouseMove, 0, At(20, 20));
  EXPECT_EQ(child->CalledHandlers().size(), 1u) << "the owner's child hears nothing";
  EXPECT_EQ(dialogueWindow->raised, 2);
  Send(owner, kWmActivate, kWaActive, 0);
  EXPECT_EQ(dialogueWindow->raised, 3);
  EXPECT_TRUE(dialogue->state & 0x1000) << "the dialogue is the active one";
  EXPECT_FALSE(owner->state & 0x1000);
  owner->modalDialog = nullptr;
}

TEST_F(CompositeEventsTest, EscapeClosesOnlyWindowsThatAllowIt) {
  constexpr unsigned kVkEscape = 27;
  struct Case {
    bool enableEsc;
    int destroyAnswer;  // -1: no "OnWindowDestroy" handler
    bool closes;
    bool escapeHandler;
  } cases[] = {{true, -1, true, false}, {true, 0, false, false}, {true, 1, true, false}, {false, -1, false, true}};
  for (const Case& c : cases) {
    RecordingComposite* w = OpenInApp("w");
    if (c.enableEsc) w->win_style |= kCompositeStyleEnableEsc;
    if (c.destroyAnswer >= 0) w->handlers["OnWindowDestroy"] = uint32_t(c.destroyAnswer);
    Send(w, kWmKeyDown, kVkEscape, 0);
    EXPECT_EQ(w->Window() == nullptr, c.closes) << c.enableEsc << " " << c.destroyAnswer;
    const bool escaped = std::count(w->called.begin(), w->called.end(), "OnEscape") > 0;
    EXPECT_EQ(escaped, c.escapeHandler);
  }
}

TEST_F(CompositeEventsTest, APopupMenuIsFreedOnceAndOnlyWhenNotInUse) {
  RecordingComposite* holder = OpenInApp("holder");
  int frees = 0;
  auto* menu = new CountedMenu(compositeClass->ClassID(), "menu", holder, frees);
  menu->win_style = kCompositeStyleWYMWindow;
  menu->OpenWindow(nullptr, 0);
  context.popupMenu = menu;
  context.DeletePopMenu();
  context.DeletePopMenu();
  EXPECT_EQ(menu->Window(), nullptr) << "closed at once";
  EXPECT_EQ(context.popupMenu, nullptr);
  EXPECT_EQ(frees, 0) << "freed only after the event";
  holder->DeleteObject(menu);
  holder->DeleteObjectInQueue();
  EXPECT_EQ(frees, 1);

  // A menu in use (one of its items runs) waits for the bit to clear.
  int busyFrees = 0;
  auto* busy = new CountedMenu(compositeClass->ClassID(), "busy", holder, busyFrees);
  busy->flags |= kObjDeleteWaits;
  context.popupMenu = busy;
  context.DeletePopMenu();
  holder->DeleteObjectInQueue();
  EXPECT_EQ(busyFrees, 0);
  busy->flags &= ~kObjDeleteWaits;
  holder->DeleteObjectInQueue();
  EXPECT_EQ(busyFrees, 1);
}

TEST_F(CompositeEventsTest, PressingOutsideAnOpenPopupMenuOnlyClosesIt) {
  RecordingComposite* holder = OpenInApp("holder");
  auto* child = new SizedChild(drawableClass->ClassID(), "child", holder);
  child->x = child->y = 0;
  child->handlers["OnLButtonPress"] = 1;
  int frees = 0;
  auto* menu = new CountedMenu(compositeClass->ClassID(), "menu", holder, frees);
  context.popupMenu = menu;
  Send(holder, kWmLButtonDown, kMkLButton, At(10, 10));
  EXPECT_TRUE(child->calls.empty());
  EXPECT_EQ(context.popupMenu, nullptr);
  EXPECT_EQ(frees, 1) << "the press's own deletion pass frees it";
}

TEST_F(CompositeEventsTest, TheContainerHearsTheCursorOnlyWhenItsSensitiveAncestorChanges) {
  RecordingComposite* w = OpenInApp("w");
  auto* outside = new PixelBox(drawableClass->ClassID(), "outside", w, WH{50, 50}, XY{200, 0});
  auto* box = new PixelBox(drawableClass->ClassID(), "box", w, WH{100, 50}, XY{0, 0});
  box->draw_style |= kDrawStyleCursorSensitive;
  box->handlers = {{"OnCursorEnter", 1}, {"OnCursorLeave", 1}};
  auto* a = new PixelBox(drawableClass->ClassID(), "a", box, WH{50, 50}, XY{0, 0});
  auto* b = new PixelBox(drawableClass->ClassID(), "b", box, WH{50, 50}, XY{50, 0});
  Send(w, kWmMouseMove, 0, At(210, 10));
  EXPECT_EQ(w->pointerChild, outside);
  Send(w, kWmMouseMove, 0, At(10, 10));
  EXPECT_EQ(w->pointerChild, a);
  EXPECT_EQ(box->CalledHandlers(), std::vector<std::string>{"OnCursorEnter"});
  Send(w, kWmMouseMove, 0, At(60, 10));
  EXPECT_EQ(w->pointerChild, b);
  EXPECT_EQ(box->CalledHandlers(), std::vector<std::string>{"OnCursorEnter"}) << "a to b stays inside the box";
  Send(w, kWmMouseMove, 0, At(210, 20));
  EXPECT_EQ(box->CalledHandlers(), (std::vector<std::string>{"OnCursorEnter", "OnCursorLeave"}));
}

TEST_F(CompositeEventsTest, PickingSkipsWhatTheWindowDoesNotCatch) {
  RecordingComposite* w = OpenInApp("w");
  auto* below = new PixelBox(drawableClass->ClassID(), "below", w, WH{100, 100}, XY{0, 0});
  auto* shownCursor = new PixelBox(drawableClass->ClassID(), "cursor", w, WH{100, 100}, XY{0, 0});
  shownCursor->state |= kDrawStateInCursor;
  below->handlers["OnLButtonPress"] = 1;
  shownCursor->handlers["OnLButtonPress"] = 1;
  context.pickFlags = kHitFlagGroup;
  EXPECT_EQ(GetPickState(), kHitFlagGroup);
  Send(w, kWmLButtonDown, kMkLButton, At(10, 10));
  Send(w, kWmLButtonUp, 0, At(10, 10));
  EXPECT_TRUE(shownCursor->calls.empty()) << "the cursor's picture is never picked";
  EXPECT_EQ(below->CalledHandlers(), std::vector<std::string>{"OnLButtonPress"});
  EXPECT_TRUE(context.pickState & kHitCodeHit);
}

TEST_F(CompositeEventsTest, DeviceAndDisplayChangesReachTheScriptAndTheContext) {
  auto* w = new DeviceComposite(compositeClass->ClassID(), "w", nullptr);
  owned.push_back(w);
  w->win_style = kCompositeStyleWYMWindow;
  w->win_width = w->win_height = Px(100);
  w->OpenWindow(nullptr, 0);
  struct Case {
    uintptr_t change;
    DeviceChangeNotice notice;
    const char* driver;  // null: no call
  } cases[] = {
      {kDeviceArrival, {kDeviceTypeVolume, 0x10, 0}, "E:"},
      {kDeviceArrival, {kDeviceTypeVolume, 0x1, 0}, "A:"},
      {kDeviceArrival, {kDeviceTypeVolume, 0x4, kVolumeMediaChanged}, nullptr},
      {kDeviceArrival, {kDeviceTypeVolume, 0x80000000u, 0}, "null"},
      {kDeviceRemoveComplete, {kDeviceTypeVolume, 0x10, 0}, "null"},
      {kDeviceArrival, {5, 0x10, 0}, "null"},
      {0x7, {kDeviceTypeVolume, 0x10, 0}, nullptr},
  };
  for (const Case& c : cases) {
    w->drivers.clear();
    Send(w, kWmDeviceChange, c.change, reinterpret_cast<intptr_t>(&c.notice));
    if (c.driver) {
      EXPECT_EQ(w->drivers, std::vector<std::string>{c.driver}) << c.notice.unitMask;
    } else {
      EXPECT_TRUE(w->drivers.empty()) << c.notice.unitMask;
    }
  }
  Send(w, kWmDisplayChange, 32, 0);
  EXPECT_EQ(context.calls.back(), "reload display");
}

}  // namespace

namespace {

TEST_F(CompositeEventsTest, ACtrlKeyRunsTheWindowsAcceleratorInsteadOfOnKey) {
  RegisterAcceleratorTypes();
  RecordingComposite* w = OpenInApp("w");
  w->handlers["OnKey"] = 1;
  context.keyboardState = kKeyStatusCtrl;
  Send(w, kWmChar, 'a', 0);
  EXPECT_EQ(std::count(w->called.begin(), w->called.end(), "OnKey"), 1) << "no accelerator: the window's OnKey";

  w->AddAcceleratorScript('a', kAccelCtrl, nullptr, w);
  Send(w, kWmChar, 'a', 0);
  EXPECT_EQ(std::count(w->called.begin(), w->called.end(), "OnKey"), 1) << "the accelerator took the key";
  context.keyboardState = 0;
}

TEST_F(CompositeEventsTest, AnyWindowRecordsItsInputAndTheUsersActivationForgetsThePlaybackPointer) {
  new ObjClass("UserActions", KernelType(kKernelObject));
  RecordingComposite* w = OpenInApp("w");
  StartWindowRecording(w, nullptr, 1);
  Send(w, kWmLButtonDown, kMkLButton, At(10, 10));
  Send(w, kWmLButtonUp, 0, At(10, 10));
  Send(w, kWmActivate, kWaActive, 0);
  EXPECT_EQ(Send(w, kWmKeyDown, 0x73, 0), 0);  // F4
  EXPECT_FALSE(w->status & kCompositeRecording) << "F4 ends the recording";
  UserActions* rec = WindowRecorder(w);
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->Count(), 3u) << "F4 itself is not recorded";
  EXPECT_EQ(rec->Entries()[2].action, kEventActivate);

  StartWindowPlayback(w, nullptr);
  ASSERT_TRUE(w->status & kCompositeReplaying);
  rec->StepUserActionPlayback();
  rec->lastPointerX = 5;
  Send(w, kWmActivate, kWaClickActive, 0);
  EXPECT_EQ(rec->lastPointerX, kNoPointer) << "the user's activation";
  rec->StepUserActionPlayback();
  rec->lastPointerX = 5;
  rec->StepUserActionPlayback();
  EXPECT_EQ(rec->lastPointerX, 5) << "a replayed activation keeps the pointer";
  EXPECT_FALSE(w->status & kCompositeReplaying);
  EXPECT_EQ(std::count(w->called.begin(), w->called.end(), "OnWindowActivate"), 3);
}

}  // namespace
