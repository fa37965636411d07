// Dialogues: close reasons, Enter and the key actors, Esc with and without
// EnableEsc, message-only and demonstration dialogues, the user taking over
// a playback, and VCreateDialog.
#include "engine/platform/app_dialogue.h"

#include <gtest/gtest.h>

#include "engine/platform/user_actions.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "tests/platform/composite_fixture.h"
#include "tests/platform/stub_event.h"

namespace {

using namespace testing_support;

// The bit of state that is set while a window is open.
constexpr unsigned long kOpen = 0x1;

// A live or replayed event with a key and a screen position.
class KeyEvent final : public StubEvent {
 public:
  // The position is in screen pixels. A nonzero replayed value marks the event as part of a
  // playback; the default 0 makes it live input from the user.
  KeyEvent(unsigned keyCode, int x = 0, int y = 0, int replayed = 0) : StubEvent(0, XY{0, 0}, keyCode) {
    screenX = x;
    screenY = y;
    recorded = replayed;
  }
};

// A dialogue whose script handlers are a table, and that counts what
// reaches the composite's own event handling.
class TestDialogue : public AppDialogue {
 public:
  using AppDialogue::AppDialogue;
  // Notes the name before looking it up, so called also lists handlers that the table does not
  // have. False means there is no such handler, which differs from a handler that answers 0.
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue& result) override {
    called.push_back(handler);
    auto found = handlers.find(handler);
    if (found == handlers.end()) return false;
    result = TaggedValue(KernelTag(kKernelInt), Value{});
    result.value.u = found->second;
    return true;
  }
  std::map<std::string, uint32_t> handlers;
  std::vector<std::string> called;
};

// An actor that keeps the action kinds it hears and counts its presses.
class Actor : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  int ActionNotify(NamedObject*, unsigned short kind, void*) override {
    kinds.push_back(kind);
    return 0;
  }
  void AcceleratorKey(NamedObject*) override { ++pressed; }
  std::vector<unsigned short> kinds;
  int pressed = 0;
};

class AppDialogueTest : public CompositeTest {
 protected:
  // Sets the style after construction, replacing the modal default, and adds the dialogue to the
  // fixture's owned list. A test that hands the dialogue over to a parent has to take it off that
  // list again.
  TestDialogue* Dialogue(const char* name, unsigned long style) {
    auto* d = new TestDialogue(dialogueClass->ClassID(), name, nullptr);
    d->style = style;
    owned.push_back(d);
    return d;
  }
  Actor* MakeActor(const char* name, NamedObject* parentObject) {
    return new Actor(drawableClass->ClassID(), name, parentObject);
  }
  // Gives the window a size of 1 x 1 before opening it. A failed ASSERT leaves only this helper,
  // not the test that called it, and needs the helper to return void.
  void Open(AppDialogue* d) {
    d->win_width = d->win_height = 1;
    d->OpenWindow(nullptr, 1);
    ASSERT_TRUE(d->state & kOpen);
  }

  ObjClass* dialogueClass = new ObjClass("Dialogue", compositeClass);
};

TEST_F(AppDialogueTest, ANewDialogueIsModalWithReasonCancel) {
  TestDialogue* d = Dialogue("d", kDialogStyleModal);
  auto* plain = new AppDialogue(dialogueClass->ClassID(), "plain", nullptr);
  owned.push_back(plain);
  EXPECT_EQ(plain->style, kDialogStyleModal);
  EXPECT_EQ(plain->closeReason, kCloseCancel);
  EXPECT_EQ(plain->win_style, 0x1018ul);
  EXPECT_EQ(d->DialogStyle(), kDialogStyleModal);
  EXPECT_EQ(d->TitleMargin(), 0.0f) << "no title bar";
}

TEST_F(AppDialogueTest, ActionKindsTwoHundredToTwoHundredFourCloseWithTheirReasons) {
  // Indexed by kind - 200. The reasons are not simply the offset: kind 204 gives 5, not 4.
  const uint16_t reasons[] = {0, 1, 2, 3, 5};
  for (unsigned short kind = 200; kind <= 204; ++kind) {
    TestDialogue* d = Dialogue("d", kDialogStyleModal);
    Actor* button = MakeActor("b", d);
    // 9 is none of the expected reasons, so even reason 0 for kind 200 must have been written by
    // the call.
    d->closeReason = 9;
    Open(d);
    d->ActionNotify(button, kind, nullptr);
    EXPECT_EQ(d->closeReason, reasons[kind - 200]) << kind;
    EXPECT_FALSE(d->state & kOpen) << kind;
    EXPECT_EQ(d->GetCurrentNotifier(), button);
  }
  TestDialogue* d = Dialogue("other", kDialogStyleModal);
  d->ActionNotify(nullptr, 205, nullptr);
  EXPECT_EQ(d->closeReason, kCloseCancel) << "other kinds leave the reason";
}

