/*
 * Turns files and in-memory text into tokens, reading one source at a time while outer ones wait.
 * Characters pass from ReadByte through the two-character window kept by ReadNextChar to the
 * source's dialect parser, whose get_sy fills the current token; GetSym is the entry point and
 * serves tokens handed back by RestoreSym first. Opening a source suspends the current one on a
 * stack, and PopLexica brings it back with its token, window and error list. The skipping and
 * raw-content methods build on GetSym, and ErrorRegister reports at the current token's position.
 */
#include "engine/script/compiler/lexica.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/compiler/parser.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"

namespace {

// A wide-text value block: a 32-bit count, then the units; null when memory
// runs out.
Bit16ArrayVal* NewWideText(const std::vector<uint16_t>& units) {
  const uint32_t count = uint32_t(units.size());
  auto* block = static_cast<char*>(MemAlloc(sizeof count + units.size() * 2));
  if (!block) return nullptr;
  std::memcpy(block, &count, sizeof count);
  if (count) std::memcpy(block + sizeof count, units.data(), units.size() * 2);
  return reinterpret_cast<Bit16ArrayVal*>(block);
}

// A float truncated as the engine's 32-bit integer conversion does: values
// outside the range (and NaN) give the lowest integer.
long TruncateToInt32(double d) {
  // Both limits are exclusive and apply before truncation: 2147483647.9 passes and gives
  // 2147483647, and -2147483648.9 gives -2147483648. NaN fails both comparisons. The cast is
  // undefined outside the range, so the test must come first.
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return long(int32_t(d));
}

}  // namespace

uint32_t WideTextCount(const Bit16ArrayVal* text) {
  if (!text) return 0;
  uint32_t count = 0;
  std::memcpy(&count, text, sizeof count);
  return count;
}

const uint16_t* WideTextUnits(const Bit16ArrayVal* text) {
  return text ? reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(text) + sizeof(uint32_t)) : nullptr;
}

// ---- Construction ------------------------------------------------------------

Lexica::Lexica() { state.parser = DefaultParser(); }

Lexica::~Lexica() = default;

const char* Lexica::SourceName(const SourceState& s) {
  if (!s.open) return nullptr;
  return s.file ? s.path.c_str() : s.position;
}

// ---- Sources -------------------------------------------------------------------

unsigned char Lexica::PushLexica(const char* text, char isText, Parser* parser, unsigned char byteMode) {
  // Gives 0 when there is no text or the file cannot be opened, 1 when the new source is current,
  // and 2 when a suspended source matches; after 0 or 2 the current source is unchanged.
  if (!text) return 0;
  if (isText == 1) return PushLexica(static_cast<FILE*>(nullptr), text, parser);
  FILE* file = std::fopen(text, byteMode ? "rb" : "r");
  if (!file) return 0;
  const size_t length = std::strlen(text);
  for (const SourceState& s : sources) {
    const char* name = SourceName(s);
    if (name && strncasecmp(name, text, length) == 0) {
      std::fclose(file);
      return 2;
    }
  }
  OpenSource(file, text, parser, byteMode != 0);
  return 1;
}

const char* Lexica::SourcePath() const {
  if (!state.open) return nullptr;
  if (state.file) return state.path.c_str();
  return state.origin.empty() ? nullptr : state.origin.c_str();
}

bool Lexica::IsReading(const char* path) const {
  if (!path) return false;
  auto reads = [path](const SourceState& s) {
    return s.open && (strcasecmp(s.path.c_str(), path) == 0 || strcasecmp(s.origin.c_str(), path) == 0);
  };
  if (reads(state)) return true;
  for (const SourceState& s : sources)
    if (reads(s)) return true;
  return false;
}

unsigned char Lexica::PushLexica(FILE* file, const char* name, Parser* parser) {
  OpenSource(file, name, parser, false);
  return 1;
}

