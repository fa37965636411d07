// Sorting a list of objects by name.
#pragma once

#include <string>

#include "engine/core/list.h"

class NamedObject;

// Sorts by name, bytewise; anonymous objects come first when ascending and
// last when descending. The list keeps its nodes; their items change.
void SortNamedObject(List<NamedObject*>& list, unsigned char ascending);

// The sort key of a text: the leading run of characters that are neither
// digits nor "." is kept, a following run of digits (at most 255) is padded
// on the left with "0" to six digits, the rest follows; keys compare
// bytewise, so "Photo9" sorts before "Photo10".
std::string MakeTextSortKey(const char* text);
