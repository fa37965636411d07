// The surfaces whose draw grid is sampled from a script-given control grid
// by a cubic scheme: "SurfaceBSpline" (uniform B-spline), "SurfaceCR"
// (Catmull-Rom through the points, with optional sharp corners) and
// "SurfaceBezier" (bicubic Bezier patches sharing their edges, colours given
// per patch corner). "SurfaceCubic" is their common base and cannot be made
// by name.
//
// A kind draws only the control grid that exists: it never makes the
// default grid of a plain surface. Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/surface.h"
#include "engine/script/types/type_matrix.h"

// SurfaceType of the cubic kinds; the Bezier surface adds the mark of
// per-patch colours.
constexpr uint32_t kSurfaceCubic = 1024;
constexpr uint32_t kSurfacePatchColors = 2048;

class SurfaceCubic : public Surface {
 public:
  SurfaceCubic(unsigned long classId, const char* name, NamedObject* parent);

  void WhenAttributeChanged(void* member) override;
  uint32_t SurfaceType() override { return kSurfaceCubic; }
  bool UseMesh() override { return true; }
  // The control grid as it is; null without one.
  XYZMatrix* GetControlPoints() override { return points; }
  // The draw grid as it is: the plain cubic base builds none.
  XYZMatrix* GetDrawPoints() override { return drawPoints.get(); }
  // Every control point as a blue dot of size 4.
  virtual void DrawControlPoints();

  // Draw intervals per control interval.
  int32_t step = 10;

 protected:
  // Samples the control grid with the basis, edits applied, as the cached
  // draw grid.
  XYZMatrix* KeepSampledGrid(int basis, const IntMatrix* sharpPoints);
};

class SurfaceBSpline : public SurfaceCubic {
 public:
  using SurfaceCubic::SurfaceCubic;
  XYZMatrix* GetDrawPoints() override;
};

class SurfaceCR : public SurfaceCubic {
 public:
  using SurfaceCubic::SurfaceCubic;
  void Clearance() override;
  XYZMatrix* GetDrawPoints() override;

  // One mark per control point; a positive mark makes a sharp corner.
  IntMatrix* sharp = nullptr;  // owned by the field
};

class SurfaceBezier : public SurfaceCubic {
 public:
  SurfaceBezier(unsigned long classId, const char* name, NamedObject* parent);
  uint32_t SurfaceType() override { return kSurfaceCubic | kSurfacePatchColors; }
  XYZMatrix* GetDrawPoints() override;
  // The colours given per patch corner spread over the draw grid.
  ColorMatrix* GetInternalColorMatrix(const ColorMatrix* cornerColors) override;
  // The control grid's counts, each lowered to the nearest 3k + 1.
  virtual void GetPatchGridSize(int& rows, int& columns);
};

// "SurfaceCubic", "SurfaceBSpline", "SurfaceCR" and "SurfaceBezier" (after
// "Surface").
void RegisterCubicSurfaceClasses();
