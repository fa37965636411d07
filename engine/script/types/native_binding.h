// What the rest of the engine asks of the classes that native code binds to
// the script: creating objects by class, making plain classes, finding a
// class's methods and choosing among a method's overloads by the static
// types of the arguments.
#pragma once

#include <string>

#include "engine/script/types/obj_type.h"

// Category of a call qualified by a class name (Class::method(...)).
enum : unsigned long { kCategoryQualifiedName = 0x80000016 };

// An instance of `type` under `parent`, made by the context.
NamedObject* CreateObject(ObjType* type, const char* name, NamedObject* parent);
// A new class under the class library; answers its class identifier.
unsigned long NewClass(const char* name, ObjType* super);
// The method `name` of the object's class or its super classes; null for
// an object of a value code or when no method of that name exists.
ObjClass* GetObjectMemberClass(Object* object, const char* name);
// Whether the object's class has a method (native or scripted) `name`.
bool HasScriptMethod(NamedObject* object, const char* name);
// The calling interface of the method `name` written in script for the
// object's class (the handler CallScript runs); null when there is none.
TypeIO* ScriptMethodInterface(NamedObject* object, const char* name);
// The overload of the method `name` of the object's class that the
// arguments fit, its interface in `chosen`; `fallback` when the class has
// no such method. A class-qualified call (`qualifier`) starts at the named
// super class. Null when nothing fits.
ObjClass* SearchAdaptFuncIO(ObjEnvironment* env, NamedObject* object, const char* name, ObjExprTuple* args,
                            TypeIO*& chosen, ObjClass* fallback, NamedObject* qualifier);
// Why a call with named arguments found no overload of `name` on `object`:
// the first parameter without a default that no argument names ("parameter
// "update" has no default and is not named"), or that no overload takes the
// arguments.
std::string NamedCallMismatch(NamedObject* object, const char* name, ObjExprTuple* args);
