#include "engine/3d/geometry/point_set.h"

// The point and line sets join with their own classes; until then there is
// nothing to register.
void RegisterPointSetClasses() {}
