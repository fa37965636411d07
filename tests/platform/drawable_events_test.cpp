/*
 * Sends mouse, wheel, cursor, activation, key and file-drop events to drawables and checks which
 * handlers, effects, window requests and context calls follow. Most tests use recording drawables,
 * where an entry in the handlers map makes a handler exist and sets the value it returns. Requests
 * from "button" for focus and grab end up in the list of its parent "window", while hints and link
 * loads end up in the context. The last fixture replaces the recorder with a plain drawable and
 * compiled script text, so a key runs through a real handler.
 */
#include <gtest/gtest.h>

#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_fixture.h"
#include "tests/support/compile_body.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DrawableEventsTest : public DrawableTest {
 protected:
  // Frees the tree while the context and kernel types of the base fixture still exist; "button"
  // and the objects made below it go with the window.
  void TearDown() override { TreeNode::Free(window); }
  // A press or release of a button at window pixels (96, 48).
  MessageEvent Mouse(unsigned message, uintptr_t keys = 0) {
    WinMessage m;
    m.message = message;
    m.wParam = keys;
    // The message packs y into the high 16 bits and x into the low 16. At 96 pixels per inch, (96,
    // 48) is the point (1.0, 0.5) in logical units.
    m.lParam = (48 << 16) | 96;
    return MessageEvent(m);
  }
  int Send(NamedDrawingObject* o, unsigned message, uintptr_t keys = 0) {
    MessageEvent e = Mouse(message, keys);
    return o->WhenEvent(nullptr, e.EventCode(), &e);
  }

  // Must stay ahead of button, whose initializer takes it as parent.
  RecordingDrawable* window = MakeComposite("window", nullptr);
  RecordingDrawable* button = Make("button", window);
};

TEST_F(DrawableEventsTest, UnhandledLeftPressPlaysThePressEffects) {
  new SoundStub("press_sound", button);
  auto* releaseSound = new SoundStub("release_sound", window);  // found among the parent's
  Make("press_animation", button);
  Make("release_animation", button);
  // EffectSoundPlaying answers from this map, so the press finds a release sound that is still
  // playing and has to stop it.
  button->playing[releaseSound] = true;
  Send(button, kWmLButtonDown);
  // For sound and animation alike, the release effect is stopped before the press effect starts.
  EXPECT_THAT(button->effects,
              ElementsAre("stop release_sound", "play press_sound", "stop release_animation", "start press_animation"));
}

// An animation that notes the commands it is given.
class CommandedAnimation : public NamedObject {
 public:
  CommandedAnimation(const char* name, NamedObject* parentObject)
      : NamedObject(KernelType(kKernelObject)->ClassID(), name, static_cast<NamedNode*>(parentObject)) {}
  using NamedObject::ExecuteAnimation;
  // Overriding one overload hides the others of the same name; the using declaration above keeps
  // them callable.
  int ExecuteAnimation(unsigned short code) override {
    commands.push_back(code);
    return -1;
  }
  std::vector<int> commands;
};

TEST_F(DrawableEventsTest, AnEffectAnimationIsGivenItsCommand) {
  // A plain drawable is needed here, because RecordingDrawable overrides RunEffectAnimation and
  // would note a text instead of passing the command on.
  auto* plain = new NamedDrawingObject(drawableClass->ClassID(), "plain", window);
  auto* animation = new CommandedAnimation("press_animation", plain);
  plain->RunEffectAnimation(animation, kAnimationStart);
  plain->RunEffectAnimation(animation, kAnimationStop);
  // A null animation is accepted and leaves no command behind.
  plain->RunEffectAnimation(nullptr, kAnimationStart);
  EXPECT_THAT(animation->commands, ElementsAre(kAnimationStart, kAnimationStop));
}

