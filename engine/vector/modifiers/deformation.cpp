/*
 * Pulls the points of a shape towards a centre or, once the pointer has set them, towards a row of
 * marks; a negative force pushes instead. WhenEvent writes the picked place into the mark slot
 * that matches the current frame and starts a looping run, and each AnimationStep lets the mark
 * forces fade until it can stop the run. The Modify overloads and GetModifierMatrix use the marks
 * if there are any and the centre otherwise. The lists marks and forces run in parallel and are
 * made and dropped together.
 */
#include "engine/vector/modifiers/deformation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/types/value_blocks.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/vector/v_object.h"

namespace {

// Pointer events that set a mark.
constexpr int kPress = 1034;
constexpr int kDragFirst = 1058;
constexpr int kDragLast = 1059;
// A push closer than this to its point grows strong.
constexpr float kNearPush = 0.101f;
// The most marks recover_step may ask for.
constexpr int32_t kMostMarks = 1 << 16;

// Axes of Flip.
constexpr unsigned short kFlipX = 4;
constexpr unsigned short kFlipY = 5;
constexpr unsigned short kFlipZ = 6;

// The step towards A of a point at distance d with force f: k along the
// unit direction.
float StepFactor(float d, float f) { return f < 0 && d < kNearPush ? 10 - d : 1 / d; }

}  // namespace

void AttractPoint(XYZ& p, const XYZ& a, float f) {
  const XYZ v{a.x - p.x, a.y - p.y, a.z - p.z};
  const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (d == 0) return;
  // A point moves by force over distance: force 0.5 at distance 2 gives s = 0.125 and a move of
  // 0.25. For a close push the factor 10 - d meets 1 / d at about 0.101 and stays below 10, so the
  // move stays bounded.
  const float s = f * StepFactor(d, f) / d;
  const XYZ q{p.x + s * v.x, p.y + s * v.y, p.z + s * v.z};
  const float moved = std::fabs(s) * d;
  // A pull never carries a point past its centre: force 0.5 at distance 0.5 would move it by 1, so
  // it lands on the centre.
  p = f > 0 && moved > d ? a : q;
}

void AttractPoint(XY& p, const XY& a, float f) {
  XYZ spatial{p.x, p.y, 0};
  AttractPoint(spatial, XYZ{a.x, a.y, 0}, f);
  p = XY{spatial.x, spatial.y};
}

std::optional<DeformationPick> RecordedPick(NamedDrawingObject*, int, WinEventStruct*) {
  if (!g_appContext) return std::nullopt;
  const PickStruct& record = g_appContext->pickInfo;
  if (record.point.x >= PickStruct::kNone) return std::nullopt;
  DeformationPick pick{record.point, record.normal, std::nullopt, record.row, record.column};
  if (record.u < PickStruct::kNone && record.v < PickStruct::kNone) pick.texture = XY{record.u, record.v};
  return pick;
}

Deformation::PickSource Deformation::pickSource = RecordedPick;

// ---- The model --------------------------------------------------------------------------------

void Deformation::Initialize() {
  // The centre may arrive as a stream; it is copied once and the stream is freed, so the same
  // stream is not applied twice. An empty one leaves center as it is.
  if (attractionPos) {
    const StreamView given = ViewStream(nullptr, attractionPos);
    if (given.count > 0) std::memcpy(&center, given.data, sizeof center);
    MemFree(attractionPos);
    attractionPos = nullptr;
  }
  Modifier::Initialize();
}

void Deformation::Clearance() {
  MemFree(attractionPos);
  attractionPos = nullptr;
  FreeMarks();
  Modifier::Clearance();
}

void Deformation::FreeMarks() {
  marks.clear();
  forces.clear();
}

void Deformation::RefreshModified() {
  for (NamedObject* above = ParentObject(); above; above = above->ParentObject())
    if (auto* shown = dynamic_cast<VObject*>(above)) {
      shown->ClearModified();
      return;
    }
}

