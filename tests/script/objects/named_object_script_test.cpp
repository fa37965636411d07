// Script handlers called by native code (CallScript and the joystick
// handlers) and the hooks that find the animations acting on an object.
#include <gtest/gtest.h>

#include "engine/script/eval/eval_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "tests/script/objects/script_object_fixture.h"

namespace {

using testing_support::ScriptObject;

// A "$input" dictionary under `object` with one Int argument.
Dictionary* Input(NamedObject* object, const char* name, int value) {
  Dictionary* args = object->NewInputDictionary();
  TaggedValue argument(KernelTag(kKernelInt), ZeroValue());
  argument.value.i = value;
  // The pointer is not kept: the node is made with args as its parent, so it belongs to the
  // dictionary and goes when that is freed.
  new ObjectValue(name, args, argument);
  return args;
}

// Answers -999999 when the attribute cannot be read or holds no Int. No test here expects that
// number, so a missing attribute fails the comparison instead of passing as 0.
int IntAttribute(NamedObject* object, const char* name) {
  TaggedValue value;
  const bool read = object->GetAttributeValue(name, value);
  const int number = read && value.Kind() == kValueInt ? value.value.i : -999999;
  value.Clearance();
  return number;
}

TEST(CallScript, AHandlerRunsWithItsInputArgumentsAndTheDictionaryGoes) {
  ScriptObject object("func OnPing(n: Int): Int { return n * 2; }");
  NamedObject* root = object.Root();
  TaggedValue result;
  EXPECT_TRUE(root->CallScript("OnPing", Input(root, "n", 21), result));
  EXPECT_EQ(result.Kind(), kValueInt);
  EXPECT_EQ(result.value.i, 42);
  EXPECT_EQ(root->MyChild("$input"), nullptr);
  result.Clearance();
}

TEST(CallScript, AnUnknownHandlerAnswersFalseAndFreesTheDictionary) {
  ScriptObject object("func OnPing(n: Int): Int { return n; }");
  NamedObject* root = object.Root();
  TaggedValue result;
  // The dictionary is handed over even though no handler takes it, and it must be gone all the
  // same. The result keeps its null tag, so nothing needs clearing.
  EXPECT_FALSE(root->CallScript("OnMissing", Input(root, "n", 1), result));
  EXPECT_EQ(result.tag, nullptr);
  EXPECT_EQ(root->MyChild("$input"), nullptr);
  EXPECT_FALSE(root->CallScript("OnMissing", nullptr, result));
}

// Rename is a native method that scripts can call. Had CallScript run it, the object would now be
// called "Renamed"; it answers false as for an unknown handler and frees the arguments too.
TEST(CallScript, ANativeMethodIsNeverCalled) {
  ScriptObject object("func run(): Int { return 0; }");
  NamedObject* root = object.Root();
  Dictionary* args = root->NewInputDictionary();
  TaggedValue name(KernelTag(kKernelString), ZeroValue());
  name.value.s = NewString("Renamed");
  new ObjectValue("name", args, name);
  TaggedValue result;
  EXPECT_FALSE(root->CallScript("Rename", args, result));
  EXPECT_STREQ(root->Name(), "Main");
  EXPECT_EQ(root->MyChild("$input"), nullptr);
}

// Counts the entries into PokeHandler. The handler is registered as a plain function and has no
// place of its own for state, so the test resets this before the run.
int pokes = 0;
// Closes the circle: OnLoop calls this native, which calls OnLoop again on the same object. The
// inner answer is ignored, so a call stopped at the cap lets the outer ones return.
unsigned long PokeHandler(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  ++pokes;
  TaggedValue result;
  self->CallScript("OnLoop", nullptr, result);
  result.Clearance();
  return 0;
}

// A handler that calls a native that calls the handler again ends at the
// evaluator's call-depth cap instead of running out of stack.
TEST(CallScript, AHandlerReachingItselfThroughANativeStopsAtTheCallDepthCap) {
  ScriptObject object;
  // Poke has to be registered before the script is compiled, because the body calls it by name;
  // the fixture is therefore made without text and Compile follows.
  ObjFrozenClass* poke = KernelType(kKernelObject)->AddClass("Poke", static_cast<ObjType*>(nullptr), PokeHandler, 0);
  poke->AddInterface(nullptr)->Initialize();
  object.Compile("func OnLoop(): Int { Poke(); return 1; }");
  ASSERT_EQ(object.Errors(), 0);
  pokes = 0;
  TaggedValue result;
  EXPECT_TRUE(object.Root()->CallScript("OnLoop", nullptr, result));
  // More than one poke shows that the handler really came back to itself, and the upper bound that
  // the cap ended it.
  EXPECT_GT(pokes, 1);
  EXPECT_LE(pokes, kMaxScriptCallDepth);
  result.Clearance();
}

TEST(WhenJoystickInput, AButtonPressReachesItsHandlerWithTheButton) {
  ScriptObject object("pressed: Int = 0; func OnJoyButtonPress(button: Int) { pressed = button; }");
  NamedObject* root = object.Root();
  JoystickMessage message;
  message.button = 3;
  EXPECT_TRUE(root->WhenJoystickInput(1, &message));
  EXPECT_EQ(IntAttribute(root, "pressed"), 3);
  EXPECT_EQ(root->MyChild("$input"), nullptr);
}

TEST(WhenJoystickInput, AnUnknownKindOrNoMessageCallsNothing) {
  ScriptObject object("pressed: Int = 0; func OnJoyButtonPress(button: Int) { pressed = button; }");
  NamedObject* root = object.Root();
  JoystickMessage message;
  message.button = 3;
  EXPECT_FALSE(root->WhenJoystickInput(3, &message));
  EXPECT_FALSE(root->WhenJoystickInput(1, nullptr));
  EXPECT_EQ(IntAttribute(root, "pressed"), 0);
  EXPECT_TRUE(root->WhenJoystickInput(16, &message)) << "a known kind answers true without a handler";
}

TEST(WhenJoystickInput, TheRawStateCarriesEveryButtonHeld) {
  ScriptObject object("held: JoystickButton; func OnJoystickInput(buttons: JoystickButton) { held = buttons; }");
  NamedObject* root = object.Root();
  JoystickMessage message;
  // 0x85 is 1000 0101 in binary, so bits 0, 2 and 7 are set; kind 0 hands over the whole word.
  message.buttons = 0x85;
  EXPECT_TRUE(root->WhenJoystickInput(0, &message));
  TaggedValue held;
  ASSERT_TRUE(root->GetAttributeValue("held", held));
  EXPECT_EQ(held.value.u, 0x85u);
  held.Clearance();
}

TEST(WhenJoystickInput, EveryKindHoldingTheHatReachesThePovHandler) {
  ScriptObject object("turns: Int = 0; func OnJoyPOV(pov: Float) { turns = turns + 1; }");
  NamedObject* root = object.Root();
  JoystickMessage message;
  // 4, 12 = 8 + 4, 20 = 16 + 4 and 28 = 16 + 8 + 4 share the bit worth 4. The handler adds one per
  // call, so turns ends at 4.
  for (unsigned long kind : {4ul, 12ul, 20ul, 28ul}) EXPECT_TRUE(root->WhenJoystickInput(kind, &message)) << kind;
  EXPECT_EQ(IntAttribute(root, "turns"), 4);
}

// ---- Animation hooks ----------------------------------------------------------------------

// An object of kind 1 (a keyframe animation) with an actor field.
class AnimationStub : public NamedObject {
 public:
  // Besides setting the field, the stub enters itself among the referrers of the acting object,
  // which must not be null. Field and entry are separate, and a test below makes them disagree.
  AnimationStub(unsigned long classId, const char* name, NamedObject* parentObject, NamedObject* acting)
      : NamedObject(classId, name, static_cast<NamedNode*>(parentObject)), actor(acting) {
    acting->AddRefObject(this);
  }
  unsigned long ObjTag2() override { return 1; }
  using NamedObject::ExecuteAnimation;
  // Answers 7, which differs from the -1 given without animations, so a test can tell that the
  // answer came from the stub. The using line keeps this override from hiding the base class's
  // other overloads.
  int ExecuteAnimation(unsigned short code) override {
    ran.push_back(code);
    return 7;
  }
  NamedObject* actor;
  std::vector<unsigned short> ran;
};

class AnimationHooks : public ::testing::Test {
 protected:
  // The place of the "actor" field is measured on a live object, so a sample is built, measured
  // and taken down again.
  ObjClass* RegisterAnimationClass() {
    auto* cls = new ObjClass("KPAnimation", KernelType(kKernelObject));
    auto* sample = new AnimationStub(0, nullptr, host.Root(), host.Root());
    const FieldPlace place = FieldAt(sample, &sample->actor);
    // The constructor entered the sample as a referrer of the root. That entry has to go before
    // the sample is freed, or the root would keep a pointer to a dead object.
    sample->actor = nullptr;
    sample->Remove();
    host.Root()->SubRefObject(sample);
    TreeNode::Free(sample);
    cls->AddField("actor", KernelType(kKernelObject), place, ZeroValue(), 0);
    return cls;
  }
  NamedObject* Make(const char* name) {
    return new NamedObject(KernelType(kKernelObject)->ClassID(), name, static_cast<NamedNode*>(host.Root()));
  }

