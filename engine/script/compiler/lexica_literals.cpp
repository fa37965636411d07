// The lexer's scanning primitives: identifiers, operators, numbers, escapes,
// string and character literals (8-bit and wide) and comments. Each reads
// from the character window, fills the current token and registers malformed
// input under its error key; scanning always goes on.
#include <locale.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/parser.h"
#include "engine/script/compiler/symbol_codes.h"

namespace {

// ASCII letters only, whatever the locale. get_num uses this to tell an exponent or suffix letter
// from the start of a word.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsOctal(unsigned char c) { return c >= '0' && c <= '7'; }

// The 99 for a non-digit exceeds any base in use, so the single test digit >= base in
// ParseUnsigned rejects both foreign characters and digits too large for the base.
int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Converts digits of the base as the C library's 32-bit unsigned conversion
// does: values beyond 32 bits give the largest one. Answers how many
// characters were digits of the base.
size_t ParseUnsigned(const char* text, int length, int base, uint32_t& value) {
  // The 64-bit accumulator leaves room for one more multiply and add after saturation: 0x100000000
  // times 16 plus 15 still fits, and the next test saturates it again.
  uint64_t v = 0;
  int i = 0;
  for (; i < length; ++i) {
    const int digit = DigitValue(static_cast<unsigned char>(text[i]));
    if (digit >= base) break;
    v = v * uint64_t(base) + uint64_t(digit);
    if (v > 0xFFFFFFFFu) v = 0x100000000u;  // saturated, and no overflow however long
  }
  value = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(v);
  // A result shorter than length means that a character did not belong to the base: "018" in base
  // 8 stops at the 8 and answers 2.
  return size_t(i);
}

// Plain decimal text ("12.5", ".25", "3.") whose digits make an integer of
// at most 2^53 and which has at most 22 digits after the point: the digits
// and the power of ten are exact doubles, so one division rounds as the C
// library's conversion does. False for any other text.
bool ParseShortDecimal(const char* text, int length, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // "12.5" gives digits 125 and decimals 1, so the value is 125 / 10. The point is left out of the
  // integer and only starts the count of decimals.
  uint64_t digits = 0;
  int decimals = 0, digitCount = 0;
  bool point = false;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // A second point also ends up here, as do exponents and signs; the caller then falls back to
    // the C library.
    if (c < '0' || c > '9') return false;
    digits = digits * 10 + uint64_t(c - '0');
    // Testing after each digit keeps the accumulator far from 64-bit overflow, however long the
    // text is.
    if (digits > (uint64_t(1) << 53)) return false;
    ++digitCount;
    if (point) ++decimals;
  }
  if (digitCount == 0 || decimals > 22) return false;
  value = double(digits) / kPowersOfTen[decimals];
  return true;
}

// Decimal floating-point text in the C locale, whatever the user's locale.
bool ParseDecimalFloat(const char* text, int length, double& value) {
  if (ParseShortDecimal(text, length, value)) return true;
  // Created on the first call that needs it and kept for the life of the program. With a user
  // locale whose decimal separator is a comma, plain strtod would stop at the point.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  char* end = nullptr;
  value = strtod_l(text, &end, cLocale);
  // Text that is only partly a number fails: for "2e+" the conversion stops after the 2, and
  // get_num reports NumFloatErr. The text must be zero-terminated, since strtod_l takes no length.
  return end == text + length;
}

float ToFloat(double d) {
  // Converting a finite double outside the float range is undefined in C++, so 1e39 is turned into
  // infinity explicitly. Infinities and NaN take the plain conversion.
  if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) return d > 0 ? HUGE_VALF : -HUGE_VALF;
  return float(d);
}

}  // namespace

LexicalElement& Lexica::StartLiteral() {
  LexicalElement& e = state.element;
  e.ClearValue();
  e.length = 0;
  // Terminate writes at the current length, so the length must be reset first.
  Terminate();
  return e;
}

// ---- Identifiers and operators -----------------------------------------------

void Lexica::inident(char c) {
  LexicalElement& e = state.element;
  // Excess characters are dropped here while the scanners go on consuming them, so a 600-character
  // identifier is one token with 513 characters stored. The limit also leaves room for the
  // terminator in the buffer.
  if (e.length >= kMaxTokenLength) return;
  e.text[e.length++] = c;
  e.text[e.length] = 0;
}

