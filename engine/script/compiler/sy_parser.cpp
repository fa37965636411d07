/*
 * Turns script text into symbol codes, one token per call of get_sy, and answers which codes may
 * start a construct. get_sy lets NextCommonToken try first, then chooses by the current character
 * and the one after it: comments are skipped, separators map straight to a code, and the lexer
 * collects operators and words. Words are classed by ScriptYKeyWord, which searches only the
 * keywords with the same first byte. The predicates look at nothing but the code they are given.
 */
#include "engine/script/compiler/sy_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"

namespace {

struct KeyWord {
  std::string_view text;
  unsigned long code;
};

// Sorted by text (byte order) for the binary search.
constexpr KeyWord kKeyWords[] = {
    {"MAX_VALUE", 83},  {"MIN_VALUE", 84}, {"NEGATIVE_INFINITY", 86}, {"NaN", 85},
    {"POSITIVE_INFINITY", 87}, {"Type", 183}, {"abstract", 112}, {"all", 157},
    {"as", 158},        {"assert", 155},   {"assume", 150},    {"at", 166},
    {"auto", 128},      {"begin", 56},     {"break", 148},     {"but", 159},
    {"by", 133},        {"case", 160},     {"class", 101},     {"concrete", 116},
    {"const", 117},     {"continue", 149}, {"def", 110},       {"default", 162},
    {"deferred", 120},  {"do", 140},       {"else", 164},      {"elsif", 165},
    {"end", 57},        {"enter", 122},    {"enum", 180},      {"exact", 118},
    {"exit", 123},      {"extern", 109},   {"final", 121},     {"fixed", 114},
    {"for", 141},       {"foreach", 142},  {"func", 106},      {"if", 143},
    {"imp", 111},       {"in", 170},       {"inspect", 144},   {"interface", 113},
    {"is", 173},        {"meta", 119},     {"noperator", 104}, {"null", 171},
    {"object", 102},    {"of", 172},       {"operator", 103},  {"otherwise", 163},
    {"owner", 129},     {"persistent", 184}, {"predefine", 185}, {"prefix", 105},
    {"private", 131},   {"protected", 130}, {"public", 132},   {"return", 154},
    {"root", 134},      {"sealed", 115},   {"self", 124},      {"selfclass", 125},
    {"set", 181},       {"sub", 174},      {"super", 175},     {"switch", 145},
    {"tuple", 182},     {"typeof", 127},   {"use", 156},       {"value", 126},
    {"while", 146},     {"with", 147},
};

// The strict < also rejects a word listed twice. The order matters because KeyWordsByFirstByte can
// describe the words of one letter only as a single unbroken range.
constexpr bool KeyWordsSorted() {
  for (size_t i = 1; i < std::size(kKeyWords); ++i)
    if (!(kKeyWords[i - 1].text < kKeyWords[i].text)) return false;
  return true;
}
static_assert(KeyWordsSorted());
static_assert(std::size(kKeyWords) == 74);

// The keywords that start with each byte, as a range of kKeyWords: a word
// is compared only with those of its own first letter.
struct KeyWordRange {
  uint8_t begin = 0;
  // One past the last word; 0 means that no keyword starts with the byte, since a real end is at
  // least 1.
  uint8_t end = 0;
};
// Walks the table backwards: the first hit for a letter fixes the end, and each later one lowers
// begin. For 'a' the first hit is "auto" at index 12, giving end 13, and the last is "abstract" at
// index 6.
constexpr std::array<KeyWordRange, 128> KeyWordsByFirstByte() {
  std::array<KeyWordRange, 128> ranges{};
  for (size_t i = std::size(kKeyWords); i-- > 0;) {
    KeyWordRange& range = ranges[static_cast<unsigned char>(kKeyWords[i].text[0])];
    if (range.end == 0) range.end = uint8_t(i + 1);
    range.begin = uint8_t(i);
  }
  return ranges;
}
constexpr std::array<KeyWordRange, 128> kKeyWordsByFirstByte = KeyWordsByFirstByte();

// "N" followed by "u"/"U", "l"/"L", "l"/"L": the capitalised forms of null.
bool IsCapitalNull(const char* text) {
  return text[0] == 'N' && (text[1] == 'u' || text[1] == 'U') && (text[2] == 'l' || text[2] == 'L') &&
         (text[3] == 'l' || text[3] == 'L') && text[4] == 0;
}

struct WordOperator {
  const char* word;
  const char* symbol;
};
constexpr WordOperator kWordOperators[] = {{"and", "&&"}, {"or", "||"}, {"not", "!"}, {"has", "?"}};
// A word is rewritten in its own place, so no symbol may be longer than its word.
static_assert(std::ranges::all_of(kWordOperators, [](const WordOperator& w) {
  return std::string_view(w.symbol).size() <= std::string_view(w.word).size();
}));

struct Priority {
  std::string_view text;
  long priority;
};
// Texts are compared whole, so "<" is not mistaken for "<<=". In "a + b * c" the 4 of "*" beats
// the 5 of "+", so b * c is grouped first. "and", "or" and "has" stand beside their symbols
// because ScriptYKeyWord rewrites them only on request.
constexpr Priority kPriorities[] = {
    {".", 1},   {"[", 1},   {"++", 3},  {"--", 3},  {"*", 4},   {"/", 4},   {"%", 4},    {"&", 4},
    {"+", 5},   {"-", 5},   {"^", 5},   {"|", 5},   {"<<", 6},  {">>", 6},  {"+>", 6},   {"<+", 6},
    {"==", 7},  {"!=", 7},  {"<", 7},   {"<=", 7},  {">", 7},   {">=", 7},  {"not", 7},  {"&&", 8},
    {"and", 8}, {"||", 9},  {"or", 9},  {"?", 10},  {"has", 10}, {"=", 12}, {":=", 12},  {"+=", 12},
    {"-=", 12}, {"*=", 12}, {"/=", 12}, {"%=", 12}, {"&=", 12}, {"|=", 12}, {"^=", 12},  {"<<=", 12},
    {">>=", 12}, {"+>=", 12},
};
// Lies below the 12 of the assignments, so a caller has to test for this value itself, not just
// for an upper limit.
constexpr long kNoInfixPriority = 11;

// strchr also finds the zero that ends the set, so without the first test a zero character would
// count as a member.
bool OneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

}  // namespace

