/*
 * Formats doubles with to_chars, which ignores the locale, and shortens decimal texts by rounding
 * their characters, away from zero on a 5; a carry through all kept decimals moves into the
 * integer digits.
 */
#include "engine/script/types/float_text.h"

#include <charconv>
#include <cmath>

std::string FixedText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double takes 309 integer digits, so with sign, point and six decimals 317
  // characters suffice.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one to the integer part ending just before `point`; the text is cut
// at the point.
void CarryIntoInteger(std::string& text, size_t point) {
  text.resize(point);
  // For -99, p stops after the minus sign and the inserted 1 gives -100.
  size_t p = point;
  while (p > 0 && text[p - 1] == '9') text[--p] = '0';
  if (p > 0 && IsDigit(text[p - 1])) {
    ++text[p - 1];
    return;
  }
  // Out of digits: a '1' goes in front of them (after a minus sign).
  text.insert(p, 1, '1');
}

bool RoundsUp(const std::string& text, size_t at) { return at < text.size() && text[at] >= '5' && text[at] <= '9'; }

}  // namespace

void CutFloatingTail(int n, std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return;
  size_t mark = point;  // the last digit that stays
  bool carry = false;
  if (n == 0 && RoundsUp(text, point + 1)) {
    carry = true;
  } else {
    int scanned = 0;
    size_t p = point + 1;
    for (; scanned < n && p < text.size() && IsDigit(text[p]); ++scanned, ++p)
      if (text[p] != '0') mark = p;
    if (scanned == n && n > 0 && RoundsUp(text, p)) {
      text.resize(p);
      carry = true;
      size_t q = p - 1;
      // Overflowing nines are dropped, not zeroed: 2.996 at two decimals loses both, mark falls
      // back to the point and the pending carry gives 3.
      while (q > point && text[q] == '9') {
        text.resize(q);
        if (mark >= q) mark = q - 1;
        --q;
      }
      if (q > point) {
        // The scan skipped this zero as trailing, but it becomes 1 and must stay: 1.206 gives
        // 1.21.
        if (text[q] == '0') mark = q;
        ++text[q];
        carry = false;
      }
    }
  }
  if (mark <= point) {
    if (carry)
      CarryIntoInteger(text, point);
    else
      text.resize(point);
    // A text like .4 has no integer digits left.
    if (text.empty() || text == "-") text += '0';
    return;
  }
  text.resize(mark + 1);
}
