// The natives of the kernel class "Object" that work on names, classes,
// children, attributes, calls by name and connections, and those of
// "Dictionary" and "MapDictionary".
#include "engine/script/objects/object_natives.h"

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/object_value.h"

namespace object_natives {

namespace {

// An argument counts as given when its slot exists and carries a type tag. A missing argument
// list, a missing slot and an untagged slot all come back as null, so the readers below need a
// single test before they fall back.
TaggedValue* Given(NativeArguments* args, const char* name) {
  TaggedValue* value = args ? args->Named(name) : nullptr;
  return value && value->tag ? value : nullptr;
}

TaggedValue* Given(NativeArguments* args, size_t position) {
  TaggedValue* value = args ? args->At(position) : nullptr;
  return value && value->tag ? value : nullptr;
}

// Passes a null parent on as null, so a walk down several levels can feed in the result of the
// step before without testing it. With a class the look-up is limited to children of that class.
NamedObject* ChildNamed(NamedObject* parent, const char* name, ObjType* type) {
  if (!parent || !name) return nullptr;
  return type ? parent->MyChildInType(name, type->ClassID()) : NamedObjectOf(parent->MyChild(name));
}

// The children in ring order after `child` (all of them without `child`).
NamedObject* SiblingAfter(NamedObject* parent, NamedObject* child) {
  if (!child) return NamedObjectOf(parent->firstChild);
  // The children form a ring, so the last one's Next() is the first child again. With children A,
  // B, C the step after C would reach A; answering null there is what ends a script's loop. A
  // child of some other parent also gives null.
  if (child->parent != parent || child->Next() == parent->firstChild) return nullptr;
  return NamedObjectOf(child->Next());
}

// The mirror of SiblingAfter. An empty ring is tested first because the code below reads through
// firstChild.
NamedObject* SiblingBefore(NamedObject* parent, NamedObject* child) {
  if (!parent->firstChild) return nullptr;
  // In the ring the last child sits just before the first one, so no walk is needed to find it.
  if (!child) return NamedObjectOf(parent->firstChild->Prev());
  if (child->parent != parent || child == parent->firstChild) return nullptr;
  return NamedObjectOf(child->Prev());
}

// Whether one of the two objects lies inside the other (or they are one).
bool Related(NamedObject* a, NamedObject* b) {
  return a == b || a->IsAncestorOf(b, nullptr) || b->IsAncestorOf(a, nullptr);
}

// The object whose method "CallFunction" and "Call" choose, and the choice.
ObjClass* ChooseMethod(ObjEnvironment* env, NamedObject*& target, const char* method, ObjExprTuple* input,
                       TypeIO*& io) {
  // `io` is filled by the search and belongs to the method found; the caller must hand both to
  // Call together.
  ObjClass* chosen = SearchAdaptFuncIO(env, target, method, input, io, nullptr, nullptr);
  // The controller of a 3D model stands in for the model's methods.
  NamedObject* owner = target->ParentObject();
  // The parent is tried only after the search on the object itself found nothing, so a method of
  // the controller's own wins over one of the model with the same name.
  if (!chosen && owner && target->IsInstanceOf("Group3D") && !target->IsAnonymous() &&
      std::strcmp(target->Name(), "$Model3DControler") == 0) {
    chosen = SearchAdaptFuncIO(env, owner, method, input, io, nullptr, nullptr);
    // `target` changes only when the parent has the method, since the caller runs the call on
    // whatever object is left here.
    if (chosen) target = owner;
  }
  return chosen;
}

// Reads `attr` of the object `obj` names (from `self`) into a temporary
// and converts it into the kernel type in `slot`.
void GetConverted(NamedObject* self, NativeArguments* args, TaggedValue& result, int slot) {
  // The parameters are read by name here, not by position, so the natives that share this function
  // must declare them as "obj" and "attr".
  const char* path = TextArg(args, "obj");
  const char* attr = TextArg(args, "attr");
  NamedObject* target = path && attr ? ResolveObjectPath(self, path) : nullptr;
  if (!target) {
    // Missing arguments or a path that leads nowhere still give a value of the requested type: a
    // null string, 0 or 0.0.
    result.Clearance();
    result = TaggedValue(KernelTag(slot), ZeroValue());
    return;
  }
  TaggedValue read;
  // An attribute that cannot be read leaves `result` as the caller passed it, unlike an unresolved
  // path, which sets a typed zero.
  if (!target->GetAttributeValue(attr, read)) return;
  TaggedValue converted;
  // A negative answer means the conversion failed. `result` then keeps its old value and whatever
  // the conversion left in the temporary is cleared; on success the converted value goes on in
  // `result`, so it is not cleared here.
  if (KernelType(slot)->InstanceConvertFrom(converted, read, self) >= 0) {
    result.Clearance();
    result = converted;
  } else {
    converted.Clearance();
  }
  read.Clearance();
}

// The class is checked before the cast, so a native run on some other kind of object gets null
// instead of reading foreign memory as a Dictionary.
Dictionary* AsDictionary(NamedObject* self) {
  ObjType* dictionary = KernelType(kKernelDictionary);
  return self && dictionary && self->IsObjectOf(dictionary->ClassID()) ? static_cast<Dictionary*>(self) : nullptr;
}

MapDictionary* AsMapDictionary(NamedObject* self) {
  // The class id is looked up by name on each call; an id of 0 is taken as no such class and gives
  // null.
  const unsigned long id = ClassIdByName("MapDictionary");
  return self && id && self->IsObjectOf(id) ? static_cast<MapDictionary*>(self) : nullptr;
}

// A text argument's text: a String's or a type name's.
const char* TextOf(const TaggedValue* value) {
  const ValueType kind = value ? value->Kind() : ValueType(0);
  // A value of another kind, such as a number, reads as no text, so callers treat it like a
  // missing argument. Accepting type names too lets the result of "Class" be passed on where a
  // class name is expected.
  return (kind == kValueString || kind == kValueTypeName) ? value->value.s : nullptr;
}

// The class a "Type" argument names; null for none or an unknown one.
ObjType* ClassNamedBy(const char* className) {
  ObjType* type = className && g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  // The look-up may also answer with the kernel's void type; turning that into null leaves callers
  // one case to test.
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

}  // namespace

// ---- Arguments and results ------------------------------------------------------------

inline namespace values {

// The pointer returned is the argument's own text, not a copy, so it must not be kept longer than
// the argument itself.
const char* TextArg(NativeArguments* args, const char* name) { return TextOf(Given(args, name)); }

const char* TextArg(NativeArguments* args, size_t position) { return TextOf(Given(args, position)); }

// The fallback applies to an argument that was not given; one given as 0 reads as false even with
// a fallback of true. The kind is not checked: the word `w` is read as it stands and a nonzero one
// is true.
bool BoolArg(NativeArguments* args, const char* name, bool fallback) {
  TaggedValue* value = Given(args, name);
  return value ? value->value.w != 0 : fallback;
}

bool BoolArg(NativeArguments* args, size_t position, bool fallback) {
  TaggedValue* value = Given(args, position);
  return value ? value->value.w != 0 : fallback;
}

// As with the booleans, a given 0 is returned as 0, not replaced by the fallback, and the integer
// member is read without a look at the value's kind.
int IntArg(NativeArguments* args, const char* name, int fallback) {
  TaggedValue* value = Given(args, name);
  return value ? value->value.i : fallback;
}

int IntArg(NativeArguments* args, size_t position, int fallback) {
  TaggedValue* value = Given(args, position);
  return value ? value->value.i : fallback;
}

// The kind is checked before the cast. A missing argument, a value that is no object and a null
// object all read as null; a caller that must tell them apart has to look at the raw value through
// ValueArg.
NamedObject* ObjectArg(NativeArguments* args, const char* name) {
  TaggedValue* value = Given(args, name);
  return value && IsObjectCode(value->Kind()) ? static_cast<NamedObject*>(value->value.p) : nullptr;
}

NamedObject* ObjectArg(NativeArguments* args, size_t position) {
  TaggedValue* value = Given(args, position);
  return value && IsObjectCode(value->Kind()) ? static_cast<NamedObject*>(value->value.p) : nullptr;
}

// A tuple value holds an object that wraps an expression, so it is unwrapped and its category
// checked before the cast. Null is an accepted outcome: the calls by name hand it on to the method
// search as no input.
ObjExprTuple* TupleArg(NativeArguments* args, size_t position) {
  TaggedValue* value = Given(args, position);
  ObjExpr* expr = value && value->Kind() == kValueTuple ? ExprOf(static_cast<NamedObject*>(value->value.p)) : nullptr;
  return expr && expr->ExprCategory() == kCategoryTupleExpr ? static_cast<ObjExprTuple*>(expr) : nullptr;
}

ObjType* TypeArg(NativeArguments* args, const char* name) { return ClassNamedBy(TextArg(args, name)); }

ObjType* TypeArg(NativeArguments* args, size_t position) { return ClassNamedBy(TextArg(args, position)); }

// Unlike the typed readers this does not filter out untagged slots, so a caller must test both the
// pointer and its tag, as SetAttribute and Set do.
TaggedValue* ValueArg(NativeArguments* args, const char* name) { return args ? args->Named(name) : nullptr; }

TaggedValue* ValueArg(NativeArguments* args, size_t position) { return args ? args->At(position) : nullptr; }

// The result is tagged with the object's own class, not the general one, so the script sees its
// real type. A null object becomes a null of the kernel type Object, which still has a type tag.
void SetObject(TaggedValue& result, NamedObject* object) {
  result.Clearance();
  ObjType* type = object ? object->MyClass() : nullptr;
  result.tag = type ? static_cast<TypeTag*>(type) : KernelTag(kKernelObject);
  result.value = ZeroValue();
  result.value.p = object;
}

// The old value is cleared before it is overwritten, and the whole value is zeroed first because
// the number may fill just a part of it.
void SetInt(TaggedValue& result, int number) {
  result.Clearance();
  result = TaggedValue(KernelTag(kKernelInt), ZeroValue());
  result.value.i = number;
}

void SetBool(TaggedValue& result, bool truth) {
  result.Clearance();
  result = TaggedValue(KernelTag(kKernelBool), ZeroValue());
  result.value.w = truth ? 1 : 0;
}

// `slot` chooses the kernel type, so one function makes both String and type-name results. A null
// text stays a null value and is not turned into an empty string.
void SetText(TaggedValue& result, const char* text, int slot) {
  result.Clearance();
  result = TaggedValue(KernelTag(slot), ZeroValue());
  result.value.s = text ? NewString(text) : nullptr;
}

}  // namespace values

// ---- Names, classes and status -----------------------------------------------------------

unsigned long Class(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  // The same text as ClassName gives, but tagged as a type name instead of a String.
  SetText(result, self->MyClassName(), kKernelType);
  return 0;
}

unsigned long Name(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  // An object without a name answers a null string, so a script can tell it from a named one.
  SetText(result, self->IsAnonymous() ? nullptr : self->Name(), kKernelString);
  return 0;
}

unsigned long ClassName(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetText(result, self->MyClassName(), kKernelString);
  return 0;
}

// Answers 1 when the name changed, 0 when there was nothing to change and -1 when the parent
// already has a child of that name. Leading blanks are skipped but trailing ones stay: "  Door"
// becomes "Door", while "Door " keeps its space.
unsigned long Rename(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  const char* name = TextArg(args, kName);
  // A missing name is treated like an empty or blank one: the object becomes anonymous.
  if (!name) name = "";
  while (*name == ' ' || *name == '\t' || *name == '\r' || *name == '\n') ++name;
  int answer = 1;
  if (!*name) {
    if (self->IsAnonymous())
      answer = 0;
    else
      self->RenameToAnonymous();
  } else if (!self->IsAnonymous() && std::strcmp(self->Name(), name) == 0) {
    // Its own name has to be tested before the search in the parent, which would find this very
    // object and answer -1.
    answer = 0;
  } else if (NamedNode* owner = self->Parent(); owner && owner->MyChild(name)) {
    answer = -1;
  } else {
    self->Rename(name);
  }
  SetInt(result, answer);
  return 0;
}

unsigned long IsAnonymous(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetBool(result, self->IsAnonymous());
  return 0;
}

unsigned long IsObjectOf(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kType };
  ObjType* type = TypeArg(args, kType);
  // A class name that is not known answers false; it does not fail the call.
  SetBool(result, type && self->IsObjectOf(type->ClassID()));
  return 0;
}

unsigned long SameTypeOf(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kOther };
  NamedObject* other = ObjectArg(args, kOther);
  SetBool(result, other && self->SameTypeOf(other));
  return 0;
}

