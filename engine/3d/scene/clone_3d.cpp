/*
 * Shows one source object again in other places without copying it. A Clone3D passes drawing,
 * bounds, material and picking on to its source; a CloneGroup draws its source many times, with
 * varied position, scale, angle and colour intensity. The group makes these variations at its
 * first draw and keeps them in parallel arrays, where an empty array means that property is not
 * varied. A new source or number empties the arrays, and the next draw fills them again. Calls
 * that pass into the source first enter a SourceVisit, which ends the recursion when sources lead
 * back to the same object.
 */
#include "engine/3d/scene/clone_3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"

namespace {

// A value of the engine's generator (0 to 32767) times this is a fraction
// of at most 1.0017.
constexpr double kRandFraction = 3.060912e-05;

// Picks with the given matrix times the node's world placement, or either
// alone; null for neither (`out` holds the product).
Matrix4* PlacedPickMatrix(Object3D& node, Matrix4* matrix, Matrix4& out) {
  // The result points into the caller's `out`, so that matrix must outlive the use of the pointer.
  Matrix4 placement;
  const bool placed = node.GetGeometryMatrix(placement);
  if (matrix && placed) array_multiplication_444(*matrix, placement, out);
  else if (matrix) std::copy(&(*matrix)[0][0], &(*matrix)[0][0] + 16, &out[0][0]);
  else if (placed) std::copy(&placement[0][0], &placement[0][0] + 16, &out[0][0]);
  else return nullptr;
  return &out;
}

bool PickedThrough(Object3D& holder, Object3D* source, XY point, Matrix4* matrix, unsigned long mode, float& value,
                   XYZ& hit, XYZ& normal, XY& texcoord, bool flag) {
  if (!source) return false;
  Matrix4 m;
  // The source is tested under the holder's placement, and only success is reported, so that
  // callers can name the holder as the object picked.
  return source->Pick(point, PlacedPickMatrix(holder, matrix, m), mode, value, hit, normal, texcoord, flag);
}

Material* MaterialOf(Geometry3D* geometry) { return geometry ? AsMaterial(geometry->material) : nullptr; }

// An index wrapped into 0 .. size - 1, however far outside it lies.
int64_t Wrapped(int64_t index, int64_t size) { return ((index % size) + size) % size; }

XYZ Lerp(const XYZ& a, const XYZ& b, float t) {
  return XYZ{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The grid point at a fractional row and column: the whole parts pick the
// point (wrapped into the grid), the fractions lead toward the next row and
// column where the grid has them.
XYZ GridPointAt(const XYZMatrix& grid, double row, double column) {
  // The fractions are taken before the whole parts are wrapped. In a 4 by 4 grid, row 2.25 and
  // column 3.5 give i = 2 and j = 3; there is no next column, so the point lies a quarter of the
  // way from (2,3) to (3,3).
  const double wholeRow = std::floor(row);
  const double wholeColumn = std::floor(column);
  const auto t = float(row - wholeRow);
  const auto u = float(column - wholeColumn);
  // The wrap divides by the grid's size, so the grid must not be empty; SpreadOverGround checks
  // this first. With 4 rows, index -1 becomes 3 and index 4 becomes 0.
  const int64_t i = Wrapped(int64_t(wholeRow), grid.rows);
  const int64_t j = Wrapped(int64_t(wholeColumn), grid.columns);
  const XYZ* p = grid.Points();
  auto at = [&](int64_t r, int64_t c) { return p[r * grid.columns + c]; };
  const bool nextRow = i + 1 < grid.rows;
  const bool nextColumn = j + 1 < grid.columns;
  if (nextRow && nextColumn)
    return Lerp(Lerp(at(i, j), at(i, j + 1), u), Lerp(at(i + 1, j), at(i + 1, j + 1), u), t);
  if (nextRow) return Lerp(at(i, j), at(i + 1, j), t);
  if (nextColumn) return Lerp(at(i, j), at(i, j + 1), u);
  return at(i, j);
}

}  // namespace

void LogRefusedSize(NamedObject& object, const char* attribute, double value, double most) {
  // The refusal is only reported here, and silently dropped without a script context; the caller
  // does the refusing.
  if (!g_scriptContext) return;
  g_scriptContext->LogRefusal(std::string(object.MyClass() ? object.MyClass()->Name() : "Object3D") + " \"" +
                            (object.Name() ? object.Name() : "") + "\": " + attribute + " " +
                            std::to_string(int64_t(value)) + " is above " + std::to_string(int64_t(most)) +
                            " and is not taken");
}

Clone3D* AsClone3D(TreeNode* node) { return dynamic_cast<Clone3D*>(NamedObjectOf(node)); }
CloneGroup* AsCloneGroup(TreeNode* node) { return dynamic_cast<CloneGroup*>(NamedObjectOf(node)); }

// ---- Clone3D

Clone3D::Clone3D(unsigned long classId, const char* name, NamedObject* parent) : Object3D(classId, name, parent) {}

void Clone3D::BeforeChildClearance() {
  // The registration is given back while the pointer is still known; RefObjectDeleted, by
  // contrast, only clears it, as the source is going anyway.
  if (source) source->SubRefObject(this);
  source = nullptr;
  Object3D::BeforeChildClearance();
}

void* Clone3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source) {
    source = nullptr;
    return &source;
  }
  return Object3D::RefObjectDeleted(gone);
}

