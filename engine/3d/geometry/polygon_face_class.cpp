// The polygon face and 3D text classes; none is built yet.
#include "engine/3d/scene/scene_classes.h"

void InitializePolygonFaceClasses() {}
