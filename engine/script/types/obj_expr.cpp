/*
 * Supplies what an expression node does unless its class overrides it: the constructors set the
 * expression header bit, evaluation answers the node's own ToValue, and naming finds nothing.
 */
#include "engine/script/types/obj_expr.h"

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ObjExpr::ObjExpr(const char* name, NamedNode* parentNode) : NamedObject(kValueExpression, name, parentNode) {
  headerBits_ |= kHeaderExpr;
}

ObjExpr::ObjExpr(unsigned long id, const char* name, NamedNode* parentNode) : NamedObject(id, name, parentNode) {
  headerBits_ |= kHeaderExpr;
}

ObjExpr::ObjExpr(unsigned long id, const char* name, VNameTable* nameTable) : NamedObject(id, name, nameTable) {
  headerBits_ |= kHeaderExpr;
}

ObjType* ObjExpr::GetFaceType() { return KernelType(kKernelVoid); }

unsigned long ObjExpr::Evaluate(ObjEnvironment*, TaggedValue& out, unsigned char deep) {
  if (!ToValue(out)) return 1;
  // `copy` starts with the same tag and a zero value, and replaces `out` only if copying succeeds.
  if (deep) {
    TaggedValue copy(out.tag, ZeroValue());
    if (CopyOwned(copy, out) >= 0) out = copy;
  }
  return 0;
}

NamedObject* ObjExpr::EvaluateName(ObjEnvironment*, NamedObject*& name, TaggedValue&) {
  name = nullptr;
  return nullptr;
}

unsigned long ObjExpr::Evaluate(ObjEnvironment* env, unsigned char deep) {
  TaggedValue value;
  const unsigned long result = Evaluate(env, value, deep);
  // Only the effects are wanted, so the value is released, after a failure too.
  value.Clearance();
  return result;
}