namespace {

// The bit a status name stands for: in the drawable's state word, or (for
// "BuiltIn") in the object flags. Null for other names.
unsigned long* StatusWord(NamedObject* self, const char* status, unsigned long& bit) {
  // The draw state word is required for every status, so an object without one reports none, not
  // even "BuiltIn", whose bit lives in the object flags.
  unsigned long* state = self->DrawStateWord();
  if (!state || !status) return nullptr;
  if (std::strcmp(status, "InFocus") == 0) {
    // `bit` is set only along with a non-null return, so callers test the pointer before using it.
    bit = 0x8;
    return state;
  }
  if (std::strcmp(status, "InGrab") == 0) {
    bit = 0x4;
    return state;
  }
  if (std::strcmp(status, "BuiltIn") == 0) {
    bit = kObjInternal;
    return &self->flags;
  }
  return nullptr;
}

}  // namespace

unsigned long SetObjStatus(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStatus, kVal };
  unsigned long bit = 0;
  unsigned long* word = StatusWord(self, TextArg(args, kStatus), bit);
  if (!word) return 0;
  // Only the lowest bit of the number counts: 1 and 3 set the status, 0 and 2 clear it. A missing
  // value is 0 and clears it.
  if (IntArg(args, kVal, 0) & 1)
    *word |= bit;
  else
    *word &= ~bit;
  return 0;
}

