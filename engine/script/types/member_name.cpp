#include "engine/script/types/member_name.h"

#include "engine/script/types/obj_melted_class.h"

// ---- MemberName ----------------------------------------------------------------------

MemberName::MemberName(const char* name, NamedNode* parentNode, ObjType* type)
    : ObjName(kValueRef, name, parentNode), declaredType(type) {
  AddReferringName(TrackedMeltedClass(type), this);
}

void MemberName::Clearance() {
  RemoveReferringName(TrackedMeltedClass(declaredType), this);
  ObjName::Clearance();
}

ObjType* MemberName::GetFaceType() { return declaredType ? declaredType : ObjName::GetFaceType(); }

VariableName* MemberName::VariableIn(void* object) {
  auto* holder = static_cast<NamedObject*>(object);
  if (!holder) return nullptr;
  if (NamedObject* control = holder->GetControlNode(nullptr, nullptr)) holder = control;
  SearchResult found;
  holder->SearchDown(Name(), found);
  ObjExpr* match = ExprOf(found.FirstFound());
  return match && match->ExprCategory() == kCategoryVariableName ? static_cast<VariableName*>(match) : nullptr;
}

unsigned MemberName::GetValue(void* object, TaggedValue& out) {
  VariableName* variable = VariableIn(object);
  return variable ? variable->GetValue(out) : 0;
}

unsigned long MemberName::SetValue(void* object, TaggedValue& value, NamedObject* owner) {
  VariableName* variable = VariableIn(object);
  return variable ? variable->SetValue(object, value, owner) : 0;
}

// ---- UntrackedMemberName -------------------------------------------------------------

UntrackedMemberName::UntrackedMemberName(const char* name, NamedNode* parentNode, ObjType* type)
    : MemberName(name, parentNode, type) {
  RemoveReferringName(TrackedMeltedClass(type), this);
}

void UntrackedMemberName::Clearance() { ObjName::Clearance(); }
