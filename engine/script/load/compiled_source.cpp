#include "engine/script/load/compiled_source.h"

#include <strings.h>

#include <filesystem>

#include "engine/core/core_context.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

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
  if (compiler.PushLexica(text.c_str(), 1, nullptr) != 1) return false;
  compiler.Lexer().AllowMemberModifiers();
  return true;
}

bool RunsFromCompiledFiles() {
  NamedObject* application = g_scriptContext ? g_scriptContext->appModel : nullptr;
  return application && (application->flags & kObjCompiledForm);
}

namespace {

// The extension of a path's file name without the dot; empty without one.
std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

}  // namespace

bool IsCompiledPath(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  return strcasecmp(extension.c_str(), "ybin") == 0 || strcasecmp(extension.c_str(), "yexe") == 0;
}

std::string CompiledTwinPath(const char* path) {
  if (!path || !RunsFromCompiledFiles()) return {};
  const std::string source = path;
  const std::string extension = ExtensionOf(source);
  const char* compiled = strcasecmp(extension.c_str(), "yobj") == 0   ? "yexe"
                         : strcasecmp(extension.c_str(), "ycls") == 0 ? "ybin"
                                                                      : nullptr;
  if (!compiled) return {};
  const std::string twin = source.substr(0, source.size() - extension.size()) + compiled;
  std::error_code error;
  return std::filesystem::is_regular_file(twin, error) ? twin : std::string();
}

void MarkCompiledForm(NamedObject* object) {
  if (!object) return;
  object->flags |= kObjCompiledForm;
  for (TreeNode* child : ChildrenOf(object))
    if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr()) MarkCompiledForm(named);
}
