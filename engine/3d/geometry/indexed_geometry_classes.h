// The registration of the indexed-geometry script classes.
#pragma once

// Registers "IndexedGeometry", "ShapeHint", "PointSet", "LineSet",
// "FaceSet", "PrimitiveFace", "IndexedFace", "GeoBox", "Pyramid", "GeoTube",
// "GeoTorus", "GeoSphere", "Tetrahedron", "Octahedron", "Dodecahedron",
// "Icosahedron", "GeoCylinder", "IndexStyle" and "GeoPlane", in this order
// (a class finds its base by name). "Geometry" must exist; a second call
// registers nothing.
void InitializeIndexedGeometryClasses();
