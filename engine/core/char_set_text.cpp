/*
 * Searches, compares, cuts and rewrites text held as raw bytes, in one of three modes: single
 * bytes, double-byte characters with a lead byte, or 16-bit units. CharModeOf derives the mode
 * from a character set, and callers pass it to most of the other functions. Unit mode decodes with
 * UnitsOf, works on the units and encodes back with BytesOf, so text behind a zero unit is
 * dropped. The four index searches share the Search class, which counts in elements inside but
 * reports byte positions.
 */
#include "engine/core/char_set_text.h"

#include <algorithm>
#include <climits>

#include "engine/core/paths.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// Folds ASCII letters alone, independent of the locale; bytes from 0x80 up must match exactly.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Both pointers must have n readable bytes; callers compare the sizes first.
bool SameNoCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameNoCase(a.data(), b.data(), a.size());
}

// Widens a byte as a signed char: 0x41 stays 0x0041, but 0xE9 becomes 0xFFE9.
uint16_t SignExtended(char byte) { return uint16_t(int16_t(int8_t(byte))); }

int ClampedInt(int64_t number) { return int(std::clamp<int64_t>(number, INT_MIN, INT_MAX)); }

// The units of a text: its bytes in pairs, low byte first, up to a zero unit.
std::u16string UnitsOf(std::string_view bytes) {
  std::u16string units;
  units.reserve((bytes.size() + 1) / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const unsigned low = uint8_t(bytes[i]);
    // An odd last byte gets a zero high byte, so the three bytes 41 00 42 give the units 0x0041
    // and 0x0042.
    const unsigned high = i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0;
    const char16_t unit = char16_t(low | high << 8);
    if (!unit) break;
    units.push_back(unit);
  }
  return units;
}

// The reverse of UnitsOf, always an even number of bytes: three bytes decoded and encoded again
// come back as four.
std::string BytesOf(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  return bytes;
}

// The bytes of the double-byte character at `at`: two from a lead byte,
// unless the text ends after it.
size_t DoubleByteCharSize(std::string_view text, size_t at) {
  return uint8_t(text[at]) >= 0x80 && at + 1 < text.size() ? 2 : 1;
}

size_t FindExact(std::string_view text, std::string_view pattern, size_t from) { return text.find(pattern, from); }

// The two searches differ on an empty pattern: the exact one matches it at `from`, the case-blind
// one finds nothing.
size_t FindBytes(std::string_view text, std::string_view pattern, size_t from, bool noCase) {
  return noCase ? FindTextNoCase(text, pattern, from) : FindExact(text, pattern, from);
}

// The last match that starts at or before `last`.
size_t FindLastBytes(std::string_view text, std::string_view pattern, size_t last, bool noCase) {
  if (!noCase) return text.rfind(pattern, last);
  if (pattern.empty() || pattern.size() > text.size()) return kNone;
  // The index starts one too high because the condition decrements it before use, which lets
  // offset 0 be tried without unsigned wrap. With 5 bytes of text, a pattern of 2 and no limit,
  // offsets 3, 2, 1 and 0 are tried.
  for (size_t i = std::min(last, text.size() - pattern.size()) + 1; i-- > 0;)
    if (SameNoCase(text.data() + i, pattern.data(), pattern.size())) return i;
  return kNone;
}

// A text and a pattern as the mode compares them: bytes, or units in the
// unit mode. Offsets count elements (bytes or units).
class Search {
 public:
  // Keeps views of the byte texts, not copies, so both must outlive the object. Case is ignored in
  // single-byte mode alone, whatever `checkcase` says in the others.
  Search(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase)
      : unicode_(mode == CharMode::kUnicode),
        noCase_(mode == CharMode::kSingleByte && !checkcase),
        bytes_(text),
        pattern_(pattern) {
    if (!unicode_) return;
    units_ = UnitsOf(text);
    patternUnits_ = UnitsOf(pattern);
  }

  size_t Size() const { return unicode_ ? units_.size() : bytes_.size(); }
  size_t PatternSize() const { return unicode_ ? patternUnits_.size() : pattern_.size(); }
  // The single-byte mode finds only a pattern that is there and fits.
  bool SingleByteFits() const { return !pattern_.empty() && pattern_.size() <= bytes_.size(); }

