#include "engine/animation/animation_module.h"

#include "engine/animation/animators/modifier_classes.h"
#include "engine/animation/keyframe/key_point_maker.h"
#include "engine/animation/keyframe/kp_animation_classes.h"
#include "engine/animation/motion/motion_classes.h"
#include "engine/animation/schedule_classes.h"

void RegisterAnimationModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kSchedules, InitializeScheduleClasses);
  registrar.Classes(ClassLevel::kModifiersAndAnimators, InitializeModifierClasses);
  // After the vector module's outline classes.
  registrar.Classes(ClassLevel::kLibrary, InitializeModifiedOutlineClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeKPAnimationClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeMotionAnimationClasses);
  registrar.ScheduleWriter(WriteScheduleClauses);
  InstallKeyPointAnimationMaker();
}
