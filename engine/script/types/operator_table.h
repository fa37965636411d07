// The operator tables of the built-in type classes: which operator texts a
// type performs. Only the exact texts of a table are accepted.
#pragma once

#include <cstring>
#include <initializer_list>

inline bool InOperatorTable(const char* op, std::initializer_list<const char*> table) {
  if (!op) return false;
  for (const char* entry : table)
    if (std::strcmp(op, entry) == 0) return true;
  return false;
}
