// Pointer tests against projected 3D geometry (a node, a line, a quad, a
// box), the union and bounds of 3D boxes, an object's window rectangle, a
// 3D polyline with evolving width and colour, and the resampling of a colour
// grid. Picking works in window coordinates: the matrix maps model points to
// window x and y and a depth z. A hit reports flags (kPickFlag*), the depth
// of the hit (larger is nearer, kNoPickDepth when nothing was hit) and,
// where it applies, the number of the corner or edge that was hit.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

class Model3D;
class Object3D;
class Outline;
struct FloatEvolvement;
struct ColorEvolvement;
struct ColorMatrix;

// Hit flags.
constexpr unsigned long kPickFlagNode = 1;    // a node or a corner
constexpr unsigned long kPickFlagEdge = 2;    // an edge or a line
constexpr unsigned long kPickFlagInside = 4;  // the inside of a quad
constexpr float kNoPickDepth = 100000.0f;

// A node within the tolerance in x and y (at most the tolerance); the depth
// is the node's z.
unsigned char PickOnNode(XY pointer, float tolerance, XYZ node, unsigned long& flags, float& depth);
// The same after the node went through the matrix (when given), with the
// distances strictly below the tolerance; the depth is the node's z as
// passed in.
unsigned char PickOnNode(XY pointer, float tolerance, Matrix4* matrix, XYZ node, unsigned long& flags,
                         float& depth);
// The segment a-b (both through the matrix when given, a and b updated):
// flags 2 on the segment, 1 on an end point (its number in `index`).
unsigned char PickOnLine(XY pointer, float lineTolerance, float startTolerance, float endTolerance,
                         Matrix4* matrix, XYZ& a, XYZ& b, unsigned long& flags, int& index, float& depth);
// A projected quad: a corner first (flags 1, its number in `index`), then an
// edge (flags 2, the edge's first corner in `index`, the depth interpolated
// along it), then the inside (flags 4, the depth of the quad's plane).
unsigned char PickOnQuad(XY pointer, float tolerance, const XYZ* corners, unsigned long& flags, float& depth,
                         int& index);
// The depth along the projected edge p-q under (x, y): interpolated in x,
// else in y, else the nearer end.
float EdgeDepth(const XYZ& p, const XYZ& q, float x, float y);
// Any face of the box, its corners through the matrix when given; the
// flags are those of the first face hit.
unsigned char PickOnBox(XY pointer, float tolerance, Matrix4* matrix, XYZWHD box, unsigned long& flags);
// The union of two boxes; a box without extent counts as none.
XYZWHD CombineBox(XYZWHD a, XYZWHD b);
// The box of an outline's points: kind 2 its second point stream, 3 both,
// others its first. A flat axis gets the application's default extent.
XYZWHD OutlineBoundBox(Outline* outline, int kind);
// The window rectangle (y down) of the object's world box seen in `world`
// (the object's outmost world when null); zero without a world.
void Get2DBoundRect(Model3D* world, Object3D* object, XY& position, WH& size);
// Draws the points (`dim` floats each) from fraction `start` to `end` of
// the polyline, unlit; the evolutions, when they hold values, give each
// segment its width (percent of `width`) and colour. `smoothing` of 0 or
// less smooths lines and points.
void DrawOutline3D(GeoStream* points, int dim, RGBA colour, float width, float smoothing,
                   FloatEvolvement* widthEvolution, ColorEvolvement* colourEvolution, float start, float end);
// Resamples the source colour grid into the target's rows and columns.
void SetColorMatrix(ColorMatrix* source, ColorMatrix* target);
