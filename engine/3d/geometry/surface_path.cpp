// A path along a surface: the walk through the surface's section by the
// plane that holds both ends.
#include <algorithm>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/type_matrix.h"

namespace {

using OwnedGrid = OwnedBlock<XYZMatrix>;

template <class Visit>
void ForEachCell(const XYZMatrix& grid, Visit visit) {
  for (int r = 1; r < grid.rows; ++r)
    for (int c = 1; c < grid.columns; ++c) visit(r, c);
}

// The grid indices of a cell's corners in the ring (r-1, c-1), (r-1, c),
// (r, c), (r, c-1).
struct Ring {
  int index[4];
  Ring(int r, int c, int columns)
      : index{(r - 1) * columns + c - 1, (r - 1) * columns + c, r * columns + c, r * columns + c - 1} {}
};

// A frame in which `from` is the origin and `to` lies on +x.
void PathFrame(XYZ from, XYZ to, Matrix4& frame) {
  translation_3d(-from.x, -from.y, -from.z, frame);
  const XYZ d{to.x - from.x, to.y - from.y, to.z - from.z};
  const float angle = VectorAngle(d, XYZ{1, 0, 0});
  if (angle == 0 || (angle > 3.141f && angle < 3.142f)) return;
  XYZ axis{0, 0, 0};
  CrossProduct(d, XYZ{1, 0, 0}, axis);
  Matrix4 turn;
  rotation_arbitrary(angle, axis, turn);
  array_multiplication_444(turn, frame, frame);
}

// The cell (r, c) whose centre lies nearest to the point; the first of equals.
void NearestCell(const XYZMatrix& grid, XYZ point, int& row, int& column) {
  float best = -1;
  ForEachCell(grid, [&](int r, int c) {
    const Ring ring(r, c, grid.columns);
    XYZ centre{0, 0, 0};
    for (int k : ring.index) {
      const XYZ p = grid.Points()[k];
      centre = {centre.x + p.x / 4, centre.y + p.y / 4, centre.z + p.z / 4};
    }
    const float distance = Distance(centre, point);
    if (best >= 0 && !(distance < best)) return;
    best = distance;
    row = r, column = c;
  });
}

// The next point of the walk through the section z = 0 from cell (r, c),
// with the next cell; false when the section does not leave the cell.
bool NextPathStep(const XYZMatrix& grid, int& r, int& c, XYZ& point) {
  const Ring ring(r, c, grid.columns);
  const XYZ A = grid.Points()[ring.index[0]], B = grid.Points()[ring.index[1]];
  const XYZ C = grid.Points()[ring.index[2]], D = grid.Points()[ring.index[3]];
  auto crosses = [&](XYZ a, XYZ b) {
    if (!((a.z < 0 && b.z > 0) || (a.z > 0 && b.z < 0))) return false;
    const float t = -a.z / (b.z - a.z);
    point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0};
    return true;
  };
  auto at = [&](XYZ corner) {
    if (corner.z != 0) return false;
    point = corner;
    return true;
  };
  const int row = r, column = c;
  if (at(A)) r = row - 1, c = column - 1;
  else if (at(B)) r = row - 1, c = column + 1;
  else if (crosses(A, B)) r = row - 1;
  else if (at(C)) r = row + 1, c = column + 1;
  else if (crosses(B, C)) c = column + 1;
  else if (at(D)) r = row + 1, c = column - 1;
  else if (crosses(C, D)) r = row + 1;
  else if (crosses(D, A)) c = column - 1;
  else return false;
  return true;
}

OutlineCurveLine* PathLine(std::vector<XYZ>& points, const Matrix4& frame) {
  Matrix4 back;
  std::copy(&frame[0][0], &frame[0][0] + 16, &back[0][0]);
  if (!GetInverseMatrix(back)) return nullptr;
  for (XYZ& p : points) Transform(back, p);
  auto* line = new OutlineCurveLine(nullptr, nullptr);
  line->style |= kOutline3D;
  line->SetControlPoints(points);
  line->Initialize();
  return line;
}

}  // namespace

OutlineCurveLine* Surface::FindPath(XYZ from, XYZ to, XYZ) {
  const XYZMatrix* grid = GetDrawPoints();
  if (!grid || grid->rows < 2 || grid->columns < 2) return nullptr;
  Matrix4 frame;
  PathFrame(from, to, frame);
  OwnedGrid copy(NewXYZMatrix(grid));
  if (!copy) return nullptr;
  Transform(frame, copy.get());
  XYZ goal = to;
  Transform(frame, goal);
  int startRow = 1, startColumn = 1, goalRow = 1, goalColumn = 1;
  NearestCell(*copy, XYZ{0, 0, 0}, startRow, startColumn);
  NearestCell(*copy, goal, goalRow, goalColumn);
  std::vector<XYZ> points{XYZ{0, 0, 0}};
  int r = startRow, c = startColumn;
  // The walk may circle without meeting either cell: it stops after as
  // many steps as the grid has cells.
  const int64_t steps = int64_t(copy->rows - 1) * (copy->columns - 1);
  for (int64_t step = 1; step <= steps; ++step) {
    XYZ point{0, 0, 0};
    if (!NextPathStep(*copy, r, c, point)) return nullptr;
    if (r < 1 || r >= copy->rows || c < 1 || c >= copy->columns) return nullptr;
    points.push_back(point);
    if (step >= 2 && ((r == goalRow && c == goalColumn) || (r == startRow && c == startColumn))) {
      points.push_back(goal);
      return PathLine(points, frame);
    }
  }
  return nullptr;
}