unsigned long Lexica::get_ident() {
  state.element.length = 0;
  inident(CurrentChar());
  // Tests the read-ahead character before moving, so the first character that does not belong
  // stays unread for the next token. The other sequence scanners work the same way.
  while (state.parser->isIdentChar(state.next)) {
    nextchar();
    inident(static_cast<char>(state.current));
  }
  Terminate();
  return kSymIdentifier;
}

unsigned long Lexica::get_operator() {
  state.element.length = 0;
  inident(static_cast<char>(state.current));
  // Takes the longest run of operator characters, but stops between two that the dialect wants
  // kept as separate tokens.
  while (state.parser->isOperatorChar(state.next) &&
         !state.parser->isOperatorCharSeparated(static_cast<char>(state.current), static_cast<char>(state.next))) {
    nextchar();
    inident(static_cast<char>(state.current));
  }
  Terminate();
  return kSymOperator;
}

unsigned long Lexica::make_operator(char c) {
  // Builds the token from the given character alone and leaves the window where it is.
  state.element.length = 0;
  inident(c);
  Terminate();
  return kSymOperator;
}

void Lexica::digit_seq() {
  // Appends to the text already collected, so get_num can call it for the integer part, the
  // decimals and the exponent in turn. Finding no digit is not an error here.
  while (Parser::isDigit(state.next)) {
    nextchar();
    inident(static_cast<char>(state.current));
  }
  Terminate();
}

void Lexica::hexdigit_seq() {
  while (Parser::isHexDigit(state.next)) {
    nextchar();
    inident(static_cast<char>(state.current));
  }
  Terminate();
}

// ---- Numbers ---------------------------------------------------------------------------

unsigned long Lexica::get_num(unsigned char startsWithPoint) {
  // Starts with the number's first character current. The value is zeroed here and stays zero if
  // an error is found, but a token is still returned so that scanning can go on.
  LexicalElement& e = StartLiteral();
  inident(static_cast<char>(state.current));
  unsigned long code = kSymInteger;
  int base = 10;
  const char* error = nullptr;
  if (startsWithPoint) {
    nextchar();
    inident(static_cast<char>(state.current));
    digit_seq();
    code = kSymFloat;
  } else {
    digit_seq();
    if (e.length == 1 && e.text[0] == '0' && (state.next == 'x' || state.next == 'X')) {
      nextchar();
      // Drops the leading 0, so the text holds only the digits after the x and its length later
      // decides the width. A d, e or f is taken as a digit here: 0x1f is 31, not 1 with a suffix.
      e.length = 0;
      hexdigit_seq();
      if (e.length == 0) error = "HexNumErr1";
      base = 16;
    } else if (e.length > 1 && e.text[0] == '0') {
      // A leading 0 with more digits means octal: 010 is 8. A lone 0 stays decimal, which lets 0.5
      // through while 01.5 ends in NumBaseErr.
      base = 8;
    }
    if (state.next == '.') {
      nextchar();
      if (state.next == '.') {
        RereadChar();  // ".." starts the next token: 1..5 is 1, "..", 5
      } else {
        inident('.');
        code = kSymFloat;
        digit_seq();
      }
    }
  }

  bool ended = false;
  if (state.next == 'e' || state.next == 'E') {
    nextchar();
    if (IsLetter(state.next)) {
      RereadChar();  // "2ex": the number ends before the e
      // The window still shows the character after the e, so without this flag the d in "2ed"
      // would be taken for a suffix.
      ended = true;
    } else {
      inident(static_cast<char>(state.current));
      code = kSymFloat;
      if (state.next == '+' || state.next == '-') {
        nextchar();
        inident(static_cast<char>(state.current));
      }
      digit_seq();
    }
  }
  char suffix = 0;
  // A d or f is a suffix only when no letter follows: "1f" is a float, while in "1for" the f is
  // given back to the next token.
  if (!ended && (state.next == 'd' || state.next == 'D' || state.next == 'f' || state.next == 'F')) {
    nextchar();
    if (IsLetter(state.next))
      RereadChar();
    else
      suffix = static_cast<char>(state.current | 0x20);
  }
  Terminate();

  if (code == kSymFloat && base != 10 && !error) error = "NumBaseErr";
  if (!error && code == kSymFloat) {
    double d = 0;
    if (!ParseDecimalFloat(e.text, e.length, d)) {
      error = "NumFloatErr";
    } else if (suffix == 'd') {
      code = kSymDouble;
      e.value.doubleReal = d;
    } else {
      e.value.real = ToFloat(d);
    }
  } else if (!error) {
    uint32_t v = 0;
    const size_t digits = ParseUnsigned(e.text, e.length, base, v);
    if (base == 16) {
      // The width follows from the digits written, not from the value: 0x0F is 8-bit, 0x000F is
      // 16-bit.
      if (e.length <= 2)
        code = kSymHex8;
      else if (e.length <= 4)
        code = kSymHex16;
      else if (e.length <= 8)
        code = kSymHex32;
      else
        error = "NumTooBig";
    }
    if (!error && digits != size_t(e.length)) error = "NumTooBig";  // an 8 or 9 in an octal number
    if (!error) {
      if (suffix == 'd') {
        code = kSymDouble;
        e.value.doubleReal = v;
      } else if (suffix == 'f') {
        code = kSymFloat;
        e.value.real = float(v);
      } else {
        // Stored as 32 bits even for the 8-bit and 16-bit codes; GetBit8 and GetBit16 then read
        // the low bytes of the union, which relies on a little-endian machine.
        e.value.bit32 = v;
      }
    }
  }
  // The error gets its own copy of the digits, because the token buffer is reused by later tokens.
  if (error) ErrorRegister(error, NewString(size_t(e.length), e.text));
  return code;
}

