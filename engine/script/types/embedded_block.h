// Instances that are blocks embedded in their record (tuples and fixed
// arrays): reading hands out the block's address or a deep copy of it;
// storing copies a source block of the type into place and frees it.
#pragma once

#include "engine/script/types/value.h"

// `out` gets `type`'s tag and the embedded block at `address`, a deep copy
// when asked; answers the type's static size (0 for a null address).
unsigned GetEmbeddedBlock(ObjType* type, void* address, TaggedValue& out, unsigned char deepCopy);
// Stores `in` into the block at `address`, copying `bytes` bytes. A source
// of another type is first deep-copied into `type`; a source that cannot be,
// or that is no block at all, is refused (false) and nothing changes. A null source clears the old
// contents and answers false, as does the instance's own block. On success
// `in` is emptied: what it owned now lives in the instance.
bool SetEmbeddedBlock(ObjType* type, void* address, TaggedValue& in, NamedObject* owner, unsigned bytes);