TEST_F(AppDialogueTest, EscInAModalDialogueWithoutEnableEscIsNotTaken) {
  TestDialogue* modal = Dialogue("modal", kDialogStyleModal);
  // False hands the key back as not handled, and no script handler is even asked.
  EXPECT_FALSE(modal->WhenKey(kKeyEsc, ""));
  EXPECT_TRUE(modal->called.empty());

  // A non-modal one offers "OnEscape" to its first drawable child first.
  TestDialogue* free = Dialogue("free", 0);
  RecordingDrawable* child = Make("child", free);
  // Having the handler is enough: its answer 0 still counts as taking the key, and the dialogue's
  // own handlers are not called.
  child->handlers["OnEscape"] = 0;
  EXPECT_TRUE(free->WhenKey(kKeyEsc, ""));
  EXPECT_EQ(child->CalledHandlers(), std::vector<std::string>{"OnEscape"});
  EXPECT_TRUE(free->called.empty());

  // With EnableEsc "OnWindowDestroy" decides: 0 keeps the dialogue open.
  TestDialogue* esc = Dialogue("esc", kDialogStyleModal | kDialogStyleEnableEsc);
  Open(esc);
  // Opening carries the dialogue's EnableEsc over into the window style.
  EXPECT_TRUE(esc->win_style & kCompositeStyleEnableEsc);
  esc->handlers["OnWindowDestroy"] = 0;
  EXPECT_TRUE(esc->WhenKey(kKeyEsc, ""));
  EXPECT_TRUE(esc->state & kOpen);
  // An empty table means no handler, so nothing can object to closing.
  esc->handlers.clear();
  EXPECT_TRUE(esc->WhenKey(kKeyEsc, ""));
  EXPECT_FALSE(esc->state & kOpen) << "without a handler Esc closes";
}

TEST_F(AppDialogueTest, EnterPressesTheArmedActorAndTheArrowsWrapAroundTheKeyActors) {
  TestDialogue* d = Dialogue("d", kDialogStyleModal);
  Actor* a = MakeActor("a", d);
  Actor* b = MakeActor("b", d);
  Actor* outside = MakeActor("outside", nullptr);
  // This actor has no parent, so it goes on the owned list; a and b hang below the dialogue.
  owned.push_back(outside);
  // The second argument makes the actor the one that Enter presses and arms it. Neither b,
  // registered without it, nor the ignored outsider takes that place from a.
  d->RegisterKeyActor(a, true);
  d->RegisterKeyActor(b, false);
  d->RegisterKeyActor(outside, true);
  EXPECT_EQ(d->keyActors.size(), 2u) << "objects outside the dialogue are ignored";
  EXPECT_EQ(d->enterActor, a);
  EXPECT_TRUE(a->state & kStateEnterArmed);
  EXPECT_EQ(a->kinds, std::vector<unsigned short>{kActionEnterArmed});

  // Enter goes to the armed actor's AcceleratorKey, and that actor is recorded as the notifier,
  // just as if it had reported an action itself.
  EXPECT_TRUE(d->WhenKey(kKeyEnter, ""));
  EXPECT_EQ(a->pressed, 1);
  EXPECT_EQ(d->GetCurrentNotifier(), a);

  // The actors are kept in the order of registration, a then b. Left goes one back from index 0
  // and so ends at index 1; Down goes on from 1 to 0.
  d->WhenKey(kKeyLeft, "");
  EXPECT_EQ(d->enterActor, b) << "Left from the first wraps to the last";
  EXPECT_EQ(a->kinds.back(), kActionEnterDropped);
  EXPECT_TRUE(b->state & kStateEnterArmed) << "the armed state passes on";
  d->WhenKey(kKeyDown, "");
  EXPECT_EQ(d->enterActor, a) << "Down from the last wraps to the first";

  // The armed state came back to a with the Down key. Disarming clears the bit and tells the actor
  // so with its own action kind, different from the one for losing its place.
  d->SetEnterActor(a, false, kEnterDisarm);
  EXPECT_FALSE(a->state & kStateEnterArmed);
  EXPECT_EQ(a->kinds.back(), kActionEnterDisarmed);

  // An actor that leaves the tree leaves every record.
  d->ClearFocusRecord(a);
  // The dialogue keeps plain pointers in three places: the Enter actor, the notifier left from the
  // Enter key above, and the list of key actors. Any one left behind would dangle once the actor
  // is freed.
  EXPECT_EQ(d->enterActor, nullptr);
  EXPECT_EQ(d->GetCurrentNotifier(), nullptr);
  EXPECT_EQ(d->keyActors, std::vector<NamedDrawingObject*>{b});
}

