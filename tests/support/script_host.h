// Test support: a context with the kernel classes, for compiling script
// text into objects and running it. The root object it makes, an "Object",
// is freed before the context.
#pragma once

#include <memory>

#include "engine/core/name_table.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace testing_support {

class ScriptHost {
 public:
  ScriptHost() : ScriptHost(std::make_unique<ScriptContext>()) {}
  // A host on a context of the test's own, which answers the hooks the
  // application fills.
  explicit ScriptHost(std::unique_ptr<ScriptContext> context) : context_(std::move(context)) {
    RegisterKernelValueTypes();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_->NameTable);
  }
  ~ScriptHost() {
    TreeNode::Free(root_);
    context_.reset();
  }
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  ScriptContext& Context() { return *context_; }
  NamedObject* Root() { return root_; }

 private:
  std::unique_ptr<ScriptContext> context_;
  NamedObject* root_ = nullptr;
};

}  // namespace testing_support
