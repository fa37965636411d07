// Test support for the evaluator: a context with the kernel types, an
// owner object, and short makers of the node trees a compiler would build.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "engine/core/memory.h"
#include "engine/script/eval/assignment_nodes.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/call_nodes.h"
#include "engine/script/eval/context_names.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/loop_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/eval/statement_nodes.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "tests/support/kernel_types.h"

namespace eval_testing {

using namespace testing_support;

// A context that counts reported failures instead of showing them.
class ReportingContext : public ScriptContext {
 public:
  void ReportException(NamedObject* object) override { reported.push_back(object); }
  std::vector<NamedObject*> reported;
};

class EvalTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetScriptStepBudget(0);
    TreeNode::Free(root);
  }

  // Operands hang under `where`, by default under a holder that is never
  // evaluated; statements are moved into the block in order with S().
  NamedNode* Where(NamedNode* where) { return where ? where : operands; }

  IntLiteral* Int(int32_t v, NamedNode* where = nullptr) { return new IntLiteral(nullptr, Where(where), v); }
  StringLiteral* Text(const char* text, NamedNode* where = nullptr) {
    return new StringLiteral(nullptr, Where(where), NewString(text));
  }
  // A local declaration, a statement of the block (or of `where`).
  ObjExprLocalName* Local(const char* name, ObjType* type, NamedObject* initial = nullptr,
                          NamedNode* where = nullptr) {
    return new ObjExprLocalName(name, where ? where : block, type, initial);
  }
  // A name expression referring to a declaration.
  ObjExprName* Name(NamedObject* declaration, NamedNode* where = nullptr) {
    return new ObjExprName(nullptr, Where(where), nullptr, declaration);
  }
  ObjExprBinary* Binary(const char* op, NamedObject* left, NamedObject* right, NamedNode* where = nullptr) {
    return new ObjExprBinary(nullptr, Where(where), op, left, right);
  }
  ObjExprAssign* Assign(NamedObject* target, NamedObject* value, const char* op = "", NamedNode* where = nullptr) {
    return new ObjExprAssign(nullptr, Where(where), op, target, value);
  }
  // Appends a node to the block's statements (or to `where`'s children).
  template <typename T>
  T* S(T* node, NamedObject* where = nullptr) {
    node->Reparent(where ? where : block);
    return node;
  }

  // Runs the block for the owner.
  unsigned long Run(TaggedValue& out) { return block->Evaluate(static_cast<NamedObject*>(owner), out, 1); }
  unsigned long Run() {
    TaggedValue out;
    const unsigned long result = Run(out);
    out.Clearance();
    return result;
  }

  ReportingContext context;
  KernelTypes kernel;
  ObjType* intType = KernelType(kKernelInt);
  ObjType* stringType = KernelType(kKernelString);
  NamedObject* root = new NamedObject(0, "root");
  NamedObject* owner = new NamedObject(KernelType(kKernelObject)->ClassID(), "owner", static_cast<NamedNode*>(root));
  ObjBlock* block = owner->CreateBlock("code");
  NamedObject* operands = new NamedObject(0, "operands", static_cast<NamedNode*>(root));
};

inline int32_t IntOf(const TaggedValue& v) { return v.value.i; }

}  // namespace eval_testing