void Clone3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source) source = AsObject3D(now);
  Object3D::RefObjectChanged(old, now);
}

uint32_t Clone3D::ObjTag3D() {
  // If clone A shows B and B shows A, the query comes back to A while its first visit is still
  // open. Entered() is then false and the plain clone tag ends the round.
  SourceVisit visit(visiting_);
  if (!visit.Entered() || !source) return kTag3DClone;
  return source->ObjTag3D() & kTag3DDrawableGeometry ? kTag3DCloneOfDrawable : kTag3DClone;
}

void Clone3D::BoundBoxBeforeTransform(XYZWHD& box, int flag) {
  // Set first, so that a missing source or a circular visit still answers a defined, empty box.
  box = zeroBox3;
  SourceVisit visit(visiting_);
  if (visit.Entered() && source) source->BoundBoxBeforeTransform(box, flag);
}

bool Clone3D::IsAttribute(Object3D* object) { return (object && object == source) || Object3D::IsAttribute(object); }

void Clone3D::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  SourceVisit visit(visiting_);
  if (visit.Entered() && source) source->Draw(0, world, style, stack, 0);
}

NamedObject* Clone3D::GetMaterial() {
  SourceVisit visit(visiting_);
  return visit.Entered() && source ? source->GetMaterial() : nullptr;
}

NamedObject* Clone3D::GetTexture() {
  SourceVisit visit(visiting_);
  return visit.Entered() && source ? source->GetTexture() : nullptr;
}

bool Clone3D::IsTransparentMaterial() {
  SourceVisit visit(visiting_);
  return visit.Entered() && source && source->IsTransparentMaterial();
}

bool Clone3D::HasTransparentMaterial() {
  SourceVisit visit(visiting_);
  return visit.Entered() && source && source->HasTransparentMaterial();
}

NamedDrawingObject* Clone3D::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                      XYZ& normal, XY& texcoord, bool flag) {
  SourceVisit visit(visiting_);
  if (!visit.Entered()) return nullptr;
  // The hit point, normal and texture coordinate come from the source, but the picked object is
  // the clone.
  return PickedThrough(*this, source, point, matrix, mode, value, hit, normal, texcoord, flag) ? this : nullptr;
}

// ---- CloneGroup

CloneGroup::CloneGroup(unsigned long classId, const char* name, NamedObject* parent)
    : Group3D(classId, name, parent) {}

void CloneGroup::Clearance() {
  // The arrays depend on nothing in the base class and are emptied before it clears itself.
  FreeClones();
  Group3D::Clearance();
}

void CloneGroup::BeforeChildClearance() {
  if (source) source->SubRefObject(this);
  if (ground) ground->SubRefObject(this);
  if (path) path->SubRefObject(this);
  source = nullptr;
  ground = nullptr;
  path = nullptr;
  Group3D::BeforeChildClearance();
}

void* CloneGroup::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source) {
    source = nullptr;
    // Without a source the variations serve nothing. Losing the ground or the path, below, keeps
    // the places already worked out from them.
    FreeClones();
    return &source;
  }
  if (gone && gone == ground) {
    ground = nullptr;
    return &ground;
  }
  if (gone && gone == path) {
    path = nullptr;
    return &path;
  }
  return Group3D::RefObjectDeleted(gone);
}

void CloneGroup::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source) {
    source = AsGeometry3D(now);
    FreeClones();
  }
  if (old && old == ground) ground = dynamic_cast<Surface*>(now);
  if (old && old == path) path = dynamic_cast<Outline*>(now);
  Group3D::RefObjectChanged(old, now);
}

bool CloneGroup::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &number) {
    const std::optional<double> value = drawable_natives::NumberOf(newValue);
    // An excessive number is refused and logged here; MakeClones limits it once more for a value
    // that did not pass through this check.
    if (value && *value > kMaxNumber) {
      LogRefusedSize(*this, "number", *value, kMaxNumber);
      return false;
    }
  }
  return Group3D::AllowAttrChange(member, newValue);
}

