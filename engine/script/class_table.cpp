// The context's class table and class lookup by name.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// File names compare without regard to case or to the kind of separator.
bool SameFileName(const char* a, const char* b) {
  // Two null names are unequal as well, so a class without a source file matches no file that a
  // caller asks for.
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    const char x = *a == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(*a)));
    const char y = *b == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(*b)));
    if (x != y) return false;
  }
  return *a == *b;
}

ObjType* AsType(NamedNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && object->IsType() ? static_cast<ObjType*>(object) : nullptr;
}

ObjType* FirstClass(SearchResult& found, const char* file) {
  ObjType* answer = nullptr;
  found.ForEach([&](NamedNode* node) {
    ObjType* type = AsType(node);
    if (answer || !type) return;
    // Without a file the first class in search order wins. With one, a class that is not melted is
    // passed over whatever its name, since only a melted class is compared by source file here.
    if (!file || (type->IsMeltedClass() && SameFileName(type->SourceFile(), file))) answer = type;
  });
  return answer;
}

// The classes last found by name on this thread. An answer holds while
// no class was made, freed, renamed or moved (the class epoch) and the class
// is still the library's child under the same name-table entry: a kept
// answer is checked without reading the name table, which another thread
// may be changing under the global lock.
class FoundClasses {
 public:
  ObjType* Find(const NamedNode* library, const char* name) const {
    // The epoch is compared before entry.type is read, because once the epoch has moved on the
    // pointer may lead to a freed class. A matching entry whose class has another parent or
    // name-table entry by now ends the loop with null, and GetObjectClass then does the full
    // search.
    for (const Entry& entry : entries_)
      if (entry.type && entry.library == library && entry.epoch == ClassEpoch() && std::strcmp(entry.name, name) == 0)
        return entry.type->Parent() == library && entry.type->id == entry.id ? entry.type : nullptr;
    return nullptr;
  }
  void Keep(const NamedNode* library, const char* name, ObjType* type) {
    // The limit is 39 characters and the terminating zero: a name of 40 is not kept and is
    // searched for again at each call. The strcpy below relies on this test.
    if (std::strlen(name) >= sizeof(Entry::name)) return;
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % std::size(entries_);
    entry = {library, ClassEpoch(), type, type->id, {}};
    std::strcpy(entry.name, name);
  }

 private:
  struct Entry {
    const NamedNode* library = nullptr;
    uint64_t epoch = 0;
    ObjType* type = nullptr;
    long id = 0;  // the class's name-table entry, which a new name changes
    char name[40] = {};
  };
  Entry entries_[4];
  size_t next_ = 0;
};

thread_local FoundClasses t_foundClasses;

// Makes `needed` a valid index, growing in whole steps. The comparison is <= because a table of n
// slots ends at index n - 1, so needing index n itself adds a step. New slots are null, which is
// how the methods below recognise a free one.
void GrowClassTable(std::vector<ObjType*>& slots, unsigned long needed) {
  size_t grown = slots.size();
  while (grown <= needed) grown += kClassTableStep;
  slots.resize(grown, nullptr);
}

}  // namespace

void ScriptContext::AddType(unsigned long code, ObjType* type) {
  if (!type) return;
  GrowClassTable(classSlots_, code);
  // Below kFirstClassCode the first class registered under a code keeps the slot; from there on a
  // later class replaces the earlier one.
  if (code >= kFirstClassCode || !classSlots_[code]) classSlots_[code] = type;
  // A fixed identifier at or above the fresh range must never be handed out again.
  if (code >= nextClassId_) nextClassId_ = code + 1;
  if (!(StateFlags & kStateStartUp)) type->classFlags |= kClassBuiltIn;
}

// Freed identifiers are used up first, the last one freed before the others, so an identifier may
// have belonged to another class earlier. nextClassId_ advances only when the free list is empty,
// after the table has been grown to hold it.
unsigned long ScriptContext::AddType(ObjType* type) {
  unsigned long id;
  if (freeClassIds_.count > 0) {
    id = freeClassIds_.data[--freeClassIds_.count];
  } else {
    GrowClassTable(classSlots_, nextClassId_);
    id = nextClassId_++;
  }
  classSlots_[id] = type;
  return id;
}

void ScriptContext::DeleteType(unsigned long id) {
  // Fixed codes and identifiers already free are never handed out again.
  if (id < kFirstClassCode || id >= classSlots_.size() || !classSlots_[id]) return;
  // The emptied slot is what makes a second call for the same identifier return early; otherwise
  // it would be listed as free twice and given to two classes.
  classSlots_[id] = nullptr;
  freeClassIds_.Append(id);
}

