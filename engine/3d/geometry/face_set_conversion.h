// Turning scene nodes into face sets: the steps the nodes' conversions
// share. The conversions themselves are the nodes' ToFaceSet overrides
// (face_set_conversion.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"

class FaceSet;
class Object3D;
struct XYZMatrix;

// The drawn range of a grid: first row and column, end row and column
// (exclusive).
struct GridRange {
  int fromRow = 0;
  int fromColumn = 0;
  int toRow = 0;
  int toColumn = 0;
  int Rows() const { return toRow - fromRow; }
  int Columns() const { return toColumn - fromColumn; }
};

// What the conversion of a grid collects: the distinct points, the face
// list (each face ended by -1), the grid index of each point's colour, and
// the point number of every grid vertex of the range (row after row).
struct GridCollection {
  std::vector<XYZ> points;
  std::vector<int32_t> faces;
  std::vector<int32_t> colourIndices;
  std::vector<int32_t> vertexMap;
};

// One point per grid vertex of the range, except where a closed grid
// repeats itself: the closing column of a row takes the row's first point,
// the closing row takes the first row's points. A closing vertex adds no
// colour index either, so that the colours stay one per point.
void CollectGridPoints(const XYZMatrix& grid, const GridRange& range, bool rowsClosed, bool columnsClosed,
                       GridCollection& out);
// One face per grid cell of the range, corners (r-1, c-1), (r-1, c), (r, c),
// (r, c-1); of a corner pair that lies on one point only one is kept, so a
// pole row gives triangles. Frees the vertex map.
void CollectGridFaces(const XYZMatrix& grid, const GridRange& range, GridCollection& out);
// Moves every point of the face set by its own placement and then by
// `matrix`, and resets the placement (centre 0, scale 1, angle 0).
void BakeMatrixIntoPoints(FaceSet* faces, const Matrix4& matrix);
// Copies the source's control nodes (private copies apart) into the
// target's; an animation of the source animates the target instead.
void CopyControlNodesToFaceSet(Object3D* source, FaceSet* target);
