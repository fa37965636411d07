// Arithmetic on point grids shared by the surfaces, face sets and 3D nodes:
// colours and texture coordinates for grids, in-between grids and surfaces,
// grid resampling, point normals, bicubic patches, quad normals and plane
// heights, and modifiers applied to points.
//
// Grids are stored row by row (point (i, j) is number i x columns + j).
// Every grid or stream a function returns is a new engine block that the
// caller frees with MemFree; none of them keeps anything.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"
#include "engine/script/types/type_matrix.h"

class ModifierBase;
class NamedObject;
class Surface;

// The modifiers of a drawing pass, applied in order (null: none).
using ModifierList = std::vector<ModifierBase*>;

// The smallest box around the points added so far; no box before the first.
struct PointExtent {
  XYZ low{0, 0, 0};
  XYZ high{0, 0, 0};
  bool any = false;
  void Add(const XYZ& p);
  // The points of a grid in rows and columns [from, to] (inclusive).
  void Add(const XYZMatrix* grid, int fromRow, int toRow, int fromColumn, int toColumn);
  XYZ Size() const { return XYZ{high.x - low.x, high.y - low.y, high.z - low.z}; }
  XYZWHD Box() const { return XYZWHD{low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z}; }
};

// Basis kinds of CubicSurfaceInternalPoints.
enum SurfaceCubicKind : int { kCubicCatmullRom = 0, kCubicBSpline = 1 };

// ---- Colours
// The colour of point k: with an index stream, the colour its entry k names
// (the window-text colour, opaque, for an entry or a k out of range);
// without one, colour k or the last colour (k below 0 counts as 0). An empty
// stream gives four zero bytes.
void GetColor(const ColorStream* colors, const IntegerStream* index, int k, unsigned char* out);
void GetColor(const ColorStream* colors, const IntegerStream* index, int k, RGBA& out);
// Fills `target` by bilinear interpolation of a grid of rows x columns
// four-byte colours.
void GetInternalColors(const unsigned char* grid, int rows, int columns, ColorMatrix*& target);
// Fills `target` from `source` by the face style's colour bits: tiled
// (ColorTile), as is (ColorAsIs) or stretched and cut to the target's size.
// Without a source every entry takes the window-text colour.
void GetInternalColors(const ColorMatrix* source, ColorMatrix* target, unsigned long faceStyle);

// ---- Texture coordinates
// (u, v) by arc length along each row and column; null for a grid below
// 2 x 2.
XYMatrix* GetTexCoord(const XYZMatrix* grid);
// Even coordinates: (j / (C-1), i / (R-1)), or with `transpose`
// (i / (R-1), 1 - j / (C-1)).
void GetTexCoord(XYMatrix*& coords, unsigned char transpose);
// Coordinates that run 0 to 1 and back `across` times over the columns and
// `down` times over the rows.
void MirrorTexCoord(XYMatrix*& coords, int down, int across);

// ---- In-betweens and resampling
XY MakeInBetween(XY a, XY b, float t);
// The point at (u, v) of the quad: between p1-p2 and p3-p4 at u, then
// between those at v.
XYZ MakeInBetween(XYZ p1, XYZ p2, XYZ p3, XYZ p4, float u, float v);
// A copy with every coordinate multiplied by t.
XYZMatrix* MakeInBetween_3d(const XYZMatrix* grid, float t);
// The blend of two grids of any sizes at t, at the larger of both sizes;
// null when either is missing.
XYZMatrix* MakeInBetween_3d(const XYZMatrix* a, const XYZMatrix* b, float t);
// A new plain surface under `parent` whose draw grid is the blend of the
// two surfaces' draw grids; null when either is missing.
Surface* MakeInBetweenSurface(Surface* a, Surface* b, float t, NamedObject* parent);
// Resample the source's columns (remodel_j) or rows (remodel_i) into the
// target, which has the source's other count.
void remodel_j(const XYZMatrix* source, XYZMatrix*& target);
void remodel_i(const XYZMatrix* source, XYZMatrix*& target);
// `count` points of `dim` floats (2 or 3) spread evenly along the stream's
// points; two-dimensional points are blended with z = 0.
GeoStream* adjust_point_num(int count, int dim, const GeoStream* stream);

// ---- Normals and planes
// The unit normal of a grid point from the faces around it; the origin out
// of range.
XYZ GetPointNormal(int i, int j, const XYZMatrix* grid);
// The unit normal of a grid point from two of its edges.
XYZ PointNormal(int i, int j, const XYZMatrix* grid);
// The (unnormalised) normal of a quad.
XYZ GetNormal(XYZ p1, XYZ p2, XYZ p3, XYZ p4);
// The z of the quad's plane at (x, y): kUnsetValue for a degenerate quad.
float PlaneDepthAt(float x, float y, XYZ p1, XYZ p2, XYZ p3, XYZ p4);

// ---- Cubic patches
// The points of the bicubic patches of a control grid, `steps` samples per
// patch side: (steps (R-3) + 1) x (steps (C-3) + 1); null below 4 x 4. A
// sharp matrix of the control grid's size marks points the Catmull-Rom
// surface passes through with a crease.
XYZMatrix* CubicSurfaceInternalPoints(const XYZMatrix* control, int steps, int kind, const IntMatrix* sharp);
// Loads the 4 x 4 patch at (i, j) into the coordinate matrices.
void InputData(const XYZMatrix* control, const IntMatrix* sharp, int i, int j, float (&gx)[4][4],
               float (&gy)[4][4], float (&gz)[4][4]);

// ---- Modifiers
// The grid itself (modified 0) without modifiers, else a modified copy
// (modified 1).
XYZMatrix* ModifyPoints(const ModifierList* modifiers, XYZMatrix* grid, unsigned char& modified);
XYZStream* ModifyPoints(const ModifierList* modifiers, XYZStream* points, unsigned char& modified);
// A modified copy of the points; null without modifiers.
XYZStream* ModifyPoints(const ModifierList* modifiers, int count, const XYZ* points);
void ModifyPoint(const ModifierList* modifiers, XYZ& point);
void ModifyPoint(const ModifierList* modifiers, XY& point);