ObjType* ScriptContext::ClassTableEntry(unsigned long id) const {
  return id < classSlots_.size() ? classSlots_[id] : nullptr;
}

ObjType* ScriptContext::GetObjectType(unsigned long id) {
  ObjType* type = ClassTableEntry(id);
  return type ? type : KernelTypes[kKernelAny];
}

const char* ScriptContext::GetObjectClassName(unsigned long id) {
  ObjType* type = ClassTableEntry(id);
  return type && !type->IsAnonymous() ? type->Name() : nullptr;
}

std::string ScriptContext::ObjClassName(unsigned long id) {
  const char* name = GetObjectClassName(id);
  return name ? name : "";
}

bool ScriptContext::IsClass(unsigned long id, const char* name) {
  const char* className = GetObjectClassName(id);
  return className && name && std::strncmp(className, name, std::strlen(name)) == 0;
}

// Searches the class library, then lets LoadClassPlugin try and searches once more. Failure is the
// void type and not null, which is why RegisteredType compares with it.
ObjType* ScriptContext::GetObjectClass(const char* name, const char* file) {
  if (!name) return KernelTypes[kKernelVoid];
  const char* lookup = name;
  // After a leading colon the class name is what follows the last quote and any spaces: :"dir/a"
  // Foo looks up Foo. Without a quote there is nothing to look up, and the whole name goes to
  // LoadClassPlugin.
  if (name[0] == ':') {
    const char* quote = std::strrchr(name, '"');
    lookup = nullptr;
    if (quote) {
      lookup = quote + 1;
      while (*lookup == ' ') ++lookup;
    }
  }
  if (lookup && ClassLibrary) {
    // Only a bare name uses the kept classes. A file narrows the search, so its answer must not be
    // kept for the name alone.
    const bool plain = lookup == name && !file;
    if (ObjType* kept = plain ? t_foundClasses.Find(ClassLibrary, name) : nullptr) return kept;
    SearchResult found;
    ClassLibrary->SearchDown(lookup, found);
    if (ObjType* type = FirstClass(found, file)) {
      if (plain) t_foundClasses.Keep(ClassLibrary, name, type);
      return type;
    }
  }
  if (LoadClassPlugin(name) && ClassLibrary) {
    SearchResult found;
    ClassLibrary->SearchDown(lookup ? lookup : name, found);
    if (ObjType* type = FirstClass(found, nullptr)) return type;
  }
  return KernelTypes[kKernelVoid];
}

// The places are tried in order until one has a match. A non-null return means that the match came
// from standardLibrary; null does not mean failure, so callers have to ask `result`.
NamedObject* ScriptContext::SearchGlobalName(const char* name, SearchResult& result) {
  if (!name || !name[0]) return nullptr;
  LookupNamedNode(name, NameTable, result);
  if (!result.Found()) GetClassLibrary()->SearchDown(name, result);
  if (result.Found()) return nullptr;
  if (standardLibrary && standardLibrary->SearchScope(name, nullptr, result, 0) && result.Found())
    return standardLibrary;
  SearchOpenDictionaries(name, result);
  return nullptr;
}

NamedObject* ScriptContext::CreateObject(ObjType* type, const char* name, NamedObject* parent) {
  return type ? type->NewObject(name, parent) : nullptr;
}

const char* ScriptContext::NationTranslation(NamedObject*, const char* text, FontNode*& font) {
  font = nullptr;
  return text;
}

ObjType* PutKernelType(int slot, ObjType* type) {
  // With kNoKernelSlot the type is just passed through. Any other slot must lie within the table
  // and the context must exist, as neither is tested here, unlike in KernelType.
  if (slot != kNoKernelSlot) g_scriptContext->KernelTypes[slot] = type;
  return type;
}

ObjType* KernelType(int slot) {
  if (!g_scriptContext || slot < 0 || slot >= kKernelTypeTableSize) return nullptr;
  return g_scriptContext->KernelTypes[slot];
}

TypeTag* KernelTag(int slot) { return KernelType(slot); }

ObjType* RegisteredType(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

ObjType* RegisteredTypeOr(const char* name, int fallbackSlot) {
  ObjType* type = RegisteredType(name);
  return type ? type : KernelType(fallbackSlot);
}

ObjType* RegisteredTypeOrObject(const char* name) { return RegisteredTypeOr(name, kKernelObject); }
ObjType* RegisteredTypeOrAny(const char* name) { return RegisteredTypeOr(name, kKernelAny); }
