// The date and time built-ins of the standard library.
// Each is a native of the standard library class, registered by the
// built-in table; it reads its arguments by name from the argument
// dictionary, writes its result and answers 0, or 1 for a failed call.
#pragma once

#include "engine/app/library/library_native.h"

namespace date_builtins {

LIBRARY_NATIVE(GetDateString);
LIBRARY_NATIVE(GetTimeString);
LIBRARY_NATIVE(Today);
LIBRARY_NATIVE(YearOf);
LIBRARY_NATIVE(MonthOf);
LIBRARY_NATIVE(DateOf);
LIBRARY_NATIVE(WeekDayOf);
LIBRARY_NATIVE(MonthName);
LIBRARY_NATIVE(WeekDayName);
LIBRARY_NATIVE(LocalTimeZone);
LIBRARY_NATIVE(Now);
LIBRARY_NATIVE(HourOf);
LIBRARY_NATIVE(MinuteOf);
LIBRARY_NATIVE(SecondOf);
LIBRARY_NATIVE(MillisecondOf);
LIBRARY_NATIVE(DateInDay);
LIBRARY_NATIVE(TimeInMSec);
LIBRARY_NATIVE(SetDateTime);

}  // namespace date_builtins
