// Running counts of engine operations whose number matters for speed, for
// benchmarks to read before and after a piece of work, and for answers
// remembered across work to know they still hold. Every thread adds to
// them; they are relaxed counts and order nothing.
#pragma once

#include <cstdint>

// Entries made by every name table of the process so far.
uint64_t NameEntriesMade();
// How often any thread has taken the global lock so far, nested entries
// included.
uint64_t GlobalLockEntries();
// How often the name tables have changed what a search may find (entries
// made, given up or pointed at another node, synonyms joined or left, dummy
// identifiers given out or taken back): a search's answer remembered with
// this count holds while the count stays. Counted under the global lock.
uint64_t NameTableChanges();
void CountNameTableChange();
