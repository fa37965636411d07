// Test support for the value types that read their own literals: a context
// with the kernel types, a literal read from text with a fresh compiler, and
// the text form of a value.
#pragma once

#include <string>

#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/script_host.h"

namespace literal_testing {

struct Read {
  long answer = 0;
  TaggedValue value;
  std::string next;  // the text of the token after the literal
  ~Read() { value.Clearance(); }
};

// The literal of `type` at the start of `text`.
inline void ReadLiteral(ObjType* type, const char* text, Read& read, NamedObject* owner = nullptr) {
  SYCompiler compiler;
  ASSERT_EQ(compiler.PushLexica(text, 1, nullptr), 1);
  compiler.Lexer().GetSym();
  if (owner) compiler.PushOwner(owner);
  read.answer = type->ReadInstanceValue(&compiler, read.value, owner);
  read.next = compiler.Lexer().Sym() == 0 ? "" : compiler.Lexer().Text();
  if (owner) compiler.PopOwner();
  compiler.PopLexica();
}

inline std::string TextOf(ObjType* type, void* address, NamedObject* owner = nullptr) {
  DynamicString out;
  type->ValueName(out, address, owner);
  return out.Text();
}

inline ObjType* Named(const char* name) {
  ObjType* type = g_scriptContext->GetObjectClass(name);
  return type == KernelType(kKernelVoid) ? nullptr : type;
}

}  // namespace literal_testing
