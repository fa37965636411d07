// One fuzz input through the ScriptY compiler: the first byte chooses what
// the rest is compiled as (a body of declarations for a fresh object, one
// statement of a command, or a typed constant), nothing is run. The inputs
// share one application context with every class of the engine (its
// modules registered, as the player does), so picture values, drawables
// and the library's types are compiled too; each input gets a fresh root
// object and what it left is cleared away. Shared by the libFuzzer target
// and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/app_context.h"
#include "engine/core/core_context.h"
#include "engine/core/node.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

namespace compile_fuzz {

enum : uint8_t { kBody = 0, kCommand = 1, kConstant = 2, kModes = 3 };

inline void CompileBody(const std::string& text, NamedObject* owner) {
  SYCompiler compiler;
  if (compiler.PushLexica(text.c_str(), 1, nullptr) != 1) return;
  compiler.PushOwner(owner);
  compiler.Lexer().GetSym();
  while (compiler.Lexer().Sym() != kSymEnd) compiler.ClassBody(false, false);
  compiler.PopOwner();
  const ErrorList* errors = compiler.Lexer().Errors();
  // As a failed load: what did not compile never started, so it does not end.
  if (errors && errors->Errors() > 0) MarkExitDone(owner);
  compiler.PopLexica();
}

inline void CompileCommand(const std::string& text) {
  SYCompiler compiler;
  if (ObjBlock* block = compiler.TranslateCommand(text.c_str())) TreeNode::Free(block);
}

inline void CompileConstant(const std::string& text, NamedObject* owner) {
  static const int slots[] = {kKernelInt,      kKernelString,   kKernelFloat,       kKernelIntegers, kKernelBool,
                              kKernelFloat3,   kKernelXYWH,     kKernelRGBA,        kKernelColor,    kKernelGeoStream,
                              kKernelXYMatrix, kKernelDate,     kKernelTime,        kKernelFontSize, kKernelDrawStyle,
                              kKernelWinStyle, kKernelLanguage, kKernelColorMatrix, kKernelStrings};
  for (int slot : slots) {
    TaggedValue value;
    if (KernelType(slot)->ValueFromName(text.c_str(), value, owner) >= 0) value.Clearance();
  }
}

// The application context the inputs share (the engine's modules must be
// registered before it is made) and the root object of the current input.
class CompileHost {
 public:
  CompileHost() { NewRoot(); }
  ~CompileHost() { FreeRoot(); }
  CompileHost(const CompileHost&) = delete;
  CompileHost& operator=(const CompileHost&) = delete;

  AppContext& Context() { return context_; }
  NamedObject* Root() { return root_; }
  // Frees what the last input made and gives the next one a fresh root.
  void Clear() {
    FreeRoot();
    context_.CloseUnattendedReports();
    context_.ClearErrorLog();
    // A refused log-on of a compiled application file asks the engine to
    // quit, and accepted files leave their passwords: neither reaches the
    // next input.
    context_.StateFlags &= ~kStateQuit;
    CompiledPasswords::Get().Clear();
    NewRoot();
  }

 private:
  void NewRoot() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  void FreeRoot() {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    FreeObjectTree(root_);
    root_ = nullptr;
  }

  AppContext context_;
  NamedObject* root_ = nullptr;
};

inline int RunCompileFuzzInput(CompileHost& host, const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Nothing is run on purpose, but the object model runs the "exit" blocks
  // of the objects made when they go: a step budget ends endless ones.
  SetScriptStepBudget(100000);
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
  host.Clear();
  return 0;
}

}  // namespace compile_fuzz