unsigned long GetObjStatus(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kStatus };
  unsigned long bit = 0;
  unsigned long* word = StatusWord(self, TextArg(args, kStatus), bit);
  // -1 stands for a status that is unknown or that this object does not have, which keeps it apart
  // from 0, a status that is off.
  SetInt(result, word ? ((*word & bit) ? 1 : 0) : -1);
  return 0;
}

// ---- Children and parents ------------------------------------------------------------------

unsigned long GetChild(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName, kType, kSearchdown };
  const char* name = TextArg(args, kName);
  // A class name that is not known reads as no class, so it lifts the filter instead of matching
  // nothing. The other natives here that take an optional class share this rule.
  ObjType* type = TypeArg(args, kType);
  NamedObject* found = nullptr;
  if (name && BoolArg(args, kSearchdown, false)) {
    // One level per component; empty components (as in "a.") are skipped.
    found = self;
    const std::string path(name);
    size_t start = 0;
    while (found && start <= path.size()) {
      size_t end = path.find('.', start);
      if (end == std::string::npos) end = path.size();
      const std::string component = path.substr(start, end - start);
      // A component is the last one when nothing but dots follows. In "a.b." the step for "b" ends
      // at index 3, only a dot remains, and so the class filter applies to "b" even though the
      // text goes on.
      const bool last = path.find_first_not_of('.', end) == std::string::npos;
      // Components on the way down may be of any class; the requested class is asked of the final
      // one alone.
      if (!component.empty()) found = ChildNamed(found, component.c_str(), last ? type : nullptr);
      start = end + 1;
    }
    // A text of nothing but dots, or an empty one, leaves the walk where it began, and the object
    // is not its own child.
    if (found == self) found = nullptr;
  } else {
    // Without the downward search the whole text is one child's name, dots included.
    found = ChildNamed(self, name, type);
  }
  SetObject(result, found);
  return 0;
}

