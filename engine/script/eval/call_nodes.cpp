#include "engine/script/eval/call_nodes.h"

#include <cstring>
#include <string>
#include <utility>

#include "engine/core/memory.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/context_names.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/stream_methods.h"
#include "engine/script/types/type_io.h"

namespace {

char* CopyText(const char* text) { return text ? NewString(text) : nullptr; }

// The call running on this thread, innermost first.
thread_local const ObjExprCreate* runningCall = nullptr;
thread_local ObjEnvironment* runningEnvironment = nullptr;

// The stream methods whose answer is the changed stream.
bool CallAnswersChangedStream(const char* method) {
  return method && (std::strcmp(method, "Append") == 0 || std::strcmp(method, "Remove") == 0);
}

// The class of an object as a search stamp reads it.
uintptr_t ClassWordOf(NamedObject* object) {
  return object->IsExpr() ? reinterpret_cast<uintptr_t>(object->MyClass()) : uintptr_t(object->classID);
}

// The type a constant type text names ("Any" and "Void" name none).
ObjType* NamedType(ObjectValue* constant) {
  if (!constant || constant->value.tag != KernelTag(kKernelType) || !constant->value.value.p) return nullptr;
  ObjType* type = ClassNamed(constant->value.value.s);
  if (type == KernelType(kKernelAny) || type == KernelType(kKernelVoid)) return nullptr;
  return type;
}

}  // namespace

ObjExprCreate::ObjExprCreate(const char* name, NamedNode* parentNode) : ObjExpr(name, parentNode) {}

ObjExprCreate::ObjExprCreate(const char* name, NamedNode* parentNode, NamedObject* targetExpr, ObjClass* called,
                             ObjExprTuple* argumentTuple, TypeIO* io, NamedObject* scope, NamedObject* owner)
    : ObjExpr(name, parentNode),
      target(targetExpr),
      calledClass(called),
      arguments(argumentTuple),
      signature(io),
      contextScope(scope),
      contextOwner(owner) {
  if (called && !called->IsAnonymous()) methodName = CopyText(called->Name());
}

ObjExprCreate::~ObjExprCreate() = default;

void ObjExprCreate::Clearance() {
  nativeSite_.reset();
  MemFree(methodName);
  methodName = nullptr;
  MemFree(sourceFolder);
  sourceFolder = nullptr;
  if (ownsTuple && arguments && arguments->parent != this) {
    arguments->call = nullptr;
    arguments->Remove();
    TreeNode::Free(arguments);
  }
  arguments = nullptr;
  ObjExpr::Clearance();
}

void ObjExprCreate::SetMethodName(const char* text) {
  MemFree(methodName);
  methodName = CopyText(text);
}

void ObjExprCreate::SetSourceFolder(const char* folder) {
  MemFree(sourceFolder);
  sourceFolder = CopyText(folder);
}

ObjType* ObjExprCreate::GetFaceType() {
  if (calledClass && methodName && std::strcmp(methodName, "Create") == 0 && arguments &&
      calledClass->Parent() == KernelType(kKernelObject)) {
    NamedObject* first = arguments->items.First();
    if (CategoryOf(first) == kCategoryObjectValue)
      if (ObjType* type = NamedType(static_cast<ObjectValue*>(first))) return type;
  }
  auto* first = calledClass ? calledClass->interfaces.Head() : nullptr;
  ObjType* io = first ? first->item : nullptr;
  if (io && io->IsIOType() && static_cast<TypeIO*>(io)->resultType) return static_cast<TypeIO*>(io)->resultType;
  return KernelType(kKernelVoid);
}

struct ObjExprCreate::Resolution {
  ObjClass* method = nullptr;
  TypeIO* io = nullptr;
};

bool ObjExprCreate::ArgumentsTypedStatically() {
  if (staticArguments_ >= 0) return staticArguments_;
  bool known = true;
  if (arguments)
    for (NamedObject* item : arguments->Items()) {
      ObjType* type = StaticTypeOf(item);
      known = known && type && type != KernelType(kKernelAny) && type != KernelType(kKernelAnyObject) &&
              !IsObjectClass(type) && type->ExprCategory() != kCategoryTypeOf;
    }
  staticArguments_ = known ? 1 : 0;
  return known;
}

void ObjExprCreate::NoteNamedCallMismatch(NamedObject* receiver) {
  if (!g_scriptContext) return;
  std::string fault = std::string(methodName) + ": " + NamedCallMismatch(receiver, methodName, arguments);
  if (receiver && !receiver->IsAnonymous() && *receiver->Name())
    fault += std::string(", called on \"") + receiver->Name() + "\"";
  g_scriptContext->NoteRunTimeFault(std::move(fault));
}

