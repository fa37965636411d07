// Small helpers the evaluator's nodes share: walking a node's children
// without copying them, and telling node kinds apart by category.
#pragma once

#include "engine/script/objects/named_object.h"
#include "engine/script/types/obj_expr.h"
#include "engine/script/types/obj_type.h"

class VariableName;

// Calls f for each child of `node` in order; the walk reads the next
// sibling before the call.
template <typename F>
void ForEachChild(TreeNode* node, F f) {
  TreeNode* first = node ? node->firstChild : nullptr;
  for (TreeNode* child = first; child;) {
    TreeNode* next = child->Next() == first ? nullptr : child->Next();
    f(child);
    child = next;
  }
}

// The category of a node; 0 for a node that is no expression.
inline unsigned long CategoryOf(NamedObject* node) {
  ObjExpr* expr = node && node->IsExpr() ? static_cast<ObjExpr*>(node) : nullptr;
  return expr ? expr->ExprCategory() : 0;
}
inline ObjExpr* AsExpr(NamedObject* node) { return node && node->IsExpr() ? static_cast<ObjExpr*>(node) : nullptr; }
// The static type of a node: an expression's compile-time type, else the
// object's face type.
ObjType* StaticTypeOf(NamedObject* node);
// Whether a type is a class of objects (a subtype of the kernel "Object").
bool IsObjectClass(ObjType* type);
// The object a value holds, or null for a value of no object kind.
NamedObject* HeldObject(const TaggedValue& value);
// A value holding `object` typed by its class.
void SetObjectValue(TaggedValue& out, NamedObject* object);

// The value of a condition: whether it holds; the result word in `result`.
bool ConditionHolds(ObjEnvironment* env, NamedObject* condition, unsigned long& result);
// Whether a condition evaluated with the result word `result` into `value`
// holds (never when it failed); `value` is released.
bool ConditionValueHolds(unsigned long result, TaggedValue& value);
// Whether evaluating `target` only reads what its name finds: a name, or
// a member of an object that a name, a context node or such a member
// designates. Nothing of it runs code (no call, no index).
bool ReadsWithoutEffects(NamedObject* target);
// ReadsWithoutEffects of an operand, asked once: the operands of a node
// stay what the compiler made them.
class EffectFreeOperand {
 public:
  bool Holds(NamedObject* operand) {
    if (known_ < 0) known_ = ReadsWithoutEffects(operand) ? 1 : 0;
    return known_ == 1;
  }

 private:
  signed char known_ = -1;
};
// Whether a variable holds a number of exactly its declared type. Such a
// variable is read and written in place.
inline bool HoldsOwnNumber(const VariableName* variable) {
  TypeTag* tag = variable->stored.tag;
  return tag && variable->declaredType == tag && IsNumberKind(tag->KnownKind());
}
// The variable a name node matched (a local, a member's variable) when it
// holds its own number, else null.
VariableName* PlainNumberVariable(NamedObject* name);

// Stores `value` through a name node matched in `holder` (a local, a
// member, an attribute, a value node), converted into the name's static
// type. `value` stays the caller's. False when the name has no type, the
// value does not convert or the name refuses it.
bool StoreThroughName(NamedObject* name, NamedObject* holder, TaggedValue& value);
// Stores `value` (converted into the attribute's type) at the attribute
// `reference` (its type and address inside `holder`), asking the holder
// first when `ask` and telling it afterwards. `value` stays the caller's.
bool StoreAtAddress(TaggedValue& reference, NamedObject* holder, TaggedValue& value, bool ask);
// The holder's own SetValue with an owned copy of `value`.
bool StoreIntoHolder(NamedObject* holder, TaggedValue& value);
// A copy of `value` that owns its blocks; false when it cannot be made.
bool OwnedCopy(TaggedValue& value, TaggedValue& copy);
// Converts `value` into `type` as a value that owns its blocks.
bool ConvertOwned(ObjType* type, TaggedValue& value, NamedObject* context, TaggedValue& converted);
// Whether the operator text is exactly `text`.
inline bool IsOperator(const char* op, const char* text) {
  while (*text && *op == *text) ++op, ++text;
  return *op == 0 && *text == 0;
}
