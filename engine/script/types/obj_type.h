// Types and classes as objects in the tree. An ObjType is a script name (so
// a named object in the tree) and carries the TypeTag that values point to.
// Its members (attributes, methods, tuple elements, enumerators) are its
// children; lookup walks up the super-type chain and members can be hidden
// per class. ObjClass adds the calling interfaces of classes and methods.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_tag.h"

class NativeArguments;
class ObjExprTuple;
class ObjFrozenClass;
class TypeIO;

// A native method: reads its arguments from `args` by parameter name (null
// when the interface has none), stores its result in `result` and answers
// 0 when it succeeded, 1 when it failed.
using NativeFunction = unsigned long (*)(NamedObject* self, NativeArguments* args, TaggedValue& result,
                                         ObjEnvironment* env);

// Class flag bits. A class marked unlisted is left out where classes are
// listed for the user (the record classes of other objects' parts).
enum : unsigned long { kClassBuiltIn = 0x2, kClassHidesMembers = 0x4, kClassUnlisted = 0x10 };

// Kinds asked of GetIconData and IconSize.
enum : unsigned long { kIconLarge = 0x1, kIconOpen = 0x2 };

// Where a native attribute lies in its object: the offset of its member
// from the object's NamedObject part and the bytes the member holds.
struct FieldPlace {
  unsigned offset = 0;
  unsigned size = 0;
};

class ObjType : public ObjName, public TypeTag {
 public:
  ObjType(unsigned long code, const char* name);
  ObjType(unsigned long code, const char* name, ObjType* super);
  ObjType(unsigned long code, const char* name, NamedObject* owner, ObjType* super);

  // Named-object chain. A class renamed or moved changes what a class
  // name finds: the class epoch moves.
  void Clearance() override;
  long Rename(const char* name) override;
  void Reparent(TreeNode* parent) override;
  NamedObject* Encloser() override;
  NamedObject* SearchScope(const char* name, NamedObject* from, SearchResult& result, unsigned char outward) override;
  unsigned long ExprCategory() override { return kCategoryType; }
  bool IsFrozen() override { return true; }
  ObjType* NameClass() override;

  // Object part.
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override { return this; }
  bool IsType() override { return true; }
  const char* VendorName() override;
  long Convert(ObjType* to, TaggedValue& out) override;
  using Object::ValueName;
  void ValueName(DynamicString& out, NamedObject* context) override;

  // The class identifier is also the tag's value-type code: the kept kind
  // is asked again.
  void SetClassID(unsigned long id) override;

  // TypeTag part.
  ValueType Tag() override { return ClassID(); }
  unsigned InstanceSize(void* address) override;
  unsigned StaticSize() override;
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  bool ClearInstanceValue(void* address, NamedObject* owner, unsigned char embedded) override;
  bool ConvertToValueForEval(Value&) override { return false; }