void Lexica::OpenSource(FILE* file, const char* name, Parser* parser, bool byteMode) {
  // Text is not copied: the characters must stay valid until the source is popped, since position
  // points into them. A null name reads as empty text.
  if (!name) name = "";
  // The moved-from state is then replaced as a whole, so switches, window and end flag start fresh
  // for the new source.
  if (state.open) sources.push_back(std::move(state));
  state = SourceState{};
  state.open = true;
  state.parser = parser ? parser : DefaultParser();
  state.element.Initialize();
  state.file.reset(file);
  if (file)
    state.path = name;
  else
    state.position = state.textStart = name;
  state.byteMode = byteMode;
  state.errors = std::make_unique<ErrorList>();
  nextchar();
}

unsigned long Lexica::PopLexica(int keepFile) {
  if (state.errors) closedSourceErrors += state.errors->Errors();
  if (state.errors && g_scriptContext) g_scriptContext->LogErrors(this);
  if (keepFile && state.file) {
    // The caller goes on with the file where the lexer stopped reading.
    long offset = 0;
    // The file stands at the end of the chunk, so it is moved back to the first byte ReadByte has
    // not taken; the look-ahead character counts as taken. Releasing the pointer keeps the reset
    // below from closing the file.
    if (state.chunkPosition < state.chunkLength && FileOffset(offset))
      std::fseek(state.file.get(), offset, SEEK_SET);
    (void)state.file.release();
  }
  ForgetChunk();
  state.chunk.reset();
  // The idle lexer keeps its window, dialect and token, without the value.
  state.file.reset();
  // Without a list, ErrorRegister on an idle lexer drops the error instead of storing it.
  state.errors.reset();
  state.path.clear();
  state.origin.clear();
  state.position = state.textStart = nullptr;
  state.open = false;
  state.element.string.reset();
  state.element.wide.reset();
  if (sources.empty()) return kSymEnd;
  state = std::move(sources.back());
  sources.pop_back();
  return state.element.symbol;
}

Parser* Lexica::SetParser(Parser* parser) {
  Parser* previous = state.parser;
  state.parser = parser ? parser : DefaultParser();
  return previous;
}

// ---- The character window ------------------------------------------------------

bool Lexica::ReadChunk() {
  if (!state.chunk) state.chunk = std::make_unique<char[]>(kFileChunkSize);
  state.chunkPosition = 0;
  state.chunkLength = std::fread(state.chunk.get(), 1, kFileChunkSize, state.file.get());
  return state.chunkLength > 0;
}

int Lexica::FileByte() {
  if (state.chunkPosition == state.chunkLength && !ReadChunk()) return EOF;
  return static_cast<unsigned char>(state.chunk[state.chunkPosition++]);
}

int Lexica::FileByteAhead() {
  // May refill the chunk without taking a byte, so a CR that ends one chunk is still matched with
  // an LF that begins the next.
  if (state.chunkPosition == state.chunkLength && !ReadChunk()) return EOF;
  return static_cast<unsigned char>(state.chunk[state.chunkPosition]);
}

unsigned char Lexica::ReadByte() {
  if (state.file) {
    const int c = FileByte();
    if (state.byteMode) {
      // Byte mode flags the end here, because ReadNextChar does not treat 0xFF as the end in this
      // mode; there it may be data.
      if (c == EOF) {
        state.endOfInput = true;
        return 0;
      }
      return c == '\r' ? '\n' : static_cast<unsigned char>(c);
    }
    if (c == EOF) return 0xFF;
    // Text reading delivers a line feed for CR LF.
    if (c == '\r' && FileByteAhead() == '\n') {
      ++state.chunkPosition;
      return '\n';
    }
    return static_cast<unsigned char>(c);
  }
  if (!state.position) return 0;
  const unsigned char b = static_cast<unsigned char>(*state.position);
  if (b) ++state.position;
  return b;
}

char Lexica::ReadNextChar() {
  // With next holding 'a' and 'b' unread, a step gives current 'a' and next 'b'. When advance is
  // off, the step leaves both as they are and turns it on again.
  if (state.advance) state.current = state.next;
  if (state.endOfInput) {
    state.next = 0;
    state.advance = true;
    return 0;
  }
  if (state.advance)
    state.next = ReadByte();
  else
    state.advance = true;  // a re-read: the same two characters again
  if (!state.byteMode && (state.next == 0x1A || state.next == 0xFF)) {
    state.next = 0;
    state.endOfInput = true;
  }
  CountPosition();
  if (state.switches & kFoldCase) state.next = FoldUpper(state.next);
  return static_cast<char>(state.next);
}

