/*
 * Passes a changed attribute value on to a member of another object and registers the script
 * classes involved. FireRoute lets StoreInDestination copy, transform and store the value, then
 * hands the untouched original to the child routes. Transform works on that copy alone and turns
 * to CallRouteFunc for a handler written in script. InitializeRouteClasses looks up the kernel
 * types, so these must exist before it runs.
 */
#include "engine/script/objects/route.h"

#include "engine/core/memory.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"

namespace {

constexpr const char* kRouteSpecMember = "route_spec";
constexpr const char* kCustomHandler = "RouteFunc";

// The member "route_spec" that the kernel class "Object" declares.
ObjFrozenName* RouteSpecMember() {
  ObjType* object = KernelType(kKernelObject);
  // The category test must precede the cast, since a member of that name could be another kind of
  // expression.
  ObjExpr* member = object ? ExprOf(object->MyChild(kRouteSpecMember)) : nullptr;
  return member && member->ExprCategory() == kCategoryFrozenName ? static_cast<ObjFrozenName*>(member) : nullptr;
}

class RouteSpecClass : public MakingClass<RouteSpec, MakeForm::kByName> {
 public:
  using MakingClass::MakingClass;
  // "route_spec" must not keep a type that is going. During the class
  // teardown "Object" may already be gone, and nothing reads it any more.
  void Clearance() override {
    const bool classesGoing = g_scriptContext && (g_scriptContext->StateFlags & kStateClassTeardown);
    // The member is reset only while it still points at this very class; a type set by someone
    // else stays.
    if (ObjFrozenName* member = classesGoing ? nullptr : RouteSpecMember(); member && member->type == this)
      member->type = nullptr;
    ObjClass::Clearance();
  }
};

// The script method "RouteFunc" of an object's class: a method written in
// script whose first interface was compiled.
TypeIO* ScriptHandler(NamedObject* object, const char* name) {
  ObjType* type = object->MyClass();
  if (!type) return nullptr;
  SearchResult found;
  type->SearchScope(name, object, found, 0);
  TypeIO* handler = nullptr;
  // The visit has no early exit, so the `handler` test makes the first fitting method win and
  // skips the later nodes.
  found.ForEach([&](NamedNode* node) {
    ObjExpr* expr = ExprOf(node);
    if (handler || !expr || expr->ExprCategory() != kCategoryMeltedClass) return;
    auto* io = static_cast<TypeIO*>(static_cast<ObjClass*>(static_cast<ObjType*>(expr))->FirstIO());
    if (io && (io->nameFlags & kNameCompiledInterface) && io->body) handler = io;
  });
  return handler;
}

}  // namespace

// ---- RouteSpec ---------------------------------------------------------------------------

RouteSpec::RouteSpec(const char* name, NamedNode* parent) : NamedObject(ClassIdByName("RouteSpec"), name, parent) {}

void RouteSpec::Initialize() {
  SetSingleton();
  NamedObject::Initialize();
  // Without a parent object there is nothing to register with, and the specification is simply
  // initialised.
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
}

// ---- Route ---------------------------------------------------------------------------------

Route::Route(const char* name, NamedNode* parent) : NamedObject(ClassIdByName("Route"), name, parent) {}

void Route::Initialize() {
  SetSingleton();
  NamedObject::Initialize();
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
}

void Route::Clearance() {
  // The route owns the text of `dest_attr`, so whoever sets it must hand over a block that MemFree
  // can release. `dest` is only referred to and is not freed here.
  MemFree(dest_attr);
  dest_attr = nullptr;
  NamedObject::Clearance();
}

void* Route::RefObjectDeleted(NamedObject* o) {
  // The test of `o` keeps a null argument from matching an unset `dest`. The address of the
  // cleared field is the answer; other objects are left to the base class.
  if (o && o == dest) {
    dest = nullptr;
    return &dest;
  }
  return NamedObject::RefObjectDeleted(o);
}

bool Route::FireRoute(NamedObject* source, const char* attribute, TaggedValue& value) {
  if (!dest || busy) return false;
  bool fired = StoreInDestination(attribute, value);
  // Children receive `value` as it came in, not the transformed copy: under a kRouteNegative route
  // that stores 0 for a 1, a child still starts from 1.
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && (child->ObjTag() & kTagRoute) && child->FireRoute(source, attribute, value)) fired = true;
  }
  return fired;
}

bool Route::StoreInDestination(const char* attribute, TaggedValue& value) {
  // The member is looked up in the destination's own class: the source's
  // class may lay out the same name elsewhere.
  ObjType* type = dest->MyClass();
  // An empty `dest_attr` counts as unset, just like null.
  const char* name = dest_attr && *dest_attr ? dest_attr : attribute;
  ObjName* member = type && name ? type->SearchMember(name) : nullptr;
  if (!member || member->IsType()) return false;
  // Set before the store, because setting the member may fire routes that lead back here;
  // FireRoute then returns at once instead of recursing.
  busy = 1;
  TaggedValue routed = value;
  // The plain assignment may share data with `value`. When the deep copy fails, the copy is
  // therefore emptied, so that the Clearance below cannot free the caller's data; an empty value
  // is not stored.
  if (DeepCopy(routed, value) < 0) routed = TaggedValue();
  Transform(routed);
  NamedObject* target = dest;
  const unsigned long result = routed.tag ? member->SetValue(target, routed, target) : 0;
  routed.Clearance();
  busy = 0;
  return result != 0;
}

