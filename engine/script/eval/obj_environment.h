// Evaluation environments: the run-time scope of one activation. An
// environment is a named object in the tree whose children are the names
// visible in it (the block's locals, the "$input" argument dictionary of a
// call, values natives attach); its parent is the enclosing environment.
// Its owner is the object on whose behalf the code runs.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/value.h"

class ObjExpr;
class ObjName;
class VNameTable;
class VariableName;

// Class identifier of environments.
constexpr unsigned long kEnvironmentClassId = 24;
// Flag bit of an environment whose owner a with statement set: name lookup
// goes on outward when that owner lacks the name.
constexpr unsigned long kEnvWithOwner = kObjInternal;

class ObjEnvironment : public NamedObject {
 public:
  // Under `parent`; without one the environment has no parent at all.
  ObjEnvironment(const char* name, NamedObject* parent);
  // A root environment under the name table.
  ObjEnvironment(const char* name, VNameTable* table);

  // The run-time lookup: locals, then "$input" arguments, then (once) the
  // owner's scope; `name` is set to null on entry, `value` receives the
  // owner's typed reference (shared, see ResolveDesignator) when the owner
  // is consulted.
  NamedObject* SearchName(const char* text, ObjName*& name, TaggedValue& value);
  // What a name node remembers of its last lookup that ended among the
  // locals of the environment it started in.
  struct LocalHit {
    ObjEnvironment* env = nullptr;
    uint64_t serial = 0;
    uint64_t version = 0;
    NamedObject* found = nullptr;
  };
  // SearchName, answering at once what `hit` remembers while this is the
  // environment it was found in and no local has been added since.
  NamedObject* SearchName(const char* text, LocalHit& hit, ObjName*& name, TaggedValue& value);
  // What `hit` remembers while it is still valid here; null otherwise.
  NamedObject* Remembered(const LocalHit& hit) const {
    return hit.env == this && hit.serial == serial && hit.version == version ? hit.found : nullptr;
  }
  // Every local entered counts: a remembered lookup is then made again.
  void AddChild(NamedNode* child, const char* name) override;

  // The resolved owner of the first environment outward that has one.
  NamedObject* GetOwner(TaggedValue& value);
  // The owner object of the first environment outward through the parent
  // links that has one (unresolved); null when none has.
  NamedObject* OwnerObject();

  NamedObject* owner = nullptr;
  unsigned long word = 0;
  // The folder of the source file a running call was compiled in, set by
  // calls of classes that ask for it; null otherwise.
  const char* sourceFolder = nullptr;
  // Unique among the environments of a run; `version` moves with each
  // local entered.
  const uint64_t serial;
  uint64_t version = 0;
};

// A new environment named `name` under `parent` (under the name table
// without one); every local declaration among the direct children of
// `node` gets its value holder in it.
ObjEnvironment* CreateNewEnv(const char* name, ObjEnvironment* parent, ObjExpr* node);
// As CreateNewEnv, but made (unnamed, under `env`) only when `node` has a
// local declaration; otherwise `env` itself is answered.
ObjEnvironment* CreateNewEnvOnlyNeed(ObjEnvironment* env, ObjExpr* node);
// Unlinks and frees an environment with its subtree; null is ignored.
void DeleteEnv(ObjEnvironment* env);

// The object a designator (an object, a name expression, a member
// expression) denotes now in `env`; `reference` receives the typed value
// that was read on the way, shared with its holder (never freed by the
// caller). Null when nothing is found.
NamedObject* ResolveDesignator(ObjEnvironment* env, NamedObject* designator, TaggedValue* reference);
// The variable a member name reaches in an object (in its control node
// when it has one); null when the object has none.
VariableName* MemberVariable(NamedObject* name, NamedObject* holder);
