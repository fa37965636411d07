#include "engine/script/obj_script.h"

#include "engine/script/eval/obj_environment.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_expr.h"

namespace {

ObjEnvironment* FirstWithOwner(ObjEnvironment* env) {
  for (ObjEnvironment* candidate = env; candidate; candidate = candidate->outer)
    if (candidate->owner) return candidate;
  return env;
}

}  // namespace

ObjScript::~ObjScript() {
  if (!environment) return;
  environment->Remove();
  TreeNode::Free(environment);
}

void ObjScript::Step(ObjEnvironment* env) {
  // Nothing to run: finished at once, without an environment for nothing.
  if (!block || !block->firstChild) {
    state = kScriptFinished;
    return;
  }
  if (!env) {
    if (!environment) {
      environment = CreateNewEnv(nullptr, nullptr, block);
      environment->owner = owner;
    }
    RunStatements();
    return;
  }
  ObjEnvironment* lender = FirstWithOwner(env);
  NamedObject* lent = lender->owner;
  lender->owner = owner;
  environment = env;
  RunStatements();
  lender->owner = lent;
  environment = nullptr;
}

void ObjScript::RunStatements() {
  TreeNode* first = block ? block->firstChild : nullptr;
  for (TreeNode* node = first; node; node = node->Next() == first ? nullptr : node->Next()) {
    NamedObject* statement = NamedObjectOf(node);
    if (statement && !(statement->flags & kObjStatementRun)) {
      statement->flags |= kObjStatementRun;
      TaggedValue scratch;
      const unsigned long result = statement->Evaluate(environment, scratch, 1);
      scratch.Clearance();
      if (g_scriptContext && (g_scriptContext->StateFlags & kStateQuit)) return;
      if ((result & 1) && g_scriptContext)
        g_scriptContext->ReportException(environment ? environment->OwnerObject() : owner);
    }
  }
  state = kScriptFinished;
}
