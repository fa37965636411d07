/*
 * Turns palette text into colours and back with a hand-written lexer and a parser that looks at
 * one current token. The parser's methods expect the lexer to stand on the first token not yet
 * used, and they leave it there when they succeed. A failure travels up as false, while its
 * message waits in the lexer or the parser until ReadPaletteText fetches it. The file functions
 * put size and access checks around the same text functions, so text from memory and from disk
 * follows one grammar.
 */
#include "engine/ui/controls/colour/palette_file.h"

#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>
#include <filesystem>

#include "engine/core/byte_reader.h"
#include "engine/core/files.h"

namespace {

enum class Token { kEnd, kWord, kText, kNumber, kSymbol, kBad };

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The tokens of object text: words, quoted texts, whole numbers and single
// symbols; blanks and comments are skipped.
class PaletteLexer {
 public:
  explicit PaletteLexer(std::span<const uint8_t> text) : reader_(text) {}

  // Moves to the next token and replaces kind and value, so a caller that needs the old value must
  // copy it first. At the end of the text it returns kEnd however often it is called.
  Token Next() {
    SkipBlanks();
    value_.clear();
    if (reader_.Remaining() == 0) return kind_ = Token::kEnd;
    const uint8_t c = Take();
    if (IsLetter(c)) return Word(c);
    // A minus sign starts a number only when a digit follows; otherwise it is a symbol. There are
    // no fractions: "1.5" gives the number 1, the symbol "." and the number 5.
    if (IsDigit(c) || (c == '-' && reader_.Remaining() && IsDigit(Peek()))) return Number(c);
    if (c == '"') return Text();
    value_.assign(1, char(c));
    return kind_ = Token::kSymbol;
  }

  Token Kind() const { return kind_; }
  const std::string& Value() const { return value_; }
  bool Is(char symbol) const { return kind_ == Token::kSymbol && value_[0] == symbol; }
  bool IsWord(std::string_view word) const { return kind_ == Token::kWord && value_ == word; }
  long Number() const { return number_; }
  int Line() const { return line_; }
  const std::string& Problem() const { return problem_; }

 private:
  uint8_t Peek() {
    const size_t at = reader_.Position();
    const uint8_t c = reader_.U8();
    reader_.Seek(at);
    return c;
  }
  uint8_t Take() {
    const uint8_t c = reader_.U8();
    if (c == '\n') ++line_;
    return c;
  }

  void SkipBlanks() {
    while (reader_.Remaining()) {
      const uint8_t c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x1A) {
        Take();
      } else if (c == '/' && reader_.Remaining() >= 2 && reader_.All()[reader_.Position() + 1] == '/') {
        while (reader_.Remaining() && Peek() != '\n') Take();
      } else if (c == '/' && reader_.Remaining() >= 2 && reader_.All()[reader_.Position() + 1] == '*') {
        Take();
        Take();
        uint8_t last = 0;
        while (reader_.Remaining()) {
          const uint8_t d = Take();
          if (last == '*' && d == '/') break;
          last = d;
        }
      } else {
        return;
      }
    }
  }

  Token Word(uint8_t first) {
    value_.assign(1, char(first));
    while (reader_.Remaining() && (IsLetter(Peek()) || IsDigit(Peek()))) {
      // The test precedes the push, so a name of exactly 1024 bytes passes and byte 1025 fails.
      if (value_.size() >= kMaxPaletteNameBytes) return Bad("a name longer than 1024 bytes");
      value_.push_back(char(Take()));
    }
    return kind_ = Token::kWord;
  }

  Token Number(uint8_t first) {
    const bool negative = first == '-';
    long n = negative ? 0 : first - '0';
    while (reader_.Remaining() && IsDigit(Peek())) {
      n = n * 10 + (Take() - '0');
      // Testing after each digit keeps n at 10000009 or less, so a long run of digits cannot
      // overflow even a 32-bit long.
      if (n > 1000000) return Bad("a number out of range");
    }
    number_ = negative ? -n : n;
    return kind_ = Token::kNumber;
  }

  Token Text() {
    while (reader_.Remaining()) {
      uint8_t c = Take();
      if (c == '"') return kind_ = Token::kText;
      // The byte after a backslash is taken literally, whatever it is: \" gives a quote and \n
      // gives the letter n, not a line break.
      if (c == '\\' && reader_.Remaining()) c = Take();
      if (value_.size() >= kMaxPaletteNameBytes) return Bad("a text longer than 1024 bytes");
      value_.push_back(char(c));
    }
    return Bad("a text without its closing quote");
  }

