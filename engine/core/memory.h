// Engine memory: every dynamic block, text and node of the engine comes from
// here, so a block may be freed by the engine or by a plug-in alike.
#pragma once

#include <cstddef>

void* MemAlloc(size_t size);
void* MemRealloc(void* block, size_t size);
void MemFree(void* block);
size_t MemCopy(void* destination, const void* source, size_t size);
// How many engine blocks are allocated and not yet freed, in every thread;
// tests compare it before and after to see that what was made is freed.
long MemBlocksInUse();

// New engine strings, owned by the caller and released with MemFree.
char* NewString(size_t length);                     // uninitialised, length + 1 bytes
char* NewString(const char* text);                  // a copy; "" for null
char* NewString(size_t length, const char* from);   // length bytes and a zero
