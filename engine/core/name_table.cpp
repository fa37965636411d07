#include "engine/core/name_table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/core/core_context.h"
#include "engine/core/named_node.h"
#include "engine/core/work_counts.h"

namespace {

constexpr int kPrefixSize = 5;
constexpr size_t kMinIndexSize = 16;

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

constexpr int kIdBits = 28;
constexpr uint32_t kIdMask = (1U << kIdBits) - 1;
static_assert(kMaxNameEntries <= long(kIdMask));

uint32_t CellID(uint32_t cell) { return cell & kIdMask; }
uint32_t CellOf(long id, uint64_t hash) { return uint32_t(id) | uint32_t(hash >> 60) << kIdBits; }
bool TagMatches(uint32_t cell, uint64_t hash) { return (cell >> kIdBits) == uint32_t(hash >> 60); }

uint64_t Avalanche(uint64_t x) {
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ULL;
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ULL;
  x ^= x >> 32;
  return x;
}

bool IsSynonym(void* ref) { return ref && static_cast<Node*>(ref)->Category() == kSynonymCategory; }

std::atomic<uint64_t> g_entriesMade{0};

}  // namespace

// A qualified key has a type byte of 1 or 2 and four prefix bytes with bit 7
// set; checking all five keeps a short plain name that happens to begin with
// byte 1 or 2 from being read past its end.
bool IsQualifiedKey(const char* key) {
  if (!key || (key[0] != 1 && key[0] != 2)) return false;
  for (int i = 1; i < kPrefixSize; ++i)
    if (!(key[i] & 0x80)) return false;
  return true;
}

namespace {

// QualifyName, answering the key's length.
size_t WriteQualifiedKey(char* out, const char* name, long qualifier) {
  unsigned long magnitude = qualifier < 0 ? 0UL - static_cast<unsigned long>(qualifier) : qualifier;
  out[0] = qualifier < 0 ? 2 : 1;
  for (int i = 1; i < kPrefixSize; ++i) {
    out[i] = static_cast<char>(0x80 | (magnitude & 0x7F));
    magnitude >>= 7;
  }
  if (IsQualifiedKey(name)) name += kPrefixSize;
  const size_t length = name ? strnlen(name, kMaxQualifiedName) : 0;
  if (length) std::memcpy(out + kPrefixSize, name, length);
  out[kPrefixSize + length] = 0;
  return kPrefixSize + length;
}

}  // namespace

char* QualifyName(char* out, const char* name, long qualifier) {
  WriteQualifiedKey(out, name, qualifier);
  return out;
}

// Eight bytes at a time, each word folded in with a multiply; the final
// avalanche spreads every input bit over the low bits that pick the cell.
uint64_t VNameTable::HashKey(const char* key) { return HashKey(key, std::strlen(key)); }

uint64_t VNameTable::HashKey(const char* key, size_t length) {
  uint64_t h = kMultiplier ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, key + i, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  for (; i < length; ++i) tail = tail << 8 | static_cast<unsigned char>(key[i]);
  h = (h ^ tail) * kMultiplier;
  return Avalanche(h);
}

VNameTable::VNameTable(long size, NameTableOwner* owner) : owner_(owner) {
  const size_t expected = size_t(std::clamp(size, 1L, kMaxNameEntries));
  entries_.reserve(expected + 1);
  entries_.emplace_back();  // identifier 0 means "none"
  index_.resize(std::max(kMinIndexSize, std::bit_ceil(expected * 2)));
}

VNameTable::~VNameTable() {
  FreeRootTrees();
  for (Entry& e : entries_) {
    if (!e.name) continue;
    if (IsSynonym(e.ref)) {
      auto* synonym = static_cast<SynonymNode*>(e.ref);
      synonym->id = 0;  // the entry goes with the table
      synonym->synonyms.Clearance();
      delete synonym;
    }
    keys_.Release(e.name);
  }
  dummyPool_.Clearance();
}

// Frees the trees whose roots are entered here; their nodes leave the table
// as they go. A root may hold several entries (links), so each is freed once.
void VNameTable::FreeRootTrees() {
  std::vector<NamedNode*> roots;
  auto collect = [&](NamedNode* node) {
    if (node && !node->parent) roots.push_back(node);
  };
  for (Entry& e : entries_) {
    if (!e.name) continue;
    if (IsSynonym(e.ref)) {
      List<NamedNode*>& list = static_cast<SynonymNode*>(e.ref)->synonyms;
      for (NamedNode* n = list.First(); n; n = list.Next()) collect(n);
    } else {
      collect(static_cast<NamedNode*>(e.ref));
    }
  }
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  for (NamedNode* root : roots) TreeNode::Free(root);
}

