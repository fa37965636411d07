// The global name table: gives every named node its identifier (the number of
// its entry) and maps names, qualified by the parent's identifier, to nodes.
// Anonymous nodes get negative dummy identifiers from a counter and a pool.
//
// Entries live in an array indexed by identifier; a separate open hash index
// (linear probing, rehashed as it grows) finds them by key. Identifiers of
// living nodes therefore never change when the table grows, and the numbers
// of removed entries are reused.
//
// Threads: the object model belongs to the main thread. A worker thread
// touches it only under the global lock (GlobalLock), reads included, or
// works on data of its own. Every operation of the table takes the (recursive)
// global lock itself; a caller that reads a key or an entry and then acts on
// it holds the lock around both.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/key_store.h"
#include "engine/core/list.h"

class NamedNode;

// Buffer size that QualifyName needs.
constexpr int kQualifiedKeySize = 520;
// The longest name part of a qualified key and of a renamed plain key.
constexpr int kMaxQualifiedName = 507;
constexpr int kMaxPlainName = 512;
// Dummy identifiers at or above this are pooled when given back.
constexpr long kLowestPooledDummy = -999999;
// Qualified keys hold the low 28 bits of the parent's identifier, so
// identifiers stay below 2^28.
constexpr long kMaxNameEntries = (1L << 28) - 1;

// Writes the key of `name` under `qualifier` (a 5-byte prefix, then the name
// cut to kMaxQualifiedName bytes) into `out` of kQualifiedKeySize bytes.
char* QualifyName(char* out, const char* name, long qualifier);
bool IsQualifiedKey(const char* key);

// The one who hears of a table that cannot take a name (the context that
// made it); the table itself then answers 0.
class NameTableOwner {
 public:
  virtual void NameTableFull() = 0;

 protected:
  ~NameTableOwner() = default;
};

class VNameTable {
 public:
  explicit VNameTable(long size, NameTableOwner* owner = nullptr);
  ~VNameTable();
  VNameTable(const VNameTable&) = delete;
  VNameTable& operator=(const VNameTable&) = delete;

  // The raw key of a positive identifier; "#n" (in the shared text buffer)
  // for -n and for any identifier that is no entry.
  char* Name(long id);
  static long NameLength(const char* key);
  // The hash of a key (all of its bytes).
  static uint64_t HashKey(const char* key);
  static uint64_t HashKey(const char* key, size_t length);

  void* GetEntry(long id);
  void RefReplace(long id, void* ref);
  long IDEnter(const char* key, void* ref, long index);
  void IDRemove(long index);

  // Looks `key` up and answers the ref of the oldest entry that holds it.
  // Search mode: `slot` is that entry's identifier, or 0. Insert mode: `slot`
  // is the identifier the next IDEnter may take; an entry entered there is
  // found only after the older ones of the same key.
  void* Search(const char* key, bool insert, long& slot);
  void* QualifySearch(const char* name, long qualifier, bool insert);
  // Enters a further entry for `ref` under (qualifier, name); `slot` receives
  // its identifier (0 on failure). Answers the ref of an older holder.
  void* Link(const char* name, long qualifier, void* ref, long& slot);

  long GetDummyID();
  void PoolDummyID(long id);

  long Rename(long index, const char* name);
  long RenameFromDummy(long qualifier, const char* name, void* ref);
  long ReplaceID(NamedNode* node, long qualifier);

  // Enters `node` under `key`, joining the entry (as a synonym) of the nodes
  // that already hold it. Answers the identifier, 0 on failure.
  long EnterNode(const char* key, NamedNode* node);

  long Capacity() const;  // identifiers in use or reusable run from 1 to Capacity() - 1
  long Count() const;     // live entries

 private:
  struct Entry {
    char* name = nullptr;  // null: free
    void* ref = nullptr;
    uint64_t hash = 0;
  };
  // A cell of the hash index holds an entry's identifier (28 bits; 0: empty)
  // and 4 high bits of its hash, which spare most key comparisons. Four
  // bytes a cell keep the index small enough to stay in the cache.
  using Cell = uint32_t;

  Entry* EntryOf(long id);
  // IDEnter with the key's hash known.
  long EnterKey(const char* key, uint64_t hash, void* ref, long index);
  void* SearchKey(const char* key, uint64_t hash, bool insert, long& slot);
  long Find(const char* key, uint64_t hash) const;
  long FreeID() const;
  void Index(long id);
  void Unindex(long id);
  void GrowIndex();
  void FreeRootTrees();

  KeyStore keys_;               // the entries' names
  std::vector<Entry> entries_;  // entry 0 is never used
  std::vector<uint32_t> freeIDs_;
  std::vector<Cell> index_;     // a power of two in size
  long count_ = 0;
  NameTableOwner* owner_;
  long dummyCounter_ = 1;
  DynamicStream<long> dummyPool_{256};
};
