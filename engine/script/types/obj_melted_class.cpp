/*
 * Lists instances and referring names on a script class and on its melted super classes, so that
 * the last of them to go frees the class. A call picks an interface, enters a frame inside the
 * caller's environment, binds the arguments there, evaluates the body and leaves the frame, also
 * when an argument was refused. Name updates and removals of instances do nothing while the
 * teardown flag is set. Clearing a prototype sets that flag for a while, so that the class is not
 * freed a second time by its own instance.
 */
#include "engine/script/types/obj_melted_class.h"

#include "engine/core/memory.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/script_context.h"
#include "engine/script/types/argument_binding.h"
#include "engine/script/types/type_io.h"

namespace {

bool ClassesTornDown() { return g_scriptContext && (g_scriptContext->StateFlags & kStateClassTeardown); }

// The class leaves the tree before it is freed. BeforeChildClearance then sets kClassClearing,
// which makes Unused() false for names and instances released on the way.
void FreeClass(ObjMeltedClass* type) {
  type->Remove();
  TreeNode::Free(type);
}

// Names that hold a value (value member names and variables) of an object
// that is going away hold null from now on.
void ForgetHeldObject(ObjMeltedClass* type, NamedObject* object) {
  // Only the pointer is nulled and the tag stays, so the variable keeps its type. The cast to
  // VariableName holds for these two categories alone.
  type->referringNames.ForEach([object](ObjExpr* name) {
    const unsigned long category = name->ExprCategory();
    if (category != kCategoryValueMemberName && category != kCategoryVariableName) return;
    auto* variable = static_cast<VariableName*>(name);
    if (IsObjectCode(variable->stored.Kind()) && variable->stored.value.p == object) variable->stored.value.p = nullptr;
  });
}

}  // namespace

ObjMeltedClass* AsMeltedClass(ObjType* type) {
  return type && type->IsMeltedClass() ? static_cast<ObjMeltedClass*>(type) : nullptr;
}

ObjMeltedClass* TrackedMeltedClass(ObjType* type) { return ClassesTornDown() ? nullptr : AsMeltedClass(type); }

// ---- ObjMeltedClass ------------------------------------------------------------------

ObjMeltedClass::ObjMeltedClass(const char* name, NamedObject* owner) : ObjClass(name, nullptr) {
  if (owner) Reparent(owner);
}

ObjMeltedClass::ObjMeltedClass(const char* name, NamedObject* owner, ObjType* super) : ObjClass(name, super) {
  if (owner) Reparent(owner);
  if (super) nameFlags |= kNameCompiledInterface;
}

void ObjMeltedClass::BeforeChildClearance() {
  // Names and instances inside the class may still release it while it goes.
  classFlags |= kClassClearing;
  if (NamedObject* prototype = Prototype()) {
    // The prototype is an instance of this very class: while it goes, no
    // class list is updated and no class freed, and its exit block does
    // not run.
    const uint32_t saved = g_scriptContext ? g_scriptContext->StateFlags.load() : 0u;
    if (g_scriptContext) g_scriptContext->StateFlags |= kStateClassTeardown;
    prototype->flags |= kObjExitDone;
    prototype->Remove();
    TreeNode::Free(prototype);
    facts_->prototype = nullptr;
    if (g_scriptContext) g_scriptContext->StateFlags = saved;
  }
  ObjClass::BeforeChildClearance();
}

void ObjMeltedClass::Clearance() {
  if (facts_) {
    MemFree(facts_->classFile);
    facts_->classFile = nullptr;
  }
  instances.Clearance();
  // Names still listed (locals of compiled code that outlives the class)
  // drop their type instead of keeping a freed one.
  if (!ClassesTornDown())
    for (ObjExpr* name : referringNames.Items()) name->RefObjectDeleted(this);
  referringNames.Clearance();
  ObjClass::Clearance();
}

NamedObject* ObjMeltedClass::NewObject(const char* name, NamedObject* parentObject) {
  // The first super class that is not melted makes the object, which then gets this class's
  // identifier. With C under B under a native class N, both C and B melted, N makes it and it is
  // marked as a C. Without such a super class the answer is null.
  ObjType* maker = SuperClass();
  while (maker && maker->IsMeltedClass()) maker = maker->SuperClass();
  NamedObject* object = maker ? maker->NewObject(name, parentObject) : nullptr;
  if (!object) return nullptr;
  object->SetClassID(ClassID());
  AddInstance(object);
  return object;
}

void ObjMeltedClass::SetSuperClass(ObjType* super) {
  ObjType* old = SuperClass();
  // A super type that already derives from this class is refused: with B under A, putting A under
  // B would close a loop that the walks up the super classes never leave.
  if (super == old || (super && super->IsSubtypeOf(this))) return;
  // The old super type must not keep a sub type that may be freed.
  if (old) old->subTypes.Remove(this);
  // Whatever is kept for one class epoch, such as a prototype's layout or a native call site, must
  // be worked out again under the new super type.
  MoveClassEpoch();
  superClass = super;
  if (!super) return;
  if (super->classFlags & kClassHidesMembers) classFlags |= kClassHidesMembers;
  nameFlags |= kNameCompiledInterface;
  super->subTypes.Append(this);
}

void ObjMeltedClass::DeleteInstance(NamedObject* object) { ::DeleteInstance(this, object); }

