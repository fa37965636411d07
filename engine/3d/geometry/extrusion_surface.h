// "ExtrusionSurface": a surface whose grid is a cross-section outline
// carried along a spine outline (see ExtrusionRecord). The grid is made on
// first use and dropped when an attribute it comes from changes, or when
// the cross section or the spine changes shape. Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/extrusion_record.h"
#include "engine/3d/geometry/surface_kinds.h"

class ExtrusionSurface : public GeneratedSurface {
 public:
  using GeneratedSurface::GeneratedSurface;
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& isDefault) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char flag) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  uint32_t SurfaceType() override { return kSurfaceExtrusion; }
  // The draw grid; made afresh when the cross section or the spine changed
  // shape since the grid was made.
  XYZMatrix* GetDrawPoints() override;
  XYZMatrix* GetPoints() override;

  ExtrusionRecord record;

 protected:
  bool GeneratesGrid(void* member) override;

 private:
  // The shape generations of the cross section and the spine the grid was
  // made from.
  uint64_t crossGeneration_ = 0;
  uint64_t spineGeneration_ = 0;
};

// The set "ExtrusionStyle" and the class "ExtrusionSurface" on the surface
// class.
void RegisterExtrusionSurface(ObjType* surface);
