// The lexer's reading machine. A Lexica keeps a stack of input sources
// (files and in-memory texts), a two-character window on the current one
// (the current character, last consumed, and the next one, read ahead), the
// current token, look-ahead and push-back stacks of tokens, saved positions,
// temporary keywords and the error list of the current source. A dialect
// (Parser) classifies characters and scans one token with the primitives
// declared here.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/compiler/error_list.h"

class Parser;
struct Bit16ArrayVal;

constexpr int kTokenTextSize = 520;
// The most characters of one token that are stored; later ones are dropped.
constexpr int kMaxTokenLength = 513;
constexpr int kDefaultWarningLevelMask = 100;
// Wide string literals hold at most this many characters minus one.
constexpr int kMaxWideStringLength = 4096;

// Switch bits.
enum : uint32_t { kFoldCase = 0x1, kIgnoreKeyword = 0x2, kMemberModifiers = 0x4 };

// The eight bytes of a number's value, read according to its symbol code.
union LexicalValue {
  uint64_t raw;
  int32_t integer;  // 71, 74
  uint8_t bit8;     // 72
  uint16_t bit16;   // 73, 79, 80
  uint32_t bit32;
  float real;         // 77
  double doubleReal;  // 78
};

// One token. Its line and column are the running position of the lexer: the
// line on which the token ends and the column counter at its last character.
struct LexicalElement {
  LexicalElement() = default;
  // Copies take the token's text up to its end, not the whole buffer: the
  // look-ahead and push-back stacks copy a token at almost every step.
  LexicalElement(const LexicalElement& other) : string(other.string), wide(other.wide) { TakeScalars(other); }
  LexicalElement(LexicalElement&& other) noexcept : string(std::move(other.string)), wide(std::move(other.wide)) {
    TakeScalars(other);
  }
  LexicalElement& operator=(const LexicalElement& other) {
    if (this == &other) return *this;
    string = other.string;
    wide = other.wide;
    TakeScalars(other);
    return *this;
  }
  LexicalElement& operator=(LexicalElement&& other) noexcept {
    if (this == &other) return *this;
    string = std::move(other.string);
    wide = std::move(other.wide);
    TakeScalars(other);
    return *this;
  }
  ~LexicalElement() = default;

  void Initialize() {
    line = 1;
    column = 1;
    symbol = 0;
  }
  // Forgets the value, the literal texts included.
  void ClearValue() {
    value.raw = 0;
    string.reset();
    wide.reset();
  }

  int line = 1;
  int column = 1;
  LexicalValue value{};
  // The text of a string literal (81) and the units of a wide one (82); none
  // for a malformed literal and once the value was handed over. A copy of
  // the token copies them.
  std::optional<std::string> string;
  std::optional<std::vector<uint16_t>> wide;
  unsigned long symbol = 0;
  char text[kTokenTextSize] = {};
  int length = 0;

 private:
  // Everything but the literal texts; of `text` the bytes up to its
  // terminator or its length, whichever lies further.
  void TakeScalars(const LexicalElement& other) {
    line = other.line;
    column = other.column;
    value = other.value;
    symbol = other.symbol;
    length = other.length;
    const size_t used =
        std::max(strnlen(other.text, kTokenTextSize - 1), size_t(std::clamp(other.length, 0, kTokenTextSize - 1)));
    std::memcpy(text, other.text, used + 1);
  }
};

// A snapshot of the window, the flags, the token and the reading position,
// for back-tracking over any stretch of input. It holds its own copy of a
// string value, so the lexer's token may change meanwhile.
struct LexicaStatus {
  char current = 0;
  char next = 0;
  unsigned char advance = 1;
  unsigned char end = 0;
  LexicalElement element;
  long fileOffset = 0;                 // a file source
  const char* textPosition = nullptr;  // a text source
};

class Lexica {
 public:
  Lexica();
  ~Lexica();
  Lexica(const Lexica&) = delete;
  Lexica& operator=(const Lexica&) = delete;

