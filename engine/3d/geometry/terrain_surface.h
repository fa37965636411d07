// TerrainSurface (script class "TerrainSurface"): a height field whose
// heights come from a grey-scale height-map picture: each grid point samples
// the picture, and the sample's first colour component maps linearly from
// "bottom" (0) to "top" (1). A second picture is kept for the script and
// never read. Heights and grid are caches, rebuilt after any change of the
// picture, the height range or the grid size.
//
// Main thread only.
#pragma once

#include "engine/3d/geometry/surface_kinds.h"

class DataShared;

class TerrainSurface : public ElevationGrid {
 public:
  TerrainSurface(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  // Drops the heights, computed or given, and the grids.
  void ClearInternalPoints() override;
  // The grid of the heights, computed from the height map when there are
  // none; null without either.
  XYZMatrix* GetPoints() override;

  DataShared* height_map = nullptr;
  DataShared* map_image = nullptr;
  float bottom = 0;
  float top = 0.2f;

 protected:
  // The heights come from the picture: edits of the grid are not kept.
  bool KeepsEditedHeights() override { return false; }

 private:
  // The heights sampled from the height map, stored as "height"; none (and
  // a logged error) for a picture that is missing or has no pixels.
  void HeightsFromMap();

  // The height map's fault is logged once until the caches are dropped.
  bool mapFaultLogged_ = false;
};
