// A folder the table has no row for.
#include "engine/core/memory.h"
