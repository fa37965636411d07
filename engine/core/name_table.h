// The global name table: gives every named node its identifier (the index of
// its entry) and maps names, qualified by the parent's identifier, to nodes.
// Anonymous nodes get negative dummy identifiers from a counter and a pool.
//
// The table is an open hash table of fixed size. When it would be full it
// does not stop the engine: it adds a larger table behind it, whose entries
// are numbered after the first one's, so identifiers of living nodes never
// change.
#pragma once

#include <vector>

#include "engine/core/list.h"

class NamedNode;

// Buffer size that QualifyName needs.
constexpr int kQualifiedKeySize = 520;
// The longest name part of a qualified key and of a renamed plain key.
constexpr int kMaxQualifiedName = 507;
constexpr int kMaxPlainName = 512;
// Dummy identifiers at or above this are pooled when given back.
constexpr long kLowestPooledDummy = -999999;

// Writes the key of `name` under `qualifier` (a 5-byte prefix, then the name).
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

  void* GetEntry(long id);
  void RefReplace(long id, void* ref);
  long IDEnter(const char* key, void* ref, long index);
  void IDRemove(long index);

  // Probes for `key`. Search mode: the matching slot, or 0. Insert mode: a
  // free slot (the table grows when there is none) and the ref of the entry
  // that already holds the key, if any.
  void* Search(const char* key, bool insert, long& slot);
  void* QualifySearch(const char* name, long qualifier, bool insert);
  void* Link(const char* name, long qualifier, void* ref);

  long GetDummyID();
  void PoolDummyID(long id);

  long Rename(long index, const char* name);
  long RenameFromDummy(long qualifier, const char* name, void* ref);
  long ReplaceID(NamedNode* node, long qualifier);

  // Enters `node` under `key`, joining the entry (as a synonym) of the nodes
  // that already hold it. Answers the identifier, 0 on failure.
  long EnterNode(const char* key, NamedNode* node);

  long Capacity() const;  // identifiers run from 1 to Capacity() - 1
  long Count() const;     // live entries

 private:
  struct Entry {
    char* name = nullptr;
    void* ref = nullptr;
    bool removed = false;  // a tombstone: reusable, but probes go on past it
  };
  struct Generation {
    long offset;  // identifier of slot 0
    long size;
    long used = 0;  // slots that are live or removed
    std::vector<Entry> entries;
  };

  Generation& GenerationOf(long id);
  Entry* EntryOf(long id);
  const Entry* EntryOf(long id) const;
  void ProbeGeneration(Generation& g, const char* key, unsigned long hash, bool insert, long& freeSlot,
                       long& foundSlot);
  long Probe(const char* key, bool insert, long& foundSlot);
  void AddGeneration();
  void FreeRootTrees();

  std::vector<Generation> generations_;
  NameTableOwner* owner_;
  long dummyCounter_ = 1;
  DynamicStream<long> dummyPool_{256};
};
