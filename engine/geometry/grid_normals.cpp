#include "engine/geometry/grid_normals.h"

#include <cstddef>
#include <cstring>
#include <optional>

#include "engine/core/memory.h"
#include "engine/geometry/vector_geometry.h"

namespace {

// Grids larger than this are refused rather than allocated.
constexpr int64_t kMaxNormalGridPoints = int64_t{1} << 26;

// The index of the neighbour of index k at offset step (-1 or +1) along a
// direction of n points: across a closed border it wraps to the second or
// the second-to-last point, across an open one there is none.
std::optional<int> NeighbourIndex(int k, int step, int n, bool closed) {
  int next = k + step;
  if (next >= 0 && next < n) return next;
  if (!closed) return std::nullopt;
  return next < 0 ? n - 2 : 1;
}

XYZ NeighbourOffset(XYZ a, XYZ b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

XYZ NormalCross(XYZ a, XYZ b) {
  XYZ out;
  CrossProduct(a, b, out);
  return out;
}

bool DirectionUsable(int n, bool closed) { return closed ? n >= 3 : n >= 2; }

XYZMatrix* NewNormalGrid(int rows, int columns) {
  const size_t size = sizeof(XYZMatrix) + size_t(int64_t(rows) * columns) * sizeof(XYZ);
  auto* grid = static_cast<XYZMatrix*>(MemAlloc(size));
  if (!grid) return nullptr;
  std::memset(grid, 0, size);
  grid->rows = rows;
  grid->columns = columns;
  return grid;
}

}  // namespace

void CalculateNormals(const XYZMatrix* grid, XYZMatrix*& normals) {
  if (!grid) return;
  const int rows = grid->rows, columns = grid->columns;
  const bool closedRows = grid->closedRows != 0, closedColumns = grid->closedColumns != 0;
  if (!DirectionUsable(rows, closedRows) || !DirectionUsable(columns, closedColumns)) return;
  if (grid->PointCount() > kMaxNormalGridPoints) return;
  XYZMatrix* result = NewNormalGrid(rows, columns);
  if (!result) return;
  const XYZ* points = grid->Points();
  auto at = [&](int i, int j) { return points[std::ptrdiff_t{i} * columns + j]; };
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const XYZ p = at(i, j);
      // The neighbours in the cycle right, up, left, down.
      std::optional<XYZ> around[4];
      if (auto c = NeighbourIndex(j, 1, columns, closedColumns)) around[0] = NeighbourOffset(at(i, *c), p);
      if (auto r = NeighbourIndex(i, -1, rows, closedRows)) around[1] = NeighbourOffset(at(*r, j), p);
      if (auto c = NeighbourIndex(j, -1, columns, closedColumns)) around[2] = NeighbourOffset(at(i, *c), p);
      if (auto r = NeighbourIndex(i, 1, rows, closedRows)) around[3] = NeighbourOffset(at(*r, j), p);
      XYZ sum = zeroVector3;
      int contributions = 0;
      for (int k = 0; k < 4; ++k) {
        const auto& first = around[k];
        const auto& second = around[(k + 1) % 4];
        if (!first || !second) continue;
        XYZ c = NormalCross(*second, *first);
        sum = XYZ{sum.x + c.x, sum.y + c.y, sum.z + c.z};
        ++contributions;
      }
      XYZ normal = contributions ? XYZ{sum.x / contributions, sum.y / contributions, sum.z / contributions} : sum;
      Normalization(normal);
      result->Points()[std::ptrdiff_t{i} * columns + j] = normal;
    }
  }
  normals = result;
}
