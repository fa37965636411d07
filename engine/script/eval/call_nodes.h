// Calls: ObjExprCreate calls a class (a method, native or written in
// script, or a class that makes an object) on a target object with an
// argument tuple.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/source_place.h"
#include "engine/script/types/argument_binding.h"
#include "engine/script/types/found_again.h"

class ObjBlock;
class ObjClass;
class ObjFrozenClass;
struct NativeCallSite;
class ObjExprDynamicName;
class ObjMeltedClass;
class ObjExprTuple;
class TypeIO;

class ObjExprCreate : public ObjExpr {
 public:
  ObjExprCreate(const char* name, NamedNode* parent);
  // A call of `calledClass` on what `targetExpr` denotes (null: the
  // running code's owner) with `arguments` and the interface the compiler
  // chose; `scope` and `owner` are handed on to the class's Call. The
  // method name is a copy of the class's name (none for an anonymous
  // class).
  ObjExprCreate(const char* name, NamedNode* parent, NamedObject* targetExpr, ObjClass* calledClass,
                ObjExprTuple* arguments, TypeIO* signature, NamedObject* scope, NamedObject* owner);
  ~ObjExprCreate() override;

  void Clearance() override;
  bool IsExecutable() override { return true; }
  unsigned long ExprCategory() override { return kCategoryCreate; }
  using ObjExpr::GetFaceType;
  // The type of the class's first output ("Void" without one); a call of
  // Object's Create with a constant type text has that type.
  ObjType* GetFaceType() override;
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  // "the call of MoveTo on "box" at line 13, column 9 of "/path/app.yobj"",
  // as far as the call knows it (in `env`, which names the running code's
  // owner).
  std::string Text(ObjEnvironment* env) const;

  // Replaces the method name (an owned copy; null: none).
  void SetMethodName(const char* text);
  // The folder of the source file that held the call (an owned copy).
  void SetSourceFolder(const char* folder);

  NamedObject* target = nullptr;
  ObjClass* calledClass = nullptr;
  ObjExprTuple* arguments = nullptr;
  TypeIO* signature = nullptr;
  // 1 when the called class is a method of the kernel stream type.
  unsigned char streamMember = 0;
  char* methodName = nullptr;
  NamedObject* contextScope = nullptr;
  NamedObject* contextOwner = nullptr;
  // The argument tuple is freed with the node.
  unsigned char ownsTuple = 0;
  char* sourceFolder = nullptr;
  // The place of the call's opening parenthesis.
  SourcePlace place;

 private:
  struct Resolution;
  // The object the call works on; `held` receives a value target.
  // `designated` tells whether the object is the running code's owner or
  // what the dynamic name target designated, as it stands.
  NamedObject* Receiver(ObjEnvironment* env, TaggedValue& held, bool& designated);
  // The call when what it settled on does not hold.
  unsigned long EvaluateCall(ObjEnvironment* env, TaggedValue& out);
  // Calls the method on `receiver`, or without one on the object or the
  // stream or array value `held` gives; `designated` as Receiver tells it.
  unsigned long CallOn(ObjEnvironment* env, TaggedValue& held, bool designated, TaggedValue& out,
                       NamedObject* receiver = nullptr);
  // Tells the next report of the failure that this call failed, and where.
  void NoteFailedCall(ObjEnvironment* env);
  // The name of the object the call works on, as the script wrote it; null
  // when it has none.
  const char* ReceiverName(ObjEnvironment* env) const;
  bool Resolve(ObjEnvironment* env, NamedObject* receiver, Resolution& chosen);
  // Tells the next report of the failure why no overload took the named
  // arguments.
  void NoteNamedCallMismatch(NamedObject* receiver);
  // Calls the chosen method; a native through the site this node keeps.
  unsigned long CallChosen(ObjEnvironment* env, NamedObject* receiver, const Resolution& chosen, TaggedValue& out);
  // Whether the method the call chooses depends only on the receiver's
  // class: every argument's type is known while compiling and holds no
  // object whose class could vary.
  bool ArgumentsTypedStatically();

  // The method chosen last, while the class epoch and the receiver's
  // class stay those it was chosen under.
  uint64_t choiceEpoch_ = 0;
  ObjType* choiceClass_ = nullptr;
  ObjClass* choiceMethod_ = nullptr;
  TypeIO* choiceIO_ = nullptr;
  // The target the call last ran with, and that target as a dynamic name
  // (null when it is none).
  NamedObject* decidedTarget_ = nullptr;
  ObjExprDynamicName* namedTarget_ = nullptr;
  // Whether that target is another call, whose answer the call works on.
  bool callTarget_ = false;
  // Notes what the target is, once for each target.
  void DecideTarget();
  // What the call settled on: the receiver found from the running code's
  // owner (the owner itself, or what the dynamic name target designated),
  // the method chosen for it and, for a script method whose parameters take
  // numbers, the planned arguments. It holds while the owner's search stamp
  // and the receiver's class stay: the call then runs without designating
  // or choosing anew.
  struct Settled {
    SearchStamp owner;
    // The owner and the receiver have table entries (SearchStamp::Holds).
    bool inTables = false;
    // Whether the owner and the receiver are expressions, whose class word
    // is their class's address (SearchStamp).
    bool ownerIsExpr = false;
    bool receiverIsExpr = false;
    NamedObject* receiver = nullptr;
    uintptr_t receiverClass = 0;
    ObjClass* method = nullptr;
    TypeIO* io = nullptr;
    ObjMeltedClass* numbersMethod = nullptr;
    // The compiled body of that method's interface.
    ObjBlock* body = nullptr;
    // The method when it is native, called through the node's site.
    ObjFrozenClass* native = nullptr;
    NumberArguments numbers;
  };
  // Calls running through the settled numbers now: while there is one,
  // the node settles on nothing new, as those calls read the numbers.
  unsigned numbersInUse_ = 0;
  bool SettledHolds(ObjEnvironment* env);
  void Settle(ObjEnvironment* env, NamedObject* receiver, const Resolution& chosen);
  unsigned long CallSettled(ObjEnvironment* env, TaggedValue& out);
  Settled settled_;
  // -1 not yet known, else whether ArgumentsTypedStatically holds.
  signed char staticArguments_ = -1;
  // How the arguments bind to the native called last (made by its first
  // call).
  std::unique_ptr<NativeCallSite> nativeSite_;
  unsigned long StoreStreamBack(ObjEnvironment* env, TaggedValue& out);
};

// The text (ObjExprCreate::Text) of the innermost call running on this
// thread, empty outside every call: the call in whose code a failure lies.
std::string RunningCallText();
