// The script classes of the parametric surfaces.
#pragma once

// "Surface" (on "Object"), the cubic surfaces, "KPSurface" and
// "SurfaceModified", once per context.
void InitializeSurfaceClasses();
// "SurfaceBetween", "Cone", "Sphere", "Plane", "Box", "Cylinder" and
// "ElevationGrid" (on "Surface"), then "ElevationBSpline" and "ElevationCR"
// (on "ElevationGrid"), then "ExtrusionSurface" with its set
// "ExtrusionStyle" and "SweepSurface" (on "Surface"); once per context,
// after "Surface".
void InitializeSurfaceShapeClasses();
// "TerrainSurface" (on "ElevationGrid"), after the surface kinds.
void InitializeTerrainSurfaceClass();
