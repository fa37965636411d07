/*
 * Implements the base behaviour of script types: registering them in the class table and tree,
 * answering questions about their relations and members, and moving values between native memory
 * and tagged values. Registration links a type to its super type, and later questions walk that
 * chain upwards until a type answers or the chain ends. The value methods switch on the type's
 * code: one group reads, stores, clears or moves out what lies at an address, another converts
 * between types, and a third writes script text. Texts are owned and copied or handed over, while
 * objects are shared and counted through their referrers. Changes to the class tree move a global
 * epoch counter, and clearing a type unhooks it from its relatives unless the whole class tree is
 * being torn down.
 */
#include "engine/script/types/obj_type.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/float_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Answers null as long as there is no script context, so a type made that early has no parent.
NamedNode* ClassLibraryNode() { return g_scriptContext ? g_scriptContext->GetClassLibrary() : nullptr; }

unsigned PointerSize() { return unsigned(sizeof(void*)); }

// The number of bytes a value takes in native memory. `embedded` matters only for wide strings:
// they count as a pointer inside a block (StaticSize) but as 0 when asked through InstanceSize.
// Codes that are neither listed nor object codes give 0.
unsigned SizeOfCode(ValueType code, bool embedded) {
  switch (code) {
    case kValueEnum:
    case kValueWord:
      return 2;
    case kValueChar:
    case kValueByte:
      return 1;
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
    case kValueFloat:
      return 4;
    case kValueDouble:
      return 8;
    case kValueStatement:
    case kValueBlock:
    case kValueString:
    case kValueCounted:
      return PointerSize();
    case kValueWideString:
      return embedded ? PointerSize() : 0;
    default:
      return IsObjectCode(code) ? PointerSize() : 0;
  }
}