  size_t Find(size_t from) const {
    if (unicode_) return from > units_.size() ? kNone : std::u16string_view(units_).find(patternUnits_, from);
    return FindBytes(bytes_, pattern_, from, noCase_);
  }
  size_t FindLast(size_t last) const {
    return unicode_ ? std::u16string_view(units_).rfind(patternUnits_, last)
                    : FindLastBytes(bytes_, pattern_, last, noCase_);
  }
  // The last match of an empty pattern: every element but the end matches,
  // and an empty text matches at its start.
  size_t LastOfEmpty(size_t last) const { return std::min(last, Size() ? Size() - 1 : 0); }
  // The element holding the byte position.
  size_t ElementAt(size_t position) const { return unicode_ ? position / 2 : position; }
  // Turns an element back into a byte offset: unit 3 is reported as 6, and no match as -1.
  int Position(size_t element) const {
    return element == kNone ? -1 : ClampedInt(int64_t(unicode_ ? element * 2 : element));
  }

 private:
  bool unicode_;
  bool noCase_;
  std::string_view bytes_;
  std::string_view pattern_;
  std::u16string units_;
  std::u16string patternUnits_;
};

// Maps the 26 letters starting at `from` and leaves every other value alone. The cast back to the
// element's type is needed because the arithmetic yields int.
std::string CaseMapped(std::string_view text, CharMode mode, char from, char to) {
  const auto map = [from, to](auto c) { return c >= from && c <= from + 25 ? decltype(c)(c - from + to) : c; };
  if (mode == CharMode::kUnicode) {
    std::u16string units = UnitsOf(text);
    std::transform(units.begin(), units.end(), units.begin(), map);
    return BytesOf(units);
  }
  std::string bytes(text);
  std::transform(bytes.begin(), bytes.end(), bytes.begin(), map);
  return bytes;
}

// Appends `chunk` unless the result would pass the replacement cap.
bool AppendCapped(std::string& out, std::string_view chunk) {
  // The subtraction cannot wrap: `out` starts empty and grows only through this function, so it
  // never exceeds the cap.
  if (chunk.size() > kMaxReplacedText - out.size()) return false;
  out.append(chunk);
  return true;
}

// The pattern must not be empty, or `from` would stop advancing; ReplaceText rules that out.
// Inserted text is not searched again. For "aXbX" with "X" replaced by "--", the pieces are "a",
// "--", "b", "--" and an empty tail.
std::optional<std::string> ReplaceBytes(std::string_view text, std::string_view pattern, std::string_view replacement,
                                        bool noCase) {
  std::string out;
  size_t from = 0;
  for (size_t hit; (hit = FindBytes(text, pattern, from, noCase)) != kNone; from = hit + pattern.size())
    if (!AppendCapped(out, text.substr(from, hit - from)) || !AppendCapped(out, replacement)) return std::nullopt;
  if (!AppendCapped(out, text.substr(from))) return std::nullopt;
  return out;
}

std::optional<std::string> ReplaceUnits(std::string_view text, std::string_view pattern, std::string_view replacement) {
  const std::u16string units = UnitsOf(text);
  const std::u16string patternUnits = UnitsOf(pattern);
  // Encoded once before the loop, which also cuts the replacement at a zero unit and pads an odd
  // last byte, so the units after it stay aligned.
  const std::string replacementBytes = BytesOf(UnitsOf(replacement));
  if (units.empty() || patternUnits.empty()) return std::string();
  const std::u16string_view view(units);
  std::string out;
  size_t from = 0;
  for (size_t hit; (hit = view.find(patternUnits, from)) != kNone; from = hit + patternUnits.size())
    if (!AppendCapped(out, BytesOf(view.substr(from, hit - from))) || !AppendCapped(out, replacementBytes))
      return std::nullopt;
  if (!AppendCapped(out, BytesOf(view.substr(from)))) return std::nullopt;
  return out;
}

}  // namespace

// Any set that is neither the Unicode one nor 4 to 7 is handled as single bytes.
CharMode CharModeOf(uint16_t charSet) {
  if (charSet == char_set::kUnicode) return CharMode::kUnicode;
  if (charSet >= 4 && charSet <= 7) return CharMode::kDoubleByte;
  return CharMode::kSingleByte;
}

int StrCharCount(std::string_view text, CharMode mode) {
  switch (mode) {
    case CharMode::kUnicode:
      return int(UnitsOf(text).size());
    case CharMode::kDoubleByte: {
      int count = 0;
      // Steps over whole characters: 41 81 40 counts as two, and a lead byte that ends the text
      // counts as one.
      for (size_t at = 0; at < text.size(); at += DoubleByteCharSize(text, at)) ++count;
      return count;
    }
    case CharMode::kSingleByte:
      break;
  }
  return int(text.size());
}

// In unit mode this can differ from the size of the text: 41 00 42 gives 4 because the odd byte is
// padded, and a zero unit ends the count early.
int StrByteLength(std::string_view text, CharMode mode) {
  return mode == CharMode::kUnicode ? int(UnitsOf(text).size() * 2) : int(text.size());
}