void CloneGroup::WhenAttributeChanged(void* member) {
  if (member == &source) {
    FreeClones();
    // Zeroed first, so that clearing the source does not leave the centre of the former one
    // behind.
    referenceCentre = XYZ{0, 0, 0};
    if (source) source->GetCenter(referenceCentre);
  } else if (member == &number) {
    FreeClones();
  }
  Group3D::WhenAttributeChanged(member);
}

void CloneGroup::BoundBoxBeforeTransform(XYZWHD& box, int flag) {
  box = zeroBox3;
  SourceVisit visit(visiting_);
  if (visit.Entered() && source) source->BoundBoxBeforeTransform(box, flag);
}

bool CloneGroup::IsAttribute(Object3D* object) {
  return (object && object == source) || Group3D::IsAttribute(object);
}

NamedObject* CloneGroup::GetMaterial() {
  // Reads the source's field directly instead of calling into the source, so no SourceVisit is
  // needed against circles.
  if (source && source->material) return source->material;
  return Geometry3D::GetMaterial();
}

NamedObject* CloneGroup::GetTexture() {
  if (Material* paint = MaterialOf(source)) {
    // The diffuse map takes precedence; the bump map answers only when there is none.
    if (paint->diffuse_map) return paint->diffuse_map;
    if (paint->bump_map) return paint->bump_map;
  }
  return Geometry3D::GetTexture();
}

bool CloneGroup::IsTransparentMaterial() {
  SourceVisit visit(visiting_);
  return visit.Entered() && source && source->IsTransparentMaterial();
}

bool CloneGroup::HasTransparentMaterial() {
  SourceVisit visit(visiting_);
  return visit.Entered() && source && source->HasTransparentMaterial();
}

NamedDrawingObject* CloneGroup::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                         XYZ& normal, XY& texcoord, bool flag) {
  SourceVisit visit(visiting_);
  if (!visit.Entered()) return nullptr;
  return PickedThrough(*this, source, point, matrix, mode, value, hit, normal, texcoord, flag) ? this : nullptr;
}

void CloneGroup::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  SourceVisit visit(visiting_);
  if (!visit.Entered() || !source) return;
  // Made at the first draw rather than when the fields are set. With a number of 0 or less the
  // arrays stay empty and the loop below draws nothing.
  if (!HasClones()) MakeClones();
  // The clones share the one source, whose own scale and angle are overwritten for each draw, so
  // its values are kept here to be put back.
  const XYZ keptScale = source->scale;
  const double keptAngle = source->angle;
  for (size_t k = 0; k < positions.size(); ++k) {
    glPushMatrix();
    glTranslatef(positions[k].x, positions[k].y, positions[k].z);
    // The clone's value replaces the source's scale and does not multiply it; the same holds for
    // the angle.
    if (!scales.empty()) source->scale = scales[k];
    if (!angles.empty()) source->angle = angles[k];
    // The source is told of its new placement before it draws, and again after its own values
    // return.
    if (!scales.empty() || !angles.empty()) source->PlacementChanged();
    // Four floats belong to a clone, so clone 2 reads from index 8.
    if (!intensities.empty()) source->SetRGBAIntensity(&intensities[4 * k]);
    source->Draw(0, world, style, stack, 0);
    if (!scales.empty() || !angles.empty()) {
      source->scale = keptScale;
      source->angle = keptAngle;
      source->PlacementChanged();
    }
    glPopMatrix();
  }
}

// ---- Making the clones

void CloneGroup::FreeClones() {
  positions = {};
  scales = {};
  angles = {};
  intensities = {};
}

void CloneGroup::MakeClones() {
  FreeClones();
  if (number <= 0) return;
  // Written back to the field, so the helpers below can size their arrays by `number` without
  // checking again.
  number = std::min(number, kMaxNumber);
  MakeScales();
  MakeAngles();
  MakeIntensities();
  // MakeIntensities and the ground spread both draw from EngineRand, so reordering these calls
  // changes the values each receives.
  MakePositions();
}

void CloneGroup::MakeScales() {
  // One positive shift is enough to give all clones a scale, spread around 1. With kCloneKeepRatio
  // only the x shift counts, and its result serves all three axes.
  if (!(scale_shift.x > 0 || scale_shift.y > 0 || scale_shift.z > 0)) return;
  scales.resize(size_t(number));
  for (XYZ& s : scales) {
    s.x = NormalDistribution(scale_shift.x, 1);
    if (clone_style & kCloneKeepRatio) {
      s.y = s.z = s.x;
    } else {
      s.y = NormalDistribution(scale_shift.y, 1);
      s.z = NormalDistribution(scale_shift.z, 1);
    }
  }
}

void CloneGroup::MakeAngles() {
  // Written as a negated comparison so that a shift that is not a number also makes no angles.
  if (!(angle_shift > 0)) return;
  angles.resize(size_t(number));
  for (double& a : angles) a = NormalDistribution(angle_shift, 0);
}

