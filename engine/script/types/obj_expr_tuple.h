// Tuple expressions: the item lists of tuples and the argument lists of
// calls. The items are expression nodes in source order (the list does not
// own them; they are children of the tree that compiled them). In a list of
// named arguments (flag 1) each item bears the name of the parameter it
// fills.
#pragma once

#include <string>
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
  // value of `type`: 1 done (the value is the caller's, its items copies
  // of their own), -1 refused.
  long Convert(ObjType* type, TaggedValue& out) override;
  // The value: a block of the result's type (the kernel tuple type when
  // it has none) filled with the items in order.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // The items in order for their effects, up to the first that fails.
  unsigned long Evaluate(ObjEnvironment* env, unsigned char deep) override;

  void AppendItem(NamedObject* item);
  // A named argument: the item and the name of the parameter it fills.
  void AppendNamedItem(NamedObject* item, const char* parameter);
  std::vector<NamedObject*> Items();
  // The item that fills the parameter `name` (or, when no parameter was
  // recorded for it, bears that name itself), or null.
  NamedObject* ItemNamed(const char* name);
  // The parameter the item at `position` fills: its recorded parameter or
  // its own name; null when it has neither.
  const char* ParameterOf(size_t position, NamedObject* item);

  unsigned char named = 0;
  List<NamedObject*> items;
  // Per item of a named list, the parameter it fills ("" when none was
  // recorded: the item's own name counts).
  std::vector<std::string> parameters;
  // The call whose argument list this is, when the call owns it.
  ObjExprCreate* call = nullptr;

 private:
  // One item as a value of `type` that owns its blocks.
  static bool ConvertItem(NamedObject* item, ObjType* type, TaggedValue& out);
  static long ConvertToElements(ObjType* type, const std::vector<NamedObject*>& all, TaggedValue& out);
};
