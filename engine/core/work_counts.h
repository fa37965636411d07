// Running counts of engine operations whose number matters for speed, for
// benchmarks to read before and after a piece of work. Every thread adds to
// them; they are relaxed counts and order nothing.
#pragma once

#include <cstdint>

// Entries made by every name table of the process so far.
uint64_t NameEntriesMade();
// How often any thread has taken the global lock so far, nested entries
// included.
uint64_t GlobalLockEntries();
