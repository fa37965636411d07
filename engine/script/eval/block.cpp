#include "engine/script/eval/block.h"

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

bool IsBlockStatement(NamedObject* child) { return child && child->IsExpr() && !child->IsType(); }

ObjBlock::ObjBlock(const char* name, NamedNode* owner) : ObjExpr(name, owner) {}

ObjBlock::ObjBlock(const char* name) : ObjExpr(name, static_cast<NamedNode*>(nullptr)) {}

NamedObject* ObjBlock::Encloser() {
  NamedObject* holder = NamedObjectOf(parent);
  if (!holder) return nullptr;
  const bool transparent = holder->flags & kObjEncloserTransparent;
  ObjExpr* expr = AsExpr(holder);
  const bool signature = expr && expr->IsType() && static_cast<ObjType*>(expr)->IsIOType();
  return transparent || signature ? NamedObjectOf(holder->parent) : holder;
}

NamedObject* ObjBlock::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  SearchDown(name, r);
  if (r.Found()) return this;
  NamedObject* holder = NamedObjectOf(parent);
  if (CategoryOf(holder) == kCategoryTypeIO) {
    holder->SearchDown(name, r);
    if (r.Found()) return holder;
  }
  if (climb && scope) return scope->SearchScope(name, nullptr, r, 1);
  return nullptr;
}

ObjType* ObjBlock::GetFaceType() { return outputType ? outputType : KernelType(kKernelBlock); }

void ObjBlock::LearnSoleChild() {
  NamedObject* child = NamedObjectOf(firstChild);
  sole_ = {firstChild, ClassEpoch(), IsBlockStatement(child) ? child : nullptr};
}

namespace {
// Runs `statement` as one of a block's: false when the block ends with it
// (returns or fails), the answer of a return then in `out`.
inline bool RunStatement(NamedObject* statement, ObjEnvironment* env, TaggedValue& out, unsigned long& result) {
  TaggedValue scratch;
  result = statement->Evaluate(env, scratch, 1);
  if (result & EvalReturn) {
    out.Clearance();
    out = scratch;
    result &= ~EvalReturn;
    return false;
  }
  scratch.Clearance();
  return !(result & EvalFailed);
}
}  // namespace

unsigned long ObjBlock::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  unsigned long result = 0;
  NamedObject* sole = nullptr;
  if (SoleStatement(sole)) {
    if (sole) RunStatement(sole, env, out, result);
    return result;
  }
  TreeNode* first = firstChild;
  for (TreeNode* node = first; node; node = node->Next() == first ? nullptr : node->Next()) {
    NamedObject* statement = NamedObjectOf(node);
    if (IsBlockStatement(statement) && !RunStatement(statement, env, out, result)) break;
  }
  return result;
}

unsigned long ObjBlock::Evaluate(NamedObject* owner, TaggedValue& out, unsigned char deep) {
  if (!firstChild) return 0;
  ObjEnvironment* env = NewEvaluationEnvironment(owner);
  const unsigned long result = Evaluate(env, out, deep);
  FreeEvaluationEnvironment(env);
  return result;
}

// A frame of the thread's pool, as a call takes: an environment entered in
// the name table would count as a change of the tables at every run and
// make every search kept from the running object's code be made again.
ObjEnvironment* ObjBlock::NewEvaluationEnvironment(NamedObject* owner) {
  ObjEnvironment* env = EnterFrame(nullptr);
  DeclareLocals(env, this);
  env->owner = owner;
  return env;
}

void ObjBlock::FreeEvaluationEnvironment(ObjEnvironment* env) { LeaveFrame(env); }

ObjBlock* NamedObject::CreateBlock(const char* name) {
  auto* block = new ObjBlock(name, this);
  AddControlNode(block);
  return block;
}
