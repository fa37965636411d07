// The line effect classes; none is built yet.
#include "engine/3d/scene/scene_classes.h"

void InitializeLightningClasses() {}