char Lexica::NextNonSpaceChar() {
  do {
    nextchar();
  } while (state.current == ' ' || state.current == '\t' || state.current == '\n');
  return CurrentChar();
}

char Lexica::PeerNonSpaceChar() {
  const char c = NextNonSpaceChar();
  RereadChar();
  return c;
}

char Lexica::get_to_char(char c) {
  // Steps before testing, so a match already in current does not count; gives 0 when the input
  // ends first.
  do {
    nextchar();
  } while (state.current != static_cast<unsigned char>(c) && state.current != 0);
  return static_cast<char>(state.current);
}

bool Lexica::FileOffset(long& offset) {
  if (!state.file) return false;
  offset = std::ftell(state.file.get());
  if (offset < 0) return false;
  // The file is ahead by the unread part of the chunk: ftell 500 with 120 of 500 bytes taken gives
  // 500 - 380 = 120.
  offset -= long(state.chunkLength - state.chunkPosition);
  return true;
}

void Lexica::GetStatus(LexicaStatus& status) {
  // Saves the token, the window and one reading position, either a file offset or a text pointer.
  // The look-ahead and push-back stacks are not included, so they must stand the same when the
  // status is restored.
  status.current = static_cast<char>(state.current);
  status.next = static_cast<char>(state.next);
  status.advance = state.advance;
  status.end = state.endOfInput;
  status.element = state.element;
  status.fileOffset = 0;
  status.textPosition = nullptr;
  if (!FileOffset(status.fileOffset)) status.textPosition = state.position;
}

void Lexica::SetStatus(const LexicaStatus& status) {
  state.current = static_cast<unsigned char>(status.current);
  state.next = static_cast<unsigned char>(status.next);
  state.advance = status.advance != 0;
  state.endOfInput = status.end != 0;
  state.element = status.element;
  if (state.file) {
    std::fseek(state.file.get(), status.fileOffset, SEEK_SET);
    // The chunk holds bytes from the old offset, which would otherwise be read on.
    ForgetChunk();
  } else if (status.textPosition)
    state.position = status.textPosition;
}

// ---- Tokens --------------------------------------------------------------------------

unsigned long Lexica::GetSym() {
  LexicalElement& e = state.element;
  e.string.reset();
  e.wide.reset();
  // Tokens handed back come before new ones, last in first out, which undoes the order in which
  // RestoreSym stores them.
  if (!pushBack.empty()) {
    e = std::move(pushBack.back());
    pushBack.pop_back();
    // Such a token may have been scanned without folding, so its text is folded now; string values
    // are left as they are.
    if (state.switches & kFoldCase)
      for (int i = 0; i < e.length; ++i)
        e.text[i] = static_cast<char>(FoldUpper(static_cast<unsigned char>(e.text[i])));
    NoteKeywordTakenForName(e);
    return e.symbol;
  }
  e.symbol = state.parser->get_sy(this);
  // Needed for text sources, whose terminator does not set the flag in ReadNextChar.
  if (e.symbol == kSymEnd) state.endOfInput = true;
  NoteKeywordTakenForName(e);
  return e.symbol;
}

unsigned long Lexica::GetSymIgnoreCase() {
  const uint32_t saved = state.switches & kFoldCase;
  state.switches |= kFoldCase;
  const unsigned long code = GetSym();
  state.switches = (state.switches & ~kFoldCase) | saved;
  return code;
}

unsigned long Lexica::PeerSym() {
  lookAhead.push_back(state.element);
  state.element.ClearValue();  // a string value now belongs to the saved copy
  return GetSym();
}

unsigned long Lexica::RestoreSym() {
  // With token A current, two PeerSym calls reach B and then C. Two RestoreSym calls push back C,
  // then B, and make A current again, so GetSym gives B, then C. An unmatched call changes
  // nothing.
  if (lookAhead.empty()) return state.element.symbol;
  pushBack.push_back(std::move(state.element));
  state.element = std::move(lookAhead.back());
  lookAhead.pop_back();
  return state.element.symbol;
}

