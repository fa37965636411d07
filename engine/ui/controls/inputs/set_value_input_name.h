// The tuple "SetValueInputName": one name a SetValueInput offers. Its
// stream blocks are read here by a fixed layout, which the registration
// checks against the tuple type it makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An element of the stream as it lies in the block.
struct SetValueInputEntry {
  int32_t val = 0;                 // an enumeration's code, or a set value with the member's bit
  const char* alt_name = nullptr;  // the caption instead of the name; not owned
  bool on = false;
};

// Offsets of the elements inside one tuple, and the tuple's size.
constexpr size_t kEntryValOffset = 0;
constexpr size_t kEntryOnOffset = 4;
constexpr size_t kEntryAltNameOffset = 8;
constexpr size_t kEntryBytes = 16;

// The entries of a stream block (null: none).
std::vector<SetValueInputEntry> SetValueInputEntries(const void* block);
// Frees the captions and the block.
void FreeSetValueInputEntries(void* block);

// Registers the tuple type and its stream; the stream, or null when the
// tuple's layout is not the one the entries are read by.
class ObjType;
ObjType* RegisterSetValueInputName();
