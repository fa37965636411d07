// "SweepSurface": a contour outline turned about an axis (a lathe), its
// radius and height evolving around the turn. An open contour gets a pole
// row at each end that the holding shape's style keeps. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/script/types/evolvement.h"

class Outline;

class SweepSurface : public GeneratedSurface {
 public:
  SweepSurface(unsigned long classId, const char* name, NamedObject* parent);
  void Clearance() override;
  void BeforeChildClearance() override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& isDefault) override;
  // A "division" below 2, or one that would make too large a grid, is
  // refused.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char flag) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The sweep keeps no grid apart from its points (whose pole rows follow
  // the shape's style): they go too.
  void ClearInternalPoints() override { ClearPoints(); }
  uint32_t SurfaceType() override { return kSurfaceSweep; }
  // The draw grid; made afresh when the contour changed shape since.
  XYZMatrix* GetDrawPoints() override;
  XYZMatrix* GetPoints() override;

  Outline* Contour() const;

  NamedObject* contour = nullptr;  // an "Outline", a counted reference
  FloatEvolvement radius;
  FloatEvolvement height;
  XYZ axis{0, 1, 0};
  int32_t division = 64;
  double start_angle = 0;
  double sweep_angle = 6.283185307179586;

 protected:
  bool GeneratesGrid(void* member) override;

 private:
  // The contour's points as the sweep uses them: resampled to "division"
  // points when the height evolves over more points than the contour has.
  std::vector<XYZ> ContourPoints();
  // Adds the pole rows the shape's style keeps to an open contour's grid.
  XYZMatrix* WithCaps(XYZMatrix* grid);

  uint64_t contourGeneration_ = 0;
};

// The class "SweepSurface" on the surface class.
void RegisterSweepSurface(ObjType* surface);
