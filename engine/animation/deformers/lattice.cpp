/*
 * Deforms outlines, streams and grids through a lattice of control points: a point's place within
 * a box gives its parameters, and the lattice is interpolated there. Lattice() checks the counts,
 * builds an even grid when there is none and returns a span; an empty span means the geometry
 * stays as it is. VFFD works out its box afresh from the modified object above it, while FFD fits
 * a box once and keeps it until the lattice is dropped. Changing a count, margin or centre drops
 * the lattice and asks for the modified copy to be rebuilt. Points outside the box do not move.
 */
#include "engine/animation/deformers/lattice.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animators/outline_modified.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/v_object_modified.h"

namespace {

// The span looks into the block and owns nothing, so it is dead once the block is freed. It is
// empty for a null block, an empty stream, or elements of another size than Point, where the cast
// would read with the wrong stride.
template <typename Point>
std::span<Point> BlockPoints(void* block, int kernelType) {
  if (!block) return {};
  const StreamView view = ViewStream(KernelType(kernelType), block);
  if (view.count == 0 || ElementSize(view.element) != sizeof(Point)) return {};
  return {reinterpret_cast<Point*>(view.data), view.count};
}

// The count arrives as 64 bits and is checked against the limit before it is narrowed to 32. The
// caller owns the block; the lattices release theirs with MemFree in DropLattice.
void* NewPointBlock(int kernelType, int64_t count) {
  if (count < 1 || count > kLatticeMaxPoints) return nullptr;
  ObjType* type = KernelType(kernelType);
  return type ? NewStreamBlock(type->ElementType(), false, uint32_t(count)) : nullptr;
}

// Counts a script set below 2 are raised to 2.
void RaiseToTwo(int32_t& count) { count = std::max<int32_t>(count, 2); }

// Four points at once in SSE registers (every x86-64 processor has SSE2);
// the operators act lane by lane.
using Lanes = __m128;

// A cubic Bézier segment in powers of s = t − 1/2:
// [s³ s² s 1] · kBezierBasis · [P0 P1 P2 P3]ᵀ. Centred on the middle of the
// segment the powers stay below 1/2 and the coefficients small, so that
// the sums in floats stay as close as the Bernstein sums themselves.
constexpr double kBezierBasis[4][4] = {
    {-1, 3, -3, 1}, {1.5, -1.5, -1.5, 1.5}, {-0.75, -0.75, 0.75, 0.75}, {0.125, 0.375, 0.375, 0.125}};

// One coordinate of a 4 × 4 × 4 Bézier volume as a polynomial: coefficient
// [p][q][r] multiplies sw^(3−p) sv^(3−q) su^(3−r) (su = u − 1/2 and so on),
// each in all four lanes.
using VolumePolynomial = Lanes[4][4][4];

// The polynomial of one coordinate (`of` picks it) of a lattice ordered
// layer i (w), row j (v), column k (u): the basis applied along u, then v,
// then w, in double precision; once a lattice, not once a point.
template <typename Coordinate>
void FillVolumePolynomial(std::span<const XYZ> lattice, Coordinate of, VolumePolynomial& out) {
  // Applying the basis one axis at a time takes three passes of 4 x 4 x 4 x 4 = 256 products;
  // summing the whole lattice for each coefficient would take 64 x 64 = 4096. The index (i * 4 +
  // j) * 4 + k must match the order in which FFD::Lattice lays out its points.
  double alongU[4][4][4] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) alongU[i][j][r] += kBezierBasis[r][k] * double(of(lattice[size_t((i * 4 + j) * 4 + k)]));
  double alongV[4][4][4] = {};
  for (int i = 0; i < 4; ++i)
    for (int q = 0; q < 4; ++q)
      for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) alongV[i][q][r] += kBezierBasis[q][j] * alongU[i][j][r];
  for (int p = 0; p < 4; ++p)
    for (int q = 0; q < 4; ++q)
      for (int r = 0; r < 4; ++r) {
        // The one rounding to float happens here, after all three sums.
        double sum = 0;
        for (int i = 0; i < 4; ++i) sum += kBezierBasis[p][i] * alongV[i][q][r];
        out[p][q][r] = _mm_set1_ps(float(sum));
      }
}

