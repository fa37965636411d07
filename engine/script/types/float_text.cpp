#include "engine/script/types/float_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

std::string FixedText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one to the integer part ending just before `point`; the text is cut
// at the point.
void CarryIntoInteger(char* text, char* point) {
  *point = 0;
  char* p = point - 1;
  while (p >= text && *p == '9') *p-- = '0';
  if (p >= text && IsDigit(*p)) {
    ++*p;
    return;
  }
  // Out of digits: a '1' goes in front of them (after a minus sign).
  char* first = p + 1;
  std::memmove(first + 1, first, std::strlen(first) + 1);
  *first = '1';
}

}  // namespace

void CutFloatingTail(int n, char* text) {
  char* point = std::strchr(text, '.');
  if (!point) return;
  char* mark = point;
  bool carry = false;
  if (n == 0 && point[1] >= '5' && point[1] <= '9') {
    carry = true;
  } else {
    int scanned = 0;
    char* p = point + 1;
    for (; scanned < n && IsDigit(*p); ++scanned, ++p)
      if (*p != '0') mark = p;
    if (scanned == n && n > 0 && *p >= '5' && *p <= '9') {
      *p = 0;
      carry = true;
      char* q = p - 1;
      while (q > point && *q == '9') {
        *q = 0;
        if (mark >= q) mark = q - 1;
        --q;
      }
      if (q > point) {
        if (*q == '0') mark = q;
        ++*q;
        carry = false;
      }
    }
  }
  if (mark <= point) {
    if (carry)
      CarryIntoInteger(text, point);
    else
      *point = 0;
    if (!text[0] || (text[0] == '-' && !text[1])) std::strcat(text, "0");
    return;
  }
  mark[1] = 0;
}
