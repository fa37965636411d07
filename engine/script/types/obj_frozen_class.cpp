#include "engine/script/types/obj_frozen_class.h"

#include <vector>

#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"

namespace {

enum class Binding { kBound, kLeftOut, kRefused, kFailed };

// The argument dictionary of one native call: one ObjectValue per bound
// parameter, freed with its entries when the call is over.
class ArgumentDictionary {
 public:
  ArgumentDictionary(ObjEnvironment* env, NamedObject* self, NamedObject* scope, NamedObject* owner)
      : env_(env), self_(self), scope_(scope), owner_(owner) {}
  ~ArgumentDictionary() {
    TreeNode::Free(dictionary_);
    for (TaggedValue& value : scratch_) value.Clearance();
  }
  ArgumentDictionary(const ArgumentDictionary&) = delete;
  ArgumentDictionary& operator=(const ArgumentDictionary&) = delete;

  // Binds the parameters of `io` to the arguments. False when the call
  // fails at once; a refused conversion leaves Accepted() false.
  bool Bind(TypeIO* io, ObjExprTuple* args) {
    ObjTupleEleName* parameter = io ? io->FirstElement() : nullptr;
    if (!parameter) return true;
    dictionary_ = new Dictionary(nullptr, nullptr);
    const bool named = args && args->named;
    std::vector<NamedObject*> items = args ? args->Items() : std::vector<NamedObject*>();
    size_t next = 0;
    for (; parameter; parameter = io->NextElement(parameter)) {
      NamedObject* argument = nullptr;
      if (named)
        argument = args->ItemNamed(parameter->Name());
      else if (next < items.size())
        argument = items[next++];
      switch (BindParameter(parameter, argument)) {
        case Binding::kFailed:
          return false;
        case Binding::kLeftOut:
          // A named call must name every parameter without a default.
          if (named) return false;
          break;
        case Binding::kRefused:
          accepted_ = false;
          break;
        case Binding::kBound:
          if (!named && IsTypeParameter(parameter)) AddStaticContext();
          break;
      }
    }
    return true;
  }

  bool Accepted() const { return accepted_; }
  Dictionary* Get() const { return dictionary_; }

 private:
  static bool IsTypeParameter(ObjTupleEleName* parameter) {
    ObjType* type = KernelType(kKernelType);
    return type && parameter->declaredType && parameter->declaredType->IsSubtypeOf(type);
  }

  Binding BindParameter(ObjTupleEleName* parameter, NamedObject* argument) {
    NamedObject* source = argument ? argument : parameter->valueHolder;
    if (!source) return Binding::kLeftOut;
    ObjType* type = parameter->declaredType;
    ObjExpr* expression = ExprOf(source);
    // The generic tuple type owns no block, so the expression stays the
    // tree's.
    if (type && type == KernelType(kKernelTuple) && expression && expression->ExprCategory() == kCategoryTupleExpr) {
      TaggedValue itself(type, ZeroValue());
      itself.value.p = expression;
      new ObjectValue(parameter->Name(), dictionary_, itself);
      return Binding::kBound;
    }
    TaggedValue raw;
    if (source->Evaluate(env_, raw, 1) & 1) {
      raw.Clearance();
      return Binding::kFailed;
    }
    TaggedValue converted;
    if (!Convert(type, raw, converted)) return Binding::kRefused;
    new ObjectValue(parameter->Name(), dictionary_, converted);
    return Binding::kBound;
  }

  // Converts `raw` into the parameter's type. A copy releases `raw` at
  // once; a converted value that shares its block under the same type takes
  // it over; under another type (the generic tuple type, which owns
  // nothing) `raw` is kept until the call is over. False when the value is
  // refused.
  bool Convert(ObjType* type, TaggedValue& raw, TaggedValue& converted) {
    if (!type || type->ExprCategory() == kCategoryTypeSuper) {
      converted = raw;
      return true;
    }
    // A parameter typed by an expression's type takes the type that
    // expression has in this call.
    if (type->ExprCategory() == kCategoryTypeOf) type = type->GetFaceType(env_);
    const long answer = type ? type->InstanceConvertFrom(converted, raw, self_) : -1;
    const bool shared = IsPointerKind(raw.Kind()) && raw.value.p && converted.value.p == raw.value.p;
    if (!shared)
      raw.Clearance();
    else if (converted.tag != raw.tag)
      scratch_.push_back(raw);
    if (answer < 0) {
      converted.Clearance();
      return false;
    }
    return true;
  }

  void AddStaticContext() {
    TagObject("%static_scope%", scope_);
    TagObject("%static_owner%", owner_);
  }

  void TagObject(const char* name, NamedObject* object) {
    TaggedValue value(KernelTag(kKernelObject), ZeroValue());
    value.value.p = object;
    new ObjectValue(name, dictionary_, value);
  }

  ObjEnvironment* env_;
  NamedObject* self_;
  NamedObject* scope_;
  NamedObject* owner_;
  Dictionary* dictionary_ = nullptr;
  std::vector<TaggedValue> scratch_;
  bool accepted_ = true;
};

}  // namespace

ObjFrozenClass::ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function)
    : ObjClass(name, ownerClass, result), native(function) {}

unsigned long ObjFrozenClass::Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                                   TaggedValue& result, NamedObject* scope, NamedObject* owner) {
  if (!native) return 1;
  if (!io) {
    auto* first = interfaces.Head();
    ObjType* type = first ? first->item : nullptr;
    io = type && type->IsIOType() ? static_cast<TypeIO*>(type) : nullptr;
  }
  ArgumentDictionary arguments(env, self, scope, owner);
  if (!arguments.Bind(io, args) || !arguments.Accepted()) return 1;
  return native(self, arguments.Get(), result, env);
}
