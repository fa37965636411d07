// Compiles a class body (a closing brace is added) into an owner object, as
// the loader does for an object's text; answers the number of errors.
#pragma once
#include <string>

#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/objects/named_object.h"

// `text` keeps the source alive as long as the caller keeps it.
inline int CompileBodyInto(NamedObject* owner, const std::string& body, std::string& text) {
  text = body + "\n}";
  SYCompiler compiler;
  compiler.PushLexica(text.c_str(), 1, nullptr);
  compiler.PushOwner(owner);
  compiler.Lexer().GetSym();
  compiler.ClassBody(false, false);
  compiler.PopOwner();
  const int errors = compiler.Lexer().Errors() ? compiler.Lexer().Errors()->Errors() : 0;
  compiler.PopLexica();
  return errors;
}