// ((c[0] t + c[1]) t + c[2]) t + c[3].
Lanes Horner(const Lanes (&c)[4], Lanes t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

// The volume's coordinate at four centred parameter triples.
Lanes EvaluateVolume(const VolumePolynomial& c, Lanes u, Lanes v, Lanes w) {
  // The loops peel the polynomial from the inside: u for the last index, v for the middle one, w
  // for the first. That order is fixed by the layout of VolumePolynomial. Four points cost 16 + 4
  // + 1 = 21 Horner steps together.
  Lanes layers[4];
  for (int p = 0; p < 4; ++p) {
    Lanes rows[4];
    for (int q = 0; q < 4; ++q) rows[q] = Horner(c[p][q], u);
    layers[p] = Horner(rows, v);
  }
  return Horner(layers, w);
}

// All lanes set where the parameter lies in [0, 1].
Lanes InUnitLanes(Lanes t) { return _mm_and_ps(_mm_cmpge_ps(t, _mm_setzero_ps()), _mm_cmple_ps(t, _mm_set1_ps(1))); }

// The choice is made bit by bit, so each mask lane must be all ones or all zeros, as the SSE
// comparisons give it. A lane with mixed bits would splice two floats together.
Lanes Choose(Lanes mask, Lanes chosen, Lanes other) {
  return _mm_or_ps(_mm_and_ps(mask, chosen), _mm_andnot_ps(mask, other));
}

// Building a std::string from a null pointer is undefined, so a missing object or name becomes an
// empty string.
std::string NameOf(NamedObject* object) {
  const char* name = object ? object->Name() : nullptr;
  return name ? name : "";
}

}  // namespace

// Climbs from the parent, and the nearest modified object or outline decides. If that one has no
// source the search ends with false and does not go on to one further up; `bounds` is then
// untouched. The box is that of the source and not of the deformed copy, so the deformer's own
// effect does not feed back into its frame.
bool ModifiedSourceBounds(NamedObject* deformer, XYWH& bounds) {
  for (NamedObject* above = deformer ? deformer->ParentObject() : nullptr; above; above = above->ParentObject()) {
    if (auto* shown = dynamic_cast<VObjectModified*>(above)) {
      if (!shown->source) return false;
      bounds = shown->source->BoundRect(0);
      return true;
    }
    if (auto* outline = dynamic_cast<OutlineModified*>(above)) {
      if (!outline->source) return false;
      bounds = outline->source->BoundRect(0);
      return true;
    }
  }
  return false;
}

std::span<XY> LatticeXY(void* block) { return BlockPoints<XY>(block, kKernelXYScaleStream); }
std::span<XYZ> LatticeXYZ(void* block) { return BlockPoints<XYZ>(block, kKernelXYZScaleStream); }
void* NewLatticeXY(int64_t count) { return NewPointBlock(kKernelXYScaleStream, count); }
void* NewLatticeXYZ(int64_t count) { return NewPointBlock(kKernelXYZScaleStream, count); }

void TransformLatticeXY(void* block, Matrix3* m) {
  if (!m) return;
  for (XY& p : LatticeXY(block)) ::Transform(*m, p);
}

// Reflects one coordinate: about 10, a point at 4 goes to 2 * 10 - 4 = 16.
void MirrorLatticeXY(void* block, bool horizontal, float at) {
  for (XY& p : LatticeXY(block)) (horizontal ? p.x : p.y) = 2 * at - (horizontal ? p.x : p.y);
}

// Axis codes 4, 5 and 6 mean x, y and z; other codes change nothing. The empty check has to come
// before lattice.front() is read.
void MirrorLatticeXYZ(void* block, unsigned short axis, float at) {
  if (axis < 4 || axis > 6) return;
  const std::span<XYZ> lattice = LatticeXYZ(block);
  if (lattice.empty()) return;
  auto coordinate = [axis](XYZ& p) -> float& { return axis == 4 ? p.x : axis == 5 ? p.y : p.z; };
  // Without a given position the mirror lies in the middle of the lattice's own extent, which
  // therefore stays put: for coordinates from 2 to 8 it is 5, and 2 and 8 change places.
  if (IsUnsetCoordinate(at)) {
    float low = coordinate(lattice.front());
    float high = low;
    for (XYZ& p : lattice) {
      low = std::min(low, coordinate(p));
      high = std::max(high, coordinate(p));
    }
    at = (low + high) / 2;
  }
  for (XYZ& p : lattice) coordinate(p) = 2 * at - coordinate(p);
}

