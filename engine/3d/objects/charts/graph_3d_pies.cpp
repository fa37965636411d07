// Pie charts: one pie per line (ClusterByLine) or per column, one slice per
// positive value, and the sweeping of slices for the showing effects.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/geometry/sweep_surface.h"
#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/data_sheet.h"
#include "engine/platform/outline.h"
#include "engine/vector/primitives/outline_circle.h"

namespace {

// Angles here are in radians. The quarter turn lines up a sweep surface's zero direction with that
// of the chart.
constexpr double kQuarterTurn = 1.5707963;
// Steps are shared out by angle: a quarter turn gets 16 of the 64, and a slice below a sixteenth
// of a turn is held at the least count of 4 so that it still has a curved edge.
constexpr int kSliceStepsPerTurn = 64;
constexpr int kLeastSliceSteps = 4;

ArcPrimitive* AsArc(NamedObject* outline) { return dynamic_cast<ArcPrimitive*>(outline); }

// Null when the object is not a shape, or when its surface is of another kind.
SweepSurface* SweepSurfaceOf(Object3D* object) {
  auto* shape = dynamic_cast<Shape3D*>(object);
  return shape ? dynamic_cast<SweepSurface*>(shape->surface) : nullptr;
}

// The reference field of the circle-like outline a marker kind turns.
NamedObject** ArcField(Object3D* slice, uint16_t kind) {
  // The address of the reference is returned, not the outline, so that OwnArc can put a copy in
  // its place. Null means the slice has no such surface or extrusion.
  if (kind == kMarkerSurfaceSection || kind == kMarkerSurfaceSpine) {
    ExtrusionSurface* surface = ExtrusionSurfaceOf(slice);
    if (!surface) return nullptr;
    return kind == kMarkerSurfaceSection ? &surface->record.cross_section : &surface->record.spine;
  }
  Extrusion* extrusion = AsExtrusion(slice);
  if (!extrusion) return nullptr;
  // Every other kind ends at the cross section. That includes kMarkerOwn, whose slices are
  // extrusions with the pie circle as their section, so SetSliceAngles can use this for them too.
  return kind == kMarkerExtrusionSpine ? &extrusion->record.spine : &extrusion->record.cross_section;
}

// The holder of the field: the surface or the extrusion.
NamedObject* ArcHolder(Object3D* slice, uint16_t kind) {
  if (kind == kMarkerSurfaceSection || kind == kMarkerSurfaceSpine) return ExtrusionSurfaceOf(slice);
  return AsExtrusion(slice);
}

// A slice turns an outline of its own: one the copied marker shares with
// its original is copied under the holder first, so that slices never
// change each other's outline.
ArcPrimitive* OwnArc(NamedObject*& field, NamedObject* holder) {
  // An outline whose parent is already the holder belongs to this slice alone and needs no copy.
  if (!field || !holder || field->parent == holder) return AsArc(field);
  auto* copy = dynamic_cast<NamedObject*>(field->Copy(holder, nullptr, 0, 1));
  if (!AsArc(copy)) return nullptr;
  copy->flags |= kObjSharedReference;
  // The old outline must give up the holder's reference before the field is overwritten, because
  // the field is the only way to reach it here. The copy then gets a reference of its own.
  field->SubRefObject(holder);
  field = copy;
  copy->AddRefObject(holder);
  return AsArc(copy);
}

// Used while a slice is being built, so the points are cleared without comparing angles. A null
// arc, as OwnArc may return, is ignored.
void SetMarkerArc(ArcPrimitive* arc, double start, double sweep) {
  if (!arc) return;
  arc->startAngle = start;
  arc->sweepAngle = sweep;
  arc->ClearInternalPoints();
}

// Tells whether an angle really changed, so that the caller clears the shape's caches only then.
bool SetOutlineArc(ArcPrimitive* arc, double start, double sweep) {
  if (!arc || (arc->startAngle == start && arc->sweepAngle == sweep)) return false;
  arc->startAngle = start;
  arc->sweepAngle = sweep;
  return true;
}

}  // namespace

// Finds which part of the data marker can be bent into a slice. A section is preferred to a spine
// when both are arcs. Without a marker, or with one that has no usable arc or sweep, the answer is
// kMarkerOwn and MakePieSlice builds its own extrusion.
uint16_t Graph3D::PieMarkerKind() {
  auto* marker = AsObject3D(data_marker);
  if (!marker) return kMarkerOwn;
  if (Extrusion* extrusion = AsExtrusion(marker)) {
    if (AsArc(extrusion->record.cross_section)) return kMarkerExtrusionSection;
    if (AsArc(extrusion->record.spine)) return kMarkerExtrusionSpine;
    return kMarkerOwn;
  }
  if (SweepSurfaceOf(marker)) return kMarkerSweep;
  if (ExtrusionSurface* surface = ExtrusionSurfaceOf(marker)) {
    if (AsArc(surface->record.cross_section)) return kMarkerSurfaceSection;
    if (AsArc(surface->record.spine)) return kMarkerSurfaceSpine;
  }
  return kMarkerOwn;
}

