// The script classes of the parametric surfaces.
#pragma once

// "Surface" (on "Object"), once per context.
void InitializeSurfaceClasses();