long VNameTable::Capacity() const {
  GlobalLock lock;
  return long(entries_.size());
}

uint64_t NameEntriesMade() { return g_entriesMade.load(std::memory_order_relaxed); }

std::atomic<uint64_t> work_counts::g_tableChanges{0};
std::atomic<uint64_t> work_counts::g_unlistedNameChanges{0};

void CountNameTableChange() {
  // Written only under the global lock: no atomic add needed.
  auto& count = work_counts::g_tableChanges;
  count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void CountUnlistedNameChange() {
  // Written only under the global lock, as the table changes are.
  auto& count = work_counts::g_unlistedNameChanges;
  count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

long VNameTable::Count() const {
  GlobalLock lock;
  return count_;
}

VNameTable::Entry* VNameTable::EntryOf(long id) {
  return id > 0 && size_t(id) < entries_.size() ? &entries_[size_t(id)] : nullptr;
}

// The oldest live entry holding `key`, or 0.
long VNameTable::Find(const char* key, uint64_t hash) const {
  const size_t mask = index_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Cell cell = index_[i];
    if (!cell) return 0;
    if (!TagMatches(cell, hash)) continue;
    const Entry& e = entries_[CellID(cell)];
    if (e.hash == hash && std::strcmp(e.name, key) == 0) return CellID(cell);
  }
}

// The identifier the next entry takes: the last one given back, else a new
// one; 0 when the identifiers are used up.
long VNameTable::FreeID() const {
  if (!freeIDs_.empty()) return freeIDs_.back();
  return long(entries_.size()) <= kMaxNameEntries ? long(entries_.size()) : 0;
}

// Linear probing puts an entry behind every entry of the same key, so the
// older ones are found first.
void VNameTable::Index(long id) {
  if (size_t(count_ + 1) * 2 > index_.size()) GrowIndex();
  const size_t mask = index_.size() - 1;
  const uint64_t hash = entries_[size_t(id)].hash;
  size_t i = hash & mask;
  while (index_[i]) i = (i + 1) & mask;
  index_[i] = CellOf(id, hash);
}

// Takes the entry's cell out and moves the later cells of its run back
// (keeping their order), so no search needs a tombstone.
void VNameTable::Unindex(long id) {
  const size_t mask = index_.size() - 1;
  size_t hole = entries_[size_t(id)].hash & mask;
  while (CellID(index_[hole]) != uint32_t(id)) hole = (hole + 1) & mask;
  for (size_t next = (hole + 1) & mask; index_[next]; next = (next + 1) & mask) {
    const size_t home = entries_[CellID(index_[next])].hash & mask;
    // The cell may move back unless its home lies after the hole, up to it.
    const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (stays) continue;
    index_[hole] = index_[next];
    hole = next;
  }
  index_[hole] = 0;
}

// Doubles the index. The cells are moved in probe order, starting after an
// empty cell, so entries of one key keep their order.
void VNameTable::GrowIndex() {
  std::vector<Cell> old(index_.size() * 2);
  old.swap(index_);
  const size_t mask = index_.size() - 1;
  size_t start = 0;
  while (old[start]) ++start;
  for (size_t k = 1; k <= old.size(); ++k) {
    const Cell cell = old[(start + k) % old.size()];
    if (!cell) continue;
    size_t i = entries_[CellID(cell)].hash & mask;
    while (index_[i]) i = (i + 1) & mask;
    index_[i] = cell;
  }
}

char* VNameTable::Name(long id) {
  GlobalLock lock;
  if (Entry* e = EntryOf(id); e && e->name) return e->name;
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
  GlobalLock lock;
  Entry* e = EntryOf(id);
  return e ? e->ref : nullptr;
}

void VNameTable::RefReplace(long id, void* ref) {
  GlobalLock lock;
  if (Entry* e = EntryOf(id); e && e->name) e->ref = ref;
  CountNameTableChange();
}

long VNameTable::IDEnter(const char* key, void* ref, long index) {
  return EnterKey(key, key ? HashKey(key) : 0, ref, index);
}

long VNameTable::EnterKey(const char* key, uint64_t hash, void* ref, long index) {
  GlobalLock lock;
  const bool valid = key && index > 0 && index <= kMaxNameEntries && size_t(index) <= entries_.size();
  char* copy = valid ? keys_.Copy(key, size_t(NameLength(key))) : nullptr;
  if (!copy) {
    if (owner_) owner_->NameTableFull();
    return 0;
  }
  if (size_t(index) == entries_.size()) {
    entries_.emplace_back();
  } else if (Entry& e = entries_[size_t(index)]; e.name) {
    Unindex(index);
    keys_.Release(e.name);
    --count_;
  } else {
    freeIDs_.erase(std::find(freeIDs_.rbegin(), freeIDs_.rend(), uint32_t(index)).base() - 1);
  }
  Entry& e = entries_[size_t(index)];
  e.name = copy;
  e.ref = ref;
  e.hash = hash;
  Index(index);
  ++count_;
  CountNameTableChange();
  // Written only under the global lock: no atomic add needed.
  g_entriesMade.store(g_entriesMade.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  return index;
}

void VNameTable::IDRemove(long index) {
  GlobalLock lock;
  Entry* e = EntryOf(index);
  if (!e || !e->name) return;
  Unindex(index);
  keys_.Release(e->name);
  *e = Entry{};
  freeIDs_.push_back(uint32_t(index));
  --count_;
  CountNameTableChange();
}

void* VNameTable::Search(const char* key, bool insert, long& slot) {
  if (!key) {
    slot = 0;
    return nullptr;
  }
  return SearchKey(key, HashKey(key), insert, slot);
}

void* VNameTable::SearchKey(const char* key, uint64_t hash, bool insert, long& slot) {
  GlobalLock lock;
  const long found = Find(key, hash);
  slot = insert ? FreeID() : found;
  return found ? entries_[size_t(found)].ref : nullptr;
}

void* VNameTable::QualifySearch(const char* name, long qualifier, bool insert) {
  if (!name) return nullptr;
  char key[kQualifiedKeySize];
  const size_t length = WriteQualifiedKey(key, name, qualifier);
  long slot = 0;
  return SearchKey(key, HashKey(key, length), insert, slot);
}

void* VNameTable::Link(const char* name, long qualifier, void* ref, long& slot) {
  slot = 0;
  if (!name) return nullptr;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  void* previous = Search(QualifyName(key, name, qualifier), true, slot);
  slot = IDEnter(key, ref, slot);
  return previous;
}

long VNameTable::GetDummyID() {
  GlobalLock lock;
  CountUnlistedNameChange();
  if (dummyPool_.count > 0) return dummyPool_.data[--dummyPool_.count];
  return -++dummyCounter_;
}

void VNameTable::PoolDummyID(long id) {
  if (id >= 0 || id < kLowestPooledDummy) return;
  GlobalLock lock;
  CountUnlistedNameChange();
  dummyPool_.Append(id);
}

long VNameTable::EnterNode(const char* key, NamedNode* node) {
  GlobalLock lock;
  const uint64_t hash = HashKey(key);
  const long found = Find(key, hash);
  void* holder = found ? entries_[size_t(found)].ref : nullptr;
  // A link entry (a node entered under a second key) is no holder to share
  // with: the new entry comes after it and is found once the link is gone.
  const bool linked = holder && !IsSynonym(holder) && static_cast<NamedNode*>(holder)->id != found;
  if (!holder || linked) return EnterKey(key, hash, node, FreeID());
  SynonymNode* synonym = IsSynonym(holder) ? static_cast<SynonymNode*>(holder)
                                            : new SynonymNode(static_cast<NamedNode*>(holder));
  synonym->AddSynonym(node);
  CountNameTableChange();
  return synonym->id;
}

long VNameTable::Rename(long index, const char* name) {
  if (!name) return 0;
  GlobalLock lock;
  Entry* e = EntryOf(index);
  if (!e || !e->name) return 0;
  char key[kQualifiedKeySize];
  if (IsQualifiedKey(e->name)) {
    QualifyName(key, name, 0);
    std::memcpy(key, e->name, kPrefixSize);
  } else {
    const size_t length = strnlen(name, kMaxPlainName);
    std::memcpy(key, name, length);
    key[length] = 0;
  }
  const long slot = IDEnter(key, e->ref, FreeID());  // may move the entries: e is stale after this
  if (slot && slot != index) IDRemove(index);
  return slot;
}

long VNameTable::RenameFromDummy(long qualifier, const char* name, void* ref) {
  if (!name) return 0;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  QualifyName(key, name, qualifier);
  return IDEnter(key, ref, FreeID());
}

long VNameTable::ReplaceID(NamedNode* node, long qualifier) {
  GlobalLock lock;
  const long id = node->id;
  if (id < 0) return id;
  Entry* e = EntryOf(id);
  if (!e || !e->name) return 0;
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
