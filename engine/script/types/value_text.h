// The text a script writes for a value, for listings of defaults (the class
// reference, the registered-defaults check).
#pragma once

#include <string>

#include "engine/script/types/value.h"

// A tuple without a block of its own stands for the tuple's zero; a null
// pointer of a kind that points (a text, an object) reads "none"; a code
// that no enumerator names reads as its number.
std::string ValueText(TaggedValue value);
