#include "engine/core/name_table.h"

#include <cstdio>
#include <cstring>

#include "engine/core/core_context.h"
#include "engine/core/named_node.h"

namespace {

constexpr int kPrefixSize = 5;
// A generation takes new entries until this share of its slots is used, so
// probes always meet an empty slot soon.
constexpr long kLoadPercent = 80;

unsigned long HashKey(const char* key) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(key);
  unsigned long h = 0;
  if (IsQualifiedKey(key)) {
    h = 1;
    ++bytes;
  }
  for (; *bytes; ++bytes) h = (h % 257) * *bytes + 1;
  return h;
}

bool IsPrime(long n) {
  if (n < 2) return false;
  for (long d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

long NextPrime(long n) {
  while (!IsPrime(n)) ++n;
  return n;
}

bool IsSynonym(void* ref) { return ref && static_cast<Node*>(ref)->Category() == kSynonymCategory; }

}  // namespace

bool IsQualifiedKey(const char* key) { return key && (key[0] == 1 || key[0] == 2); }

char* QualifyName(char* out, const char* name, long qualifier) {
  unsigned long magnitude = qualifier < 0 ? 0UL - static_cast<unsigned long>(qualifier) : qualifier;
  out[0] = qualifier < 0 ? 2 : 1;
  for (int i = 1; i < kPrefixSize; ++i) {
    out[i] = static_cast<char>(0x80 | (magnitude & 0x7F));
    magnitude >>= 7;
  }
  if (IsQualifiedKey(name)) name += kPrefixSize;
  size_t length = name ? std::strlen(name) : 0;
  if (length > kMaxQualifiedName) length = kMaxQualifiedName;
  if (length) std::memcpy(out + kPrefixSize, name, length);
  out[kPrefixSize + length] = 0;
  return out;
}

VNameTable::VNameTable(long size, NameTableOwner* owner) : owner_(owner) {
  Generation g{0, size < 3 ? 3 : size, 0, {}};
  g.entries.resize(size_t(g.size));
  generations_.push_back(std::move(g));
}

VNameTable::~VNameTable() {
  FreeRootTrees();
  for (Generation& g : generations_) {
    for (Entry& e : g.entries) {
      if (IsSynonym(e.ref)) {
        auto* synonym = static_cast<SynonymNode*>(e.ref);
        synonym->id = 0;  // the entry goes with the table
        synonym->synonyms.Clearance();
        delete synonym;
      }
      MemFree(e.name);
    }
  }
  dummyPool_.Clearance();
}

// Frees the trees whose roots are entered here; their nodes leave the table
// as they go.
void VNameTable::FreeRootTrees() {
  std::vector<NamedNode*> roots;
  auto collect = [&](NamedNode* node) {
    if (node && !node->parent) roots.push_back(node);
  };
  for (Generation& g : generations_) {
    for (Entry& e : g.entries) {
      if (!e.name) continue;
      if (IsSynonym(e.ref)) {
        List<NamedNode*>& list = static_cast<SynonymNode*>(e.ref)->synonyms;
        for (NamedNode* n = list.First(); n; n = list.Next()) collect(n);
      } else {
        collect(static_cast<NamedNode*>(e.ref));
      }
    }
  }
  for (NamedNode* root : roots) TreeNode::Free(root);
}

long VNameTable::Capacity() const {
  const Generation& last = generations_.back();
  return last.offset + last.size;
}

long VNameTable::Count() const {
  long count = 0;
  for (const Generation& g : generations_)
    for (const Entry& e : g.entries)
      if (e.name) ++count;
  return count;
}

VNameTable::Generation& VNameTable::GenerationOf(long id) {
  for (Generation& g : generations_)
    if (id > g.offset && id < g.offset + g.size) return g;
  return generations_.back();
}

VNameTable::Entry* VNameTable::EntryOf(long id) {
  return const_cast<Entry*>(static_cast<const VNameTable*>(this)->EntryOf(id));
}

const VNameTable::Entry* VNameTable::EntryOf(long id) const {
  for (const Generation& g : generations_) {
    const long slot = id - g.offset;
    if (slot > 0 && slot < g.size) return &g.entries[size_t(slot)];
  }
  return nullptr;
}

char* VNameTable::Name(long id) {
  if (id > 0) {
    Entry* e = EntryOf(id);
    if (e && e->name) return e->name;
  }
  char* buffer = SharedTextBuffer();
  std::snprintf(buffer, kTextBufferSize, "#%ld", id < 0 ? -id : id);
  return buffer;
}

long VNameTable::NameLength(const char* key) {
  if (!key) return 0;
  if (IsQualifiedKey(key)) return kPrefixSize + long(std::strlen(key + kPrefixSize));
  return long(std::strlen(key));
}

void* VNameTable::GetEntry(long id) {
  Entry* e = id ? EntryOf(id) : nullptr;
  return e ? e->ref : nullptr;
}

void VNameTable::RefReplace(long id, void* ref) {
  if (Entry* e = EntryOf(id)) e->ref = ref;
}

long VNameTable::IDEnter(const char* key, void* ref, long index) {
  Entry* e = index > 0 ? EntryOf(index) : nullptr;
  char* copy = e ? NewString(size_t(NameLength(key)), key) : nullptr;
  if (!copy) {
    if (owner_) owner_->NameTableFull();
    return 0;
  }
  if (!e->name && !e->removed) GenerationOf(index).used++;
  MemFree(e->name);
  e->name = copy;
  e->ref = ref;
  e->removed = false;
  return index;
}

void VNameTable::IDRemove(long index) {
  if (index < 1) return;
  Entry* e = EntryOf(index);
  if (!e || !e->name) return;
  MemFree(e->name);
  e->name = nullptr;
  e->ref = nullptr;
  e->removed = true;
}

void VNameTable::ProbeGeneration(Generation& g, const char* key, unsigned long hash, bool insert,
                                 long& freeSlot, long& foundSlot) {
  long start = long(hash % static_cast<unsigned long>(g.size));
  if (start == 0) start = g.size - 1;
  const bool acceptsNew = g.used * 100 < g.size * kLoadPercent;
  long s = start;
  do {
    Entry& e = g.entries[size_t(s)];
    if (e.removed) {
      if (insert && !freeSlot) freeSlot = g.offset + s;
    } else if (!e.name) {
      if (insert && !freeSlot && acceptsNew) freeSlot = g.offset + s;
      return;
    } else if (!foundSlot && std::strcmp(e.name, key) == 0) {
      foundSlot = g.offset + s;
      if (!insert || freeSlot) return;
    }
    s = (s + start) % g.size;
  } while (s != 0);
}

// Search mode answers the matching slot; insert mode a free slot, growing
// the table when none is left, and foundSlot tells of a matching entry.
long VNameTable::Probe(const char* key, bool insert, long& foundSlot) {
  foundSlot = 0;
  long freeSlot = 0;
  const unsigned long hash = HashKey(key);
  for (Generation& g : generations_) {
    ProbeGeneration(g, key, hash, insert, freeSlot, foundSlot);
    if (!insert && foundSlot) return foundSlot;
  }
  if (!insert) return 0;
  if (!freeSlot) {
    AddGeneration();
    long ignored = 0;
    ProbeGeneration(generations_.back(), key, hash, true, freeSlot, ignored);
  }
  return freeSlot;
}

void VNameTable::AddGeneration() {
  const Generation& last = generations_.back();
  Generation g{last.offset + last.size, NextPrime(last.size * 2 + 1), 0, {}};
  g.entries.resize(size_t(g.size));
  generations_.push_back(std::move(g));
}

void* VNameTable::Search(const char* key, bool insert, long& slot) {
  if (!key) {
    slot = 0;
    return nullptr;
  }
  long found = 0;
  slot = Probe(key, insert, found);
  return found ? EntryOf(found)->ref : nullptr;
}

void* VNameTable::QualifySearch(const char* name, long qualifier, bool insert) {
  if (!name) return nullptr;
  char key[kQualifiedKeySize];
  long slot = 0;
  return Search(QualifyName(key, name, qualifier), insert, slot);
}

void* VNameTable::Link(const char* name, long qualifier, void* ref) {
  if (!name) return nullptr;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  long slot = 0;
  void* previous = Search(QualifyName(key, name, qualifier), true, slot);
  IDEnter(key, ref, slot);
  return previous;
}

long VNameTable::GetDummyID() {
  GlobalLock lock;
  if (dummyPool_.count > 0) return dummyPool_.data[--dummyPool_.count];
  return -++dummyCounter_;
}

void VNameTable::PoolDummyID(long id) {
  if (id >= 0 || id < kLowestPooledDummy) return;
  GlobalLock lock;
  dummyPool_.Append(id);
}

long VNameTable::EnterNode(const char* key, NamedNode* node) {
  GlobalLock lock;
  long slot = 0;
  void* holder = Search(key, true, slot);
  if (!holder) return IDEnter(key, node, slot);
  SynonymNode* synonym = IsSynonym(holder) ? static_cast<SynonymNode*>(holder)
                                            : new SynonymNode(static_cast<NamedNode*>(holder));
  synonym->AddSynonym(node);
  return synonym->id;
}

long VNameTable::Rename(long index, const char* name) {
  Entry* e = index > 0 ? EntryOf(index) : nullptr;
  if (!e || !e->name || !name) return 0;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  if (IsQualifiedKey(e->name)) {
    std::memcpy(key, e->name, kPrefixSize);
    QualifyName(key, name, 0);
    std::memcpy(key, e->name, kPrefixSize);
  } else {
    size_t length = std::strlen(name);
    if (length > kMaxPlainName) length = kMaxPlainName;
    std::memcpy(key, name, length);
    key[length] = 0;
  }
  long found = 0;
  const long slot = IDEnter(key, e->ref, Probe(key, true, found));
  if (slot && slot != index) IDRemove(index);
  return slot;
}

long VNameTable::RenameFromDummy(long qualifier, const char* name, void* ref) {
  if (!name) return 0;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  long found = 0;
  QualifyName(key, name, qualifier);
  return IDEnter(key, ref, Probe(key, true, found));
}

long VNameTable::ReplaceID(NamedNode* node, long qualifier) {
  const long id = node->id;
  if (id < 0) return id;
  Entry* e = EntryOf(id);
  if (!e || !e->name) return 0;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  QualifyName(key, e->name, qualifier);
  if (IsSynonym(e->ref)) {
    auto* synonym = static_cast<SynonymNode*>(e->ref);
    synonym->RemoveSynonym(node);
    if (synonym->synonyms.Empty()) delete synonym;
  } else {
    IDRemove(id);
  }
  return EnterNode(key, node);
}
