// Deformation: a point modifier that pulls points towards attraction points
// (a negative force pushes them away). Without marks the centre attracts
// with the force ("Evolving" grows it over the frames). Marks are set by
// pressing and dragging on a 3D object, each in the slot of the running
// frame, and fade back over recover_step steps; the picked point comes
// from the pick source.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/vector/modifiers/modifier.h"

// Moves P towards A by f (away for f < 0): the pull falls off as 1 / d, a
// push within 0.101 of A is strong, and a pull never passes A.
void AttractPoint(XY& p, const XY& a, float f);
void AttractPoint(XYZ& p, const XYZ& a, float f);

// What a press or drag on an object picked: the point, its normal, the
// texture coordinates when the surface has them, and the picked grid cell
// (row negative: none).
struct DeformationPick {
  XYZ point;
  XYZ normal;
  std::optional<XY> texture;
  int row = -1;
  int column = -1;
};

// The pick of the application's pick record, which the scene's ray pick and
// the pointer sensors fill; none when it holds no picked point.
std::optional<DeformationPick> RecordedPick(NamedDrawingObject* drawing, int code, WinEventStruct* event);

class Deformation : public Modifier {
 public:
  using Modifier::Modifier;

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  // Fades every mark by force / recover_step; stops when all have faded.
  void AnimationStep(int unused, int code) override;

  using Modifier::Modify;
  void Modify(XYZ& point) override;
  void Modify(XY& point) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Matrix3* GetModifierMatrix(XY* from, XY* to, XYWH* bounds) override;
  void Transform(Matrix3* m) override;
  void HFlip(float axis) override;
  void VFlip(float axis) override;
  void Flip(unsigned short axis, float at) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;
  // Presses (1034) and drags (1058, 1059) on a cursor-sensitive object set
  // a mark where the pick source says the pointer is.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // The force of the centre now: the force, grown by the evolution
  // fraction with "Evolving".
  float CentreForce() const;

  // Where the deformers read the pick of an event: the application's pick
  // record (tests put their own picks here).
  using PickSource = std::optional<DeformationPick> (*)(NamedDrawingObject* drawing, int code, WinEventStruct* event);
  static PickSource pickSource;

  // script "attraction_pos": a block of points, owned, whose first point
  // becomes the centre when the object is made.
  void* attractionPos = nullptr;
  std::vector<XYZ> marks;     // one slot a recovery step
  std::vector<float> forces;  // one force a mark
  XYZ center{0, 0, 0};              // script "center"
  float force = 0.1f;               // script "force"
  float offset = 1.0f;              // script "offset": a mark's distance along the picked normal
  int32_t recoverStep = 20;         // script "recover_step"

 private:
  bool HasMarks() const { return !marks.empty() && !forces.empty(); }
  void FreeMarks();
  // Makes recover_step empty marks when there are none.
  void EnsureMarks();
  // The enclosing modified vector object makes its copy again.
  void RefreshModified();
};
