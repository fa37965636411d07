#include "engine/animation/animation_module.h"

#include "engine/animation/keyframe/key_point_maker.h"
#include "engine/animation/keyframe/kp_animation_classes.h"
#include "engine/animation/schedule_classes.h"

void RegisterAnimationModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kSchedules, InitializeScheduleClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeKPAnimationClasses);
  registrar.ScheduleWriter(WriteScheduleClauses);
  InstallKeyPointAnimationMaker();
}