unsigned long Parent(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kType };
  ObjType* type = TypeArg(args, kType);
  SetObject(result, type ? self->ParentInType(type->ClassID(), 0) : self->ParentObject());
  return 0;
}

unsigned long ChildNumber(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kType };
  ObjType* type = TypeArg(args, kType);
  SetInt(result, type ? self->ChildNumberInType(type->ClassID()) : int(self->ChildNumber()));
  return 0;
}

unsigned long FirstChild(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kType };
  ObjType* type = TypeArg(args, kType);
  SetObject(result, type ? self->FirstChildInType(type->ClassID()) : SiblingAfter(self, nullptr));
  return 0;
}

unsigned long NextChild(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kChild, kType };
  ObjType* type = TypeArg(args, kType);
  NamedObject* child = ObjectArg(args, kChild);
  // Without a class, a null child starts at the first one, so a script can begin its loop with
  // null and stop when null comes back.
  SetObject(result, type ? self->NextChildInType(child, type->ClassID()) : SiblingAfter(self, child));
  return 0;
}

unsigned long LastChild(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kType };
  ObjType* type = TypeArg(args, kType);
  SetObject(result, type ? self->LastChildInType(type->ClassID()) : SiblingBefore(self, nullptr));
  return 0;
}

unsigned long PrevChild(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kChild, kType };
  ObjType* type = TypeArg(args, kType);
  NamedObject* child = ObjectArg(args, kChild);
  // Without a class, a null child starts at the last one, for a loop that runs backwards.
  SetObject(result, type ? self->PrevChildInType(child, type->ClassID()) : SiblingBefore(self, child));
  return 0;
}

