// Script names: ObjName is the base of every named entity an expression can
// refer to. Declared names come from script text, tuple elements live at an
// offset inside a tuple block, frozen names are attributes that native code
// declared at an offset inside its objects, and a variable name holds its
// own value.
#pragma once

#include <cstdint>

#include "engine/script/types/obj_expr.h"
#include "engine/script/types/value.h"

class ObjMeltedClass;

// Name flag bits.
enum : unsigned long {
  kNameReadThroughHolder = 0x4,
  kNameCallbackMark = 0x10,
  kNameCompiledInterface = 0x80,
  kNameCallback = 0x40000,
  kNamePrefixOperator = 0x8000000,
  kNameOperatorType = 0x10000000,
  kNameSaved = 0x20000000,
  kNameNative = 0x40000000,
};

class ObjName : public ObjExpr {
 public:
  ObjName(unsigned long kind, const char* name, NamedNode* parent);
  ObjName(unsigned long kind, const char* name, VNameTable* table);
  ObjName(unsigned long kind, UnlistedNode unlisted) : ObjExpr(kind, unlisted) {}

  bool IsName() override { return true; }
  unsigned long ExprCategory() override { return kCategoryName; }
  // "Ref" for names of texts, counted blocks, streams and objects, else "Static".
  virtual ObjType* NameClass();
  virtual bool IsFrozen() { return false; }
  // No parent, or the class library as parent.
  bool IsGlobalName();

  // The value this name stands for in `holder` (an object or a block).
  virtual unsigned GetValue(void*, TaggedValue&) { return 0; }
  virtual unsigned GetAddress(void*, TaggedValue&) { return 0; }
  using Object::SetValue;
  virtual unsigned long SetValue(void*, TaggedValue&, NamedObject*) { return 0; }

  // Every name flag lies in the low 32 bits; the bytes after it are the
  // room where a derived name keeps its small fields (VariableName).
  uint32_t nameFlags = 0;
};

class ObjDeclaredName : public ObjName {
 public:
  ObjDeclaredName(unsigned long kind, const char* name, NamedNode* parent, ObjType* type = nullptr,
                  NamedObject* holder = nullptr);

  unsigned long ExprCategory() override { return kCategoryDeclaredName; }
  void Clearance() override;
  bool IsType() override;
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;
  long GetValueInType(ObjType* type, TaggedValue& out) override;

  ObjType* declaredType;
  NamedObject* valueHolder;
};

class ObjTupleEleName : public ObjDeclaredName {
 public:
  ObjTupleEleName(const char* name, NamedNode* parent, ObjType* type, unsigned offset);

  unsigned long ExprCategory() override { return kCategoryTupleEleName; }
  unsigned GetValue(void* block, TaggedValue& out) override;
  unsigned GetAddress(void* block, TaggedValue& out) override;
  using ObjName::SetValue;
  unsigned long SetValue(void* block, TaggedValue& value, NamedObject* owner) override;

  unsigned offset;
};

class ObjFrozenName : public ObjName {
 public:
  ObjFrozenName(const char* name, NamedObject* ownerClass, ObjType* type, Value defaultValue, unsigned memberOffset);

  unsigned long ExprCategory() override { return kCategoryFrozenName; }
  bool IsFrozen() override { return true; }
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;
  void Clearance() override;
  unsigned GetValue(void* object, TaggedValue& out) override;
  unsigned GetAddress(void* object, TaggedValue& out) override;
  using ObjName::SetValue;
  unsigned long SetValue(void* object, TaggedValue& value, NamedObject* owner) override;
  bool IsDefaultValue(TaggedValue& value, NamedObject* object);
  // The default becomes the value `made`, an object its class has just
  // made, holds: what the reader gives a member a file leaves out.
  void TakeDefaultFrom(NamedObject* made);

  ObjType* type;
  unsigned offset;
  // The bytes of the native member the field is bound to.
  unsigned memberSize = 0;
  Value defaultValue;
  unsigned long options = 0;

 private:
  ValueType defaultKind;
};

// A name that holds its own value, of its declared type. A melted class
// that is its declared type, or the type of the value it holds, lists it as
// a referring name and so lives at least as long as the name refers to it.
class VariableName : public ObjName {
 public:
  VariableName(const char* name, NamedNode* parent, ObjType* type);
  VariableName(UnlistedNode unlisted, ObjType* type);

  unsigned long ExprCategory() override { return kCategoryVariableName; }
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;
  void Clearance() override;
  using ObjName::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // A copy of the stored value; answers its size.
  unsigned GetValue(TaggedValue& out);
  unsigned GetValue(void*, TaggedValue& out) override { return GetValue(out); }
  // Stores a deep copy of `value` (the old value is freed).
  unsigned long SetValue(void* holder, TaggedValue& value, NamedObject* owner) override;
  // Takes over `value`'s tag and value words (the old value is freed).
  bool SetValue(TaggedValue& value) override;
  // Takes a copy of the start value of `member` (a member of a class's
  // prototype) into this new variable of the same declared type: a number
  // of that type is copied as its words, anything else as SetValue does.
  void CopyStartValue(VariableName& member);
  // A held script class that is freed is forgotten.
  void* RefObjectDeleted(NamedObject* deleted) override;
  // Frees the held value while its type is still there; the name stays,
  // without a value, and keeps its place among the class's referring names
  // until it goes.
  void ReleaseValue();
  // Frees the held value and takes `type` as the declared type, holding its
  // zero: a variable made again for another local. Neither the old type nor
  // `type` may be a script class, whose referring names this does not move.
  void Retype(ObjType* type);

  // A member made outside the name table keeps its name (a text of
  // KeptNameText) here.
  const char* KeptName() override { return keptName_; }
  void ForgetKeptName() override { keptName_ = nullptr; }
  void KeepName(const char* text) { keptName_ = text; }

 private:
  // First, so that they take the room after the name flags: every member
  // of every object is a variable name, and they keep it small.
  // Whether the stored value owns a block, noted when it is stored so that
  // releasing it asks nothing of its type.
  bool ownsBlock_ = false;
  // Whether a held class is noted (beside the name: few variables hold a
  // value of a script class other than their declared type).
  bool holdsOtherClass_ = false;

 public:
  ObjType* declaredType;
  TaggedValue stored;

 private:
  void Hold(TaggedValue& value, bool copy);
  // The script class of the held value, when it is not the declared type,
  // counts this name among its referring names; the class is noted, not
  // read from the value again, so a value released first asks nothing of
  // its type when the name goes.
  void KeepHeldClass(ObjMeltedClass* now);
  ObjMeltedClass* HeldClass();

  const char* keptName_ = nullptr;
};

// Forwards a changed attribute along the object's routes: the route named
// after the attribute under the object's route specification (its
// `reference`) fires. True when a route fired.
bool RouteAttribute(NamedObject* object, const char* attribute, TaggedValue& value);