  // ---- Sources
  // isText 1: `text` itself is read; otherwise it is a file path, opened for
  // text reading or, with byteMode, for byte reading. Answers 0 for a null
  // text or a file that cannot be opened, 2 when the path is already being
  // read by a stacked source, 1 when the source became current.
  unsigned char PushLexica(const char* text, char isText, Parser* parser = nullptr, unsigned char byteMode = 0);
  // Makes an open file (now owned by the lexer) or, with no file, the text
  // `name` the current source. Always 1.
  unsigned char PushLexica(FILE* file, const char* name, Parser* parser);
  // Logs and frees the current source's errors, closes its file unless
  // keepFile, and returns to the source below: its symbol code, or 0 when
  // none remains.
  unsigned long PopLexica(int keepFile = 0);
  // Answers the previous dialect; null stands for the default one.
  Parser* SetParser(Parser* parser);
  Parser* GetParser() const { return state.parser; }
  // A file source's path, or the reading position in a text source.
  const char* Source() const { return SourceName(state); }
  // Names the file a text source was read from (a compiled file read into
  // text), so that the file counts as being read while the source is open.
  void SetSourceOrigin(const char* path) { state.origin = path ? path : ""; }
  // The file the current source reads: a file source's path, or the file a
  // text source came from; null for other text.
  const char* SourcePath() const;
  // Whether a stacked or the current source reads the file at `path`.
  bool IsReading(const char* path) const;
  // The whole text of a text source (null for a file source).
  const char* SourceText() const { return state.file ? nullptr : state.textStart; }
  bool IsFileSource() const { return state.file != nullptr; }
  ErrorList* Errors() const { return state.errors.get(); }
  // The errors (not warnings) of every source closed so far: a load tells
  // its own errors by the difference across it.
  long ClosedSourceErrors() const { return closedSourceErrors; }
  int SourceLine() const { return state.element.line; }
  int SourceColumn() const { return state.element.column; }
  unsigned long Sym() const { return state.element.symbol; }
  const LexicalElement& Element() const { return state.element; }
  const char* Text() const { return state.element.text; }

  // ---- Characters
  // Moves the window on: the next character becomes the current one and the
  // one after it is read ahead, which is answered. Every token's characters
  // pass here, so an in-memory text is read inline; files, re-reads, folded
  // case and the end of the input take ReadNextChar.
  char nextchar() {
    if (!state.advance || state.endOfInput || (state.switches & kFoldCase)) return ReadNextChar();
    unsigned char c = 0;
    if (state.position) {
      c = static_cast<unsigned char>(*state.position);
      if (c) ++state.position;
    } else if (state.chunkPosition < state.chunkLength && !state.byteMode &&
               state.chunk[state.chunkPosition] != '\r') {
      // A file's text read ahead: a carriage return takes ReadNextChar,
      // which joins it with its line feed.
      c = static_cast<unsigned char>(state.chunk[state.chunkPosition++]);
    } else {
      return ReadNextChar();
    }
    state.current = state.next;
    if (c == 0x1A || c == 0xFF) {
      c = 0;
      state.endOfInput = true;
    }
    state.next = c;
    CountPosition();
    return static_cast<char>(c);
  }
  char NextChar() {
    nextchar();
    return static_cast<char>(state.current);
  }
  char CurrentChar() const { return static_cast<char>(Folded(state.current)); }
  char PeerNextChar() const { return static_cast<char>(Folded(state.next)); }
  char NextNonSpaceChar();
  char PeerNonSpaceChar();
  void RereadChar() { state.advance = false; }
  char get_to_char(char c);
  void IgnoreCase() { state.switches |= kFoldCase; }
  void EnableCase() { state.switches &= ~kFoldCase; }
  void IgnoreKeyword() { state.switches |= kIgnoreKeyword; }
  void EnableKeyword() { state.switches &= ~kIgnoreKeyword; }
  // The text read from a compiled file may give a member declaration in a
  // body its modifiers ("const", "exact", "value"); source text may not.
  void AllowMemberModifiers() { state.switches |= kMemberModifiers; }
  bool MemberModifiersAllowed() const { return state.switches & kMemberModifiers; }
  // The same switch marks the text of a compiled file, which also writes
  // values that carry a type of their own ("const Type (value)").
  bool ReadsCompiledText() const { return MemberModifiersAllowed(); }
  void GetStatus(LexicaStatus& status);
  void SetStatus(const LexicaStatus& status);

