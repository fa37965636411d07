#include "engine/script/types/obj_expr_tuple.h"

#include <cstring>

#include "engine/script/types/kernel_types.h"

ObjExprTuple::ObjExprTuple(const char* name, NamedNode* parentNode) : ObjExpr(name, parentNode) {}

void ObjExprTuple::Clearance() {
  items.Clearance();
  ObjExpr::Clearance();
}

ObjType* ObjExprTuple::GetFaceType() { return KernelType(kKernelTuple); }

void ObjExprTuple::AppendItem(NamedObject* item) {
  if (item) items.Append(item);
}

std::vector<NamedObject*> ObjExprTuple::Items() {
  std::vector<NamedObject*> all;
  auto* head = items.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next()) all.push_back(link->item);
  return all;
}

NamedObject* ObjExprTuple::ItemNamed(const char* name) {
  if (!name) return nullptr;
  for (NamedObject* item : Items())
    if (!item->IsAnonymous() && std::strcmp(item->Name(), name) == 0) return item;
  return nullptr;
}
