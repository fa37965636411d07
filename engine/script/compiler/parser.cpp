/*
 * Turns script text into symbol codes for the plain dialect, one token per get_sy call, stepping a
 * Lexica forward character by character. NextCommonToken gets the first try at every token. Only a
 * character it leaves unread reaches get_sy's own handling of punctuation, comments and
 * identifiers. The small overridable predicates give the plain answers: no keywords, no
 * separators, no forced operator breaks.
 */
#include "engine/script/compiler/parser.h"

#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"

namespace {

// Tests ASCII ranges only, so a byte of 128 or more is no letter and can neither start nor
// continue an identifier here.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool Parser::isIdentStartChar(unsigned char c) { return IsLetter(c) || c == '_'; }

bool Parser::isOperatorChar(unsigned char c) {
  switch (c) {
    case '!': case '$': case '%': case '&': case '*': case '+': case '-': case '.': case '/': case ':':
    case '<': case '=': case '>': case '?': case '\\': case '^': case '|': case '~': case '@':
      return true;
    default:
      return false;
  }
}

bool Parser::isOperatorCharSeparated(char, char) { return false; }
bool Parser::isIdentChar(unsigned char c) { return IsLetter(c) || isDigit(c) || c == '_'; }
unsigned long Parser::isKeyword(char*) { return kSymIdentifier; }
unsigned long Parser::Separator(char) { return kSymNone; }
bool Parser::isSeparatorOperatorChar(char) { return false; }
bool Parser::isExpressionSeparator(unsigned long symbol) { return symbol != kSymIdentifier && symbol != kSymOperator; }
bool Parser::AlwaysAssumeSimpleExpr() { return false; }

std::optional<unsigned long> Parser::NextCommonToken(Lexica* lexer) {
  for (;;) {
    lexer->nextchar();
    const char c = lexer->CurrentChar();
    const char next = lexer->PeerNextChar();
    switch (c) {
      case 0:
        return kSymEnd;
      // Peeking leaves the run's last blank as the current character, and the loop's own nextchar
      // then moves past it.
      case ' ':
      case '\t':
        while (lexer->PeerNextChar() == ' ' || lexer->PeerNextChar() == '\t') lexer->nextchar();
        continue;
      case '\n':
        continue;
      case '"':
        return lexer->get_string();
      case '\'':
        return lexer->get_char();
      default:
        break;
    }
    if (isDigit(static_cast<unsigned char>(c))) return lexer->get_num(0);
    // The prefix counts only directly before the quote. In u "a" the u stays an ordinary
    // identifier start.
    if (c == 'u' && next == '"') {
      lexer->nextchar();
      return lexer->get_wstring();
    }
    if (c == 'u' && next == '\'') {
      lexer->nextchar();
      return lexer->get_wchar();
    }
    return std::nullopt;
  }
}

unsigned long Parser::get_sy(Lexica* lexer) {
  for (;;) {
    if (const std::optional<unsigned long> common = NextCommonToken(lexer)) return *common;
    const char c = lexer->CurrentChar();
    const char next = lexer->PeerNextChar();
    switch (c) {
      case '(':
        return kSymLParen;
      case ')':
        return kSymRParen;
      case ',':
        return kSymComma;
      case ':':
        return kSymColon;
      case ';':
        return kSymSemicolon;
      case '{':
        return kSymLBrace;
      case '}':
        return kSymRBrace;
      case '/':
        if (next == '/')
          lexer->lcomment();
        else if (next == '*')
          lexer->comment();
        continue;  // a lone "/" is dropped
      default:
        break;
    }
    // A character that no case takes and that starts no identifier, such as "+", yields no token,
    // and the loop moves on.
    if (isIdentStartChar(static_cast<unsigned char>(c))) {
      lexer->get_ident();
      const unsigned long code = lexer->KeywordCode(this);
      if (code != kSymNone) return code;
    }
  }
}

Parser* DefaultParser() {
  if (g_scriptContext && g_scriptContext->defaultParser) return g_scriptContext->defaultParser.get();
  // The result belongs to the context or to this static, so callers must not delete it.
  static Parser plain;
  return &plain;
}