size_t FindTextNoCase(std::string_view text, std::string_view pattern, size_t from) {
  if (pattern.empty() || pattern.size() > text.size()) return kNone;
  const char first = Fold(pattern[0]);
  // The folded first byte is tested before the rest, which spares most offsets the longer
  // comparison. The loop bound keeps the whole pattern inside the text.
  for (size_t i = from; i + pattern.size() <= text.size(); ++i)
    if (Fold(text[i]) == first && SameNoCase(text.data() + i + 1, pattern.data() + 1, pattern.size() - 1)) return i;
  return kNone;
}

// The low byte comes first, the order in which CharNth packs a double-byte character: 0x4081
// becomes 81 40. A zero low byte gives an empty text even when the high byte is set.
std::string CharToText(uint16_t c) {
  std::string text;
  if (!(c & 0xFF)) return text;
  text.push_back(char(c & 0xFF));
  if (c >> 8) text.push_back(char(c >> 8));
  return text;
}

std::string CharArgText(uint16_t c, CharMode mode) {
  switch (mode) {
    case CharMode::kUnicode:
      // Unit mode keeps both bytes, zero or not, so 0x0041 becomes 41 00.
      return c ? BytesOf(std::u16string(1, char16_t(c))) : std::string();
    case CharMode::kDoubleByte:
      return CharToText(c);
    case CharMode::kSingleByte:
      break;
  }
  // Dropping the high byte undoes the sign extension of CharNth and CharAt: 0xFFE9 becomes the
  // byte E9 again.
  return (c & 0xFF) ? std::string(1, char(c & 0xFF)) : std::string();
}

// `checkcase` counts for the ANSI set alone. Unit text is always compared exactly, and the
// remaining sets always ignore ASCII case.
bool TextEqual(std::string_view a, std::string_view b, uint16_t charSet, bool checkcase) {
  if (charSet == char_set::kAnsi) return checkcase ? a == b : EqualNoCase(a, b);
  if (CharModeOf(charSet) == CharMode::kUnicode) return UnitsOf(a) == UnitsOf(b);
  return EqualNoCase(a, b);
}

// As in TextEqual, `checkcase` counts for the ANSI set alone, but here the other byte sets are
// searched exactly. An empty part is contained in byte text, except in the case-blind ANSI search,
// which never finds it.
bool TextContains(std::string_view text, std::string_view part, uint16_t charSet, bool checkcase) {
  if (charSet == char_set::kAnsi && !checkcase) return FindTextNoCase(text, part) != kNone;
  if (CharModeOf(charSet) == CharMode::kUnicode) {
    const std::u16string units = UnitsOf(text);
    return !units.empty() && units.find(UnitsOf(part)) != kNone;
  }
  return FindExact(text, part, 0) != kNone;
}

uint16_t CharNth(std::string_view text, int n, CharMode mode) {
  if (n < 0) return 0;
  switch (mode) {
    case CharMode::kUnicode: {
      const std::u16string units = UnitsOf(text);
      return size_t(n) < units.size() ? uint16_t(units[size_t(n)]) : 0;
    }
    case CharMode::kDoubleByte:
      for (size_t at = 0; at < text.size(); at += DoubleByteCharSize(text, at)) {
        // `n` counts down once per whole character, so the body below runs at the start of the
        // wanted one.
        if (n-- > 0) continue;
        const uint16_t lead = uint8_t(text[at]);
        // The lead byte goes low and the second byte high: 81 40 answers 0x4081.
        return DoubleByteCharSize(text, at) == 2 ? uint16_t(lead | uint8_t(text[at + 1]) << 8) : lead;
      }
      return 0;
    case CharMode::kSingleByte:
      break;
  }
  return size_t(n) < text.size() ? SignExtended(text[size_t(n)]) : 0;
}

// Unlike CharNth, `n` is a byte offset in double-byte mode too, so the answer there is one
// sign-extended byte, never a pair.
uint16_t CharAt(std::string_view text, int n, CharMode mode) {
  if (n < 0) return 0;
  if (mode == CharMode::kUnicode) {
    const std::u16string units = UnitsOf(text);
    return size_t(n) < units.size() ? uint16_t(units[size_t(n)]) : 0;
  }
  return size_t(n) < text.size() ? SignExtended(text[size_t(n)]) : 0;
}

