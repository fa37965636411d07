/*
 * Samples a height map into a block of heights and builds the elevation grid from it. GetPoints
 * answers the cached points if there are any; otherwise it samples the picture when no heights are
 * held, then builds the grid. Once the object is initialized, a change of the height range, grid
 * size or height map drops heights and points together, so the next GetPoints starts afresh. A
 * failed sampling leaves the heights null, GetPoints then answers null, and the next call tries
 * again.
 */
#include "engine/3d/geometry/terrain_surface.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/scene/shape_3d.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_matrix.h"

TerrainSurface::TerrainSurface(unsigned long classId, const char* name, NamedObject* parent)
    : ElevationGrid(classId, name, parent) {}

void TerrainSurface::Clearance() {
  for (DataShared** image : {&height_map, &map_image}) {
    if (*image) UnregisterSharedData(*image, this);
    *image = nullptr;
  }
  ElevationGrid::Clearance();
}

void TerrainSurface::WhenAttributeChanged(void* member) {
  const bool reshapes =
      member == &top || member == &bottom || member == &height_map || member == &i_num || member == &j_num;
  if (reshapes && (flags & kObjInitialized)) ClearInternalPoints();
  ElevationGrid::WhenAttributeChanged(member);
}

void TerrainSurface::ClearInternalPoints() {
  MemFree(height);
  height = nullptr;
  mapFaultLogged_ = false;
  ClearPoints();
}

XYZMatrix* TerrainSurface::GetPoints() {
  if (points) return points;
  // Both sizes are raised to 2 before the sampling, because the height block is sized and indexed
  // by i_num and j_num.
  i_num = std::max(i_num, 2);
  j_num = std::max(j_num, 2);
  if (!height) HeightsFromMap();
  if (!height) return nullptr;
  return BuildHeightGrid(Heights());
}

void TerrainSurface::HeightsFromMap() {
  if (!height_map) return;
  auto fault = [this](const std::string& what) {
    // GetPoints retries a failed picture at each call; the flag keeps that to one log entry until
    // ClearInternalPoints resets it.
    if (mapFaultLogged_ || !g_scriptContext) return;
    mapFaultLogged_ = true;
    g_scriptContext->LogFault(std::string("Terrain \"") + (Name() ? Name() : "") + "\": " + what +
                              "; the terrain stays empty");
  };
  // The product is taken in 64 bits, so two large sizes cannot overflow before the limit is
  // tested.
  const int64_t count = int64_t(i_num) * j_num;
  if (count > kMaxMatrixElements) {
    fault("a grid of " + std::to_string(j_num) + " x " + std::to_string(i_num) + " heights is too large");
    return;
  }
  ImageStruct* picture = PictureOf(height_map);
  const int pixelWidth = picture ? picture->Width() : 0;
  const int pixelHeight = picture ? picture->Height() : 0;
  if (pixelWidth < 1 || pixelHeight < 1) {
    fault("the height map holds no picture");
    return;
  }
  // The sampling runs over the picture's size in device pixels; a sample
  // that a display scale puts beyond the stored pixels reads the nearest.
  const WH shown = picture->DisplaySize();
  const double W = double(CurrentDrawGC().PixelX(shown.w));
  const double H = double(CurrentDrawGC().PixelY(shown.h));
  std::vector<float> values(static_cast<size_t>(count));
  for (int a = 0; a < i_num; ++a)
    for (int b = 0; b < j_num; ++b) {
      // With W = 8 and j_num = 4, b = 0 to 3 reads columns 0, 2, 4 and 6. With H = 8 and i_num =
      // 4, a = 0 gives 7 from the bottom, which is row 0 of an eight-pixel picture.
      const int column = std::clamp(int(std::trunc(double(b) / j_num * W)), 0, pixelWidth - 1);
      const int fromBottom = std::clamp(int(std::trunc((1 - double(a) / i_num) * H - 1)), 0, pixelHeight - 1);
      float colour[4] = {};
      if (!picture->GetPixelColor(column, pixelHeight - 1 - fromBottom, colour, false)) {
        fault("the height map's pixels cannot be read");
        return;
      }
      // With bottom 0 and top 0.2 a component of 0.5 gives the height 0.1.
      values[size_t(a) * size_t(j_num) + size_t(b)] = bottom + (top - bottom) * colour[0];
    }
  height = NewFloatsBlock(values);
}