  // Type operations.
  virtual bool IsCustomized() { return false; }
  virtual void* ConvertData(ObjType* from, ObjType*& type, void*& data);
  virtual bool ReadBinary(SYCompiler*, FILE*&, TaggedValue&, NamedObject*) { return false; }
  virtual const char* DisplayName() { return Name(); }
  virtual ObjType* SuperClass() { return superClass; }
  virtual void SetSuperClass(ObjType* super);
  virtual bool IsSuperType() { return false; }
  virtual bool IsTupleType() { return false; }
  virtual bool IsArrayType() { return false; }
  virtual bool IsStreamType() { return false; }
  virtual bool IsIOType() { return false; }
  virtual bool IsEnumType() { return false; }
  virtual bool IsSetType() { return false; }
  virtual bool IsFrozenClass() { return false; }
  virtual bool IsMeltedClass() { return false; }
  virtual bool IsOperatorType() { return false; }
  virtual bool IsNameOperator() { return false; }
  virtual unsigned char Performs(const char* op);
  virtual unsigned char PerformsPrefix(const char*) { return 0; }
  virtual bool AcceptType(ObjType* from);
  virtual NamedObject* ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                                     unsigned char);
  virtual int HeadOffset() { return 0; }
  virtual bool MemberDisabled(ObjType* from, ObjName* member, const char* rename, NamedObject*);
  virtual void SearchMember(const char* name, SearchResult& result);
  virtual ObjName* SearchMember(const char* name);
  virtual long InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*);
  virtual long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*);
  virtual void ValueName(DynamicString& out, void* address, NamedObject* context);
  // Reads a constant of this type from the start of a text with a
  // temporary compiler: the characters used, -1 when there is none.
  virtual int ValueFromName(const char* text, TaggedValue& out, NamedObject* context);
  virtual long ReadInstanceValue(SYCompiler*, TaggedValue&, NamedObject*) { return -1; }
  virtual unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner);
  virtual bool ReadClassBody(SYCompiler* compiler, NamedObject* object, unsigned char flag);
  virtual bool WriteClassBody(FILE* file, NamedObject* object);

  // What the structural types (tuples, arrays, streams, sets, enumerations)
  // answer about their values; plain types have none of it.
  virtual ObjType* ElementType() { return nullptr; }
  virtual int ArrayLength() { return 0; }
  virtual ObjTupleEleName* FirstElement() { return nullptr; }
  virtual ObjTupleEleName* NextElement(ObjTupleEleName*) { return nullptr; }
  virtual unsigned long FullMask() { return 0; }
  virtual bool HasEnumeratorAbove(unsigned short) { return false; }
  virtual bool HasEnumeratorBelow(unsigned short) { return false; }
  virtual bool IsDefaultValue(void*, NamedObject*) { return false; }
  // Frees what each element of a tuple block owns, then the block unless
  // it is embedded.
  virtual bool ClearValue(Value& v, unsigned char embedded);
  // Per-object classes keep their instances; plain types have none.
  virtual NamedObject* FirstInstance() { return nullptr; }
  virtual void DeleteInstance(NamedObject*) {}
  virtual const char* SourceFile() { return nullptr; }

  // Class relations.
  bool IsRootClass() { return superClass == nullptr; }
  bool IsSubtypeOf(ObjType* other);
  int Distance(ObjType* other);
  bool IsCallbackFunction();

  // Members.
  NamedNode* DisableMember(const char* name);
  NamedNode* DisableMemberName(NamedNode* holder, const char* name);
  // A native attribute at `place` inside this class's objects. A type that
  // writes more bytes than the member holds is a fault of the class: the
  // field is refused (null) and the fault reported.
  ObjFrozenName* AddField(const char* name, ObjType* type, FieldPlace place, Value defaultValue, unsigned char flag);
  ObjFrozenName* AddField(const char* name, const char* typeName, FieldPlace place, Value defaultValue,
                          unsigned char flag);
  // Declares again the native attribute `name` this class inherits, bound
  // to the same member, with the value `made` (a new object of this class)
  // holds as its default, and hides the inherited one: the writer leaves
  // out, and the class reference shows, this class's own default. An
  // attribute no base declares is a fault of the class: reported, null.
  ObjFrozenName* RedeclareAsMade(const char* name, NamedObject* made);
  // Copies the native attributes this class declares from `from` to `to`;
  // references into the copied tree are recorded in `fixups` until their
  // copies exist.
  void CopyThisMember(NamedObject* to, NamedObject* from, Dictionary* fixups);
  // While a copy is under way: the object attributes this class declares
  // that point into the copied tree point at the same place in the copy.
  void ModifyMember(NamedObject* to, NamedObject* from);
  // A native method of this class with its result type (null: none).
  ObjFrozenClass* AddClass(const char* name, ObjType* result, NativeFunction native, unsigned char flag);
  ObjFrozenClass* AddClass(const char* name, const char* resultName, NativeFunction native, unsigned char flag);
  // A native method that engine events call back.
  ObjFrozenClass* AddCallbackClass(const char* name, ObjType* result, NativeFunction native, unsigned char flag);
  // The object attributes this class declares: `holder` leaves the
  // referrers of every object they hold (the values stay).
  void ReleaseObjectFields(NamedObject* holder);
  // Clears the first object attribute of `holder` that holds `target`;
  // answers its address, or null.
  void* ClearObjectField(NamedObject* holder, NamedObject* target);
  // Whether `address` is one of the object attributes this class declares
  // in `holder`.
  bool IsObjectField(NamedObject* holder, const void* address);

  // Icons.
  NamedObject* GetIconData(unsigned long kind);

  ObjType* superClass = nullptr;
  unsigned long classFlags = 0;
  NamedObject* closedIcon = nullptr;
  NamedObject* openIcon = nullptr;
  List<ObjType*> subTypes;
  NamedNode* hiddenMembers = nullptr;

 private:
  // The object attributes this class declares, listed again once the
  // class epoch has moved (as adding a field moves it).
  struct ObjectFieldList {
    std::vector<ObjFrozenName*> fields;
    uint64_t epoch = 0;
  };
  const std::vector<ObjFrozenName*>& ObjectFields();

  void Register(unsigned long code, ObjType* super);
  void ReleaseMemberHolder();
  NamedObject* LookUpIcon(const char* name, bool open);

  std::unique_ptr<ObjectFieldList> objectFields_;
};

class ObjClass : public ObjType {
 public:
  explicit ObjClass(const char* name);
  ObjClass(const char* name, ObjType* super);
  ObjClass(const char* name, NamedObject* owner, ObjType* super);

