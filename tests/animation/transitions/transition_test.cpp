/*
 * Runs transitions by firing armed timer steps by hand and checks how the scene passes from the
 * leaving object to the entering one. The fixture supplies a stage with an old and a new box, and
 * RunOut fires steps while recording the progress value. The cases follow who is hidden, shown,
 * deleted or forgotten at the start, during the run and at its end, including objects that
 * disappear midway. Two further groups cover the matrix and envelope of the 2D transition, and the
 * event that replaces one object by another. Many deletions pass through a queue, so several tests
 * empty it before checking that an object is gone.
 */
#include "engine/animation/transitions/transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_appearance_kinds.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/animation/schedule.h"
#include "engine/animation/transitions/event_replace.h"
#include "engine/animation/transitions/transition_2d.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/core/memory.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

bool Hidden(NamedDrawingObject* object) { return object->draw_style & kDrawStyleHidden; }

// Transitions under a clock of the test's own; Transition2D's envelopes
// are outlines of the vector module.
class TransitionRunTest : public KeyframeTest {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule, kAnimationModule};
    RegisterModules(kModules);
  }
  // A stage with two boxes, "old" and "new"; the new one starts hidden as
  // the object that comes in.
  void SetUp() override {
    stage_ = DrawableOf(Make("stage", "Sizable { width = 4; height = 4;"
                                      " object old : Blank { x = 0; y = 0; width = 1; height = 1; };"
                                      " object new : Blank { x = 1; y = 1; width = 1; height = 1; }; }"));
    ASSERT_NE(stage_, nullptr);
    old_ = DrawableOf(stage_->MyChild("old"));
    new_ = DrawableOf(stage_->MyChild("new"));
    ASSERT_NE(old_, nullptr);
    ASSERT_NE(new_, nullptr);
    new_->Hide(0);
  }
  Transition* MakeTransition(const std::string& body) {
    return AsTransitionObject(Make("t", "Transition { " + body + " }"));
  }
  // Fires the animation's steps until the run ends, the delta of each
  // step in order.
  std::vector<float> RunOut(Transition* t) {
    // The first value is the one StartTransition left, so a run of n steps yields n values from n
    // - 1 fires. The cap of 100 ends the loop if a run never goes idle, and Fire returning false
    // ends it when nothing is left to fire.
    std::vector<float> deltas{t->delta};
    for (int fired = 0; t->IsInTransition() != kTransitionIdle && fired < 100 && context_.Fire(); ++fired)
      deltas.push_back(t->delta);
    return deltas;
  }

  NamedDrawingObject* stage_ = nullptr;
  NamedDrawingObject* old_ = nullptr;
  NamedDrawingObject* new_ = nullptr;
};

TEST_F(TransitionRunTest, APlainRunStepsFromZeroToOneAndHandsTheSceneToObjIn) {
  for (const bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "static");
    // The first pass frees the stage at its end, so the second needs a new one with new boxes.
    if (dynamic) SetUp();
    Transition* t = MakeTransition("style = (AnimateOut); steps = 20;");
    ASSERT_NE(t, nullptr);
    // Made from script text, the transition counts as dynamic.
    if (!dynamic) t->flags &= ~kObjContent;
    t->SetObjectInTransition(new_, old_, stage_);
    // The old box is hidden as soon as the run starts, not at its end.
    t->StartTransition(true);
    EXPECT_EQ(t->IsInTransition(), kTransitionRunning);
    EXPECT_TRUE(Hidden(old_));
    const std::vector<float> deltas = RunOut(t);
    ASSERT_EQ(deltas.size(), 20u);
    // Twenty steps span 19 intervals: step 0 gives 0/19 = 0 and step 19 gives 19/19 = 1.
    for (size_t i = 0; i < deltas.size(); ++i) EXPECT_FLOAT_EQ(deltas[i], float(i) / 19.0f) << i;
    EXPECT_EQ(t->IsInTransition(), kTransitionIdle);
    EXPECT_TRUE(Hidden(t));
    EXPECT_FALSE(Hidden(new_));
    EXPECT_EQ(t->FirstImage(), nullptr);
    // The old box is made the same way in both passes; the transition's own kObjContent flag
    // decides its fate. With the flag it is removed from the stage and objOut is cleared, without
    // it the box stays a child and is merely hidden.
    if (dynamic) {
      EXPECT_EQ(stage_->MyChild("old"), nullptr);
      EXPECT_EQ(t->objOut, nullptr);
    } else {
      EXPECT_EQ(stage_->MyChild("old"), old_);
      EXPECT_TRUE(Hidden(old_));
    }
    // Unlinked first and then freed, so that the parent keeps no pointer to it. The stage below is
    // handled in the same order.
    t->RemoveForDelete();
    TreeNode::Free(t);
    stage_->RemoveForDelete();
    TreeNode::Free(stage_);
  }
}

