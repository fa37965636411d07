// Tuple expressions: the item lists of tuples and the argument lists of
// calls. The items are expression nodes in source order (the list does not
// own them; they are children of the tree that compiled them). In a list of
// named arguments (flag 1) each item bears the name of the parameter it
// fills.
#pragma once

#include <vector>

#include "engine/core/list.h"
#include "engine/script/types/obj_expr.h"

enum : unsigned long { kCategoryTupleExpr = 0x80000004 };

class ObjExprCreate;

class ObjExprTuple : public ObjExpr {
 public:
  ObjExprTuple(const char* name, NamedNode* parent);

  unsigned long ExprCategory() override { return kCategoryTupleExpr; }
  void Clearance() override;
  // The kernel "tuple" type.
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;

  // Converts the items at compile time into an array, stream or tuple
  // value of `type`: 0 done, -1 refused.
  long Convert(ObjType* type, TaggedValue& out) override;
  // The value: a block of the result's type (the kernel tuple type when
  // it has none) filled with the items in order.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // The items in order for their effects, up to the first that fails.
  unsigned long Evaluate(ObjEnvironment* env, unsigned char deep) override;

  void AppendItem(NamedObject* item);
  std::vector<NamedObject*> Items();
  // The item that bears `name`, or null.
  NamedObject* ItemNamed(const char* name);

  unsigned char named = 0;
  List<NamedObject*> items;
  // The call whose argument list this is, when the call owns it.
  ObjExprCreate* call = nullptr;

 private:
  // One item as a value of `type` that owns its blocks.
  static bool ConvertItem(NamedObject* item, ObjType* type, TaggedValue& out);
  static long ConvertToElements(ObjType* type, const std::vector<NamedObject*>& all, TaggedValue& out);
};
