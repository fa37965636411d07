// NamedObject: per-object classes and attribute access by name.
#include "engine/script/objects/named_object.h"

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"

namespace {

// A method class of that name that `own` already declares.
ObjMeltedClass* DeclaredMethod(ObjMeltedClass* own, const char* name, ObjType* function) {
  if (!name) return nullptr;
  SearchResult found;
  own->SearchDown(name, found);
  ObjExpr* match = ExprOf(found.FirstFound());
  // A match counts only when `own` is its direct parent; a method of the same name found elsewhere
  // is not reused, and CreateMemberClass then makes a new one under `own`.
  if (!match || !match->IsClass() || match->parent != own) return nullptr;
  ObjMeltedClass* method = AsMeltedClass(static_cast<ObjType*>(match));
  ObjType* base = method ? method->SuperClass() : nullptr;
  return base && base->IsSubtypeOf(function) ? method : nullptr;
}

}  // namespace

// ---- Member classes ------------------------------------------------------------------

ObjMeltedClass* NamedObject::MakeOwnMeltedClass() {
  ObjType* base = MyClass();
  ObjMeltedClass* own;
  // With a parent, the class is made by the parent's CreateMemberClass, which may give the parent
  // a new melted class as a side effect. Without one, the object is bound to its new class here.
  if (NamedObject* owner = ParentObject()) {
    own = owner->CreateMemberClass(nullptr, base, this);
  } else {
    own = new ObjMeltedClass(nullptr, nullptr, base);
    own->AddInstance(this);
    SetClassID(own->ClassID());
  }
  own->flags |= kObjClassFile;
  return own;
}

ObjMeltedClass* NamedObject::GetMeltedClass() {
  if (ObjMeltedClass* own = AsMeltedClass(MyClass())) return own;
  return MakeOwnMeltedClass();
}

ObjMeltedClass* NamedObject::CreateMemberClass(const char* name, ObjType* base, NamedObject* instance) {
  ObjMeltedClass* own = AsMeltedClass(MyClass());
  // While kObjNeedMeltedClass is set, even a melted class gets a new one derived from it. Clearing
  // the flag lets the next call extend that class instead of stacking another on top.
  if (!own || (flags & kObjNeedMeltedClass)) {
    own = new ObjMeltedClass(nullptr, nullptr, MyClass());
    own->AddInstance(this);
    SetClassID(own->ClassID());
    flags &= ~kObjNeedMeltedClass;
  }
  ObjMeltedClass* made;
  ObjType* function = KernelType(kKernelFunction);
  // Function types become methods, parented to `own` and reused by name. Any other base yields a
  // class without a parent, a new one on each call even when the name repeats.
  if (base && function && base->IsSubtypeOf(function)) {
    made = DeclaredMethod(own, name, function);
    if (!made) made = new ObjMeltedClass(name, own, base);
  } else {
    made = new ObjMeltedClass(name, nullptr, base);
  }
  if (instance) {
    made->AddInstance(instance);
    instance->SetClassID(made->ClassID());
  }
  return made;
}

void NamedObject::ReparentMemberClass(ObjMeltedClass* member) {
  ObjMeltedClass* own = AsMeltedClass(MyClass());
  if (!own || (flags & kObjNeedMeltedClass)) own = MakeOwnMeltedClass();
  flags &= ~kObjNeedMeltedClass;
  // `own` is never moved under itself. A null member moves nothing, but the object has its melted
  // class by then.
  if (member && member != own) member->Reparent(own);
}

// ---- Attributes by name --------------------------------------------------------------

ObjName* NamedObject::AttributeName(const char* name) {
  SearchResult found;
  SearchScope(name, this, found, 0);
  ObjExpr* match = ExprOf(found.FirstFound());
  if (!match) return nullptr;
  // Only the first match is judged: if it is neither a field nor a member name, the result is
  // null, whatever matches follow it.
  const unsigned long category = match->ExprCategory();
  return category == kCategoryFrozenName || category == kCategoryMemberName ? static_cast<ObjName*>(match) : nullptr;
}

bool NamedObject::GetAttributeValue(const char* name, TaggedValue& out) {
  ObjName* attribute = AttributeName(name);
  if (!attribute) {
    out.tag = nullptr;
    return false;
  }
  attribute->GetValue(this, out);
  return true;
}

bool NamedObject::SetAttributeValue(const char* name, TaggedValue& in) {
  ObjName* attribute = AttributeName(name);
  if (!attribute) return false;
  attribute->SetValue(this, in, this);
  return true;
}
