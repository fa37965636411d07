#include "engine/script/types/type_key_sym.h"

#include <cstring>
#include <string>

#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/value_blocks.h"

namespace {

constexpr char kKeyPrefix[] = "Key_";

bool ReadKeyToken(Lexica& lexer, unsigned& key) {
  switch (lexer.Sym()) {
    case kSymChar:
      key = lexer.CharVal();
      return true;
    case kSymInteger:
      key = unsigned(lexer.IntVal());
      return true;
    case kSymIdentifier: {
      const char* name = lexer.Text();
      const size_t prefix = sizeof kKeyPrefix - 1;
      return std::strncmp(name, kKeyPrefix, prefix) == 0 && KeySymCode(name + prefix, key);
    }
    default:
      return false;
  }
}

}  // namespace

TypeKeySym::TypeKeySym() : ObjType(kValueKeySym, "KeySym", KernelType(kKernelNumeric)) {}

long TypeKeySym::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  unsigned key = 0;
  if (!ReadKeyToken(lexer, key)) return 0;
  lexer.GetSym();
  Value v = ZeroValue();
  v.u = key;
  out = TaggedValue(this, v);
  return 4;
}

void TypeKeySym::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  const unsigned key = LoadU32(address);
  unsigned named = 0;
  const std::string name = KeyName(key);
  if (key > ' ' && key <= '~' && key != '\'' && key != '\\') {
    const char quoted[4] = {'\'', char(key), '\'', 0};
    out.PutString(quoted);
  } else if (!name.empty() && KeySymCode(name.c_str(), named) && named == key) {
    out.PutString((kKeyPrefix + name).c_str());
  } else {
    out.PutString(std::to_string(key).c_str());
  }
}

void InitializeKeySymType() {
  if (g_scriptContext && !g_scriptContext->KernelTypes[kKernelKeySym])
    g_scriptContext->KernelTypes[kKernelKeySym] = new TypeKeySym;
}
