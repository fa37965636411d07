// Reaches up from the pictures into the drawing devices.
#include "engine/platform/draw/color.h"
