// TransGroup (script class "TransGroup"): a group whose members are drawn,
// hit-tested and measured through one 2D transform, a rotation, scale and
// shear about a centre given as fractions of the group's size. The members
// keep their own positions; the group supplies its matrix to the transform
// chain of every member.
#pragma once

#include <memory>

#include "engine/ui/containers/groups/object_group.h"

class TransGroup : public ObjectGroup {
 public:
  TransGroup(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long GetRenderCap() override;
  void Clearance() override;
  void SetRotation(const XYZ& centre, double turn) override;
  void SetAngle(double turn) override;
  double GetAngle() override { return angle; }
  void SetShear(const XY& value) override;
  XY GetShear() override { return shear; }
  Matrix3* GetSelfTransformMatrix() override;
  void ClearTransformMatrix() override { matrix.reset(); }
  void SetTransformMatrix(const XY& origin) override;
  void GetCenterPosition(XYZ& centre) override { centre = XYZ{center.x, center.y, 0}; }
  void SetCenterPosition(const XYZ& centre) override { center = XY{centre.x, centre.y}; }
  bool PositionConfigure(float dx, float dy, unsigned char flag) override;
  XY GetScale() override { return scale; }
  void SelfBoundRect(XYWH& rect) override;
  void SetScale(XY factors) override;
  bool Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old) override;
  void WhenAttributeChanged(void* member) override;

  // No rotation, no scale and no shear (compared exactly).
  virtual bool IsIdentityTransform();

  XY center{0.5f, 0.5f};
  double angle = 0;
  XY scale{1, 1};
  XY shear{0, 0};

 private:
  struct MatrixBox {
    Matrix3 m;
  };
  std::unique_ptr<MatrixBox> matrix;  // none while the identity or not yet built
};
