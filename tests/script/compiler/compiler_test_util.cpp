/*
 * Compiles script text against a fresh host and copies the errors out as plain strings, so that
 * tests can read them once the compiler is gone. Both the constructor and CommandErrors load the
 * error definitions, push the text and then the owner, read the first token, parse, and pop in
 * reverse order. The run functions look a compiled method up in the root's class and execute it on
 * the same host.
 */
#include "tests/script/compiler/compiler_test_util.h"

#include <cstdio>
#include <fstream>

#include "engine/script/eval/block.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"
#include "tests/support/temp_folder.h"

namespace compiler_testing {

namespace {

// Definitions for the keys whose extra text the tests read: without a
// definition the lexer keeps the key alone.
// The file lies in a private folder: test programs run side by side.
void LoadDefinitions() {
  const TempFolder folder;
  const std::string path = folder / "error.def";
  {
    // The enclosing block ends the stream's life, so the text is written out before
    // LoadErrorDefinitions opens the file.
    std::ofstream out(path);
    for (const char* key : {"NameNotDefined", "NameAlreadyDefined", "NameAmbiguous", "CircularImporting"})
      out << key << " 0 \"%s\"\n";
  }
  LoadErrorDefinitions(path.c_str());
}

// The entries form a ring, so the walk ends when the next one is the first again. An entry without
// a definition holds its key in extra; it is moved to key here, and Reported.extra stays empty.
void Collect(ErrorList* list, std::vector<Reported>& out) {
  ErrorNode* first = list ? list->Entries() : nullptr;
  ErrorNode* entry = first;
  while (entry) {
    Reported reported;
    if (entry->type) {
      reported.key = entry->type->Name();
      if (entry->extra) reported.extra = entry->extra;
    } else if (entry->extra) {
      reported.key = entry->extra;
    }
    out.push_back(reported);
    entry = entry->Next() == first ? nullptr : entry->Next();
  }
}

}  // namespace

Compiled::Compiled(const std::string& body) : Compiled(body, [](NamedObject*) {}) {}

// The added brace ends the class body, and the line feed before it keeps a line comment at the end
// of body from swallowing it.
Compiled::Compiled(const std::string& body, const std::function<void(NamedObject* root)>& prepare)
    : text_(body + "\n}") {
  prepare(host_.Root());
  LoadDefinitions();
  SYCompiler compiler;
  compiler.PushLexica(text_.c_str(), 1, nullptr);
  compiler.PushOwner(host_.Root());
  compiler.Lexer().GetSym();
  compiler.ClassBody(false, false);
  compiler.PopOwner();
  // Errors belong to the source being read, so they are copied before PopLexica takes it away.
  Collect(compiler.Lexer().Errors(), errors_);
  compiler.PopLexica();
}

int Compiled::Count(const std::string& key) const {
  int n = 0;
  for (const Reported& r : errors_) n += r.key == key;
  return n;
}

// An empty string means no errors. Otherwise each key is followed by its extra, if any, in
// parentheses and then a blank, as in "NameNotDefined(x) ".
std::string Compiled::Keys() const {
  std::string keys;
  for (const Reported& r : errors_) keys += r.key + (r.extra.empty() ? "" : "(" + r.extra + ")") + " ";
  return keys;
}

bool Compiled::Run(const char* name, TaggedValue& result) {
  ObjType* cls = Root()->MyClass();
  ObjName* found = cls ? cls->SearchMember(name) : nullptr;
  ObjMeltedClass* method = AsMeltedClass(found && found->IsType() ? static_cast<ObjType*>(found) : nullptr);
  if (!method || !method->FirstIO()) return false;
  auto* io = static_cast<TypeIO*>(method->FirstIO());
  // The low bit of the answer marks a failed call.
  return (method->Call(nullptr, Root(), nullptr, io, result, Root(), Root()) & 1) == 0;
}

// Evaluates the body expression directly instead of going through Call, so the environment and its
// owner are set up here by hand.
int Compiled::RunHandler(const char* name, const char* argument, int value) {
  ObjName* found = Root()->MyClass()->SearchMember(name);
  ObjMeltedClass* method = AsMeltedClass(found && found->IsType() ? static_cast<ObjType*>(found) : nullptr);
  auto* io = method ? static_cast<TypeIO*>(method->FirstIO()) : nullptr;
  ObjExpr* body = io ? ExprOf(io->body) : nullptr;
  if (!body) return -999999;
  ObjEnvironment* env = CreateNewEnv(nullptr, nullptr, nullptr);
  env->owner = Root();
  auto* input = new Dictionary("$input", env);
  TaggedValue argumentValue(KernelTag(kKernelInt), ZeroValue());
  argumentValue.value.i = value;
  new ObjectValue(argument, input, argumentValue);
  TaggedValue result;
  const unsigned long answer = body->Evaluate(env, result, 1);
  DeleteEnv(env);
  // The result is read after the environment is deleted but before Clearance. A script under test
  // must not return -999999 itself, since that stands for failure.
  const int returned = (answer & 1) == 0 && result.Kind() == kValueInt ? result.value.i : -999999;
  result.Clearance();
  return returned;
}

int Compiled::RunInt(const char* name) {
  TaggedValue result;
  const bool ran = Run(name, result);
  const int value = ran && result.Kind() == kValueInt ? result.value.i : -999999;
  result.Clearance();
  return value;
}

std::vector<Reported> CommandErrors(const std::string& text) {
  testing_support::ScriptHost host;
  LoadDefinitions();
  std::vector<Reported> errors;
  SYCompiler compiler;
  compiler.PushLexica(text.c_str(), 1, nullptr);
  compiler.PushOwner(host.Root());
  compiler.Lexer().GetSym();
  NamedObject* statement = compiler.Statement(nullptr, host.Root());
  (void)statement;
  compiler.PopOwner();
  Collect(compiler.Lexer().Errors(), errors);
  compiler.PopLexica();
  return errors;
}

}  // namespace compiler_testing