unsigned long Reparent(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kParent };
  NamedObject* parent = ObjectArg(args, kParent);
  // An object cannot move under itself or under one of its descendants:
  // the subtree would leave the tree.
  if (!parent || parent == self->parent || parent == self || self->IsAncestorOf(parent, nullptr)) return 0;
  self->Reparent(parent);
  return 0;
}

unsigned long Delete(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // An object without a parent, such as a root, is not deleted by this call.
  if (!self->parent) return 0;
  // Its one parameter, "update".
  const bool update = BoolArg(args, size_t(0));
  // The flag is written in both cases, so a value left by an earlier request cannot outlive this
  // one.
  if (update)
    self->flags |= kObjDeleteFlag;
  else
    self->flags &= ~kObjDeleteFlag;
  if (NamedObject* owner = self->ParentObject()) {
    owner->DeleteChild(self, update, 0);
  } else {
    // Reached when there is a parent node but ParentObject gives no object that could do the
    // deletion. The object is taken out of the tree before the script context gets it for
    // deletion.
    self->RemoveForDelete();
    if (g_scriptContext) g_scriptContext->DeleteObject(self);
  }
  return 0;
}

unsigned long DeleteChild(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kName, kUpdate, kAll };
  const char* name = TextArg(args, kName);
  const bool update = BoolArg(args, kUpdate);
  // Only the first character is looked at: no name, "*" and "*abc" all select the deletion of many
  // children below.
  if (name && name[0] != '*') {
    // A child named directly goes only if it was loaded as content; `all` has no effect on this
    // path.
    NamedObject* child = NamedObjectOf(self->MyChild(name));
    // Deferred: the script asking may be running inside the child.
    if (child && (child->flags & kObjContent)) self->DeleteChild(child, update, 0);
    return 0;
  }
  DeleteContents(self, BoolArg(args, kAll, false));
  // DeleteContents deletes its children without an update, so a single one for the parent follows
  // once they are dealt with.
  if (update) self->UpdateSelf(0);
  return 0;
}

unsigned long Clone(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kString, kParent };
  NamedObject* parent = ObjectArg(args, kParent);
  // Without a parent argument the copy becomes a sibling of the original. The call fails when the
  // original has no parent object either.
  if (!parent) parent = self->ParentObject();
  if (!parent) return 1;
  Object* made = self->Copy(parent, TextArg(args, kString), 0, 1);
  NamedObject* copy = made ? made->AsNamedObject() : nullptr;
  // Marking the copy as content lets DeleteChild and DeleteContents remove it later, as they do
  // with loaded children. CloneSelf sets no such mark.
  if (copy) copy->flags |= kObjContent;
  SetObject(result, copy);
  return 0;
}

unsigned long CloneSelf(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kString, kParent };
  NamedObject* parent = ObjectArg(args, kParent);
  if (!parent) parent = self->ParentObject();
  if (!parent) return 1;
  Object* made = self->CopySelf(parent, TextArg(args, kString), 0);
  SetObject(result, made ? made->AsNamedObject() : nullptr);
  return 0;
}

