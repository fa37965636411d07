#include "engine/animation/animation_module.h"

#include "engine/animation/animators/modifier_classes.h"
#include "engine/animation/schedule_classes.h"
#include "engine/animation/signal.h"
#include "engine/animation/signal_class.h"
#include "engine/animation/state_machine_classes.h"

void RegisterAnimationModule(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kSchedules, InitializeScheduleClasses);
  registrar.Classes(ClassLevel::kSchedules, InitializeSignalClass);
  registrar.Classes(ClassLevel::kSchedules, InitializeStateMachineClasses);
  registrar.Classes(ClassLevel::kModifiersAndAnimators, InitializeModifierClasses);
  // After the vector module's outline classes.
  registrar.Classes(ClassLevel::kLibrary, InitializeModifiedOutlineClasses);
  registrar.ScheduleWriter(WriteScheduleClauses);
  registrar.Signals(WaitOnSignal);
}
