/*
 * Steps through sibling nodes linked in a ring, testing each child's expression category, and ends
 * on coming back to the first child.
 */
#include "engine/script/types/type_members.h"

ObjExpr* NextMemberOfCategory(TreeNode* parent, TreeNode* from, unsigned long category) {
  TreeNode* first = parent ? parent->firstChild : nullptr;
  if (!first || (from && from->parent != parent)) return nullptr;
  TreeNode* n = from ? from->Next() : first;
  // When `from` is the last child, Next() has wrapped round to the first.
  if (from && n == first) return nullptr;
  for (;;) {
    ObjExpr* expr = ExprOf(n);
    if (expr && expr->ExprCategory() == category) return expr;
    n = n->Next();
    if (n == first) return nullptr;
  }
}