void Deformation::WhenAttributeChanged(void* field) {
  if (field == &center || field == &style || field == &force) RefreshModified();
  // The number of marks depends on recoverStep, so the old marks are dropped and EnsureMarks
  // builds the new number at the next pointer event.
  if (field == &recoverStep) {
    recoverStep = std::clamp(recoverStep, int32_t(1), kMostMarks);
    FreeMarks();
  }
  Modifier::WhenAttributeChanged(field);
}

void Deformation::EnsureMarks() {
  if (HasMarks()) return;
  const size_t n = size_t(std::clamp(recoverStep, int32_t(1), kMostMarks));
  marks.assign(n, XYZ{0, 0, 0});
  forces.assign(n, 0.0f);
}

// ---- Recovery ---------------------------------------------------------------------------------

void Deformation::AnimationStep(int unused, int code) {
  Modifier::AnimationStep(unused, code);
  if (forces.empty()) return;
  // Each mark loses an equal share per step: force 0.5 with 10 marks fades by 0.05, so a fresh
  // mark lasts about ten steps. With a negative force the share is negative too and the mark rises
  // to 0.
  const float fade = force / float(forces.size());
  bool allFaded = true;
  for (float& f : forces) {
    f -= fade;
    // A value that crosses zero is set to exactly 0; otherwise a pull would turn into a push and
    // the test for a faded mark would miss it.
    if ((force > 0 && f < 0) || (force < 0 && f > 0)) f = 0;
    allFaded &= f == 0;
  }
  if (allFaded) ExecuteAnimation(kAnimateStop);
}

// ---- Points -----------------------------------------------------------------------------------

float Deformation::CentreForce() const { return (aniStyle & kAnimateEvolving) ? force * EvolutionFraction() : force; }

void Deformation::Modify(XYZ& point) {
  if (!HasMarks()) {
    AttractPoint(point, center, CentreForce());
    return;
  }
  if (force == 0) return;
  // Squaring over the full force weakens a fading mark faster and keeps the sign: with force 0.4 a
  // mark down to 0.2 pulls with 0.1. Each mark acts on the point as the marks before it left it.
  for (size_t i = 0; i < std::min(marks.size(), forces.size()); ++i)
    AttractPoint(point, marks[i], forces[i] * forces[i] / force);
}

void Deformation::Modify(XY& point) {
  if (!HasMarks()) {
    AttractPoint(point, XY{center.x, center.y}, CentreForce());
    return;
  }
  if (force == 0) return;
  for (size_t i = 0; i < std::min(marks.size(), forces.size()); ++i)
    AttractPoint(point, XY{marks[i].x, marks[i].y}, forces[i] * forces[i] / force);
}

void Deformation::Modify(XYZStream* points) {
  for (int i = 0; i < ElementCount(points); ++i) Modify((*points)[i]);
}

void Deformation::Modify(XYZMatrix* grid) {
  if (!grid || grid->rows <= 0 || grid->columns <= 0) return;
  const int64_t n = int64_t(grid->rows) * grid->columns;
  for (int64_t i = 0; i < n; ++i) Modify(grid->Points()[i]);
}

void Deformation::Modify(Outline*& outline, unsigned char /*onGroup*/) {
  if (!outline) return;
  if (!outline->IsSingleStroke()) {
    for (Outline* child : OutlineChildren(outline)) Modify(child, static_cast<unsigned char>(0));
    return;
  }
  // The points are rewritten in place, so a caller that still needs the unmodified shape must pass
  // a copy.
  auto* points = const_cast<GeoStream*>(outline->GetDrawPoints());
  const int d = outline->Dimension();
  const int n = PointCount(points, d);
  for (int i = 0; i < n; ++i) {
    float* at = points->Elements() + size_t(i) * size_t(d);
    if (d == 3) {
      XYZ p{at[0], at[1], at[2]};
      Modify(p);
      at[0] = p.x;
      at[1] = p.y;
      at[2] = p.z;
    } else {
      XY p{at[0], at[1]};
      Modify(p);
      at[0] = p.x;
      at[1] = p.y;
    }
  }
  outline->ClearSidePoints();
}