unsigned long CopyAttribute(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kOther };
  if (NamedObject* other = ObjectArg(args, kOther)) other->TransferAttributes(self, nullptr);
  return 0;
}

unsigned long CopyChildren(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kOther };
  NamedObject* other = ObjectArg(args, kOther);
  // Copying into the own subtree would copy the copies again.
  if (other && !Related(self, other)) other->TransferChildren(self, nullptr);
  return 0;
}

unsigned long SetText(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText, kUpdate };
  // A missing text changes nothing, whereas an empty one is a real value and is set.
  if (const char* text = TextArg(args, kText)) self->SetText(text, BoolArg(args, kUpdate));
  return 0;
}

// ---- Attributes and calls by name -----------------------------------------------------------

unsigned long GetAttributeValue(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kAttr };
  const char* attr = TextArg(args, kAttr);
  if (!attr) return 1;
  TaggedValue read;
  // The attribute is read into a temporary so that a failed call leaves `result` untouched. A read
  // that succeeds but yields an untagged value also counts as failed.
  if (!self->GetAttributeValue(attr, read) || !read.tag) return 1;
  result.Clearance();
  result = read;
  return 0;
}

unsigned long SetAttribute(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kAttr, kVal };
  const char* attr = TextArg(args, kAttr);
  TaggedValue* value = ValueArg(args, kVal);
  if (!attr || !value || !value->tag) return 1;
  // SetAttributeValue answers true on success while a native answers 0, hence the inversion.
  return self->SetAttributeValue(attr, *value) ? 0 : 1;
}

unsigned long CallFunction(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kMethod, kInput };
  const char* method = TextArg(args, kMethod);
  // A missing method name, like a method that is not found below, ends the call with 0 and leaves
  // `result` alone.
  if (!method) return 0;
  ObjExprTuple* input = TupleArg(args, kInput);
  NamedObject* target = self;
  TypeIO* io = nullptr;
  // `target` may come back as the parent object, so the call below must use it and not `self`.
  ObjClass* chosen = ChooseMethod(env, target, method, input, io);
  // The answer of the called method becomes this native's own, so a failure inside it reaches the
  // caller. Call, further down, drops that answer.
  return chosen ? chosen->Call(env, target, input, io, result, nullptr, nullptr) : 0;
}

unsigned long HasFunction(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  const char* name = TextArg(args, kName);
  SetBool(result, name && HasScriptMethod(self, name));
  return 0;
}

unsigned long GetObject(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  const char* name = TextArg(args, kName);
  SetObject(result, name ? ResolveObjectPath(self, name) : nullptr);
  return 0;
}

unsigned long Set(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj, kAttr, kVal };
  const char* path = TextArg(args, kObj);
  const char* attr = TextArg(args, kAttr);
  TaggedValue* value = ValueArg(args, kVal);
  NamedObject* target = path && attr && value && value->tag ? ResolveObjectPath(self, path) : nullptr;
  // A missing argument, an unresolved path or a refused value is passed over silently and the call
  // still answers 0, where SetAttribute answers 1.
  if (target) target->SetAttributeValue(attr, *value);
  return 0;
}

unsigned long Get(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kObj, kAttr };
  const char* path = TextArg(args, kObj);
  const char* attr = TextArg(args, kAttr);
  NamedObject* target = path && attr ? ResolveObjectPath(self, path) : nullptr;
  // Cleared before the read because the attribute goes straight into `result`, without a
  // temporary. A failure is not reported.
  result.Clearance();
  if (target) target->GetAttributeValue(attr, result);
  return 0;
}

unsigned long Call(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kObj, kMethod, kInput };
  const char* path = TextArg(args, kObj);
  const char* method = TextArg(args, kMethod);
  NamedObject* target = path && method ? ResolveObjectPath(self, path) : nullptr;
  // Cleared up front, so an earlier value does not remain when the path or the method is not
  // found.
  result.Clearance();
  if (!target) return 0;
  ObjExprTuple* input = TupleArg(args, kInput);
  TypeIO* io = nullptr;
  if (ObjClass* chosen = ChooseMethod(env, target, method, input, io))
    chosen->Call(env, target, input, io, result, nullptr, nullptr);
  return 0;
}