// Slots lie pie after pie: with 4 slots per pie, index 1 of pie 2 is slot 9. A negative start
// marks a slot without a slice. On false, start and sweep are left as they were.
bool Graph3D::SliceAngles(int pie, int index, double& start, double& sweep) const {
  if (pie < 0 || index < 0 || index >= slotsPerPie_) return false;
  const size_t slot = size_t(pie) * size_t(slotsPerPie_) + size_t(index);
  if (slot >= pieStart_.size() || pieStart_[slot] < 0) return false;
  start = pieStart_[slot];
  sweep = pieSweep_[slot];
  return true;
}

Object3D* Graph3D::MakePieSlice(NamedObject* pie, double start, double sweep) {
  Object3D* slice = nullptr;
  if (markerKind_ == kMarkerOwn) {
    auto* extrusion = new Extrusion(nullptr, pie);
    extrusion->style |= kFaceFrontFaceOnly;
    auto* circle = new OutlineCircle(nullptr, extrusion);
    circle->flags |= kObjSharedReference;
    circle->r = size.x / 2;
    circle->startAngle = start;
    circle->sweepAngle = sweep;
    // Half a turn gives 32 steps; a thirty-second of a turn would give 2 and is raised to 4.
    circle->step = std::max(kLeastSliceSteps, int(sweep / kGraphTurn * kSliceStepsPerTurn));
    circle->style |= kOutlinePie;
    circle->Initialize();
    extrusion->record.cross_section = circle;
    circle->AddRefObject(extrusion);
    MakeStraightSpine(extrusion, depth, 0, true);
    extrusion->Initialize();
    slice = extrusion;
  } else {
    slice = dynamic_cast<Object3D*>(data_marker->Copy(pie, nullptr, 0, 1));
    if (!slice) return nullptr;
    if (markerKind_ == kMarkerSweep) {
      if (SweepSurface* surface = SweepSurfaceOf(slice)) {
        // A swept marker runs the other way round, so the start is mirrored. In degrees, a slice
        // from 90 with a sweep of 90 starts at 360 - 90 - 90 + 90 = 270.
        surface->start_angle = kGraphTurn - start - sweep + kQuarterTurn;
        surface->sweep_angle = sweep;
      }
      if (auto* shape = dynamic_cast<Shape3D*>(slice)) shape->ClearInternalPoints();
    } else if (NamedObject** field = ArcField(slice, markerKind_)) {
      // The arc always begins at 0 and only its length differs; the slice as a whole is then
      // turned into place by its angle.
      SetMarkerArc(OwnArc(*field, ArcHolder(slice, markerKind_)), 0, sweep);
      slice->angle = kGraphTurn - start - sweep;
      slice->PlacementChanged();
    }
    // A copy may already be initialized, and must not be initialized twice.
    if (!(slice->flags & kObjInitialized)) slice->Initialize();
  }
  MarkItem(slice);
  return slice;
}

// The start must already be in the marker's own terms, because nothing is mirrored here;
// SweepSlice does that beforehand.
void Graph3D::SetSliceAngles(Object3D* slice, double start, double sweep) {
  if (markerKind_ == kMarkerSweep) {
    SweepSurface* surface = SweepSurfaceOf(slice);
    if (surface && (surface->start_angle != start || surface->sweep_angle != sweep)) {
      surface->start_angle = start;
      surface->sweep_angle = sweep;
      if (auto* shape = dynamic_cast<Shape3D*>(slice)) shape->ClearShapeCaches();
    }
    return;
  }
  NamedObject** field = ArcField(slice, markerKind_);
  if (!field) return;
  ArcPrimitive* arc = AsArc(*field);
  if (markerKind_ == kMarkerSurfaceSection || markerKind_ == kMarkerSurfaceSpine) {
    if (SetOutlineArc(arc, start, sweep))
      if (auto* shape = dynamic_cast<Shape3D*>(slice)) shape->ClearShapeCaches();
    return;
  }
  if (!arc) return;
  // The extrusion is made from this outline, so its component is cleared along with the arc's
  // points.
  arc->startAngle = start;
  arc->sweepAngle = sweep;
  arc->ClearInternalPoints();
  if (Extrusion* extrusion = AsExtrusion(slice)) extrusion->ClearComponent();
}

