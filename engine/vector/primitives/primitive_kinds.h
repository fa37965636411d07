// The kinds of outline primitive as the script sees them: their shape
// parameters and curve-type codes. The circle builds its points; the other
// kinds keep their parameters and build no points yet.
#pragma once

#include <cstdint>

#include "engine/platform/outline_primitive.h"

enum PrimitiveKind : int {
  kOutlineKindRect = 32,
  kOutlineKindCircle = 33,
  kOutlineKindEllipse = 34,
  kOutlineKindPolygon = 35,
  kOutlineKindSpiral = 36,
  kOutlineKindMesh = 37,
};

// A kind whose flips without a position mirror it about its own centre.
class CentredPrimitive : public OutlinePrimitive {
 public:
  using OutlinePrimitive::OutlinePrimitive;
  void HFlip(float axis) override { OutlinePrimitive::HFlip(axis == kUnsetAxis ? center.x : axis); }
  void VFlip(float axis) override { OutlinePrimitive::VFlip(axis == kUnsetAxis ? center.y : axis); }
};

class OutlineCircle : public CentredPrimitive {
 public:
  OutlineCircle(const char* name, NamedObject* parent);
  OutlineCircle(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindCircle; }
  float BasicCurveLength() override;
  void WhenAttributeChanged(void* field) override;
  // The number of points: the step, else one for every four pixels.
  int GetNum();

  float r = 0.5f;                 // script "r"
  double sweepAngle = 6.2831852;  // script "sweep_angle"
  double startAngle = 0;          // script "start_angle"

 protected:
  OwnedGeoStream GetBasicPoints() override;

 private:
  // The radius with a pixel code resolved; 0 for other codes.
  float ResolvedRadius() const;
};

class OutlineEllipse : public CentredPrimitive {
 public:
  OutlineEllipse(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindEllipse; }
  void WhenAttributeChanged(void* field) override;

  float a = 0.5f;                 // script "a"
  float b = 0.3f;                 // script "b"
  double sweepAngle = 6.2831852;  // script "sweep_angle"
  double startAngle = 0;          // script "start_angle"
};

class OutlineSpiral : public CentredPrimitive {
 public:
  OutlineSpiral(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindSpiral; }
  void WhenAttributeChanged(void* field) override;

  float a = 0.1f;                  // script "a"
  double sweepAngle = 12.5663704;  // script "sweep_angle"
  double startAngle = 0;           // script "start_angle"
};

class OutlinePolygon : public CentredPrimitive {
 public:
  OutlinePolygon(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindPolygon; }
  void WhenAttributeChanged(void* field) override;

  float r1 = 0.5f;             // script "r1"
  float r2 = 0.4045f;          // script "r2"
  double r1Angle = 0;          // script "r1_angle"
  double r2Angle = 0.62831852;  // script "r2_angle"
  int32_t edges = 5;           // script "edges"
};

class OutlineRect : public CentredPrimitive {
 public:
  OutlineRect(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindRect; }
  void WhenAttributeChanged(void* field) override;

  float a = 0.5f;            // script "a"
  float b = 0.5f;            // script "b"
  float roundness = 0;       // script "roundness"
  int32_t cornerStyle = 0;   // script "corner_style", a RectCornerStyle
};

// A mesh mirrors about the axis it is given (0 when unset).
class OutlineMesh : public OutlinePrimitive {
 public:
  OutlineMesh(unsigned long classId, const char* name, NamedObject* parent);
  int CurveType() override { return kOutlineKindMesh; }
  void WhenAttributeChanged(void* field) override;

  float a = 0.5f;      // script "a"
  float b = 0.4f;      // script "b"
  int32_t aNum = 9;    // script "a_num"
  int32_t bNum = 9;    // script "b_num"
};

// Registers "OutlinePrimitive", "RectCornerStyle" and the kinds.
void InitializeOutlinePrimitiveClasses();
