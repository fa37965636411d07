// Building outlines from sampled points (free-hand strokes, traced glyphs,
// generated paths) and converting outlines between forms: Bezier chains,
// plain line copies, in-betweens of two outlines. New outlines are made
// under a given parent (none: the caller owns them), and temporary streams
// are freed before returning.
#pragma once

#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

class ModifierBase;
class NamedObject;
class Outline;
class OutlineCurve;
class OutlineGroup;
struct InterplateStruct;

// The curves through 2D points: straight runs become Line curves, bent
// ones Bezier curves, split at corners of 120 degrees or sharper. One
// curve, or a group of them in order; null for no points. Takes the
// stream and frees it.
Outline* CreateOutline(NamedObject* parent, GeoStream* points, float tolerance);
// Appends the curves through the 2D points to the group (before its
// existing children with `front`); the stream stays the caller's. Points
// closer than 4 × tolerance are thinned out and collinear runs joined.
void CreateOutlines(OutlineGroup& group, const GeoStream* points, float tolerance, bool front);

// The outline as Bezier curves: with `asGroup` one Bezier a fitted piece in
// a single-stroke group (the parent itself when it is a group), else one
// Bezier through all pieces. Null for 3D outlines and outlines without
// points. Outlines with a form of their own (BezierForm) give that.
Outline* ToBezier(Outline& outline, NamedObject* parent, bool asGroup);
// The fitting of ToBezier on the outline's points, whatever its kind.
Outline* StrokeToBezier(Outline& outline, NamedObject* parent, bool asGroup);

// An outline kind that knows its own Bezier form (the primitives).
class BezierForm {
 public:
  virtual Outline* ToBezier(NamedObject* parent, bool separate) = 0;

 protected:
  ~BezierForm() = default;
};
// A Line through the curve: for a 2D Bezier its control polygon, leaving
// out the handles of a straight section; else through the control points.
// Null without control points.
Outline* ToLine(OutlineCurve& curve, NamedObject* parent);
// The outline as one curve: a curve's own copy in its kind; a group of
// separate strokes one Bezier through its members' Bezier forms joined;
// else the outline's Bezier form.
OutlineCurve* MakeCopyInCurve(Outline& outline, NamedObject* parent);
// A copy of the outline's drawn points: a Line for a single stroke, else a
// group of copies of the members; null without members. Outlines with a
// copy of their own (CopyForm) give that.
Outline* MakeCopy(Outline& outline, NamedObject* parent);
// An outline kind whose copy is of its own kind.
class CopyForm {
 public:
  virtual Outline* MakeCopy(NamedObject* parent) = 0;

 protected:
  ~CopyForm() = default;
};
// The outline between this one (t = 0) and `other` (t = 1). Groups pair
// their members in order; the unpaired rest comes from `other` from t = 0.5
// on, else from this one.
Outline* MakeInBetween(Outline& outline, Outline* other, float t, NamedObject* parent);

// A copy of the outline changed by modifiers: those of `before` as
// belonging to an enclosing group, then `extra` and those of `after` as
// its own. Each may replace the copy. Null without a copy.
Outline* Modify(Outline& outline, NamedObject* parent, std::span<ModifierBase* const> before, ModifierBase* extra,
                std::span<ModifierBase* const> after);

// Steps along the curve by arc length: each call gives the next of the
// state's sampleTotal points and its direction, the steps shared out among
// the sections by their lengths. False when the sections are exhausted
// (the state then starts over).
bool Interpolate(OutlineCurve& curve, XYZ& point, XYZ& direction, InterplateStruct& state);