void Route::Transform(TaggedValue& value) {
  // Codes above kRouteCustomize are treated like kRouteAsIs.
  if (route_func == kRouteAsIs || route_func > kRouteCustomize) return;
  // Logical negation for flags and words: 0 becomes 1, and 1 or 5 becomes 0. The result is tagged
  // Bool even when the input was another word type.
  if (route_func == kRouteNegative && (value.Type() == KernelType(kKernelBool) || value.Kind() == kValueWord)) {
    const bool zero = value.value.w == 0;
    value = TaggedValue(KernelTag(kKernelBool), ZeroValue());
    value.value.w = zero ? 1 : 0;
    return;
  }
  Value converted = ZeroValue();
  // Converts into a separate Value first, so that a failure leaves the input with its own type and
  // data. On success the old contents are released before being overwritten; an integer 3 becomes
  // the double 3.0.
  if (value.tag && ConvertVal(kValueDouble, value.Kind(), converted, value.value) >= 0) {
    value.Clearance();
    value = TaggedValue(KernelTag(kKernelDouble), converted);
  }
  // Runs after the conversion, so the handler sees a double wherever the input could be converted.
  if (route_func == kRouteCustomize) CallRouteFunc(value);
}

// Runs the route's script method "RouteFunc" with the value as the argument
// "x"; its result replaces the value when it ran and gave one.
void Route::CallRouteFunc(TaggedValue& value) {
  TypeIO* handler = ScriptHandler(this, kCustomHandler);
  ObjExpr* body = handler ? ExprOf(handler->body) : nullptr;
  // Without a handler the value stays as Transform converted it.
  if (!body) return;
  ObjEnvironment* env = CreateNewEnv(nullptr, nullptr, nullptr);
  env->owner = this;
  // The dictionary hangs under the environment and "x" under the dictionary, which is how the body
  // finds its argument by name.
  auto* input = new Dictionary("$input", env);
  // The argument gets a deep copy, because `value` is still needed if the handler gives no result,
  // and is cleared separately if it does.
  TaggedValue argument = value;
  if (DeepCopy(argument, value) < 0) argument = TaggedValue();
  new ObjectValue("x", input, argument);
  TaggedValue result;
  body->Evaluate(env, result, 1);
  // Deleted before the result is tested, so that both ways out below leave no environment behind.
  DeleteEnv(env);
  if (!result.tag) return;
  // The old value is released first; then the result takes its place, and the caller's later
  // Clearance covers it.
  value.Clearance();
  value = result;
}

// ---- Registration ------------------------------------------------------------------------------

ObjFrozenName* InitializeRouteClasses() {
  auto* function = new TypeEnum("RouteFunc");
  for (auto [name, code] : {std::pair{"AsIs", kRouteAsIs},
                            {"Negative", kRouteNegative},
                            {"Factor", kRouteFactor},
                            {"Reciprocal", kRouteReciprocal},
                            {"MaxMinus", kRouteMaxMinus},
                            {"Quadratic", kRouteQuadratic},
                            {"QuadRecip", kRouteQuadRecip},
                            {"Customize", kRouteCustomize}})
    function->AddName(name, code);

  auto* route = new MakingClass<Route, MakeForm::kByName>("Route", KernelType(kKernelObject));
  route->DisableMember(kRouteSpecMember);
  // A nameless, parentless instance against which FieldAt locates the members. It must live until
  // the last field is added and is freed right after.
  auto* sample = new Route(nullptr, nullptr);
  route->AddField("dest", KernelType(kKernelObject), FieldAt(sample, &sample->dest), ZeroValue(), 1);
  route->AddField("dest_attr", KernelType(kKernelString), FieldAt(sample, &sample->dest_attr), ZeroValue(), 1);
  DefaultAsMade(route->AddField("route_func", function, FieldAt(sample, &sample->route_func), ZeroValue(), 1), sample);
  // The defaults 0, 1 and 1 repeat the member initialisers of Route; change both together.
  route->AddField("c0", KernelType(kKernelFloat), FieldAt(sample, &sample->c0), FloatValue(0.0f), 1);
  route->AddField("c1", KernelType(kKernelFloat), FieldAt(sample, &sample->c1), FloatValue(1.0f), 1);
  route->AddField("c2", KernelType(kKernelFloat), FieldAt(sample, &sample->c2), FloatValue(1.0f), 1);
  TreeNode::Free(sample);

  auto* spec = new RouteSpecClass("RouteSpec", KernelType(kKernelObject));
  spec->DisableMember(kRouteSpecMember);
  ObjFrozenName* member = RouteSpecMember();
  // RouteSpecClass::Clearance undoes this link when the class goes.
  if (member) member->type = spec;
  return member;
}
