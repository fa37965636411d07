#include "engine/script/load/compiled_source.h"

#include "engine/core/core_context.h"
#include "engine/script/compiler/sy_compiler.h"

namespace {

// Registers `key` in the error log without counting it against the load
// that goes on: a compiler of its own reports it.
void LogNotice(const std::string& key) {
  SYCompiler logger;
  if (logger.PushLexica("", 1, nullptr) != 1) return;
  logger.Error(key.c_str());
  logger.PopLexica();
}

// A fault of the file, registered against the load.
void RegisterFault(SYCompiler& compiler, const CompiledSource& source) {
  if (compiler.PushLexica("", 1, nullptr) != 1) return;
  if (source.errorDetail.empty())
    compiler.Error(source.errorKey.c_str());
  else
    compiler.ErrorWithName(source.errorKey.c_str(), source.errorDetail.c_str());
  compiler.PopLexica();
}

// The log-on block of the file: the application's becomes the one every
// other file may share; another file's is asked for once per path.
bool LogOnAccepted(const std::string& path, CompiledLayout layout, const CompiledSource& source) {
  CompiledPasswords& passwords = CompiledPasswords::Get();
  if (!(source.flags & kCompiledLogOn)) return true;
  if (layout == CompiledLayout::kApplication) {
    passwords.SetApplicationLogOn(source.logOn.Bytes());
    if (source.logOn.Empty() || StartLogOnDialogue(source.logOn.Bytes()) == 0) return true;
    if (g_coreContext) g_coreContext->StateFlags |= kStateQuit;
    return false;
  }
  if (passwords.Accepted(path, source.logOn.Bytes())) return true;
  if (StartLogOnDialogue(source.logOn.Bytes()) != 0) return false;
  passwords.Accept(path, source.logOn.Bytes());
  return true;
}

}  // namespace

bool OpenCompiledSource(SYCompiler& compiler, const char* path, CompiledLayout layout, std::string& text) {
  CompiledSource source;
  if (!ReadCompiledFile(path, layout, source)) {
    RegisterFault(compiler, source);
    return false;
  }
  if (!LogOnAccepted(path, layout, source)) {
    source.errorKey = "LogOnRefused";
    RegisterFault(compiler, source);
    return false;
  }
  if (source.flags & kCompiledStringBlock) CompiledPasswords::Get().SetContentPassword(source.stringBlock.Bytes());
  for (const std::string& warning : source.warnings) LogNotice(warning);
  text = std::move(source.text);
  return compiler.PushLexica(text.c_str(), 1, nullptr) == 1;
}
