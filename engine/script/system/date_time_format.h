// Dates and times as text: patterns of '%' fields ("%0d/%0m/%Y",
// "%h:%0n%a"), with month, weekday and AM/PM names translated through the
// application's languages, and the patterns made from a language's date and
// time formats.
#pragma once

#include <cstdint>
#include <string>

class NamedObject;
class LanguageSpec;

// Every field of `pattern` filled from the date and the time, names in the
// language of `object`. Without a pattern: month/day/year hour:minute and
// AM or PM.
std::string GetDateTimeString(NamedObject* object, int32_t date, int32_t time, const char* pattern);
// The date fields of `pattern` (time fields give nothing; a blank before a
// '%' and H, h, n or s ends the text), names in the application's
// language. Without a pattern: "<month name> <day>, <year>".
std::string FormatDateString(int32_t date, const char* pattern);
// The time fields of `pattern`; a date field is left out with the text up
// to the next '%'. Without a pattern: "hh:mm:ssAM" or "hh:mm:ssPM".
std::string FormatTimeString(int32_t time, const char* pattern);

// Field bits of GetDateTimeFormat.
enum DateTimeField : unsigned long {
  kFieldYear = 0x1,
  kFieldMonth = 0x2,
  kFieldDay = 0x4,
  kFieldWeekday = 0x8,
  kFieldTwelveHour = 0x10,
  kFieldHour = 0x20,
  kFieldMinute = 0x40,
  kFieldSecond = 0x80,
  kFieldMillisecond = 0x100,
};
// A pattern of the selected fields, taken from the language's date and
// time patterns (or the defaults "%w,%0m/%0d/%Y" and "%h:%0n:%0s%a").
std::string GetDateTimeFormat(const LanguageSpec* language, unsigned long fields);
