// Region3D (script class "Region3D"): an area of the walk-through world's
// floor, given by an outline in the x-z plane, that the scene tests the
// walker against. A "Prohibit" region may not be entered, a "Constrain"
// region may not be left. Region3DList (script class "Region3DList") holds
// the regions of one zone or scenery as its children and remembers the one
// the walker was found in last.
//
// A 3D outline is read through its points' (x, z); a 2D outline through its
// (x, y) taken as (x, z).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/objects/walkthrough/floor_line.h"
#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class Outline;

// The zone a region belongs to: the region's outline is relative to the
// zone's origin (x, z) in the floor plane.
struct ZonePlacement {
  float x = 0;
  float z = 0;
  float width = 0;
  float depth = 0;
};

// The values of the enumeration "Region3DStyle".
enum Region3DStyle : uint16_t {
  kRegionNormal = 0,
  kRegionProhibit = 1,
  kRegionConstrain = 2,
};

class Region3D : public NamedObject {
 public:
  Region3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- The region's tests
  // The hit word of the point against the region (0: outside). A placement
  // without width or depth, no outline or fewer than 3 points give 0.
  virtual unsigned long ContainsPoint(const XYZ& point, const ZonePlacement& placement);
  // Whether the step from `from` to `to` crosses the region's border: `hit`
  // takes the first crossing in point order (y = 0), `edge` the direction
  // (dx, 0, dz) of the border edge crossed.
  virtual bool CrossingPoint(const XYZ& from, const XYZ& to, XYZ& hit, XYZ& edge, const ZonePlacement& placement);

  // The outline the tests read in the floor plane: the outline itself when
  // it is 2D, else the cached line through its (x, z); null when there is
  // none.
  Outline* FloorOutline();
  // Drops the cached line of a 3D outline; the next test makes it again.
  void ForgetLineOutline();

  // Script fields.
  uint16_t style = kRegionNormal;  // Region3DStyle
  NamedObject* outline = nullptr;  // referenced

 private:
  // The line through the (x, z) of a 3D outline, a built-in child.
  FloorLine lineOutline_;
};

class Region3DList : public NamedObject {
 public:
  Region3DList(unsigned long classId, const char* name, NamedObject* parent);

  void ClearChildRecord(NamedObject* child) override;

  // The first region child that holds the point, which also becomes
  // `current`; null (and `current` null) when none does.
  Region3D* FindRegion(const XYZ& point, const ZonePlacement& placement);
  // Forgets `region` when it is the current one.
  void Forget(Region3D* region);

  // The region found by the last search, or null.
  Region3D* current = nullptr;
};

Region3D* AsRegion3D(TreeNode* node);
Region3DList* AsRegion3DList(TreeNode* node);

// The enumeration "Region3DStyle" and the classes "Region3D" and
// "Region3DList" (on "Object").
void RegisterRegion3DClasses();