unsigned long GetString(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  GetConverted(self, args, result, kKernelString);
  return 0;
}

unsigned long GetInteger(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  GetConverted(self, args, result, kKernelInt);
  return 0;
}

unsigned long GetFloat(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  GetConverted(self, args, result, kKernelFloat);
  return 0;
}

// ---- Animation, connections and joysticks ------------------------------------------------------

unsigned long DoAnimation(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kCode, kStep };
  const TaggedValue* code = Given(args, kCode);
  // Without a code the number is 0, which is still passed on to ExecuteAnimation.
  const unsigned short number = code ? code->value.w : 0;
  // "Goto" and "GotoKey" take the step.
  if (number == 7 || number == 9)
    self->ExecuteAnimation(number, IntArg(args, kStep, 1));
  else
    self->ExecuteAnimation(number);
  return 0;
}

unsigned long IsDirectConnectedTo(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  SetBool(result, self->IsDirectConnectedTo(ObjectArg(args, kObj)));
  return 0;
}

unsigned long IsConnectedTo(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  // The answer is handed on as a number and not reduced to true or false, unlike that of
  // IsDirectConnectedTo.
  SetInt(result, self->IsConnectedTo(ObjectArg(args, kObj)));
  return 0;
}

unsigned long Connect(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  self->AddConnect(ObjectArg(args, kObj), 1);
  return 0;
}

unsigned long Disconnect(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  self->Disconnect(ObjectArg(args, kObj));
  return 0;
}

unsigned long DisconnectAll(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  self->DisconnectAll();
  return 0;
}

// Without the module that reads joysticks none can be grabbed, and the
// object holds none to release.
unsigned long GrabJoystick(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kId };
  // An id of -1 is passed when the script names no joystick.
  if (const JoystickHooks hooks = RegisteredJoystickHooks(); hooks.grab) hooks.grab(self, IntArg(args, kId, -1));
  return 0;
}

unsigned long ReleaseJoystick(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (const JoystickHooks hooks = RegisteredJoystickHooks(); hooks.release) hooks.release(self);
  return 0;
}

// ---- Dictionary and MapDictionary ----------------------------------------------------------------

unsigned long Lookup(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  Dictionary* dictionary = AsDictionary(self);
  const char* name = TextArg(args, kName);
  // An object that is no Dictionary and a missing name both answer a null object, just like a name
  // that is not found.
  SetObject(result, dictionary && name ? dictionary->Lookup(name) : nullptr);
  return 0;
}

unsigned long NumberOfItems(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Dictionary* dictionary = AsDictionary(self);
  SetInt(result, dictionary ? int(dictionary->NumberOfItems()) : 0);
  return 0;
}

unsigned long Map(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kStr };
  MapDictionary* map = AsMapDictionary(self);
  const char* key = TextArg(args, kStr);
  const char* text = map && key ? map->Map(key) : nullptr;
  // A key mapped to an empty text answers a null string, the same as a key without a mapping.
  // After SetMap stores "" for a key, a script cannot tell the two apart here.
  SetText(result, text && *text ? text : nullptr, kKernelString);
  return 0;
}

unsigned long SetMap(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStr, kVal };
  MapDictionary* map = AsMapDictionary(self);
  const char* key = TextArg(args, kStr);
  if (!map || !key) return 0;
  // An existing node is reused, so setting a key twice replaces its text instead of adding a
  // second node.
  NamedObject* child = NamedObjectOf(map->MyChild(key));
  if (!child) child = new MapNode(key, map);
  // The key may belong to a child of another kind. Its tag must be checked before the cast, and
  // such a child is left as it is.
  if (child->ObjTag2() != 14) return 0;
  auto* node = static_cast<MapNode*>(child);
  const char* text = TextArg(args, kVal);
  // The node owns its text: the old one is freed before the new one is stored, so whatever is put
  // in `value` must come from NewString to match MemFree.
  MemFree(node->value);
  // A missing value is stored as an empty text, not as null.
  node->value = NewString(text ? text : "");
  return 0;
}

}  // namespace object_natives
