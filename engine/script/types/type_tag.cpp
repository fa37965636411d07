#include "engine/script/types/type_tag.h"

#include "engine/core/memory.h"

void TypeTag::FreeInstance(void* block) { MemFree(block); }