// Goes through memcpy, as the load and store helpers beside it do, because an offset inside a
// packed block need not be aligned for the type read.
uint16_t Load16(const void* at) {
  uint16_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
void Store16(void* at, uint16_t v) { std::memcpy(at, &v, sizeof v); }
double LoadDouble(const void* at) {
  double v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The name of the first named type on a type's super chain.
const char* TypeNameOf(ObjType* type) {
  // Anonymous types are skipped, so an unnamed class derived from a named one answers the named
  // one. Null in, or no name on the whole chain, gives null.
  for (; type; type = type->SuperClass())
    if (!type->IsAnonymous()) return type->Name();
  return nullptr;
}

template <typename T>
void PutNumber(DynamicString& out, T number) {
  // One byte is held back for the closing zero. 31 characters are enough for an integer of up to
  // 64 bits, which needs 20 at most, so the result's error code is not looked at.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, number);
  *result.ptr = 0;
  out.PutString(buffer);
}

// Writes the text as a quoted literal: a"b becomes "a\"b" and a tab becomes the two characters \t.
// `text` must not be null, so callers deal with null first.
void PutEscaped(DynamicString& out, const char* text) {
  out.PutChar('"');
  for (; *text; ++text) {
    switch (*text) {
      case '\t':
        out.PutString("\\t");
        break;
      case '\n':
        out.PutString("\\n");
        break;
      case '"':
      case '\\':
        out.PutChar('\\');
        out.PutChar(*text);
        break;
      default:
        out.PutChar(*text);
    }
  }
  out.PutChar('"');
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether `path` begins with the folder `prefix` and goes on after it;
// answers the rest after the separator that follows the prefix.
const char* AfterFolder(const char* path, const char* prefix) {
  // Compares without regard to case and treats both separators as equal: path "C:\App\data\a.txt"
  // with prefix "c:/app" gives "data\a.txt". A null or empty prefix, or a path that ends with the
  // prefix, gives null. The answer points into `path` and lives only as long as it.
  if (!prefix || !prefix[0]) return nullptr;
  size_t i = 0;
  for (; prefix[i]; ++i) {
    const char a = path[i];
    const char b = prefix[i];
    if (!a) return nullptr;
    if (IsSeparator(a) && IsSeparator(b)) continue;
    if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return nullptr;
  }
  if (!path[i]) return nullptr;
  if (IsSeparator(path[i])) ++i;
  return path + i;
}

// File names are written relative to the application's folder, or with a
// leading "%" relative to the engine's system folder, with forward slashes.
std::string ShortenedPath(const char* path, NamedObject* context) {
  // The folders are tried in a fixed order: the general working path, the one for `context`, then
  // the system folder. Only the last adds the "%", so "/sys/lib/x.txt" with system folder "/sys"
  // becomes "%lib/x.txt". A path under none of them is kept whole, with its separators turned.
  const char* rest = nullptr;
  bool inSystemFolder = false;
  if (g_scriptContext) {
    rest = AfterFolder(path, g_scriptContext->WorkingPath(nullptr));
    if (!rest && context) rest = AfterFolder(path, g_scriptContext->WorkingPath(context));
    if (!rest) {
      rest = AfterFolder(path, g_scriptContext->SystemPath());
      inSystemFolder = rest != nullptr;
    }
  }
  std::string text(rest ? rest : path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return inSystemFolder ? '%' + text : text;
}

bool IsFileNameType(ObjType* type) {
  // The types are compared exactly, so a type merely derived from one of these three is written as
  // an ordinary text.
  return type && (type == KernelType(kKernelFileName) || type == KernelType(kKernelFolderName) ||
                  type == KernelType(kKernelImageFileName));
}

}  // namespace

NamedObject* NoIconSentinel() {
  // An address that is never a node: it only records a lookup that failed.
  static const char sentinel = 0;
  // Callers may only compare this pointer, never follow it.
  return reinterpret_cast<NamedObject*>(const_cast<char*>(&sentinel));
}

// The pair lies in a block of its own that belongs to whoever receives the value. When the
// allocation fails the value stays zero.
Value FloatPairValue(float first, float second) {
  Value v = ZeroValue();
  v.p = MemAlloc(2 * sizeof(float));
  if (v.p) {
    const float pair[2] = {first, second};
    std::memcpy(v.p, pair, sizeof pair);
  }
  return v;
}

// Registering, renaming, moving or clearing a type and changing its super type all raise this
// number. Whoever keeps an answer drawn from the class tree can note the number with it and see
// later whether the tree has changed.
uint64_t type_detail::classEpoch = 1;

void MoveClassEpoch() { ++type_detail::classEpoch; }

// ---- Construction and registration ------------------------------------------------

ObjType::ObjType(unsigned long code, const char* name) : ObjName(code, name, ClassLibraryNode()) {
  // Without a super type the chain ends at this type.
  Register(code, nullptr);
}

ObjType::ObjType(unsigned long code, const char* name, ObjType* super) : ObjName(code, name, ClassLibraryNode()) {
  Register(code, super);
}

// The owner becomes the parent in place of the class library, so SearchScope goes on from this
// type into its owner.
ObjType::ObjType(unsigned long code, const char* name, NamedObject* owner, ObjType* super)
    : ObjName(code, name, static_cast<NamedNode*>(owner)) {
  Register(code, super);
}

void ObjType::SetClassID(unsigned long id) {
  ObjName::SetClassID(id);
  // The remembered kind belongs to the old id and has to be worked out again. Register relies on
  // this when it sets the id a second time.
  kindCode = kKindUnknown;
}

// Shared by the constructors. Notes about this type in the origin and event records are renewed
// here, before the type gets its id.
void ObjType::Register(unsigned long code, ObjType* super) {
  MoveClassEpoch();
  NoteClassOrigin(this);
  ForgetClassEvents(this);
  superClass = super;
  // Only the hiding flag is inherited. MemberDisabled tests just the flag of the type it is asked
  // on, so a sub type without it would show members its super type hides.
  classFlags = super && (super->classFlags & kClassHidesMembers) ? static_cast<unsigned long>(kClassHidesMembers) : 0ul;
  SetClassID(code);
  if (!g_scriptContext) return;
  // A code from kFirstClassCode up only says "a class"; the real id is the one AddType hands out.
  // Lower codes are fixed and serve as the table slot themselves. Only the first sort is entered
  // in the super type's list of sub types.
  if (code >= kFirstClassCode) {
    SetClassID(g_scriptContext->AddType(this));
    if (super) super->subTypes.Append(this);
  } else {
    g_scriptContext->AddType(code, this);
  }
}

namespace {

// Takes `type` out of its super type's list, searching from the end: a tree
// is freed last child first, so the types made last go first, and a long
// list (a class of its own for each object of a large file) is not walked
// from its head for every one of them.
// An object attribute is released and cleared with its holder, so the
// holder is counted among the referrers of what it holds, also when it was
// made from a text (a dynamic object). Other dynamic holders (variables,
// members of a script) keep their values without a count: nothing would
// take them out of the referrers again.
bool CountsReference(NamedObject* owner, const void* address) {
  if (!owner->IsDynamic()) return true;
  if (owner->IsExpr()) return false;
  // The field may be declared by a super class of the owner's class, so the whole chain is asked.
  for (ObjType* type = owner->MyClass(); type; type = type->SuperClass())
    if (type->IsObjectField(owner, address)) return true;
  return false;
}

// Moves the list's own cursor, so it must not be called while the same list is being walked. A
// type that is not listed leaves the list as it was.
void ForgetSubType(List<ObjType*>& subTypes, ObjType* type) {
  for (ObjType* listed = subTypes.Last(); listed; listed = subTypes.Prev()) {
    if (listed == type) {
      subTypes.RemoveCurrent();
      return;
    }
  }
}

}  // namespace

long ObjType::Rename(const char* name) {
  MoveClassEpoch();
  return ObjName::Rename(name);
}

void ObjType::Reparent(TreeNode* parent) {
  MoveClassEpoch();
  ObjName::Reparent(parent);
}

void ObjType::Clearance() {
  MoveClassEpoch();
  // The holder of hidden names was detached from the child ring, so freeing the type's children
  // would not reach it.
  ReleaseMemberHolder();
  // In a teardown the related types and the class table may be gone already, so nothing outside
  // this type is touched. A null script context counts as a teardown.
  const bool teardown = !g_scriptContext || (g_scriptContext->StateFlags & kStateClassTeardown);
  if (!teardown) {
    if (superClass) ForgetSubType(superClass->subTypes, this);
    // Sub types must not reach back into a freed type.
    for (ObjType* sub = subTypes.First(); sub; sub = subTypes.Next()) sub->superClass = nullptr;
    const unsigned long id = ClassID();
    // The slot is emptied only if it still names this type; another type that has taken the id
    // keeps its entry.
    if (id >= kFirstClassCode && g_scriptContext->ClassTableEntry(id) == this) g_scriptContext->DeleteType(id);
  }
  subTypes.Clearance();
  ObjName::Clearance();
}

NamedObject* ObjType::Encloser() { return ParentObject(); }

// Looks in this type and its super types first and then, if `outward` is set, in the enclosing
// objects. The answer is the scope where the search succeeded, while the member itself is left in
// `result`. `from` climbs one parent for each step outwards and may run out to null before the
// enclosers do.
NamedObject* ObjType::SearchScope(const char* name, NamedObject* from, SearchResult& result, unsigned char outward) {
  SearchMember(name, result);
  if (result.Found()) return this;
  NamedObject* encloser = Encloser();
  if (!outward || !encloser) return nullptr;
  return encloser->SearchScope(name, from ? from->ParentObject() : nullptr, result, 1);
}

ObjType* ObjType::NameClass() { return KernelType(kKernelType); }

const char* ObjType::VendorName() { return (classFlags & kClassBuiltIn) ? nullptr : "Corlund"; }

// Only a type derived from the kernel string type converts, and only to exactly that type. Success
// answers 1 and gives `out` a new text with the type's name; everything else answers -2 and leaves
// `out` untouched.
long ObjType::Convert(ObjType* to, TaggedValue& out) {
  ObjType* text = KernelType(kKernelString);
  if (!to || to != text || !IsSubtypeOf(text)) return -2;
  out.tag = text;
  out.value.s = NewString(Name());
  return 1;
}

void ObjType::ValueName(DynamicString& out, NamedObject*) { out.PutString(Name()); }

// ---- Relations ------------------------------------------------------------------------

void ObjType::SetSuperClass(ObjType* super) {
  // A type never becomes its own ancestor: the chain walks would not end.
  if (super && super->IsSubtypeOf(this)) return;
  // The hiding flag is taken over for the same reason as in Register. It is only ever added here:
  // moving to a super type that hides nothing does not remove it.
  MoveClassEpoch();
  superClass = super;
  if (super && (super->classFlags & kClassHidesMembers)) classFlags |= kClassHidesMembers;
}

// A type counts as a sub type of itself, and a null `other` is never matched.
bool ObjType::IsSubtypeOf(ObjType* other) {
  for (ObjType* t = this; t; t = t->superClass)
    if (t == other) return true;
  return false;
}

// Not a count of steps: 0 means the same type, 1 an ancestor at whatever height, and -1 no
// relation in this direction.
int ObjType::Distance(ObjType* other) {
  if (other == this) return 0;
  return IsSubtypeOf(other) ? 1 : -1;
}

bool ObjType::IsCallbackFunction() {
  return IsFrozenClass() && (nameFlags & kNameCallback) && (nameFlags & kNameCallbackMark);
}

unsigned char ObjType::Performs(const char* op) {
  return op && (std::strcmp(op, "==") == 0 || std::strcmp(op, "!=") == 0) ? 1 : 0;
}

// The null type is accepted by every type that uses this test, so null can be passed anywhere. A
// missing type is not accepted.
bool ObjType::AcceptType(ObjType* from) {
  return from && (from->GetValueType() == kValueNull || from->IsSubtypeOf(this));
}

// Hands back the same pointer without a copy, and only for the identical type; even a sub type
// gets null.
void* ObjType::ConvertData(ObjType* from, ObjType*&, void*& data) { return from == this ? data : nullptr; }

// Either adopts `existing` or makes a new object, and `reused` tells which. An object of another
// class gives null and is left unchanged. An adopted object is moved only to a parent that is
// already among its ancestors and takes `name` only if it has none; it is not initialized again.
NamedObject* ObjType::ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                                    unsigned char) {
  reused = false;
  if (existing) {
    if (!existing->IsObjectOf(ClassID())) return nullptr;
    if (parent && parent->IsAncestorOf(existing, nullptr)) existing->Reparent(parent);
    if (name && existing->IsAnonymous()) existing->Rename(name);
    reused = true;
    return existing;
  }
  NamedObject* object = NewObject(name, parent);
  if (object) object->Initialize();
  return object;
}

// Passed up the chain until a type overrides it; the top answers false. WriteClassBody works the
// same way.
bool ObjType::ReadClassBody(SYCompiler* compiler, NamedObject* object, unsigned char flag) {
  return superClass ? superClass->ReadClassBody(compiler, object, flag) : false;
}

bool ObjType::WriteClassBody(FILE* file, NamedObject* object) {
  return superClass ? superClass->WriteClassBody(file, object) : false;
}

// ---- Members ------------------------------------------------------------------------------

NamedNode* ObjType::DisableMember(const char* name) {
  // The holder is made when the first name is hidden, so a type that hides nothing has none.
  if (!hiddenMembers) {
    hiddenMembers = new NamedNode(nullptr, static_cast<NamedNode*>(this));
    // Out of the child ring, so that member searches never see it.
    hiddenMembers->TreeNode::Detach();
  }
  classFlags |= kClassHidesMembers;
  return DisableMemberName(hiddenMembers, name);
}

NamedNode* ObjType::DisableMemberName(NamedNode* holder, const char* name) {
  // The hidden member is recorded by name alone: MemberDisabled finds it by looking for a child of
  // that name.
  return holder ? new NamedNode(name, holder) : nullptr;
}

void ObjType::ReleaseMemberHolder() {
  if (!hiddenMembers) return;
  TreeNode::Free(hiddenMembers);
  hiddenMembers = nullptr;
}

// Walks up from this type and stops before looking into `from`. With C derived from B and B from
// A, where B hides a member of A, asking C with `from` A answers true, while `from` B answers
// false because the walk ends before B's list is read. The two general kernel types also end the
// walk.
bool ObjType::MemberDisabled(ObjType* from, ObjName* member, const char*, NamedObject*) {
  if (!(classFlags & kClassHidesMembers) || !member) return false;
  ObjType* anyObject = KernelType(kKernelAnyObject);
  ObjType* any = KernelType(kKernelAny);
  for (ObjType* t = this; t; t = t->superClass) {
    if (t == from || t == anyObject || t == any) return false;
    if (t->hiddenMembers && t->hiddenMembers->MyChild(member->Name())) return true;
  }
  return false;
}

// A type's own members are searched before those of its super type, so a sub type's member covers
// one with the same name further up.
void ObjType::SearchMember(const char* name, SearchResult& result) {
  SearchDown(name, result);
  if (!result.Found() && superClass) superClass->SearchMember(name, result);
}

// Something found that is not a name counts as not found.
ObjName* ObjType::SearchMember(const char* name) {
  SearchResult result;
  SearchMember(name, result);
  NamedObject* found = NamedObjectOf(result.FirstFound());
  return found && found->IsName() ? static_cast<ObjName*>(found) : nullptr;
}

// Frees what a tuple's elements own. Texts and streams are released through their pointers, which
// are then zeroed so that a second clearing finds nothing. Nested tuples and arrays lie inside the
// block, so only their contents are cleared. The block itself is freed only when it is not
// `embedded` in something larger. Elements of other kinds are left alone, and a null block is
// already clear.
bool ObjType::ClearValue(Value& v, unsigned char embedded) {
  auto* block = static_cast<char*>(v.p);
  if (!block) return true;
  for (ObjTupleEleName* e = FirstElement(); e; e = NextElement(e)) {
    ObjType* element = e->declaredType;
    const ValueType kind = element ? element->GetValueType() : kValueVoid;
    char* at = block + e->offset;
    if (kind == kValueString || kind == kValueStream) {
      Value inner = ZeroValue();
      inner.p = LoadPointer(at);
      ClearVal(element, inner, false);
      StorePointer(at, nullptr);
    } else if (kind == kValueTuple || kind == kValueArray) {
      Value inner = ZeroValue();
      inner.p = at;
      ClearVal(element, inner, true);
    }
  }
  if (!embedded) {
    MemFree(block);
    v.p = nullptr;
  }
  return true;
}

// ---- Values in memory ------------------------------------------------------------------------

unsigned ObjType::InstanceSize(void*) { return SizeOfCode(Tag(), false); }
unsigned ObjType::StaticSize() { return SizeOfCode(Tag(), true); }

// Reads without changing the memory and answers a size. Texts are copied, so `out` owns its text,
// while an object comes as a plain pointer with no reference added. A null address sets only the
// tag and answers 0.
unsigned ObjType::GetInstanceValue(void* address, TaggedValue& out, unsigned char) {
  out.tag = this;
  if (!address) return 0;
  const ValueType code = Tag();
  switch (code) {
    case kValueEnum:
    case kValueWord:
      out.value.w = Load16(address);
      return 2;
    case kValueChar:
      // The sign is spread over the word: byte 0xFF becomes 0xFFFF. That is why the size answered
      // is 2 although the character takes one byte.
      out.value.w = uint16_t(int16_t(*static_cast<int8_t*>(address)));
      return 2;
    case kValueByte:
      out.value.b = *static_cast<uint8_t*>(address);
      return 1;
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
    case kValueFloat:
    case kValueTypeDefined:
      out.value.u = LoadU32(address);
      return 4;
    case kValueStatement:
    case kValueBlock:
      out.value.p = LoadPointer(address);
      return PointerSize();
    case kValueDouble:
      out.value.d = LoadDouble(address);
      return 8;
    case kValueTypeName: {
      // The memory holds a pointer to a type, but the value handed out is a new text with that
      // type's name.
      const char* name = TypeNameOf(static_cast<ObjType*>(LoadPointer(address)));
      out.value.s = name ? NewString(name) : nullptr;
      return PointerSize();
    }
    case kValueString: {
      const auto* text = static_cast<const char*>(LoadPointer(address));
      out.value.s = text ? NewString(text) : nullptr;
      return text ? unsigned(std::strlen(text) + 1) : 0;
    }
    default:
      break;
  }
  if (!IsObjectCode(code)) return 0;
  auto* object = static_cast<NamedObject*>(LoadPointer(address));
  out.value.p = object;
  if (object)
    if (ObjType* own = object->MyClass()) out.tag = own;
  return PointerSize();
}

bool ObjType::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  const ValueType code = Tag();
  // The old content is released before the new value is read, so `in` must not point to the text
  // already stored here. Classes are left out because their references are exchanged at the end,
  // where old and new object can be compared.
  if (code < kFirstClassCode) ClearInstanceValue(address, owner, 1);
  switch (code) {
    case kValueEnum:
    case kValueWord:
      Store16(address, in.value.w);
      return true;
    case kValueChar:
    case kValueByte:
      *static_cast<uint8_t*>(address) = in.value.b;
      return true;
    case kValueDouble:
      std::memcpy(address, &in.value.d, 8);
      return true;
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
    case kValueFloat:
    case kValueTypeDefined:
      StoreU32(address, in.value.u);
      return true;
    case kValueStatement:
    case kValueBlock:
      StorePointer(address, in.value.p);
      return true;
    case kValueTypeName:
      // The text names a class, which is looked up and stored as a pointer; the text is used up
      // and freed. The void type is stored as null. Any other value leaves the null that the
      // clearing wrote.
      if ((in.Kind() == kValueString || in.Kind() == kValueTypeName) && in.value.s) {
        ObjType* named = g_scriptContext ? g_scriptContext->GetObjectClass(in.value.s) : nullptr;
        StorePointer(address, named == KernelType(kKernelVoid) ? nullptr : named);
        MemFree(in.value.s);
        in.value.p = nullptr;
      }
      return true;
    case kValueString: {
      // A stream is copied, so the caller still owns it, whereas a text further down is taken over
      // and its pointer in `in` is zeroed. An empty stream ends up as a null text.
      if (in.Kind() == kValueStream && in.value.p) {
        const StreamView view = ViewStream(in.Type(), in.value.p);
        if (view.count) {
          StorePointer(address, NewString(view.count, view.data));
          return true;
        }
      }
      // Only a text is taken over; any other value would not be one.
      const bool text = in.Kind() == kValueString || in.Kind() == kValueTypeName;
      StorePointer(address, text ? in.value.p : nullptr);
      if (text) in.value.p = nullptr;
      return true;
    }
    default:
      break;
  }
  if (!IsObjectCode(code)) return true;
  auto* old = static_cast<NamedObject*>(LoadPointer(address));
  // A value that is neither an object nor a reference is stored as null, since its words would not
  // be an object pointer.
  auto* now = IsObjectCode(in.Kind()) || in.Kind() == kValueRef ? static_cast<NamedObject*>(in.value.p) : nullptr;
  if (old != now) {
    if (old) old->SubRefObject(owner);
    if (now && owner && CountsReference(owner, address)) now->AddRefObject(owner);
  }
  StorePointer(address, now);
  return true;
}

bool ObjType::ClearInstanceValue(void* address, NamedObject* owner, unsigned char) {
  if (!address) return false;
  const ValueType code = Tag();
  switch (code) {
    case kValueTypeName:
      StorePointer(address, nullptr);
      break;
    case kValueString:
    case kValueStream: {
      Value held = ZeroValue();
      held.p = LoadPointer(address);
      // The pointer is zeroed before the value is freed, so the memory never names a freed block,
      // even while ClearVal runs.
      StorePointer(address, nullptr);
      ClearVal(this, held, false);
      break;
    }
    case kValueTuple:
    case kValueArray: {
      // A tuple or array lies at the address itself, so its contents are cleared as embedded and
      // the memory stays with its owner.
      Value embedded = ZeroValue();
      embedded.p = address;
      ClearVal(this, embedded, true);
      break;
    }
    default:
      if (IsObjectCode(code))
        if (auto* object = static_cast<NamedObject*>(LoadPointer(address))) object->SubRefObject(owner);
  }
  return false;
}

// Moves a value out instead of copying it: texts, streams and blocks change owner and leave null
// behind. Plain numbers are merely read and stay in place, as nothing about them is owned.
unsigned ObjType::GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner) {
  out.tag = this;
  if (!address) return 0;
  const ValueType code = Tag();
  switch (code) {
    case kValueChar:
      out.value.w = uint16_t(int16_t(*static_cast<int8_t*>(address)));
      return 2;
    case kValueEnum:
    case kValueWord:
    case kValueByte:
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
    case kValueFloat:
    case kValueDouble:
      return GetInstanceValue(address, out, 0);
    case kValueTypeName: {
      // The name has to be read while the pointer is still there, so the slot is zeroed only
      // afterwards.
      const unsigned size = GetInstanceValue(address, out, 0);
      StorePointer(address, nullptr);
      return size;
    }
    case kValueString:
    case kValueStatement:
    case kValueBlock:
    case kValueStream:
      out.value.p = LoadPointer(address);
      StorePointer(address, nullptr);
      return PointerSize();
    case kValueTypeDefined:
      out.value.u = LoadU32(address);
      // A colour is a plain word: it is copied and stays.
      if (this != KernelType(kKernelRGBA)) StoreU32(address, 0);
      return 4;
    case kValueTuple:
    case kValueArray: {
      const unsigned size = StaticSize();
      // The block gets the full size and the instance supplies the front of it. With a size of 24
      // and a head of 8, 16 bytes move to the start of the block and its last 8 stay zero. Zeroing
      // the source hands the pointers inside over to the block, so they are not freed twice. A
      // negative head offset counts as none.
      const int head = HeadOffset() > 0 ? HeadOffset() : 0;
      auto* block = static_cast<char*>(MemAlloc(size ? size : 1));
      if (!block) return 0;
      std::memset(block, 0, size ? size : 1);
      // The instance holds the record less its native head.
      if (size > unsigned(head)) {
        std::memcpy(block, address, size - unsigned(head));
        std::memset(address, 0, size - unsigned(head));
      }
      out.value.p = block;
      return size;
    }
    default:
      break;
  }
  if (!IsObjectCode(code)) return 0;
  auto* object = static_cast<NamedObject*>(LoadPointer(address));
  StorePointer(address, nullptr);
  out.value.p = object;
  if (!object) return 0;
  // The class is read before the reference is given up, so the object is not touched afterwards.
  // `out` holds no reference of its own.
  if (ObjType* own = object->MyClass()) out.tag = own;
  object->SubRefObject(owner);
  return PointerSize();
}