void Graph3D::SweepSlice(Object3D* slice, int pie, int index, double angle) {
  double a = 0, s = 0;
  if (!slice || !SliceAngles(pie, index, a, s)) return;
  // A slice from 90 to 180 degrees is hidden at an angle of 90, shows 30 degrees at 120 and is
  // whole from 180 on. A hidden slice still gets its full sweep.
  double shown = s;
  if (a >= angle) {
    ShowObject(slice, false);
  } else {
    if (a + s > angle) shown = angle - a;
    ShowObject(slice, true);
  }
  // The chart's own slices carry their place in their start angle; a
  // copied marker is turned into place by its angle and keeps the start it
  // was built with.
  if (markerKind_ == kMarkerOwn)
    SetSliceAngles(slice, a, shown);
  else if (markerKind_ == kMarkerSweep)
    SetSliceAngles(slice, kGraphTurn - a - shown + kQuarterTurn, shown);
  else
    SetSliceAngles(slice, 0, shown);
}

void Graph3D::BuildPieGraph(const GraphData& data) {
  const bool byLine = graph_style & kGraphClusterByLine;
  const int n = data.LineCount();
  const int c = data.columns;
  markerKind_ = PieMarkerKind();
  // With 3 lines and 5 columns, clustering by line gives 3 pies of 5 slots; otherwise there are 5
  // pies of 3 slots.
  slotsPerPie_ = byLine ? c : n;
  pieCount_ = byLine ? n : c;
  // Starts of real slices are 0 or more, so -1 can mark an empty slot for SliceAngles.
  pieStart_.assign(size_t(c) * size_t(n), -1.0);
  pieSweep_.assign(size_t(c) * size_t(n), -1.0);
  auto lineOf = [byLine](int pie, int q) { return byLine ? pie : q; };
  auto columnOf = [byLine](int pie, int q) { return byLine ? q : pie; };
  for (int p = 0; p < pieCount_; ++p) {
    // Only positive values make slices, so only they share the turn.
    double total = 0;
    for (int q = 0; q < slotsPerPie_; ++q)
      if (data.HasValue(lineOf(p, q), columnOf(p, q))) total += std::max(0.0f, data.Value(lineOf(p, q), columnOf(p, q)));
    // The group is made even when the total is 0, so that groups and pie numbers stay in step.
    auto* pie = new Group3D(nullptr, this);
    MarkItem(pie);
    pie->Initialize();
    double a = 0;
    int slot = 0;
    for (int q = 0; q < slotsPerPie_ && total > 0; ++q) {
      const int i = lineOf(p, q), j = columnOf(p, q);
      if (!data.HasValue(i, j)) continue;
      const double v = data.Value(i, j);
      // Values 1, 3 and -2 have a total of 4, giving slices of 90 and 270 degrees and none for the
      // last.
      const double s = v / total * kGraphTurn;
      // The second test drops a share so small that it comes out as 0. Written with a negation,
      // both tests also reject a value that is not a number.
      if (!(v > 0) || !(s > 0)) continue;
      Object3D* slice = MakePieSlice(pie, a, s);
      if (!slice) continue;
      if (byLine && j < data.sheet->ColourCount())
        SetItemColor(slice, data.sheet->Colour(j));
      else
        SetItemColor(slice, ColorToRGBA(data.lines[size_t(i)]->color, 255));
      // Slots are filled without gaps: slot counts the slices made, not the positions read.
      const size_t at = size_t(p) * size_t(slotsPerPie_) + size_t(slot++);
      pieStart_[at] = a;
      pieSweep_[at] = s;
      // Slice texts carry no pie number, so the pies share them. They are set for the first pie
      // here, and ShowPieTexts moves them to another.
      if (p == 0) {
        const char* title = byLine ? data.sheet->Title(j) : data.lines[size_t(i)]->text;
        const double m = a + s / 2;
        PlaceItemText(byLine ? "head" : "line", q + 1,
                      XYZ{float(std::cos(m) * (size.x / 2 + text_offset.x)), text_offset.y,
                          float(std::sin(m) * (size.x / 2 + text_offset.z))},
                      FormatPercentText(title, s / kGraphTurn).c_str(), !(graph_style & kGraphShowOneByOne));
      }
      a += s;
    }
    const char* title = byLine ? data.lines[size_t(p)]->text : data.sheet->Title(p);
    if (byLine || (title && *title))
      PlaceItemText(byLine ? "line" : "head", p + 1, XYZ{0, 0, size.z / 2}, title,
                    p == 0 && !(graph_style & kGraphShowOneByOne));
    // The pies lie in the same place, so only the first is shown at the start.
    if (p > 0) ShowObject(pie, false);
  }
}
