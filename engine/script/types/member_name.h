// Member names: the names a melted class declares for the members of its
// objects. A MemberName has no value of its own; it reaches the variable of
// the same name in the object. A ValueMemberName holds its own value, as a
// variable does. Both are referring names of their type when it is melted.
#pragma once

#include <memory>

#include "engine/script/types/found_again.h"
#include "engine/script/types/obj_name.h"

class MemberName : public ObjName {
 public:
  MemberName(const char* name, NamedNode* parent, ObjType* type);

  unsigned long ExprCategory() override { return kCategoryMemberName; }
  void Clearance() override;
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;
  // Read and write the variable of this name in `object` (in its control
  // node when it has one); 0 when it has none.
  unsigned GetValue(void* object, TaggedValue& out) override;
  using ObjName::SetValue;
  unsigned long SetValue(void* object, TaggedValue& value, NamedObject* owner) override;
  // From the running code's owner outward: the first owner that holds a
  // variable of this name (`name` is that variable); another match found
  // first answers itself with this node as `name`. Null when none.
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  using ObjName::Evaluate;
  // The value of the variable EvaluateName finds (shared with it unless a
  // deep copy is asked for); 1 without one.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  ObjType* declaredType;

 private:
  VariableName* VariableIn(void* object);
  NamedObject* SearchOwners(NamedObject* first, NamedObject*& name);

  // The variable EvaluateName found last from the running code's owner
  // `first`, and the owner holding it: found again without a search while
  // `first`, its class, the classes and the name tables stay.
  struct OwnerAndVariable {
    NamedObject* owner = nullptr;
    NamedObject* variable = nullptr;
    bool InNameTables() const { return ::InNameTables(owner) && ::InNameTables(variable); }
  };
  // Made with the first answer kept: the members of single declared objects
  // are mostly never read through their declaration.
  std::unique_ptr<FoundAgain<OwnerAndVariable>> found_;
};

// A member name that is not listed by its melted type.
class UntrackedMemberName : public MemberName {
 public:
  UntrackedMemberName(const char* name, NamedNode* parent, ObjType* type);

  void Clearance() override;
};

class DataShared;

// A member name with a value of its own (locals of blocks, loop variables).
// A shared-data value keeps the name registered as a user of its DataShared.
class ValueMemberName : public VariableName {
 public:
  ValueMemberName(const char* name, NamedNode* parent, ObjType* type) : VariableName(name, parent, type) {}
  ValueMemberName(UnlistedNode unlisted, ObjType* type) : VariableName(unlisted, type) {}

  unsigned long ExprCategory() override { return kCategoryValueMemberName; }
  void Clearance() override;
  unsigned long SetValue(void* holder, TaggedValue& value, NamedObject* owner) override;
  bool SetValue(TaggedValue& value) override;
  // A held DataShared that is freed is forgotten.
  void* RefObjectDeleted(NamedObject* deleted) override;
  // Leaves its value and takes `type`, as VariableName::Retype.
  void Renew(ObjType* type);

 private:
  DataShared* HeldSharedData();
  void Leave(DataShared* shared);
  // The new shared data is joined before the old one is left, so that the
  // same DataShared given again keeps its last user.
  void Rejoin(DataShared* old);
};
