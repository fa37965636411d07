#include "engine/script/types/literal_reading.h"

#include <cstring>

#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/obj_type.h"

void ReadComponent(SYCompiler& compiler, ObjType* type, void* to, unsigned size) {
  Lexica& lexer = compiler.Lexer();
  lexer.SavePosition();
  TaggedValue value;
  if (compiler.ConstantExpression(type, value) == 0) {
    TaggedValue converted(type, ZeroValue());
    if (type->InstanceConvertFrom(converted, value, nullptr) >= 0) std::memcpy(to, &converted.value, size);
    converted.Clearance();
    value.Clearance();
  }
  if (lexer.PositionUnchanged() && lexer.Sym() != kSymEnd) lexer.GetSym();
}

bool Accept(Lexica& lexer, unsigned long symbol) {
  if (lexer.Sym() != symbol) return false;
  lexer.GetSym();
  return true;
}

bool AtListEnd(Lexica& lexer) {
  const unsigned long sym = lexer.Sym();
  return sym == kSymRParen || sym == kSymRBrace || sym == kSymEnd;
}

int64_t ReadRepeatCount(Lexica& lexer, bool skipOther) {
  if (!Accept(lexer, kSymSemicolon)) return 1;
  if (lexer.Sym() != kSymInteger) {
    if (skipOther && !AtListEnd(lexer)) lexer.GetSym();
    Accept(lexer, kSymComma);
    return 1;
  }
  const int64_t count = lexer.IntVal();
  lexer.GetSym();
  Accept(lexer, kSymComma);
  return count;
}
