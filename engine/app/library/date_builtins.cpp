/*
 * Natives that give scripts the current date and time, take such values apart, put them together
 * and turn them into text. A date or a time travels as one 32-bit integer tagged with its kernel
 * type, and the core date functions convert between that integer and its parts. The reading
 * natives treat a missing argument as 0, while the two that build a value from parts answer the
 * undefined value if a part is missing. Only the date and time texts depend on the application,
 * through the patterns of its native language.
 */
#include "engine/app/library/date_builtins.h"

#include <ctime>

#include "engine/app/app_context.h"
#include "engine/app/library/library_values.h"
#include "engine/core/date_time.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/system/date_time_format.h"
#include "engine/script/types/kernel_types.h"

namespace date_builtins {

namespace {

using namespace object_natives::values;

// Indexed by weekday with Sunday as 0; WeekDayName checks the upper bound before it indexes.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A date or time argument; a missing one counts as 0.
int32_t DayOrTimeArg(NativeArguments* args, const char* name) {
  // Looks the argument up by its name, which lets PartsOfDate and PartsOfTime serve several
  // natives without a position from each.
  TaggedValue* v = ValueArg(args, name);
  return v && v->tag ? v->value.i : 0;
}

int32_t DayOrTimeArg(NativeArguments* args, size_t position) {
  TaggedValue* v = ValueArg(args, position);
  return v && v->tag ? v->value.i : 0;
}

// Tells a missing argument from one that is 0, which the fallback of DayOrTimeArg or IntArg would
// hide.
bool Given(NativeArguments* args, size_t position) {
  TaggedValue* v = ValueArg(args, position);
  return v && v->tag;
}

// The slot decides whether the script sees the integer as a date or as a time; the number alone
// doesn't show which it is.
unsigned long SetDayOrTime(TaggedValue& result, int slot, int32_t value) {
  Value v = ZeroValue();
  v.i = value;
  library_values::SetValue(result, KernelType(slot), v);
  return 0;
}

unsigned long SetIntResult(TaggedValue& result, int number) {
  SetInt(result, number);
  return 0;
}

unsigned long SetText(TaggedValue& result, const char* text) {
  object_natives::SetText(result, text, kKernelString);
  return 0;
}

struct DateParts {
  short year = 0, month = 0, day = 0, weekday = 0;
};

// One call fills all four parts, and each native built on it picks out the one it needs.
DateParts PartsOfDate(NativeArguments* args) {
  DateParts p;
  GetDate(DayOrTimeArg(args, "date"), p.year, p.month, p.day, p.weekday);
  return p;
}

struct TimeParts {
  short hour = 0, minute = 0, second = 0, millisecond = 0;
};

TimeParts PartsOfTime(NativeArguments* args) {
  TimeParts p;
  GetTime(DayOrTimeArg(args, "time"), p.hour, p.minute, p.second, p.millisecond);
  return p;
}

// The application's language, whose patterns the date and time texts use.
const LanguageSpec* ApplicationLanguage() { return g_appContext ? g_appContext->Languages(nullptr).native : nullptr; }

}  // namespace

// Without an application context or a native language the pattern is null, and the choice of
// format is left to FormatDateString.
LIBRARY_BUILTIN(GetDateString) {
  enum Parameter : size_t { kDate };
  const LanguageSpec* language = ApplicationLanguage();
  const std::string text = FormatDateString(DayOrTimeArg(args, kDate), language ? language->dateFormat : nullptr);
  return SetText(result, text.c_str());
}

LIBRARY_BUILTIN(GetTimeString) {
  enum Parameter : size_t { kTime };
  const LanguageSpec* language = ApplicationLanguage();
  const std::string text = FormatTimeString(DayOrTimeArg(args, kTime), language ? language->timeFormat : nullptr);
  return SetText(result, text.c_str());
}

// Without the argument this gives the GMT date, whereas Now defaults to local time. Two hours east
// of GMT, at 01:00 on the 2nd, a plain Today still answers the 1st.
LIBRARY_BUILTIN(Today) {
  enum Parameter : size_t { kLocal };
  int32_t date = 0, time = 0;
  if (object_natives::BoolArg(args, kLocal, false))
    GetCurrentDateTime(date, time);
  else
    GetCurrentGMTDateTime(date, time);
  return SetDayOrTime(result, kKernelDate, date);
}

// The clock is read as a pair of date and time, and the date is dropped here.
LIBRARY_BUILTIN(Now) {
  enum Parameter : size_t { kLocal };
  int32_t date = 0, time = 0;
  if (object_natives::BoolArg(args, kLocal, true))
    GetCurrentDateTime(date, time);
  else
    GetCurrentGMTDateTime(date, time);
  return SetDayOrTime(result, kKernelTime, time);
}

LIBRARY_BUILTIN(YearOf) { return SetIntResult(result, PartsOfDate(args).year); }
LIBRARY_BUILTIN(MonthOf) { return SetIntResult(result, PartsOfDate(args).month); }
LIBRARY_BUILTIN(DateOf) { return SetIntResult(result, PartsOfDate(args).day); }
LIBRARY_BUILTIN(WeekDayOf) { return SetIntResult(result, PartsOfDate(args).weekday); }

LIBRARY_BUILTIN(MonthName) {
  enum Parameter : size_t { kMonth, kLang };
  // A missing month counts as 1, the first month.
  const int month = object_natives::IntArg(args, kMonth, 1);
  return SetText(result, GetMonthName(month));
}

LIBRARY_BUILTIN(WeekDayName) {
  enum Parameter : size_t { kDay, kLang };
  TaggedValue* day = ValueArg(args, kDay);
  const int weekday = day && day->tag ? day->value.w : 0;
  // A missing day has become 0 and gives "Sunday"; a number above 6 gives a null text rather than
  // an index past the table.
  return SetText(result, weekday <= 6 ? kDayNames[weekday] : nullptr);
}

// tzset must come first, because it fills the C library's timezone. That counts seconds west of
// GMT, so zones to the east are negative: one hour east is -3600 and gives -1. The division drops
// part hours, so -19800 gives -5. Daylight saving time is not included.
LIBRARY_BUILTIN(LocalTimeZone) {
  tzset();
  return SetIntResult(result, int(timezone / 3600));
}

LIBRARY_BUILTIN(HourOf) { return SetIntResult(result, PartsOfTime(args).hour); }
LIBRARY_BUILTIN(MinuteOf) { return SetIntResult(result, PartsOfTime(args).minute); }
LIBRARY_BUILTIN(SecondOf) { return SetIntResult(result, PartsOfTime(args).second); }
LIBRARY_BUILTIN(MillisecondOf) { return SetIntResult(result, PartsOfTime(args).millisecond); }

LIBRARY_BUILTIN(DateInDay) {
  enum Parameter : size_t { kYear, kMonth, kDate };
  // Without all three parts there is no day: the date is undefined.
  if (!Given(args, kYear) || !Given(args, kMonth) || !Given(args, kDate))
    return SetDayOrTime(result, kKernelDate, kUndefinedDateTime);
  int32_t date = 0;
  // The parts are narrowed to short before SetDate sees them, so numbers beyond 32767 don't arrive
  // as given.
  SetDate(date, short(object_natives::IntArg(args, kYear, 0)), short(object_natives::IntArg(args, kMonth, 0)),
          short(object_natives::IntArg(args, kDate, 0)));
  return SetDayOrTime(result, kKernelDate, date);
}

LIBRARY_BUILTIN(TimeInMSec) {
  enum Parameter : size_t { kHour, kMinute, kSecond, kMillisecond };
  // All four parts are required, milliseconds included; a script that means zero has to pass 0.
  if (!Given(args, kHour) || !Given(args, kMinute) || !Given(args, kSecond) || !Given(args, kMillisecond))
    return SetDayOrTime(result, kKernelTime, kUndefinedDateTime);
  int32_t time = 0;
  SetTime(time, short(object_natives::IntArg(args, kHour, 0)), short(object_natives::IntArg(args, kMinute, 0)),
          short(object_natives::IntArg(args, kSecond, 0)), short(object_natives::IntArg(args, kMillisecond, 0)));
  return SetDayOrTime(result, kKernelTime, time);
}

// The computer's clock is the user's: the values are only taken apart.
LIBRARY_BUILTIN(SetDateTime) {
  // No argument is read and no clock is set; the result is cleared so that no earlier value is
  // handed back, and the call counts as successful.
  result.Clearance();
  return 0;
}

}  // namespace date_builtins