TEST_F(AppDialogueTest, AMessageOnlyDialogueClosesOnTheFirstCharacter) {
  TestDialogue* d = Dialogue("m", kDialogStyleModal | kDialogStyleMessageOnly);
  Open(d);
  // An ordinary letter, neither Enter nor Esc, sent as a window event rather than straight to
  // WhenKey.
  KeyEvent letter('x');
  d->WhenEvent(d->Window(), kEventCharacter, &letter);
  EXPECT_FALSE(d->state & kOpen);

  for (int code : {kEventButtonPress, kEventWheel}) {
    // No modal style here: the message-only style is enough for a button press or the wheel to
    // close the dialogue.
    TestDialogue* other = Dialogue("m2", kDialogStyleMessageOnly);
    Open(other);
    KeyEvent none(0);
    other->WhenEvent(other->Window(), code, &none);
    EXPECT_FALSE(other->state & kOpen) << code;
  }
}

TEST_F(AppDialogueTest, ADemonstrationDropsRealInputButEsc) {
  KeyEvent letter('x');
  KeyEvent esc(kKeyEsc);
  EXPECT_FALSE(PassesDemoFilter(kEventCharacter, &letter));
  EXPECT_TRUE(PassesDemoFilter(kEventCharacter, &esc));
  for (int code : {1034, 1035, 1036, 1046, 1047, 1054, 1055, 1058, 1059, 1060})
    EXPECT_FALSE(PassesDemoFilter(code, &letter)) << code;
  // Display events must pass, or the demonstration could not be drawn; the letter in the event
  // does not matter for this code.
  EXPECT_TRUE(PassesDemoFilter(kEventDisplay, &letter));

  // Esc needs both steps: the filter lets it through, and EnableEsc then lets it close the
  // dialogue.
  TestDialogue* d = Dialogue("demo", kDialogStyleInDemo | kDialogStyleEnableEsc);
  Open(d);
  d->WhenEvent(d->Window(), kEventCharacter, &letter);
  EXPECT_TRUE(d->state & kOpen);
  d->WhenEvent(d->Window(), kEventCharacter, &esc);
  EXPECT_FALSE(d->state & kOpen) << "Esc still closes";
}

TEST_F(AppDialogueTest, MovingThePointerEightPixelsDuringAPlaybackTakesOver) {
  TestDialogue* d = Dialogue("p", 0);
  // An event is recorded first so that the playback has something to play. The recorder is fetched
  // again after the playback starts instead of keeping the earlier pointer.
  StartWindowRecording(d, nullptr, 1);
  KeyEvent recorded(0, 0, 0, 1);
  WindowRecorder(d)->RecordUserAction(kEventButtonPress, &recorded);
  StartWindowPlayback(d, nullptr);
  UserActions* rec = WindowRecorder(d);
  ASSERT_NE(rec, nullptr);
  rec->quiet = 0;
  d->state |= 0x1000;  // active
  // These moves are live, as replayed stays 0. The first has nothing to be compared with, so it
  // only sets the starting point (100, 100).
  KeyEvent first(0, 100, 100);
  EXPECT_EQ(d->WhenEvent(d->Window(), kEventPointerMove, &first), 0);
  EXPECT_EQ(rec->lastPointerX, 100) << "the first live move is stored";
  // 7 pixels to the side stay under the limit; the next move, 8 pixels down from the starting
  // point, reaches it on one axis alone.
  KeyEvent small(0, 107, 100);
  d->WhenEvent(d->Window(), kEventPointerMove, &small);
  EXPECT_FALSE(d->status & kCompositeTakenOver);
  KeyEvent far(0, 100, 108);
  d->WhenEvent(d->Window(), kEventPointerMove, &far);
  EXPECT_TRUE(d->status & kCompositeTakenOver);
  // The stored position is cleared on taking over, so a later first move sets a new starting
  // point.
  EXPECT_EQ(rec->lastPointerX, kNoPointer);
}

TEST_F(AppDialogueTest, ANonModalDialogueAnswersZeroOnceOpen) {
  RecordingComposite* owner = Composite("owner");
  auto* content = new RecordingDrawable(drawableClass->ClassID(), "content", nullptr);
  WH size{Px(40), Px(30)};
  // A non-modal call returns as soon as the dialogue is open, so 0 is no close reason here. The
  // content is a plain drawable, so a new dialogue is made around it and becomes its parent.
  EXPECT_EQ(VCreateDialog(owner, content, "Title", nullptr, 0, size, nullptr), 0);
  auto* dialogue = dynamic_cast<AppDialogue*>(content->parent);
  ASSERT_NE(dialogue, nullptr);
  EXPECT_TRUE(dialogue->state & kOpen);
  EXPECT_STREQ(dialogue->title, "Title");
  EXPECT_TRUE(dialogue->flags & kObjMadeByCreateDialog);
  EXPECT_TRUE(dialogue->win_style & kCompositeStyleCenter) << "no settings name: centred";

  // A dialogue given as content is the dialogue; unsafe help names are not kept.
  TestDialogue* own = Dialogue("own", 0);
  // The dialogue gets owner as its parent below, so the fixture's list must let go of it.
  owned.pop_back();
  own->Reparent(owner);
  WH none{0, 0};
  EXPECT_EQ(VCreateDialog(owner, own, nullptr, "../escape", 0, none, nullptr), 0);
  // The name would lead out of the help directory, so it is dropped, yet the dialogue still opens.
  EXPECT_EQ(own->settingsName, nullptr);
  EXPECT_TRUE(own->state & kOpen);
}