// The flag belongs to the deformer and is cleared when an attribute changes, so each setting is
// reported once. Lattice() runs for every single point in VFFD::Modify, which would otherwise fill
// the log.
void RefuseLattice(NamedObject* deformer, const std::string& why, bool& logged) {
  if (logged) return;
  logged = true;
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string(deformer ? deformer->MyClassName() : "lattice") + " \"" +
                                NameOf(deformer) + "\": " + why + "; the object is left undeformed");
}

// Callers read the control points `cell` and `cell + 1`, so the cell may be at most points - 2.
// With 4 points, an index of 3 becomes cell 2 at fraction 1, which still lands on the last point.
void LatticeCell(float u, int points, int& cell, float& fraction) {
  FDistributionDelta(u, 1.0f, points, cell, fraction);
  // Guard the last cell against rounding: u = 1 is the last cell at 1.
  if (cell > points - 2) {
    cell = points - 2;
    fraction = 1;
  }
  if (cell < 0) cell = 0;
}

// ---- VFFD -------------------------------------------------------------------------------------

void VFFD::DropLattice() {
  // The null pointer is what makes Lattice(true) build a new grid, and it keeps a second drop from
  // freeing the block again.
  MemFree(points);
  points = nullptr;
}

void VFFD::Clearance() {
  DropLattice();
  Modifier::Clearance();
}

// Counts, margin and centre determine where the grid lies, so changing one discards the lattice,
// including points a script has moved. Assigning the points themselves keeps them and only
// refreshes. The lattice is dropped before the refresh, so that a rebuild started there cannot
// pick up the old one.
void VFFD::WhenAttributeChanged(void* field) {
  if (field == &xNum || field == &yNum || field == &margin || field == &center) {
    RaiseToTwo(xNum);
    RaiseToTwo(yNum);
    DropLattice();
    refusedLogged_ = false;
    RefreshModifiedVector(this);
  } else if (field == &points) {
    refusedLogged_ = false;
    RefreshModifiedVector(this);
  }
  Modifier::WhenAttributeChanged(field);
}

// Margin and centre are percentages. For a box at x = 0 of width 200, a margin of 10 gives x = -20
// and width 240; a centre of 50 then shifts x by half of the widened box, to 100. The origin moves
// before the size grows, as both use the original width. With no source the box stays zero and
// gets the minimum size, since Modify divides by it.
XYWH VFFD::Frame() {
  XYWH f{0, 0, 0, 0};
  ModifiedSourceBounds(this, f);
  if (margin != 0) {
    f.x -= margin * f.w / 100;
    f.y -= margin * f.h / 100;
    f.w += 2 * margin * f.w / 100;
    f.h += 2 * margin * f.h / 100;
  }
  if (center.x != 0 || center.y != 0) {
    f.x += center.x * f.w / 100;
    f.y += center.y * f.h / 100;
  }
  f.w = std::max(f.w, kLatticeMinimumSize);
  f.h = std::max(f.h, kLatticeMinimumSize);
  return f;
}

// The product is taken in 64 bits, so two large counts cannot overflow before the limit is tested.
// With `build` false a missing lattice gives an empty span and no message.
std::span<XY> VFFD::Lattice(bool build) {
  const int64_t count = int64_t(xNum) * int64_t(yNum);
  if (xNum < 2 || yNum < 2 || count > kLatticeMaxPoints) {
    RefuseLattice(this, "a lattice of " + std::to_string(xNum) + " x " + std::to_string(yNum) + " points", refusedLogged_);
    return {};
  }
  if (!points && build) {
    const XYWH f = Frame();
    points = NewLatticeXY(count);
    std::span<XY> made = LatticeXY(points);
    // Rows run along y and columns along x, with points on both edges: 4 columns over a width of
    // 90 stand at 0, 30, 60 and 90. Counts of at least 2 keep the divisors from being zero.
    for (int i = 0; i < yNum && !made.empty(); ++i)
      for (int j = 0; j < xNum; ++j)
        made[size_t(i * xNum + j)] = XY{f.x + float(j) * f.w / float(xNum - 1), f.y + float(i) * f.h / float(yNum - 1)};
  }
  std::span<XY> lattice = LatticeXY(points);
  // A script can assign a stream of any length, and a wrong one would be indexed past its end.
  if (points && lattice.size() != size_t(count)) {
    RefuseLattice(this, "a lattice of " + std::to_string(lattice.size()) + " points where " + std::to_string(count) +
                            " are needed", refusedLogged_);
    return {};
  }
  return lattice;
}

