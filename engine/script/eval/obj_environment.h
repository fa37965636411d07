// Evaluation environments: the run-time scope of one activation; `outer`
// is the enclosing environment. A root environment (of a block, a script,
// a route) is a named object in the tree; the frames of nested activations
// (calls, blocks with locals, with, inspect, assume, foreach) come from a
// pool of the thread and stay outside the tree and the name table. The
// locals of an environment (declared locals, the bound parameters of a
// call, loop variables, the names with, inspect and assume bind) live in
// its slots, outside the name table: reading or writing one takes no lock.
// Its children are other names visible in it (the "$input" argument
// dictionary of a handler, values natives attach). Its owner is the object
// on whose behalf the code runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/value.h"

class ObjExpr;
class ObjName;
class ObjType;
class ValueMemberName;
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
  // A frame (see EnterFrame).
  explicit ObjEnvironment(UnlistedNode unlisted);

  // ---- Locals
  // The local named `text` of this environment (the newest of that name),
  // or a child of that name; null when there is neither.
  NamedObject* Local(const char* text);
  // The local at `slot` when its declaration is `declaration`; null
  // otherwise. The compiled name of a local finds it so without a search.
  NamedObject* LocalAt(int slot, NamedNode* declaration) {
    Slot* at = SlotAt(slot, declaration);
    return at ? HolderOf(*at) : nullptr;
  }
  // The local at `slot` as LocalAt finds it, when it is a variable (a
  // declared local); null for any other holder. Its value is read in place.
  VariableName* VariableAt(int slot, NamedNode* declaration) const {
    const Slot* at = SlotAt(slot, declaration);
    return at ? at->variable : nullptr;
  }
  // The value the local at `slot` holds, as LocalAt finds it, when the
  // local is a variable or a value holder (a bound parameter); null for
  // any other holder. It is read (and a variable's written) in place.
  TaggedValue* ValueAt(int slot, NamedNode* declaration) const {
    const Slot* at = SlotAt(slot, declaration);
    return at ? at->value : nullptr;
  }
  // The slot of the local that `declaration` made here; -1 when none.
  int SlotOf(NamedNode* declaration) const;
  // The name of the local whose holder is `holder`, in this environment or
  // one outward; null when it is no local. A local's holder has no name of
  // its own: a report that names the local asks here (a search of the
  // slots, for the error path only).
  const char* NameOfLocal(const NamedObject* holder);
  // Takes `holder` (an unlisted node) as a local named after
  // `declaration`, or named `fixedName` (a text that lives as long as the
  // program) without one.
  void BindLocal(NamedNode* declaration, NamedObject* holder, const char* fixedName = nullptr);
  // Binds `value` (taken over) as a local, as BindLocal. A number is kept
  // in a value place of the environment itself, and gets a holder node only
  // when something asks for the local as a node; any other value goes into
  // a value holder that a left frame gave back to the calling thread (a new
  // one when there is none). A call binding its parameters so makes no
  // node anew.
  void BindValue(NamedNode* declaration, TaggedValue& value, const char* fixedName = nullptr);
  // BindValue of a number (a value of a kernel number type, which owns
  // nothing), in a value place while there is one.
  void BindNumber(NamedNode* declaration, const TaggedValue& number) {
    if (valuePlacesUsed_ == kValuePlaces) {
      TaggedValue taken = number;
      BindValue(declaration, taken);
      return;
    }
    ++version;
    TaggedValue* place = &valuePlaces_[valuePlacesUsed_++];
    *place = number;
    slots_.push_back({declaration, nullptr, nullptr, nullptr, place, Pooled::kValuePlace});
  }
  // A variable holding the zero of `type`, bound as the local of
  // `declaration` (in the place of `replaced`, which is freed, when one is
  // given). When `type` is no script class the variable is one that a left
  // frame gave back to the calling thread (a new one when there is none):
  // a declared local so makes no node anew.
  ValueMemberName* BindVariable(NamedNode* declaration, ObjType* type, NamedObject* replaced = nullptr);
  // Puts `holder` in the place of the local `old` (which is freed).
  void ReplaceLocal(NamedObject* old, NamedObject* holder);
  size_t LocalCount() const { return slots_.size(); }
  // Frees the locals; the environment's own children go with the tree.
  void Clearance() override;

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
  // A frame keeps a child without a name-table entry (and frees it when
  // the frame is left).
  void AddChild(NamedNode* child, const char* name) override;
  NamedObject* Encloser() override { return outer; }

  // The resolved owner of the first environment outward that has one.
  NamedObject* GetOwner(TaggedValue& value);
  // The owner object of the first environment outward through the parent
  // links that has one (unresolved); null when none has.
  NamedObject* OwnerObject();

  NamedObject* owner = nullptr;
  ObjEnvironment* outer = nullptr;
  unsigned long word = 0;
  // The folder of the source file a running call was compiled in, set by
  // calls of classes that ask for it; null otherwise.
  const char* sourceFolder = nullptr;
  // Unique among the environments of a run (a frame taken again counts as
  // new); `version` moves with each local entered.
  uint64_t serial;
  uint64_t version = 0;

 private:
  friend ObjEnvironment* EnterFrame(ObjEnvironment* outer);
  friend void LeaveFrame(ObjEnvironment* frame);
  void Renew(ObjEnvironment* enclosing);
  // A local's holder that BindValue or BindVariable took from a pool of the
  // thread, which takes it back when the frame is left.
  // A number bound by BindValue lies in one of the environment's own value
  // places, without a holder, until a holder is asked for.
  enum class Pooled : unsigned char { kNo, kValueHolder, kVariable, kValuePlace };
  struct Slot {
    NamedNode* declaration;
    const char* fixedName;
    // Null for a number in a value place that no one asked for as a node.
    NamedObject* holder;
    // The holder when it is a variable, else null.
    VariableName* variable;
    // The value a variable or a value holder keeps, else null.
    TaggedValue* value;
    // Which of the thread's pools the holder goes back to.
    Pooled pooled;
  };
  const char* SlotName(const Slot& slot);
  // The slot at index `slot` when `declaration` made it; null otherwise.
  const Slot* SlotAt(int slot, NamedNode* declaration) const {
    if (slot < 0) return nullptr;
    const Slot* at = slots_.data() + slot;
    return at < slots_.data() + slots_.size() && at->declaration == declaration ? at : nullptr;
  }
  Slot* SlotAt(int slot, NamedNode* declaration) {
    return const_cast<Slot*>(std::as_const(*this).SlotAt(slot, declaration));
  }
  // The slot's holder; a number in a value place is moved into a value
  // holder first, where it stays from then on.
  NamedObject* HolderOf(Slot& slot) { return slot.holder ? slot.holder : GiveHolder(slot); }
  NamedObject* GiveHolder(Slot& slot);
  void FreeLocals();

  std::vector<Slot> slots_;
  // The value places of numbers bound by BindValue, taken in order; their
  // addresses stay while the environment lives, however many locals come.
  static constexpr size_t kValuePlaces = 8;
  TaggedValue valuePlaces_[kValuePlaces] = {};
  size_t valuePlacesUsed_ = 0;
  // How many slots have a holder; the others are numbers in value places.
  size_t holderSlots_ = 0;
};

