/*
 * Shared ground for the deformers: blending of points, fitting an axis to a shape, dropping
 * outdated modified copies and handling the pointer. A pointer event goes through TakePointer and
 * then RestartOrRedraw, which plays the animation or erases the drawing; each animation step drops
 * the copies so that they are made again. The 3D side is reached through installed function
 * pointers, and until they are set those calls do nothing or return an empty result. The
 * ModifyEachPoint overloads bring every kind of geometry down to Modify on a single XYZ.
 */
#include "engine/animation/deformers/deformer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animators/outline_modified.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/vector/v_object_modified.h"

namespace {

Modified3DRefresh g_refresh3D = nullptr;
Modified3DSourceBox g_sourceBox3D = nullptr;
SurfaceInBetweenMaker g_surfaceInBetween = nullptr;

// A direction within this of a half turn from +y points down.
bool PointsDown(float angle) { return angle > 3.141f && angle < 3.142f; }

}  // namespace

// Both offsets are read before p is written, since each new coordinate needs both old ones. A
// quarter turn of (3, 1) about (1, 1) gives (1, 3).
void TurnAbout(XY& p, const XY& c, float angle) {
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;
  p = XY{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
}

XY BlendPoint(const XY& a, const XY& b, float t, bool keepUnset) {
  // The unset mark is itself a number, so blending it with a real coordinate would give a
  // meaningless place that no longer reads as unset.
  if (keepUnset && (HasUnset(a) || HasUnset(b))) return XY{kUnsetCoordinate, kUnsetCoordinate};
  return XY{BlendValue(a.x, b.x, t), BlendValue(a.y, b.y, t)};
}

XYZ BlendPoint(const XYZ& a, const XYZ& b, float t, bool keepUnset) {
  if (keepUnset && (HasUnset(a) || HasUnset(b))) return XYZ{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};
  return XYZ{BlendValue(a.x, b.x, t), BlendValue(a.y, b.y, t), BlendValue(a.z, b.z, t)};
}

// A modifier that does not evolve works at full strength at once.
float EffectFactor(const Modifier& m) { return (m.aniStyle & kAnimateEvolving) ? m.EvolutionFraction() : 1.0f; }

// False tells the caller that the outline is a single stroke, or null, and is left for it to
// handle; true means the members have been dealt with.
bool ModifyOutlineMembers(Modifier& m, Outline* outline) {
  if (!outline || outline->IsSingleStroke()) return false;
  for (Outline* child : OutlineChildren(outline)) {
    Outline* member = child;
    m.Modify(member, static_cast<unsigned char>(0));
  }
  return true;
}

GeoStream* ChangeableDrawPoints(Outline* outline) {
  if (!outline) return nullptr;
  // The draw points are the outline's own cache: a modifier receives a copy
  // of the shown outline and may change them.
  auto* points = const_cast<GeoStream*>(outline->GetDrawPoints());
  // An outline without points is reported as null, so one check covers both cases.
  return PointCount(points, outline->Dimension()) > 0 ? points : nullptr;
}

// ---- Axes -------------------------------------------------------------------------------------

void FitAlongDirection(std::span<const XYZ> points, XYZ direction, XYZ& origin, float& length) {
  // Turns the points so that direction lies along +y, reads length and start from their y range,
  // then turns the start back.
  if (points.empty()) return;
  const XYZ up{0, 1, 0};
  const float a = VectorAngle(direction, up);
  // A direction straight down has no usable cross product with up and needs no turn: the start is
  // simply the highest y. For y from 2 to 7 that gives the start (0, 7, 0) and length 5.
  const bool down = PointsDown(a);
  const bool turned = a != 0 && !down;
  XYZ axis{0, 0, 0};
  Matrix4 toUp;
  if (turned) {
    CrossProduct(direction, up, axis);
    rotation_arbitrary(a, axis, toUp);
  }
  float lowest = 0;
  float highest = 0;
  bool first = true;
  for (XYZ p : points) {
    if (turned) ::Transform(toUp, p);
    lowest = first ? p.y : std::min(lowest, p.y);
    highest = first ? p.y : std::max(highest, p.y);
    first = false;
  }
  // x and z are zero in the turned frame, so the start lies on the line through the coordinate
  // origin, not through the middle of the points.
  XYZ reference{0, down ? highest : lowest, 0};
  if (turned) {
    Matrix4 back;
    rotation_arbitrary(-a, axis, back);
    ::Transform(back, reference);
  }
  // A length or origin that is already set is kept.
  if (length < 0) length = highest - lowest;
  if (HasUnset(origin)) origin = reference;
}

std::vector<XYZ> MatrixRowCenters(const XYZMatrix* grid) {
  std::vector<XYZ> centres;
  if (!grid || grid->PointCount() == 0) return centres;
  // In a closed grid the last column is taken to repeat the first. Leaving it out keeps that point
  // from counting twice: 5 closed columns average 4 points.
  const int used = grid->closedColumns && grid->columns > 1 ? grid->columns - 1 : grid->columns;
  centres.reserve(size_t(grid->rows));
  for (int r = 0; r < grid->rows; ++r) {
    const XYZ* row = grid->Points() + size_t(r) * size_t(grid->columns);
    XYZ sum{0, 0, 0};
    for (int c = 0; c < used; ++c) sum = XYZ{sum.x + row[c].x, sum.y + row[c].y, sum.z + row[c].z};
    centres.push_back(XYZ{sum.x / float(used), sum.y / float(used), sum.z / float(used)});
  }
  return centres;
}

// One running length for each point, starting at 0 and ending with the total: (0, 0, 0), (3, 0,
// 0), (3, 4, 0) give 0, 3 and 7.
std::vector<float> PolylineLengths(std::span<const XYZ> points) {
  std::vector<float> lengths;
  lengths.reserve(points.size());
  float run = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) run += Distance(points[i - 1], points[i]);
    lengths.push_back(run);
  }
  return lengths;
}

