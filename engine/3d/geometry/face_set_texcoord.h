// Texture coordinates of face sets: made from the geometry by the wrap mode
// of the face set's texture (cylinder, sphere, box, a strip of six box
// faces, one projection per face, plane), as one pair per point or one per
// index entry, and the tile arithmetic they share with the shapes.
//
// Every generator returns a new XYStream that the caller frees with
// MemFree, or null. A corner array holds one pair per index entry; entries
// that end a face hold (0, 0).
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

class Texture;

// The IndexedType bit of the primitive kinds, whose box mapping is centred
// on the origin rather than on their bounds.
constexpr uint32_t kIndexedPrimitive = 0x20000;

// The fraction of `value` within its tile of `size`, the far edge of the
// last of `count` tiles giving 1, every odd tile running backwards when
// the texture style has Mirror. 0 for a size below 0.0001.
float GetTextureTileFraction(float value, float size, int count, uint32_t textureStyle);

// Whether `point`, seen from `centre`, falls on that face of a cube; `out`
// gets its (u, v) on the face either way (when the direction is right).
bool GetCubeFaceTexCoordPosX(const XYZ& centre, const XYZ& point, XY& out);
bool GetCubeFaceTexCoordNegX(const XYZ& centre, const XYZ& point, XY& out);
bool GetCubeFaceTexCoordPosY(const XYZ& centre, const XYZ& point, XY& out);
bool GetCubeFaceTexCoordNegY(const XYZ& centre, const XYZ& point, XY& out);
bool GetCubeFaceTexCoordPosZ(const XYZ& centre, const XYZ& point, XY& out);
bool GetCubeFaceTexCoordNegZ(const XYZ& centre, const XYZ& point, XY& out);

// One pair per point by the texture's own wrap mode: cylinder, sphere, or
// else plane. Without texture the plane across the two largest extents.
XYStream* PointTexCoordsByWrap(const XYZStream* points, Texture* texture);

// One pair per index entry by `mode` (a WrapMode; anything but cylinder,
// sphere, box, six box faces and per face maps on a plane). `faceNormals`
// (one per face) serve the per-face mode; `primitive` centres the box
// modes on the origin.
XYStream* CornerTexCoordsByMode(const XYZStream* points, const IntegerStream* index, Texture* texture, int32_t mode,
                                const XYZStream* faceNormals, bool primitive);

// Corner pairs on the plane a reflecting material's plane normal chooses,
// across the bounds of the points.
XYStream* CornerTexCoordsOnReflectionPlane(const XYZStream* points, const IntegerStream* index, XYZ planeNormal);