// A new environment named `name` under `parent` (under the name table
// without one); every local declaration among the direct children of
// `node` gets its value holder in it.
ObjEnvironment* CreateNewEnv(const char* name, ObjEnvironment* parent, ObjExpr* node);
// A value holder in `env` for every local declaration among the direct
// children of `node`, as CreateNewEnv gives them.
void DeclareLocals(ObjEnvironment* env, ObjExpr* node);
// As CreateNewEnv, but made (unnamed, under `env`) only when `node` has a
// local declaration; otherwise `env` itself is answered.
ObjEnvironment* CreateNewEnvOnlyNeed(ObjEnvironment* env, ObjExpr* node);
// Unlinks and frees an environment with its subtree; null is ignored.
void DeleteEnv(ObjEnvironment* env);
// The frame of a nested activation inside `outer`: taken from the calling
// thread's pool (made when the pool is empty), without owner and locals.
ObjEnvironment* EnterFrame(ObjEnvironment* outer);
// Frees the frame's locals and gives it back to the pool; null is ignored.
void LeaveFrame(ObjEnvironment* frame);

// The object a designator (an object, a name expression, a member
// expression) denotes now in `env`; `reference` receives the typed value
// that was read on the way, shared with its holder (never freed by the
// caller). Null when nothing is found.
NamedObject* ResolveDesignator(ObjEnvironment* env, NamedObject* designator, TaggedValue* reference);
// The variable a member name reaches in an object (in its control node
// when it has one); null when the object has none.
VariableName* MemberVariable(NamedObject* name, NamedObject* holder);