  // ---- Tokens
  unsigned long GetSym();
  unsigned long GetSymIgnoreCase();
  unsigned long PeerSym();
  unsigned long RestoreSym();
  // The token text of an identifier or operator, else null.
  char* GetName();
  bool IsIdentifier(const char* text) const;
  bool IsOperator(const char* text) const;
  bool IsOperator(char c) const;
  long IntVal() const;
  double DoubleVal() const;
  double FloatVal() const { return DoubleVal(); }
  uint16_t CharVal() const;
  // Hand the string (81) or wide string (82) value over to the caller, who
  // frees it with MemFree; null for any other token.
  char* GetString();
  Bit16ArrayVal* GetWString();
  int32_t GetInteger() const { return state.element.value.integer; }
  uint8_t GetBit8() const { return state.element.value.bit8; }
  uint16_t GetBit16() const { return state.element.value.bit16; }
  uint16_t GetWChar() const { return state.element.value.bit16; }
  uint32_t GetBit32() const { return state.element.value.bit32; }
  float GetFloat() const { return state.element.value.real; }
  double GetDouble() const { return state.element.value.doubleReal; }

  // ---- Skipping and raw content
  // Scans until the current token is one of the codes or the input ends.
  unsigned long GetToSym(std::initializer_list<unsigned long> codes);
  template <typename... Codes>
  unsigned long GetToSym(Codes... codes) {
    static_assert(sizeof...(Codes) >= 1 && sizeof...(Codes) <= 10);
    return GetToSym({static_cast<unsigned long>(codes)...});
  }
  unsigned long GetToSymBetween(unsigned long low, unsigned long high);
  unsigned long SkipParentheses();
  unsigned long SkipCurlyBrackets();
  unsigned long SkipOneStatement();
  void SkipEmptyList();
  // Raw source text of a parenthesis or brace (closing bracket included) or
  // up to the next ";" (excluded); cleared when the end is not found.
  void GetParentheseContent(std::string& text);
  void GetCurlyBracketContent(std::string& text);
  void GetToSemiColonContent(std::string& text);
  // Up to n raw characters of markup text, starting with "<".
  unsigned char GetToHTEndContent(std::string& text, long n, unsigned char unused);

  // ---- Positions and temporary keywords
  void SavePosition();
  bool PositionUnchanged();
  bool PositionChanged() { return !PositionUnchanged(); }
  void PushTempKey(const char* text);
  void PopTempKey();
  unsigned long check_tempkey(unsigned long symbol);

  // ---- Errors
  void ErrorRegister(const char* key);
  // The extra text is a MemAlloc string that the lexer takes over.
  void ErrorRegister(const char* key, char* extra);
  // The same at a place of the current source other than the lexer's own.
  void ErrorRegisterAt(const char* key, int line, int column);
  void SetWarningLevelMask(int mask);

  // ---- Scanning primitives of the dialects
  unsigned long get_ident();
  unsigned long get_operator();
  unsigned long make_operator(char c);
  void inident(char c);
  void digit_seq();
  void hexdigit_seq();
  unsigned long get_num(unsigned char startsWithPoint);
  unsigned long get_hex_num();
  char escape_code();
  char hex_escape();
  char oct_escape();
  unsigned long get_string();
  unsigned long get_wstring();
  unsigned long get_char();
  unsigned long get_wchar();
  void comment();
  void lcomment();
  // Collects a block comment's text (inner comments with their delimiters);
  // whether it was closed.
  unsigned char comment(std::string& text);
  // Sets the current token's symbol code (a scanner ending the input).
  void SetSym(unsigned long symbol) { state.element.symbol = symbol; }
  // The dialect's code for the identifier just scanned; the dialect may
  // rewrite its text (word operators).
  unsigned long KeywordCode(Parser* dialect);

