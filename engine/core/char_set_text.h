// Texts read in the three ways a character set makes characters of them:
// single bytes, the double-byte sets (a byte of 0x80 or above leads a
// two-byte character) and 16-bit units. The string built-ins of the script
// library work on these.
//
// A text is the bytes before its zero byte, passed as a view. In the unit
// mode those bytes are read in pairs, low byte first; an odd last byte makes
// a unit with the zero byte after it, and a zero unit ends the text early.
// So no walk reads past a text's zero byte, whatever the mode.
//
// Positions taken and given are byte offsets in every mode (twice the unit
// index in the unit mode; odd offsets there count as the unit they fall in).
// Results in the unit mode are the bytes of their units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace char_set {

// Codes of the script enumeration "CharSet" that change how text is read.
constexpr uint16_t kDefault = 0;
constexpr uint16_t kAnsi = 1;
constexpr uint16_t kUnicode = 2;
// The registered default of the built-ins: no character set given.
constexpr uint16_t kUnset = 65535;

}  // namespace char_set

enum class CharMode : uint8_t { kSingleByte, kDoubleByte, kUnicode };

// Unicode 2: units; ShiftJis, Hangeul, ChineseBig5 and GB2312 (4 to 7):
// double-byte; every other code, Johab and 65535 included: single bytes.
CharMode CharModeOf(uint16_t charSet);

// Characters (double-byte), units or bytes of the text.
int StrCharCount(std::string_view text, CharMode mode);
// The text's length in bytes as the mode reads it (twice the units).
int StrByteLength(std::string_view text, CharMode mode);
// The offset of the first place where `pattern` follows, ASCII letters
// compared without case; npos for an empty pattern or none.
size_t FindTextNoCase(std::string_view text, std::string_view pattern, size_t from = 0);
// The text of a Char: its low byte, then its high byte when that is not 0;
// empty when the low byte is 0.
std::string CharToText(uint16_t c);
// The text a Char argument stands for in the mode.
std::string CharArgText(uint16_t c, CharMode mode);

// Comparison. `charSet` tells Ansi from the other single-byte sets.
bool TextEqual(std::string_view a, std::string_view b, uint16_t charSet, bool checkcase);
bool TextContains(std::string_view text, std::string_view part, uint16_t charSet, bool checkcase);

// Single characters: the `n`th character (0 when there is none), the byte
// or unit at `n` (0 outside the text), and the position of character `n`.
uint16_t CharNth(std::string_view text, int n, CharMode mode);
uint16_t CharAt(std::string_view text, int n, CharMode mode);
int CharIndex(std::string_view text, int n, CharMode mode);

// Searches answer a position or -1. In the single-byte mode an empty
// pattern or one longer than the text is never found and `checkcase` False
// ignores case; the other modes compare exactly.
int FirstIndex(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase);
// The last match, overlapping matches counted.
int LastIndex(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase);
// The first match that starts after `index`.
int NextIndex(std::string_view text, std::string_view pattern, int index, CharMode mode, bool checkcase);
// The last match that starts before `index`.
int PrevIndex(std::string_view text, std::string_view pattern, int index, CharMode mode, bool checkcase);
bool StartsWith(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase);
bool EndsWith(std::string_view text, std::string_view pattern, CharMode mode, bool checkcase);

// The text between two positions, both included (see StrSubString);
// nullopt for positions outside the text, a negative start included.
std::optional<std::string> SubText(std::string_view text, int start, int end, CharMode mode);
// Where the text is cut in two for `index`: the byte offset (a unit's in
// the unit mode), so that the parts are the bytes before and from it;
// nullopt for an empty text or an index outside it, a negative one included.
std::optional<size_t> SplitPosition(std::string_view text, int index, CharMode mode);
std::string AppendText(std::string_view first, std::string_view second, CharMode mode);
// `part` put in before `index`; appended for an index outside `text`.
std::string InsertText(std::string_view text, std::string_view part, int index, CharMode mode);

// The largest text a replacement builds; a bigger one is refused.
constexpr size_t kMaxReplacedText = size_t(64) << 20;
// Every match of `pattern` replaced, matches not overlapping; the empty
// text for an empty pattern (or text, outside the single-byte mode);
// nullopt when the result would pass kMaxReplacedText.
std::optional<std::string> ReplaceText(std::string_view text, std::string_view pattern, std::string_view replacement,
                                       CharMode mode, bool checkcase);
// ASCII letters only, byte by byte (unit by unit in the unit mode).
std::string UpperText(std::string_view text, CharMode mode);
std::string LowerText(std::string_view text, CharMode mode);

// `format` with each "%s" replaced by the next supplement and each "%%" by
// "%"; every other "%" and the "%s" left without a supplement stay as they
// are. Without supplements the format comes back unchanged, "%%" included.
// The format is never handed to printf.
std::string CombineText(std::string_view format, std::span<const std::string_view> supplements);

// A file dialogue's "(folder)filter" path: the folder with '/' separators
// and the filter (nullopt when none follows the ")"); a path without "("
// is all folder.
std::pair<std::string, std::optional<std::string>> PathAndFilter(std::string_view path);
