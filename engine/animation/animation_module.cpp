#include "engine/animation/animation_module.h"

#include "engine/animation/animators/modifier_classes.h"
#include "engine/animation/schedule_classes.h"

void RegisterAnimationModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kSchedules, InitializeScheduleClasses);
  registrar.Classes(ClassLevel::kModifiersAndAnimators, InitializeModifierClasses);
  registrar.ScheduleWriter(WriteScheduleClauses);
}