// ---- Conversion --------------------------------------------------------------------------------

long ObjType::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) {
  // A value without a type can only become a null object, answered with 0; for other types it is
  // refused with -3.
  if (!in.tag) {
    out.value = ZeroValue();
    out.tag = IsObjectCode(Tag()) ? this : nullptr;
    return out.tag ? 0 : -3;
  }
  if (!IsObjectCode(in.Kind())) {
    // DeepCopy is given a target type beforehand. Afterwards the tag is set to this type, except
    // for the two general types, which keep the tag the copy carries. The answer 1 tells that
    // `out` holds a copy of its own.
    if (!out.tag) out.tag = this;
    const int result = DeepCopy(out, in);
    if (result < 0) {
      out.tag = nullptr;
      return result;
    }
    if (this != KernelType(kKernelAny) && this != KernelType(kKernelSuper)) out.tag = this;
    return 1;
  }
  ObjType* type = in.Type();
  if (!type || !type->IsSubtypeOf(this)) {
    out.tag = nullptr;
    out.value = ZeroValue();
    return -1;
  }
  // An object is passed on as the same pointer with its own tag, and 0 tells that nothing was
  // copied.
  out = in;
  return 0;
}

namespace {

// A text that became an array fills a block of the array's own size (its
// zero included, the rest zero): the array is read whole. Only an array of
// characters takes a text: the bytes of a text are no elements of another
// kind (an array of texts or streams would take them for pointers). False
// when the text is refused; the value is then freed.
bool FitTextToArray(ObjType* array, Value& value) {
  if (!IsCharType(array->ElementType())) {
    MemFree(value.s);
    value = ZeroValue();
    return false;
  }
  const size_t size = array->StaticSize();
  // With size 8, "hello" gives its 5 bytes and 3 zeros, while "engine-room" is cut to 7 characters
  // and one zero. A null text or an array without a size is left as it is.
  if (!value.s || size == 0) return true;
  auto* block = static_cast<char*>(MemAlloc(size));
  const size_t text = strnlen(value.s, size - 1);
  std::memcpy(block, value.s, text);
  std::memset(block + text, 0, size - text);
  MemFree(value.s);
  value.s = block;
  return true;
}

}  // namespace

