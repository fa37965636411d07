#include "engine/script/types/type_geo_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/literal_reading.h"
#include "engine/script/types/value_blocks.h"

TypeGeoStream::TypeGeoStream(const char* name, ObjType* element, ObjType* component, int components,
                             std::array<double, 3> defaults)
    : TypeStream(name, element), component_(component), components_(components), defaults_(defaults) {}

bool TypeGeoStream::AcceptType(ObjType* from) { return (also_ && from == also_) || TypeStream::AcceptType(from); }

long TypeGeoStream::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  Value v = ZeroValue();
  if (lexer.Sym() == kSymString) {
    char* fileName = lexer.GetString();
    ReadDataFile(*compiler, fileName, Name(), [&] {
      if (compiler->Lexer().Sym() == kSymLParen) v.p = ReadLiteral(*compiler);
    });
    MemFree(fileName);
    lexer.GetSym();
  } else if (lexer.Sym() == kSymLParen) {
    v.p = ReadLiteral(*compiler);
  } else {
    return 0;
  }
  out = TaggedValue(this, v);
  return 4;
}

void TypeGeoStream::ReadElement(SYCompiler& compiler, char* element) {
  Lexica& lexer = compiler.Lexer();
  const unsigned size = component_->StaticSize();
  for (int k = 0; k < components_; ++k) {
    char* at = element + size_t(k) * size;
    if (size == sizeof(double)) {
      std::memcpy(at, &defaults_[size_t(k)], size);
    } else {
      const float value = float(defaults_[size_t(k)]);
      std::memcpy(at, &value, size);
    }
  }
  for (int k = 0; k < components_; ++k) {
    if (k > 0 && AtListEnd(lexer)) break;
    ReadComponent(compiler, component_, element + size_t(k) * size, size);
    Accept(lexer, kSymComma);
  }
}

void* TypeGeoStream::ReadLiteral(SYCompiler& compiler) {
  Lexica& lexer = compiler.Lexer();
  lexer.GetSym();
  const size_t elementSize = ElementSize(element);
  std::vector<char> elements;
  int64_t count = 0;
  std::vector<char> one(elementSize);
  while (!AtListEnd(lexer)) {
    const bool parenthesised = Accept(lexer, kSymLParen);
    ReadElement(compiler, one.data());
    int64_t copies = 1;
    if (parenthesised && Accept(lexer, kSymRParen)) Accept(lexer, kSymComma);
    if (lexer.Sym() == kSymSemicolon) copies = std::max<int64_t>(ReadRepeatCount(lexer, true), 1);
    copies = std::min(copies, kMaxStreamLiteralElements - count);
    const size_t at = elements.size();
    elements.resize(at + size_t(copies) * elementSize);
    char* into = elements.data() + at;
    for (int64_t i = 0; i < copies; ++i) std::memcpy(into + size_t(i) * elementSize, one.data(), elementSize);
    count += copies;
    // Elements past the cap are not kept.
    if (count >= kMaxStreamLiteralElements)
      while (!AtListEnd(lexer)) lexer.GetSym();
  }
  if (lexer.Sym() != kSymEnd) lexer.GetSym();
  void* block = NewStreamBlock(element, false, uint32_t(count));
  if (block && count) std::memcpy(ViewStream(this, block).data, elements.data(), elements.size());
  return block;
}
