/*
 * Finds methods by name on an object's class and picks the overload that a call's arguments fit.
 * SearchAdaptFuncIO gathers the candidates from the class scope, takes the static type of each
 * argument and tests the parameter lists one after another, positional and named calls by separate
 * rules. The first fit wins, so the order in which the scope search reports methods matters.
 * NamedCallMismatch walks the same candidates to word the reason for a failed named call.
 */
#include "engine/script/types/native_binding.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "engine/script/script_context.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/type_io.h"

namespace {

ObjClass* AsClass(NamedNode* node) {
  ObjExpr* expr = ExprOf(node);
  return expr && expr->IsName() && expr->IsClass() ? static_cast<ObjClass*>(expr) : nullptr;
}

// The class a qualified call starts from: the super class named like the
// qualifier (without regard to case).
ObjType* QualifiedStart(ObjType* type, NamedObject* qualifier) {
  ObjExpr* expr = ExprOf(qualifier);
  if (!expr || expr->ExprCategory() != kCategoryQualifiedName) return type;
  // An anonymous qualifier leaves `wanted` null, which skips the loop and answers null, so the
  // call finds nothing instead of starting at the object's own class. The walk begins with that
  // class itself, so a call may also be qualified by it.
  const char* wanted = qualifier->IsAnonymous() ? nullptr : qualifier->Name();
  for (; type && wanted; type = type->SuperClass())
    if (!type->IsAnonymous() && strcasecmp(type->Name(), wanted) == 0) return type;
  return nullptr;
}

ObjType* StaticType(NamedObject* argument, ObjEnvironment* env) {
  ObjExpr* expr = ExprOf(argument);
  return expr ? expr->GetFaceType(env) : argument->GetFaceType();
}

// A parameter without a declared type takes anything. Otherwise a cost of zero or more is enough,
// and AcceptType decides when the cost is negative or the argument has no static type.
bool Fits(ObjType* from, ObjType* to) {
  if (!to) return true;
  return (from && GetTypeAdaptCost(from, to) >= 0) || to->AcceptType(from);
}

// Whether the arguments fit the interface: each its parameter, none left
// over, and the parameters after the last argument optional (natives take
// missing trailing arguments as not given).
bool InterfaceFits(TypeIO* io, const std::vector<ObjType*>& arguments, bool native) {
  ObjTupleEleName* parameter = io->FirstElement();
  for (ObjType* argument : arguments) {
    if (!parameter || !Fits(argument, parameter->declaredType)) return false;
    parameter = io->NextElement(parameter);
  }
  // After two arguments for three parameters, `parameter` is the third: a script method needs a
  // default there, a native does not.
  return !parameter || parameter->valueHolder || native;
}

// Compares with regard to case, unlike the class names of a qualified call; a null name matches
// nothing.
ObjTupleEleName* ParameterNamed(TypeIO* io, const char* name) {
  for (ObjTupleEleName* parameter = io->FirstElement(); parameter && name; parameter = io->NextElement(parameter))
    if (!parameter->IsAnonymous() && std::strcmp(parameter->Name(), name) == 0) return parameter;
  return nullptr;
}

// Whether the arguments of a named call fit the interface: each fills the
// parameter it names, and every parameter not named has a default (a
// native's too).
bool NamedInterfaceFits(TypeIO* io, ObjExprTuple* args, const std::vector<ObjType*>& arguments) {
  // `position` must advance with the link, since it indexes both the static types and the recorded
  // parameter names. The list is a ring, so reaching the head again ends the walk.
  size_t position = 0;
  auto* head = args->items.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next(), ++position) {
    ObjTupleEleName* parameter = ParameterNamed(io, args->ParameterOf(position, link->item));
    if (!parameter || !Fits(arguments[position], parameter->declaredType)) return false;
  }
  for (ObjTupleEleName* parameter = io->FirstElement(); parameter; parameter = io->NextElement(parameter))
    if (!parameter->valueHolder && !args->ItemNamed(parameter->Name())) return false;
  return true;
}

std::vector<ObjClass*> Candidates(ObjType* type, const char* name) {
  SearchResult found;
  type->SearchScope(name, type, found, 1);
  std::vector<ObjClass*> candidates;
  found.ForEach([&](NamedNode* node) {
    if (ObjClass* method = AsClass(node)) candidates.push_back(method);
  });
  return candidates;
}

std::vector<TypeIO*> InterfacesOf(ObjClass* method) {
  std::vector<TypeIO*> all;
  auto* head = method->interfaces.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next())
    if (link->item && link->item->IsIOType()) all.push_back(static_cast<TypeIO*>(link->item));
  return all;
}

}  // namespace

NamedObject* CreateObject(ObjType* type, const char* name, NamedObject* parent) {
  return g_scriptContext ? g_scriptContext->CreateObject(type, name, parent) : nullptr;
}

unsigned long NewClass(const char* name, ObjType* super) { return (new ObjClass(name, super))->ClassID(); }

ObjClass* GetObjectMemberClass(Object* object, const char* name) {
  ObjType* type = object ? object->MyClass() : nullptr;
  if (!type || !IsObjectCode(type->ClassID())) return nullptr;
  ObjName* member = type->SearchMember(name);
  return member && member->IsClass() ? static_cast<ObjClass*>(member) : nullptr;
}

bool HasScriptMethod(NamedObject* object, const char* name) {
  ObjType* type = object ? object->MyClass() : nullptr;
  return type && name && !Candidates(type, name).empty();
}

ObjClass* SearchAdaptFuncIO(ObjEnvironment* env, NamedObject* object, const char* name, ObjExprTuple* args,
                            TypeIO*& chosen, ObjClass* fallback, NamedObject* qualifier) {
  ObjType* type = QualifiedStart(object ? object->MyClass() : nullptr, qualifier);
  if (!type || !name) return nullptr;
  std::vector<ObjClass*> candidates = Candidates(type, name);
  // The fallback is for an absent name only: when methods of that name exist but none fits, the
  // answer is null.
  if (candidates.empty()) return fallback;
  std::vector<ObjType*> arguments;
  if (args)
    for (NamedObject* item : args->Items()) arguments.push_back(StaticType(item, env));
  for (ObjClass* method : candidates) {
    const bool native = method->IsFrozenClass();
    std::vector<TypeIO*> interfaces = InterfacesOf(method);
    // A native that declares no list takes any arguments; `chosen` keeps what the caller put in
    // it.
    if (native && interfaces.empty()) return method;
    for (TypeIO* io : interfaces) {
      // A script interface counts only if it bears the compiled flag; without it, it is passed
      // over even if the arguments fit.
      const bool compiled = io->nameFlags & kNameCompiledInterface;
      const bool fits =
          args && args->named ? NamedInterfaceFits(io, args, arguments) : InterfaceFits(io, arguments, native);
      if ((native || compiled) && fits) {
        chosen = io;
        return method;
      }
    }
  }
  return nullptr;
}

std::string NamedCallMismatch(NamedObject* object, const char* name, ObjExprTuple* args) {
  ObjType* type = object ? object->MyClass() : nullptr;
  // Reports the first gap in search order, which need not belong to the overload the caller meant.
  if (type && name && args)
    for (ObjClass* method : Candidates(type, name))
      for (TypeIO* io : InterfacesOf(method))
        for (ObjTupleEleName* parameter = io->FirstElement(); parameter; parameter = io->NextElement(parameter))
          if (!parameter->valueHolder && !args->ItemNamed(parameter->Name()))
            return std::string("parameter \"") + parameter->Name() + "\" has no default and is not named";
  return "no parameter list of the method takes these arguments";
}
