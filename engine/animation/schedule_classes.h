// The script classes of timed events and schedules: the set "ScheduleStyle",
// then "Event", "RepeatEvent", "EventCreate", "EventDelete" and "Schedule".
// The "Schedule" class reads the compact clause form of a schedule's body:
//   at <time> do { ... }
//   at <time> for every <interval> [|| <interval>] do [<count> times] { ... }
#pragma once

#include <string>
#include <vector>

#include "engine/script/load/compiled_schedule.h"

void InitializeScheduleClasses();
// The clause text of a compiled schedule's clauses, for its body to read.
std::string WriteScheduleClauses(const std::vector<CompiledScheduleClause>& clauses);
