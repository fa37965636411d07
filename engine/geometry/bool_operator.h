// The kinds of combination of two areas or two solids: the values of the
// script enumeration "BoolOperator".
#pragma once

#include <cstdint>

enum BoolOperator : int16_t {
  kBoolAnd = 0,   // intersection
  kBoolOr = 1,    // union
  kBoolDiff = 2,  // the first minus the second
};
