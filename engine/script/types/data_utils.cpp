/*
 * Wraps the C memory functions so that a length of zero leaves the pointers untouched, and builds
 * an engine string from a list of values.
 */
#include "engine/script/types/data_utils.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/value.h"

const void* DataCopy(void* to, const void* from, size_t length) {
  if (length) std::memcpy(to, from, length);
  return static_cast<const char*>(from) + length;
}

void* DataMove(void* to, const void* from, size_t length) {
  if (length) std::memmove(to, from, length);
  return to;
}

void DataClear(void* block, size_t length) {
  if (length) std::memset(block, 0, length);
}

void DataSet(void* block, unsigned char byte, size_t length) {
  if (length) std::memset(block, byte, length);
}

char* NewString(size_t length, const Value* values) {
  char* text = NewString(length);
  if (!text) return nullptr;
  // Without `values` the text is `length` zeros; otherwise `values` must hold at least `length`
  // entries.
  for (size_t i = 0; i < length; ++i) text[i] = values ? static_cast<char>(values[i].b) : '\0';
  text[length] = 0;
  return text;
}
