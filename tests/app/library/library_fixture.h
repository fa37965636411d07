// Test support of the standard library tests: an application context (which
// registers the library class and makes its object), a root object
// compiled from script text (a closing brace is added) and runs of its
// methods.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/app/library/library_class.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_io.h"
#include "tests/support/compile_body.h"

class LibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (root) TreeNode::Free(root);
  }

  int Compile(const std::string& body) { return CompileBodyInto(root, body, text); }

  // Runs the root's method `name` without arguments; false when it failed.
  bool Run(const char* name, TaggedValue& result) {
    ObjType* cls = root->MyClass();
    ObjName* found = cls ? cls->SearchMember(name) : nullptr;
    ObjMeltedClass* method = AsMeltedClass(found && found->IsType() ? static_cast<ObjType*>(found) : nullptr);
    if (!method || !method->FirstIO()) return false;
    auto* io = static_cast<TypeIO*>(method->FirstIO());
    return (method->Call(nullptr, root, nullptr, io, result, root, root) & 1) == 0;
  }
  // The Int the method answers; -999999 when the call failed or gave none.
  int RunInt(const char* name = "run") {
    TaggedValue result;
    const bool ran = Run(name, result);
    const int value = ran && result.Kind() == kValueInt ? result.value.i : -999999;
    result.Clearance();
    return value;
  }

  // The built-in of that name in the library class, or null.
  static ObjFrozenClass* BuiltIn(const char* name) {
    ObjType* library = KernelType(kKernelLibrary);
    ObjName* member = library ? library->SearchMember(name) : nullptr;
    ObjExpr* expr = ExprOf(member);
    return expr && expr->ExprCategory() == kCategoryFrozenClass ? static_cast<ObjFrozenClass*>(expr) : nullptr;
  }

  AppContext context;
  NamedObject* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  std::string text;
};