void CloneGroup::MakeIntensities() {
  const float shifts[4] = {red_shift, green_shift, blue_shift, alpha_shift};
  if (std::none_of(std::begin(shifts), std::end(shifts), [](float s) { return s > 0; })) return;
  intensities.resize(4 * size_t(number));
  for (size_t k = 0; k < size_t(number); ++k)
    for (int channel = 0; channel < 4; ++channel) {
      const float shift = shifts[channel];
      // A shift is a percentage by which a channel may drop. With a shift of 30 and a draw of
      // 16384, the fraction is about 0.5015, the drop 0.150 and the intensity 0.850. Channels
      // without a positive shift take no draw and stay at 1.
      const double drop = shift > 0 ? EngineRand() * kRandFraction * shift * 0.01 : 0;
      // The drop is limited to 1, so a shift above 100 cannot push an intensity below 0.
      intensities[4 * k + size_t(channel)] = float(1 - (drop > 0 ? std::min(drop, 1.0) : 0.0));
    }
}

void CloneGroup::MakePositions() {
  positions.assign(size_t(number), XYZ{0, 0, 0});
  // The ground comes first and the path is tried only when it yields nothing. If both fail, all
  // places stay at the origin and only the shifts below part them.
  if (!SpreadOverGround()) SpreadAlongPath();
  for (XYZ& p : positions) {
    p.x = NormalDistribution(pos_shift.x, p.x);
    p.y = NormalDistribution(pos_shift.y, p.y);
    p.z = NormalDistribution(pos_shift.z, p.z);
  }
  // Must come last, because the surface height is looked up at the shifted position.
  LiftOntoScenery();
}

void CloneGroup::LiftOntoScenery() {
  if (!(clone_style & (kCloneGroundSpread | kCloneWaterSpread))) return;
  auto* scene = dynamic_cast<Scene3D*>(GetOutmostModel());
  if (!scene) return;
  // Ground wins when both styles are set. Outside a Scene3D, or without the chosen surface, the
  // places keep their height.
  Shape3D* surface = (clone_style & kCloneGroundSpread) ? scene->ground : scene->water;
  if (!surface) return;
  // The height is added to the place's own y: a place at 2 over a surface at 5 ends at 7.
  for (XYZ& p : positions) p.y += scene->GetSurfaceHeight(surface, p);
}

bool CloneGroup::SpreadOverGround() {
  const XYZMatrix* grid = ground ? ground->GetDrawPoints() : nullptr;
  // Answers false before touching the positions, so that the path can be tried on untouched ones.
  if (!grid || grid->PointCount() == 0) return false;
  // Both bounds count, so 0 to 9 is 10 rows; widening to 64 bits first keeps the subtraction from
  // overflowing.
  const double rows = double(std::llabs(int64_t(ground->end_i) - ground->start_i + 1));
  const double columns = double(std::llabs(int64_t(ground->end_j) - ground->start_j + 1));
  for (XYZ& p : positions) {
    const double a = EngineRand();
    const double b = EngineRand();
    // With 10 rows from 0, a draw of 16384 gives row 5.015, just past row 5. The largest draw
    // gives about 10.03, which GridPointAt wraps to row 0 of a ten-row grid.
    p = GridPointAt(*grid, ground->start_i + rows * a * kRandFraction, ground->start_j + columns * b * kRandFraction);
  }
  return true;
}

bool CloneGroup::SpreadAlongPath() {
  if (!path) return false;
  const float length = path->TotalCurveLength();
  // A path without length offers no distinct places, and the positions are left as they were.
  if (!(length > 0)) return false;
  const int n = number;
  std::vector<float> lengths(static_cast<size_t>(n));
  // Clones are spaced evenly and stop one interval before the end: 4 clones on a length of 100
  // stand at 0, 25, 50 and 75.
  for (int k = 0; k < n; ++k) lengths[size_t(k)] = length * float(k) / float(n);
  std::vector<XYZ> directions(static_cast<size_t>(n));
  // Marks all places as unset before the path fills them, which is how the backward scan below
  // tells the ones it did not reach.
  std::fill(positions.begin(), positions.end(), kUnsetPoint);
  path->CalculateTotalPointsAtLength(n, lengths.data(), positions.data(), directions.data());
  // Trailing places the path does not reach take the leading ones: the
  // last the first, the one before it the second, and so on.
  int served = n;
  while (served > 0 && positions[size_t(served - 1)].x == kUnsetCoordinate) --served;
  // With 5 clones of which 3 are served, place 3 takes place 1 and place 4 takes place 0.
  for (int k = served; k < n; ++k) positions[size_t(k)] = positions[size_t(n - 1 - k)];
  return true;
}
