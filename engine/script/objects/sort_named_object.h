// Sorting a list of objects by name.
#pragma once

#include "engine/core/list.h"

class NamedObject;

// Sorts by name, bytewise; anonymous objects come first when ascending and
// last when descending. The list keeps its nodes; their items change.
void SortNamedObject(List<NamedObject*>& list, unsigned char ascending);
