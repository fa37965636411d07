#include "engine/animation/animation_module.h"

#include "engine/animation/animators/modifier_classes.h"
#include "engine/animation/deformers/bend.h"
#include "engine/animation/deformers/deformer_classes.h"
#include "engine/animation/keyframe/key_point_maker.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_animation_classes.h"
#include "engine/animation/motion/motion_classes.h"
#include "engine/animation/schedule_classes.h"
#include "engine/animation/signal.h"
#include "engine/animation/signal_class.h"
#include "engine/animation/state_machine_classes.h"
#include "engine/animation/transitions/transition_classes.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/vector/modifiers/animate_object.h"

void RegisterAnimationModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kSchedules, InitializeScheduleClasses);
  registrar.Classes(ClassLevel::kSchedules, InitializeSignalClass);
  registrar.Classes(ClassLevel::kSchedules, InitializeStateMachineClasses);
  registrar.Classes(ClassLevel::kModifiersAndAnimators, InitializeModifierClasses);
  // After the 2D classes, whose outline classes they modify.
  registrar.Classes(ClassLevel::kLibrary, InitializeModifiedOutlineClasses);
  // The deformers' curves are outline attributes too.
  registrar.Classes(ClassLevel::kLibrary, InitializeDeformerClasses);
  // Units of the 2D classes; the transitions name the key-point animations'
  // class.
  registrar.ClassUnit("InitializeKPAnimationClasses", InitializeKPAnimationClasses);
  registrar.ClassUnit("InitializeTransitionClasses", InitializeTransitionClasses);
  registrar.ClassUnit("InitializeAnimationClasses", InitializeAnimationClasses);
  registrar.ScheduleWriter(WriteScheduleClauses);
  InstallKeyPointAnimationMaker();
  // Timed animators redraw their drawables as key-point animations do.
  AnimateObject::refreshAnimated = RefreshAnimatedObject;
  // A scale's thumb along a curved path bends with a Bend.
  Scale::thumbBender = BendAlongPolyline;
  registrar.Signals(WaitOnSignal);
}
