/*
 * Builds the point grid of a body by placing a section outline at one row after another along a
 * spine outline. GetPoints drives the work: it picks the section's axis, gathers the section
 * points, lists the spine rows by step or by point, makes one matrix per row and writes the
 * transformed section into the grid. The axis has to be set before the spine is read, because it
 * decides how a 2D spine is laid out. Rows are placed in ascending order, since each turn builds
 * on the one before. PickOnCurve stands apart and tests a window point against a curve.
 */
#include "engine/3d/geometry/extrusion_record.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Below this angle two directions count as one.
constexpr float kExtrusionNoTurn = 0.001f;
// A joint section is never stretched more than this.
constexpr float kMaxStretch = 2.0f;
// Spine ends this close count as meeting.
constexpr float kEndsMeet = 0.00001f;

XYZ ExPlus(XYZ a, XYZ b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ ExMinus(XYZ a, XYZ b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ ExTimes(XYZ a, float k) { return XYZ{a.x * k, a.y * k, a.z * k}; }
float ExDot(XYZ a, XYZ b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float ExLength(XYZ a) { return std::sqrt(ExDot(a, a)); }

// A zero vector comes back unchanged, so callers need no check before the division.
XYZ ExUnit(XYZ a) {
  const float l = ExLength(a);
  return l > 0 ? ExTimes(a, 1 / l) : a;
}

// Directions that point more than a hair apart.
bool ExDiffer(XYZ a, XYZ b) { return VectorAngle(a, b) > kExtrusionNoTurn; }

// The mean of two directions as a unit vector; the first alone when they
// cancel out.
XYZ ExAverage(XYZ a, XYZ b) {
  const XYZ mean = ExPlus(ExUnit(a), ExUnit(b));
  return ExLength(mean) > kExtrusionNoTurn ? ExUnit(mean) : a;
}

// Falls back to the first direction when the three cancel out, as three directions 120 degrees
// apart in one plane do.
XYZ ExAverage(XYZ a, XYZ b, XYZ c) {
  const XYZ mean = ExPlus(ExPlus(ExUnit(a), ExUnit(b)), ExUnit(c));
  return ExLength(mean) > kExtrusionNoTurn ? ExUnit(mean) : a;
}

void ExIdentity(Matrix4& m) { InitialMatrix(m); }

// m = m × by: `by` acts first.
void ExThen(Matrix4& m, const Matrix4& by) { array_multiplication_444(m, by, m); }
// m = before × m: `before` acts last.
void ExAfter(const Matrix4& before, Matrix4& m) { array_multiplication_444(before, m, m); }

void ExTranslate(XYZ by, Matrix4& m) { translation_3d(by.x, by.y, by.z, m); }

// A stretch by `factor` along the unit direction, about the origin.
void StretchAlong(XYZ direction, float factor, Matrix4& m) {
  const float d[3] = {direction.x, direction.y, direction.z};
  ExIdentity(m);
  // Adds (factor - 1) times the outer product of the direction with itself to the identity.
  // Lengths along the direction are multiplied by the factor and everything across it stays. With
  // (0.6, 0.8, 0) and factor 2 the top row becomes 1.36, 0.48, 0, which takes the direction's own
  // x of 0.6 to 1.2. The direction must have unit length, or the stretch comes out wrong.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] += (factor - 1) * d[r] * d[c];
}

bool ExHasCurve(Evolvement& e) { return !FloatsOfBlock(e.curvePoints).empty(); }

// The value given for section i: the second number of pair i of the curve,
// the curve's last number past its end, `none` without a curve.
double PerSection(Evolvement& e, int i, double none) {
  const std::span<float> f = FloatsOfBlock(e.curvePoints);
  if (f.empty()) return none;
  // For the curve 0, 5, 1, 8 section 0 reads index 1 and gets 5, section 1 reads index 3 and gets
  // 8, and section 2 would read index 5 and gets the last number, 8. A negative section counts as
  // section 0.
  const size_t k = 2 * size_t(std::max(i, 0)) + 1;
  return k < f.size() ? f[k] : f.back();
}

// The step count is raised to at least 1 and the step is held within it, so a spine of a single
// point is evaluated at step 0 of 1.
double AtStep(Evolvement& e, int i, int n) { return e.GetEvolveValue(std::clamp(i, 0, std::max(n, 1)), std::max(n, 1)); }

std::vector<XYZ> ExPointsOf(const GeoStream* s, int dimension) {
  std::vector<XYZ> out;
  const int n = PointCount(s, dimension);
  out.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    // The offset is computed in 64 bits, so a long stream cannot overflow an int. 2D points get z
    // = 0.
    const float* p = s->Elements() + int64_t(k) * dimension;
    out.push_back(XYZ{p[0], p[1], dimension == 3 ? p[2] : 0});
  }
  return out;
}

std::vector<XYZ> ExDrawnPoints(Outline* outline) {
  return outline ? ExPointsOf(outline->GetDrawPoints(), outline->Dimension()) : std::vector<XYZ>{};
}

bool ExCloses(Outline* outline) { return outline && (outline->style & kOutlineClosePath); }

// Compares each axis by itself, not the distance between the points. A tolerance of 0 asks for
// exact equality.
bool ExSame(XYZ a, XYZ b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

void ExSetEvolve(FloatEvolvement& e, uint32_t style, float constant, float max, float min) {
  e.base.style = style;
  e.constValue = constant;
  e.maxValue = max;
  e.minValue = min;
}

XYZ& ExAt(XYZMatrix* grid, int row, int column) { return grid->Points()[int64_t(row) * grid->columns + column]; }

// The section must hold at least as many points as the grid has columns; further points are
// ignored. Each point is copied before it is transformed, so the same section can serve every row.
void FillRow(XYZMatrix* grid, int row, const Matrix4& m, std::span<const XYZ> section) {
  for (int k = 0; k < grid->columns; ++k) {
    XYZ p = section[size_t(k)];
    Transform(m, p);
    ExAt(grid, row, k) = p;
  }
}

// Overwrites whatever the last row held, so that the seam meets exactly. A grid of one row has no
// seam and is left unmarked.
void CopyFirstRowToLast(XYZMatrix* grid) {
  if (grid->rows < 2) return;
  std::copy_n(&ExAt(grid, 0, 0), grid->columns, &ExAt(grid, grid->rows - 1, 0));
  grid->closedRows = 1;
}

}  // namespace

ExtrusionRecord::ExtrusionRecord() { initState(); }

// Pointers are dropped without being freed, so a record that already owns an orientation stream
// needs Clearance first. The evolvements' curves and the section spectrum are not touched here.
void ExtrusionRecord::initState() {
  style = 0;
  cross_section = nullptr;
  spine = nullptr;
  sections.clear();
  first_matrix.reset();
  last_matrix.reset();
  section_axis = XYZ{0, 1, 0};
  // These starting values are repeated in the table of IsDefaultEvolvement. Change both together,
  // or an untouched evolvement would no longer count as default.
  ExSetEvolve(xcenter, 0, 0, 10, -10);
  ExSetEvolve(ycenter, 0, 0, 10, -10);
  ExSetEvolve(scale, kEvolvePercentage, 100, 200, 0);
  ExSetEvolve(flatness, kEvolveForceMax | kEvolveForceMin | kEvolvePercentage, 0, 100, -100);
  ExSetEvolve(xscale_center, 0, 0, 10, -10);
  ExSetEvolve(yscale_center, 0, 0, 10, -10);
  rotation.base.style = 0;
  rotation.constValue = 0;
  rotation.maxValue = 3.141592653589793;
  rotation.minValue = -3.141592653589793;
  orientation = nullptr;
  spine_step = 0;
}

// Leaves the references to the cross section and the spine as they are. The orientation pointer is
// nulled after the free because the destructor runs this again.
void ExtrusionRecord::Clearance() {
  for (Evolvement* e : Evolvements()) e->Clearance();
  MemFree(orientation);
  orientation = nullptr;
  section_spectrum.reset();
  ClearMultiSec();
  first_matrix.reset();
  last_matrix.reset();
}

// Clearance frees the curves of the evolvements listed here, so a new evolvement has to be added
// to this list as well as to the table in IsDefaultEvolvement.
std::array<Evolvement*, 7> ExtrusionRecord::Evolvements() {
  return {&xcenter.base, &ycenter.base, &scale.base, &flatness.base, &xscale_center.base, &yscale_center.base,
          &rotation.base};
}

bool ExtrusionRecord::IsDefaultEvolvement(const void* member, bool& isDefault) {
  struct Start {
    Evolvement* e;
    uint32_t style;
    double constant, max, min;
    double value, high, low;
  };
  const double pi = 3.141592653589793;
  const Start starts[] = {
      {&xcenter.base, 0, 0, 10, -10, xcenter.constValue, xcenter.maxValue, xcenter.minValue},
      {&ycenter.base, 0, 0, 10, -10, ycenter.constValue, ycenter.maxValue, ycenter.minValue},
      {&scale.base, kEvolvePercentage, 100, 200, 0, scale.constValue, scale.maxValue, scale.minValue},
      {&flatness.base, kEvolveForceMax | kEvolveForceMin | kEvolvePercentage, 0, 100, -100, flatness.constValue,
       flatness.maxValue, flatness.minValue},
      {&xscale_center.base, 0, 0, 10, -10, xscale_center.constValue, xscale_center.maxValue,
       xscale_center.minValue},
      {&yscale_center.base, 0, 0, 10, -10, yscale_center.constValue, yscale_center.maxValue,
       yscale_center.minValue},
      {&rotation.base, 0, 0, pi, -pi, rotation.constValue, rotation.maxValue, rotation.minValue},
  };
  // The member is recognised by the address of an evolvement's style field. When nothing matches,
  // isDefault keeps the value the caller gave it.
  for (const Start& s : starts)
    if (member == &s.e->style) {
      // Compared in the record's own precision.
      auto same = [](double held, double start) { return float(held) == float(start); };
      // A curve makes the evolvement differ from its default even when its style and all three
      // numbers are at their starting values.
      isDefault = !ExHasCurve(*s.e) && s.e->style == s.style && same(s.value, s.constant) && same(s.high, s.max) &&
                  same(s.low, s.min);
      return true;
    }
  return false;
}

Outline* ExtrusionRecord::CrossSection() const { return OutlineOf(cross_section); }

Outline* ExtrusionRecord::Spine() const { return OutlineOf(spine); }

void ExtrusionRecord::CreateMultiCrossSection() {
  Outline* cross = CrossSection();
  // Without a cross section or a spine the old list stays as it was, which is why GetPoints clears
  // the list itself before calling this.
  if (!cross || !Spine()) return;
  ClearMultiSec();
  if ((style & kExtrusionMultiCrossSection) && cross->CurveType() == kOutlineKindGroup)
    sections = OutlineChildren(cross);
}

int ExtrusionRecord::Steps() {
  if (spine_step >= 1) return spine_step;
  Outline* s = Spine();
  // A spine of 5 points has 4 steps; an empty one gives 0 rather than -1.
  return s ? std::max(s->InternalPointNumber() - 1, 0) : 0;
}

bool ExtrusionRecord::HasSteps() { return Spine() || spine_step >= 1; }

XYZ ExtrusionRecord::GetCenter(int i) {
  // In per-section mode a coordinate without a curve is 0 and its constant is not consulted.
  if (style & kExtrusionCenterPerSec)
    return XYZ{float(PerSection(xcenter.base, i, 0)), float(PerSection(ycenter.base, i, 0)), 0};
  if (!HasSteps()) return XYZ{0, 0, 0};
  const int n = Steps();
  return XYZ{float(AtStep(xcenter.base, i, n)), float(AtStep(ycenter.base, i, n)), 0};
}

// The matrix is set to identity before anything else, so it is usable whatever the answer. In
// per-section mode a constant without a curve answers true with the identity still in place.
bool ExtrusionRecord::GetRotationMatrix(int i, XYZ point, XYZ axis, Matrix4& m) {
  ExIdentity(m);
  if (!ExHasCurve(rotation.base) && rotation.constValue == 0) return false;
  double angle = 0;
  if (style & kExtrusionRotationPerSec) {
    if (!ExHasCurve(rotation.base)) return true;
    angle = PerSection(rotation.base, i, 0);
  } else {
    angle = AtStep(rotation.base, i, Steps());
  }
  rotation_arbitrary(float(angle), ExUnit(axis), point, m);
  return true;
}

bool ExtrusionRecord::GetScaleMatrix(int i, Matrix4& m) {
  ExIdentity(m);
  // Constants alone do not scale a section: one of the two curves has to exist. The matrix is
  // already the identity when this answers false.
  if (!ExHasCurve(scale.base) && !ExHasCurve(flatness.base)) return false;
  float s = 1, f = 0, cx = 0, cy = 0;
  if (style & kExtrusionScalePerSec) {
    s = 0.01f * float(PerSection(scale.base, i, 100));
    f = 0.01f * float(PerSection(flatness.base, i, 0));
    cx = float(PerSection(xscale_center.base, i, 0));
    cy = float(PerSection(yscale_center.base, i, 0));
  } else {
    if (!HasSteps()) return true;
    const int n = Steps();
    s = 0.01f * float(AtStep(scale.base, i, n));
    f = 0.01f * float(AtStep(flatness.base, i, n));
    cx = float(AtStep(xscale_center.base, i, n));
    cy = float(AtStep(yscale_center.base, i, n));
  }
  // Positive flatness shrinks y and negative flatness shrinks x, while the other direction keeps
  // the plain scale. Scale 100 with flatness 40 gives s = 1 and f = 0.4, so sx = 1 and sy = 0.6;
  // flatness -40 swaps the two. Beyond 100 percent either way the shrunk side is held at 0, so
  // that the section does not turn inside out.
  float sx = s, sy = s;
  if (f > 1)
    sy = 0;
  else if (f < -1)
    sx = 0;
  else if (f > 0)
    sy = s * (1 - f);
  else if (f < 0)
    sx = s * (1 + f);
  scale_3d(sx, sy, 1, XYZ{cx, cy, 0}, m);
  return true;
}

XYZ ExtrusionRecord::GetOrientation(int i) {
  const int count = ElementCount(orientation);
  if (count == 0) return XYZ{0, 0, 0};
  const XYZ* o = orientation->Elements();
  // Per section, or with a single entry, the value is taken as it stands, and rows past the end
  // reuse the last entry. Otherwise two neighbouring entries are blended: with k = 1 and t = 0.25
  // the result is entry 1 plus a quarter of the way to entry 2. The last entry has no successor
  // and blends with itself.
  if ((style & kExtrusionOrientationPerSec) || count == 1) return o[std::clamp(i, 0, count - 1)];
  int k = 0;
  float t = 0;
  DistributionDelta(i, Steps(), count, k, t);
  k = std::clamp(k, 0, count - 1);
  const XYZ a = o[k];
  const XYZ b = o[std::min(k + 1, count - 1)];
  return ExPlus(a, ExTimes(ExMinus(b, a), t));
}

// This becomes the column count of a blended grid, and GetSectionPoints brings shorter blends up
// to it. An empty list gives 0, which makes GetPoints give up.
int ExtrusionRecord::GetJNumber() {
  int most = 0;
  for (Outline* s : sections) most = std::max(most, PointCount(s->GetDrawPoints(), s->Dimension()));
  return most;
}

// Takes the axis along which the section's box is strictly thinnest, that is, the normal of a flat
// section. A box of 10 by 4 by 0 gives z and one of 10 by 0 by 4 gives y. A tie for the thinnest
// side, as with a straight line of 10 by 0 by 0, goes to z.
void ExtrusionRecord::SetSectionAxis() {
  const XYZWHD box = OutlineBoundBox(CrossSection(), 0);
  if (box.w < box.h && box.w < box.d)
    section_axis = XYZ{1, 0, 0};
  else if (box.h < box.w && box.h < box.d)
    section_axis = XYZ{0, 1, 0};
  else
    section_axis = XYZ{0, 0, 1};
}

// The exact comparison with 1 works because SetSectionAxis stores plain zeros and ones. It must
// have run for the current cross section before any spine point or direction is converted.
bool ExtrusionRecord::LaysSpineFlat() {
  Outline* s = Spine();
  return s && !s->Is3D() && section_axis.z == 1;
}

// The spine point (3, 4, 0) becomes (3, 0, 4). Directions pass through here too, so that they stay
// in line with the points.
XYZ ExtrusionRecord::OnSpine(XYZ p) { return LaysSpineFlat() ? XYZ{p.x, 0, p.y} : p; }

GeoStream* ExtrusionRecord::GetSectionPoints(int i, int n, int count, int& dimension, int minimum) {
  if (count < 1 || size_t(count) > sections.size()) return nullptr;
  int k = 0;
  float t = 0;
  if (section_spectrum)
    DistributionSpectrum(i, n, section_spectrum.get(), k, t, count);
  else
    DistributionDelta(i, n, count, k, t);
  // The index is held inside the list, and the section after the last one is the last itself, so
  // the end of the spine shows the final section unblended.
  k = std::clamp(k, 0, count - 1);
  Outline* a = sections[size_t(k)];
  Outline* b = sections[size_t(std::min(k + 1, count - 1))];
  GeoStream* pa = const_cast<GeoStream*>(a->GetDrawPoints());
  GeoStream* pb = const_cast<GeoStream*>(b->GetDrawPoints());
  if (!pa && !pb) return nullptr;
  GeoStream* blend = nullptr;
  // With one side missing the blend is the other side itself: copied, so
  // that the caller may free it.
  if (!pa || !pb) {
    Outline* only = pa ? a : b;
    blend = NewGeoStream(pa ? pa : pb);
    dimension = only->Dimension();
  } else {
    blend = MakeInBetweenGeoStream(pa, pb, t, a->Dimension(), b->Dimension(), dimension);
  }
  // Rows must have equal point counts to form a grid, so a blend that is too short is replaced by
  // one adjusted to the minimum, and the short one is freed.
  if (blend && PointCount(blend, dimension) < minimum) {
    GeoStream* more = adjust_point_num(minimum, dimension, blend);
    MemFree(blend);
    blend = more;
  }
  return blend;
}

void ExtrusionRecord::KeepEndMatrices(int i, int n, const Matrix4& matrix) {
  SectionMatrix kept;
  std::copy_n(&matrix[0][0], 16, &kept.m[0][0]);
  // With a single row both tests hold, and the same matrix is kept as first and last.
  if (i == 0) first_matrix = kept;
  if (i == n) last_matrix = kept;
}

// Each step is multiplied on the right, so the scale acts on the points first and the twist
// second. Flatness therefore follows the section's own x and y: with z as the section axis, a
// section flattened in y and then twisted by 90 degrees ends up thin along x.
void ExtrusionRecord::TwistAndScale(int i, XYZ centre, Matrix4& m) {
  Matrix4 step;
  if (GetRotationMatrix(i, centre, section_axis, step)) ExThen(m, step);
  if (GetScaleMatrix(i, step)) ExThen(m, step);
}

void ExtrusionRecord::GetSimpleCrossMatrix(int i, int n, XYZ point, Matrix4& matrix) {
  const XYZ c = GetCenter(i);
  ExIdentity(matrix);
  TwistAndScale(i, c, matrix);
  Matrix4 step;
  // One move does the work of two, centre to origin and origin to spine point. With centre (2, 0,
  // 0) and point (10, 0, 5) the section shifts by (8, 0, 5). The move comes after the twist, which
  // turns about the centre where it still lies.
  ExTranslate(ExMinus(point, c), step);
  ExAfter(step, matrix);
  KeepEndMatrices(i, n, matrix);
}

// Carries state from row to row: `previous` is the direction of the row before and `turns` the
// product of the turns so far. Rows must be passed in ascending order, starting with the section
// axis and the identity.
void ExtrusionRecord::GetCrossMatrix(int i, int n, const SpineRow& row, XYZ& previous, Matrix4& turns,
                                     Matrix4& matrix) {
  const XYZ c = GetCenter(i);
  Matrix4 step;
  // Just the turn from the previous direction to this one is added, in front of the earlier ones.
  // A section facing z on a spine that runs along x and then y is turned from z to x at the first
  // row, and from x to y on top of that at the bend.
  if (GetAlignRotationMatrix(XYZ{0, 0, 0}, section_axis, previous, row.direction, step)) ExAfter(step, turns);
  previous = row.direction;
  // Twist and scale act in the section's own plane; then the section's
  // centre goes to the origin, turns as the spine has turned since the
  // first row, and moves onto the spine.
  ExIdentity(matrix);
  TwistAndScale(i, c, matrix);
  ExTranslate(XYZ{-c.x, -c.y, -c.z}, step);
  ExAfter(step, matrix);
  ExAfter(turns, matrix);
  // A joint's section is widened along the bend, so that the body keeps its
  // width through the corner.
  if (ExLength(row.before) > 0) {
    const XYZ d = ExUnit(row.direction);
    const XYZ before = ExUnit(row.before);
    // What remains of the earlier direction after removing its part along the row's direction lies
    // in the section's plane and points along the bend.
    const XYZ across = ExMinus(before, ExTimes(d, ExDot(before, d)));
    const float cosine = ExDot(before, d);
    // The row faces midway between the two spine directions, so the cosine is that of half the
    // bend. A 90 degree bend gives 0.707 and a stretch of 1.414. From 120 degrees on the cosine is
    // 0.5 or less and the stretch stays at 2, which also keeps a zero or negative cosine out of
    // the division.
    const float stretch = cosine > 1 / kMaxStretch ? 1 / cosine : kMaxStretch;
    // With almost nothing left across, normalising it would give an arbitrary direction, so the
    // stretch is left out.
    if (ExLength(across) > kExtrusionNoTurn) {
      StretchAlong(ExUnit(across), stretch, step);
      ExAfter(step, matrix);
    }
  }
  // Comes last because the turns and the stretch work about the origin, where the section's centre
  // has to lie until then.
  ExTranslate(row.point, step);
  ExAfter(step, matrix);
  KeepEndMatrices(i, n, matrix);
}

XYZ ExtrusionRecord::SpineDirection(int index) {
  XYZ d{0, 0, 0};
  if (Outline* path = Spine()) path->GetInternalDirection(index, d);
  return OnSpine(d);
}

std::vector<ExtrusionRecord::SpineRow> ExtrusionRecord::RowsBySteps(bool smooth, bool& closed) {
  Outline* path = Spine();
  const std::vector<XYZ> drawn = ExDrawnPoints(path);
  if (drawn.empty()) return {};
  closed = ExCloses(path) || ExSame(drawn.front(), drawn.back(), kEndsMeet);
  const XYZ lastDirection = SpineDirection(int(drawn.size()) - 1);
  // Needs a spine_step of at least 1, which GetPoints checks before choosing this way. A spine of
  // length 100 with 4 steps gives rows at 0, 25, 50, 75 and 100, and corners are looked for 6.25
  // to either side of a row.
  const float step = path->CurveLength() / float(spine_step);
  const float quarter = step / 4;
  auto directionAt = [&](float length) {
    XYZ p{0, 0, 0}, d{0, 0, 0};
    path->CalculatePointAtLength(length, p, d);
    return OnSpine(d);
  };
  std::vector<SpineRow> rows;
  rows.reserve(size_t(spine_step) + 1);
  for (int i = 0; i <= spine_step; ++i) {
    XYZ p{0, 0, 0}, d{0, 0, 0};
    path->CalculatePointAtLength(float(i) * step, p, d);
    SpineRow row{OnSpine(p), OnSpine(d)};
    // Simple sections are moved without being turned, and GetSimpleCrossMatrix takes no direction,
    // so the averaging would be wasted.
    if (!(style & kExtrusionSimple)) {
      if (i == 0) {
        // The first row is also the seam of a closed spine, so it faces midway between the spine's
        // start and end. The last row needs no such care, since GetPoints later overwrites it with
        // the first.
        if (closed && ExDiffer(row.direction, lastDirection)) row.direction = ExAverage(row.direction, lastDirection);
      } else if (smooth && i < spine_step) {
        // Around a corner the sections lean into it from a quarter step on.
        const XYZ a = directionAt(float(i) * step - quarter);
        const XYZ b = directionAt(float(i) * step + quarter);
        if (ExDiffer(a, b)) {
          const bool aDiffers = ExDiffer(a, row.direction);
          const bool bDiffers = ExDiffer(b, row.direction);
          // A row sitting exactly on a corner usually shares its direction with one side.
          // Averaging with the other side alone then gives the even middle, while counting the
          // shared one twice would pull the section towards it.
          if (aDiffers && bDiffers)
            row.direction = ExAverage(row.direction, a, b);
          else
            row.direction = ExAverage(row.direction, aDiffers ? a : b);
        }
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<ExtrusionRecord::SpineRow> ExtrusionRecord::RowsByPoints(bool widenJoints, bool& closed) {
  Outline* path = Spine();
  const std::vector<XYZ> drawn = ExDrawnPoints(path);
  const int n = int(drawn.size());
  if (n == 0) return {};
  closed = ExCloses(path) || ExSame(drawn.front(), drawn.back(), kEndsMeet);
  std::vector<SpineRow> rows;
  rows.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    SpineRow row{OnSpine(drawn[size_t(i)]), SpineDirection(i)};
    if (!(style & kExtrusionSimple)) {
      // The direction before the joint: the last one at the start of a
      // closed spine.
      const bool joint = i > 0 || closed;
      const XYZ before = i > 0 ? SpineDirection(i - 1) : SpineDirection(n - 1);
      if (joint && ExDiffer(row.direction, before)) {
        // The section faces midway between the two spine directions, as in a mitred corner.
        // Recording `before` is what makes GetCrossMatrix widen this row; it stays zero on
        // straight runs.
        row.direction = ExAverage(row.direction, before);
        if (widenJoints) row.before = before;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

XYZMatrix* ExtrusionRecord::GetPoints(GridSize* refused) {
  Outline* cross = CrossSection();
  Outline* path = Spine();
  if (!cross || !path) return nullptr;
  // Has to come before the rows are listed, because OnSpine reads the axis.
  SetSectionAxis();
  // The section list is made afresh for every build, so that it never
  // names a member the group has lost since.
  ClearMultiSec();
  if (style & kExtrusionMultiCrossSection) CreateMultiCrossSection();
  // A group with fewer than two children is not blended: its own drawn points then serve as a
  // single section.
  const bool blended = sections.size() >= 2;
  std::vector<XYZ> single;
  int64_t columns = 0;
  if (blended) {
    columns = GetJNumber();
  } else {
    single = ExDrawnPoints(cross);
    // A closed section ends where it starts, so that its last column
    // repeats the first.
    if (ExCloses(cross) && single.size() > 1 && !ExSame(single.front(), single.back(), 0)) single.push_back(single.front());
    columns = int64_t(single.size());
  }
  const int64_t rows = spine_step >= 1 ? int64_t(spine_step) + 1 : int64_t(path->InternalPointNumber());
  if (columns < 1 || rows < 1) return nullptr;
  // Counted before anything is made: a spine step or a section too large
  // for a grid leaves the surface empty.
  if (rows * columns > kMaxMatrixElements) {
    if (refused) *refused = GridSize{rows, columns};
    return nullptr;
  }
  bool closed = false;
  // Leaning into corners and widening joints apply to a single section; blended sections get
  // neither.
  const std::vector<SpineRow> spineRows = spine_step >= 1 ? RowsBySteps(!blended, closed) : RowsByPoints(!blended, closed);
  if (spineRows.empty()) return nullptr;
  OwnedBlock<XYZMatrix> grid(NewXYZMatrix(int(spineRows.size()), int(columns), 0, 0));
  if (!grid) return nullptr;
  grid->closedColumns = !blended && ExCloses(cross);
  const int n = int(spineRows.size()) - 1;
  // Starting from the section's own axis makes the first row's turn bring the section to face
  // along the spine.
  XYZ previous = section_axis;
  Matrix4 turns;
  ExIdentity(turns);
  for (int i = 0; i <= n; ++i) {
    Matrix4 m;
    if (style & kExtrusionSimple)
      GetSimpleCrossMatrix(i, n, spineRows[size_t(i)].point, m);
    else
      GetCrossMatrix(i, n, spineRows[size_t(i)], previous, turns, m);
    if (!blended) {
      FillRow(grid.get(), i, m, single);
      continue;
    }
    int dimension = 2;
    const OwnedBlock<GeoStream> section(GetSectionPoints(i, n + 1, int(sections.size()), dimension, int(columns)));
    const std::vector<XYZ> points = ExPointsOf(section.get(), dimension);
    // FillRow reads one point per column, so a shorter section would be read past its end. The
    // grid is freed by its owner on this way out.
    if (int64_t(points.size()) < columns) return nullptr;
    FillRow(grid.get(), i, m, points);
  }
  // The turns gathered around a closed spine need not end where they began, so the last row is
  // copied rather than trusted to match. last_matrix still holds the matrix computed for that row,
  // not the first one's.
  if (closed) CopyFirstRowToLast(grid.get());
  return grid.release();
}

bool GetAlignRotationMatrix(XYZ pivot, XYZ sectionAxis, XYZ from, XYZ to, Matrix4& m) {
  const float theta = VectorAngle(from, to);
  // For opposite directions the cross product vanishes and gives no axis to turn about. The half
  // turn is made about a fixed axis perpendicular to the section axis instead: z for x, x for y,
  // and y otherwise.
  if (theta > 3.141f && theta < 3.142f) {
    if (sectionAxis.x == 1)
      rotation_z(-theta, pivot, m);
    else if (sectionAxis.y == 1)
      rotation_x(-theta, pivot, m);
    else
      rotation_y(-theta, pivot, m);
    return true;
  }
  // Written as a negated comparison so that an angle that is not a number also counts as no turn.
  if (!(std::fabs(theta) > kExtrusionNoTurn)) return false;
  XYZ about{0, 0, 0};
  CrossProduct(to, from, about);
  // Both signs are reversed: turning by -theta about to × from is the same as turning by theta
  // about from × to.
  rotation_arbitrary(-theta, ExUnit(about), pivot, m);
  return true;
}

bool PickOnCurve(XY point, float edgeTolerance, float startTolerance, float endTolerance, const Matrix4* matrix,
                 const GeoStream* curve, int dimension, unsigned long& hit, float& depth, int& index, XYZ& position) {
  index = -1;
  if (dimension != 2 && dimension != 3) return false;
  std::vector<XYZ> points = ExPointsOf(curve, dimension);
  if (points.empty()) return false;
  // The hit test gets a copy with three floats per point, so 2D curves are tested with z = 0 and
  // the matrix leaves the caller's curve unchanged.
  const OwnedBlock<GeoStream> placed(NewGeoStream(int(points.size()) * 3));
  if (!placed) return false;
  float* out = placed->Elements();
  for (XYZ p : points) {
    if (matrix) Transform(*matrix, p);
    *out++ = p.x;
    *out++ = p.y;
    *out++ = p.z;
  }
  uint32_t flags = 0;
  int found = -1;
  if (!EdgeHitTest3D(placed.get(), point.x, point.y, edgeTolerance, startTolerance, endTolerance, flags, depth, found,
                     position))
    return false;
  // A hit flagged as a vertex is reported as one, whatever other flags came with it; any other hit
  // counts as an edge.
  hit = (flags & kHitVertex) ? kCurveHitVertex : kCurveHitEdge;
  index = found;
  return true;
}
