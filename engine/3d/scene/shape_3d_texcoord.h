// Texture coordinates generated for point grids by a texture's wrap
// settings: arc length (plain and mirrored), cylinder, sphere, box, a strip
// of six box faces, plane and per face, the variants that cover only the
// drawn range of a surface (style Local), the mapping window with its
// aspect correction, the flips, and the matrix that lays a texture on an
// object as the world's eye sees it.
//
// Every generator returns a new XYMatrix of the grid's size (one (u, v) per
// point) that the caller frees with MemFree, or null.
#pragma once

#include <cstdint>

#include "engine/3d/scene/texture.h"
#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

class Object3D;
class Surface;

// The TextureStyle bit of coordinates that cover only the drawn range.
constexpr uint32_t kTextureLocal = 1u << 19;
// Axis extents below this give a cylinder mapping no coordinates.
constexpr float kMinimalMappingLength = 0.001f;

// The fraction of `value` within its tile of `size`; the far edge of the
// last of `count` tiles gives 1. 0 for a size below 0.000001.
float GetTileFraction(float value, float size, int count);
// As GetTileFraction, every odd tile running backwards.
float GetMirroredTileFraction(float value, float size, int count);

// The mapping settings of a texture, with those of a missing one: an axis
// other than DimensionX or DimensionZ counts as DimensionY, a tile count
// below 1 as 1.
struct TextureWrap {
  int mode = kWrapUseDefault;
  int axis = kWrapDimensionY;
  uint32_t style = 0;
  int uNumber = -1;
  int vNumber = -1;
  float startAngle = 1.5707963f;

  explicit TextureWrap(const Texture* texture);
  int n() const { return uNumber > 1 ? uNumber : 1; }
  int m() const { return vNumber > 1 ? vNumber : 1; }
  bool Mirror() const { return style & kTextureMirror; }
  // The tile fraction, mirrored on odd tiles under Mirror.
  float Tile(float value, float size, int count) const;
  // The coordinate along the axis, and the axis as a unit vector.
  float AxisValue(XYZ p) const;
  XYZ Pole() const;
  // The two coordinates across the axis: (x, y) about z, (y, z) about x,
  // (z, x) about y.
  XY AxisPlanePair(XYZ p) const;
  // The pair the shapes' sphere mappings measure longitudes in: the axis
  // plane pair turned by the 2D rotation of -start_angle.
  XY SpherePair(XYZ p) const;
};

// The coordinates of the grid by the texture's wrap mode; a null texture
// maps by arc length without window. Null for a null grid or a failed
// mapping.
XYMatrix* GetTexCoord(Texture* texture, XYZMatrix* grid);
// The coordinates of the surface's draw grid: of the drawn range only when
// the texture has the Local style. Null without surface.
XYMatrix* GetSurfaceTexCoord(Texture* texture, Surface* surface);
// Squeezes `count` coordinates into the texture's window, keeping the
// picture's aspect under KeepRatio; the extents are the mapped lengths
// along u and v.
void ApplyTextureWindow(Texture* texture, XY* coordinates, int count, float extentU, float extentV);
// UFlip, VFlip, then Transpose, in place; returns the coordinate.
XY& ApplyTextureFlips(XY* coordinate, unsigned style);
// The matrix that maps the object, seen from its world's eye, onto texture
// space [0, 1] with u reversed; the identity outside a world.
void GetViewProjectedTextureMatrix(Object3D* object, Matrix4& matrix);

// The whole-grid mappings.
XYMatrix* GetArcLengthTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetMirroredArcLengthTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetCylinderTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetSphereTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetBoxTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetBoxSixTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetPlaneTexCoord(Texture* texture, const XYZMatrix* grid);
XYMatrix* GetPerFaceTexCoord(Texture* texture, const XYZMatrix* grid);

// The drawn-range mappings of a surface (box, six faces and per face map
// the whole draw grid).
XYMatrix* GetArcLengthTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetMirroredArcLengthTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetCylinderTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetSphereTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetPlaneTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetBoxTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetBoxSixTexCoordLocal(Texture* texture, Surface* surface);
XYMatrix* GetPerFaceTexCoordLocal(Texture* texture, Surface* surface);
