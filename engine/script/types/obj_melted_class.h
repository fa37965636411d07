// Melted classes: classes and methods whose members and bodies come from
// script text, and the per-object classes that an object gets when it
// receives members of its own. A melted class keeps the objects that are its
// instances and the names that refer to it as their type; when both lists
// are empty it is removed and freed, and its class identifier goes back to
// the context. Nothing is tracked while the class library is torn down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/counted_pointer_set.h"
#include "engine/core/list.h"
#include "engine/core/ordered_pointer_set.h"
#include "engine/script/types/obj_type.h"

class ObjBlock;
struct NumberArguments;

// Class flag bits of melted classes. The class file's body gives its
// objects more than members with literal start values (objects, blocks,
// assignments, computed start values); the class is being freed. Kept in
// the class flags so that the own class of each declared object stays small.
enum : unsigned long { kClassReadsClassFile = 0x100, kClassClearing = 0x200 };

class ObjMeltedClass : public ObjClass {
 public:
  // Owned by `owner`, or by the class library without one. With a super
  // class the class is marked as derived (name flag 0x80).
  explicit ObjMeltedClass(const char* name, NamedObject* owner = nullptr);
  ObjMeltedClass(const char* name, NamedObject* owner, ObjType* super);

  void Clearance() override;
  void BeforeChildClearance() override;
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
  bool IsClass() override { return true; }
  unsigned long ExprCategory() override { return kCategoryMeltedClass; }
  bool IsFrozen() override { return false; }
  void SetSuperClass(ObjType* super) override;
  bool IsMeltedClass() override { return true; }
  bool IsOperatorType() override { return nameFlags & kNameOperatorType; }
  NamedObject* FirstInstance() override { return instances.First(); }
  // Runs the compiled body of the chosen interface (the first without one)
  // for `self` in a new environment inside `env`, whose locals are the
  // bound parameters. 1 without a body or when a parameter is not bound.
  unsigned long Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io, TaggedValue& result,
                     NamedObject* scope, NamedObject* owner) override;
  // Call of the interface `io`, whose compiled body is `body`, with the
  // arguments `numbers` planned: the same call without looking the body
  // and the parameters up. `result` comes empty.
  static unsigned long CallWithNumbers(ObjEnvironment* env, NamedObject* self, TypeIO* io, ObjBlock* body,
                                       const NumberArguments& numbers, TaggedValue& result);
  void DeleteInstance(NamedObject* object) override;
  const char* SourceFile() override { return facts_ ? facts_->classFile : nullptr; }

  // Records `object` as an instance of this class and of its melted super
  // classes, up to the first that already lists it.
  void AddInstance(NamedObject* object);
  // Keeps a copy of the file the class was read from.
  void SetClassFile(const char* path);
  // No instance and no referring name, and not already being freed.
  bool Unused() { return instances.Empty() && referringNames.Empty() && !(classFlags & kClassClearing); }

  // In the order they were made: the first is the class's stand-in object.
  OrderedPointerSet<NamedObject*> instances;
  CountedPointerSet<ObjExpr*> referringNames;
  // The object built from the class's specification when it was imported
  // from a class file; detached from the tree and owned by the class.
  NamedObject* Prototype() const { return facts_ ? facts_->prototype : nullptr; }
  void SetPrototype(NamedObject* object);
  // What copying the prototype needs, found once for each class epoch: the
  // prototype's members that the class itself declares, whether the
  // prototype holds anything besides members, and the class's "enter" block.
  struct PrototypeLayout {
    uint64_t epoch = 0;
    std::vector<VariableName*> ownMembers;
    // Their names, as KeptNameText gives them.
    std::vector<const char*> memberNames;
    bool holdsMoreThanMembers = false;
    ObjExpr* enterBlock = nullptr;
  };
  // What a class read from a file or a text keeps for making its objects.
  // Most melted classes are the own classes of single declared objects and
  // keep none: it is made on first need.
  struct ClassFileFacts {
    // A copy of the file the class was read from (MemFree'd with the class).
    char* classFile = nullptr;
    NamedObject* prototype = nullptr;
    // A class declared inside a compiled object file has no file of its
    // own: the text of its declaration, read again into each object made
    // of it.
    std::string classText;
    // Objects of the class are filled by copying the prototype's members
    // while the class file keeps the time and size it had when the
    // prototype was read; a file that changes is read again for each
    // object. The file is looked at once a pass of the main loop
    // (`prototypeFilePass`).
    bool fillsByCopy = false;
    int64_t prototypeFileTime = 0;
    uint64_t prototypeFileSize = 0;
    uint64_t prototypeFilePass = 0;
    PrototypeLayout prototypeLayout;
  };
  // The facts, made when the class has none yet.
  ClassFileFacts& Facts();
  // The facts as they are: the empty ones of a class that keeps none.
  const ClassFileFacts& KnownFacts() const;

 private:
  // Runs the body in `frame` when the arguments were accepted, then leaves
  // the frame.
  static unsigned long RunBody(NamedObject* body, TypeIO* io, ObjEnvironment* frame, bool accepted,
                               TaggedValue& result);

  std::unique_ptr<ClassFileFacts> facts_;
};

// The melted class a type is, or null.
ObjMeltedClass* AsMeltedClass(ObjType* type);
// The same for the bookkeeping of names: null while the class library is
// torn down, when the type may be gone already.
ObjMeltedClass* TrackedMeltedClass(ObjType* type);

// Referring names: a name node whose declared or held type is a melted class
// (a member, a variable, a local, a loop variable or an assumed name) is
// listed by that class and its melted super classes.
void AddReferringName(ObjMeltedClass* type, ObjExpr* name);
void RemoveReferringName(ObjMeltedClass* type, ObjExpr* name);
// Takes `name` off the lists; a class that listed it and is left unused is
// freed (and so on up the melted super classes).
void ReleaseMeltedClass(ObjMeltedClass* type, ObjExpr* name);
// Takes `object` off the instance lists of `type` and its melted super
// classes; names that held it hold null; a class left unused is freed.
void DeleteInstance(ObjMeltedClass* type, NamedObject* object);