long ObjType::InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (!to) return -1;
  if (!in.tag) {
    out.value = ZeroValue();
    out.tag = IsObjectCode(to->Tag()) ? to : nullptr;
    return out.tag ? 0 : -3;
  }
  // Plain values are converted by kind. For the general type they skip this and are handed on at
  // the end as the same words, not as a copy, with the answer 0.
  if (!IsObjectCode(in.Kind()) && to != KernelType(kKernelAny)) {
    out.value = ZeroValue();
    const int result = ConvertVal(to->GetValueType(), in.Kind(), out.value, in.value);
    out.tag = result >= 0 ? to : nullptr;
    // The conversion leaves a text of its own length, but an array is read over its full size, so
    // the text must be fitted or refused with -2.
    if (out.tag && in.Kind() == kValueString && to->GetValueType() == kValueArray && !FitTextToArray(to, out.value)) {
      out.tag = nullptr;
      return -2;
    }
    return result;
  }
  if (IsObjectCode(in.Kind()) && (!in.Type() || !in.Type()->IsSubtypeOf(to))) {
    out.tag = nullptr;
    out.value = ZeroValue();
    return -1;
  }
  out = in;
  return 0;
}

// ---- Text ----------------------------------------------------------------------------------------

int ObjType::ValueFromName(const char* text, TaggedValue& out, NamedObject* context) {
  return ReadValueFromText(this, text, out, context);
}