// Turns a character number into a byte offset. Only double-byte mode looks at the text and stops
// at its end: in 41 81 40, character 2 starts at offset 3, and a larger or negative number gives 3
// or 0. The other modes do not check the number against the text.
int CharIndex(std::string_view text, int n, CharMode mode) {
  switch (mode) {
    case CharMode::kUnicode:
      return ClampedInt(int64_t(n) * 2);
    case CharMode::kDoubleByte: {
      size_t at = 0;
      for (; n > 0 && at < text.size(); --n) at += DoubleByteCharSize(text, at);
      return int(at);
    }
    case CharMode::kSingleByte:
      break;
  }
  return n;
}

int FirstIndex(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase) {
  const Search search(text, pattern, mode, checkcase);
  // An empty pattern gives -1 in single-byte mode, while in the other modes it matches at position
  // 0.
  if (mode == CharMode::kSingleByte && !search.SingleByteFits()) return -1;
  return search.Position(search.Find(0));
}

int LastIndex(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase) {
  const Search search(text, pattern, mode, checkcase);
  if (mode == CharMode::kSingleByte && !search.SingleByteFits()) return -1;
  // A plain backward search would place an empty pattern one past the last element. This keeps it
  // on the last one: three units answer byte offset 4, not 6.
  if (!search.PatternSize()) return search.Position(search.LastOfEmpty(kNone));
  return search.Position(search.FindLast(kNone));
}

int NextIndex(std::string_view text, std::string_view pattern, int index, CharMode mode, bool checkcase) {
  // As unsigned, a negative index becomes a huge one, so a single comparison rejects both ends.
  if (unsigned(StrByteLength(text, mode)) <= unsigned(index)) return -1;
  const Search search(text, pattern, mode, checkcase);
  // The search resumes one element later, not one byte: in unit mode, indexes 2 and 3 both lie in
  // unit 1 and continue at unit 2.
  const size_t start = search.ElementAt(size_t(index)) + 1;
  if (start >= search.Size()) return -1;
  if (mode == CharMode::kSingleByte && !search.SingleByteFits()) return -1;
  return search.Position(search.Find(start));
}

int PrevIndex(std::string_view text, std::string_view pattern, int index, CharMode mode, bool checkcase) {
  if (index <= 0) return -1;
  const Search search(text, pattern, mode, checkcase);
  if (mode == CharMode::kSingleByte && !search.SingleByteFits()) return -1;
  // The match must start in or before the element holding the byte ahead of `index`: in unit mode,
  // index 4 gives byte 3 and so unit 1.
  const size_t last = search.ElementAt(size_t(index) - 1);
  if (!search.PatternSize()) return search.Position(search.LastOfEmpty(last));
  return search.Position(search.FindLast(last));
}

bool StartsWith(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase) {
  // The temporary units live until the end of the full expression, so the view stays valid during
  // the test.
  if (mode == CharMode::kUnicode) return std::u16string_view(UnitsOf(text)).starts_with(UnitsOf(pattern));
  if (mode == CharMode::kSingleByte) {
    // An empty pattern is refused here, while the other two modes accept it as a prefix.
    if (pattern.empty() || pattern.size() > text.size()) return false;
    if (!checkcase) return SameNoCase(text.data(), pattern.data(), pattern.size());
  }
  return text.starts_with(pattern);
}

bool EndsWith(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase) {
  if (mode == CharMode::kUnicode) {
    const std::u16string units = UnitsOf(text);
    // An empty unit text ends with nothing, not even an empty pattern, which differs from
    // StartsWith.
    return !units.empty() && std::u16string_view(units).ends_with(UnitsOf(pattern));
  }
  if (mode == CharMode::kSingleByte) {
    if (pattern.empty() || pattern.size() > text.size()) return false;
    if (!checkcase) return SameNoCase(text.data() + text.size() - pattern.size(), pattern.data(), pattern.size());
  }
  return text.ends_with(pattern);
}

// `start` and `end` are byte positions, both included, and may come in either order: "abcdef" with
// 1 and 3, or 3 and 1, gives "bcd". No value means a bound outside the text, as opposed to an
// empty piece.
std::optional<std::string> SubText(std::string_view text, int start, int end, CharMode mode) {
  if (start < 0) return std::nullopt;
  const size_t s = size_t(start);
  if (mode == CharMode::kUnicode) {
    const std::u16string units = UnitsOf(text);
    const int64_t length = int64_t(units.size()) * 2;
    if (start >= length || end >= length) return std::nullopt;
    const std::u16string_view view(units);
    // In unit mode an `end` of 0 already means up to the end of the text; in the byte modes it
    // takes a negative one.
    if (end <= 0) return BytesOf(view.substr(s / 2));
    const size_t e = size_t(end);
    // Halving widens each bound to its whole unit: 2 and 5 select units 1 and 2, which are bytes 2
    // to 5.
    return BytesOf(end > start ? view.substr(s / 2, e / 2 - s / 2 + 1) : view.substr(e / 2, s / 2 - e / 2 + 1));
  }
  const int64_t length = int64_t(text.size());
  // An `end` equal to the length is accepted here, and substr trims the extra byte.
  if (start >= length || end > length) return std::nullopt;
  if (end < 0) return std::string(text.substr(s));
  const size_t e = size_t(end);
  return std::string(end > start ? text.substr(s, e - s + 1) : text.substr(e, s - e + 1));
}

