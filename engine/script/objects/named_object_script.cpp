// NamedObject: calls of the object's script handlers by native code, the
// joystick handlers, and the hooks that find the keyframe animations acting
// on an object.
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"

namespace {

void FreeArguments(Dictionary* args) {
  // Unlinks the arguments before freeing them, so that a parent such as the object they were made
  // for keeps no pointer to a freed node.
  if (!args) return;
  args->Remove();
  TreeNode::Free(args);
}

// The calling interface of a method written in script: a melted class
// whose first interface was compiled.
TypeIO* ScriptedInterface(NamedNode* match) {
  ObjExpr* expr = ExprOf(match);
  if (!expr || expr->ExprCategory() != kCategoryMeltedClass) return nullptr;
  ObjType* first = static_cast<ObjMeltedClass*>(expr)->FirstIO();
  if (!first || !first->IsIOType() || !(first->nameFlags & kNameCompiledInterface)) return nullptr;
  return static_cast<TypeIO*>(first);
}

TypeIO* FindHandler(NamedObject* object, ObjType* type, const char* name) {
  SearchResult found;
  type->SearchScope(name, object, found, 0);
  TypeIO* handler = nullptr;
  // The walk visits each match, but the first one with a compiled script interface wins; matches
  // of other kinds are passed over, not treated as a failure.
  found.ForEach([&](NamedNode* match) {
    if (!handler) handler = ScriptedInterface(match);
  });
  return handler;
}

ObjType* TypeNamedOrNull(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  // The void kernel type counts as "not registered", so callers have a single null check for a
  // missing class.
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

void AddNumber(Dictionary* args, const char* name, ObjType* type, Value v) {
  // Without a type the argument is left out and the handler still runs, just without that name in
  // its dictionary.
  if (!type) return;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

// Three floats in a block the value owns; left out while the type is not
// registered.
void AddTriple(Dictionary* args, const char* name, float a, float b, float c) {
  ObjType* type = TypeNamedOrNull("XYZScale");
  // Checked before the block is allocated, since AddNumber would drop a value without a type and
  // nothing would then own the block.
  if (!type) return;
  auto* block = static_cast<float*>(MemAlloc(3 * sizeof(float)));
  block[0] = a;
  block[1] = b;
  block[2] = c;
  Value v = ZeroValue();
  v.p = block;
  AddNumber(args, name, type, v);
}

void AddAngle(Dictionary* args, double pov) {
  Value v = ZeroValue();
  v.d = pov;
  AddNumber(args, "pov", TypeNamedOrNull("Angle"), v);
}

void AddButton(Dictionary* args, const char* name, ObjType* type, uint32_t button) {
  Value v = ZeroValue();
  v.u = button;
  AddNumber(args, name, type, v);
}

// The "actor" member of the keyframe animation class; null until that class
// is registered.
ObjName* ActorMember(ObjType*& animationClass) {
  // The class is handed back even when the result is null, so callers test the returned member
  // first and use the class only after that.
  animationClass = TypeNamedOrNull("KPAnimation");
  ObjName* actor = animationClass ? animationClass->SearchMember("actor") : nullptr;
  return actor && actor->ExprCategory() == kCategoryFrozenName ? actor : nullptr;
}

}  // namespace

// ---- Script calls --------------------------------------------------------------------

TypeIO* ScriptMethodInterface(NamedObject* object, const char* name) {
  ObjType* type = object ? object->MyClass() : nullptr;
  return type && name ? FindHandler(object, type, name) : nullptr;
}

// Takes over `args` on each path: they are freed when no handler runs, else moved into the
// environment of the call. Callers must not touch them afterwards. False means that no handler ran
// and `result` was left as it came.
unsigned char NamedObject::CallScript(const char* name, Dictionary* args, TaggedValue& result) {
  ObjType* type = MyClass();
  TypeIO* handler = type && name ? FindHandler(this, type, name) : nullptr;
  NamedObject* body = handler ? NamedObjectOf(handler->body) : nullptr;
  // Handlers that call natives that call the handler again count as nested
  // script calls.
  CallDepth depth;
  if (!body || !depth.Entered()) {
    FreeArguments(args);
    return false;
  }
  ObjEnvironment* env = CreateNewEnv(nullptr, nullptr, nullptr);
  env->owner = this;
  if (args) {
    // Arguments from NewInputDictionary already hang on the object, and a node must leave its old
    // parent before it is attached to the environment.
    if (args->parent) args->Remove();
    args->Attach(env);
  }
  body->Evaluate(env, result, 1);
  // Deleted only after the evaluation, because the body reads its arguments and its owner through
  // this environment.
  DeleteEnv(env);
  return true;
}

// The dictionary is attached to the object at once, so each one made here has to go on to
// CallScript, which takes it off again.
Dictionary* NamedObject::NewInputDictionary() {
  auto* args = new Dictionary("$input", this);
  AddControlNode(args);
  return args;
}

unsigned char NamedObject::WhenJoystickInput(unsigned long kind, JoystickMessage* message) {
  if (!message) return false;
  const char* handler = nullptr;
  // Where kinds are sums, 4 wins over 8 and 8 over 16: 12 (4 + 8) and 28 (4 + 8 + 16) go to
  // OnJoyPOV, 24 (8 + 16) to OnJoyXYZ. Kinds not listed, such as 3, return false before a
  // dictionary is made.
  switch (kind) {
    case 0:
      handler = "OnJoystickInput";
      break;
    case 1:
      handler = "OnJoyButtonPress";
      break;
    case 2:
      handler = "OnJoyButtonRelease";
      break;
    case 4:
    case 12:
    case 20:
    case 28:
      handler = "OnJoyPOV";
      break;
    case 8:
    case 24:
      handler = "OnJoyXYZ";
      break;
    case 16:
      handler = "OnJoyRUV";
      break;
    default:
      return false;
  }
  Dictionary* args = NewInputDictionary();
  switch (kind) {
    case 0:
      AddTriple(args, "xyz", message->x, message->y, message->z);
      AddAngle(args, message->pov);
      AddButton(args, "buttons", TypeNamedOrNull("JoystickButton"), message->buttons);
      AddTriple(args, "ruv", message->r, message->u, message->v);
      break;
    case 1:
    case 2:
      AddButton(args, "button", KernelType(kKernelInt), message->button);
      break;
    case 8:
    case 24:
      AddTriple(args, "xyz", message->x, message->y, message->z);
      break;
    case 16:
      AddTriple(args, "ruv", message->r, message->u, message->v);
      break;
    // Reached only by 4, 12, 20 and 28, since the first switch has turned away the kinds it does
    // not list.
    default:
      AddAngle(args, message->pov);
      break;
  }
  TaggedValue result;
  CallScript(handler, args, result);
  result.Clearance();
  // True means that the kind was known, not that the object has a handler: the answer of
  // CallScript is ignored.
  return true;
}

// ---- Animation hooks ---------------------------------------------------------------------

NamedObject* NamedObject::IsAnimateObj(List<NamedObject*>& out) {
  ObjType* animationClass = nullptr;
  ObjName* actor = ActorMember(animationClass);
  if (!actor) return nullptr;
  NamedObject* first = nullptr;
  List<NamedObject*> candidates;
  // The list carries its own position for First and Next, so walking a copy leaves that of
  // `referrers` alone.
  candidates.Copy(referrers);
  for (NamedObject* r = candidates.First(); r; r = candidates.Next()) {
    // Only real animations have an "actor" field to read.
    if (r->ObjTag2() != 1 || !r->parent || !r->IsObjectOf(animationClass->ClassID())) continue;
    TaggedValue held;
    actor->GetValue(r, held);
    // Compared before Clearance releases the value, which has to happen for candidates that do not
    // match as well.
    const bool acts = held.value.p == this;
    held.Clearance();
    if (!acts) continue;
    out.Append(r);
    if (!first) first = r;
  }
  return first;
}

// Runs the animations acting on this object and answers with the result of the first. With A, B
// and C found, B and C run, then A, whose result is returned; the results of B and C are dropped.
// -1 means that none was found.
int NamedObject::ExecuteAnimation(unsigned short code) {
  List<NamedObject*> animations;
  NamedObject* first = IsAnimateObj(animations);
  if (!first) return -1;
  for (NamedObject* a = animations.First(); a; a = animations.Next())
    if (a != first) a->ExecuteAnimation(code);
  // An object that is its own first animation would otherwise call this function on itself again.
  return first == this ? -1 : first->ExecuteAnimation(code);
}

int NamedObject::ExecuteAnimation(unsigned short code, int value) {
  List<NamedObject*> animations;
  NamedObject* first = IsAnimateObj(animations);
  if (!first) return -1;
  for (NamedObject* a = animations.First(); a; a = animations.Next())
    if (a != first) a->ExecuteAnimation(code, value);
  return first == this ? -1 : first->ExecuteAnimation(code, value);
}

void NamedObject::NotifyKPAnimationTargets(NamedObject* animation, unsigned short code, void* data) {
  if (!animation) return;
  List<NamedObject*> targets;
  // Notified from a copy, so a target that changes the referrers of the animation in its
  // ActionNotify does not disturb the walk.
  targets.Copy(animation->referrers);
  for (NamedObject* t = targets.First(); t; t = targets.Next()) t->ActionNotify(animation, code, data);
}
