/*
 * Evaluates a surface of joined bicubic Bezier patches as a regular grid of points, with a colour
 * grid to match. SetControlPoints checks and stores the control net and has to succeed first;
 * until then both getters return empty results. GetDrawPoints computes the points on first use and
 * keeps them until the control points are set again, while the colours are computed anew on each
 * call. Both walk the grid in the same row order, so equal indices belong together.
 */
#include "engine/geometry/bezier_patch_grid.h"

namespace {

// Blends along u on both edges, then along v between them. The added 0.5 rounds to nearest: 10 and
// 20 at u = 0.25 give 12.5, stored as 13.
uint8_t Mix(uint8_t a, uint8_t b, uint8_t c, uint8_t d, float u, float v) {
  const float top = a + (b - a) * u, bottom = c + (d - c) * u;
  return uint8_t(top + (bottom - top) * v + 0.5f);
}

}  // namespace

// The four weights sum to 1. At t = 0 only b[0] counts, and at t = 0.5 they are 0.125, 0.375,
// 0.375 and 0.125.
void BernsteinWeights(float t, float (&b)[4]) {
  const float s = 1 - t;
  b[0] = s * s * s;
  b[1] = 3 * t * s * s;
  b[2] = 3 * t * t * s;
  b[3] = t * t * t;
}

bool BezierPatchGrid::SetControlPoints(int rows, int columns, std::span<const XYZ> points) {
  // The old surface is dropped before the checks, so a rejected call leaves the grid empty.
  patchRows_ = patchColumns_ = 0;
  control_.clear();
  grid_.clear();
  // Neighbouring patches share a border row of control points, so m patches need 3m + 1 rows: 7
  // rows make 2 patches, 8 are refused.
  if (rows < 4 || columns < 4 || (rows - 1) % 3 != 0 || (columns - 1) % 3 != 0) return false;
  const int64_t m = (rows - 1) / 3, n = (columns - 1) / 3;
  if (m * n > kMostPatches || int64_t(points.size()) != int64_t(rows) * columns) return false;
  patchRows_ = int(m);
  patchColumns_ = int(n);
  control_.assign(points.begin(), points.end());
  return true;
}

XYZ BezierPatchGrid::PatchPoint(int patchRow, int patchColumn, float u, float v) const {
  float bu[4], bv[4];
  BernsteinWeights(u, bu);
  BernsteinWeights(v, bv);
  const size_t columns = size_t(patchColumns_) * 3 + 1;
  XYZ p{0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Stepping 3 points per patch makes one patch's last row or column the next one's first,
      // which keeps the surface joined.
      const XYZ& c = control_[(size_t(patchRow) * 3 + size_t(i)) * columns + size_t(patchColumn) * 3 + size_t(j)];
      const float w = bv[i] * bu[j];
      p.x += c.x * w;
      p.y += c.y * w;
      p.z += c.z * w;
    }
  }
  return p;
}

const std::vector<XYZ>& BezierPatchGrid::GetDrawPoints() {
  if (!grid_.empty() || patchRows_ == 0) return grid_;
  const int rows = GridRows(), columns = GridColumns();
  grid_.resize(size_t(rows) * size_t(columns));
  for (int r = 0; r < rows; ++r) {
    // The last row belongs to no further patch, so it is taken as the end of the last one. With 8
    // steps and 2 patches, row 16 becomes patch 1 with v = 8/8 = 1.
    const int patchRow = r == rows - 1 ? patchRows_ - 1 : r / kStepsPerPatch;
    const float v = float(r - patchRow * kStepsPerPatch) / kStepsPerPatch;
    for (int c = 0; c < columns; ++c) {
      const int patchColumn = c == columns - 1 ? patchColumns_ - 1 : c / kStepsPerPatch;
      const float u = float(c - patchColumn * kStepsPerPatch) / kStepsPerPatch;
      grid_[size_t(r) * size_t(columns) + size_t(c)] = PatchPoint(patchRow, patchColumn, u, v);
    }
  }
  return grid_;
}

std::vector<RGBA> BezierPatchGrid::GetInternalColorMatrix(std::span<const RGBA> corners) const {
  const size_t cornerColumns = size_t(patchColumns_) + 1;
  // Expects one colour per patch corner: 2 by 3 patches take 3 * 4 = 12 colours, and any other
  // count gives an empty result.
  if (patchRows_ == 0 || corners.size() != (size_t(patchRows_) + 1) * cornerColumns) return {};
  const int rows = GridRows(), columns = GridColumns();
  std::vector<RGBA> out(size_t(rows) * size_t(columns));
  for (int r = 0; r < rows; ++r) {
    const int pr = r == rows - 1 ? patchRows_ - 1 : r / kStepsPerPatch;
    const float v = float(r - pr * kStepsPerPatch) / kStepsPerPatch;
    for (int c = 0; c < columns; ++c) {
      const int pc = c == columns - 1 ? patchColumns_ - 1 : c / kStepsPerPatch;
      const float u = float(c - pc * kStepsPerPatch) / kStepsPerPatch;
      const RGBA& a = corners[size_t(pr) * cornerColumns + size_t(pc)];
      const RGBA& b = corners[size_t(pr) * cornerColumns + size_t(pc) + 1];
      const RGBA& d = corners[(size_t(pr) + 1) * cornerColumns + size_t(pc)];
      const RGBA& e = corners[(size_t(pr) + 1) * cornerColumns + size_t(pc) + 1];
      out[size_t(r) * size_t(columns) + size_t(c)] =
          RGBA{Mix(a.red, b.red, d.red, e.red, u, v), Mix(a.green, b.green, d.green, e.green, u, v),
               Mix(a.blue, b.blue, d.blue, e.blue, u, v), Mix(a.alpha, b.alpha, d.alpha, e.alpha, u, v)};
    }
  }
  return out;
}