unsigned long ObjMeltedClass::Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                                   TaggedValue& result, NamedObject* scope, NamedObject* owner) {
  if (!io) {
    auto* first = interfaces.Head();
    ObjType* type = first ? first->item : nullptr;
    io = type && type->IsIOType() ? static_cast<TypeIO*>(type) : nullptr;
  }
  NamedObject* body = io ? NamedObjectOf(io->body) : nullptr;
  if (!body) return 1;
  // The depth is checked before a frame is entered, so a call refused here has no frame to leave.
  CallDepth depth;
  if (!depth.Entered()) return 1;
  ObjEnvironment* callEnv = EnterFrame(env);
  callEnv->owner = self;
  bool accepted = false;
  NumberArguments numbers;
  // Arguments that can be planned as numbers are bound without making an ArgumentBinding; all
  // others take the general way. Either way the values land in `callEnv`, and RunBody leaves that
  // frame even when `accepted` is false.
  if (numbers.Plan(io, args)) {
    accepted = ArgumentBinding::BindNumbers(numbers, env, self, callEnv);
  } else {
    ArgumentBinding arguments(env, self, scope, owner, callEnv, callEnv);
    accepted = arguments.Bind(io, args, true) && arguments.Accepted();
  }
  return RunBody(body, io, callEnv, accepted, result);
}

unsigned long ObjMeltedClass::CallWithNumbers(ObjEnvironment* env, NamedObject* self, TypeIO* io, ObjBlock* body,
                                              const NumberArguments& numbers, TaggedValue& result) {
  if (!body) return 1;
  CallDepth depth;
  if (!depth.Entered()) return 1;
  ObjEnvironment* callEnv = EnterFrame(env);
  callEnv->owner = self;
  const bool accepted = ArgumentBinding::BindNumbers(numbers, env, self, callEnv);
  NamedObject* statement = nullptr;
  if (!accepted || !body->SoleStatement(statement)) return RunBody(body, io, callEnv, accepted, result);
  // The body's one statement (a method's compound statement) runs as the
  // block would run it, straight into the empty `result`.
  unsigned long answer = 0;
  // A null statement means there is nothing to run: the answer stays 0 and `result` gets the
  // result type's zero, if there is a result type.
  if (statement) {
    answer = statement->Evaluate(callEnv, result, 1);
    // The return flag ends here, so that the caller does not take this method's return for its
    // own. A value reached without a return is dropped: a last statement giving 5 in a method with
    // a number result yields 0.
    if (answer & EvalReturn)
      answer &= ~EvalReturn;
    else
      result.Clearance();
  }
  if (io->resultType && !result.tag) result = TaggedValue(io->resultType, ZeroValue());
  LeaveFrame(callEnv);
  return answer;
}

unsigned long ObjMeltedClass::RunBody(NamedObject* body, TypeIO* io, ObjEnvironment* frame, bool accepted,
                                      TaggedValue& result) {
  unsigned long answer = 1;
  if (accepted) {
    answer = body->Evaluate(frame, result, 1);
    if (io->resultType && !result.tag) result = TaggedValue(io->resultType, ZeroValue());
  }
  LeaveFrame(frame);
  return answer;
}

void ObjMeltedClass::AddInstance(NamedObject* object) {
  if (!object) return;
  for (ObjMeltedClass* type = this; type; type = AsMeltedClass(type->SuperClass())) {
    // Adding runs up the whole chain, so a class that already lists the object has super classes
    // that list it too, and the walk can stop.
    if (!type->instances.Append(object)) return;
  }
}

void ObjMeltedClass::SetPrototype(NamedObject* object) {
  // Clearing the prototype of a class without facts makes none just to store null.
  if (object || facts_) Facts().prototype = object;
}

ObjMeltedClass::ClassFileFacts& ObjMeltedClass::Facts() {
  if (!facts_) facts_ = std::make_unique<ClassFileFacts>();
  return *facts_;
}

const ObjMeltedClass::ClassFileFacts& ObjMeltedClass::KnownFacts() const {
  // One empty record is shared by the classes that keep no facts, so reading never allocates.
  static const ClassFileFacts kNone;
  return facts_ ? *facts_ : kNone;
}

void ObjMeltedClass::SetClassFile(const char* path) {
  if (!path && !facts_) return;
  ClassFileFacts& facts = Facts();
  MemFree(facts.classFile);
  facts.classFile = path ? NewString(path) : nullptr;
}

// ---- Bookkeeping ---------------------------------------------------------------------

void AddReferringName(ObjMeltedClass* type, ObjExpr* name) {
  if (!name || ClassesTornDown()) return;
  for (; type; type = AsMeltedClass(type->SuperClass())) type->referringNames.Add(name);
}

void RemoveReferringName(ObjMeltedClass* type, ObjExpr* name) {
  if (!name || ClassesTornDown()) return;
  for (; type; type = AsMeltedClass(type->SuperClass())) type->referringNames.Remove(name);
}

void ReleaseMeltedClass(ObjMeltedClass* type, ObjExpr* name) {
  if (!name || ClassesTornDown()) return;
  while (type) {
    // The super class is read first, as `type` may be freed before the loop moves on.
    ObjMeltedClass* super = AsMeltedClass(type->SuperClass());
    if (type->referringNames.Remove(name) && type->Unused()) FreeClass(type);
    type = super;
  }
}

void DeleteInstance(ObjMeltedClass* type, NamedObject* object) {
  if (!object || ClassesTornDown()) return;
  while (type) {
    ObjMeltedClass* super = AsMeltedClass(type->SuperClass());
    if (type->instances.Remove(object)) {
      // The names must be told before the class can be freed, since the list that leads to them
      // goes with it.
      ForgetHeldObject(type, object);
      if (type->Unused()) FreeClass(type);
    }
    type = super;
  }
}
