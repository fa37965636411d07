// One fuzz input through the ScriptY compiler: the first byte chooses what
// the rest is compiled as (a body of declarations for a fresh object, one
// statement of a command, or a typed constant), nothing is run. Each input
// gets a context of its own. Shared by the libFuzzer target and the test
// that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/types/kernel_types.h"
#include "tests/support/script_host.h"

namespace compile_fuzz {

enum : uint8_t { kBody = 0, kCommand = 1, kConstant = 2, kModes = 3 };

inline void CompileBody(const std::string& text, NamedObject* owner) {
  SYCompiler compiler;
  if (compiler.PushLexica(text.c_str(), 1, nullptr) != 1) return;
  compiler.PushOwner(owner);
  compiler.Lexer().GetSym();
  while (compiler.Lexer().Sym() != kSymEnd) compiler.ClassBody(false, false);
  compiler.PopOwner();
  compiler.PopLexica();
}

inline void CompileCommand(const std::string& text) {
  SYCompiler compiler;
  if (ObjBlock* block = compiler.TranslateCommand(text.c_str())) TreeNode::Free(block);
}

inline void CompileConstant(const std::string& text, NamedObject* owner) {
  static const int slots[] = {kKernelInt, kKernelString, kKernelFloat, kKernelIntegers, kKernelBool, kKernelFloat3};
  for (int slot : slots) {
    TaggedValue value;
    if (KernelType(slot)->ValueFromName(text.c_str(), value, owner) >= 0) value.Clearance();
  }
}

inline int RunCompileFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Nothing is run on purpose, but the object model runs the "exit" blocks
  // of the objects made when they go: a step budget ends endless ones.
  SetScriptStepBudget(100000);
  testing_support::ScriptHost host;
  switch (data[0] % kModes) {
    case kBody:
      CompileBody(text, host.Root());
      break;
    case kCommand:
      CompileCommand(text);
      break;
    default:
      CompileConstant(text, host.Root());
      break;
  }
  return 0;
}

}  // namespace compile_fuzz