TEST_F(AppDialogueTest, AModalDialogueWithNoUserToAnswerClosesAtOnceAndSaysSo) {
  // The test's display is the headless back end: nobody can answer.
  RecordingComposite* owner = Composite("owner");
  auto* content = new RecordingDrawable(drawableClass->ClassID(), "content", nullptr);
  WH size{Px(40), Px(30)};
  testing::internal::CaptureStderr();
  // A modal call returns the close reason. Nobody set one here, so it is the Cancel that every new
  // dialogue starts with.
  EXPECT_EQ(VCreateDialog(owner, content, "Question", nullptr, kDialogStyleModal, size, nullptr), kCloseCancel);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question: no user to answer; closed\n");
  EXPECT_EQ(owner->firstChild, nullptr) << "the closed dialogue is freed";
  // The owner's pointer to its modal dialogue must be cleared as well, since the dialogue no
  // longer exists.
  EXPECT_EQ(owner->modalDialog, nullptr);

  // A dialogue that set its reason itself keeps it.
  TestDialogue* own = Dialogue("own", kDialogStyleModal);
  // Taken off the list because the call below frees the dialogue when it closes; the fixture must
  // not hold it after that. For the same reason only the returned value is checked.
  owned.pop_back();
  own->Reparent(owner);
  // Set before opening, so this also shows that opening does not reset the reason.
  own->closeReason = kCloseRetry;
  WH none{0, 0};
  testing::internal::CaptureStderr();
  EXPECT_EQ(VCreateDialog(owner, own, "Again", nullptr, kDialogStyleModal, none, nullptr), kCloseRetry);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Again: no user to answer; closed\n");
}

TEST_F(AppDialogueTest, HelpNamesArePlainFileNames) {
  // The chain is a list of files in order of preference. Without a name it uses "dialogue" and
  // ends with the general nohelp file.
  EXPECT_EQ(InfoFileChain(nullptr),
            (std::vector<std::string>{"@dlginfo/dialogue.yobj", "supp/info/dlginfo/dialogue.yobj",
                                      "supp/info/dlginfo/nohelp.yobj"}));
  EXPECT_EQ(InfoFileChain("print").front(), "@dlginfo/print.yobj");
  // A name with a separator or dots that lead upwards is never built into a path; only the nohelp
  // file remains. The name of 100 characters below is refused in the same way.
  for (const char* unsafe : {"../x", "a/b", "a\\b", "..", "/etc/passwd"})
    EXPECT_EQ(InfoFileChain(unsafe), std::vector<std::string>{"supp/info/dlginfo/nohelp.yobj"}) << unsafe;
  EXPECT_EQ(InfoFileChain(std::string(100, 'n').c_str()).size(), 1u);
}

}  // namespace

namespace {

TEST_F(AppDialogueTest, EscRemovesAShownInfoFrameFirst) {
  // The pointer is not kept: constructing the class is the whole step, and it comes before the
  // first frame is made.
  new ObjClass("Sizable", drawableClass);
  TestDialogue* d = Dialogue("info", kDialogStyleModal);
  d->DeleteInfoFrame();
  EXPECT_EQ(d->infoFrame, nullptr) << "hiding without a frame changes nothing";
  d->CreateInfoFrame();
  // Kept in a local because the dialogue clears its own pointer when the frame is hidden.
  NamedDrawingObject* frame = d->infoFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parent, d);
  d->CreateInfoFrame();
  EXPECT_EQ(d->infoFrame, frame) << "one frame at a time";
  // The same modal style without EnableEsc gives false when no frame is shown, so here it is the
  // frame that takes the key.
  EXPECT_TRUE(d->WhenKey(kKeyEsc, "")) << "a modal dialogue takes Esc while its info frame shows";
  EXPECT_EQ(d->infoFrame, nullptr);
  // Reading the frame is still valid at this point because its deletion is only queued.
  EXPECT_EQ(frame->parent, nullptr) << "the frame left the dialogue for deletion";
  // Carries out the queued deletion, so it has to come after the last use of frame.
  context.DeleteObjectInQueue();
}

}  // namespace