char* Lexica::GetName() {
  // Points into the token itself, so the text lasts only until the next token is read. Keywords
  // give null.
  const unsigned long s = state.element.symbol;
  return (s == kSymIdentifier || s == kSymOperator) ? state.element.text : nullptr;
}

bool Lexica::IsIdentifier(const char* text) const {
  return state.element.symbol == kSymIdentifier && text && std::strcmp(state.element.text, text) == 0;
}

bool Lexica::IsOperator(const char* text) const {
  return state.element.symbol == kSymOperator && text && std::strcmp(state.element.text, text) == 0;
}

bool Lexica::IsOperator(char c) const {
  return state.element.symbol == kSymOperator && state.element.length == 1 && state.element.text[0] == c;
}

long Lexica::IntVal() const {
  const LexicalValue& v = state.element.value;
  switch (state.element.symbol) {
    case kSymInteger:
    case kSymHex32:
      return v.integer;
    case kSymHex8:
      return v.bit8;
    case kSymHex16:
      return v.bit16;
    case kSymFloat:
      return TruncateToInt32(v.real);
    case kSymDouble:
      return TruncateToInt32(v.doubleReal);
    default:
      return 0;
  }
}

double Lexica::DoubleVal() const {
  const LexicalValue& v = state.element.value;
  switch (state.element.symbol) {
    case kSymInteger:
      return v.integer;
    case kSymHex8:
      return v.bit8;
    case kSymHex16:
      return v.bit16;
    case kSymHex32:
      return v.bit32;
    case kSymFloat:
      return v.real;
    case kSymDouble:
      return v.doubleReal;
    default:
      return 0;
  }
}

uint16_t Lexica::CharVal() const {
  switch (state.element.symbol) {
    case kSymHex8:
      return state.element.value.bit8;
    case kSymChar:
      return state.element.value.bit16;
    default:
      return 0;
  }
}

char* Lexica::GetString() {
  std::optional<std::string>& text = state.element.string;
  if (state.element.symbol != kSymString || !text) return nullptr;
  // Hands out the value once: the caller owns the copy, and a second call for the same token gives
  // null.
  char* copy = NewString(text->size(), text->data());
  text.reset();
  return copy;
}

Bit16ArrayVal* Lexica::GetWString() {
  std::optional<std::vector<uint16_t>>& units = state.element.wide;
  if (state.element.symbol != kSymWideString || !units) return nullptr;
  Bit16ArrayVal* block = NewWideText(*units);
  units.reset();
  return block;
}

unsigned long Lexica::KeywordCode(Parser* dialect) {
  LexicalElement& e = state.element;
  const unsigned long code = dialect->isKeyword(e.text);
  e.length = int(strnlen(e.text, kTokenTextSize - 1));
  return code;
}

// ---- Skipping --------------------------------------------------------------------------

unsigned long Lexica::GetToSym(std::initializer_list<unsigned long> codes) {
  while (Sym() != kSymEnd && std::find(codes.begin(), codes.end(), Sym()) == codes.end()) GetSym();
  // The current token is tested first, so nothing is read when it already matches. The token found
  // stays current; kSymEnd tells the caller that none was found.
  return Sym();
}

unsigned long Lexica::GetToSymBetween(unsigned long low, unsigned long high) {
  while (Sym() != kSymEnd && (Sym() < low || Sym() > high)) GetSym();
  return Sym();
}

namespace {

unsigned long SkipNested(Lexica& lexer, unsigned long opening, unsigned long closing) {
  // Starts inside the brackets, with the opening token already passed. For a ( b ) c ) the inner
  // pair takes depth to 1 and back to 0, and the last ) stays current.
  long depth = 0;
  for (unsigned long code = lexer.Sym();; code = lexer.GetSym()) {
    if (code == kSymEnd) return kSymEnd;
    if (code == opening) {
      ++depth;
    } else if (code == closing) {
      if (depth == 0) return closing;
      --depth;
    }
  }
}

}  // namespace

unsigned long Lexica::SkipParentheses() { return SkipNested(*this, kSymLParen, kSymRParen); }
unsigned long Lexica::SkipCurlyBrackets() { return SkipNested(*this, kSymLBrace, kSymRBrace); }

