// The depth mesh of a shadow light: its depth image read back as integers
// (the depth grid) and one word per grid cell (the cell grid), with the
// passes that find the silhouettes in it and trace the walls and the
// near-plane cap of the shadow volume. Everything here works on plain data;
// depth_mesh_shadow.h hands the traced geometry to OpenGL.
//
// Grid coordinates: x is the column, y the row (row 0 at the bottom), z the
// depth read as GL_INT (depth × 2147483647; 2147483647 is background).
// Cell (r, c) has the corners BL = (r, c), BR = (r, c + 1), TL = (r + 1, c)
// and TR = (r + 1, c + 1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/geometry/double_geometry.h"

// Words of the cell grid.
constexpr uint32_t kDepthCellLeftEdge = 0x1;
constexpr uint32_t kDepthCellRightEdge = 0x2;
constexpr uint32_t kDepthCellBottomEdge = 0x4;
constexpr uint32_t kDepthCellTopEdge = 0x8;
constexpr uint32_t kDepthCellEdgeBits = 0xf;
// Corners nearer the light than the camera's near plane.
constexpr uint32_t kDepthCellShadowBL = 0x10;
constexpr uint32_t kDepthCellShadowTL = 0x20;
constexpr uint32_t kDepthCellShadowBR = 0x40;
constexpr uint32_t kDepthCellShadowTR = 0x80;
constexpr uint32_t kDepthCellCornerBits = 0xf0;
// The split code the wall pass chose, times 0x100.
constexpr uint32_t kDepthCellSplitUnit = 0x100;
constexpr uint32_t kDepthCellSplitBits = 0x700;
// The link: columns to the next cell of the row with an edge bit, × 2048.
constexpr uint32_t kDepthCellLinkUnit = 2048;

// Depth 1.0 as GL_INT: nothing was drawn there.
constexpr int32_t kDepthBackground = 2147483647;

class DepthMeshGrid {
 public:
  static constexpr int kLargestSize = 4096;

  // Both grids of size × size words, zero-filled; none for a size outside
  // 1 to 4096.
  static std::optional<DepthMeshGrid> Create(int size);

  int Size() const { return size_; }
  // Row r begins at element r × size: one read-back fills it.
  std::span<int32_t> DepthBlock() { return depth_; }
  const int32_t& Depth(int row, int column) const { return depth_[Index(row, column)]; }
  void SetDepth(int row, int column, int32_t depth) { depth_[Index(row, column)] = depth; }
  uint32_t& Cell(int row, int column) { return cells_[Index(row, column)]; }
  uint32_t Cell(int row, int column) const { return cells_[Index(row, column)]; }

 private:
  explicit DepthMeshGrid(int size);
  size_t Index(int row, int column) const { return size_t(row) * size_t(size_) + size_t(column); }

  int size_ = 0;
  std::vector<int32_t> depth_;
  std::vector<uint32_t> cells_;
};

// How large a jump between neighbouring samples marks a silhouette.
struct DepthEdgeThresholds {
  int32_t large;  // a jump above this always does
  int32_t bend;   // the bend on both sides that a moderate jump needs
  int32_t small;  // a jump up to this never does
};

// The thresholds for a depth buffer of depthBits bits; none outside 16 to
// 32 bits, where the depth mesh makes no shadow.
std::optional<DepthEdgeThresholds> DepthEdgeThresholdsFor(int depthBits);

// Whether the step from p to q is a discontinuity, before and after being
// the samples beyond p and q on the same line.
bool IsDepthDiscontinuity(int32_t before, int32_t p, int32_t q, int32_t after, const DepthEdgeThresholds& thresholds);

// Marks the discontinuities of the depth grid in the cell grid (edge bits)
// and links each row's marked cells, rows 1 to size − 3 tested.
void MarkDepthEdges(DepthMeshGrid& grid, const DepthEdgeThresholds& thresholds);

// The split code of a cell with edge bits: 2 to 5 for a cell cut at one
// corner, 6 (main diagonal) or 7 (anti-diagonal) for the others; 0 without
// edge bits.
int DepthMeshSplitCode(uint32_t word, int32_t bl, int32_t br, int32_t tl, int32_t tr);

// Receives the corners of the wall triangles, three at a time.
class DepthMeshWallSink {
 public:
  virtual ~DepthMeshWallSink() = default;
  virtual void Corner(int column, int row, int32_t depth) = 0;
};

// Follows the links of rows 1 to size − 3, records each marked cell's split
// code and gives its wall triangles to the sink; answers how many.
int TraceDepthMeshWalls(DepthMeshGrid& grid, DepthMeshWallSink& sink);

// The homogeneous grid point of a sample; a background sample is the point
// (x, y, 10^10) as (0.01x, 0.01y, 10^8, 0.01).
Double4 DepthMeshGridPoint(int column, int row, int32_t depth);

// The samples under the camera's near plane: minx ≤ x ≤ maxx, miny ≤ y ≤ maxy.
struct DepthMeshFootprint {
  int minx = 0;
  int miny = 0;
  int maxx = 0;
  int maxy = 0;
  bool IsEmpty() const { return minx >= maxx || miny >= maxy; }
};

// The footprint of the near plane's corners (homogeneous grid points, in the
// order of the clip corners (−1, −1), (1, −1), (−1, 1), (1, 1)) on a grid of
// the given size. A corner at infinity reaches the grid's border.
DepthMeshFootprint NearPlaneFootprint(const std::array<Double4, 4>& corners, int size);

// The near plane (x, y, z, w coefficients in grid coordinates), turned so
// that its negative side is the side nearer the light.
Double4 OrientNearPlane(const Double4& plane);

// Rewrites the corner bits of the footprint's cells from the samples'
// sides of the oriented plane; true when every sample lies nearer the light.
// The footprint is NearPlaneFootprint's for this grid.
bool ClassifyCapCorners(DepthMeshGrid& grid, const Double4& plane, const DepthMeshFootprint& footprint);

enum class CapPrimitive { kTriangles, kQuads, kPolygon };

// Receives the cap's primitives: vertices are homogeneous grid points.
class DepthMeshCapSink {
 public:
  virtual ~DepthMeshCapSink() = default;
  virtual void Begin(CapPrimitive kind) = 0;
  virtual void Vertex(const Double4& point) = 0;
  virtual void End() = 0;
};

// Traces the cap polygons of the footprint's cells that have corner bits:
// runs of wholly shadowed cells as one quad, the others from their corner
// bits and split code.
void TraceDepthMeshCap(const DepthMeshGrid& grid, const Double4& plane, const DepthMeshFootprint& footprint,
                       DepthMeshCapSink& sink);
