// Test support for the compiler: a host object whose body is compiled from
// script text, the keys of the errors that compiling registered, and runs
// of the host's methods.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/value.h"
#include "tests/support/script_host.h"

namespace compiler_testing {

// One registered error: its key (the message without a definition) and
// the extra text spliced into it.
struct Reported {
  std::string key;
  std::string extra;
};

class Compiled {
 public:
  // Compiles `body` as the body of the host's root object (a closing
  // brace is added).
  explicit Compiled(const std::string& body);
  // As above, with `prepare` run on the root before compiling (natives,
  // classes the text refers to).
  Compiled(const std::string& body, const std::function<void(NamedObject* root)>& prepare);

  NamedObject* Root() { return host_.Root(); }
  const std::vector<Reported>& Errors() const { return errors_; }
  int Count(const std::string& key) const;
  std::string Keys() const;
  // Runs the root's method `name` without arguments; false when the call
  // failed. `result` receives what it returned.
  bool Run(const char* name, TaggedValue& result);
  // The Int that `run` returns; -999999 when the call failed.
  int RunInt(const char* name = "run");
  // Runs the body of the root's method `name` as a script handler: in an
  // environment owned by the root holding the argument dictionary
  // "$input" with one Int argument. The Int it returns; -999999 on failure.
  int RunHandler(const char* name, const char* argument, int value);

 private:
  testing_support::ScriptHost host_;
  std::string text_;
  std::vector<Reported> errors_;
};

// The errors of compiling one statement as a command.
std::vector<Reported> CommandErrors(const std::string& text);

}  // namespace compiler_testing