unsigned long Lexica::SkipOneStatement() {
  if (Sym() == kSymLBrace) {
    // Steps inside the block first; otherwise its own { would be counted as nested and the skip
    // would run on past its }.
    GetSym();
    SkipCurlyBrackets();
  } else {
    GetToSym(kSymSemicolon);
  }
  return GetSym();
}

void Lexica::SkipEmptyList() {
  if (Sym() == kSymRParen) {
    GetSym();
    return;
  }
  ErrorRegister("EmptyListExpected");
  if (SkipParentheses() == kSymRParen) GetSym();
}

// ---- Raw content -------------------------------------------------------------------------

std::string Lexica::RawTextFrom(long start, const char* textPosition) {
  std::string raw;
  if (!state.file) {
    if (textPosition && state.position && textPosition <= state.position) raw.assign(textPosition, state.position);
    return raw;
  }
  FILE* file = state.file.get();
  long end = 0;
  // Leaves before the file is moved, so the chunk stays valid and scanning continues where it was.
  if (!FileOffset(end) || start < 0 || end <= start) return raw;
  if (std::fseek(file, start, SEEK_SET) != 0) return raw;
  // Reading goes on from the end of the raw text, as read now.
  ForgetChunk();
  if (state.byteMode) {
    raw.resize(size_t(end - start));
    raw.resize(std::fread(raw.data(), 1, raw.size(), file));
    std::fseek(file, end, SEEK_SET);
    return raw;
  }
  // Bounded by file offset and not by characters, as CR LF takes two bytes for one character. When
  // the loop reaches its bound, the file stands where scanning resumes.
  while (std::ftell(file) < end) {
    const int c = getc(file);
    if (c == EOF) break;
    if (c == '\r') {
      const int following = getc(file);
      if (following == '\n') {
        raw += '\n';
        continue;
      }
      // Given back so that it is examined on its own, for instance as the start of a CR LF after a
      // lone CR.
      if (following != EOF) ungetc(following, file);
    }
    raw += static_cast<char>(c);
  }
  return raw;
}

void Lexica::RawContent(std::string& out, unsigned long closing) {
  // The look-ahead character has already left the source, so the offset lies behind it; it is kept
  // here and put in front of the raw text.
  const char remembered = static_cast<char>(state.next);
  long offset = -1;
  const bool inFile = FileOffset(offset);
  const char* position = inFile ? nullptr : state.position;
  GetSym();
  unsigned long code = kSymEnd;
  if (closing == kSymRParen)
    code = SkipParentheses();
  else if (closing == kSymRBrace)
    code = SkipCurlyBrackets();
  else
    code = GetToSym(kSymSemicolon);
  out.clear();
  if (code != closing) return;
  out += remembered;
  out += RawTextFrom(offset, position);
  const char mark = closing == kSymRParen ? ')' : closing == kSymRBrace ? '}' : ';';
  const size_t last = out.rfind(mark);
  if (last == std::string::npos) {
    out.clear();
    return;
  }
  // The window may have read past the mark: "a+b) " is cut to "a+b)". A semicolon is dropped as
  // well, so "x=1;" gives "x=1".
  out.erase(mark == ';' ? last : last + 1);
}

void Lexica::GetParentheseContent(std::string& text) { RawContent(text, kSymRParen); }
void Lexica::GetCurlyBracketContent(std::string& text) { RawContent(text, kSymRBrace); }
void Lexica::GetToSemiColonContent(std::string& text) { RawContent(text, kSymSemicolon); }

unsigned char Lexica::GetToHTEndContent(std::string& text, long n, unsigned char) {
  if (n == 0) return 1;
  nextchar();
  long count = 0;
  // The '<' counts towards n. With n = 3 and "br>" ahead, the text gains "<br" and 'r' stays
  // current, as no step follows the last character.
  if (state.current != '<') {
    text += '<';
    ++count;
  }
  while (count < n && state.current != 0) {
    text += static_cast<char>(state.current);
    if (++count < n) nextchar();
  }
  return 1;
}

// ---- Positions and temporary keywords -------------------------------------------------

void Lexica::SavePosition() { positions.emplace_back(state.element.line, state.element.column); }

