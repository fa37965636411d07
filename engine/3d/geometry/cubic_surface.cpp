/*
 * Samples cubic surfaces into a grid of points for drawing and spreads corner colours over that
 * grid. Each kind of surface builds its grid on the first GetDrawPoints call and keeps it in
 * drawPoints, which later calls return unchanged. B-spline and Catmull-Rom surfaces share
 * KeepSampledGrid, while the Bezier surface evaluates its patches here. Its colours depend on the
 * same grid, so GetInternalColorMatrix asks for the points first.
 */
#include "engine/3d/geometry/cubic_surface.h"

#include <algorithm>
#include <vector>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/geometry/bezier_patch_grid.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace {

constexpr uint32_t kControlPointBlue = 0xFF0000;  // red 0, green 0, blue 255
constexpr float kControlPointSize = 4.0f;

// T(t) x M for the Bezier basis M: the four Bernstein weights of t.
struct Weights {
  float w[4];
};

// Evaluates one coordinate of a patch: the 16 control values in g, each weighted by its row's u
// weight and its column's v weight.
float PatchSample(const Weights& u, const float (&g)[4][4], const Weights& v) {
  float sum = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) sum += u.w[r] * g[r][c] * v.w[c];
  return sum;
}

// The count lowered to the nearest value of the form 3k + 1.
int PatchCount(int count) { return count - (count + 2) % 3; }

}  // namespace

SurfaceCubic::SurfaceCubic(unsigned long classId, const char* name, NamedObject* parent)
    : Surface(classId, name, parent) {
  i_num = 5;
  j_num = 5;
}

void SurfaceCubic::WhenAttributeChanged(void* member) {
  // The kept grid was sampled at the old step, and GetDrawPoints would go on returning it.
  if (member == &step && (flags & kObjInitialized)) ClearInternalPoints();
  Surface::WhenAttributeChanged(member);
}

void SurfaceCubic::DrawControlPoints() {
  if (!points || points->PointCount() == 0) return;
  V3dDrawSizedPoints(points->Points(), int(points->PointCount()), kControlPointSize, kControlPointBlue);
}

// Null when there are no control points or the sampling fails; nothing is kept then, so the next
// call tries again.
XYZMatrix* SurfaceCubic::KeepSampledGrid(int basis, const IntMatrix* sharpPoints) {
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  XYZMatrix* grid = points ? CubicSurfaceInternalPoints(points, step, basis, sharpPoints) : nullptr;
  if (!grid) return nullptr;
  Combine(grid, 0);
  drawPoints.Own(grid);
  return grid;
}

XYZMatrix* SurfaceBSpline::GetDrawPoints() { return KeepSampledGrid(kCubicBSpline, nullptr); }

XYZMatrix* SurfaceCR::GetDrawPoints() { return KeepSampledGrid(kCubicCatmullRom, sharp); }

void SurfaceCR::Clearance() {
  MemFree(sharp);
  // Cleared so that no later use or second Clearance reaches the freed matrix.
  sharp = nullptr;
  SurfaceCubic::Clearance();
}

SurfaceBezier::SurfaceBezier(unsigned long classId, const char* name, NamedObject* parent)
    : SurfaceCubic(classId, name, parent) {
  i_num = 7;
  j_num = 7;
}

// Neighbouring patches share a border row, so k patches need 3k + 1 rows. Surplus rows are
// ignored: 7, 8 and 9 all give 7, or two patches, and 6 gives 4.
void SurfaceBezier::GetPatchGridSize(int& rows, int& columns) {
  rows = points ? PatchCount(points->rows) : 0;
  columns = points ? PatchCount(points->columns) : 0;
}

XYZMatrix* SurfaceBezier::GetDrawPoints() {
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  // A patch needs 4 x 4 control points, and a step below 1 would leave no intervals to divide by.
  if (!points || points->rows < 4 || points->columns < 4 || step < 1) return nullptr;
  int R = 0, C = 0;
  GetPatchGridSize(R, C);
  // Each patch adds step rows, plus one for the far edge: 7 control rows at step 10 give 10 * 2 +
  // 1 = 21. The 64-bit product is checked before the sizes are narrowed.
  const int64_t rows = int64_t(step) * (R / 3) + 1;
  const int64_t columns = int64_t(step) * (C / 3) + 1;
  if (rows * columns > kMaxMatrixElements) return nullptr;
  XYZMatrix* grid = NewXYZMatrix(int(rows), int(columns), 0, 0);
  if (!grid) return nullptr;
  // The weights depend only on k / step, so one table serves both directions and every patch. It
  // has step + 1 entries because t = 1 is included.
  std::vector<Weights> weights(size_t(step) + 1);
  for (int k = 0; k <= step; ++k) BernsteinWeights(float(k) / float(step), weights[size_t(k)].w);
  XYZ* out = grid->Points();
  // Moving by 3 makes the last control row of one patch the first of the next.
  for (int pi = 0; pi < R - 3; pi += 3)
    for (int pj = 0; pj < C - 3; pj += 3) {
      float gx[4][4], gy[4][4], gz[4][4];
      InputData(points, nullptr, pi, pj, gx, gy, gz);
      // The last patch of a row or column also fills the far edge.
      const int lastI = pi + 3 >= R - 3 ? step : step - 1;
      const int lastJ = pj + 3 >= C - 3 ? step : step - 1;
      for (int i = 0; i <= lastI; ++i)
        for (int j = 0; j <= lastJ; ++j) {
          const auto& u = weights[size_t(i)];
          const auto& v = weights[size_t(j)];
          // Patches write to separate parts of the grid. At step 10 with 21 columns, pi = 3, pj =
          // 0, i = 2, j = 5 lands at (10 + 2) * 21 + 5 = 257.
          out[(int64_t(pi / 3) * step + i) * columns + int64_t(pj / 3) * step + j] =
              XYZ{PatchSample(u, gx, v), PatchSample(u, gy, v), PatchSample(u, gz, v)};
        }
    }
  Combine(grid, 0);
  drawPoints.Own(grid);
  return grid;
}

ColorMatrix* SurfaceBezier::GetInternalColorMatrix(const ColorMatrix* cornerColors) {
  XYZMatrix* drawn = GetDrawPoints();
  if (!cornerColors || cornerColors->rows < 1 || cornerColors->columns < 1 || !drawn) return nullptr;
  int R = 0, C = 0;
  GetPatchGridSize(R, C);
  // One colour per patch corner, not per control point: 7 control rows make 3 corner rows.
  const int rows = (R - 1) / 3 + 1;
  const int columns = (C - 1) / 3 + 1;
  OwnedBlock<ColorMatrix> corners(NewColorMatrix(rows, columns));
  if (!corners) return nullptr;
  auto* given = const_cast<ColorMatrix*>(cornerColors);
  // A corner beyond the given colours takes the nearest one of its row or
  // column.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      // With 2 x 2 colours given, corner (2, 0) takes the colour at (1, 0).
      const int r = std::min(i, given->rows - 1);
      const int c = std::min(j, given->columns - 1);
      corners->Colors()[ptrdiff_t(i) * columns + j] = given->Colors()[ptrdiff_t(r) * given->columns + c];
    }
  // Sized like the drawn grid, so that each sampled point has its colour. A new matrix is made on
  // each call and the surface does not keep it.
  ColorMatrix* spread = NewColorMatrix(drawn->rows, drawn->columns);
  SetColorMatrix(corners.get(), spread);
  return spread;
}