unsigned long Lexica::get_hex_num() {
  LexicalElement& e = StartLiteral();
  // Reading starts at the read-ahead character, so the current one is not part of the number.
  // Values beyond 32 bits become 0xFFFFFFFF.
  hexdigit_seq();
  ParseUnsigned(e.text, e.length, 16, e.value.bit32);
  return kSymHex32;
}

// ---- Escapes -------------------------------------------------------------------------------

// Called with the backslash current; looks at the character after it.
char Lexica::escape_code() {
  const unsigned char c = state.next;
  switch (c) {
    case '"':
    case '\'':
    case '?':
    case '\\':
      nextchar();
      return static_cast<char>(c);
    case 'b':
      nextchar();
      return 8;
    case 'f':
      nextchar();
      return 12;
    case 'n':
      nextchar();
      return 10;
    case 'r':
      nextchar();
      return 13;
    case 't':
      nextchar();
      return 9;
    case 'v':
      nextchar();
      return 11;
    case 'x':
      return hex_escape();
    default:
      if (IsOctal(c)) return oct_escape();
      // Nothing is consumed, so the string scanner appends the backslash and reads the next
      // character in its next round: a backslash and q stay two characters.
      return '\\';  // no escape: the character after it is read as itself
  }
}

char Lexica::hex_escape() {
  nextchar();  // the x
  if (!Parser::isHexDigit(state.next)) {
    ErrorRegister("EscHexErr");
    return 0;
  }
  int value = 0;
  // At most two digits are taken: after the x, 414 gives 0x41 and leaves the last 4 as an ordinary
  // character.
  for (int i = 0; i < 2 && Parser::isHexDigit(state.next); ++i) {
    nextchar();
    value = value * 16 + DigitValue(state.current);
  }
  return static_cast<char>(value);
}

char Lexica::oct_escape() {
  nextchar();
  int value = state.current - '0';
  // Up to three digits in all: 101 gives 65. Three digits can reach 511, hence the range check
  // below; 377 is the largest accepted.
  for (int i = 0; i < 2 && IsOctal(state.next); ++i) {
    nextchar();
    value = value * 8 + (state.current - '0');
  }
  if (value >= 256) {
    ErrorRegister("EscOct");
    return 0;
  }
  return static_cast<char>(value);
}

// ---- Strings and characters ------------------------------------------------------------

unsigned long Lexica::get_string() {
  LexicalElement& e = StartLiteral();
  ErrorList* errors = state.errors.get();
  // Paired with ErrorGot after the loop, so that an error in one of this literal's escapes
  // withholds its value.
  if (errors) errors->AssumeNoError();
  std::string text;
  for (;;) {
    nextchar();
    char c = static_cast<char>(state.current);
    // Tested before escapes are decoded, so an escaped quote or an escape that yields 0 does not
    // end the literal.
    if (c == 0 || c == '"') break;
    if (c == '\\') c = escape_code();
    text += c;
  }
  const bool closed = state.current == '"';
  if (!closed) ErrorRegister("StrNonClose");
  const bool failed = errors && errors->ErrorGot();
  if (closed && !failed) e.string = std::move(text);
  return kSymString;
}

