// A dialect of the lexer: it classifies characters and scans one token with
// the lexer's primitives. The plain dialect knows identifiers, numbers,
// strings, characters, brackets and comments; it reads the error definitions
// and is the default dialect of every lexer.
#pragma once

#include <optional>

class Lexica;

class Parser {
 public:
  Parser() = default;
  virtual ~Parser() = default;

  virtual bool isIdentStartChar(unsigned char c);
  virtual bool isOperatorChar(unsigned char c);
  // Whether an operator token must end between current and next.
  virtual bool isOperatorCharSeparated(char current, char next);
  virtual bool isIdentChar(unsigned char c);
  // Digits are the same in every dialect; the number scanner tests them
  // for each character.
  static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
  static bool isHexDigit(unsigned char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
  // The symbol code of an identifier's text (which a dialect may rewrite).
  virtual unsigned long isKeyword(char* text);
  // The symbol code of a one-character separator; 3 for none.
  virtual unsigned long Separator(char c);
  // Whether the character always forms a one-character operator.
  virtual bool isSeparatorOperatorChar(char c);
  virtual bool isExpressionSeparator(unsigned long symbol);
  virtual bool AlwaysAssumeSimpleExpr();
  // Scans one token and answers its symbol code.
  virtual unsigned long get_sy(Lexica* lexer);

 protected:
  // Moves on to the next character and scans a token that every dialect
  // reads alike: the end of the text, strings and characters (wide ones after
  // "u") and numbers; blanks and line ends before it are skipped. Answers
  // nothing, with the lexer at that character, for one the dialect scans
  // itself.
  std::optional<unsigned long> NextCommonToken(Lexica* lexer);
};

// The context's plain dialect, or a process-wide one without a context.
Parser* DefaultParser();