void ObjType::ValueName(DynamicString& out, void* address, NamedObject* context) {
  // No address writes nothing at all, unlike a null pointer stored at the address, which texts and
  // objects write as "null".
  if (!address) return;
  const ValueType code = Tag();
  switch (code) {
    case kValueChar: {
      const int8_t c = *static_cast<int8_t*>(address);
      if (c < 21 || c > 126) {
        // The value is widened with its sign and then written unsigned, so -1 comes out as
        // 4294967295. Words are written by the same rule.
        PutNumber(out, uint32_t(int32_t(c)));
      } else if (c == '\\') {
        out.PutString("'\\\\'");
      } else {
        const char quoted[4] = {'\'', char(c), '\'', 0};
        out.PutString(quoted);
      }
      return;
    }
    case kValueByte:
      PutNumber(out, unsigned(*static_cast<uint8_t*>(address)));
      return;
    case kValueWord:
      PutNumber(out, uint32_t(int32_t(int16_t(Load16(address)))));
      return;
    case kValueInt:
      PutNumber(out, int32_t(LoadU32(address)));
      return;
    case kValueFloat: {
      float f;
      std::memcpy(&f, address, sizeof f);
      std::string text = FixedText(f);
      CutFloatingTail(5, text);
      out.PutString(text.c_str());
      return;
    }
    case kValueDouble: {
      std::string text = FixedText(LoadDouble(address));
      // Zeros are cut only behind a decimal point, so 2.500000 becomes 2.5 and 3.000 becomes 3,
      // while 100 keeps its zeros.
      if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
      }
      out.PutString(text.c_str());
      return;
    }
    case kValueString: {
      const auto* text = static_cast<const char*>(LoadPointer(address));
      if (!text) {
        out.PutString("null");
        return;
      }
      if (IsFileNameType(this)) {
        PutEscaped(out, ShortenedPath(text, context).c_str());
        return;
      }
      PutEscaped(out, text);
      return;
    }
    case kValueCounted: {
      const auto* block = static_cast<const char*>(LoadPointer(address));
      // The block starts with its length, and the characters follow the header. The copy adds the
      // closing zero that PutString needs.
      if (block) out.PutString(std::string(block + kCountedHeaderSize, LoadU32(block)).c_str());
      return;
    }
    case kValueBlock:
      out.PutString("null");
      return;
    default:
      break;
  }
  if (!IsObjectCode(code)) return;
  auto* object = static_cast<NamedObject*>(LoadPointer(address));
  if (!object) {
    out.PutString("null");
    return;
  }
  // An object without a name of its own to write, or one marked as a shared reference, is shown by
  // its class, as in [Name].
  if (object->IsAnonymous() || (object->flags & kObjSharedReference)) {
    const char* className = object->MyClassName();
    out.PutChar('[');
    out.PutString(className);
    out.PutChar(']');
    return;
  }
  out.PutString(object->Name());
}