// ---- Tables ----------------------------------------------------------------------

unsigned long ScriptYKeyWord(char* text, unsigned char rewrite) {
  if (!text) return kSymIdentifier;
  const auto first = static_cast<unsigned char>(text[0]);
  // These words are not in kKeyWords and need a test of their own. With `rewrite` set the caller's
  // buffer must be writable: "and" (4 bytes with its zero) becomes "&&" (3 bytes).
  for (const WordOperator& w : kWordOperators) {
    if (first == static_cast<unsigned char>(w.word[0]) && std::strcmp(text, w.word) == 0) {
      // The text holds the word, which is at least as long as its symbol.
      if (rewrite) std::memcpy(text, w.symbol, std::strlen(w.symbol) + 1);
      return kSymOperator;
    }
  }
  if (IsCapitalNull(text)) return kSymNull;
  // The range table covers the bytes 0 to 127, so a higher first byte must not index it.
  if (first >= kKeyWordsByFirstByte.size()) return kSymIdentifier;
  const KeyWordRange range = kKeyWordsByFirstByte[first];
  const std::string_view word(text);
  for (size_t i = range.begin; i < range.end; ++i)
    if (kKeyWords[i].text == word) return kKeyWords[i].code;
  return kSymIdentifier;
}

long operatorPriority(const char* text) {
  if (!text) return kNoInfixPriority;
  for (const Priority& p : kPriorities)
    if (p.text == text) return p.priority;
  return kNoInfixPriority;
}

bool isClassKey(unsigned long s) { return s == kSymClass || s == kSymObject; }
bool isClassName(unsigned long s) { return s == kSymIdentifier || s == kSymOperator; }

bool isClassSpecifier(unsigned long s) {
  // Listed one by one, since the run from 112 to 121 also holds concrete, const, exact and meta,
  // which answer false.
  switch (s) {
    case kSymAbstract: case kSymInterface: case kSymFixed: case kSymSealed:
    case kSymDeferred: case kSymFinal: case kSymValue:
      return true;
    default:
      return false;
  }
}

bool isExpressionStartSy(unsigned long s) {
  // Literals are tested as one range, 71 to 82, which relies on their order in the symbol enum;
  // kSymMaxValue (83) is the first code beyond it.
  return s == kSymLParen || (s >= kSymInteger && s <= kSymWideString) || s == kSymSelf || s == kSymSelfClass ||
         s == kSymIdentifier || s == kSymOperator;
}

