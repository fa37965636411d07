// Free-form deformation by rectangular lattices. A lattice of control points
// lies over the object's bounds; the script (or an animation of "points")
// moves the lattice points and every point of the object inside the lattice
// follows by interpolation. VFFD bends 2D outlines and points with
// x_num × y_num points; FFD bends 3D streams, grids and outlines with a box
// of x_num × y_num × z_num points, a 4 × 4 × 4 box as a tricubic Bézier
// volume.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/animation/deformers/deformer.h"

// The most lattice points a script may ask for; a larger lattice is refused.
constexpr int64_t kLatticeMaxPoints = 1 << 16;
// The smallest side of a lattice frame.
constexpr float kLatticeMinimumSize = 0.001f;

// The bounds of the source of the nearest modified vector object or
// modified outline above the deformer; false without one.
bool ModifiedSourceBounds(NamedObject* deformer, XYWH& bounds);
// The lattice points of a "points" block of 2D or 3D scale points.
std::span<XY> LatticeXY(void* block);
std::span<XYZ> LatticeXYZ(void* block);
// A new block of count points; null when count is refused (below 1 or above
// kLatticeMaxPoints) or memory runs out.
void* NewLatticeXY(int64_t count);
void* NewLatticeXYZ(int64_t count);
// A 2D lattice block transformed by m (nothing without m), or mirrored
// across the vertical line x = at (horizontal) or the line y = at.
void TransformLatticeXY(void* block, Matrix3* m);
void MirrorLatticeXY(void* block, bool horizontal, float at);
// A 3D lattice block mirrored across the plane of the axis code (4 x, 5 y,
// 6 z; other codes do nothing) at `at`, or at the middle of its points when
// `at` is unset.
void MirrorLatticeXYZ(void* block, unsigned short axis, float at);
// Logs once per deformer that its lattice is refused and why.
void RefuseLattice(NamedObject* deformer, const std::string& why, bool& logged);
// The cell and the fraction of a position in [0, 1] over `points` lattice
// lines; u = 1 lies in the last cell with fraction 1.
void LatticeCell(float u, int points, int& cell, float& fraction);
// A value between −0.00001 and 0 counts as 0.
inline float SnapToZero(float u) { return u < 0 && u > -0.00001f ? 0.0f : u; }
inline bool InUnit(float u) { return u >= 0 && u <= 1; }
inline XY Lerp(const XY& a, const XY& b, float s) { return XY{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}; }
inline XYZ Lerp(const XYZ& a, const XYZ& b, float s) {
  return XYZ{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)};
}

class VFFD : public Deformer {
 public:
  using Deformer::Deformer;

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  // Uses the current lattice; a point stays while there is none.
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  void Transform(Matrix3* m) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;

  // The frame the lattice spans: the modified source's bounds, enlarged by
  // margin and shifted by center (percentages of its size).
  XYWH Frame();
  // The lattice points, built over the frame when missing; empty when the
  // counts or a script's lattice are refused.
  std::span<XY> Lattice(bool build);
  using Object::Evaluate;
  // The lattice at (u, v) in [0, 1]².
  XY Evaluate(std::span<const XY> lattice, float u, float v) const;

  int32_t xNum = 4;         // script "x_num"
  int32_t yNum = 4;         // script "y_num"
  float margin = 0;         // script "margin"
  XY center{0, 0};          // script "center"
  void* points = nullptr;   // script "points", an owned block

 private:
  void DropLattice();
  bool refusedLogged_ = false;
};

// "VFFD2x2", "VFFD3x3" and "VFFD4x4": a VFFD whose lattice side is fixed.
template <int side>
class VFFDOfSide : public VFFD {
 public:
  VFFDOfSide(unsigned long classID, const char* name, NamedObject* parent) : VFFD(classID, name, parent) {
    xNum = side;
    yNum = side;
  }
};

class FFD : public Deformer {
 public:
  using Deformer::Deformer;

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  void Flip(unsigned short axis, float at) override;

  // The box of the 3D object the enclosing modified 3D object shows, else
  // the box over the points to deform; enlarged by margin, shifted by
  // center, and kept with the lattice until an attribute change.
  void FitBox(std::span<const XYZ> points);
  std::span<XYZ> Lattice(std::span<const XYZ> fitTo);
  // The points that lie inside the box moved by the lattice.
  void Deform(std::span<const XYZ> lattice, std::span<XYZ> points) const;

  int32_t xNum = 4;  // script "x_num"
  int32_t yNum = 4;  // script "y_num"
  int32_t zNum = 4;  // script "z_num"
  float margin = 0;  // script "margin"
  void* points = nullptr;  // script "points", an owned block
  XYZ center{0, 0, 0};     // script "center"
  XYZ boxOrigin{0, 0, 0};
  XYZ boxSize{0, 0, 0};  // 0 until fitted

 private:
  void DropLattice();
  void DeformOutlinePoints(Outline* outline);
  // The lattice at (u, v, w) in [0, 1]³ by trilinear cells.
  XYZ Trilinear(std::span<const XYZ> lattice, float u, float v, float w) const;
  // A 4 × 4 × 4 lattice as a tricubic Bézier volume in powers of u, v and w
  // (centred on the box), four points at a time.
  void DeformBezier(std::span<const XYZ> lattice, std::span<XYZ> points) const;
  bool refusedLogged_ = false;
};
