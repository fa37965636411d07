// The moving sphere against meshes: the edges and cells of a grid mesh (the
// draw points of any surface other than a sphere, plane or box) and the
// faces of a face set. Of all contacts the one farthest back from `to` along
// the step is kept; the step is shortened by that distance.
#pragma once

#include <cstdint>
#include <span>

#include "engine/geometry/collision/collision.h"

// Contact of the sphere of radius R moving from `from` to `to` with the
// segment a-b (a capsule): `out` receives the centre at contact, or at an end
// contact the point of the step nearest to that end.
bool CollisionEdge(float R, XYZ a, XYZ b, XYZ from, XYZ to, XYZ& out);
// The texture coordinate of a hit on grid cell (row, column): at the vertex
// or the middle of the edge hit, else the mean of the cell's corners;
// (0, 0) without texture coordinates.
XY GetGridTexturePoint(uint32_t hit, int index, int row, int column, const XYMatrix* texture);
// Contact with the cells and edges of a grid mesh.
uint8_t CollisionGrid(CollisionStruct& record, const XYZMatrix* grid, const XYMatrix* texture);
// Contact with one face whose normal the record's `normal` holds: the
// distance from `to` back to the contact (`contact` is set), or -1. When the
// mover comes from the back, `normal` is negated.
float CollisionFace(CollisionStruct& record, std::span<const XYZ> face);
// Contact with any face of a face set.
uint8_t CollisionFaceSet(CollisionStruct& record, Object3DInterface* faceSet);