// ---- Icons ---------------------------------------------------------------------------------------

NamedObject* ObjType::LookUpIcon(const char* name, bool open) {
  if (!g_scriptContext || IsAnonymous() || !name) return nullptr;
  if (!open) return g_scriptContext->GetIcon(this, name);
  // The open icon is found under the name with "Open" added: "Folder" looks for "FolderOpen".
  const std::string openName = std::string(name) + "Open";
  return g_scriptContext->GetIcon(this, openName.c_str());
}

NamedObject* ObjType::GetIconData(unsigned long kind) {
  // A null closed icon means nothing has been looked up yet. Both icons are settled together, a
  // failed search being stored as the sentinel, so the lookup runs once for each type.
  if (!closedIcon) {
    const char* name = IsAnonymous() ? nullptr : Name();
    NamedObject* closed = LookUpIcon(name, false);
    NamedObject* open = LookUpIcon(name, true);
    // Fills the super type's icons first, so that its fields can be read directly below. Its
    // sentinel is not inherited as an icon.
    if (superClass) superClass->GetIconData(0);
    if (!closed && superClass && superClass->closedIcon != NoIconSentinel()) closed = superClass->closedIcon;
    if (!open && superClass && superClass->openIcon != NoIconSentinel()) open = superClass->openIcon;
    closedIcon = closed ? closed : NoIconSentinel();
    openIcon = open ? open : NoIconSentinel();
  }
  // A missing open icon falls back to the closed one. The result can be the sentinel, so callers
  // compare it with NoIconSentinel before they use it.
  if ((kind & kIconOpen) && openIcon != NoIconSentinel()) return openIcon;
  return closedIcon;
}

