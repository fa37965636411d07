// Raw memory helpers for reading and writing records, and the text made
// from the low bytes of a list of values.
#pragma once

#include <cstddef>

union Value;

// Copies length bytes forward; answers the source advanced by length.
const void* DataCopy(void* to, const void* from, size_t length);
// Overlap-safe copy; answers `to`.
void* DataMove(void* to, const void* from, size_t length);
void DataClear(void* block, size_t length);
void DataSet(void* block, unsigned char byte, size_t length);
// The low byte of each value, then a terminating zero (engine memory).
char* NewString(size_t length, const Value* values);