std::optional<size_t> SplitPosition(std::string_view text, int index, CharMode mode) {
  // The bytes of a text's units are its own bytes, an odd last one paired
  // with the zero byte: a cut at an even offset cuts between units.
  const size_t length = size_t(StrByteLength(text, mode));
  if (index < 0 || size_t(index) >= length) return std::nullopt;
  // Clearing the lowest bit moves an odd offset back to the start of its unit, 5 to 4.
  return mode == CharMode::kUnicode ? size_t(index) & ~size_t(1) : size_t(index);
}

std::string AppendText(std::string_view first, std::string_view second, CharMode mode) {
  // Decoding each text before joining pads an odd last byte of the first, so the units of the
  // second stay aligned.
  if (mode == CharMode::kUnicode) return BytesOf(UnitsOf(first) + UnitsOf(second));
  std::string joined;
  joined.reserve(first.size() + second.size());
  return joined.append(first).append(second);
}

std::string InsertText(std::string_view text, std::string_view part, int index, CharMode mode) {
  if (mode == CharMode::kUnicode) {
    std::u16string units = UnitsOf(text);
    // `index` is a byte offset, so 5 inserts ahead of unit 2. An index outside the text, negative
    // or past the end, appends instead.
    if (index >= 0 && size_t(index) < units.size() * 2) return BytesOf(units.insert(size_t(index) / 2, UnitsOf(part)));
    return BytesOf(units + UnitsOf(part));
  }
  if (index < 0 || size_t(index) >= text.size()) return AppendText(text, part, mode);
  std::string joined(text);
  return joined.insert(size_t(index), part);
}

// No value means that the result would pass the replacement cap. An empty pattern answers an empty
// text, not the unchanged one.
std::optional<std::string> ReplaceText(std::string_view text, std::string_view pattern, std::string_view replacement,
                                       CharMode mode, bool checkcase) {
  switch (mode) {
    case CharMode::kUnicode:
      return ReplaceUnits(text, pattern, replacement);
    case CharMode::kDoubleByte:
      if (text.empty()) return std::string();
      [[fallthrough]];
    case CharMode::kSingleByte:
      break;
  }
  if (pattern.empty()) return std::string();
  return ReplaceBytes(text, pattern, replacement, mode == CharMode::kSingleByte && !checkcase);
}

std::string UpperText(std::string_view text, CharMode mode) { return CaseMapped(text, mode, 'a', 'A'); }

std::string LowerText(std::string_view text, CharMode mode) { return CaseMapped(text, mode, 'A', 'a'); }

std::string CombineText(std::string_view format, std::span<const std::string_view> supplements) {
  // Without supplements the format is returned as it stands, so "%%" remains two characters.
  if (supplements.empty()) return std::string(format);
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Zero stands for the end of the format, so a last single '%' is copied like any other
    // character.
    const char after = i + 1 < format.size() ? format[i + 1] : 0;
    if (c == '%' && after == '%') {
      out.push_back('%');
      ++i;
    } else if (c == '%' && after == 's' && next < supplements.size()) {
      // Supplements are inserted unscanned, so a '%' inside one stays literal. Once they run out,
      // further "%s" remain in the text: "%s-%s" with "a" gives "a-%s".
      out.append(supplements[next++]);
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits "(docs/a)*.txt" into the folder "docs/a" and the filter "*.txt". A path without a leading
// parenthesis is all folder and has no filter.
std::pair<std::string, std::optional<std::string>> PathAndFilter(std::string_view path) {
  std::string folder(path);
  std::optional<std::string> filter;
  if (path.starts_with('(')) {
    // Searching from the end lets the folder contain parentheses itself, though a ')' in the
    // filter would then be taken as the closing one.
    const size_t close = path.rfind(')');
    // Without a closing parenthesis, everything after the opening one is the folder.
    folder = path.substr(1, close == kNone ? kNone : close - 1);
    if (close != kNone && close + 1 < path.size()) filter = std::string(path.substr(close + 1));
  }
  // Works on the buffer of the copy, so the caller's path stays untouched, and the filter is not
  // passed through it.
  SetPathSeparator(folder.data());
  return {folder, filter};
}