TEST_F(TransitionRunTest, EachRunTellsItsHandlersAndTheHolder) {
  // Three steps give the deltas 0, 0.5 and 1, so the step handler writes "last " just once. The
  // final log also proves that the handler of the last step runs before the stop handler.
  Transition* t = MakeTransition(
      "log : String = \"\";"
      " func OnTransitionStart() { log = log + \"start \"; }"
      " func OnTransitionStep() { if (delta == 1.0) log = log + \"last \"; }"
      " func OnTransitionStop() { log = log + \"stop\"; }"
      " steps = 3;");
  ASSERT_NE(t, nullptr);
  t->SetObjectInTransition(new_, nullptr, stage_);
  t->StartTransition(true);
  RunOut(t);
  TaggedValue log;
  ASSERT_TRUE(t->GetAttributeValue("log", log));
  EXPECT_STREQ(log.value.s, "start last stop");
  log.Clearance();
}

TEST_F(TransitionRunTest, AnObjInInsideTheTransitionIsHiddenDuringTheRunAndShownAtTheEnd) {
  Transition* t = MakeTransition("steps = 4; object inner : Blank { x = 0; y = 0; width = 1; height = 1; };");
  ASSERT_NE(t, nullptr);
  NamedDrawingObject* inner = DrawableOf(t->MyChild("inner"));
  ASSERT_NE(inner, nullptr);
  // The entering object is a child of the transition itself, and neither a leaving object nor a
  // stage is given.
  t->SetObjectInTransition(inner, nullptr, nullptr);
  t->StartTransition(true);
  EXPECT_TRUE(Hidden(inner));
  // One of the three fires that four steps need, so the run is still on when the child is checked
  // again.
  context_.Fire();
  EXPECT_TRUE(Hidden(inner));
  RunOut(t);
  EXPECT_FALSE(Hidden(inner));
}

TEST_F(TransitionRunTest, SetStepTakesOnlyPositiveCounts) {
  Transition* t = MakeTransition("steps = 20;");
  ASSERT_NE(t, nullptr);
  KPAnimation* animation = t->CreateAnimation();
  ASSERT_NE(animation, nullptr);
  // The section is the animation's first child and holds a step count of its own, which SetStep
  // must keep equal to the transition's.
  auto* section = dynamic_cast<KPSection*>(NamedObjectOf(animation->firstChild));
  ASSERT_NE(section, nullptr);
  // The cases build on each other: 0 and -3 leave the 20 from the script, then 7 replaces it in
  // the transition, the section and the animation's total.
  const struct {
    int32_t given;
    int32_t steps;
  } cases[] = {{0, 20}, {-3, 20}, {7, 7}};
  for (const auto& c : cases) {
    t->SetStep(c.given);
    EXPECT_EQ(t->steps, c.steps) << c.given;
    EXPECT_EQ(section->steps, c.steps) << c.given;
    EXPECT_EQ(animation->TotalStepCount(), c.steps) << c.given;
  }
  t->SetObjectInTransition(new_, nullptr, stage_);
  t->StartTransition(true);
  EXPECT_EQ(RunOut(t).size(), 7u);
}