TEST_F(DrawableEventsTest, PressHandlerTakesThePressAndItsEffects) {
  new SoundStub("press_sound", button);
  Make("press_animation", button);
  // The handler returns 0 and still suppresses the sound and the animation: for a press, its
  // existence is what counts.
  button->handlers["OnLButtonPress"] = 0;
  Send(button, kWmLButtonDown, kMkShift | kMkControl);
  EXPECT_THAT(button->effects, IsEmpty());
  ASSERT_EQ(button->calls.size(), 1u);
  EXPECT_EQ(button->calls[0].numbers["key_status"], 3u);
  button->x = 0.25f;
  button->y = 0.25f;
  Send(button, kWmLButtonDown);
  ASSERT_EQ(button->calls.size(), 2u);
  // The handler gets the point relative to the object: 96 pixels are 1.0, less x 0.25 gives 0.75;
  // 48 pixels are 0.5, less y 0.25 gives 0.25.
  EXPECT_FLOAT_EQ(button->calls[1].points["pos"].x, 0.75f);
  EXPECT_FLOAT_EQ(button->calls[1].points["pos"].y, 0.25f);
}

TEST_F(DrawableEventsTest, ASoundIsOnlyAnObjectOfTheSoundKind) {
  // This object has the right name but is a drawable and does not report kKindSound, so the press
  // must not play it.
  Make("press_sound", button);
  Send(button, kWmLButtonDown);
  EXPECT_THAT(button->effects, IsEmpty());
}

TEST_F(DrawableEventsTest, PressesAndReleasesReachTheirButtonsHandlers) {
  for (const char* h : {"OnRButtonPress", "OnMButtonPress", "OnLButtonRelease", "OnRButtonRelease"})
    button->handlers[h] = 0;
  // With both grab styles set, the button asks its parent for focus first and then for the grab.
  // Over the five messages each request is made once.
  button->draw_style = kDrawStyleGrabMouse | kDrawStyleGrabKeyboard;
  Send(button, kWmRButtonDown);
  Send(button, kWmMButtonDown);
  Send(button, kWmLButtonDown);
  Send(button, kWmLButtonUp);
  Send(button, kWmRButtonUp);
  EXPECT_THAT(button->CalledHandlers(),
              ElementsAre("OnRButtonPress", "OnMButtonPress", "OnLButtonRelease", "OnRButtonRelease"));
  // The left press has no handler in this test, so it is missing from the called handlers.
  EXPECT_THAT(window->requests, ElementsAre("focus button", "grab button", "release focus"));
}

TEST_F(DrawableEventsTest, ReleaseOnALinkLoadsItWithoutReleaseEffects) {
  new SoundStub("release_sound", button);
  button->link = NewString("page2.yobj");
  button->target = NewString("frame");
  Send(button, kWmLButtonUp);
  // The recording context returns null for the load, and the release effects are still left out.
  EXPECT_THAT(context.calls, ElementsAre("load page2.yobj into frame for button"));
  EXPECT_THAT(button->effects, IsEmpty());

  MemFree(button->link);
  // The second release must see no link; the pointer is cleared because its text has just been
  // freed.
  button->link = nullptr;
  Send(button, kWmLButtonUp);
  EXPECT_THAT(button->effects, ElementsAre("play release_sound"));
}

TEST_F(DrawableEventsTest, CursorEventsNeedCursorSensitivityForHandlersAndEffects) {
  button->handlers["OnCursorEnter"] = 0;
  button->handlers["OnCursorMove"] = 0;
  new SoundStub("enter_sound", button);
  // With the hint style alone, entering sets the inside bit and asks for a hint, but reaches
  // neither handler nor sound.
  button->draw_style = kDrawStylePopHint;
  button->WhenEvent(nullptr, kEventCursorEnter, nullptr);
  EXPECT_TRUE(button->state & kDrawStateCursorInside);
  EXPECT_THAT(context.calls, ElementsAre("hint button"));
  EXPECT_THAT(button->calls, IsEmpty());
  EXPECT_THAT(button->effects, IsEmpty());

  // Hints are now suppressed, so the second enter adds no "hint button" entry; leaving hides the
  // hint all the same.
  context.popupFlags = kPopupHintsSuppressed;
  button->draw_style |= kDrawStyleCursorSensitive;
  button->WhenEvent(nullptr, kEventCursorEnter, nullptr);
  Send(button, kWmMouseMove);
  button->WhenEvent(nullptr, kEventCursorLeave, nullptr);
  EXPECT_FALSE(button->state & kDrawStateCursorInside);
  EXPECT_THAT(context.calls, ElementsAre("hint button", "hide hint button"));
  EXPECT_THAT(button->CalledHandlers(), ElementsAre("OnCursorEnter", "OnCursorMove"));
  EXPECT_THAT(button->effects, ElementsAre("play enter_sound", "stop enter_sound"));
  // Leaving clears the inside bit but does not take the cursor ownership away.
  EXPECT_EQ(context.cursorOwner, button);
}

