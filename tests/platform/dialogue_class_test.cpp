// The script class "Dialogue" with its set and enumeration, its natives run
// from script text, and recordings of user actions saved and loaded as
// object files.
#include "engine/platform/dialogue_class.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/composite_class.h"
#include "engine/platform/user_actions.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/type_date_time.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "tests/os/x11_test_lock.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/stub_event.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace testing_support;

// A live press at a position, with Shift held.
class PointEvent final : public StubEvent {
 public:
  // The event itself is always a press with Shift; what gets recorded as the action is passed
  // separately to RecordUserActionAt.
  explicit PointEvent(XY position) : StubEvent(kEventButtonPress, position) { keyState = kKeyStatusShift; }
};

// Gives the tests a script host without setting a display. A test that opens windows makes a local
// display and must set the context's pointer back to null at its end, because the host outlives
// the test body.
class DialogueClassTest : public ::testing::Test {
 protected:
  // Registering the composite classes brings in the dialogue classes as well: the tests use
  // Dialogue without registering it themselves.
  DialogueClassTest() {
    InitializeDateTimeClasses();
    InitializeCompositeClasses();
  }
  // Gives null when the named object is not a dialogue, hence the assertions after most lookups.
  AppDialogue* Dialogue(const char* name) { return dynamic_cast<AppDialogue*>(host.Drawable(name)); }

  DrawableScriptHost host;
};

TEST_F(DialogueClassTest, TheSetTheEnumerationAndTheClassAreRegistered) {
  // The casts tell the two kinds apart: styles can be combined, so they form a set, while a close
  // reason is one value of an enumeration.
  auto* style = dynamic_cast<TypeSet*>(g_scriptContext->GetObjectClass("DialogStyle"));
  ASSERT_NE(style, nullptr);
  auto* reason = dynamic_cast<TypeEnum*>(g_scriptContext->GetObjectClass("CloseReason"));
  ASSERT_NE(reason, nullptr);
  ObjType* dialogue = g_scriptContext->GetObjectClass("Dialogue");
  ASSERT_NE(dialogue, nullptr);
  EXPECT_EQ(dialogue->SuperClass(), g_scriptContext->GetObjectClass("Composite"));
  // SearchMember finds fields and methods alike, so one list covers both.
  for (const char* field :
       {"title", "style", "open_animation", "close_animation", "open_sound", "close_sound", "action_file",
        "CloseDialog", "OpenDialog", "RegisterKeyActor", "ShowInfoFrame", "HideInfoFrame"})
    EXPECT_NE(dialogue->SearchMember(field), nullptr) << field;
  auto* entry = g_scriptContext->GetObjectClass("WinEvent");
  ASSERT_NE(entry, nullptr);
  // The script class and the C++ record must have the same size; a change to the layout of one has
  // to be made in the other.
  EXPECT_EQ(entry->StaticSize(), sizeof(WinEventRecord));
  EXPECT_NE(g_scriptContext->GetObjectClass("UserActions")->SearchMember("actions"), nullptr);
  // A second registration changes nothing.
  InitializeDialogueClasses();
  // The same pointer as before means that the class was not replaced, so types already held
  // elsewhere stay valid.
  EXPECT_EQ(g_scriptContext->GetObjectClass("Dialogue"), dialogue);
}

TEST_F(DialogueClassTest, CloseDialogWithoutAReasonClosesWithOkay) {
  // The bare word Retry in the script is resolved as a value of the CloseReason enumeration.
  ASSERT_EQ(host.Compile("object d: Dialogue { title = \"Hello\"; action_file = \"demo.rec\"; }"
                         " object e: Dialogue {}"
                         " func run(): Int { d.CloseDialog(); e.CloseDialog(Retry); return 1; }"),
            0);
  AppDialogue* d = Dialogue("d");
  AppDialogue* e = Dialogue("e");
  ASSERT_NE(d, nullptr);
  ASSERT_NE(e, nullptr);
  // The defaults are checked before the script runs. As the reason starts as cancel, the okay seen
  // afterwards can come only from CloseDialog.
  EXPECT_EQ(d->style, kDialogStyleModal);
  EXPECT_EQ(d->closeReason, kCloseCancel);
  EXPECT_STREQ(d->title, "Hello");
  EXPECT_STREQ(d->action_file, "demo.rec");
  EXPECT_EQ(host.RunInt(), 1);
  EXPECT_EQ(d->closeReason, kCloseOkay);
  EXPECT_EQ(e->closeReason, kCloseRetry);
}