TEST_F(TransitionRunTest, TransferLeavesAStaticChildAloneAndBringsTheNewObjectIn) {
  Transition* t = MakeTransition("steps = 2;");
  ASSERT_NE(t, nullptr);
  // The old box lacks kObjContent and so counts as static: it is not taken as objOut and outlives
  // the run. The new object is created, hidden and already in transition when the call returns.
  NamedObject* made = t->ReplaceByNewObject("old", "fresh", RegisteredType("Blank"), stage_, nullptr, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  NamedDrawingObject* fresh = DrawableOf(made);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(made->ParentObject(), stage_);
  EXPECT_TRUE(made->flags & kObjContent);
  EXPECT_TRUE(made->IsDynamic());
  EXPECT_EQ(t->objIn, fresh);
  EXPECT_EQ(t->objOut, nullptr);
  EXPECT_TRUE(Hidden(fresh));
  EXPECT_EQ(t->IsInTransition(), kTransitionRunning);
  RunOut(t);
  EXPECT_FALSE(Hidden(fresh));
  EXPECT_EQ(stage_->MyChild("old"), old_);
  EXPECT_FALSE(Hidden(old_));
}

TEST_F(TransitionRunTest, TransferReplacesADynamicChildThroughTheTransition) {
  // Marks the box as dynamic content, which makes it replaceable; this is the one difference from
  // the static case.
  old_->flags |= kObjContent;
  Transition* t = MakeTransition("steps = 2;");
  ASSERT_NE(t, nullptr);
  NamedObject* made = t->ReplaceByNewObject("old", "fresh", RegisteredType("Blank"), stage_, nullptr, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(t->objOut, old_);
  RunOut(t);
  EXPECT_EQ(stage_->MyChild("old"), nullptr);
  EXPECT_FALSE(Hidden(DrawableOf(made)));
}

TEST_F(TransitionRunTest, TransferOverAnOldObjectThatIsNotDrawnShowsTheNewOneAtOnce) {
  // A plain NamedObject cannot be drawn, so it cannot serve as the leaving object of a transition.
  // It is dynamic, however, and therefore still has to go.
  auto* note = new NamedObject(KernelType(kKernelObject)->ClassID(), "note", stage_);
  note->flags |= kObjContent;
  Transition* t = MakeTransition("steps = 2;");
  ASSERT_NE(t, nullptr);
  NamedObject* made =
      t->ReplaceByNewObject("note", "fresh", RegisteredType("Blank"), stage_, nullptr, nullptr, nullptr);
  ASSERT_NE(DrawableOf(made), nullptr);
  // No transition runs, so the object hidden for one is shown.
  EXPECT_FALSE(Hidden(DrawableOf(made)));
  EXPECT_EQ(t->IsInTransition(), kTransitionIdle);
  // The note was only queued for deletion, although no run had to be waited for.
  context_.DeleteObjectInQueue();
  EXPECT_EQ(stage_->MyChild("note"), nullptr);
}

TEST_F(TransitionRunTest, ALeavingObjectThatHoldsTheTransitionGoesAfterTheRun) {
  old_->flags |= kObjContent;
  // The transition is made as a child of the very box it will remove, so deleting that box at once
  // would free the transition while its own code is still running.
  auto* t = AsTransitionObject(RegisteredType("Transition")->NewObject("inner", old_));
  ASSERT_NE(t, nullptr);
  t->steps = 2;
  // This object is not made from script text, so Initialize is called by hand, after steps has its
  // value.
  t->Initialize();
  t->flags |= kObjContent;
  t->SetObjectInTransition(new_, old_, stage_);
  t->StartTransition(true);
  while (t->IsInTransition() != kTransitionIdle && context_.Fire()) {
  }
  // The leaving object, and the transition in it, wait for the queue.
  EXPECT_EQ(stage_->MyChild("old"), nullptr);
  // This frees the box together with the transition inside it; neither t nor old_ may be used
  // after it.
  context_.DeleteObjectInQueue();
  EXPECT_FALSE(Hidden(new_));
}

TEST_F(TransitionRunTest, TransferWithoutATypeOrAPlaceDoesNothing) {
  Transition* t = MakeTransition("");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ReplaceByNewObject("old", "fresh", nullptr, stage_, nullptr, nullptr, nullptr), nullptr);
  // This transition has no parent and the call names no place, so there is nowhere to put a new
  // object.
  auto* loose = AsTransitionObject(RegisteredType("Transition")->NewObject("loose", nullptr));
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->ReplaceByNewObject("old", "fresh", RegisteredType("Blank"), nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // No parent owns it, so the test frees it itself.
  TreeNode::Free(loose);
  EXPECT_EQ(stage_->MyChild("fresh"), nullptr);
}

TEST_F(TransitionRunTest, AutoStartArmsAStartAfterItsStartTime) {
  // A start time of 0 does not start at once but arms a delay of 50, 300 is used as it is, and -1
  // arms nothing despite the AutoStart style.
  const struct {
    const char* startTime;
    std::vector<uint32_t> delays;
  } cases[] = {{"0", {50}}, {"300", {300}}, {"-1", {}}};
  for (const auto& c : cases) {
    Transition* t = MakeTransition(std::string("style = (AutoStart); start_time = ") + c.startTime + ";");
    ASSERT_NE(t, nullptr);
    std::vector<uint32_t> delays;
    for (const auto& armed : context_.ArmedFor(t)) delays.push_back(armed.delay);
    EXPECT_EQ(delays, c.delays) << c.startTime;
    // Removes the transition so the next case can make another one under the same name t.
    t->RemoveForDelete();
    TreeNode::Free(t);
  }
}

TEST_F(TransitionRunTest, StopEndsTheRunAndFreesTheAnimationItMade) {
  Transition* t = MakeTransition("steps = 10;");
  ASSERT_NE(t, nullptr);
  t->SetObjectInTransition(new_, old_, stage_);
  t->StartTransition(true);
  context_.Fire();
  // Stopped after one fire of a ten-step run. The entering box must still end up shown, as after a
  // full run, and no step may stay armed for the transition.
  t->StopTransition();
  EXPECT_EQ(t->IsInTransition(), kTransitionIdle);
  // Both the pointer and the child entry have to be gone, or the second run below would find the
  // old animation.
  EXPECT_EQ(t->animation, nullptr);
  EXPECT_EQ(t->MyChild("animation"), nullptr);
  EXPECT_TRUE(context_.ArmedFor(t).empty());
  context_.DeleteObjectInQueue();
  EXPECT_FALSE(Hidden(new_));
  // A second run makes a new animation.
  t->StartTransition(true);
  EXPECT_NE(t->animation, nullptr);
  RunOut(t);
}

TEST_F(TransitionRunTest, AnObjectDeletedDuringTheRunIsForgotten) {
  Transition* t = MakeTransition("steps = 5;");
  ASSERT_NE(t, nullptr);
  t->SetObjectInTransition(new_, old_, stage_);
  t->StartTransition(true);
  // The entering box goes while steps are still armed. The transition must drop its pointer, since
  // the remaining steps and the end of the run would otherwise touch a deleted object.
  stage_->DeleteChild(new_, 0, 1);
  EXPECT_EQ(t->objIn, nullptr);
  RunOut(t);
  EXPECT_EQ(t->IsInTransition(), kTransitionIdle);
}

TEST_F(TransitionRunTest, ARunUnderAnObjectThatIsNotDrawnTakesPlaceUnderItsDrawing) {
  NamedObject* keeper = Make("keeper", "Object { object t : Transition { steps = 3; }; }");
  ASSERT_NE(keeper, nullptr);
  // Puts the keeper under the stage, the nearest drawn object in which the run can take place.
  keeper->Reparent(stage_);
  auto* t = AsTransitionObject(NamedObjectOf(keeper->MyChild("t")));
  ASSERT_NE(t, nullptr);
  t->SetObjectInTransition(new_, nullptr, stage_);
  t->StartTransition(true);
  // For the run the transition moves from its keeper to the stage, and owner remembers where it
  // belongs. At the end it moves back and owner is null again.
  EXPECT_EQ(t->ParentObject(), stage_);
  EXPECT_EQ(t->owner, keeper);
  RunOut(t);
  EXPECT_EQ(t->ParentObject(), keeper);
  EXPECT_EQ(t->owner, nullptr);
  // The keeper going during a run takes the transition with it.
  t->StartTransition(true);
  ASSERT_EQ(t->ParentObject(), stage_);
  // The transition is now a child of the stage and not of the keeper, so it does not go with the
  // keeper's children; the owner link has to bring it along.
  stage_->DeleteChild(keeper, 0, 1);
  EXPECT_EQ(stage_->MyChild("t"), nullptr);
  // Reads t before the queue is emptied; it must not be used after that.
  EXPECT_TRUE(context_.ArmedFor(t->animation).empty());
  context_.DeleteObjectInQueue();
  // Fires whatever is still armed, which must not reach the removed transition.
  while (context_.Fire()) {
  }
}

// ---- Transition2D -------------------------------------------------------------------------------

TEST_F(TransitionRunTest, A2DTransitionBringsItsAngleIntoOneTurn) {
  auto* t = dynamic_cast<Transition2D*>(Make("t2", "Transition2D { }"));
  ASSERT_NE(t, nullptr);
  // A full turn is added or taken off to bring the angle into range: -1 + 6.2831852 = 5.2831852,
  // and 7 - 6.2831852 = 0.7168148. The tolerance of 1e-9 is finer than the rounding in 6.2831852,
  // so a more exact value of two pi would fail here.
  const struct {
    double given;
    double stored;
  } cases[] = {{-1.0, 5.2831852}, {1.0, 1.0}, {7.0, 7.0 - 6.2831852}, {0.0, 0.0}};
  for (const auto& c : cases) {
    t->SetRotation(XYZ{0.5f, 0.5f, 0}, c.given);
    EXPECT_NEAR(t->GetAngle(), c.stored, 1e-9) << c.given;
  }
  EXPECT_EQ(t->center, (XY{0.5f, 0.5f}));
}

TEST_F(TransitionRunTest, A2DTransitionMakesItsMatrixOnlyWhenItIsTransformed) {
  auto* t = dynamic_cast<Transition2D*>(Make("t2", "Transition2D { x = 0; y = 0; }"));
  ASSERT_NE(t, nullptr);
  t->size = WH{2, 2};
  EXPECT_EQ(t->GetSelfTransformMatrix(), nullptr);
  EXPECT_TRUE(t->SizeConfigure(4, 2, 1));
  // The scale is the configured size over the object's own: 4 / 2 = 2 across and 2 / 2 = 1 down.
  EXPECT_EQ(t->scale, (XY{2, 1}));
  // The same size again changes nothing, which the call reports by returning false.
  EXPECT_FALSE(t->SizeConfigure(4, 2, 1));
  EXPECT_NE(t->GetSelfTransformMatrix(), nullptr);
  // Back at its own size the scale is 1 both ways, so no matrix is needed and the getter returns
  // null again.
  t->SizeConfigure(2, 2, 1);
  EXPECT_EQ(t->GetSelfTransformMatrix(), nullptr);
}

TEST_F(TransitionRunTest, TheEnvelopeFollowsTheStepsWithoutTurningIntoAnAttribute) {
  // The transition brings its own animation, whose outline moves from a line at y = 0 to one at y
  // = 1 over three steps.
  auto* t = dynamic_cast<Transition2D*>(
      Make("t2", "Transition2D { object animation : KPAnimation { object s : KPSection { steps = 3;"
                 " object envelope : KPOutline { object low : Line { points = (0, 0, 1, 0); };"
                 " object high : Line { points = (0, 1, 1, 1); }; }; }; }; }"));
  ASSERT_NE(t, nullptr);
  auto* animation = Find<KPAnimation>(t, "animation");
  ASSERT_NE(animation, nullptr);
  // The animation is attached by hand, so the pointer and the reference entry for it are set
  // together.
  t->animation = animation;
  animation->AddRefObject(t);
  auto* section = Find<KPSection>(animation, "s");
  ASSERT_NE(section, nullptr);
  auto* envelope = Find<KPOutline>(section, "envelope");
  ASSERT_NE(envelope, nullptr);
  t->SetObjectInTransition(new_, nullptr, stage_);
  t->StartTransition(true);
  std::vector<float> heights;
  // The envelope is read before each fire, so the first height belongs to delta 0. Two fires
  // complete the run, and the third reading is taken after it has ended, when the envelope must
  // still be available.
  for (int i = 0; i < 3 && t->AnimatedEnvelope(); ++i) {
    const std::vector<XYZ> points = dynamic_cast<OutlineCurve*>(t->AnimatedEnvelope())->ControlPoints();
    // An outline without points gives -1, which matches no expected height.
    heights.push_back(points.empty() ? -1 : points.front().y);
    EXPECT_FALSE(envelope->interpolatorFlags & kInterpolatorHeld);
    if (t->IsInTransition() != kTransitionIdle) context_.Fire();
  }
  EXPECT_EQ(heights, (std::vector<float>{0, 0.5f, 1}));
  // The shape comes from the animation alone; the transition's own envelope attribute is never
  // filled in.
  EXPECT_EQ(t->envelope, nullptr);
  EXPECT_FALSE(Hidden(new_));
}

// ---- EventReplace -------------------------------------------------------------------------------

TEST_F(TransitionRunTest, AScheduledReplaceSwapsADynamicObjectThroughItsTransition) {
  auto* s = dynamic_cast<Schedule*>(Make("s", "Schedule { }"));
  ASSERT_NE(s, nullptr);
  // The schedule and the transition both move under the stage, where the created objects are then
  // looked up.
  s->Reparent(stage_);
  Transition* t = MakeTransition("steps = 2;");
  ASSERT_NE(t, nullptr);
  t->Reparent(stage_);
  auto* create = new EventCreate(nullptr, s);
  // className may hold a whole object description and not just a type name.
  create->className = NewString("Blank { x = 0; y = 2; width = 1; height = 1; }");
  create->objName = NewString("pic");
  auto* replace = dynamic_cast<EventReplace*>(RegisteredType("EventReplace")->NewObject(nullptr, s));
  ASSERT_NE(replace, nullptr);
  // Places the replacement after the creation, so the first fire makes pic and the second replaces
  // it.
  replace->time = 100;
  replace->replaceName = NewString("pic");
  replace->className = NewString("Blank { x = 2; y = 2; width = 1; height = 1; }");
  replace->objName = NewString("pic2");
  // Asks for the old object's position in the child order, which the check on Next below confirms.
  replace->keepZorder = 1;
  replace->transition = t;
  t->AddRefObject(replace);
  s->Initialize();
  s->StartSchedule();
  context_.Fire();
  NamedObject* pic = NamedObjectOf(stage_->MyChild("pic"));
  ASSERT_NE(pic, nullptr);
  context_.Fire();
  NamedDrawingObject* pic2 = DrawableOf(stage_->MyChild("pic2"));
  ASSERT_NE(pic2, nullptr);
  // The new object took the old one's place in the child order.
  EXPECT_EQ(pic2->Next(), pic);
  EXPECT_EQ(t->objIn, pic2);
  // During the run both objects exist: pic is still a child of the stage and pic2 is hidden beside
  // it.
  EXPECT_EQ(t->objOut, DrawableOf(pic));
  EXPECT_TRUE(Hidden(pic2));
  RunOut(t);
  context_.DeleteObjectInQueue();
  EXPECT_EQ(stage_->MyChild("pic"), nullptr);
  EXPECT_FALSE(Hidden(pic2));
}

TEST_F(TransitionRunTest, AReplaceWithoutATransitionDeletesTheOldObject) {
  old_->flags |= kObjContent;
  auto* replace = dynamic_cast<EventReplace*>(RegisteredType("EventReplace")->NewObject(nullptr, stage_));
  ASSERT_NE(replace, nullptr);
  replace->replaceName = NewString("old");
  replace->className = NewString("Blank { }");
  replace->objName = NewString("other");
  // Called directly, without a schedule, to show that the event does its work on its own.
  replace->DoEvent();
  context_.DeleteObjectInQueue();
  EXPECT_EQ(stage_->MyChild("old"), nullptr);
  EXPECT_NE(stage_->MyChild("other"), nullptr);
  // A static object of the name is no old object: nothing is replaced.
  NamedObject* other = NamedObjectOf(stage_->MyChild("other"));
  other->flags &= ~kObjContent;
  // The event holds these strings as allocated memory, so the old one is freed before its pointer
  // is overwritten.
  MemFree(replace->replaceName);
  replace->replaceName = NewString("other");
  MemFree(replace->className);
  replace->className = nullptr;
  replace->DoEvent();
  context_.DeleteObjectInQueue();
  // With the flag cleared the object counts as static, so even an event that names it leaves it in
  // place.
  EXPECT_EQ(stage_->MyChild("other"), other);
}

}  // namespace
