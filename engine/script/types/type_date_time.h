// The script types of dates and times: "Time" (milliseconds since midnight)
// and "Date" (a day number), both 32-bit values with literals of their own,
// the enumerations "Month" and "DayOfWeek", the set "DaysInWeek" and the
// stream "TimeStream".
#pragma once

#include <cstdint>
#include <string>

#include "engine/script/types/type_numeric.h"

class DateTimeType : public TypeIntWord {
 public:
  enum class Kind { kTime, kDate };
  DateTimeType(const char* name, Kind kind);

  // Assignments read the type's literals.
  bool IsCustomized() override { return true; }
  // Its own values and 32-bit integers, floats and doubles.
  bool AcceptType(ObjType* from) override;
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
  // Times: "undefined", h:m[:s[:ms]], or a number with an optional unit
  // word (hours, minutes, seconds, milliseconds without one). Dates:
  // "undefined" or two or three parts between '/' or '-': day/month/year
  // when the first is 1 to 31, year/month/day for another number,
  // month/day/year after a month word. 4 with the value read, 0 with
  // nothing consumed.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;

  std::string TextOf(int32_t value) const;

 private:
  Kind kind_;
};

// The month of a month word by its first three letters, the first upper
// case ("JAN", "Jan" or "January" give 1); 0 for any other word.
int MonthOfWord(const char* word);

// Registers Time, Date, DaysInWeek, DayOfWeek, Month and TimeStream; a
// second call changes nothing.
void InitializeDateTimeClasses();
