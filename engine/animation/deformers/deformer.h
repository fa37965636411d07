// What the deformers share: the modifiers that move points (waves, twists,
// bends, warps). They take the geometry the modifier framework hands them
// (single points, point streams, point grids, outlines), grow their effect
// over the frames with "Evolving", fill an unset centre from the object,
// blend into in-betweens, ask the modified object to rebuild its copy when
// a script changes them, and follow the pointer over the object they bend.
//
// Names beginning with V work on 2D outlines and points; their plain twins
// on 3D points, grids and outlines.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline.h"
#include "engine/vector/modifiers/deformation.h"
#include "engine/vector/modifiers/in_between.h"
#include "engine/vector/modifiers/modifier.h"

class NamedDrawingObject;
class WinEventStruct;

// The value of 2π the deformers' waves use.
constexpr float kDeformerTwoPi = 6.2831852f;

inline XYZ SumOf(const XYZ& a, const XYZ& b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline XYZ DifferenceOf(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline XYZ ScaledBy(const XYZ& a, float k) { return XYZ{a.x * k, a.y * k, a.z * k}; }
// Turns p about c by the angle.
void TurnAbout(XY& p, const XY& c, float angle);

inline bool IsUnsetCoordinate(float v) { return v >= kUnsetCoordinate; }
inline bool HasUnset(const XY& p) { return IsUnsetCoordinate(p.x) || IsUnsetCoordinate(p.y); }
inline bool HasUnset(const XYZ& p) { return IsUnsetCoordinate(p.x) || IsUnsetCoordinate(p.y) || IsUnsetCoordinate(p.z); }

// a + t (b − a); with keepUnset, a point unset on either side stays unset.
XY BlendPoint(const XY& a, const XY& b, float t, bool keepUnset);
XYZ BlendPoint(const XYZ& a, const XYZ& b, float t, bool keepUnset);
inline float BlendValue(float a, float b, float t) { return a + t * (b - a); }

// The growth of an effect: the evolution fraction with "Evolving", else 1.
float EffectFactor(const Modifier& m);

// A group outline hands each outline child to the modifier's own
// Modify(child, 0); true when the outline was a group.
bool ModifyOutlineMembers(Modifier& m, Outline* outline);
// The draw points of a single outline, for changing in place; null without
// points.
GeoStream* ChangeableDrawPoints(Outline* outline);
// Calls point(x, y, z) with references to each draw point of a single
// outline (z is a scratch 0 for a 2D outline), then drops the outline's side
// points, which the move made stale.
template <typename Point>
void ForEachDrawPoint(Outline* outline, Point&& point);

// Fits an axis to the points: the direction turned onto +y, the origin
// becomes the lowest point along it (the highest when the direction points
// down) when it has an unset coordinate, and a negative length becomes the
// points' extent along it.
void FitAlongDirection(std::span<const XYZ> points, XYZ direction, XYZ& origin, float& length);
// Each row's mean, leaving out a row's last point when the rows are closed.
std::vector<XYZ> MatrixRowCenters(const XYZMatrix* grid);
// Running lengths along a polyline, 0 first.
std::vector<float> PolylineLengths(std::span<const XYZ> points);

// The nearest modified vector object or modified outline above the
// deformer rebuilds its copy.
void RefreshModifiedVector(NamedObject* deformer);
// The nearest modified 3D object above the deformer rebuilds its copy; the
// 3D scene installs how (nothing until then).
using Modified3DRefresh = void (*)(NamedObject* deformer);
void RefreshModified3D(NamedObject* deformer);
void InstallModified3DRefresh(Modified3DRefresh refresh);
// The box of the 3D object that the nearest modified 3D object above the
// deformer shows (past nested modified objects), before its own
// transform; none without one, or until the 3D scene installs how.
using Modified3DSourceBox = std::optional<XYZWHD> (*)(NamedObject* deformer);
std::optional<XYZWHD> SourceBox3D(NamedObject* deformer);
void InstallModified3DSourceBox(Modified3DSourceBox box);

// The surface in-between of "InBetween": a "SurfaceBetween" child of the
// in-between holding copies of the surfaces a and b at its delta, and the
// surface it computes. The child made by the previous call goes; null
// without both surfaces, or until the 3D scene installs how.
using SurfaceInBetweenMaker = NamedObject* (*)(NamedObject* between, NamedObject* a, NamedObject* b, float delta);
NamedObject* MakeSurfaceInBetween(InBetween& between, NamedObject* a, NamedObject* b);
void InstallSurfaceInBetween(SurfaceInBetweenMaker maker);

// Pointer events a deformer follows.
enum : int { kDeformerPress = 1034, kDeformerDrag = 1058, kDeformerHover = 1059 };

// What a pointer event asks of a deformer.
struct PointerTake {
  int answer = 1;                        // what WhenEvent returns
  std::optional<DeformationPick> pick;  // set when the deformer should follow it
};
// 1059 over an object that is not cursor-sensitive is refused (answer 0);
// other codes, and events without a picked point, are ignored (answer 1).
PointerTake TakePointer(NamedDrawingObject* drawing, int code, WinEventStruct* event);
// After following the pointer: an evolving deformer (or any, with
// alwaysRestart) starts again from frame 0 on a press and runs when it is
// not running; otherwise the object is redrawn whole.
void RestartOrRedraw(Modifier& m, NamedDrawingObject* drawing, int code, bool alwaysRestart);

// The native base of the deformers. A step of an evolving deformer makes
// the object it deforms build its deformed copy again, so the change shows.
class Deformer : public Modifier {
 public:
  using Modifier::Modifier;
  void AnimationStep(int unused, int code) override;

 protected:
  // The forms of a deformer that moves every point on its own by its
  // Modify(XYZ&): a 2D point, a stream, a grid and an outline's points.
  void ModifyEachPoint(XY& point);
  void ModifyEachPoint(XYZStream* points);
  void ModifyEachPoint(XYZMatrix* grid);
  void ModifyEachPoint(Outline* outline);
};

// The base of the 2D deformers with a centre (VTwist and the 2D waves).
class VCenteredModifier : public Deformer {
 public:
  using Deformer::Deformer;

  void WhenAttributeChanged(void* field) override;
  // A set centre goes with the object.
  void Transform(Matrix3* m) override;
  // The centre moves to the pick.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // The centre for one point: 0.5 for an unset coordinate.
  XY PointCentre() const;
  // Before an outline: an unset centre becomes the outline's bounds centre,
  // and stays.
  void FixCentre(Outline* outline);

  XY center{kUnsetCoordinate, kUnsetCoordinate};  // script "center"
};

template <typename Point>
void ForEachDrawPoint(Outline* outline, Point&& point) {
  GeoStream* points = ChangeableDrawPoints(outline);
  if (!points) return;
  const int d = outline->Dimension();
  const int n = PointCount(points, d);
  float* at = points->Elements();
  for (int i = 0; i < n; ++i, at += d) {
    float z = 0;
    point(at[0], at[1], d == 3 ? at[2] : z);
  }
  outline->ClearSidePoints();
}