// ---- ObjClass --------------------------------------------------------------------------------------

ObjClass::ObjClass(const char* name) : ObjType(kFirstClassCode, name) {}
// The code passed on is only a placeholder, which Register replaces with the id from the class
// table.
ObjClass::ObjClass(const char* name, ObjType* super) : ObjType(kFirstClassCode, name, super) {}
ObjClass::ObjClass(const char* name, NamedObject* owner, ObjType* super)
    : ObjType(kFirstClassCode, name, owner, super) {}

void ObjClass::Clearance() {
  interfaces.Clearance();
  ObjType::Clearance();
}

unsigned long ObjClass::Call(ObjEnvironment*, NamedObject*, ObjExprTuple*, TypeIO*, TaggedValue&, NamedObject*,
                             NamedObject*) {
  // The plain class has nothing to run; 0 is the answer unless a derived class overrides it.
  return 0;
}

ObjType* ObjClass::FirstIO() { return interfaces.First(); }
ObjType* ObjClass::NextIO() { return interfaces.Next(); }

// Tests `from` first and then goes on with the list's own cursor. Since that cursor is shared by
// all the First and Next methods here, two walks over the same class's interfaces cannot be
// nested.
ObjType* ObjClass::NextMatchingIO(ObjType* from, bool prefix) {
  for (ObjType* io = from; io; io = interfaces.Next())
    if (bool(io->nameFlags & kNamePrefixOperator) == prefix) return io;
  return nullptr;
}

ObjType* ObjClass::FirstPrefixIO() { return NextMatchingIO(interfaces.First(), true); }
// Continues from wherever the cursor stands, so a walk has to begin with the matching First
// method, which sets it back to the start.
ObjType* ObjClass::NextPrefixIO() { return NextMatchingIO(interfaces.Next(), true); }
ObjType* ObjClass::FirstNonPrefixIO() { return NextMatchingIO(interfaces.First(), false); }
ObjType* ObjClass::NextNonPrefixIO() { return NextMatchingIO(interfaces.Next(), false); }
