#include "engine/script/types/literal_reading.h"

#include <cstring>
#include <string>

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

bool ReadDataFile(SYCompiler& compiler, const char* fileName, const char* typeName,
                  const std::function<void()>& readLiteral) {
  // Only a plain name: a script names a data file, never another place.
  if (!fileName || !fileName[0] || fileName[0] == '.' || std::strpbrk(fileName, "/\\:")) return false;
  const char* dot = std::strrchr(fileName, '.');
  if (!dot || !dot[1]) return false;
  const std::string stem(fileName, dot);
  std::string path;
  std::string folder;
  // 2: the file is already being read further out; nothing was opened.
  if (compiler.SearchFile(stem.c_str(), "data", dot + 1, path, folder) != 1) return false;
  Lexica& lexer = compiler.Lexer();
  lexer.GetSym();
  const bool typed = lexer.IsIdentifier(typeName);
  if (typed) {
    lexer.GetSym();
    readLiteral();
  }
  compiler.PopLexica();
  return typed;
}
