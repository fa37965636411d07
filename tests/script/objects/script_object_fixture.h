// Test support of the object tests: the host's root object compiled from
// script text (a closing brace is added), and runs of its methods.
#pragma once

#include <string>

#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_io.h"
#include "tests/support/compile_body.h"
#include "tests/support/script_host.h"

namespace testing_support {

class ScriptObject {
 public:
  ScriptObject() = default;
  explicit ScriptObject(const std::string& body) { Compile(body); }

  // Compiles the body into the root; classes and natives a test adds to the
  // host's context before are known to it.
  void Compile(const std::string& body) { errors_ = CompileBodyInto(host_.Root(), body, text_); }

  NamedObject* Root() { return host_.Root(); }
  ScriptContext& Context() { return host_.Context(); }
  int Errors() const { return errors_; }

  // Runs the root's method `name` without arguments; false when the call failed.
  bool Run(const char* name, TaggedValue& result) {
    ObjType* cls = Root()->MyClass();
    ObjName* found = cls ? cls->SearchMember(name) : nullptr;
    ObjMeltedClass* method = AsMeltedClass(found && found->IsType() ? static_cast<ObjType*>(found) : nullptr);
    if (!method || !method->FirstIO()) return false;
    auto* io = static_cast<TypeIO*>(method->FirstIO());
    return (method->Call(nullptr, Root(), nullptr, io, result, Root(), Root()) & 1) == 0;
  }
  // The Int the method answers; -999999 when the call failed or gave none.
  int RunInt(const char* name = "run") {
    TaggedValue result;
    const bool ran = Run(name, result);
    const int value = ran && result.Kind() == kValueInt ? result.value.i : -999999;
    result.Clearance();
    return value;
  }

 private:
  ScriptHost host_;
  std::string text_;
  int errors_ = 0;
};

}  // namespace testing_support