TEST_F(DialogueClassTest, OpenDialogWithNoUserToAnswerClosesAtOnceAndSaysSo) {
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  // The context holds a plain pointer to this local display, so it is cleared again before the
  // display goes out of scope.
  host.Context().display = display.get();
  ASSERT_EQ(host.Compile("object d: Dialogue { title = \"Asked\"; win_width = 2; win_height = 2; }"
                         " func run(): Int { d.OpenDialog(); return 1; }"),
            0);
  AppDialogue* d = Dialogue("d");
  ASSERT_NE(d, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(host.RunInt(), 1);
  // Compares the whole output, so the line must appear once, start with the dialogue's title and
  // have nothing around it.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Asked: no user to answer; closed\n");
  EXPECT_FALSE(d->state & 0x1) << "the dialogue is closed";
  // Closing for want of a user leaves the reason at cancel, so a script does not mistake it for
  // consent.
  EXPECT_EQ(d->closeReason, kCloseCancel);
  EXPECT_EQ(Dialogue("d"), d) << "a script's dialogue stays to be opened again";
  host.Context().display = nullptr;
}

// A dialogue read from its "dlg" spec opens under its owner with the title
// given; a spec that is missing or makes no dialogue gives none.
TEST_F(DialogueClassTest, CreateAppDialogueOpensTheDialogueOfASpecFile) {
  TempFolder folder;
  // CreateAppDialogue is given bare names; "Quiz" is found as Quiz.dlg in this working folder.
  host.Context().workingPath = folder.Path();
  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before anything reads it.
  std::ofstream(folder / "Quiz.dlg") << "class Quiz : Dialogue { title = \"Quiz\"; win_width = 2; win_height = 1; };";
  std::ofstream(folder / "Note.dlg") << "class Note : Object { text : String; };";
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  host.Context().display = display.get();
  ASSERT_EQ(host.Compile("object asker: Dialogue { win_width = 3; win_height = 2; }"), 0);
  // The owner is not opened itself; it serves as the parent of the dialogues made below.
  NamedObject* owner = host.Drawable("asker");
  ASSERT_NE(owner, nullptr);

  AppDialogue* quiz = CreateAppDialogue("Quiz", "Question one", owner);
  ASSERT_NE(quiz, nullptr);
  EXPECT_EQ(quiz->ParentObject(), owner);
  EXPECT_STREQ(quiz->title, "Question one");
  EXPECT_TRUE(quiz->state & 0x1) << "opened";
  // A null title leaves the title from the spec in place, and a second dialogue can be made from
  // the same file while the first is open.
  AppDialogue* untitled = CreateAppDialogue("Quiz", nullptr, owner);
  ASSERT_NE(untitled, nullptr);
  EXPECT_STREQ(untitled->title, "Quiz") << "the class file's own title";

  EXPECT_EQ(CreateAppDialogue("Note", "T", owner), nullptr) << "no dialogue";
  EXPECT_EQ(CreateAppDialogue("Absent", "T", owner), nullptr);
  // These two were made by the test and not by its script. They are closed, removed and freed
  // while the context still has its display.
  for (AppDialogue* made : {quiz, untitled}) {
    made->CloseWindow();
    made->RemoveForDelete();
    TreeNode::Free(made);
  }
  host.Context().display = nullptr;
}

TEST_F(DialogueClassTest, RegisterKeyActorTakesOnlyObjectsOfTheDialogue) {
  ASSERT_EQ(host.Compile("object outside: Drawable {} object d: Dialogue { object a: Drawable {} }"), 0);
  AppDialogue* d = Dialogue("d");
  ASSERT_NE(d, nullptr);
  // The dialogue declares a single child, so the first child is the object a.
  auto* a = DrawableOf(d->firstChild);
  // Calls "RegisterKeyActor" with the object and, when given, enter_actor.
  auto registerActor = [&](NamedObject* object, std::optional<bool> enter) {
    // Arguments are bound by position in this list: slot 0 is obj, slot 1 is enter_actor.
    NativeArguments args(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"obj", "enter_actor"}));
    Value v = ZeroValue();
    v.p = object;
    TaggedValue objectValue(KernelTag(kKernelDrawable), v);
    args.Bind(0, objectValue);
    // With no value slot 1 stays unbound, which is not the same as passing false.
    if (enter) {
      Value b = ZeroValue();
      b.b = *enter;
      TaggedValue flag(KernelTag(kKernelBool), b);
      args.Bind(1, flag);
    }
    TaggedValue result;
    EXPECT_TRUE(CallNative(d, "RegisterKeyActor", &args, result));
  };
  registerActor(a, true);
  registerActor(a, std::nullopt);
  registerActor(host.Drawable("outside"), true);
  ASSERT_EQ(d->keyActors.size(), 2u) << "the same object twice is listed twice, the outsider not at all";
  // The second call for the same object gave no enter_actor, and that did not undo the choice made
  // by the first.
  EXPECT_EQ(d->enterActor, a);
  EXPECT_TRUE(a->state & kStateEnterArmed);
}

