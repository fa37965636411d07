/*
 * Deforms points by locating each one in polar cells of an undisturbed disc or cylinder and
 * reading the same cell from a lattice whose points may have been moved. In both classes Lattice
 * checks the counts, builds the block if needed and hands out a span, and Evaluate interpolates in
 * it. The disc is measured afresh from the source bounds by Disc, which must run before Lattice
 * because it stores center. The cylinder is fitted once to the points it is given and keeps that
 * fit until an attribute change resets it. Refused counts or points outside the shape leave the
 * geometry as it was.
 */
#include "engine/animation/deformers/polar_lattice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/deformers/lattice.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr double kPolarTwoPi = 6.283185307179586;
// Closer to the centre than this in both coordinates has no angle.
constexpr float kNoAngle = 0.004f;

float Length(const XY& v) { return std::hypot(v.x, v.y); }

// The angle of v over a full turn, in [0, 1); −1 near the centre.
float TurnFraction(float dx, float dy) {
  if (std::fabs(dx) < kNoAngle && std::fabs(dy) < kNoAngle) return -1;
  const float a = float(AngleWithX(XY{dx, dy}) / kPolarTwoPi);
  // Rounding to float can bring an angle just below a full turn to exactly 1, which is the same
  // heading as 0.
  return a >= 1 ? 0 : a;
}

// The value −1 is the mark TurnFraction gives for the centre, so it has to pass beside the
// ordinary range.
bool AngleAllowed(float alpha) { return alpha == -1 || InUnit(alpha); }

// Joins the counts for a refusal message: 6 and 2 become "6 x 2".
std::string Counts(std::initializer_list<int32_t> counts) {
  std::string text;
  for (int32_t c : counts) text += (text.empty() ? "" : " x ") + std::to_string(c);
  return text;
}

}  // namespace

// ---- VFFDCircle -------------------------------------------------------------------------------

void VFFDCircle::DropLattice() {
  MemFree(points);
  // A null pointer is what tells Lattice to build a new block, and it prevents freeing the old one
  // twice.
  points = nullptr;
}

void VFFDCircle::Clearance() {
  DropLattice();
  Modifier::Clearance();
}

void VFFDCircle::WhenAttributeChanged(void* field) {
  if (field == &center || field == &margin || field == &sNum || field == &rNum) {
    // The raised counts are stored before the lattice is dropped, so the next build uses them.
    sNum = std::max<int32_t>(sNum, 6);
    rNum = std::max<int32_t>(rNum, 2);
    DropLattice();
    refusedLogged_ = false;
    RefreshModifiedVector(this);
  }
  Modifier::WhenAttributeChanged(field);
}

bool VFFDCircle::Disc(float& r) {
  XYWH box{};
  if (!ModifiedSourceBounds(this, box)) return false;
  center = XY{box.x + box.w / 2, box.y + box.h / 2};
  // Half the diagonal makes the disc reach the corners of the box: 30 by 40 gives 25, and a margin
  // of 20 percent makes it 30.
  r = std::hypot(box.w, box.h) / 2;
  if (margin != 0) r *= 1 + margin / 100;
  r = std::max(r, kLatticeMinimumSize);
  return true;
}

std::span<XY> VFFDCircle::Lattice(bool build, float r) {
  // Counted in 64 bits so that huge counts from a script reach the limit check without
  // overflowing. Six sectors and rNum 3 need 2 × 6 + 1 = 13 points.
  const int64_t count = int64_t(rNum - 1) * int64_t(sNum) + 1;
  if (sNum < 1 || rNum < 2 || count > kLatticeMaxPoints) {
    RefuseLattice(this, "a polar lattice of " + Counts({sNum, rNum}) + " points", refusedLogged_);
    return {};
  }
  if (!points && build) {
    points = NewLatticeXY(count);
    std::span<XY> made = LatticeXY(points);
    if (!made.empty()) made[0] = center;
    for (int i = 1; i < rNum && !made.empty(); ++i)
      for (int j = 0; j < sNum; ++j) {
        const double a = kPolarTwoPi * j / sNum;
        // Rings are evenly spaced and the last lies on the rim: with rNum 3 and r = 50 they have
        // radii 25 and 50.
        const float ring = float(i) * r / float(rNum - 1);
        // Index 0 is the centre and the rings follow it one after another, so with 6 sectors ring
        // 2 starts at index 7. Evaluate uses the same layout.
        made[size_t((i - 1) * sNum + j + 1)] =
            XY{center.x + ring * float(std::cos(a)), center.y + ring * float(std::sin(a))};
      }
  }
  std::span<XY> lattice = LatticeXY(points);
  // The block can come from a script, so its size is compared with the counts; the indexing in
  // Evaluate has no check of its own.
  if (points && lattice.size() != size_t(count)) {
    RefuseLattice(this, "a lattice of " + std::to_string(lattice.size()) + " points where " + std::to_string(count) +
                            " are needed", refusedLogged_);
    return {};
  }
  return lattice;
}

