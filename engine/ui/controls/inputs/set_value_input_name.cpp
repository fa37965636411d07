#include "engine/ui/controls/inputs/set_value_input_name.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/value_blocks.h"

namespace {

uint32_t EntryCount(const void* block) { return block ? LoadU32(block) : 0; }

const char* EntryAt(const void* block, uint32_t index) {
  return static_cast<const char*>(block) + kStreamHeaderSize + size_t(index) * kEntryBytes;
}

}  // namespace

std::vector<SetValueInputEntry> SetValueInputEntries(const void* block) {
  std::vector<SetValueInputEntry> entries(EntryCount(block));
  for (uint32_t i = 0; i < entries.size(); ++i) {
    const char* at = EntryAt(block, i);
    uint16_t on = 0;
    entries[i].val = static_cast<int32_t>(LoadU32(at + kEntryValOffset));
    entries[i].alt_name = static_cast<const char*>(LoadPointer(at + kEntryAltNameOffset));
    std::memcpy(&on, at + kEntryOnOffset, sizeof on);
    entries[i].on = (on & 0xFF) != 0;
  }
  return entries;
}

void FreeSetValueInputEntries(void* block) {
  for (uint32_t i = 0; i < EntryCount(block); ++i) MemFree(LoadPointer(EntryAt(block, i) + kEntryAltNameOffset));
  MemFree(block);
}

ObjType* RegisterSetValueInputName() {
  auto* entry = new TypeTuple("SetValueInputName");
  auto* none = static_cast<ObjExpr*>(nullptr);
  entry->AddElement("val", KernelType(kKernelInt), kEntryValOffset, none);
  entry->AddElement("alt_name", KernelType(kKernelString), kEntryAltNameOffset, none);
  entry->AddElement("on", KernelType(kKernelBool), kEntryOnOffset, none);
  entry->Initialize();
  if (ElementSize(entry) != kEntryBytes) return nullptr;
  return new TypeStream(nullptr, entry);
}