TEST_F(DrawableEventsTest, ActivationAndDisplayCallTheirHandlers) {
  button->handlers = {{"OnActivate", 0}, {"OnDeactivate", 0}, {"OnDisplay", 0}};
  WinMessage m;
  m.message = kWmActivate;
  m.wParam = kWaInactive;
  MessageEvent deactivate(m);
  button->WhenEvent(nullptr, deactivate.EventCode(), &deactivate);
  // Without a message the event counts as activation; the deactivation above is told apart by
  // kWaInactive in wParam.
  button->WhenEvent(nullptr, kEventActivate, nullptr);
  button->WhenEvent(nullptr, kEventDisplay, nullptr);
  EXPECT_THAT(button->CalledHandlers(), ElementsAre("OnDeactivate", "OnActivate", "OnDisplay"));
}

TEST_F(DrawableEventsTest, WheelClimbsDrawableParentsUpToTheComposite) {
  RecordingDrawable* inner = Make("inner", button);
  MessageEvent wheel = Mouse(kWmMouseWheel);
  inner->draw_style = kDrawStylePopHint;
  button->draw_style = kDrawStylePopHint;
  // The window has the hint style too, so its absence from the list below shows that the climb
  // ends before the composite handles the wheel as a drawable.
  window->draw_style = kDrawStylePopHint;
  EXPECT_EQ(inner->WhenEvent(nullptr, kEventWheel, &wheel), 0);
  EXPECT_THAT(context.calls, ElementsAre("hide hint inner", "hide hint button"));
  EXPECT_EQ(wheel.forward, 0);
}

TEST_F(DrawableEventsTest, OnKeyTakesAKeyWhenItsLow16BitsAreNotZero) {
  EXPECT_FALSE(button->WhenKey('a', "a"));
  button->handlers["OnKey"] = 0;
  EXPECT_FALSE(button->WhenKey('a', "a"));
  // The handler runs and returns 0x10000, whose low 16 bits are zero, so the key counts as not
  // taken.
  button->handlers["OnKey"] = 0x10000;
  EXPECT_FALSE(button->WhenKey('a', "a"));
  button->handlers["OnKey"] = 1;
  EXPECT_TRUE(button->WhenAcceleratorKey('b', "b"));
  // Four keys were sent, but the first came before the handler existed. The accelerator key
  // reached the same "OnKey".
  ASSERT_EQ(button->calls.size(), 3u);
  EXPECT_EQ(button->calls[0].numbers["key"], unsigned('a'));
}

TEST_F(DrawableEventsTest, AKeyTakenByTheKeyTargetNeverReachesTheObject) {
  RecordingDrawable* world = Make("world", window);
  world->keyTarget = button;
  world->handlers["OnKey"] = 1;
  button->handlers["OnKey"] = 1;
  EXPECT_TRUE(world->WhenKey('w', nullptr));
  EXPECT_THAT(world->calls, IsEmpty());
  // Once the target returns 0, the key falls through to the object's own handler.
  button->handlers["OnKey"] = 0;
  EXPECT_TRUE(world->WhenKey('w', nullptr));
  EXPECT_EQ(world->calls.size(), 1u);
}

}  // namespace

namespace {

// A window holding dropped files, and a composite that shows in it.
class DropWindow : public WinObject {
 public:
  using WinObject::WinObject;
  // Rewinds before reading, so the list can be walked again from the start.
  const char* GetFirstDragDropFile() override {
    next = 0;
    return GetNextDragDropFile();
  }
  // Null marks the end. The returned text belongs to the files vector and holds until that is
  // changed.
  const char* GetNextDragDropFile() override { return next < files.size() ? files[next++].c_str() : nullptr; }
  std::vector<std::string> files;
  size_t next = 0;
};

class ViewComposite : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  WinObject* Window() override { return view; }
  // Both window queries answer from view, so they cannot disagree.
  bool HasWindow() override { return view != nullptr; }
  WinObject* view = nullptr;
};

