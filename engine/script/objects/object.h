// Object: the second base of every scriptable object. It carries what the
// script needs of an object: its class and class tests, its value when used
// as a value, titles, the attribute-change hooks, and deep copying and
// transfer of object trees with their attributes and references. Its header
// holds the class identifier and what kind of node the object is, which the
// evaluator asks for every node it visits: those answers are plain reads.
// Every other answer comes from a virtual operation.
#pragma once

#include <cstdint>

class ObjType;
class TaggedValue;
class DynamicString;
class NamedObject;
class Dictionary;
class ObjEnvironment;
class FontNode;

class Object {
 public:
  Object() = default;
  explicit Object(unsigned long id) : classID(id) {}
  virtual ~Object() = default;

  virtual const char* GetTitle(FontNode*& font, bool& isClassName);
  // A value node's class is the type of the value it holds now; every
  // other object's is the identifier it was given.
  unsigned long ClassID() { return (headerBits_ & kHeaderClassOfValue) ? ClassOfHeldValue() : classID; }
  virtual void SetClassID(unsigned long id) { classID = id; }
  virtual ObjType* GetFaceType() { return MyClass(); }
  virtual unsigned long ObjTag() { return 0; }
  virtual bool IsType() { return false; }
  virtual bool IsNamedObject() { return false; }
  virtual bool IsName() { return false; }
  bool IsExpr() const { return headerBits_ & kHeaderExpr; }
  virtual const char* VendorName() { return nullptr; }
  virtual bool IsDynamic() { return false; }
  virtual bool IsVisible() { return false; }
  virtual bool NoSave() { return false; }
  virtual bool NoTransfer() { return false; }
  virtual void SetDynamic() {}
  virtual bool InDestroy() { return false; }
  virtual void MarkDestroy() {}
  virtual void Initialize() {}
  virtual long Convert(ObjType* to, TaggedValue& out);
  virtual void ValueName(DynamicString& out, NamedObject* context);
  // Where a literal keeps its value and the bytes that place holds.
  virtual void* ValueAddress() { return nullptr; }
  virtual unsigned ValueSize() { return 0; }
  virtual bool ToValue(TaggedValue&) { return true; }
  virtual bool SetValue(TaggedValue&) { return false; }
  virtual long GetValueInType(ObjType* to, TaggedValue& out) { return Convert(to, out); }
  virtual unsigned long Evaluate(ObjEnvironment* env, unsigned char deep);
  virtual unsigned long Evaluate(ObjEnvironment* env, TaggedValue& v, unsigned char deep);
  virtual void WhenAttributeChanged(void*) {}
  virtual bool AllowAttrChange(void*, TaggedValue&) { return true; }
  virtual const char* SpecialValueName(void*) { return nullptr; }
  virtual Object* MyOwner() { return nullptr; }
  virtual Object* HasChild(const char*, unsigned long) { return nullptr; }
  virtual bool AcceptAtNormal(NamedObject*) { return false; }
  virtual bool AcceptParent(NamedObject*) { return true; }
  // Only children made at run time may be deleted on a script's request.
  virtual bool AskChildDelete(Object* child) { return child && child->IsDynamic(); }
  virtual void ChildAdded(Object*) {}
  virtual bool ConfigureChildren(void*) { return false; }
  virtual void AcceleratorKey(NamedObject*) {}
  virtual Object* CopySelf(Object* parent, const char* name, int anonymousId);
  virtual Object* Copy(Object* parent, Dictionary* map, const char* name, int anonymousId, unsigned char configure);
  virtual Object* Copy(Object* parent, const char* name, int anonymousId, unsigned char configure);
  virtual Object* Transfer(Object* parent, const char* name, int anonymousId, Dictionary* map);
  virtual void TransferAttributes(Object* target, Dictionary* map);
  virtual void TransferObject(Object* target, Dictionary* map);
  virtual void WhenCopied(Object*) {}
  // A new copy takes over the source's kind word before anything else is
  // transferred; only outlines have one.
  virtual void TakeOverOutlineKind(Object*) {}

  // Class and type tests. The class is the type registered under the
  // object's class identifier; objects that know the type they were made as
  // (value nodes, literals, shared data) answer that type instead, since a
  // fixed value code is shared by several types and the class table keeps
  // only the first of them.
  virtual ObjType* MyClass();
  // The name of the first named class from MyClass() up: that type's own name.
  const char* MyClassName();
  bool SameTypeOf(Object* other);
  bool IsInstanceOf(const char* className);
  bool IsInstanceOf(unsigned long classId);
  bool IsObjectOf(const char* className);
  bool IsObjectOf(unsigned long classId);

  // The named object this is (every scriptable object is one); null otherwise.
  NamedObject* AsNamedObject();

  unsigned long classID = 0;

 protected:
  // Kinds of object, each marked by the constructor of its class.
  enum : unsigned char {
    kHeaderExpr = 0x1,          // an expression node (ObjExpr)
    kHeaderClassOfValue = 0x2,  // a value node (ObjectValue)
  };
  unsigned char headerBits_ = 0;
  // A named object that shares its allocation with others (SharedNodeBlock):
  // its distance to the block's record in 8-byte steps, else 0. It takes
  // room the header leaves free.
  uint16_t sharedBlockSteps_ = 0;

 private:
  bool IsObjectOfType(ObjType* type);
  unsigned long ClassOfHeldValue();
};

// Writes a pointer as upper-case hexadecimal: the names under which copies
// and pending references are recorded.
void ConvertNameFromPointer(const void* p, char* out);
constexpr int kPointerNameSize = 20;
