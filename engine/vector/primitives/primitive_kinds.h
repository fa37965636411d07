// The kinds of outline primitive as the script sees them: the flat kinds
// and their 3D twins, registered with their shape parameters.
#pragma once

#include "engine/vector/primitives/centred_primitive.h"
#include "engine/vector/primitives/outline_circle.h"
#include "engine/vector/primitives/outline_polygon.h"
#include "engine/vector/primitives/outline_primitive_3d.h"
#include "engine/vector/primitives/outline_rect.h"

// Registers "OutlinePrimitive", "OutlinePrimitive3D", "RectCornerStyle"
// and the kinds.
void InitializeOutlinePrimitiveClasses();
