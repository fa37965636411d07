// The script classes of vector objects with their enumerations and sets:
// "VGraph", the pen's styles, the fills, "VObject", "VShape", "VGroup",
// "VTween" and the hotspot classes, with the attributes that place, size
// and draw them.
#pragma once

void InitializeVectorClasses();
