// The script classes of timed events and schedules: the set "ScheduleStyle",
// then "Event", "RepeatEvent", "EventCreate", "EventDelete" and "Schedule".
// The "Schedule" class reads the compact clause form of a schedule's body:
//   at <time> do { ... }
//   at <time> for every <interval> [|| <interval>] do [<count> times] { ... }
#pragma once

void InitializeScheduleClasses();
