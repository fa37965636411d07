// Point and line sets: indexed geometry drawn as points and as lines.
#pragma once

// The script classes "PointSet" then "LineSet" (on "IndexedGeometry").
void RegisterPointSetClasses();
