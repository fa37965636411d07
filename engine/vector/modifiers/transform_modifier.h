// Transform modifiers: move, turn, scale and shear what they modify with one
// matrix. VTransform (script "Transform") and Transform3D build theirs from
// parameters and, with "Evolving", grow into it over the animator's frames;
// MTransform and MTransform3D hold a matrix given directly. The 3D drawing
// code may push their matrix on the GL matrix stack instead of moving every
// point (ModifierType says so).
#pragma once

#include "engine/core/geo_types.h"
#include "engine/vector/modifiers/modifier.h"

// Shared by the four kinds: the points of every form go through the 2D or
// the 3D matrix the kind answers with.
class TransformModifier : public Modifier {
 public:
  using Modifier::Modifier;

  unsigned long ModifierType() override { return kModifierMovesPoints | kModifierPlainTransform; }
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  // The draw points, or with "ControlPoint" a curve's control points, move.
  void Modify(Outline*& outline, unsigned char onGroup) override;

  // The current matrix, computed anew: true with a 2D one in `m2d`, false
  // with a 3D one in `m3d`.
  virtual bool GetMatrix(Matrix3& m2d, Matrix4& m3d) = 0;

 protected:
  // The growth factor of the parameter kinds: 1 without "Evolving".
  float Growth() const;
};

class VTransform : public TransformModifier {
 public:
  using TransformModifier::TransformModifier;

  // The current transform: translated last, scaled first.
  void InitialTransformation(Matrix3& m);
  bool GetMatrix(Matrix3& m2d, Matrix4& m3d) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  double angle = 0;      // script "angle", radians
  XY translation{0, 0};  // script "translation"
  XY scale{1, 1};        // script "scale"
  XY center{0, 0};       // script "center": the fixed point of rotation, shear and scale
  XY shear{0, 0};        // script "shear"
};

class Transform3D : public TransformModifier {
 public:
  using TransformModifier::TransformModifier;

  void InitialTransformation(Matrix4& m);
  bool GetMatrix(Matrix3& m2d, Matrix4& m3d) override;
  // The in-between keeps the default axis.
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  XYZ translation{0, 0, 0};  // script "translation"
  XYZ axis{0, 0, 1};         // script "axis": the rotation axis direction
  XYZ scale{1, 1, 1};        // script "scale"
  XYZ center{0, 0, 0};       // script "center": on the rotation axis; the fixed point of the scale
  double angle = 0;          // script "angle", radians
};

class MTransform : public TransformModifier {
 public:
  // The identity at first.
  MTransform(unsigned long classID, const char* name, NamedObject* parent);
  bool GetMatrix(Matrix3& m2d, Matrix4& m3d) override;

  Matrix3 matrix;  // script "matrix", row-major
};

class MTransform3D : public TransformModifier {
 public:
  MTransform3D(unsigned long classID, const char* name, NamedObject* parent);
  bool GetMatrix(Matrix3& m2d, Matrix4& m3d) override;

  Matrix4 matrix;  // script "matrix", row-major
};
