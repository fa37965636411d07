// Walking the member nodes of a type (enumerators, set members, tuple
// elements, super-type alternatives): its children in child order, picked
// by expression category. Other children, such as methods added to a tuple
// type, are passed over.
#pragma once

#include "engine/script/types/obj_expr.h"

// The child of `parent` after `from` (from the first child when `from` is
// null) whose expression category is `category`; null at the end of the
// ring and for a `from` that is not a child of `parent`.
ObjExpr* NextMemberOfCategory(TreeNode* parent, TreeNode* from, unsigned long category);
