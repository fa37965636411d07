/*
 * Registers two hooks, so lower layers reach schedule classes and the clause writer without
 * including them.
 */
#include "engine/animation/animation_layer.h"

#include "engine/animation/schedule_classes.h"
#include "engine/app/kernel_classes.h"
#include "engine/script/load/compiled_schedule.h"

void InstallAnimationLayer() {
  SetScheduleClassRegistration(InitializeScheduleClasses);
  SetCompiledScheduleWriter(WriteScheduleClauses);
}