 private:
  struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
  };

  // A file source reads its file this many bytes at a time.
  static constexpr size_t kFileChunkSize = 8192;

  // Everything that belongs to one source; a stacked source keeps it whole.
  struct SourceState {
    unsigned char current = 0;
    unsigned char next = 0;
    bool endOfInput = false;
    bool advance = true;
    bool byteMode = false;
    bool open = false;
    uint32_t switches = 0;
    std::unique_ptr<FILE, FileCloser> file;
    // The bytes of the file read and not yet consumed: chunk[chunkPosition,
    // chunkLength). The file's own position lies at their end.
    std::unique_ptr<char[]> chunk;
    size_t chunkPosition = 0;
    size_t chunkLength = 0;
    std::string path;                 // a file source's path
    std::string origin;               // the file a text source came from
    const char* position = nullptr;   // a text source's reading position
    const char* textStart = nullptr;  // and its whole text
    Parser* parser = nullptr;
    std::unique_ptr<ErrorList> errors;
    LexicalElement element;
  };

  // A file source's path or a text source's reading position; null when no
  // source is open.
  static const char* SourceName(const SourceState& source);
  void OpenSource(FILE* file, const char* name, Parser* parser, bool byteMode);
  unsigned char ReadByte();
  // The next byte of a file source, or EOF; FileByteAhead leaves it unread.
  int FileByte();
  int FileByteAhead();
  bool ReadChunk();
  // Drops what was read ahead, after the file was positioned elsewhere.
  void ForgetChunk() { state.chunkPosition = state.chunkLength = 0; }
  // nextchar for every source and state.
  char ReadNextChar();
  static unsigned char FoldUpper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
  }
  // A character of the window as the dialect sees it.
  unsigned char Folded(unsigned char c) const { return (state.switches & kFoldCase) ? FoldUpper(c) : c; }
  // Counts the character that became current into the token's position.
  void CountPosition() {
    LexicalElement& e = state.element;
    const unsigned char c = state.current;
    if (c >= 0x20 && c <= 0x7F) {
      if (e.column < INT_MAX) ++e.column;
    } else if (c == '\t') {
      if (e.column < INT_MAX - 8) e.column = e.column - e.column % 8 + 8;
    } else if (c == '\n') {
      if (e.line < INT_MAX) ++e.line;
      e.column = 0;
    }
  }
  void Terminate() { state.element.text[state.element.length] = 0; }
  // Empties the current token's text and value for a new literal.
  LexicalElement& StartLiteral();
  bool FileOffset(long& offset);
  std::string RawTextFrom(long fileOffset, const char* textPosition);
  void RawContent(std::string& out, unsigned long closing);

  SourceState state;
  std::vector<SourceState> sources;
  std::vector<LexicalElement> lookAhead;
  std::vector<LexicalElement> pushBack;
  std::vector<std::pair<int, int>> positions;
  std::vector<const char*> tempKeys;  // the head is the back; texts belong to the caller
  int warningLevelMask = kDefaultWarningLevelMask;
  long closedSourceErrors = 0;
  // A keyword that reads like a name ("auto", "at") followed by ":", as a
  // declaration's name is: an error within the next few tokens gets the
  // hint that the word is a keyword.
  void NoteKeywordTakenForName(const LexicalElement& element);
  const char* KeywordNamingHere() const;
  long tokensRead_ = 0;
  const char* lastKeyword_ = nullptr;
  long lastKeywordToken_ = -1;
  const char* declaredKeyword_ = nullptr;
  long declaredKeywordToken_ = -1;
};

// Wide-text value blocks (a 32-bit count, then 16-bit units).
uint32_t WideTextCount(const Bit16ArrayVal* text);
const uint16_t* WideTextUnits(const Bit16ArrayVal* text);