XY VFFDCircle::Evaluate(std::span<const XY> lattice, float rho, float alpha) const {
  // Ring 0 is the one centre point, whichever sector is asked for.
  auto ring = [&](int i, int j) { return i == 0 ? lattice[0] : lattice[size_t((i - 1) * sNum + j + 1)]; };
  int i = 0;
  float fr = 0;
  LatticeCell(rho, rNum, i, fr);
  // Without an angle there is no sector to choose, so the centre is the answer, or sector 0 if rho
  // lies in a ring further out.
  if (alpha == -1) return i == 0 ? lattice[0] : ring(i, 0);
  int j = 0;
  float fs = 0;
  // The sectors close into a circle: sNum cells have sNum + 1 borders, the last being the first
  // again. That is why next wraps to 0 below.
  LatticeCell(alpha, sNum + 1, j, fs);
  j = std::min(j, sNum - 1);
  const XY c = Lerp(ring(i, j), ring(i + 1, j), fr);
  if (fs == 0) return c;
  const int next = j == sNum - 1 ? 0 : j + 1;
  const XY d = Lerp(ring(i, next), ring(i + 1, next), fr);
  XY w = Lerp(c, d, fs);
  // A straight blend between two sectors cuts across the arc. Two points at radius 10 and 60
  // degrees apart have their midpoint at 8.66 from the centre; only its direction is kept, and the
  // distance is blended separately, giving 10 again.
  const XY mid = lattice[0];
  const float rc = Length(XY{c.x - mid.x, c.y - mid.y});
  const float rd = Length(XY{d.x - mid.x, d.y - mid.y});
  XY dir{w.x - mid.x, w.y - mid.y};
  Normalization(dir);
  const float reach = rc + (rd - rc) * fs;
  return XY{mid.x + reach * dir.x, mid.y + reach * dir.y};
}

bool VFFDCircle::MoveInside(std::span<const XY> lattice, float r, XY& p, bool snap) const {
  float rho = Length(XY{p.x - center.x, p.y - center.y}) / r;
  float alpha = TurnFraction(p.x - center.x, p.y - center.y);
  // Single points are snapped before the range test, while outline points are tested as they are.
  if (snap) {
    rho = SnapToZero(rho);
    if (alpha != -1) alpha = SnapToZero(alpha);
  }
  // A point outside the disc is not moved, and false tells the caller so.
  if (!InUnit(rho) || !AngleAllowed(alpha)) return false;
  p = Evaluate(lattice, rho, alpha);
  return true;
}

void VFFDCircle::Modify(XY& point) {
  float r = 0;
  // This overload never builds a lattice, so it leaves before measuring the source when there is
  // none.
  if (!points || !Disc(r)) return;
  const std::span<XY> lattice = Lattice(false, r);
  if (!lattice.empty()) MoveInside(lattice, r, point, true);
}

void VFFDCircle::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Modify(p);
  point.x = p.x;
  point.y = p.y;
}

void VFFDCircle::Modify(Outline*& outline, unsigned char) {
  float r = 0;
  if (!outline || !Disc(r)) return;
  // Building comes before the members are visited, because the single-point Modify only works with
  // a lattice that already exists.
  const std::span<XY> lattice = Lattice(true, r);
  if (lattice.empty() || ModifyOutlineMembers(*this, outline)) return;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    XY p{x, y};
    if (!MoveInside(lattice, r, p, false)) return;
    x = p.x;
    y = p.y;
  });
}

// Only the middle of the rectangle is kept: x 10, y 20, w 40, h 60 gives (30, 50).
void VFFDCircle::SetPara(XYWH r) { center = XY{r.x + r.w / 2, r.y + r.h / 2}; }

