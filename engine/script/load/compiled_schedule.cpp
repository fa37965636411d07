#include "engine/script/load/compiled_schedule.h"

namespace {
CompiledScheduleWriter g_scheduleWriter = nullptr;
}  // namespace

void SetCompiledScheduleWriter(CompiledScheduleWriter writer) { g_scheduleWriter = writer; }

CompiledScheduleWriter GetCompiledScheduleWriter() { return g_scheduleWriter; }