  Token Bad(const char* problem) {
    problem_ = problem;
    return kind_ = Token::kBad;
  }

  ByteReader reader_;
  Token kind_ = Token::kEnd;
  std::string value_;
  std::string problem_;
  long number_ = 0;
  int line_ = 1;
};

class PaletteParser {
 public:
  PaletteParser(std::span<const uint8_t> text, PaletteData& palette) : lex_(text), palette_(palette) {}

  bool Parse() {
    lex_.Next();
    if (!lex_.IsWord("object")) return Fail("the file does not begin with \"object\"");
    std::string className;
    if (!Header(palette_.name, className)) return false;
    if (className != "Dictionary") return Fail("the object is no \"Dictionary\"");
    if (!lex_.Is('{')) return Fail("\"{\" expected");
    lex_.Next();
    while (!lex_.Is('}')) {
      if (lex_.Kind() == Token::kEnd) return Fail("the file ends inside the dictionary");
      if (!Member()) return false;
    }
    // Reading stops at the closing brace, so the ";" that PaletteText writes after it is optional
    // here.
    return true;
  }

  // Meant for use after Parse has failed: the line is the one the lexer had reached by then. A bad
  // token's own problem takes precedence over the parser's message.
  std::string Error() const {
    return "palette file, line " + std::to_string(lex_.Line()) + ": " +
           (lex_.Kind() == Token::kBad ? lex_.Problem() : problem_);
  }

 private:
  // After "object": an optional name, ":" and the class name.
  bool Header(std::string& name, std::string& className) {
    lex_.Next();
    if (lex_.Kind() == Token::kWord || lex_.Kind() == Token::kText) {
      name = lex_.Value();
      lex_.Next();
    }
    if (!lex_.Is(':')) return Fail("\":\" expected after the object's name");
    lex_.Next();
    if (lex_.Kind() != Token::kWord) return Fail("a class name expected");
    className = lex_.Value();
    lex_.Next();
    return true;
  }

  // Handles one statement of the dictionary. The colour is built in a local, so the palette
  // receives it only once its whole block has been read.
  bool Member() {
    if (!lex_.IsWord("object")) return SkipStatement();
    PaletteColour colour;
    std::string className;
    if (!Header(colour.name, className)) return false;
    if (className != "ColorCell") return SkipStatement();
    if (!lex_.Is('{')) return Fail("\"{\" expected");
    lex_.Next();
    // A cell without an rgba line keeps the default 0, 0, 0, 255; if the line is repeated, the
    // last one wins.
    while (!lex_.Is('}')) {
      if (lex_.Kind() == Token::kEnd) return Fail("the file ends inside a colour");
      if (lex_.IsWord("rgba")) {
        if (!Rgba(colour.rgba)) return false;
      } else if (!SkipStatement()) {
        return false;
      }
    }
    lex_.Next();
    if (lex_.Is(';')) lex_.Next();
    if (palette_.colours.size() >= kMaxPaletteColours) return Fail("more than 65536 colours");
    palette_.colours.push_back(std::move(colour));
    return true;
  }

  // "rgba = (r, g, b, a);"
  bool Rgba(RGBA& rgba) {
    lex_.Next();
    if (!lex_.Is('=')) return Fail("\"=\" expected after rgba");
    lex_.Next();
    if (!lex_.Is('(')) return Fail("\"(\" expected before the rgba value");
    uint8_t parts[4];
    for (int i = 0; i < 4; ++i) {
      lex_.Next();
      // The kind is tested first because Number() still returns the previous number when the
      // current token is something else.
      if (lex_.Kind() != Token::kNumber || lex_.Number() < 0 || lex_.Number() > 255)
        return Fail("an rgba part is no number from 0 to 255");
      parts[i] = uint8_t(lex_.Number());
      lex_.Next();
      if (!lex_.Is(i < 3 ? ',' : ')')) return Fail("an rgba value has four parts");
    }
    lex_.Next();
    if (!lex_.Is(';')) return Fail("\";\" expected after the rgba value");
    lex_.Next();
    rgba = RGBA{parts[0], parts[1], parts[2], parts[3]};
    return true;
  }