// Blends along u on the two rows of the cell, then along v between them. A 2 x 2 lattice is a
// single cell, so u and v serve directly as the fractions.
XY VFFD::Evaluate(std::span<const XY> lattice, float u, float v) const {
  auto at = [&](int i, int j) { return lattice[size_t(i * xNum + j)]; };
  if (xNum == 2 && yNum == 2) return Lerp(Lerp(at(0, 0), at(0, 1), u), Lerp(at(1, 0), at(1, 1), u), v);
  int j = 0;
  int i = 0;
  float fu = 0;
  float fv = 0;
  LatticeCell(u, xNum, j, fu);
  LatticeCell(v, yNum, i, fv);
  return Lerp(Lerp(at(i, j), at(i, j + 1), fu), Lerp(at(i + 1, j), at(i + 1, j + 1), fu), fv);
}

// The parameters are measured in the frame, not in the lattice's present shape, which is why
// moving a lattice point drags the geometry along. This form does not build a lattice, so a lone
// point stays in place until an outline has had one made.
void VFFD::Modify(XY& point) {
  const std::span<XY> lattice = Lattice(false);
  if (lattice.empty()) return;
  const XYWH f = Frame();
  const float u = SnapToZero((point.x - f.x) / f.w);
  const float v = SnapToZero((point.y - f.y) / f.h);
  if (InUnit(u) && InUnit(v)) point = Evaluate(lattice, u, v);
}

void VFFD::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Modify(p);
  point.x = p.x;
  point.y = p.y;
}

// The lattice must be built before the points are visited, because Modify(XY&) only uses an
// existing one. Building it ahead of the group's children also gives them all the same lattice.
void VFFD::Modify(Outline*& outline, unsigned char) {
  if (!outline) return;
  if (Lattice(true).empty()) return;
  if (ModifyOutlineMembers(*this, outline)) return;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    XY p{x, y};
    Modify(p);
    x = p.x;
    y = p.y;
  });
}

// These move only the control points; the frame still comes from the source object. Without a
// lattice they do nothing.
void VFFD::Transform(Matrix3* m) { TransformLatticeXY(points, m); }
void VFFD::HFlip(float axis) { MirrorLatticeXY(points, true, axis); }
void VFFD::VFlip(float axis) { MirrorLatticeXY(points, false, axis); }

// ---- FFD --------------------------------------------------------------------------------------

void FFD::DropLattice() {
  MemFree(points);
  points = nullptr;
  // A zero size marks the box as not fitted; Lattice tests for it.
  boxSize = XYZ{0, 0, 0};
}

void FFD::Clearance() {
  DropLattice();
  Modifier::Clearance();
}

void FFD::WhenAttributeChanged(void* field) {
  if (field == &xNum || field == &yNum || field == &zNum || field == &margin || field == &center) {
    RaiseToTwo(xNum);
    RaiseToTwo(yNum);
    RaiseToTwo(zNum);
    // This also clears the box, so the next Lattice call fits it with the new margin and centre.
    DropLattice();
    refusedLogged_ = false;
    RefreshModified3D(this);
  }
  Modifier::WhenAttributeChanged(field);
}

