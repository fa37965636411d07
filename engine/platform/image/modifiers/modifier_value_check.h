// The check of a filter attribute that a script may set to any number: a
// value outside the range the filter works with is logged, and the filter
// then leaves the picture as it is.
#pragma once

#include <cstdint>

class NamedObject;

// True when low <= value <= high; otherwise logs which attribute of which
// filter object was refused and answers false.
bool ModifierValueInRange(NamedObject& filter, const char* className, const char* attribute, int64_t value,
                          int64_t low, int64_t high);