  // Anything else up to its ";" or to the end of its braces.
  bool SkipStatement() {
    // Only braces nest. In "a = { b; c; };" the inner semicolons stand at depth 1 and are passed
    // over; the "}" brings the depth back to 0, and the ";" after it is taken too.
    int depth = 0;
    while (true) {
      if (lex_.Kind() == Token::kBad) return false;
      if (lex_.Kind() == Token::kEnd) return Fail("the file ends inside a block");
      if (lex_.Is('{')) {
        ++depth;
      } else if (lex_.Is('}')) {
        // This brace closes the block around the statement, so it stays the current token and the
        // caller's loop ends on it.
        if (depth == 0) return true;
        if (--depth == 0) {
          lex_.Next();
          if (lex_.Is(';')) lex_.Next();
          return true;
        }
      } else if (lex_.Is(';') && depth == 0) {
        lex_.Next();
        return true;
      }
      lex_.Next();
    }
  }

  // Returns false so that callers can return it directly. The first message is kept, and none is
  // stored over a bad token, whose problem Error() reports.
  bool Fail(const char* problem) {
    if (problem_.empty() && lex_.Kind() != Token::kBad) problem_ = problem;
    return false;
  }

  PaletteLexer lex_;
  PaletteData& palette_;
  std::string problem_;
};

// Stricter than the lexer's words: a name with a leading "$" is quoted as well. A name such as
// "3d" needs its quotes, since it would be read back as a number and a word.
bool IsIdentifier(const std::string& name) {
  if (name.empty() || !IsLetter(uint8_t(name[0])) || name[0] == '$') return false;
  for (char c : name)
    if (!IsLetter(uint8_t(c)) && !IsDigit(uint8_t(c))) return false;
  return true;
}

// Escapes just the two bytes that PaletteLexer::Text treats specially. An empty name writes
// nothing, which Header reads back as an anonymous object.
void AppendName(std::string& out, const std::string& name) {
  if (name.empty()) return;
  if (IsIdentifier(name)) {
    out += name;
    return;
  }
  out += '"';
  for (char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

bool ReadPaletteText(std::span<const uint8_t> text, PaletteData& palette, std::string& error) {
  // Old contents go first, and a failed parse clears again below, so the caller gets a whole
  // palette or an empty one.
  palette = PaletteData{};
  if (text.size() > kMaxPaletteFileBytes) {
    error = "palette file: larger than 4 MiB";
    return false;
  }
  PaletteParser parser(text, palette);
  if (parser.Parse()) return true;
  error = parser.Error();
  palette = PaletteData{};
  return false;
}

std::string PaletteText(const PaletteData& palette) {
  std::string out = "object ";
  AppendName(out, palette.name);
  out += ": Dictionary\n{\n";
  // Four 32-bit values need at most 4 * 11 characters plus 6 for the separators and the final
  // zero, 51 in all.
  char rgba[64];
  for (const PaletteColour& c : palette.colours) {
    out += "\tobject ";
    AppendName(out, c.name);
    std::snprintf(rgba, sizeof rgba, "%d, %d, %d, %d", c.rgba.red, c.rgba.green, c.rgba.blue, c.rgba.alpha);
    out += ": ColorCell\n\t{\n\t\trgba = (";
    out += rgba;
    out += ");\n\t}\n";
  }
  out += "};\n";
  return out;
}

bool ReadPaletteFile(const char* path, PaletteData& palette, std::string& error) {
  std::error_code code;
  // The error_code overload reports a missing file through code instead of throwing.
  const auto size = path ? std::filesystem::file_size(path, code) : 0;
  if (!path || code) {
    error = std::string("palette file \"") + (path ? path : "") + "\": cannot be read";
    return false;
  }
  if (size > kMaxPaletteFileBytes) {
    error = std::string("palette file \"") + path + "\": larger than 4 MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(size);
  // A read that yields fewer bytes than the size asked for fails here. An empty file gets through
  // and is refused by the parser, as it lacks "object".
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    error = std::string("palette file \"") + path + "\": cannot be read";
    return false;
  }
  return ReadPaletteText(bytes, palette, error);
}

bool WritePaletteFile(const char* path, const PaletteData& palette, std::string& error) {
  const std::string text = PaletteText(palette);
  if (path && ReplaceFileContent(path, text.data(), text.size())) return true;
  error = std::string("palette file \"") + (path ? path : "") + "\": cannot be written";
  return false;
}