// The box of the source object wins; without it the extent of the given points is used, and with
// neither a zero box at the origin. The extent starts from the first point, so that the origin is
// not drawn into it. The minimum size at the end keeps the divisions in Deform defined and marks
// the box as fitted.
void FFD::FitBox(std::span<const XYZ> fitTo) {
  XYZ low{0, 0, 0};
  XYZ high{0, 0, 0};
  if (const std::optional<XYZWHD> box = SourceBox3D(this)) {
    low = XYZ{box->x, box->y, box->z};
    high = SumOf(low, XYZ{box->w, box->h, box->d});
  } else if (!fitTo.empty()) {
    low = high = fitTo.front();
    for (const XYZ& p : fitTo) {
      low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  }
  XYZ o = low;
  XYZ s = DifferenceOf(high, low);
  // The origin must move before the size grows: a size of 200 with a margin of 10 gives an offset
  // of -20 and a size of 240. The centre's percentages below then apply to the 240.
  if (margin != 0) {
    o = DifferenceOf(o, ScaledBy(s, margin / 100));
    s = ScaledBy(s, 1 + 2 * margin / 100);
  }
  if (center.x != 0 || center.y != 0 || center.z != 0)
    o = SumOf(o, XYZ{center.x * s.x / 100, center.y * s.y / 100, center.z * s.z / 100});
  boxOrigin = o;
  boxSize = XYZ{std::max(s.x, kLatticeMinimumSize), std::max(s.y, kLatticeMinimumSize),
                std::max(s.z, kLatticeMinimumSize)};
}

std::span<XYZ> FFD::Lattice(std::span<const XYZ> fitTo) {
  const int64_t count = int64_t(xNum) * int64_t(yNum) * int64_t(zNum);
  if (xNum < 2 || yNum < 2 || zNum < 2 || count > kLatticeMaxPoints) {
    RefuseLattice(this,
                  "a lattice of " + std::to_string(xNum) + " x " + std::to_string(yNum) + " x " + std::to_string(zNum) +
                      " points",
                  refusedLogged_);
    return {};
  }
  // The box is needed even when the points already exist, as with a stream set by a script,
  // because parameters are measured in it. Once fitted it serves later calls too, whatever points
  // they bring.
  if (boxSize.x <= 0) FitBox(fitTo);
  if (!points) {
    points = NewLatticeXYZ(count);
    std::span<XYZ> made = LatticeXYZ(points);
    const XYZ& o = boxOrigin;
    const XYZ& s = boxSize;
    // x runs fastest, then y, then z. In a 4 x 4 x 4 lattice i = 1, j = 2, k = 3 is point (1 * 4 +
    // 2) * 4 + 3 = 27. Trilinear and FillVolumePolynomial read the same order.
    for (int i = 0; i < zNum && !made.empty(); ++i)
      for (int j = 0; j < yNum; ++j)
        for (int k = 0; k < xNum; ++k)
          made[size_t((i * yNum + j) * xNum + k)] =
              XYZ{o.x + float(k) * s.x / float(xNum - 1), o.y + float(j) * s.y / float(yNum - 1),
                  o.z + float(i) * s.z / float(zNum - 1)};
  }
  std::span<XYZ> lattice = LatticeXYZ(points);
  if (points && lattice.size() != size_t(count)) {
    RefuseLattice(this, "a lattice of " + std::to_string(lattice.size()) + " points where " + std::to_string(count) +
                            " are needed", refusedLogged_);
    return {};
  }
  return lattice;
}

// Blends the eight corners of one cell: four in each of two z layers, then the layers. LatticeCell
// keeps each index at least one short of the last point, so the + 1 reads stay inside.
XYZ FFD::Trilinear(std::span<const XYZ> lattice, float u, float v, float w) const {
  auto at = [&](int i, int j, int k) { return lattice[size_t((i * yNum + j) * xNum + k)]; };
  int k = 0;
  int j = 0;
  int i = 0;
  float fu = 0;
  float fv = 0;
  float fw = 0;
  LatticeCell(u, xNum, k, fu);
  LatticeCell(v, yNum, j, fv);
  LatticeCell(w, zNum, i, fw);
  auto layer = [&](int l) {
    return Lerp(Lerp(at(l, j, k), at(l, j, k + 1), fu), Lerp(at(l, j + 1, k), at(l, j + 1, k + 1), fu), fv);
  };
  return Lerp(layer(i), layer(i + 1), fw);
}

// Needs exactly 64 control points, which the count test in Deform and the size check in Lattice
// ensure. All 64 pull on each point, where Trilinear uses eight. An evenly spaced lattice
// reproduces the position it is given, apart from rounding, so an untouched one changes nothing
// visible.
void FFD::DeformBezier(std::span<const XYZ> lattice, std::span<XYZ> points) const {
  VolumePolynomial x;
  VolumePolynomial y;
  VolumePolynomial z;
  FillVolumePolynomial(lattice, [](const XYZ& p) { return p.x; }, x);
  FillVolumePolynomial(lattice, [](const XYZ& p) { return p.y; }, y);
  FillVolumePolynomial(lattice, [](const XYZ& p) { return p.z; }, z);
  for (size_t first = 0; first < points.size(); first += 4) {
    // The last points of a count that is no multiple of four are padded with
    // the first of them.
    const size_t count = std::min<size_t>(4, points.size() - first);
    XYZ quad[4];
    // With two points left, n = 0 to 3 reads places 0, 1, 1, 1, so nothing past the end is
    // touched. Only `count` results are written back.
    for (size_t n = 0; n < 4; ++n) quad[n] = points[first + std::min(n, count - 1)];
    const Lanes px = _mm_setr_ps(quad[0].x, quad[1].x, quad[2].x, quad[3].x);
    const Lanes py = _mm_setr_ps(quad[0].y, quad[1].y, quad[2].y, quad[3].y);
    const Lanes pz = _mm_setr_ps(quad[0].z, quad[1].z, quad[2].z, quad[3].z);
    // Mixing a vector with a plain float, and indexing lanes as mx[n] below, are GCC and Clang
    // extensions.
    const Lanes u = (px - boxOrigin.x) / boxSize.x;
    const Lanes v = (py - boxOrigin.y) / boxSize.y;
    const Lanes w = (pz - boxOrigin.z) / boxSize.z;
    // All three coordinates must lie inside for a point to move. A NaN fails the comparisons, so
    // such a point keeps its values.
    const Lanes inside = _mm_and_ps(InUnitLanes(u), _mm_and_ps(InUnitLanes(v), InUnitLanes(w)));
    // The basis is written in powers of the parameter minus one half, so the shift belongs to it;
    // it follows the range test, which needs the unshifted values.
    const Lanes su = u - 0.5f;
    const Lanes sv = v - 0.5f;
    const Lanes sw = w - 0.5f;
    const Lanes mx = Choose(inside, EvaluateVolume(x, su, sv, sw), px);
    const Lanes my = Choose(inside, EvaluateVolume(y, su, sv, sw), py);
    const Lanes mz = Choose(inside, EvaluateVolume(z, su, sv, sw), pz);
    for (size_t n = 0; n < count; ++n) points[first + n] = XYZ{mx[n], my[n], mz[n]};
  }
}

// Expects a fitted box, so Lattice has to be called first.
void FFD::Deform(std::span<const XYZ> lattice, std::span<XYZ> points) const {
  if (xNum == 4 && yNum == 4 && zNum == 4) {
    DeformBezier(lattice, points);
    return;
  }
  for (XYZ& p : points) {
    const float u = (p.x - boxOrigin.x) / boxSize.x;
    const float v = (p.y - boxOrigin.y) / boxSize.y;
    const float w = (p.z - boxOrigin.z) / boxSize.z;
    if (InUnit(u) && InUnit(v) && InUnit(w)) p = Trilinear(lattice, u, v, w);
  }
}

// The stream's points serve both as what the box may be fitted to and as what is moved in place.
// An empty stream leaves early, so that no box is fitted to nothing.
void FFD::Modify(XYZStream* stream) {
  if (ElementCount(stream) == 0) return;
  const std::span<XYZ> all(stream->Elements(), size_t(stream->count));
  const std::span<XYZ> lattice = Lattice(all);
  if (!lattice.empty()) Deform(lattice, all);
}

void FFD::Modify(XYZMatrix* grid) {
  if (!grid || grid->PointCount() == 0) return;
  const std::span<XYZ> all(grid->Points(), size_t(grid->PointCount()));
  const std::span<XYZ> lattice = Lattice(all);
  if (!lattice.empty()) Deform(lattice, all);
}

// The points are copied out first, since the box may have to be fitted to all of them before one
// moves, and since Deform wants whole XYZ values while a 2D outline stores pairs. Both passes
// visit the points in the same order, which is what `next` relies on. For a 2D outline z is 0
// going in and the z coming out is dropped.
void FFD::DeformOutlinePoints(Outline* outline) {
  GeoStream* drawn = ChangeableDrawPoints(outline);
  if (!drawn) return;
  const int d = outline->Dimension();
  std::vector<XYZ> taken;
  taken.reserve(size_t(PointCount(drawn, d)));
  ForEachDrawPoint(outline, [&](float& x, float& y, float& z) { taken.push_back(XYZ{x, y, z}); });
  const std::span<XYZ> lattice = Lattice(taken);
  if (lattice.empty()) return;
  Deform(lattice, taken);
  size_t next = 0;
  ForEachDrawPoint(outline, [&](float& x, float& y, float& z) {
    const XYZ& p = taken[next++];
    x = p.x;
    y = p.y;
    z = p.z;
  });
}

// A group's children come back here one by one. Without a source box, the first child with points
// fits the box that the others then share.
void FFD::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  DeformOutlinePoints(outline);
}

// Only the control points are mirrored; the box stays, so parameters are measured as before.
void FFD::Flip(unsigned short axis, float at) { MirrorLatticeXYZ(points, axis, at); }