unsigned long Lexica::get_wstring() {
  LexicalElement& e = StartLiteral();
  ErrorList* errors = state.errors.get();
  if (errors) errors->AssumeNoError();
  std::vector<uint16_t> units;
  units.reserve(256);
  bool closedByQuote = false;
  for (;;) {
    // The closing quote is looked for only where a unit would begin, so a low byte equal to the
    // quote character is data.
    if (state.next == '"') {
      nextchar();
      closedByQuote = true;
      break;
    }
    nextchar();
    const unsigned char high = state.current;
    nextchar();
    const unsigned char low = state.current;
    if (high == 0 && low == 0) break;  // the end of input
    // The high byte comes first: bytes 0x04 and 0x16 make the unit 0x0416.
    units.push_back(uint16_t(high << 8 | low));
    if (units.size() == size_t(kMaxWideStringLength)) {
      ErrorRegister("StrTooLong");  // the rest of the literal stays in the input
      break;
    }
  }
  if (!closedByQuote && state.current != '"') ErrorRegister("StrNonClose");
  const bool failed = errors && errors->ErrorGot();
  if (closedByQuote && !failed) e.wide = std::move(units);
  return kSymWideString;
}

unsigned long Lexica::get_char() {
  LexicalElement& e = state.element;
  e.ClearValue();
  nextchar();
  char first = static_cast<char>(state.current);
  if (first == '\\') first = escape_code();
  // A single character is sign-extended, through signed char so that the result does not depend on
  // whether plain char is signed: 0xFF becomes 0xFFFF.
  uint16_t value = uint16_t(int16_t(static_cast<signed char>(first)));
  if (state.next != '\'') {
    nextchar();
    char second = static_cast<char>(state.current);
    if (second == '\\') second = escape_code();
    // Two characters are packed with the first in the low byte: 'ab' gives 0x6261. The unsigned
    // casts keep a negative first character from filling the high byte.
    value = uint16_t(static_cast<unsigned char>(first) | static_cast<unsigned char>(second) << 8);
    if (state.next != '\'') ErrorRegister("CharNoClose");
  }
  nextchar();  // the closing quote, or whatever stands there
  e.value.bit16 = value;
  return kSymChar;
}

unsigned long Lexica::get_wchar() {
  LexicalElement& e = state.element;
  e.ClearValue();
  nextchar();
  const unsigned char high = state.current;
  nextchar();
  const unsigned char low = state.current;
  // A character other than the quote stays unread here, whereas get_char consumes it.
  if (state.next == '\'')
    nextchar();
  else
    ErrorRegister("CharNoClose");
  e.value.bit16 = uint16_t(high << 8 | low);
  return kSymWideChar;
}

// ---- Comments -------------------------------------------------------------------------------

void Lexica::comment() {
  nextchar();  // the *
  int depth = 0;
  for (;;) {
    nextchar();
    const unsigned char c = state.current;
    if (c == 0) break;
    if (c == '/') {
      if (state.next == '*') ++depth;
      // Consuming the star matters: left in place and followed by a slash, it would be taken for
      // the end of the nested comment it has just opened.
      nextchar();  // the * of a nested comment, or any other character after "/"
    } else if (c == '*' && state.next == '/') {
      nextchar();
      if (depth == 0) return;
      --depth;
    }
  }
  if (depth > 0) {
    ErrorRegister("CommentErr");
    SetSym(kSymEnd);
  }
}

void Lexica::lcomment() {
  while (state.next != '\n' && state.next != 0) nextchar();
  // Makes the line feed current, which is what counts the new line into the token's position.
  nextchar();
}

unsigned char Lexica::comment(std::string& text) {
  while (state.next == ' ' || state.next == '\t') nextchar();
  // Unlike the other overload, this one starts before the opening slash. On an answer of 0 the
  // characters tested so far have been consumed.
  if (state.next != '/') return 0;
  nextchar();
  if (state.next != '*') return 0;
  nextchar();
  int depth = 0;
  for (;;) {
    nextchar();
    const unsigned char c = state.current;
    // The text collected up to the end of input remains in the caller's string, and no error is
    // registered.
    if (c == 0) return 0;
    if (c == '/' && state.next == '*') {
      nextchar();
      ++depth;
      text += "/*";
    } else if (c == '*' && state.next == '/') {
      nextchar();
      // The outermost delimiters are not added to the text, which is appended to whatever the
      // caller's string already held.
      if (depth == 0) return 1;
      --depth;
      text += "*/";
    } else {
      text += static_cast<char>(c);
    }
  }
}