bool ObjExprCreate::Resolve(ObjEnvironment* env, NamedObject* receiver, Resolution& chosen) {
  chosen.method = calledClass;
  chosen.io = signature;
  if (streamMember || !methodName) return true;
  ObjType* receiverClass = receiver ? receiver->MyClass() : nullptr;
  const uint64_t epoch = ClassEpoch();
  if (choiceMethod_ && choiceEpoch_ == epoch && choiceClass_ == receiverClass) {
    chosen.method = choiceMethod_;
    chosen.io = choiceIO_;
    return true;
  }
  chosen.method = SearchAdaptFuncIO(env, receiver, methodName, arguments, chosen.io, calledClass, target);
  if (!chosen.method && arguments && arguments->named) NoteNamedCallMismatch(receiver);
  if (chosen.method && ArgumentsTypedStatically()) {
    choiceEpoch_ = epoch;
    choiceClass_ = receiverClass;
    choiceMethod_ = chosen.method;
    choiceIO_ = chosen.io;
  }
  return chosen.method != nullptr;
}

// A target that is a dynamic name ("fib(n - 1)" calls the owner through
// one, "counter.add(1)" a named object) answers its object directly, which
// it keeps while the searches that found it would find it again; only an
// answer that holds a value is read as every other designator is.
void ObjExprCreate::DecideTarget() {
  if (target == decidedTarget_) return;
  decidedTarget_ = target;
  const unsigned long category = CategoryOf(target);
  namedTarget_ = category == kCategoryDynamicName ? static_cast<ObjExprDynamicName*>(target) : nullptr;
  callTarget_ = category == kCategoryCreate;
}

NamedObject* ObjExprCreate::Receiver(ObjEnvironment* env, TaggedValue& held, bool& designated) {
  designated = true;
  if (!target) return env ? env->OwnerObject() : nullptr;
  DecideTarget();
  if (namedTarget_) {
    NamedObject* object = namedTarget_->Designated(env);
    if (!object || CategoryOf(object) != kCategoryObjectValue) return object;
  }
  designated = false;
  return ResolveDesignator(env, target, &held);
}

// SearchStamp::Holds of the owner's stamp now, the counters compared first.
// While they hold, the owner and the receiver are the objects they were
// settled with: whether each is an expression is as it was then.
inline bool ObjExprCreate::SettledHolds(ObjEnvironment* env) {
  if (!settled_.method || !env) return false;
  const SearchStamp& kept = settled_.owner;
  NamedObject* owner = env->OwnerObject();
  if (!owner || owner != kept.from || kept.epoch != ClassEpoch() || kept.names != NameTableChanges() ||
      (!settled_.inTables && kept.unlisted != UnlistedNameChanges()))
    return false;
  auto classWord = [](NamedObject* object, bool expression) {
    return expression ? reinterpret_cast<uintptr_t>(object->MyClass()) : uintptr_t(object->classID);
  };
  if (classWord(owner, settled_.ownerIsExpr) != kept.fromClass) return false;
  return settled_.receiver == owner ||
         classWord(settled_.receiver, settled_.receiverIsExpr) == settled_.receiverClass;
}

// Settles only on a choice that Resolve keeps under the current epoch for a
// receiver the target designates as long as the owner's stamp holds.
void ObjExprCreate::Settle(ObjEnvironment* env, NamedObject* receiver, const Resolution& chosen) {
  if (numbersInUse_) return;
  settled_.method = nullptr;
  if (!env || !receiver || streamMember || !methodName || (target && !namedTarget_)) return;
  NamedObject* owner = env->OwnerObject();
  if (!owner) return;
  const SearchStamp stamp = SearchStamp::Of(owner);
  if (choiceMethod_ != chosen.method || choiceIO_ != chosen.io || choiceEpoch_ != stamp.epoch) return;
  if (target ? !namedTarget_->KeepsAnswer(stamp) : receiver != owner) return;
  settled_.owner = stamp;
  settled_.inTables = InNameTables(owner) && InNameTables(receiver);
  settled_.ownerIsExpr = owner->IsExpr();
  settled_.receiver = receiver;
  settled_.receiverIsExpr = receiver->IsExpr();
  settled_.receiverClass = ClassWordOf(receiver);
  settled_.io = chosen.io;
  ObjMeltedClass* melted = chosen.method->IsMeltedClass() ? static_cast<ObjMeltedClass*>(chosen.method) : nullptr;
  NamedObject* body = melted && chosen.io ? NamedObjectOf(chosen.io->body) : nullptr;
  const bool numbers = CategoryOf(body) == kCategoryBlock && settled_.numbers.Plan(chosen.io, arguments);
  settled_.numbersMethod = numbers ? melted : nullptr;
  settled_.body = numbers ? static_cast<ObjBlock*>(body) : nullptr;
  settled_.native = nullptr;
  if (chosen.method->IsFrozenClass()) {
    if (!nativeSite_) nativeSite_ = std::make_unique<NativeCallSite>();
    settled_.native = static_cast<ObjFrozenClass*>(chosen.method);
  }
  settled_.method = chosen.method;
}

