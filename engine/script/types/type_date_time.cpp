/*
 * Reads, prints and registers the time and date types, whose values are packed into one 32-bit
 * integer. ReadInstanceValue saves the lexer state and lets ReadTime or ReadDate consume tokens;
 * when they fail it puts the state back, so the helpers below may give up halfway through a
 * literal. SetTime and SetDate pack the parts, and TextOf unpacks them into text the readers take
 * again. One reserved value, kUndefinedDateTime, stands for "undefined" in both types.
 */
#include "engine/script/types/type_date_time.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/date_time.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/kernel_value_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"

namespace {

constexpr char kUndefinedWord[] = "undefined";
// The position matters twice: MonthOfWord answers it plus one (JAN is 1), while the enumeration
// "Month" uses it as the code (JAN is 0).
constexpr const char* kMonthWords[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Shared by the set and the enumeration of days, so SUN is bit 0 in one and code 0 in the other.
constexpr const char* kDayWords[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// An instance of Time or Date: the 32-bit value it holds.
class DateTimeLiteral : public ObjectLiteral {
 public:
  DateTimeLiteral(const char* name, NamedNode* parent, ObjType* type) : ObjectLiteral(type, name, parent) {}
  bool ToValue(TaggedValue& out) override {
    Value v = ZeroValue();
    v.i = value;
    out = TaggedValue(MyClass(), v);
    return true;
  }
  void* ValueAddress() override { return &value; }
  unsigned ValueSize() override { return unsigned(sizeof(value)); }
  int32_t value = 0;

 protected:
  ValueType StoredKind() override { return kValueInt; }
  void Store(Value v) override { value = v.i; }
};

bool IsAcceptedNumber(ValueType code) { return code == kValueInt || code == kValueFloat || code == kValueDouble; }

bool IsNumber(unsigned long sym) { return sym == kSymInteger || sym == kSymFloat || sym == kSymDouble; }

bool IsOperatorToken(Lexica& lexer, char c) { return lexer.Sym() == kSymOperator && lexer.IsOperator(c); }

bool IsUndefinedWord(Lexica& lexer) {
  return lexer.Sym() == kSymIdentifier && std::strcmp(lexer.Text(), kUndefinedWord) == 0;
}

// An integer token as the decimal number its digits write: clock times and
// dates write "09", which the lexer reads as octal.
double DecimalOf(Lexica& lexer) {
  int64_t number = 0;
  const char* text = lexer.Text();
  const char* end = text + std::strlen(text);
  const auto [rest, error] = std::from_chars(text, end, number);
  // Falls back on the lexer's value when the digits do not cover the whole token or overflow: "09"
  // gives 9 here, but in "0x1F" the parse stops at the "x" and IntVal() answers.
  return error == std::errc() && rest == end ? double(number) : double(lexer.IntVal());
}

// A number with an optional sign in front; false (the caller restores)
// when none.
bool ReadSignedNumber(Lexica& lexer, double& number, bool negative = false) {
  // `negative` may come in set by a date separator that carried the sign. A sign token found here
  // replaces it rather than combining with it. The sign is consumed before the number is tested,
  // hence the need to restore on failure.
  if (IsOperatorToken(lexer, '-') || IsOperatorToken(lexer, '+')) {
    negative = IsOperatorToken(lexer, '-');
    lexer.GetSym();
  }
  if (!IsNumber(lexer.Sym())) return false;
  number = lexer.Sym() == kSymInteger ? DecimalOf(lexer) : lexer.DoubleVal();
  if (negative) number = -number;
  lexer.GetSym();
  return true;
}

// Milliseconds per unit of a unit word; 0 for a word that is no unit.
double UnitOfWord(const char* word) {
  // The first letter decides for hours and seconds, so "h" and "hours" mean the same. Only words
  // with "m" need a closer look.
  switch (word[0]) {
    case 'H':
    case 'h':
      return 3'600'000;
    case 'S':
    case 's':
      return 1'000;
    case 'M':
    case 'm': {
      // "ms" gives 1 and "min" gives 60,000. Testing word[1] before word[2] keeps a lone "m" from
      // being read past its end.
      const bool milli = word[1] == 's' || (word[1] && word[2] == 'S');
      return milli ? 1 : 60'000;
    }
    default:
      return 0;
  }
}

// Converting a NaN or an out-of-range double to an integer is undefined, so both are dealt with
// first. 600 hours are 2,160,000,000 ms and become INT32_MAX.
int32_t TruncatedMilliseconds(double value) {
  if (std::isnan(value)) return 0;
  return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

// A field of a clock time as its 16 bits hold it: a number out of their
// range is cut to the nearest they can.
short ClockField(double value) { return short(std::clamp(value, double(SHRT_MIN), double(SHRT_MAX))); }

// hours:minutes[:seconds[:milliseconds]], the first integer read.
int32_t ReadClockTime(Lexica& lexer, double hours) {
  // Parts that are not written stay 0: "9:05" gives 9, 5, 0, 0.
  short parts[4] = {ClockField(hours), 0, 0, 0};
  for (int i = 1; i < 4 && lexer.Sym() == kSymColon; ++i) {
    lexer.GetSym();
    // The colon is already consumed at this point; the time is made from the parts read so far.
    if (lexer.Sym() != kSymInteger) break;
    parts[i] = ClockField(DecimalOf(lexer));
    lexer.GetSym();
  }
  int32_t time = 0;
  SetTime(time, parts[0], parts[1], parts[2], parts[3]);
  return time;
}

bool ReadTime(Lexica& lexer, int32_t& time) {
  if (IsUndefinedWord(lexer)) {
    lexer.GetSym();
    time = kUndefinedDateTime;
    return true;
  }
  double number = 0;
  // Only an unsigned integer can begin a clock time, so it is read apart from other numbers and
  // the next token checked for a colon. Without one it goes on as a plain number that may have a
  // unit.
  if (lexer.Sym() == kSymInteger) {
    number = DecimalOf(lexer);
    lexer.GetSym();
    if (lexer.Sym() == kSymColon) {
      time = ReadClockTime(lexer, number);
      return true;
    }
  } else if (!ReadSignedNumber(lexer, number)) {
    return false;
  }
  double unit = 1;
  // A word that is no unit stays in the lexer for whoever reads next. "90 s" gives 90,000 and a
  // bare 90 gives 90.
  if (lexer.Sym() == kSymIdentifier && UnitOfWord(lexer.Text()) != 0) {
    unit = UnitOfWord(lexer.Text());
    lexer.GetSym();
  }
  time = TruncatedMilliseconds(number * unit);
  return true;
}

// The lexer can deliver a separator and the sign after it as one operator token, so the joined
// forms count as separators too.
bool IsDateSeparator(Lexica& lexer) {
  if (lexer.Sym() != kSymOperator) return false;
  const char* text = lexer.Text();
  return std::strcmp(text, "/") == 0 || std::strcmp(text, "-") == 0 || std::strcmp(text, "/-") == 0 ||
         std::strcmp(text, "--") == 0;
}

// Consumes a separator; true when it carries the sign of the next part
// ("/-44" reads as "/" and "-44").
bool TakeSeparator(Lexica& lexer) {
  // The text has to be examined before GetSym() moves on to the next token.
  const bool negative = std::strcmp(lexer.Text(), "/-") == 0 || std::strcmp(lexer.Text(), "--") == 0;
  lexer.GetSym();
  return negative;
}

// One part of a date: a number, or a month word where `monthWord` allows.
bool ReadDatePart(Lexica& lexer, bool monthWord, int& part, bool negative = false) {
  if (monthWord && lexer.Sym() == kSymIdentifier && MonthOfWord(lexer.Text()) != 0) {
    part = MonthOfWord(lexer.Text());
    lexer.GetSym();
    return true;
  }
  double number = 0;
  if (!ReadSignedNumber(lexer, number, negative)) return false;
  // Cut to the range of 16 bits so that the casts to short in ReadDate cannot wrap: 40000 becomes
  // 32767.
  part = int(std::clamp(number, -32768.0, 32767.0));
  return true;
}

bool ReadDate(SYCompiler& compiler, int32_t& date) {
  Lexica& lexer = compiler.Lexer();
  if (IsUndefinedWord(lexer)) {
    lexer.GetSym();
    date = kUndefinedDateTime;
    return true;
  }
  // Has to be noted before the first part is read, since afterwards a month word is just a number
  // from 1 to 12.
  const bool monthFirst = lexer.Sym() == kSymIdentifier && MonthOfWord(lexer.Text()) != 0;
  int first = 0;
  if (!ReadDatePart(lexer, true, first)) return false;
  // A lone number is an Int, not a date.
  if (!IsDateSeparator(lexer)) return false;
  int second = 0;
  // TakeSeparator runs as an argument, so the separator is gone from the lexer before ReadDatePart
  // looks for the number.
  if (!ReadDatePart(lexer, true, second, TakeSeparator(lexer))) return false;
  int third = 0;
  // The separator test comes first so that TakeSeparator consumes nothing else. If no number
  // follows, the error is reported, the third part stays 0 and the date is still made.
  if (IsDateSeparator(lexer) && !ReadDatePart(lexer, false, third, TakeSeparator(lexer)))
    compiler.Error("IntegerWanted");
  int year = 0, month = 0, day = 0;
  // "DEC/24/1999", "24/12/1999" and "1999/12/24" all give day 24, month 12, year 1999. With two
  // parts the last field is 0: the year in "24/12", the day in "1999/12".
  if (monthFirst) {
    month = first, day = second, year = third;
  } else if (first >= 1 && first <= 31) {
    day = first, month = second, year = third;
  } else {
    year = first, month = second, day = third;
  }
  SetDate(date, short(year), short(month), short(day));
  return true;
}

// Members named in order get the codes (or bits) 0, 1, 2 ...
template <typename T>
void AddMembers(T* type, std::span<const char* const> names) {
  unsigned short next = 0;
  for (const char* name : names) type->AddName(name, next++);
}

}  // namespace

// The three characters are tested in order, so a short word is never read past its end. Letters
// after the third are ignored: "March" is compared as "MAR" and gives 3.
int MonthOfWord(const char* word) {
  if (!word || !std::isupper(static_cast<unsigned char>(word[0])) || !word[1] || !word[2]) return 0;
  const char upper[3] = {word[0], char(std::toupper(static_cast<unsigned char>(word[1]))),
                         char(std::toupper(static_cast<unsigned char>(word[2])))};
  for (int m = 0; m < 12; ++m)
    if (std::strncmp(upper, kMonthWords[m], 3) == 0) return m + 1;
  return 0;
}

DateTimeType::DateTimeType(const char* name, Kind kind) : TypeIntWord(name, KernelType(kKernelIntegral)), kind_(kind) {
  DeclareValueField(this);
}

bool DateTimeType::AcceptType(ObjType* from) {
  return from == this || (from && IsAcceptedNumber(from->GetValueType()));
}

NamedObject* DateTimeType::NewObject(const char* name, NamedObject* parent) {
  // The cast is not checked: a parent that is not null must really be a NamedNode.
  return new DateTimeLiteral(name, static_cast<NamedNode*>(parent), this);
}

std::string DateTimeType::TextOf(int32_t value) const {
  // Tested before unpacking, because the reserved value is not to be split into fields.
  if (value == kUndefinedDateTime) return kUndefinedWord;
  if (kind_ == Kind::kDate) {
    short year, month, day, weekday;
    GetDate(value, year, month, day, weekday);
    return std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
  }
  short hour, minute, second, millisecond;
  GetTime(value, hour, minute, second, millisecond);
  std::string text = std::to_string(hour) + ":" + std::to_string(minute);
  // Seconds are written whenever milliseconds are, even as 0, so that each number keeps its place:
  // a quarter of a second past 9:05 is "9:5:0:250". Fields are not padded with zeros.
  if (second != 0 || millisecond != 0) text += ":" + std::to_string(second);
  if (millisecond != 0) text += ":" + std::to_string(millisecond);
  return text;
}

void DateTimeType::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  int32_t v = 0;
  // Copied rather than read through a cast pointer, so the address need not be aligned.
  std::memcpy(&v, address, sizeof v);
  out.PutString(TextOf(v).c_str());
}

long DateTimeType::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  LexicaStatus start;
  lexer.GetStatus(start);
  int32_t value = 0;
  const bool read = kind_ == Kind::kTime ? ReadTime(lexer, value) : ReadDate(*compiler, value);
  if (!read) {
    // A failed read may already have consumed a sign or the first part of a date; going back lets
    // the caller try the same tokens as something else.
    lexer.SetStatus(start);
    return 0;
  }
  Value v = ZeroValue();
  v.i = value;
  out = TaggedValue(this, v);
  return 4;
}

void InitializeDateTimeClasses() {
  // The slot of "Time" also serves as the mark that this has run, so it is filled first. The new
  // type is kept because "TimeStream" needs it as its element.
  if (!g_scriptContext || KernelType(kKernelTime)) return;
  auto* time = PutKernelType(kKernelTime, new DateTimeType("Time", DateTimeType::Kind::kTime));
  PutKernelType(kKernelDate, new DateTimeType("Date", DateTimeType::Kind::kDate));
  AddMembers(new TypeSet("DaysInWeek"), kDayWords);
  AddMembers(new TypeEnum("DayOfWeek"), kDayWords);
  AddMembers(new TypeEnum("Month"), kMonthWords);
  new TypeStream("TimeStream", time);
}