  testing_support::ScriptHost host;
};

TEST_F(AnimationHooks, WithoutAnimationsExecuteAnimationAnswersMinusOne) {
  NamedObject* target = Make("target");
  List<NamedObject*> found;
  EXPECT_EQ(target->IsAnimateObj(found), nullptr);
  EXPECT_EQ(target->ExecuteAnimation(2), -1);
  EXPECT_EQ(target->ExecuteAnimation(7, 1), -1);
}

// Only objects of the animation class have an "actor" field to read: an
// object of kind 1 of another class that refers to the target is no
// animation of it.
TEST_F(AnimationHooks, OnlyRealAnimationsActingOnTheObjectAreFound) {
  ObjClass* animationClass = RegisterAnimationClass();
  NamedObject* target = Make("target");
  NamedObject* other = Make("other");
  auto* impostor = new AnimationStub(KernelType(kKernelObject)->ClassID(), "impostor", host.Root(), target);
  auto* elsewhere = new AnimationStub(animationClass->ClassID(), "elsewhere", host.Root(), other);
  // elsewhere acts on other, yet is also entered as a referrer of the target. Its class and kind
  // are right, so only the value of its actor field can rule it out.
  target->AddRefObject(elsewhere);
  auto* real = new AnimationStub(animationClass->ClassID(), "real", host.Root(), target);
  List<NamedObject*> found;
  EXPECT_EQ(target->IsAnimateObj(found), real);
  EXPECT_EQ(found.Size(), 1u);
  EXPECT_EQ(target->ExecuteAnimation(3), 7);
  EXPECT_EQ(real->ran, std::vector<unsigned short>{3});
  EXPECT_TRUE(impostor->ran.empty());
  target->SubRefObject(elsewhere);
  target->SubRefObject(impostor);
}

}  // namespace
