/*
 * Turns date and time values into text by filling the '%' fields of a pattern, and builds such
 * patterns from a language's formats. With a pattern, each formatter splits its values through
 * PartsOf, walks the pattern and gets the text of a field from FieldText, which sends names
 * through Translated. FormatDateString and FormatTimeString leave out the letters of the other
 * kind, so both can be given one combined pattern, such as GetDateTimeFormat returns.
 */
#include "engine/script/system/date_time_format.h"

#include <cstdio>
#include <cstring>

#include "engine/core/date_time.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/script_context.h"

namespace {

constexpr char kDefaultDatePattern[] = "%w,%0m/%0d/%Y";
constexpr char kDefaultTimePattern[] = "%h:%0n:%0s%a";
// Formatted dates and times are at most this long.
constexpr size_t kMaxFormattedLength = 1023;
constexpr const char* kMonthKeys[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Indexed by weekday from 0 for Sunday, whereas months count from 1.
constexpr const char* kDayKeys[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
// The key of a name out of range.
constexpr char kNoNameKey[] = "\t ";

struct DateTimeParts {
  short year = 0, month = 0, day = 0, weekday = 0;
  short hour = 0, minute = 0, second = 0, millisecond = 0;
  short hour12 = 0, pm = 0;
};

DateTimeParts PartsOf(int32_t date, int32_t time) {
  DateTimeParts p;
  GetDate(date, p.year, p.month, p.day, p.weekday);
  GetTime(time, p.hour, p.minute, p.second, p.millisecond);
  // Needed only as arguments: GetTime has already filled the minute and second of the parts.
  short minute, second;
  GetTime12(time, p.hour12, minute, second, p.pm);
  return p;
}

// `number` printed with at least `width` digits, zeros in front.
std::string Digits(int number, int width) {
  char text[16];
  // The width is a minimum and never cuts: 7 with width 2 gives "07", 2024 with width 2 stays
  // "2024".
  std::snprintf(text, sizeof text, "%0*d", width, number);
  return text;
}

std::string Translated(NamedObject* object, const char* key) {
  FontNode* font = nullptr;
  // Without a context the key itself is the text, so March reads "MAR". The font that the call
  // hands back is not used here.
  const char* text = g_scriptContext ? g_scriptContext->NationTranslation(object, key, font) : key;
  return text ? text : "";
}

const char* MonthKey(int month) { return month >= 1 && month <= 12 ? kMonthKeys[month - 1] : kNoNameKey; }
const char* DayKey(int weekday) { return weekday >= 0 && weekday <= 6 ? kDayKeys[weekday] : kNoNameKey; }
const char* MarkerKey(int pm) { return pm == 0 ? "AM" : pm == 1 ? "PM" : kNoNameKey; }

// A year; a negative one as its size followed by "BC".
std::string YearText(int year, int width) { return year < 0 ? Digits(-year, width) + "BC" : Digits(year, width); }

// The test for zero is needed because strchr also finds the terminator, so the end of a pattern
// would count as a letter.
bool IsDateLetter(char c) { return c && std::strchr("DdMmWwYy", c); }
bool IsTimeLetter(char c) { return c && std::strchr("HhNnSsTtAa", c); }

// The text of one field; nothing for a letter that is no field.
std::string FieldText(char letter, bool zero, const DateTimeParts& p, NamedObject* object) {
  // Case matters only for M and Y: 'M' is the month's name and 'm' its number, and 'Y' and 'y'
  // differ in their least number of digits.
  const int two = zero ? 2 : 1;
  switch (letter) {
    case 'D':
    case 'd':
      return Digits(p.day, two);
    case 'M':
      return Translated(object, MonthKey(p.month));
    case 'm':
      return Digits(p.month, two);
    case 'W':
    case 'w':
      return Translated(object, DayKey(p.weekday));
    case 'Y':
      return YearText(p.year, zero ? 4 : 1);
    case 'y':
      return YearText(p.year, 2);
    case 'H':
      return Digits(p.hour, two);
    case 'h':
      return Digits(p.hour12, two);
    case 'N':
    case 'n':
      return Digits(p.minute, two);
    case 'S':
    case 's':
      return Digits(p.second, two);
    case 'T':
    case 't':
      // Padded to four digits, so 45 gives "0045" for "%0t" and "45" for "%t".
      return Digits(p.millisecond, zero ? 4 : 1);
    case 'A':
    case 'a':
      return Translated(object, MarkerKey(p.pm));
    default:
      return {};
  }
}

// Walks the fields of `pattern`: `field` answers the text of each (the
// letter and whether a '0' asked for leading zeros); text outside fields is
// copied.
template <typename Field>
std::string ExpandPattern(const char* pattern, Field&& field) {
  std::string out;
  for (const char* c = pattern; *c; ++c) {
    if (*c != '%') {
      out += *c;
      continue;
    }
    // In "%0m" the step over '0' leaves c just before the letter, so both forms go on alike. A
    // pattern that ends in "%" or "%0" stops here, before the loop could run past the terminator.
    const bool zero = c[1] == '0';
    if (zero) ++c;
    if (!c[1]) break;
    out += field(*++c, zero);
  }
  return out;
}

std::string Capped(std::string text) {
  if (text.size() > kMaxFormattedLength) text.resize(kMaxFormattedLength);
  return text;
}

// The letter of a pattern segment that starts at '%'.
char SegmentLetter(const std::string& segment) {
  // For a bare "%" or "%0" the index equals the size, where std::string yields a zero character;
  // that matches no field, so the segment is not kept.
  return segment.size() > 1 && segment[1] == '0' ? segment[2] : segment[1];
}

// Cuts `pattern` into segments from each '%' to the next; text before the
// first '%' is dropped.
template <typename Keep>
void ForEachSegment(const char* pattern, Keep&& keep) {
  // A separator belongs to the field before it: "%w,%0m/%0d/%Y" is cut into "%w,", "%0m/", "%0d/"
  // and "%Y".
  const char* start = std::strchr(pattern, '%');
  while (start) {
    const char* end = std::strchr(start + 1, '%');
    std::string segment = end ? std::string(start, end) : std::string(start);
    keep(segment);
    start = end;
  }
}

// An empty pattern counts as missing, just like a null one.
const char* PatternOr(const char* pattern, const char* fallback) { return pattern && *pattern ? pattern : fallback; }

}  // namespace

std::string GetDateTimeString(NamedObject* object, int32_t date, int32_t time, const char* pattern) {
  const DateTimeParts p = PartsOf(date, time);
  if (!pattern) {
    char text[96];
    std::snprintf(text, sizeof text, "%2d/%d/%2d %2d:%02d%s", p.month, p.day, p.year, p.hour12, p.minute,
                  p.pm ? "PM" : "AM");
    return text;
  }
  return ExpandPattern(pattern, [&](char letter, bool zero) { return FieldText(letter, zero, p, object); });
}

std::string FormatDateString(int32_t date, const char* pattern) {
  // The zero time only completes the parts; no time field is printed from it.
  const DateTimeParts p = PartsOf(date, 0);
  if (!pattern) {
    char text[48];
    std::snprintf(text, sizeof text, " %d, %4d", p.day, p.year);
    return Capped(Translated(nullptr, MonthKey(p.month)) + text);
  }
  // A combined pattern gives its date part: the text ends at a blank
  // before the first time field.
  std::string datePart = pattern;
  // Cuts "%m/%d/%Y %H:%0n" down to "%m/%d/%Y", so the colon between the time fields doesn't end up
  // in the date. Adding 2 to i, rather than taking 2 from the size, keeps the unsigned comparison
  // right for patterns shorter than two characters.
  for (size_t i = 0; i + 2 < datePart.size(); ++i)
    if (datePart[i] == ' ' && datePart[i + 1] == '%' && std::strchr("Hhns", datePart[i + 2])) {
      datePart.resize(i);
      break;
    }
  return Capped(ExpandPattern(datePart.c_str(), [&](char letter, bool zero) {
    return IsDateLetter(letter) ? FieldText(letter, zero, p, nullptr) : std::string();
  }));
}

std::string FormatTimeString(int32_t time, const char* pattern) {
  const DateTimeParts p = PartsOf(0, time);
  if (!pattern) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d%s", p.hour12, p.minute, p.second, p.pm ? "PM" : "AM");
    return text;
  }
  std::string out;
  for (const char* c = pattern; *c; ++c) {
    if (*c != '%') {
      out += *c;
      continue;
    }
    if (IsDateLetter(c[1])) {
      // A date field goes with the text after it, up to the next field.
      const char* next = std::strchr(c + 1, '%');
      // No field follows, so the rest of the pattern belongs to the date field and the text is
      // complete.
      if (!next) break;
      // One short of the next '%', because the loop's own step then lands on it: in "%d/%h" c
      // moves to the '/' and the walk goes on at "%h".
      c = next - 1;
      continue;
    }
    const bool zero = c[1] == '0';
    if (zero) ++c;
    if (!c[1]) break;
    ++c;
    // Other letters are consumed without giving text.
    if (IsTimeLetter(*c)) out += FieldText(*c, zero, p, nullptr);
  }
  return Capped(out);
}

std::string GetDateTimeFormat(const LanguageSpec* language, unsigned long fields) {
  const char* datePattern = PatternOr(language ? language->dateFormat : nullptr, kDefaultDatePattern);
  const char* timePattern = PatternOr(language ? language->timeFormat : nullptr, kDefaultTimePattern);
  std::string out;
  // The mask covers the four date bits, year to weekday; 0x1F0 below covers the five time bits.
  if (fields & 0x0F)
    ForEachSegment(datePattern, [&](const std::string& segment) {
      const char letter = SegmentLetter(segment);
      // The fields keep the order of the language's pattern, whatever the order of the bits: year,
      // month and day give "%0m/%0d/%Y" with the default.
      const bool kept = ((letter == 'Y' || letter == 'y') && (fields & kFieldYear)) ||
                        ((letter == 'M' || letter == 'm') && (fields & kFieldMonth)) ||
                        ((letter == 'D' || letter == 'd') && (fields & kFieldDay)) ||
                        ((letter == 'W' || letter == 'w') && (fields & kFieldWeekday));
      if (kept) out += segment;
    });
  if (fields & 0x1F0) {
    // Added even when no date field was chosen, so a pattern of time fields alone starts with a
    // blank. In a combined one, this blank before an hour field is where FormatDateString ends the
    // date.
    out += ' ';
    ForEachSegment(timePattern, [&](const std::string& segment) {
      const char letter = SegmentLetter(segment);
      const bool kept = ((letter == 'N' || letter == 'n') && (fields & kFieldMinute)) ||
                        ((letter == 'S' || letter == 's') && (fields & kFieldSecond)) ||
                        ((letter == 'T' || letter == 't') && (fields & kFieldMillisecond)) ||
                        ((letter == 'A' || letter == 'a') && (fields & kFieldTwelveHour));
      if (kept) {
        out += segment;
      } else if ((letter == 'H' || letter == 'h') && (fields & kFieldHour)) {
        std::string hour = segment;
        // The twelve-hour bit decides the letter's case, not the language's pattern, and the zero
        // flag and separator are kept: without that bit "%0h:" becomes "%0H:". The letter is at
        // index 2 behind a '0', otherwise at 1.
        hour[segment[1] == '0' ? 2 : 1] = (fields & kFieldTwelveHour) ? 'h' : 'H';
        out += hour;
      }
    });
  }
  return out;
}