inline unsigned long ObjExprCreate::CallSettled(ObjEnvironment* env, TaggedValue& out) {
  // What this call needs is read first; the planned arguments stay as they
  // are while it runs (Settle leaves them).
  NamedObject* receiver = settled_.receiver;
  TypeIO* io = settled_.io;
  ObjClass* method = settled_.method;
  ObjBlock* body = settled_.body;
  ObjFrozenClass* native = settled_.native;
  const bool numbers = settled_.numbersMethod != nullptr;
  const char* savedFolder = env->sourceFolder;
  if (sourceFolder) env->sourceFolder = sourceFolder;
  unsigned long result = 0;
  if (numbers) {
    ++numbersInUse_;
    result = ObjMeltedClass::CallWithNumbers(env, receiver, io, body, settled_.numbers, out);
    --numbersInUse_;
  } else if (native) {
    result = native->CallAt(*nativeSite_, env, receiver, arguments, io, out, contextScope, contextOwner);
  } else {
    result = CallChosen(env, receiver, Resolution{method, io}, out);
  }
  env->sourceFolder = savedFolder;
  return result;
}

unsigned long ObjExprCreate::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  const ObjExprCreate* outerCall = std::exchange(runningCall, this);
  ObjEnvironment* outerEnvironment = std::exchange(runningEnvironment, env);
  const unsigned long result = !TakeScriptStep()    ? EvalFailed
                               : SettledHolds(env) ? CallSettled(env, out)
                                                   : EvaluateCall(env, out);
  runningCall = outerCall;
  runningEnvironment = outerEnvironment;
  if (result & EvalFailed) NoteFailedCall(env);
  return result;
}

void ObjExprCreate::NoteFailedCall(ObjEnvironment* env) {
  if (g_scriptContext && !g_scriptContext->FailedCallNoted() && !ScriptStepBudgetExhausted())
    g_scriptContext->NoteFailedCall(Text(env));
}

namespace {

// The name a target written as a name gives its object: "box", the member
// "body" of "world.body", the object a reference holds.
const char* WrittenName(NamedObject* target) {
  switch (CategoryOf(target)) {
    case kCategoryDynamicName:
      return static_cast<ObjExprDynamicName*>(target)->referencedName;
    case kCategoryMemberExpr:
      return WrittenName(static_cast<ObjExprMember*>(target)->member);
    case kCategoryRefLiteral:
      target = static_cast<RefLiteral*>(target)->object;
      break;
    default:
      break;
  }
  return target && !target->IsAnonymous() && *target->Name() ? target->Name() : nullptr;
}

// The stream or array held in an attribute of a built-in class that a
// member target names (box.points), read in place as a local's value is.
// False when the target names no such attribute.
bool ReadAttributeStream(ObjEnvironment* env, NamedObject* target, TaggedValue& held) {
  ObjExpr* expr = AsExpr(target);
  if (!expr || expr->ExprCategory() != kCategoryMemberExpr) return false;
  NamedObject* name = nullptr;
  TaggedValue reference;
  NamedObject* holder = expr->EvaluateName(env, name, reference);
  if (!holder) return false;
  // A member of a built-in class named through its object comes as the
  // name; its place in the object is the attribute.
  if (name && CategoryOf(name) == kCategoryFrozenName)
    static_cast<ObjName*>(name)->GetAddress(holder, reference);
  else if (name)
    return false;
  ObjType* type = reference.Type();
  if (!type || !reference.value.p) return false;
  TaggedValue value;
  type->GetInstanceValue(reference.value.p, value, 0);
  if (value.Kind() != kValueStream && value.Kind() != kValueArray) return false;
  held = value;
  return true;
}

}  // namespace

const char* ObjExprCreate::ReceiverName(ObjEnvironment* env) const {
  if (target) return WrittenName(target);
  NamedObject* owner = env ? env->OwnerObject() : nullptr;
  return owner && !owner->IsAnonymous() && *owner->Name() ? owner->Name() : nullptr;
}

