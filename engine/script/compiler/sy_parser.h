// The ScriptY dialect of the lexer, with the tables that give the language
// its vocabulary: keywords, operator priorities and the symbol classes that
// decide what may start a construct.
#pragma once

#include "engine/script/compiler/parser.h"

class SYParser : public Parser {
 public:
  SYParser() = default;

  bool isOperatorCharSeparated(char current, char next) override;
  unsigned long isKeyword(char* text) override;
  unsigned long Separator(char c) override;
  bool isSeparatorOperatorChar(char c) override;
  bool AlwaysAssumeSimpleExpr() override { return simpleExpression; }
  unsigned long get_sy(Lexica* lexer) override;

  bool simpleExpression = false;
};

// The symbol code of a word: a keyword's code, 601 for the word operators
// "and", "or", "not" and "has" (rewritten in place to "&&", "||", "!" and
// "?" when `rewrite` is set), 600 for any other identifier.
unsigned long ScriptYKeyWord(char* text, unsigned char rewrite);
// Binding strength of an infix operator; lower binds tighter, 11 is no
// infix operator.
long operatorPriority(const char* text);

bool isClassKey(unsigned long symbol);
bool isClassName(unsigned long symbol);
bool isClassSpecifier(unsigned long symbol);
bool isExpressionStartSy(unsigned long symbol);
bool isNameSpecSy(unsigned long symbol);
bool isIntegerSy(unsigned long symbol);
bool isStatementSy(unsigned long symbol, unsigned char& compound);
