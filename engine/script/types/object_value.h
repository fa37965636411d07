// ObjectValue: a named node in the object tree that owns one script value.
// The entries of argument dictionaries are ObjectValues, and so are the
// constants that the compiler folds into expression trees. It answers class
// tests as its value's type. A shared-data value keeps the node registered
// as a user of its DataShared.
#pragma once

#include "engine/script/types/obj_expr.h"
#include "engine/script/types/value.h"

class DataShared;
class ObjMeltedClass;

class ObjectValue : public ObjExpr {
 public:
  ObjectValue(const char* name, NamedObject* parent);
  // Takes `value` over: the caller gives up what it owns.
  ObjectValue(const char* name, NamedObject* parent, TaggedValue& value);
  // An unlisted holder (a local of an evaluation frame) that takes `value` over.
  ObjectValue(UnlistedNode unlisted, TaggedValue& value);

  unsigned long ExprCategory() override { return kCategoryObjectValue; }
  // The class identifier of the value's type; 0 without a value. ClassID
  // answers this for every value node.
  unsigned long ClassOfValue();
  using ObjExpr::GetFaceType;
  // The value's type; null without a value.
  ObjType* GetFaceType() override;
  // Its class is the value's type, as GetFaceType.
  ObjType* MyClass() override { return GetFaceType(); }
  // The held value itself, shared (not copied).
  bool ToValue(TaggedValue& out) override;
  using ObjExpr::Evaluate;
  // A value whole in its eight bytes (a number, a truth value, an object
  // reference) is handed out as it is; any other is copied as ObjExpr does.
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // Frees the held value and takes `in` over; `in` is left without a tag.
  // Always true.
  bool SetValue(TaggedValue& in) override;
  void* ValueAddress() override { return &value.value; }
  unsigned ValueSize() override { return unsigned(sizeof(value.value)); }
  // A held DataShared that is freed is forgotten.
  void* RefObjectDeleted(NamedObject* deleted) override;
  // Frees the held value; the node stays, without a value.
  void ReleaseValue();
  void Clearance() override;

  unsigned short GetEnum() const { return value.value.w; }
  unsigned short GetChar() const { return value.value.w; }
  float GetFloat() const { return value.value.f; }
  double GetDouble() const { return value.value.d; }

  TaggedValue value;

 private:
  static DataShared* SharedDataOf(const TaggedValue& v);
  bool TakeNumberSimply(TaggedValue& in);
  void TakeOver(TaggedValue& in);
  void Release(TaggedValue& old);
  void KeepClassOfValue();

  ObjMeltedClass* keptClass_ = nullptr;
};

// Frees a tree of objects and the types declared in it. A tree's children go
// last first, so a type declared under a later child goes before a value of
// it held under an earlier one: the exit blocks run first, on the whole
// tree; then the values its value nodes and variables hold go, while every
// type is still there; then the nodes.
void FreeObjectTree(TreeNode* root);