TEST_F(DialogueClassTest, ARecordingIsSavedIntoTheApplicationsFolderAndLoadedForPlayback) {
  TempFolder folder;
  host.Context().workingPath = folder.Path();
  ASSERT_EQ(host.Compile("object d: Dialogue {}"), 0);
  AppDialogue* d = Dialogue("d");
  ASSERT_NE(d, nullptr);
  StartWindowRecording(d, "clicks.rec", 1);
  UserActions* recording = WindowRecorder(d);
  ASSERT_NE(recording, nullptr);
  // Positions are in inches. At 96 pixels to the inch 1.5 becomes 144 and 2.25 becomes 216, the
  // counts expected after loading.
  PointEvent first(XY{1.5f, 2.25f});
  PointEvent second(XY{3, 4});
  // The times are passed in instead of read from a clock, so the difference of 40 is exact.
  recording->RecordUserActionAt(kEventButtonPress, &first, 1000);
  recording->RecordUserActionAt(kEventButtonRelease, &second, 1040);
  // Stopping writes the file, which is why its existence is checked right after.
  StopWindowRecording(d);
  ASSERT_TRUE(std::filesystem::exists(folder / "clicks.rec"));

  StartWindowPlayback(d, "clicks.rec");
  UserActions* loaded = WindowRecorder(d);
  ASSERT_NE(loaded, nullptr);
  // The recorder that wrote the file is gone: what plays is what was read
  // back (pixel counts and times from the start, not the values recorded).
  ASSERT_EQ(loaded->Count(), 2u);
  EXPECT_EQ(loaded->Entries()[0].action, kEventButtonPress);
  // Positions are written in the application's unit, pixels, and come back
  // as pixel counts that the replay resolves.
  EXPECT_FLOAT_EQ(loaded->Entries()[0].x, kGeoPixelZero + 144);
  EXPECT_FLOAT_EQ(loaded->Entries()[0].y, kGeoPixelZero + 216);
  // The Shift state was taken from the event and survived the way through the file.
  EXPECT_EQ(loaded->Entries()[0].kstate, uint32_t(kKeyStatusShift));
  // The second event was built as a press, so the release must come from the action passed to
  // RecordUserActionAt.
  EXPECT_EQ(loaded->Entries()[1].action, kEventButtonRelease);
  // Times are stored from the first action on: 1040 - 1000 = 40.
  EXPECT_EQ(loaded->Entries()[1].time, 40u);
  EXPECT_TRUE(loaded->Playing());
  EXPECT_TRUE(d->status & kCompositeReplaying);
  StopWindowPlayback(d);
  // Stopping a playback under way takes the recorder off the dialogue, unlike the empty recording
  // further down.
  EXPECT_EQ(WindowRecorder(d), nullptr);

  // A file that names a folder to search classes in loads nothing; of
  // several objects only the first recording stays.
  std::ofstream(folder / "folder.rec") << "\"/elsewhere\" object r: UserActions {};";
  StartWindowPlayback(d, "folder.rec");
  EXPECT_EQ(WindowRecorder(d), nullptr);
  // The drawable comes first and a second recording last, so keeping simply the first or the last
  // object would not do.
  std::ofstream(folder / "two.rec") << "object o: Drawable {}; object r: UserActions {}; object s: UserActions {};";
  StartWindowPlayback(d, "two.rec");
  ASSERT_NE(WindowRecorder(d), nullptr);
  // Just r is left under the dialogue; neither o nor s remains as a child.
  EXPECT_EQ(d->ChildNumber(), 1u);
  EXPECT_FALSE(d->status & kCompositeReplaying) << "nothing to play leaves the user's input alone";
  StopWindowPlayback(d);
  EXPECT_EQ(d->ChildNumber(), 1u) << "an empty recording does not play, and stays";

  // A name that would leave the folder loads nothing.
  StartWindowPlayback(d, "../clicks.rec");
  // No recorder is found at all, not even the empty one that the step before left on the dialogue.
  EXPECT_EQ(WindowRecorder(d), nullptr);
  EXPECT_FALSE(d->status & kCompositeReplaying);
}

}  // namespace

