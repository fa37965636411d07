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

class ObjExprTuple : public ObjExpr {
 public:
  ObjExprTuple(const char* name, NamedNode* parent);

  unsigned long ExprCategory() override { return kCategoryTupleExpr; }
  void Clearance() override;
  // The kernel "tuple" type.
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;

  void AppendItem(NamedObject* item);
  std::vector<NamedObject*> Items();
  // The item that bears `name`, or null.
  NamedObject* ItemNamed(const char* name);

  unsigned char named = 0;
  List<NamedObject*> items;
};
