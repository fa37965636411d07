// The script classes of the parametric surfaces.
#pragma once

// "Surface" (on "Object"), the cubic surfaces, "KPSurface" and
// "SurfaceModified", once per context.
void InitializeSurfaceClasses();
// "SurfaceBetween", "Cone", "Sphere", "Plane", "Box", "Cylinder" and
// "ElevationGrid" (on "Surface"), then "ElevationBSpline" and "ElevationCR"
// (on "ElevationGrid"); once per context, after "Surface".
void InitializeSurfaceShapeClasses();
// "TerrainSurface" (on "ElevationGrid"), after the surface kinds.
void InitializeTerrainSurfaceClass();
