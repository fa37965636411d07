// A surface of bicubic Bezier patches: a grid of (3m + 1) × (3n + 1)
// control points makes m × n patches, each evaluated in a fixed number of
// steps each way.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"

// The four cubic Bezier (Bernstein) weights of t.
void BernsteinWeights(float t, float (&b)[4]);

class BezierPatchGrid {
 public:
  // Steps per patch in either direction.
  static constexpr int kStepsPerPatch = 7;
  // The most patches a surface takes (m × n).
  static constexpr int64_t kMostPatches = 4096;

  // False (and no surface) unless the counts make (3m + 1) × (3n + 1)
  // points with at least one patch and no more than kMostPatches.
  bool SetControlPoints(int rows, int columns, std::span<const XYZ> points);

  int PatchRows() const { return patchRows_; }
  int PatchColumns() const { return patchColumns_; }
  // The evaluated grid: (7m + 1) rows of (7n + 1) points, row after row.
  int GridRows() const { return patchRows_ * kStepsPerPatch + 1; }
  int GridColumns() const { return patchColumns_ * kStepsPerPatch + 1; }
  const std::vector<XYZ>& GetDrawPoints();
  // The (m + 1) × (n + 1) corner colours spread over the evaluated grid,
  // each patch blending its four corners; empty for a wrong count.
  std::vector<RGBA> GetInternalColorMatrix(std::span<const RGBA> corners) const;

 private:
  XYZ PatchPoint(int patchRow, int patchColumn, float u, float v) const;

  int patchRows_ = 0;
  int patchColumns_ = 0;
  std::vector<XYZ> control_;
  std::vector<XYZ> grid_;
};
