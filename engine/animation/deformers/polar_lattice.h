// Free-form deformation by polar lattices. VFFDCircle lays a disc of rings
// and sectors over a 2D shape (a centre point and r_num − 1 rings of s_num
// points); FFDCylinder stacks h_num such discs along y into a cylinder
// around a 3D object. A point is found by its radius, angle (and height),
// read radially and in height within its cell and blended between the two
// neighbouring sectors by direction and radius, so that circles stay round.
#pragma once

#include <cstdint>
#include <span>

#include "engine/animation/deformers/deformer.h"

class VFFDCircle : public Deformer {
 public:
  using Deformer::Deformer;

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  // Uses the current lattice; a point stays while there is none.
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  void SetPara(XYWH rect) override;
  using Modifier::SetPara;
  void Transform(Matrix3* m) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // The disc from the modified source's bounds: center is stored, the
  // radius answered; false without a source.
  bool Disc(float& radius);
  std::span<XY> Lattice(bool build, float radius);
  using Object::Evaluate;
  XY Evaluate(std::span<const XY> lattice, float rho, float alpha) const;

  int32_t sNum = 6;        // script "s_num": sectors
  int32_t rNum = 2;        // script "r_num": the centre and r_num − 1 rings
  float margin = 0;        // script "margin"
  void* points = nullptr;  // script "points", an owned block
  XY center{0, 0};         // script "center"

 private:
  void DropLattice();
  bool MoveInside(std::span<const XY> lattice, float radius, XY& p, bool snap) const;
  bool refusedLogged_ = false;
};

class FFDCylinder : public Deformer {
 public:
  using Deformer::Deformer;

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  void Flip(unsigned short axis, float at) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // Fits the cylinder around the points when it is not fitted yet.
  void Fit(std::span<const XYZ> points);
  std::span<XYZ> Lattice(std::span<const XYZ> fitTo);
  using Object::Evaluate;
  XYZ Evaluate(std::span<const XYZ> lattice, float rho, float eta, float alpha) const;
  void Deform(std::span<const XYZ> lattice, XYZ& p) const;

  float radius = -1.0f;    // −1 until fitted
  float height = -1.0f;
  float margin = 0;        // script "margin"
  void* points = nullptr;  // script "points", an owned block
  XYZ center{0, 0, 0};     // script "center": a shift in percent
  XYZ axis{0, 0, 0};       // x of the axis, y of the base, z of the axis
  int32_t sNum = 6;        // script "s_num"
  int32_t rNum = 2;        // script "r_num"
  int32_t hNum = 2;        // script "h_num": layers

 private:
  void DropLattice();
  int LayerSize() const { return (rNum - 1) * sNum + 1; }
  XYZ CellPoint(std::span<const XYZ> lattice, int layer, int ring, int sector, float fr) const;
  bool refusedLogged_ = false;
};