// ---- Refreshing the modified copy -------------------------------------------------------------

void RefreshModifiedVector(NamedObject* deformer) {
  // The search starts at the parent and ends at the nearest modified object or outline; those
  // further up are not touched.
  for (NamedObject* above = deformer ? deformer->ParentObject() : nullptr; above; above = above->ParentObject()) {
    if (auto* shown = dynamic_cast<VObjectModified*>(above)) {
      shown->ClearModified();
      return;
    }
    if (auto* outline = dynamic_cast<OutlineModified*>(above)) {
      outline->ClearInternalPoints();
      return;
    }
  }
}

void RefreshModified3D(NamedObject* deformer) {
  if (g_refresh3D && deformer) g_refresh3D(deformer);
}

void InstallModified3DRefresh(Modified3DRefresh refresh) { g_refresh3D = refresh; }

std::optional<XYZWHD> SourceBox3D(NamedObject* deformer) {
  return g_sourceBox3D && deformer ? g_sourceBox3D(deformer) : std::nullopt;
}

void InstallModified3DSourceBox(Modified3DSourceBox box) { g_sourceBox3D = box; }

NamedObject* MakeSurfaceInBetween(InBetween& between, NamedObject* a, NamedObject* b) {
  return g_surfaceInBetween && a && b ? g_surfaceInBetween(&between, a, b, between.delta) : nullptr;
}

void InstallSurfaceInBetween(SurfaceInBetweenMaker maker) { g_surfaceInBetween = maker; }

// ---- The pointer ------------------------------------------------------------------------------

