// The script classes of vector objects: the set "VShapeStyle", "VGraph",
// "VObject" and "VShape" with the attributes that place, size and draw
// them.
#pragma once

void InitializeVectorObjectClasses();