bool Lexica::PositionUnchanged() {
  if (positions.empty()) return false;
  // Each successful call uses up one saved position, so calls pair with SavePosition.
  const auto [line, column] = positions.back();
  positions.pop_back();
  return line == state.element.line && column == state.element.column;
}

// Keeps the pointer, not a copy, so the text must last until PopTempKey.
void Lexica::PushTempKey(const char* text) { tempKeys.push_back(text); }

void Lexica::PopTempKey() {
  if (!tempKeys.empty()) tempKeys.pop_back();
}

unsigned long Lexica::check_tempkey(unsigned long symbol) {
  // Only the innermost key is compared; a null one on top hides those below it.
  if (!tempKeys.empty() && tempKeys.back() && std::strcmp(state.element.text, tempKeys.back()) == 0)
    symbol = kSymTempKey;
  state.element.symbol = symbol;
  return symbol;
}

// ---- Errors ----------------------------------------------------------------------------

namespace {

// Keywords that read like ordinary names; an error at one of them most
// often means it was meant as a name. The keyword's own text, else null.
const char* KeywordAuthorsTakeForAName(unsigned long symbol, const char* text) {
  if (!text || symbol < kSymClass || symbol >= kSymTempKey) return nullptr;
  // These three initials cover the list below; a keyword with another initial would need its
  // letter added here.
  if (text[0] != 'a' && text[0] != 's' && text[0] != 'r') return nullptr;  // every token passes here
  for (const char* keyword : {"auto", "sub", "at", "root", "all"})
    if (std::strcmp(text, keyword) == 0) return keyword;
  return nullptr;
}

// How many tokens after such a keyword and its ":" an error still names it.
constexpr long kKeywordHintReach = 3;

}  // namespace

void Lexica::NoteKeywordTakenForName(const LexicalElement& element) {
  ++tokensRead_;
  // If sub is token 5 and the colon token 6, errors at tokens 6, 7 and 8 name sub; at token 9 the
  // difference is 3 and the hint ends.
  if (element.symbol == kSymColon && lastKeywordToken_ == tokensRead_ - 1) {
    declaredKeyword_ = lastKeyword_;
    declaredKeywordToken_ = tokensRead_;
  }
  if (const char* keyword = KeywordAuthorsTakeForAName(element.symbol, element.text)) {
    lastKeyword_ = keyword;
    lastKeywordToken_ = tokensRead_;
  }
}

const char* Lexica::KeywordNamingHere() const {
  if (const char* keyword = KeywordAuthorsTakeForAName(state.element.symbol, state.element.text)) return keyword;
  if (declaredKeyword_ && tokensRead_ - declaredKeywordToken_ < kKeywordHintReach) return declaredKeyword_;
  return nullptr;
}

void Lexica::ErrorRegister(const char* key) { ErrorRegister(key, nullptr); }

void Lexica::ErrorRegister(const char* key, char* extra) {
  ErrorTypeNode* definition = FindErrorType(key);
  // The extra text is owned here on every path: freed when the error is filtered out or no source
  // is open, passed to the entry when there is a definition, copied as detail and freed when there
  // is none. A key without a definition is not filtered by level.
  if ((definition && definition->level > warningLevelMask) || !state.errors) {
    MemFree(extra);
    return;
  }
  if (definition) {
    state.errors->Error(definition, state.element.line, state.element.column, extra);
  } else {
    state.errors->Error(key, state.element.line, state.element.column, extra);
    MemFree(extra);
  }
  if (const char* keyword = KeywordNamingHere())
    state.errors->LastEntry()->hint =
        std::string("\"") + keyword + "\" is a keyword: it cannot name a member, a local or an object";
}

void Lexica::ErrorRegisterAt(const char* key, int line, int column) {
  // ErrorRegister takes its position from the token, so the token's own is swapped for the call;
  // the hint still depends on the current token.
  const int keptLine = state.element.line;
  const int keptColumn = state.element.column;
  state.element.line = line;
  state.element.column = column;
  ErrorRegister(key, nullptr);
  state.element.line = keptLine;
  state.element.column = keptColumn;
}

void Lexica::SetWarningLevelMask(int mask) {
  // Zero and negative masks are ignored, so the previous limit stays.
  if (mask > 0) warningLevelMask = mask;
}