// The transform and the two mirrorings are given the lattice block alone; center is not changed
// here.
void VFFDCircle::Transform(Matrix3* m) { TransformLatticeXY(points, m); }
void VFFDCircle::HFlip(float at) { MirrorLatticeXY(points, true, at); }
void VFFDCircle::VFlip(float at) { MirrorLatticeXY(points, false, at); }

int VFFDCircle::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

// ---- FFDCylinder ------------------------------------------------------------------------------

void FFDCylinder::DropLattice() {
  MemFree(points);
  points = nullptr;
}

void FFDCylinder::Clearance() {
  DropLattice();
  Modifier::Clearance();
}

void FFDCylinder::WhenAttributeChanged(void* field) {
  if (field == &center || field == &margin || field == &sNum || field == &rNum || field == &hNum) {
    sNum = std::max<int32_t>(sNum, 6);
    rNum = std::max<int32_t>(rNum, 2);
    hNum = std::max<int32_t>(hNum, 2);
    // A negative radius marks the cylinder as not fitted, so the next call to Lattice measures the
    // object again.
    radius = -1;
    DropLattice();
    refusedLogged_ = false;
    RefreshModified3D(this);
  }
  Modifier::WhenAttributeChanged(field);
}

void FFDCylinder::Fit(std::span<const XYZ> fitTo) {
  // Once fitted, the cylinder ignores later points; otherwise it would follow the geometry and the
  // lattice would no longer match it.
  if (radius >= 0 || fitTo.empty()) return;
  XYZ low = fitTo.front();
  XYZ high = low;
  for (const XYZ& p : fitTo) {
    low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // The cylinder stands along y, so the radius is half the diagonal of the x and z extents: 6 by 8
  // gives 5. The axis point takes the lowest y because heights are measured from the base.
  float r = std::hypot(high.x - low.x, high.z - low.z) / 2;
  axis = XYZ{(low.x + high.x) / 2, low.y, (low.z + high.z) / 2};
  float h = high.y - low.y;
  if (margin != 0) r *= 1 + margin / 100;
  if (center.x != 0 || center.y != 0 || center.z != 0) {
    // The shift is relative to the size, after the margin: center.x = 50 with r = 5 moves the axis
    // by 2.5.
    axis.x += center.x * r / 100;
    axis.y += center.y * h / 100;
    axis.z += center.z * r / 100;
  }
  radius = std::max(r, kLatticeMinimumSize);
  height = std::max(h, kLatticeMinimumSize);
}

std::span<XYZ> FFDCylinder::Lattice(std::span<const XYZ> fitTo) {
  const int64_t count = int64_t(hNum) * (int64_t(rNum - 1) * int64_t(sNum) + 1);
  if (sNum < 1 || rNum < 2 || hNum < 2 || count > kLatticeMaxPoints) {
    RefuseLattice(this, "a cylindrical lattice of " + Counts({sNum, rNum, hNum}) + " points", refusedLogged_);
    return {};
  }
  if (!(points && radius > 0)) Fit(fitTo);
  // Still negative means there were no points to fit to, so no lattice can be placed.
  if (radius < 0) return {};
  if (!points) {
    points = NewLatticeXYZ(count);
    std::span<XYZ> made = LatticeXYZ(points);
    for (int l = 0; l < hNum && !made.empty(); ++l) {
      const float y = axis.y + float(l) * height / float(hNum - 1);
      // Layers are stored whole, one after another: 6 sectors and rNum 2 take 7 points each, so
      // layer 1 starts at index 7.
      XYZ* layer = &made[size_t(l * LayerSize())];
      layer[0] = XYZ{axis.x, y, axis.z};
      for (int i = 1; i < rNum; ++i)
        for (int k = 0; k < sNum; ++k) {
          const double a = kPolarTwoPi * k / sNum;
          const float ring = float(i) * radius / float(rNum - 1);
          // Sine goes to x and cosine to z so that sector 0 lies on +z, matching the way Deform
          // measures the angle. The two must change together.
          layer[(i - 1) * sNum + k + 1] =
              XYZ{axis.x + float(std::sin(a)) * ring, y, axis.z + float(std::cos(a)) * ring};
        }
    }
  }
  std::span<XYZ> lattice = LatticeXYZ(points);
  if (points && lattice.size() != size_t(count)) {
    RefuseLattice(this, "a lattice of " + std::to_string(lattice.size()) + " points where " + std::to_string(count) +
                            " are needed", refusedLogged_);
    return {};
  }
  return lattice;
}

// Interpolates between two neighbouring rings along one sector within a single layer; Evaluate
// then blends two such results in height.
XYZ FFDCylinder::CellPoint(std::span<const XYZ> lattice, int layer, int ring, int sector, float fr) const {
  const XYZ* l = &lattice[size_t(layer * LayerSize())];
  auto at = [&](int i) { return i == 0 ? l[0] : l[(i - 1) * sNum + sector + 1]; };
  return Lerp(at(ring), at(ring + 1), fr);
}

XYZ FFDCylinder::Evaluate(std::span<const XYZ> lattice, float rho, float eta, float alpha) const {
  int i = 0;
  int l = 0;
  int j = 0;
  float fr = 0;
  float fh = 0;
  float fs = 0;
  LatticeCell(rho, rNum, i, fr);
  LatticeCell(eta, hNum, l, fh);
  // For the centre mark −1, j and fs stay 0, and sector 0 alone is read before the early return
  // below.
  if (alpha >= 0) {
    LatticeCell(alpha, sNum + 1, j, fs);
    j = std::min(j, sNum - 1);
  }
  auto sectorPoint = [&](int sector) {
    return Lerp(CellPoint(lattice, l, i, sector, fr), CellPoint(lattice, l + 1, i, sector, fr), fh);
  };
  const XYZ e = sectorPoint(j);
  if (alpha == -1) return e;
  const XYZ e2 = sectorPoint(j == sNum - 1 ? 0 : j + 1);
  const XYZ w = Lerp(e, e2, fs);
  const float re = std::hypot(e.x - axis.x, e.z - axis.z);
  const float re2 = std::hypot(e2.x - axis.x, e2.z - axis.z);
  // The direction is taken in the horizontal plane only, so the radius correction keeps the arc
  // round without altering the blended height w.y.
  XYZ u{w.x - axis.x, 0, w.z - axis.z};
  Normalization(u);
  const float r = re + (re2 - re) * fs;
  return XYZ{axis.x + r * u.x, w.y, axis.z + r * u.z};
}

void FFDCylinder::Deform(std::span<const XYZ> lattice, XYZ& p) const {
  const float rho = std::hypot(p.x - axis.x, p.z - axis.z) / radius;
  // Height runs from 0 at the base to 1 at the top; a point outside either range, or beyond the
  // radius, stays where it is.
  const float eta = (p.y - axis.y) / height;
  // The angle runs from +z towards +x.
  const float alpha = TurnFraction(p.z - axis.z, p.x - axis.x);
  if (InUnit(rho) && InUnit(eta) && AngleAllowed(alpha)) p = Evaluate(lattice, rho, eta, alpha);
}

void FFDCylinder::Modify(XYZStream* stream) {
  if (ElementCount(stream) == 0) return;
  const std::span<XYZ> all(stream->Elements(), size_t(stream->count));
  const std::span<XYZ> lattice = Lattice(all);
  // With no lattice an empty span takes the place of the points, so the loop does nothing.
  for (XYZ& p : lattice.empty() ? std::span<XYZ>() : all) Deform(lattice, p);
}

void FFDCylinder::Modify(XYZMatrix* grid) {
  if (!grid || grid->PointCount() == 0) return;
  const std::span<XYZ> all(grid->Points(), size_t(grid->PointCount()));
  const std::span<XYZ> lattice = Lattice(all);
  for (XYZ& p : lattice.empty() ? std::span<XYZ>() : all) Deform(lattice, p);
}

void FFDCylinder::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  // The outline gives its points only through a callback, so a first pass copies them for the fit
  // before the second pass moves any.
  std::vector<XYZ> taken;
  ForEachDrawPoint(outline, [&](float& x, float& y, float& z) { taken.push_back(XYZ{x, y, z}); });
  const std::span<XYZ> lattice = Lattice(taken);
  if (lattice.empty()) return;
  ForEachDrawPoint(outline, [&](float& x, float& y, float& z) {
    XYZ p{x, y, z};
    Deform(lattice, p);
    x = p.x;
    y = p.y;
    z = p.z;
  });
}

void FFDCylinder::Flip(unsigned short code, float at) { MirrorLatticeXYZ(points, code, at); }

int FFDCylinder::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  // As with the disc, an event without a pick ends with the answer TakePointer gave; a pick leads
  // to RestartOrRedraw and the answer 1.
  if (!take.pick) return take.answer;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}