std::string ObjExprCreate::Text(ObjEnvironment* env) const {
  const char* receiver = ReceiverName(env);
  std::string text = std::string("the call of ") + (methodName ? methodName : "a method");
  if (receiver) text += std::string(" on \"") + receiver + "\"";
  const std::string where = place.Text();
  if (!where.empty()) text += " at " + where;
  return text;
}

std::string RunningCallText() { return runningCall ? runningCall->Text(runningEnvironment) : std::string(); }

unsigned long ObjExprCreate::EvaluateCall(ObjEnvironment* env, TaggedValue& out) {
  // A call written on what another call answers works on that answer,
  // which is this call's own and freed after it.
  DecideTarget();
  if (callTarget_) {
    TaggedValue answered;
    unsigned long result = target->Evaluate(env, answered, 0);
    if (!(result & EvalFailed)) result = CallOn(env, answered, false, out);
    answered.Clearance();
    return result;
  }
  TaggedValue held;
  bool designated = false;
  NamedObject* receiver = Receiver(env, held, designated);
  return CallOn(env, held, designated, out, receiver);
}

unsigned long ObjExprCreate::CallOn(ObjEnvironment* env, TaggedValue& held, bool designated, TaggedValue& out,
                                    NamedObject* receiver) {
  // A stream or array value is called as a record of its own (the block
  // stays the target's).
  StreamCallTarget record;
  bool streamTarget = false;
  if (!receiver) receiver = HeldObject(held);
  // A stream method works on a stream value, never on an object: an
  // attribute of a built-in class designated through its object answers the
  // object, so the method takes the attribute's own value instead.
  if (streamMember && receiver) {
    if (!ReadAttributeStream(env, target, held)) return EvalFailed;
    receiver = nullptr;
  }
  if (!receiver) {
    const ValueType kind = held.Kind();
    if (kind != kValueStream && kind != kValueArray) return EvalFailed;
    record.value = held;
    receiver = AsMethodSelf(&record);
    streamTarget = true;
  }
  if (!calledClass) return EvalFailed;
  Resolution chosen;
  // A value target has no class to look the method up in.
  if (!streamTarget && !Resolve(env, receiver, chosen)) return EvalFailed;
  if (streamTarget) chosen = {calledClass, signature};
  if (designated && !streamTarget) Settle(env, receiver, chosen);
  const char* savedFolder = env ? env->sourceFolder : nullptr;
  if (env && sourceFolder) env->sourceFolder = sourceFolder;
  unsigned long result = CallChosen(env, receiver, chosen, out);
  if (env) env->sourceFolder = savedFolder;
  // Only a stream the method answered is stored back: a call that changed
  // nothing leaves the target as it is. Another call's answer is kept by
  // no one.
  if (!streamMember || !streamTarget || !CallAnswersChangedStream(methodName) || held.Kind() != kValueStream ||
      !out.tag || callTarget_)
    return result;
  return StoreStreamBack(env, out);
}

unsigned long ObjExprCreate::CallChosen(ObjEnvironment* env, NamedObject* receiver, const Resolution& chosen,
                                        TaggedValue& out) {
  if (!chosen.method->IsFrozenClass())
    return chosen.method->Call(env, receiver, arguments, chosen.io, out, contextScope, contextOwner);
  if (!nativeSite_) nativeSite_ = std::make_unique<NativeCallSite>();
  return static_cast<ObjFrozenClass*>(chosen.method)
      ->CallAt(*nativeSite_, env, receiver, arguments, chosen.io, out, contextScope, contextOwner);
}

unsigned long ObjExprCreate::StoreStreamBack(ObjEnvironment* env, TaggedValue& out) {
  ObjExpr* expr = AsExpr(target);
  NamedObject* name = nullptr;
  TaggedValue reference;
  NamedObject* holder = expr ? expr->EvaluateName(env, name, reference) : nullptr;
  if (!holder || !name) return EvalFailed;
  if (StoreThroughName(name, holder, out)) return 0;
  const bool stored =
      reference.tag && reference.value.p ? StoreAtAddress(reference, holder, out, false) : StoreIntoHolder(holder, out);
  return stored ? 0 : EvalFailed;
}

NamedObject* ObjExprCreate::EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) {
  name = nullptr;
  reference = TaggedValue();
  TaggedValue value;
  NamedObject* holder = nullptr;
  if (!(Evaluate(env, value, 0) & EvalFailed)) holder = HeldObject(value);
  if (!holder) value.Clearance();
  return holder;
}
