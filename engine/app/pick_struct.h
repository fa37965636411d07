// The pick record of the application: what the last pick or collision hit.
// A collision fills it before it tells the obstacle's sensor of the impact
// (ActionNotify code 66), and a moving object that is struck reads the
// impact from it.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"

struct PickStruct {
  static constexpr float kNone = 100000.0f;

  XYZ point{kNone, 0, 0};  // x kNone: no pick
  XYZ normal{0, 0, 0};
  float u = kNone;  // texture coordinates; kNone when no texture was hit
  float v = kNone;
  int row = -1;  // picked grid row and column; row negative: none
  int column = -1;
  XYZ impact{0, 0, 0};
  // What a grid pick hit (1 a point, 2 an edge, 4 a cell) and the indices
  // of the grid points that make it up.
  unsigned long hitKind = 0;
  std::vector<int> hitIndices;
  // Depth of the winning hit of a 3D pick (larger is nearer); kNone: none.
  float depth = kNone;

  // Forgets the last pick; the index list keeps its memory, since a world
  // picks on every pointer move.
  void ClearPickInfo() {
    std::vector<int> indices = std::move(hitIndices);
    indices.clear();
    *this = PickStruct{};
    hitIndices = std::move(indices);
  }
};