namespace {

// Two clicks on a dialogue are recorded into a file and replayed from it:
// the script's click handler runs twice as often. On the X server of
// DISPLAY when there is one.
TEST_F(DialogueClassTest, RecordedClicksReplayFromTheirFile) {
  TempFolder folder;
  host.Context().workingPath = folder.Path();
  // Declared before the display, so it is destroyed after it: the lock is held until the
  // connection to the X server is closed.
  std::optional<os::X11TestLock> lock;
  if (std::getenv("DISPLAY")) lock.emplace();
  std::unique_ptr<os::Display> display = std::getenv("DISPLAY") ? os::Display::OpenX11(nullptr) : nullptr;
  // Also taken when DISPLAY is set but the server could not be opened.
  if (!display) display = os::Display::OpenHeadless();
  host.Context().display = display.get();
  // The object b covers the whole dialogue, so the clicks land on it. Its handler shifts it by
  // 0.01 a press, which makes its x a counter of presses while it hardly moves from under the
  // pointer.
  ASSERT_EQ(host.Compile("object d: Dialogue { win_width = 2; win_height = 2;"
                         " object b: Sizable { x = 0; y = 0; width = 2; height = 2;"
                         " func OnLButtonPress(pos: XY): Int { MoveR(0.01, 0); return 1; } } }"),
            0);
  AppDialogue* d = Dialogue("d");
  ASSERT_NE(d, nullptr);
  // Takes away the modal style that a dialogue has by default; the test feeds the events itself.
  d->style = 0;
  d->OpenWindow(nullptr, 1);
  ASSERT_NE(d->Window(), nullptr);
  auto* button = DrawableOf(d->firstChild);
  ASSERT_NE(button, nullptr);
  const float start = button->x;
  // Rounds to the nearest count because the sums are floats: a quotient of 1.9999 has to be 2, and
  // a plain cast would make it 1.
  auto clicks = [&] { return int(std::lround((button->x - start) / 0.01f)); };

  StartWindowRecording(d, "clicks.rec", 1);
  os::Window* handle = d->Window()->WindowID();
  for (int i = 0; i < 2; ++i) {
    // A click is a press and a release, so two clicks give the four entries expected in the file.
    for (unsigned message : {unsigned(kWmLButtonDown), unsigned(kWmLButtonUp)}) {
      // The last argument packs the position with y in the high and x in the low 16 bits, here
      // pixel 20, 20. The button flag is set on the press alone, as the button is already up at
      // the release.
      auto event =
          CreateWinEvent(handle, message, message == kWmLButtonDown ? uintptr_t(kMkLButton) : 0, (20 << 16) | 20);
      const int code = event->EventCode();
      // The event goes straight to the dialogue, without a message loop, so the handler has run
      // when this returns.
      d->WhenEvent(d->Window(), code, event.get());
    }
    // Keeps the two clicks apart in time, so that they need not share one time stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  StopWindowRecording(d);
  // Recording does not swallow the input: the handler ran for both clicks.
  EXPECT_EQ(clicks(), 2);
  ASSERT_TRUE(std::filesystem::exists(folder / "clicks.rec"));

  StartWindowPlayback(d, "clicks.rec");
  UserActions* replay = WindowRecorder(d);
  ASSERT_NE(replay, nullptr);
  ASSERT_EQ(replay->Count(), 4u);
  // The context's timer queue runs each step; here the steps run in turn.
  for (int step = 0; step < 4 && replay->Playing(); ++step) replay->StepUserActionPlayback();
  // Two presses while recording and two from the replay make 4.
  EXPECT_EQ(clicks(), 4) << "the replayed clicks reach the handler again";
  // The flag drops when the last entry has been played, without a call to StopWindowPlayback.
  EXPECT_FALSE(d->status & kCompositeReplaying);
  // The window must close while its display is still set; the local display is destroyed when the
  // test returns, before the host.
  d->CloseWindow();
  host.Context().display = nullptr;
}

}  // namespace