PointerTake TakePointer(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  PointerTake take;
  // Hovering counts only over a drawing that asks for it. A missing drawing counts as one that
  // does not, and the answer is then 0.
  if (code == kDeformerHover && !(drawing && (drawing->draw_style & kDrawStyleCursorSensitive))) {
    take.answer = 0;
    return take;
  }
  if (code != kDeformerPress && code != kDeformerDrag && code != kDeformerHover) return take;
  if (Deformation::pickSource) take.pick = Deformation::pickSource(drawing, code, event);
  // A pick without a real x coordinate is dropped, so callers need only test whether there is a
  // pick.
  if (take.pick && IsUnsetCoordinate(take.pick->point.x)) take.pick.reset();
  return take;
}

void RestartOrRedraw(Modifier& m, NamedDrawingObject* drawing, int code, bool alwaysRestart) {
  if (alwaysRestart || (m.aniStyle & kAnimateEvolving)) {
    // A press starts again from frame 0 even while the animation runs; drag and hover leave the
    // frame where it is.
    if (code == kDeformerPress) m.frame = 0;
    if (!m.running) {
      m.ExecuteAnimation(kAnimatePlay);
      return;
    }
    // A running animation refreshes the copy at its next step, so no redraw is asked for unless
    // the caller wants a restart in every case.
    if (!alwaysRestart) return;
  }
  if (drawing) drawing->Erase(nullptr, false, nullptr, nullptr);
}

// ---- Deformer ---------------------------------------------------------------------------------

void Deformer::AnimationStep(int unused, int code) {
  // The base step comes first, so that copies rebuilt after the refresh show the new state and not
  // the previous one.
  Modifier::AnimationStep(unused, code);
  RefreshModifiedVector(this);
  RefreshModified3D(this);
}

// ---- VCenteredModifier ------------------------------------------------------------------------

void VCenteredModifier::WhenAttributeChanged(void* field) {
  if (field == &center) RefreshModifiedVector(this);
  Modifier::WhenAttributeChanged(field);
}

void VCenteredModifier::Transform(Matrix3* m) {
  // An unset centre must stay unset; transforming the mark would turn it into a seemingly real
  // position.
  if (m && !HasUnset(center)) ::Transform(*m, center);
}

int VCenteredModifier::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  // The texture position is preferred when the pick has one; otherwise x and y of the picked point
  // are used.
  center = take.pick->texture ? *take.pick->texture : XY{take.pick->point.x, take.pick->point.y};
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

XY VCenteredModifier::PointCentre() const {
  // Each coordinate falls back by itself, so an unset x with y = 0.2 gives (0.5, 0.2). The stored
  // centre does not change.
  return XY{IsUnsetCoordinate(center.x) ? 0.5f : center.x, IsUnsetCoordinate(center.y) ? 0.5f : center.y};
}

void VCenteredModifier::FixCentre(Outline* outline) {
  // The centre is stored, not just returned, so outlines handled later share the one taken from
  // the first. If either coordinate is unset, both are replaced.
  if (!outline || !HasUnset(center)) return;
  const XYWH box = outline->BoundRect(0);
  center = XY{box.x + box.w / 2, box.y + box.h / 2};
}

// The point is lifted to z = 0 for Modify, and the z that comes back is discarded.
void Deformer::ModifyEachPoint(XY& point) {
  XYZ p{point.x, point.y, 0};
  Modify(p);
  point = XY{p.x, p.y};
}

void Deformer::ModifyEachPoint(XYZStream* points) {
  for (int i = 0; i < ElementCount(points); ++i) Modify((*points)[i]);
}

void Deformer::ModifyEachPoint(XYZMatrix* grid) {
  if (!grid) return;
  for (int64_t i = 0; i < grid->PointCount(); ++i) Modify(grid->Points()[i]);
}

void Deformer::ModifyEachPoint(Outline* outline) {
  // Members of a group go back through Modify one by one, so only single strokes reach the loop
  // below.
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  ForEachDrawPoint(outline, [&](float& x, float& y, float& z) {
    XYZ p{x, y, z};
    Modify(p);
    x = p.x;
    y = p.y;
    z = p.z;
  });
}
