// Running counts of engine operations whose number matters for speed, for
// benchmarks to read before and after a piece of work, and for answers
// remembered across work to know they still hold. Every thread adds to
// them; they are relaxed counts and order nothing.
#pragma once

#include <atomic>
#include <cstdint>

namespace work_counts {
extern std::atomic<uint64_t> g_listItemsScanned;
// Read inline: every kept search answer reads both before it is used again.
extern std::atomic<uint64_t> g_tableChanges;
extern std::atomic<uint64_t> g_unlistedNameChanges;
}  // namespace work_counts

// Entries made by every name table of the process so far.
uint64_t NameEntriesMade();
// How often any thread has taken the global lock so far, nested entries
// included.
uint64_t GlobalLockEntries();
// How often a thread has taken the global lock while it held it not yet:
// the entries that wait for the lock, which nested entries never do.
uint64_t GlobalLockAcquisitions();
// How often the name tables have changed what a search may find (entries
// made, given up or pointed at another node, synonyms joined or left): a
// search's answer remembered with this count holds while the count stays.
// Counted under the global lock.
inline uint64_t NameTableChanges() { return work_counts::g_tableChanges.load(std::memory_order_relaxed); }
void CountNameTableChange();
// How often a name outside the tables' entries has changed: a node that
// kept its name itself (a member copied into a new object) let it go, or an
// anonymous node's dummy identifier was given out or taken back. Only a
// search that starts from or found a node without an entry can be touched
// by it: an answer whose nodes all have entries holds while
// NameTableChanges stays, as letting such a node go changes the tables.
// Counted under the global lock.
inline uint64_t UnlistedNameChanges() { return work_counts::g_unlistedNameChanges.load(std::memory_order_relaxed); }
void CountUnlistedNameChange();

// Items that searches of a List (Contains, Remove, the searches by item)
// have stepped over so far: a list that every object enters and leaves and
// that is searched each time shows here as work growing with the square of
// the number of objects. Added without a lock, so threads searching at once
// may lose a count.
uint64_t ListItemsScanned();
inline void CountListItemsScanned(uint64_t items) {
  auto& count = work_counts::g_listItemsScanned;
  count.store(count.load(std::memory_order_relaxed) + items, std::memory_order_relaxed);
}
