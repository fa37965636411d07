// The indexed geometry classes in their binding order.
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/scene_classes.h"

void InitializeIndexedGeometryClasses() { RegisterFaceSetClasses(); }