Matrix3* Deformation::GetModifierMatrix(XY* from, XY* to, XYWH* /*bounds*/) {
  if (!from || !to) return nullptr;
  // Both ends are moved on copies, as points would be, and the matrix is built from the old pair
  // and the moved pair.
  XY a = *from;
  XY b = *to;
  if (HasMarks()) {
    for (size_t i = 0; i < std::min(marks.size(), forces.size()); ++i) {
      const XY mark{marks[i].x, marks[i].y};
      AttractPoint(a, mark, forces[i]);
      AttractPoint(b, mark, forces[i]);
    }
  } else {
    AttractPoint(a, XY{center.x, center.y}, force);
    AttractPoint(b, XY{center.x, center.y}, force);
  }
  return TransfigMatrix(*from, *to, a, b);
}

// ---- Placement --------------------------------------------------------------------------------

void Deformation::Transform(Matrix3* m) {
  if (!m) return;
  // Only x and y go through the matrix; z keeps its value. The marks move along with the centre,
  // so a recovery under way keeps its place on the shape.
  const auto move = [&](XYZ& p) {
    XY q{p.x, p.y};
    ::Transform(*m, q);
    p.x = q.x;
    p.y = q.y;
  };
  move(center);
  for (XYZ& mark : marks) move(mark);
}

// Mirrors about the line x = axis: with axis 0.5 a centre at 0.2 goes to 0.8.
void Deformation::HFlip(float axis) {
  center.x = 2 * axis - center.x;
  for (XYZ& mark : marks) mark.x = 2 * axis - mark.x;
}

void Deformation::VFlip(float axis) {
  center.y = 2 * axis - center.y;
  for (XYZ& mark : marks) mark.y = 2 * axis - mark.y;
}

void Deformation::Flip(unsigned short axis, float at) {
  if (at == kUnsetCoordinate || axis < kFlipX || axis > kFlipZ) return;
  const auto mirror = [&](XYZ& p) {
    float& c = axis == kFlipX ? p.x : axis == kFlipY ? p.y : p.z;
    c = 2 * at - c;
  };
  mirror(center);
  for (XYZ& mark : marks) mirror(mark);
}

Modifier* Deformation::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Deformation* blend = NewModifierInBetween(this, t, other, made, parent, side);
  // Without a blend the helper's answer is in side and is returned as it is. Otherwise t = 0.25
  // between forces 0.2 and 0.6 gives 0.3.
  if (!blend) return side;
  auto* to = static_cast<Deformation*>(other);
  blend->center = XYZ{center.x + t * (to->center.x - center.x), center.y + t * (to->center.y - center.y),
                      center.z + t * (to->center.z - center.z)};
  blend->force = force + t * (to->force - force);
  return blend;
}

// ---- Pointer ----------------------------------------------------------------------------------

int Deformation::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  if (!drawing || !(drawing->draw_style & kDrawStyleCursorSensitive)) return 0;
  if (code != kPress && code != kDragFirst && code != kDragLast) return 0;
  EnsureMarks();
  const std::optional<DeformationPick> pick = pickSource ? pickSource(drawing, code, event) : std::nullopt;
  if (!pick || !HasMarks()) return 1;
  if (frame >= frames) frame = 0;
  const int slots = int(marks.size());
  // The run's progress picks the slot: frame 57 of 100 with 10 marks gives slot 5. Without frames
  // slot 0 is used, which avoids a division by zero.
  const size_t k =
      size_t(frames > 0 ? std::clamp(int(float(frame) / float(frames) * float(slots)), 0, slots - 1) : 0);
  // A texture position takes precedence and is flat, so z is 0; either way offset shifts the mark
  // along the normal.
  marks[k] = pick->texture ? XYZ{pick->texture->x + offset * pick->normal.x,
                                         pick->texture->y + offset * pick->normal.y, 0}
                                   : XYZ{pick->point.x + offset * pick->normal.x, pick->point.y + offset * pick->normal.y,
                                         pick->point.z + offset * pick->normal.z};
  forces[k] = force;
  if (!running) {
    // Loop keeps the run going past its last frame until AnimationStep finds the forces faded.
    // Starting the run sets frame back to 0, so the slot must be chosen before.
    aniStyle |= kAnimateLoop;
    ExecuteAnimation(kAnimatePlay);
  } else {
    drawing->Erase(nullptr, false, nullptr, nullptr);
  }
  return 1;
}