  void Clearance() override;
  unsigned long ExprCategory() override { return kCategoryClass; }
  bool IsClass() override { return true; }
  virtual bool IsPluginClass() { return false; }
  virtual const char* PluginCategory() { return nullptr; }
  virtual const char* ClassifiedGroup() { return nullptr; }
  // Starts one more overload: an unnamed calling interface, a child of
  // this class, whose parameters the caller adds.
  TypeIO* AddInterface(ObjType* result);
  // Native methods and script-defined classes do the work; a plain class
  // does nothing.
  virtual unsigned long Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                             TaggedValue& result, NamedObject* scope, NamedObject* owner);

  // The calling interfaces (TypeIO types) in the order they were added;
  // one walk at a time, the cursor lives in the class.
  ObjType* FirstIO();
  ObjType* NextIO();
  ObjType* FirstPrefixIO();
  ObjType* NextPrefixIO();
  ObjType* FirstNonPrefixIO();
  ObjType* NextNonPrefixIO();

  List<ObjType*> interfaces;

 private:
  ObjType* NextMatchingIO(ObjType* from, bool prefix);
};

// How a native class makes its objects: passing its own class id, or by
// name and parent alone where the object's constructor settles its class.
enum class MakeForm { kWithClassId, kByName };

// A class whose objects are T, made in the form given; the tree `parent`
// takes the new object as with any other.
template <class T, MakeForm form = MakeForm::kWithClassId>
class MakingClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    if constexpr (form == MakeForm::kWithClassId)
      return new T(ClassID(), name, parent);
    else
      return new T(name, parent);
  }
};

// The place of a native attribute inside its object, measured from the
// NamedObject part of a sample made for the purpose: the offset AddField
// takes. The classes are not standard layout, so offsetof does not apply.
template <class Sample, class Field>
unsigned FieldOffset(Sample* sample, const Field* field) {
  return unsigned(reinterpret_cast<const char*>(field) -
                  reinterpret_cast<const char*>(static_cast<const NamedObject*>(sample)));
}

// The place of a member of a sample object: its offset and its size.
template <class Sample, class Field>
FieldPlace FieldAt(Sample* sample, const Field* field) {
  return {FieldOffset(sample, field), unsigned(sizeof(Field))};
}

// A native attribute whose default is the value a new object of its class
// holds (`made`, the class's sample); a refused attribute is passed over.
inline ObjFrozenName* DefaultAsMade(ObjFrozenName* field, NamedObject* made) {
  if (field) field->TakeDefaultFrom(made);
  return field;
}

// Declares a native class's fields at the offsets they have in a sample
// object made for the purpose and freed with the declarer.
template <class T>
class SampleFields {
 public:
  explicit SampleFields(ObjClass* cls) : cls_(cls), sample_(new T(cls->ClassID(), nullptr, nullptr)) {}
  ~SampleFields() { TreeNode::Free(sample_); }
  SampleFields(const SampleFields&) = delete;
  SampleFields& operator=(const SampleFields&) = delete;
  // A member of T or of one of its bases.
  template <class Field, class Owner>
  ObjFrozenName* Add(const char* name, ObjType* type, Field Owner::*member, Value fallback = ZeroValue()) {
    Owner* owner = sample_;
    return AddAt(name, type, &(owner->*member), fallback);
  }
  template <class Field>
  ObjFrozenName* AddAt(const char* name, ObjType* type, const Field* address, Value fallback = ZeroValue()) {
    return cls_->AddField(name, type, FieldAt(sample_, address), fallback, 1);
  }
  // A member whose default is the value the sample holds.
  template <class Field, class Owner>
  ObjFrozenName* AddAsMade(const char* name, ObjType* type, Field Owner::*member) {
    return DefaultAsMade(Add(name, type, member), sample_);
  }
  template <class Field>
  ObjFrozenName* AddAtAsMade(const char* name, ObjType* type, const Field* address) {
    return DefaultAsMade(AddAt(name, type, address), sample_);
  }
  T* Sample() { return sample_; }

 private:
  ObjClass* cls_;
  T* sample_;
};

// Declares again the attributes `names` that `cls` inherits, with the
// values a new object of `cls` holds as their defaults.
void RedeclareAsMade(ObjType* cls, std::initializer_list<const char*> names);

// Gives a native attribute option bits; a refused attribute (null), whose
// fault is already reported, is passed over.
inline void MarkField(ObjFrozenName* field, unsigned long options) {
  if (field) field->options |= options;
}

// A default of two floats (points, sizes, scales), which the field's
// descriptor owns once given to AddField.
Value FloatPairValue(float first, float second);

inline ObjType* TypeOfTag(TypeTag* tag) { return static_cast<ObjType*>(tag); }
// The sentinel that records an icon lookup that found nothing; never drawn.
NamedObject* NoIconSentinel();

// A count that moves whenever a type is made or freed, a class gets another
// super class, or compiling starts or ends: a method chosen by name before
// it moved may be chosen otherwise now. Read inline: every kept choice of
// a call asks for it.
namespace type_detail {
extern uint64_t classEpoch;
}  // namespace type_detail
inline uint64_t ClassEpoch() { return type_detail::classEpoch; }
void MoveClassEpoch();
// Whether a value names a type's class code of an object (39 and above).
inline bool IsObjectType(ObjType* type) { return type && IsObjectCode(type->GetValueType()); }