bool isNameSpecSy(unsigned long s) { return s == kSymConst || s == kSymExact; }
bool isIntegerSy(unsigned long s) { return s >= kSymInteger && s <= 76; }

// `compound` is written on every path: "while" gives true and 1, "return" true and 0, an
// identifier false and 0.
bool isStatementSy(unsigned long s, unsigned char& compound) {
  switch (s) {
    case kSymLBrace: case kSymDo: case kSymFor: case kSymForeach: case kSymInspect:
    case kSymSwitch: case kSymWhile: case kSymWith: case kSymCompound152:
      compound = 1;
      return true;
    case kSymIf: case kSymBreak: case kSymContinue: case kSymAssume: case kSymReturn: case kSymAssert:
      compound = 0;
      return true;
    default:
      compound = 0;
      return false;
  }
}

// ---- The dialect ------------------------------------------------------------------

bool SYParser::isOperatorCharSeparated(char current, char next) {
  // True means that `current` is an operator by itself and is not joined with `next`. "x=-1" is
  // split after "=", while "+=" and "==" answer false and stay whole. In "-.5" the dot rule cuts
  // off the minus and leaves ".5" for get_num.
  if (OneOf(next, "!%&*+-/:>?^|~")) return current == '=';
  if (next == '.') return OneOf(current, "!%&*+,-/:<=>?^|~");
  if (next == '<') return OneOf(current, ":=>");
  if (next == '=') return current == '.';
  return false;
}

unsigned long SYParser::isKeyword(char* text) { return ScriptYKeyWord(text, 1); }

unsigned long SYParser::Separator(char c) {
  switch (c) {
    case '"': return kSymDoubleQuote;
    case '\'': return kSymQuote;
    case '(': return kSymLParen;
    case ')': return kSymRParen;
    case ',': return kSymComma;
    case ';': return kSymSemicolon;
    case '{': return kSymLBrace;
    case '}': return kSymRBrace;
    default: return kSymNone;
  }
}

bool SYParser::isSeparatorOperatorChar(char c) { return c == '#' || c == '[' || c == ']'; }

unsigned long SYParser::get_sy(Lexica* lexer) {
  for (;;) {
    // The optional keeps "no common token" apart from kSymEnd, which is 0 and a valid answer.
    if (const std::optional<unsigned long> common = NextCommonToken(lexer)) return *common;
    const char c = lexer->CurrentChar();
    const char next = lexer->PeerNextChar();
    switch (c) {
      case '.':
        if (isDigit(static_cast<unsigned char>(next))) return lexer->get_num(1);
        if (next == '.') {
          lexer->nextchar();
          lexer->make_operator('.');
          lexer->inident('.');
          return kSymRange;
        }
        return lexer->get_operator();
      case '/':
        if (next == '/') {
          lexer->lcomment();
          continue;
        }
        if (next == '*') {
          lexer->comment();
          continue;
        }
        return lexer->get_operator();
      default:
        break;
    }
    unsigned long code = Separator(c);
    if (code != kSymNone) return code;
    if (isSeparatorOperatorChar(c) || isOperatorCharSeparated(c, next)) {
      code = lexer->make_operator(c);
    } else if (isOperatorChar(static_cast<unsigned char>(c))) {
      // Only the exact texts ":" and "::" get codes of their own; ":=" keeps the code from
      // get_operator.
      code = lexer->get_operator();
      if (std::strcmp(lexer->Text(), ":") == 0)
        code = kSymColon;
      else if (std::strcmp(lexer->Text(), "::") == 0)
        code = kSymScope;
    } else if (isIdentStartChar(static_cast<unsigned char>(c))) {
      lexer->get_ident();
      code = lexer->KeywordCode(this);
    } else {
      // Nothing is consumed here, so moving past the character depends on NextCommonToken at the
      // top of the loop.
      continue;  // a character that starts no token: control characters, bytes from 0x80
    }
    // Keywords, ":" and "::" carry other codes by now and skip this step. When check_tempkey
    // answers kSymNone, the loop goes on to the next token.
    if (code == kSymIdentifier || code == kSymOperator) code = lexer->check_tempkey(code);
    if (code != kSymNone) return code;
  }
}