// Gives the class a method to be found by name; the call itself lands in the recorder's
// CallScriptHandler.
unsigned long NoNative(NamedObject*, NativeArguments*, TaggedValue&, ObjEnvironment*) { return 0; }

class DroppedFilesTest : public DrawableTest {
 protected:
  DroppedFilesTest() {
    // The file names travel as a stream of strings, so that type has to be registered before a
    // drop is delivered.
    KernelTypes::Put(kKernelStrings, new StreamType("Strings", KernelType(kKernelString)));
    composite->view = view;
    dropper->handlers["OnDropFiles"] = 0;
  }
  void TearDown() override { TreeNode::Free(composite); }

  // A class of its own lets the test add "OnDropFiles" halfway through without giving it to
  // Drawable.
  ObjClass* dropperClass = new ObjClass("Dropper", drawableClass);
  ViewComposite* composite = new ViewComposite(compositeClass->ClassID(), "composite", nullptr, kTagTopLevelWindow);
  DropWindow* view = new DropWindow("view", composite);
  RecordingDrawable* dropper = new RecordingDrawable(dropperClass->ClassID(), "dropper", composite);
};

TEST_F(DroppedFilesTest, DroppedFilesReachOnDropFilesInTheirOrder) {
  // The recorder already has an answer for the handler, yet the drop is refused until the class
  // itself has the method.
  EXPECT_FALSE(dropper->OnDragDropFiles(XY{0, 0})) << "no OnDropFiles method";
  dropperClass->AddClass("OnDropFiles", KernelType(kKernelInt), NoNative, 0);
  EXPECT_FALSE(dropper->OnDragDropFiles(XY{0, 0})) << "nothing dropped";
  EXPECT_TRUE(dropper->calls.empty());
  view->files = {"/tmp/a.png", "/tmp/b c.yobj"};
  EXPECT_TRUE(dropper->OnDragDropFiles(XY{0, 0}));
  ASSERT_EQ(dropper->calls.size(), 1u);
  EXPECT_THAT(dropper->calls[0].texts, ElementsAre("/tmp/a.png", "/tmp/b c.yobj"));
}

}  // namespace

namespace {

// A drawable whose handlers are compiled from script text, in a context
// with the kernel's own classes.
class DrawableScriptHandlers : public ::testing::Test {
 protected:
  DrawableScriptHandlers() {
    RegisterKernelValueTypes();
    auto* drawableClass = new ObjClass("Drawable", KernelType(kKernelObject));
    // Not a recording drawable: its handler calls must reach the compiled script.
    drawable = new NamedDrawingObject(drawableClass->ClassID(), "button", nullptr);
  }
  ~DrawableScriptHandlers() override { TreeNode::Free(drawable); }

  void Compile(const std::string& body) { errors = CompileBodyInto(drawable, body, text); }
  // Gives -1 when the member is missing or not an Int, a value the tests do not otherwise expect.
  int Hits() {
    TaggedValue value;
    const int hits = drawable->GetAttributeValue("hits", value) && value.Kind() == kValueInt ? value.value.i : -1;
    value.Clearance();
    return hits;
  }

  PlatformContext context;
  NamedDrawingObject* drawable = nullptr;
  std::string text;
  int errors = 0;
};

// The key reaches the script's "OnKey", whose member the script reads and
// writes through the drawable's control nodes.
TEST_F(DrawableScriptHandlers, AKeyReachesTheScriptHandlerWhichUpdatesAMember) {
  // Key 5 raises the member from 1 to 6, and the returned 1 marks the key as taken.
  Compile("hits: Int = 1; func OnKey(key: Int): Int { hits = hits + key; return 1; }");
  ASSERT_EQ(errors, 0);
  EXPECT_EQ(Hits(), 1);
  EXPECT_TRUE(drawable->WhenKey(5, ""));
  EXPECT_EQ(Hits(), 6);
}

TEST_F(DrawableScriptHandlers, WithoutAHandlerTheKeyIsNotTaken) {
  Compile("hits: Int = 1;");
  ASSERT_EQ(errors, 0);
  EXPECT_FALSE(drawable->WhenKey(5, ""));
  EXPECT_EQ(Hits(), 1);
}

}  // namespace
